#pragma once

// One run of the scanning program (vorlique-scan): its process and its pipes. Its standard error
// is kept (the last few kilobytes) for the log. The process is ended when the object goes: asked
// by closing its input, killed when it has not exited after a short grace. Used by one thread.

#include <chrono>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace scan {

class HelperProcess {
public:
    // How long a program that was asked to end may take before it is killed.
    static constexpr std::chrono::milliseconds kGrace{2000};

    // Starts `program` with `arguments`. A read() returns Woken once `wakeFd` (an eventfd, or -1
    // for none) becomes readable. Throws std::runtime_error when the program cannot be started.
    HelperProcess(const QString& program, const QStringList& arguments, int wakeFd);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    enum class Read { Ok, End, Woken, TimedOut };
    // Reads exactly `size` bytes of the program's output, waiting at most until `deadline`.
    Read read(void* data, qsizetype size,
              std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    // Asks the program to end, waits for it up to `grace` and kills it after; returns how it ended
    // ("exit code 0", "killed by signal 11"). Later calls return the same.
    QString finish(std::chrono::milliseconds grace = kGrace);
    // What the program wrote on its standard error (the last part of it).
    QByteArray errors() const { return m_errors; }

private:
    // Waits for output until `deadline`; false when the wake fd woke it or the time ran out.
    bool pump(std::chrono::steady_clock::time_point deadline, bool* woken);

    qint64 m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_err = -1;
    int m_wake = -1;
    QByteArray m_buffer;  // output read ahead of read()
    qsizetype m_used = 0;
    QByteArray m_errors;
    QString m_ending;
};

}  // namespace scan
