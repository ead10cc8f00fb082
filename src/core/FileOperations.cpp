#include "core/FileOperations.h"

#include "platform/database/Dao.h"
#include "platform/database/FileRename.h"
#include "platform/ui/Events.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::map<short, std::unique_ptr<QFile>>& openFiles()
{
    static std::map<short, std::unique_ptr<QFile>> files;
    return files;
}

short freeFileNumber()
{
    short n = 1;
    while (openFiles().count(n))
        ++n;
    return n;
}

bool hasWildcard(const QString& s)
{
    for (const QChar c : s)
        if (c == u'*' || c == u'?' || c == u'[' || c == u']')
            return true;
    return false;
}

bool isNormalFile(const QFileInfo& info)
{
    return info.exists() && info.isFile() && !info.fileName().startsWith(u'.');
}

// What the attribute bits of a file are, as far as this platform has them.
short attributesOf(const QFileInfo& info)
{
    short a = 0;
    if (info.isDir())
        a |= fileattr::Folder;
    else if (!(info.permissions() & QFileDevice::WriteOwner))
        a |= fileattr::ReadOnly;
    if (info.fileName().startsWith(u'.'))
        a |= fileattr::Hidden;
    return a;
}

}  // namespace

bool Is_Plain_File_Name(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (hasWildcard(name))
        return false;
    for (const QChar c : name) {
        if (QStringView(u"/\\:\"<>|").contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString Join_Path(const QString& folder, const QString& name)
{
    if (!Is_Plain_File_Name(name))
        return {};
    return QDir(folder).filePath(name);
}

short Open_File(short& fileNumber, short mode, const QString& fileName, const QString& folderPrefix)
{
    if (fileNumber == 0)
        fileNumber = freeFileNumber();
    if (mode != 1 && mode != 2)
        return 1;  // opens nothing, as the mode asks
    if (openFiles().count(fileNumber))
        return 0;
    auto file = std::make_unique<QFile>(folderPrefix + fileName);
    const QIODevice::OpenMode how = mode == 1 ? QIODevice::ReadOnly | QIODevice::Text
                                              : QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text;
    if (!file->open(how))
        return 0;
    openFiles()[fileNumber] = std::move(file);
    return 1;
}

QFile* Open_File_Handle(short fileNumber)
{
    const auto it = openFiles().find(fileNumber);
    return it == openFiles().end() ? nullptr : it->second.get();
}

void Close_File(short fileNumber)
{
    openFiles().erase(fileNumber);
}

short Get_File_Attributes(const QString& path)
{
    return attributesOf(QFileInfo(path));
}

bool Set_File_Attributes(const QString& path, short value, bool mask)
{
    if (!File_Exists(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;  // what a link points at is not changed through it
    const short current = attributesOf(info);
    short wanted = 0;
    switch (value) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32:
        wanted = mask ? short(current & value) : value;
        break;
    case 31: case 59: case 61: case 62:
        wanted = short(current & value);
        break;
    default:
        return false;
    }
    // Only the read-only bit can change here; anything else asked of the file cannot be given.
    const short fixedBits = fileattr::Hidden | fileattr::System | fileattr::Volume | fileattr::Folder;
    if ((wanted & fixedBits) != (current & fixedBits))
        return false;
    // Changed on the file opened without following a link, so a link put in its place since is
    // never followed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (done) {
        const mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
        const mode_t mode = (wanted & fileattr::ReadOnly) ? (st.st_mode & 07777 & ~write) : ((st.st_mode & 07777) | S_IWUSR);
        done = ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), mode) == 0;
    }
    ::close(fd);
    return done;
}

bool List_Files(const QString& folder, const QString& pattern, QStringList& files, short& count)
{
    files.clear();
    count = 0;
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList found = dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    ui::DoEvents();
    for (const QFileInfo& info : found) {
        if (!isNormalFile(info))
            continue;
        files << info.fileName();
        ++count;
        ui::DoEvents();
    }
    return true;
}

bool Kill_File(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (hasWildcard(QFileInfo(path).fileName()))
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    if (attributesOf(info) & fileattr::ReadOnly)
        return false;
    if (File_In_Use(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool Delete_File(const QString& path)
{
    if (!File_Exists(path))
        return true;
    if (QFileInfo(path).isSymLink())  // the link goes, what it points at stays as it is
        return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
    if (!Set_File_Attributes(path, fileattr::Normal, false))
        return false;
    ui::DoEvents();
    return Kill_File(path) && !QFileInfo::exists(path);
}

namespace {

// The absolute, cleaned path with the links of its longest existing head resolved.
QString resolvedPath(const QString& path)
{
    QString head = QDir::cleanPath(QDir(path).absolutePath());
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const int cut = head.lastIndexOf(u'/');
        if (cut < 0 || head == u"/")
            break;
        tail.prepend(head.mid(cut));
        head = cut == 0 ? QStringLiteral("/") : head.left(cut);
    }
    return QDir::cleanPath(QDir(path).absolutePath());
}

}  // namespace

bool Is_Inside_Folder(const QString& path, const QString& folder)
{
    if (folder.trimmed().isEmpty() || path.trimmed().isEmpty())
        return false;
    const QString p = resolvedPath(path);
    const QString f = resolvedPath(folder);
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

bool File_Exists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    return isNormalFile(QFileInfo(path));
}

bool Make_Folder(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    return QDir().mkdir(path);
}

namespace {

// Files and folders later made inside get no rights for group and others, whatever the program
// that makes them asks: a default access list of owner rwx, group and others nothing. A file
// system without such lists keeps the folder's own 0700 as the only barrier.
void setPrivateDefaults(int fd)
{
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    constexpr quint32 version = 2, noId = 0xFFFFFFFF;
    constexpr Entry entries[] = {{0x01, 7, noId}, {0x04, 0, noId}, {0x20, 0, noId}};  // owner, group, others
    char value[sizeof version + sizeof entries];
    std::memcpy(value, &version, sizeof version);
    std::memcpy(value + sizeof version, entries, sizeof entries);
    ::fsetxattr(fd, "system.posix_acl_default", value, sizeof value, 0);
}

// The names in the open folder `dir`, "." and ".." left out; none when it cannot be listed.
std::optional<std::vector<QByteArray>> namesIn(int dir)
{
    const int listFd = ::dup(dir);
    if (listFd < 0)
        return std::nullopt;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return std::nullopt;
    }
    ::rewinddir(list);  // the copy shares its place with the folder's descriptor, which may have been read before
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(list)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(list);
    return names;
}

// Removes everything inside the open folder `dir` without following any link: a link is
// removed as a name, never entered. True when the folder was emptied.
bool removeContents(int dir)
{
    const std::optional<std::vector<QByteArray>> names = namesIn(dir);
    if (!names)
        return false;
    std::vector<QByteArray> files, folders;
    for (const QByteArray& name : *names) {
        struct stat st {};
        if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        (S_ISDIR(st.st_mode) ? folders : files).push_back(name);
    }
    bool all = true;
    for (const QByteArray& name : files)
        all = ::unlinkat(dir, name.constData(), 0) == 0 && all;
    for (const QByteArray& name : folders) {
        const int inner = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            all = false;
            continue;
        }
        all = removeContents(inner) && all;
        ::close(inner);
        all = ::unlinkat(dir, name.constData(), AT_REMOVEDIR) == 0 && all;
    }
    return all;
}

}  // namespace

namespace {

// The private folders made here, open from their making to their removal, by cleaned absolute path.
std::map<QString, int>& heldFolders()
{
    static std::map<QString, int> folders;
    return folders;
}

QString folderKey(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

void holdFolder(const QString& path, int fd)
{
    auto& held = heldFolders();
    const QString key = folderKey(path);
    if (const auto it = held.find(key); it != held.end())
        ::close(it->second);
    held[key] = fd;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A folder to work in: the descriptor held since it was made, or the folder opened now without
// following a link. -1 with errno when there is none.
class FolderHandle {
public:
    explicit FolderHandle(const QString& path)
    {
        if (path.isEmpty()) {
            errno = ENOENT;
            return;
        }
        const auto& held = heldFolders();
        if (const auto it = held.find(folderKey(path)); it != held.end()) {
            m_fd = it->second;
            return;
        }
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        m_owned = m_fd >= 0;
    }
    ~FolderHandle()
    {
        if (m_owned)
            ::close(m_fd);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int fd() const noexcept { return m_fd; }

private:
    int m_fd = -1;
    bool m_owned = false;
};

// Changes the mode of a regular file of the open folder, never through a link.
bool chmodInFolder(int dir, const QByteArray& name, mode_t mode)
{
    const int fd = ::openat(dir, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), mode) == 0;
    ::close(fd);
    return done;
}

// Another program holds a lock on the regular file `name` of the open folder.
bool lockedInFolder(int dir, const QByteArray& name)
{
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Deletes up to 20 files "*.extension" (case-insensitive, not hidden) of the open folder by
// name: a link goes as a name, what it points at is never opened nor changed.
bool deleteFilesOfType(int dir, const QString& extension)
{
    const QString suffix = QStringLiteral(".") + extension;
    QStringList found;
    for (const QByteArray& raw : namesIn(dir).value_or(std::vector<QByteArray>{})) {
        const QString name = QFile::decodeName(raw);
        if (name.startsWith(u'.') || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        struct stat st {};
        if (::fstatat(dir, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            found << name;
    }
    found.sort(Qt::CaseInsensitive);
    bool all = true;
    for (const QString& name : found.mid(0, 20)) {
        const QByteArray raw = QFile::encodeName(name);
        all = !lockedInFolder(dir, raw) && ::unlinkat(dir, raw.constData(), 0) == 0 && all;
        ui::DoEvents();
    }
    return all;
}

}  // namespace

bool Clear_Temp_Folder(const QString& folder)
{
    const FolderHandle dir(folder);
    if (dir.fd() < 0)
        return false;
    bool all = true;
    for (const char* type : {"tif", "gif", "bmp", "jpg", "awd", "txt", "doc"})
        all = deleteFilesOfType(dir.fd(), QString::fromLatin1(type)) && all;
    return all;
}

bool Delete_Files_Of_Type(const QString& folder, const QString& extension)
{
    if (folder.isEmpty() || extension.isEmpty() || hasWildcard(extension) || extension.contains(u'/'))
        return false;
    const FolderHandle dir(folder);
    return dir.fd() >= 0 && deleteFilesOfType(dir.fd(), extension);
}

bool Make_Private_Folder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty())
        return false;
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return false;
    // Opened without following a link; every later step works on what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (!own || ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return false;
    }
    setPrivateDefaults(fd);
    bool all = true;
    if (!made)
        for (const QByteArray& name : namesIn(fd).value_or(std::vector<QByteArray>{})) {
            struct stat file {};
            if (::fstatat(fd, name.constData(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode))
                all = chmodInFolder(fd, name, 0600) && all;
        }
    if (!all) {
        ::close(fd);
        return false;
    }
    holdFolder(path, fd);
    return true;
}

QString Make_New_Private_Folder(const QString& path)
{
    if (path.isEmpty())
        return {};
    QByteArray pattern = QFile::encodeName(QDir::cleanPath(path)) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))  // made 0700, under a name no one had
        return {};
    const int fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::rmdir(pattern.constData());
        return {};
    }
    setPrivateDefaults(fd);
    const QString made = QFile::decodeName(pattern);
    holdFolder(made, fd);
    return made;
}

bool Is_Unused_Name(const QString& folder, const QString& name)
{
    if (!Is_Plain_File_Name(name)) {
        errno = EINVAL;
        return false;
    }
    const FolderHandle dir(folder);
    if (dir.fd() < 0)
        return false;
    // A path that no longer leads to the folder (moved away, a link in its place) is not used.
    struct stat mine {}, seen {};
    if (::fstat(dir.fd(), &mine) != 0 || ::stat(QFile::encodeName(folder).constData(), &seen) != 0 || !sameFile(mine, seen)) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    if (::fstatat(dir.fd(), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT;
}

bool Remove_Private_Folder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    auto& held = heldFolders();
    if (const auto it = held.find(folderKey(path)); !path.isEmpty() && it != held.end()) {
        const int fd = it->second;
        held.erase(it);
        // Emptied through what was made, wherever it is now; its name goes only while the path
        // still names it: a folder or link put there since is not ours.
        const bool emptied = removeContents(fd);
        struct stat mine {};
        bool gone = true;
        if (::fstat(fd, &mine) == 0 && ::lstat(native.constData(), &st) == 0 && sameFile(mine, st))
            gone = emptied && ::rmdir(native.constData()) == 0;
        ::close(fd);
        return gone;
    }
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0)
        return true;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    const bool emptied = own && removeContents(fd);
    ::close(fd);
    // rmdir never follows a link: a folder swapped for one since the check stays.
    return emptied && ::rmdir(native.constData()) == 0;
}

bool Rename_File(const QString& from, const QString& to)
{
    return platform::renameNoReplace(from, to);
}

bool File_In_Use(const QString& path)
{
    // Our own open databases are asked, never opened: closing a descriptor would drop their locks.
    if (dao::DefaultWorkspace().Holds(path))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file and beyond, where the database engine keeps its locks
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}
