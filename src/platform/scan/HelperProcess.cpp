/*
 * Spawns a child with its standard streams on pipes and hands out its output in pieces of an exact
 * size. read() serves bytes from a buffer and calls pump() when that runs dry; pump() makes one
 * poll over output, errors and the wake descriptor, so a full error pipe does not stall the child
 * during a read. finish() drives the same pump() but throws the output away, reaps the child and
 * records its ending; the destructor runs it before closing the pipes. A pid or descriptor of -1
 * means reaped or closed.
 */
#include "platform/scan/HelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>

extern char** environ;

namespace scan {

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kKeptErrors = 8 * 1024;

void closeFd(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Milliseconds for poll() until `deadline`, at most `cap`.
int pollTimeout(Clock::time_point deadline, std::chrono::milliseconds cap = std::chrono::milliseconds(60000))
{
    const auto now = Clock::now();
    if (deadline <= now)
        return 0;
    // The cast cuts off fractions, so 0.4 ms left would become 0 and make the caller spin; the
    // added millisecond rounds up instead.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
    return int(std::min(left, cap).count());
}

// Moves a descriptor above the standard three, so that placing the pipes on 0, 1 and 2 in the
// program cannot overwrite one with another (a parent started with them closed gets them back).
int aboveStandard(int fd) noexcept
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    // The copy keeps close-on-exec. If it fails the result is -1, which the constructor treats
    // like a pipe that could not be made.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

}  // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments, int wakeFd) : m_wake(wakeFd)
{
    // The chain of pipe2 calls stops at the first failure; pairs not reached stay -1, which
    // closeFd skips.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    const auto all = {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]};
    bool piped = ::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0 && ::pipe2(err, O_CLOEXEC) == 0;
    for (int* fd : all) {
        *fd = aboveStandard(*fd);
        piped = piped && *fd >= 0;
    }
    if (!piped) {
        const int error = errno;
        for (int* fd : all)
            closeFd(*fd);
        throw std::runtime_error(std::string("no pipe: ") + std::strerror(error));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on its target, so 0, 1 and 2 survive into the program while the
    // original pipe ends close there.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // nothing else of ours leaks into it
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);  // the calling thread may block signals
    // Ignored signals stay ignored across exec, so these are put back to their default action for
    // the program.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> args{path};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    // These pointers reach into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // The path is used as given, with no search through PATH.
    const int spawned = posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here: while we held a write end of its output, read() would
    // never see the end.
    closeFd(in[0]);
    closeFd(out[1]);
    closeFd(err[1]);
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
    // posix_spawn returns the error number itself. The destructor does not run when a constructor
    // throws, so the pipes are closed by hand.
    if (spawned != 0) {
        closeFd(m_in);
        closeFd(m_out);
        closeFd(m_err);
        throw std::runtime_error(program.toStdString() + ": " + std::strerror(spawned));
    }
    // From here finish() has a process to reap. Both pipes are made non-blocking, so a read in
    // pump() cannot hang past the deadline.
    m_pid = pid;
    ::fcntl(m_out, F_SETFL, ::fcntl(m_out, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_err, F_SETFL, ::fcntl(m_err, F_GETFL) | O_NONBLOCK);
}

HelperProcess::~HelperProcess()
{
    finish();
    closeFd(m_in);
    closeFd(m_out);
    closeFd(m_err);
}

bool HelperProcess::pump(Clock::time_point deadline, bool* woken)
{
    if (m_used > 0) {
        m_buffer.remove(0, m_used);
        m_used = 0;
    }
    // poll skips negative descriptors, so closed pipes and an absent wake descriptor simply drop
    // out.
    pollfd fds[3] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}, {m_wake, POLLIN, 0}};
    const int ready = ::poll(fds, 3, pollTimeout(deadline));
    if (ready < 0 && errno != EINTR) {  // cannot wait on the pipes: they count as ended
        closeFd(m_out);
        closeFd(m_err);
        return true;
    }
    if (ready <= 0)
        return ready < 0;  // interrupted: try again; else the time ran out
    // A wake comes before waiting output, which stays in the pipe. The descriptor is not drained
    // here, so later waits are woken too until someone else resets it.
    if (fds[2].revents) {
        if (woken)
            *woken = true;
        return false;
    }
    char chunk[64 * 1024];
    // Any event counts, not just POLLIN: a hang-up must also lead to a read, whose 0 closes our
    // end.
    if (fds[0].revents) {
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n > 0)
            m_buffer.append(chunk, n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            closeFd(m_out);
    }
    if (fds[1].revents) {
        const ssize_t n = ::read(m_err, chunk, sizeof chunk);
        if (n > 0) {
            m_errors.append(chunk, n);
            // Only the tail is kept: 8000 bytes held plus 1000 new make 9000, so the oldest 808 go
            // and 8192 remain.
            if (m_errors.size() > kKeptErrors)
                m_errors.remove(0, m_errors.size() - kKeptErrors);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            closeFd(m_err);
        }
    }
    return true;
}

HelperProcess::Read HelperProcess::read(void* data, qsizetype size, Clock::time_point deadline)
{
    char* to = static_cast<char*>(data);
    while (size > 0) {
        // For 10 bytes wanted and 4 buffered, this copies 4 and then pumps for the other 6. If
        // that wait fails, the 4 are already used up and are not handed out again.
        const qsizetype ready = std::min(size, m_buffer.size() - m_used);
        if (ready > 0) {
            std::memcpy(to, m_buffer.constData() + m_used, size_t(ready));
            m_used += ready;
            to += ready;
            size -= ready;
            continue;
        }
        // Tested only once the buffer is empty, so output that came before the end is still
        // delivered.
        if (m_out < 0)
            return Read::End;
        bool woken = false;
        if (!pump(deadline, &woken))
            return woken ? Read::Woken : Read::TimedOut;
    }
    return Read::Ok;
}

QString HelperProcess::finish(std::chrono::milliseconds grace)
{
    if (m_pid < 0)
        return m_ending;
    closeFd(m_in);  // the program's cue to end
    // A wake descriptor left readable would make each pump() return at once without emptying the
    // pipes.
    m_wake = -1;
    const auto deadline = Clock::now() + grace;
    int status = 0;
    bool killed = false;
    for (;;) {
        const pid_t done = ::waitpid(pid_t(m_pid), &status, WNOHANG);
        if (done == pid_t(m_pid))
            break;
        // There is no such child to wait for, for instance because it was reaped elsewhere, so its
        // status is lost.
        if (done < 0 && errno != EINTR) {
            m_pid = -1;
            return m_ending = QStringLiteral("ended unseen");
        }
        if (Clock::now() >= deadline) {
            ::kill(pid_t(m_pid), SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; it is repeated only when a signal
            // interrupts it.
            while (::waitpid(pid_t(m_pid), &status, 0) < 0 && errno == EINTR) {
            }
            killed = true;
            break;
        }
        // Reads on, so that a program writing its last output is not stopped by a full pipe.
        pump(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)), nullptr);
        m_buffer.clear();
        m_used = 0;
        if (m_out < 0 && m_err < 0)
            ::usleep(20000);
    }
    m_pid = -1;
    if (killed) {
        qWarning("vorlique-scan did not end within %lld ms and was stopped", qlonglong(grace.count()));
        m_ending = QStringLiteral("it did not end and was stopped");
    }
    else if (WIFEXITED(status))
        m_ending = QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        m_ending = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    else
        m_ending = QStringLiteral("ended");
    return m_ending;
}

}  // namespace scan
