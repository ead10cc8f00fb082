#pragma once

// Hands work to another program of the desktop (xdg-open, xdg-email) without waiting on the
// window: the program is started with an argument list and its result is followed through
// QProcess signals. Knows nothing of our windows; the caller turns the result into a message.
//
// What is started is on its own: a session of its own, input and output on the null device,
// its error output in an unnamed file of ours that only the tool's own last word is read from.
// No pipe ties it, or the program it starts in turn, to us, so it lives on when we close.

#include <functional>

#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QUrl;

namespace handoff {

enum class Outcome {
    Done,       // the desktop program took the work
    NoProgram,  // nothing is set up for it (or the tool itself is missing)
    Failed      // a program was found but did not take it
};

struct Result {
    Outcome outcome = Outcome::Failed;
    int exitCode = -1;  // the tool's exit code; -1 when it did not start or was stopped by a signal
    // The tool's own last line about its failure ("xdg-email: no method available for opening
    // '…'"), with every quoted part elided: those carry what was handed over.
    QString said;
    bool ok() const { return outcome == Outcome::Done; }
};

using Done = std::function<void(const Result&)>;

// A tool still running after this long has started the desktop program, which now holds it.
constexpr int kSettleMs = 5000;

// The settle time where a caller gives none (settleMs < 0): kSettleMs unless set otherwise, as
// tests do where the tools may run longer than that on a busy machine.
int defaultSettleMs();
void setDefaultSettleMs(int ms);

// Starts `program` and reports once: exit code 0 is Done, 3 (the xdg tools' "no method
// available") is NoProgram, any other code Failed; a program that cannot be started is
// NoProgram. `done` runs on the event loop, and not at all once `context` is destroyed.
void Start(const QString& program, const QStringList& args, QObject* context, Done done, int settleMs = -1);

// Opens the address (a file, a web page, a tel: number) with the desktop's program for it.
void OpenUrl(const QUrl& url, QObject* context, Done done, int settleMs = -1);

// Runs the same and waits for the result, spinning the event loop: for tests and tools
// without a window.
Result Run(const QString& program, const QStringList& args, int settleMs = -1);

}  // namespace handoff
