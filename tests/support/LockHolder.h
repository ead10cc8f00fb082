#pragma once

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

// Another process holding a lock on a file, where the database engine keeps its locks, as a
// second program with the database open does. The lock goes when this object does.
class LockHolder {
public:
    explicit LockHolder(const QString& path)
    {
        const QByteArray file = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(file.constData(), O_RDONLY);
            struct flock lock {};
            lock.l_type = F_RDLCK;  // a reader's lock is enough to count as in use
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000000;
            lock.l_len = 510;
            ::fcntl(fd, F_SETLK, &lock);
            char c = 1;
            (void)::write(ready[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        (void)::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t m_pid = -1;
};

// Whether a second process finds a lock on the file, as a second program opening it would.
inline bool LockedForOtherProcesses(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(file.constData(), O_RDONLY);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::_exit(locked ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
