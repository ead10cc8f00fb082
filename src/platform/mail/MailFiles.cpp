/*
 * Keeps copies of files for a mail program in a private cache folder and removes them again. Keep
 * makes a new "mail-" folder for each call and copies the files into it, all or none; Discard
 * removes that folder given the copies' paths, and Clear_Older_Than removes entries by age. All
 * three get the base folder from openFolder and then work relative to its descriptor, so later
 * steps stay in the folder that was checked. Links are not followed inside it.
 */
#include "platform/mail/MailFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace mailfiles {

namespace {

// A descriptor that closes itself.
struct Fd {
    // Negative means that no descriptor is held.
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The folder, opened without following a link; made when `make` says so. Only a folder of ours
// is taken, and it is kept 0700.
int openFolder(bool make)
{
    const QString path = Folder();
    const QByteArray native = QFile::encodeName(path);
    if (make) {
        QDir().mkpath(QFileInfo(path).path());
        // A folder that exists already is no failure here; the checks below decide whether it is
        // taken.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return -1;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Checked through the descriptor, not the path, so the result holds for the very folder that
    // the caller goes on to use.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

// Removes `name` inside `dir` with everything in it; a link is removed, its target kept.
bool removeTree(int dir, const char* name)
{
    struct stat st {};
    // A name that is already gone counts as removed.
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dir, name, 0) == 0;
    const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
        return false;
    // From here on the listing owns sub and closedir closes it; only a failed fdopendir leaves it
    // to be closed by hand.
    DIR* listing = ::fdopendir(sub);
    if (!listing) {
        ::close(sub);
        return false;
    }
    bool all = true;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The call stands before && so that one failure does not stop the rest from being removed.
        all = removeTree(::dirfd(listing), entry->d_name) && all;
    }
    ::closedir(listing);
    return all && ::unlinkat(dir, name, AT_REMOVEDIR) == 0;
}

// Copies `from` to a new file `to` inside `dir`; never writes through an existing name.
bool copyInto(int dir, const QString& from, const QByteArray& to)
{
    const Fd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        return false;
    Fd out(::openat(dir, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part of the buffer: if 40000 of 65536 bytes go out, the next round
        // writes the other 25536. An interrupted call adds nothing and is tried again.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put > 0 ? put : 0;
        }
    }
    // Closed by hand because close can report a write error that came late; setting -1 keeps the
    // destructor from closing it a second time.
    const int fd = out.fd;
    out.fd = -1;
    return ::close(fd) == 0;
}

// A file name as a message shows it: long ones lose their middle.
QString shown(const QString& name)
{
    // 14 characters, the ellipsis and 15 more make 30, so a longer name keeps its start and its
    // extension.
    return name.size() <= 30 ? name : name.left(14) + QChar(0x2026) + name.right(15);
}

}  // namespace

QString Folder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory specification asks.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(cache + QStringLiteral("/Vorlique/mail"));
}

std::optional<QStringList> Keep(const QStringList& files, QString* problem)
{
    const QString noFolder = QStringLiteral("No folder could be made for the files of the mail.");
    auto fail = [problem](const QString& why) -> std::optional<QStringList> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // Nothing to copy is a success with an empty list; no folder is made and `problem` is left as
    // it was.
    if (files.isEmpty())
        return QStringList();
    const Fd base(openFolder(true));
    if (base.fd < 0)
        return fail(noFolder);
    // mkdtemp writes the unique name over the six X characters in place, so afterwards `mail`
    // holds the real path.
    QByteArray mail = QFile::encodeName(Folder()) + "/mail-XXXXXX";
    if (!::mkdtemp(mail.data()))
        return fail(noFolder);
    const QByteArray mailName = mail.mid(mail.lastIndexOf('/') + 1);
    const Fd folder(::openat(base.fd, mailName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0) {
        removeTree(base.fd, mailName.constData());
        return fail(noFolder);
    }

    QStringList copies;
    QSet<QString> taken;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        // Two files of one name each keep it, the later one in a numbered folder of its own.
        QString relative = name;
        // Declared inside the loop, so each numbered folder's descriptor closes at the end of its
        // round.
        Fd numbered;
        bool ok = !name.isEmpty();
        // Given /a/x.pdf and /b/x.pdf, the first copy is x.pdf and the second 2/x.pdf, the number
        // being the file's place in the list counted from 1.
        if (ok && taken.contains(name)) {
            const QByteArray number = QByteArray::number(i + 1);
            if (::mkdirat(folder.fd, number.constData(), 0700) == 0)
                numbered.fd = ::openat(folder.fd, number.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = numbered.fd >= 0;
            relative = QString::fromLatin1(number) + QLatin1Char('/') + name;
        }
        taken.insert(name);
        if (!ok || !copyInto(numbered.fd >= 0 ? numbered.fd : folder.fd, files[i], QFile::encodeName(name))) {
            // One failed file takes the whole mail folder with it, so the caller never gets part
            // of the list.
            removeTree(base.fd, mailName.constData());
            return fail(QStringLiteral("The file %1 could not be copied for the mail program.").arg(shown(name)));
        }
        copies << QFile::decodeName(mail) + QLatin1Char('/') + relative;
    }
    if (problem)
        problem->clear();
    return copies;
}

void Discard(const QStringList& copies)
{
    if (copies.isEmpty())
        return;
    // The mail's own folder: the first component below `Folder`.
    const QString folder = Folder() + QLatin1Char('/');
    // Paths outside our folder are left alone. Looking at the first is enough for a list from
    // Keep, whose copies share one mail folder.
    if (!copies.first().startsWith(folder))
        return;
    // For a first copy at mail-Ab12Cd/2/x.pdf below the folder this gives mail-Ab12Cd, so numbered
    // folders go too.
    const QString mail = copies.first().mid(folder.size()).section(QLatin1Char('/'), 0, 0);
    const Fd base(openFolder(false));
    // The prefix also rules out an empty name and "..", which would lead removeTree to something
    // other than a mail folder.
    if (base.fd >= 0 && mail.startsWith(QLatin1String("mail-")))
        removeTree(base.fd, QFile::encodeName(mail).constData());
}

int Clear_Older_Than(int days)
{
    if (!QFileInfo::exists(Folder()))
        return 0;
    const Fd base(openFolder(false));
    if (base.fd < 0)
        return 0;
    // closedir closes the descriptor it was given, so the listing gets a duplicate and base.fd
    // stays usable for the calls in the loop.
    const int listed = ::dup(base.fd);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    // With 7 days the limit lies 604800 seconds back; an entry changed exactly then or later is
    // kept.
    const time_t before = std::time(nullptr) - time_t(days) * 24 * 60 * 60;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(base.fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_mtime >= before)
            continue;
        // Counts an entry only when everything in it is gone; one removed in part is not counted.
        if (removeTree(base.fd, entry->d_name))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace mailfiles
