#include "platform/ui/HandOff.h"

#include <atomic>
#include <memory>

#include <QDebug>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace handoff {
namespace {
std::atomic<int> g_defaultSettleMs{kSettleMs};
}

int defaultSettleMs() { return g_defaultSettleMs; }

void setDefaultSettleMs(int ms) { g_defaultSettleMs = ms; }

void Start(const QString& program, const QStringList& args, QObject* context, Done done, int settleMs)
{
    if (settleMs < 0)
        settleMs = defaultSettleMs();
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(args);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());

    // Reports once, whichever comes first: the exit, a failed start, or the settle time.
    struct State {
        bool reported = false;
        bool hasContext = false;
        QPointer<QObject> context;
        Done done;
    };
    auto state = std::make_shared<State>();
    state->hasContext = context != nullptr;
    state->context = context;
    state->done = std::move(done);
    auto report = [state](Outcome outcome, const QString& detail) {
        if (state->reported)
            return;
        state->reported = true;
        if (state->hasContext && !state->context)
            return;
        if (state->done)
            state->done(Result{outcome, detail});
    };

    QObject::connect(process, &QProcess::errorOccurred, process, [process, program, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        qWarning().noquote() << "hand-off:" << program << "could not be started:" << process->errorString();
        report(Outcome::NoProgram, program + QStringLiteral(": ") + process->errorString());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, program, report](int code, QProcess::ExitStatus status) {
        const QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) {
            report(Outcome::Done, QString());
            return;
        }
        qWarning().noquote() << "hand-off:" << program << "ended with code" << code << said;
        report(status == QProcess::NormalExit && code == 3 ? Outcome::NoProgram : Outcome::Failed,
               said.isEmpty() ? program + QStringLiteral(" exit code %1").arg(code) : said);
    });
    QTimer::singleShot(settleMs, process, [process, report] {
        if (process->state() == QProcess::Running)
            report(Outcome::Done, QString());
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
