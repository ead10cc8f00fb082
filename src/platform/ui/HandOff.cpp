#include "platform/ui/HandOff.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace handoff {
namespace {
std::atomic<int> g_defaultSettleMs{kSettleMs};
}

int defaultSettleMs() { return g_defaultSettleMs; }

void setDefaultSettleMs(int ms) { g_defaultSettleMs = ms; }

namespace {

// A file for the tool's error output that has no name: made under a name no one else can
// take, unlinked at once. -1 when none can be made.
int unnamedLog()
{
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/vorlique-handoff-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

// The tool's last line that starts with its name. Quoted parts and mailto: addresses are
// elided: they hold the mail or the address handed over, which is nobody's business in a log.
QString toolsLastWord(int log, const QString& program)
{
    if (log < 0)
        return {};
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    const ssize_t got = ::pread(log, bytes.data(), size_t(bytes.size()), 0);
    if (got <= 0)
        return {};
    bytes.truncate(got);
    const QString prefix = QFileInfo(program).fileName() + QStringLiteral(": ");
    QString last;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (text.startsWith(prefix))
            last = text;
    }
    static const QRegularExpression quoted(QStringLiteral("'[^']*'?|\"[^\"]*\"?"));
    static const QRegularExpression mailto(QStringLiteral("mailto:\\S*"), QRegularExpression::CaseInsensitiveOption);
    last.replace(quoted, QStringLiteral("'\u2026'")).replace(mailto, QStringLiteral("mailto:\u2026"));
    return last.left(200);
}

}  // namespace

void Start(const QString& program, const QStringList& args, QObject* context, Done done, int settleMs)
{
    if (settleMs < 0)
        settleMs = defaultSettleMs();
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());

    // Reports once, whichever comes first: the exit, a failed start, or the settle time.
    struct State {
        bool reported = false;
        bool hasContext = false;
        QPointer<QObject> context;
        Done done;
        int log = -1;
        ~State()
        {
            if (log >= 0)
                ::close(log);
        }
    };
    auto state = std::make_shared<State>();
    state->log = unnamedLog();
    const int log = state->log;
    if (log < 0)
        process->setStandardErrorFile(QProcess::nullDevice());
    else
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);  // replaced below, never a pipe
    // In the child before it runs the tool: a session of its own, so that nothing sent to ours
    // (a closed terminal, Ctrl+C) reaches it or what it starts.
    process->setChildProcessModifier([log] {
        ::setsid();
        if (log >= 0)
            ::dup2(log, STDERR_FILENO);
    });
    state->hasContext = context != nullptr;
    state->context = context;
    state->done = std::move(done);
    auto report = [state](const Result& result) {
        if (state->reported)
            return;
        state->reported = true;
        if (state->hasContext && !state->context)
            return;
        if (state->done)
            state->done(result);
    };

    QObject::connect(process, &QProcess::errorOccurred, process, [process, program, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        qWarning().noquote() << "hand-off:" << program << "could not be started:" << process->errorString();
        report(Result{Outcome::NoProgram, -1, {}});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, report, state](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) {
            report(Result{Outcome::Done, 0, {}});
            return;
        }
        const bool exited = status == QProcess::NormalExit;
        const QString said = toolsLastWord(state->log, program);
        // What failed, never what was handed over.
        if (exited)
            qWarning().noquote() << "hand-off:" << program << "ended with code" << code << said;
        else
            qWarning().noquote() << "hand-off:" << program << "was stopped before it ended";
        report(Result{exited && code == 3 ? Outcome::NoProgram : Outcome::Failed, exited ? code : -1, said});
    });
    QTimer::singleShot(settleMs, process, [process, report] {
        if (process->state() == QProcess::Running)
            report(Result{Outcome::Done, -1, {}});
    });
    process->start();
}

void OpenUrl(const QUrl& url, QObject* context, Done done, int settleMs)
{
    // A file goes as its absolute path, which the tool takes as it stands.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    Start(QStringLiteral("xdg-open"), {target}, context, std::move(done), settleMs);
}

Result Run(const QString& program, const QStringList& args, int settleMs)
{
    QEventLoop loop;
    Result result;
    bool finished = false;
    Start(program, args, &loop, [&](const Result& r) {
        result = r;
        finished = true;
        loop.quit();
    }, settleMs);
    if (!finished)
        loop.exec();
    return result;
}

}  // namespace handoff
