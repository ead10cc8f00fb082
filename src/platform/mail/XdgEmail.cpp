#include "platform/mail/XdgEmail.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/ui/HandOff.h"

namespace {

constexpr qsizetype kMaxUrl = 120000;

// Percent-encodes every byte of the UTF-8 text but letters, digits and "-._~@/".
QString encode(const QString& text)
{
    static const QByteArray kept = QByteArrayLiteral("-._~@/");
    QString out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || kept.contains(char(b)))
            out += QLatin1Char(char(b));
        else
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// Line breaks of any kind become CR LF, as a mailto: body wants them.
QString crlfLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// Letters of any script, digits, blanks and hyphens: nothing a mail program or xdg-email
// reads as a separator or a quote.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 100)
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && !c.isMark() && c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return false;
    return true;
}

QString contactName(const MailRecipient& r)
{
    const QString name = oneLine(r.displayName);
    return name.isEmpty() ? QStringLiteral("a recipient") : QLatin1Char('"') + name + QLatin1Char('"');
}

bool isSafePath(const QString& path)
{
    for (const QChar c : path)
        if (c == QLatin1Char('\'') || c == QLatin1Char(',') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

}  // namespace

XdgEmailService::XdgEmailService(QString program, int settleMs) : m_program(std::move(program)), m_settleMs(settleMs) {}

bool XdgEmailService::IsPlainAddress(const QString& address)
{
    static const QRegularExpression form(QStringLiteral(
        "^[A-Za-z0-9_+-]+(\\.[A-Za-z0-9_+-]+)*@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && form.match(address).hasMatch();
}

QString XdgEmailService::RecipientProblem(const MailRecipient& recipient)
{
    const QString address = recipient.address.trimmed();
    if (address.isEmpty())
        return QStringLiteral("%1 has no e-mail address.").arg(contactName(recipient));
    if (!IsPlainAddress(address))
        return QStringLiteral("The e-mail address of %1 cannot be handed to the mail program: \"%2\". "
                              "Only one address of the form name@example.org is taken.")
            .arg(contactName(recipient), oneLine(address));
    return {};
}

QString XdgEmailService::MailtoUrl(const MailMessage& message, QString* problem)
{
    auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return QString();
    };
    QStringList fields;
    for (const MailRecipient& r : message.recipients) {
        const QString why = RecipientProblem(r);
        if (!why.isEmpty())
            return refuse(why);
        const QString address = r.address.trimmed();
        const QString name = oneLine(r.displayName);
        // A name that is not plain stays behind: the address alone reaches the right person.
        const bool withName = isPlainName(name) && name != address;
        fields << QStringLiteral("to=") + encode(withName ? name + QStringLiteral(" <") + address + QLatin1Char('>') : address);
    }
    const QString subject = oneLine(message.subject);
    if (!subject.isEmpty())
        fields << QStringLiteral("subject=") + encode(subject);
    if (!message.body.isEmpty())
        fields << QStringLiteral("body=") + encode(crlfLines(message.body));
    for (const QString& file : message.attachments) {
        const QFileInfo info(file);
        if (!info.isFile())
            return refuse(QStringLiteral("The file to attach is missing: %1").arg(file));
        const QString path = info.absoluteFilePath();
        if (!isSafePath(path))
            return refuse(QStringLiteral("The file %1 cannot be handed to the mail program: "
                                         "its path holds a quote, a comma or a control character.").arg(path));
        fields << QStringLiteral("attach=") + encode(path);
    }
    const QString url = QStringLiteral("mailto:?") + fields.join(QLatin1Char('&'));
    // One argument may not pass 128 KiB: such a mail could not be started at all.
    if (url.size() > kMaxUrl)
        return refuse(QStringLiteral("The mail is too long to hand to the mail program; shorten its text."));
    if (problem)
        problem->clear();
    return url;
}

QStringList XdgEmailService::Arguments(const MailMessage& message)
{
    const QString url = MailtoUrl(message);
    return url.isEmpty() ? QStringList() : QStringList{url};
}

void XdgEmailService::Start(const MailMessage& message, QObject* context, MailDone done)
{
    QString problem;
    const QString url = MailtoUrl(message, &problem);
    if (url.isEmpty()) {
        if (done)
            done(false, problem);
        return;
    }
    handoff::Start(m_program, {url}, context, [program = m_program, done](const handoff::Result& r) {
        if (!done)
            return;
        switch (r.outcome) {
        case handoff::Outcome::Done: done(true, QString()); break;
        case handoff::Outcome::NoProgram:
            done(false, QStringLiteral("No mail program is set up on this computer, so the mail could not be handed over (%1).")
                            .arg(r.detail));
            break;
        case handoff::Outcome::Failed:
            done(false, QStringLiteral("The mail program did not take the mail (%1).").arg(r.detail));
            break;
        }
    }, m_settleMs);
}

bool XdgEmailService::Send(const MailMessage& message)
{
    QEventLoop loop;
    bool finished = false;
    bool taken = false;
    Start(message, &loop, [&](bool ok, const QString& problem) {
        taken = ok;
        m_lastProblem = problem;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return taken;
}
