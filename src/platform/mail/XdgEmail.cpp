#include "platform/mail/XdgEmail.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>

XdgEmailService::XdgEmailService(QString program, int waitMs) : m_program(std::move(program)), m_waitMs(waitMs) {}

QStringList XdgEmailService::Arguments(const MailMessage& message)
{
    // Every value follows its option, so no name or address can pass for an option or a
    // ready-made mailto: address; empty texts are left out, as xdg-email refuses them.
    QStringList args{QStringLiteral("--utf8")};
    for (const MailRecipient& r : message.recipients) {
        const QString box = MailboxText(r);
        if (!box.isEmpty())
            args << QStringLiteral("--to") << box;
    }
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty()) {
        // xdg-email ends every line with CR LF itself.
        QString body = message.body;
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        args << QStringLiteral("--body") << body;
    }
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    return args;
}

bool XdgEmailService::Send(const MailMessage& message)
{
    auto* process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProgram(m_program);
    process->setArguments(Arguments(message));
    process->start();
    if (!process->waitForStarted()) {
        qWarning().noquote() << "mail:" << m_program << "could not be started:" << process->errorString();
        delete process;
        return false;
    }
    if (!process->waitForFinished(m_waitMs)) {
        // Still running: the mail program holds it open. Let it finish on its own.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok)
        qWarning().noquote() << "mail:" << m_program << "failed with exit code" << process->exitCode()
                             << QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    delete process;
    return ok;
}
