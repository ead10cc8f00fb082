#include "platform/database/SaveWhole.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Creates an unused name beside the target; -1 and errno set when the folder takes no new file.
int createPart(const QString& target, QString& part)
{
    const QFileInfo info(target);
    for (int n = 1; n <= 100; ++n) {
        part = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part%1").arg(n);
        const int fd = ::open(encoded(part).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether a page of data can be written in the folder at all (into the new file, emptied
// again): 0, or why not. Tells a full disk from the writer's own failure, when errno no longer
// does after the writer cleaned up.
int probeWrite(const QString& part)
{
    const int fd = ::open(encoded(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const QByteArray page(4096, '\0');
    int error = ::write(fd, page.constData(), size_t(page.size())) == page.size() && ::fsync(fd) == 0 ? 0 : errno;
    if (error == 0 && ::ftruncate(fd, 0) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// Makes sure what was written has reached the disk, where a late "disk full" shows.
int syncFile(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

QString failureReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("the disk is full");
    case EDQUOT: return QStringLiteral("the disk quota is used up");
    case EACCES:
    case EPERM: return QStringLiteral("there is no permission to write there");
    case EROFS: return QStringLiteral("the disk is read-only");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("the folder does not exist");
    case EISDIR: return QStringLiteral("a folder has that name");
    case 0: return QStringLiteral("it could not be written");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString saveWhole(const QString& target, const std::function<bool(const QString& part)>& write)
{
    struct stat old {};
    const bool replaces = ::stat(encoded(target).constData(), &old) == 0;
    if (replaces && S_ISDIR(old.st_mode))
        return failureReason(EISDIR);
    QString part;
    const int fd = createPart(target, part);
    if (fd < 0)
        return failureReason(errno);
    ::close(fd);

    // A failure the system named (a full disk, a refusal) is told in those words; any other in
    // the writer's own.
    const auto named = [](int error) {
        return error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM || error == EROFS ||
               error == ENOENT || error == ENOTDIR;
    };
    QString reason;
    int error = 0;  // what the system said of the failure, kept from before any clean-up
    errno = 0;
    try {
        if (!write(part)) {
            error = errno;
            reason = failureReason(error);
        }
    } catch (const WriteError& e) {
        error = e.error();
        reason = named(error) ? failureReason(error) : QString::fromLocal8Bit(e.what());
    } catch (const std::exception& e) {
        error = errno;
        reason = named(error) ? failureReason(error) : QString::fromLocal8Bit(e.what());
    }
    // A writer that named no reason of the system's: a full or locked folder shows here.
    if (!reason.isEmpty() && !named(error)) {
        if (const int probed = probeWrite(part); named(probed))
            reason = failureReason(probed);
    }
    if (reason.isEmpty()) {
        if (const int synced = syncFile(part))
            reason = failureReason(synced);
    }
    if (reason.isEmpty() && replaces && ::chmod(encoded(part).constData(), old.st_mode & 07777) != 0)
        reason = failureReason(errno);
    if (reason.isEmpty() && std::rename(encoded(part).constData(), encoded(target).constData()) != 0)
        reason = failureReason(errno);
    if (!reason.isEmpty())
        ::unlink(encoded(part).constData());
    return reason;
}

}  // namespace platform
