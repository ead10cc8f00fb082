#include "platform/mail/XdgEmail.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/mail/MailFiles.h"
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

// Headings of the box: nothing was started, or the mail program was tried.
const char* const kNotHandedOver = "The mail was not handed over.";
const char* const kNotStarted = "Could not start the mail program !! ";

QString boxText(const char* heading, const QString& reason)
{
    return QString::fromLatin1(heading) + QStringLiteral("\r\n\r\n") + reason;
}

// A name or file name as a message shows it: long ones lose their middle, so the box stays whole.
QString shown(const QString& text)
{
    return text.size() <= 30 ? text : text.left(14) + QChar(0x2026) + text.right(15);
}

QString contactName(const MailRecipient& r)
{
    const QString name = oneLine(r.displayName);
    return name.isEmpty() ? QStringLiteral("a recipient") : QLatin1Char('"') + shown(name) + QLatin1Char('"');
}

// Why xdg-email did not hand the mail over, from its exit code, in words for the user.
QString handOffProblem(const handoff::Result& r)
{
    if (r.outcome == handoff::Outcome::NoProgram)
        return r.exitCode == 3 ? QStringLiteral("No mail program is set up on this computer.")
                               : QStringLiteral("xdg-email, which hands mails to the mail program, is not installed.");
    switch (r.exitCode) {
    case -1: return QStringLiteral("The hand-over to the mail program was stopped before it ended.");
    case 1: return QStringLiteral("xdg-email did not take the mail as it was given.");
    case 2: return QStringLiteral("A file to attach could not be found.");
    case 5: return QStringLiteral("A file to attach could not be read.");
    default: return QStringLiteral("The mail program was found but did not take the mail (code %1).").arg(r.exitCode);
    }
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
        return QStringLiteral("The e-mail address of %1 is not one address of the form name@example.org.")
            .arg(contactName(recipient));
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
            return refuse(QStringLiteral("The file to attach, %1, is missing.").arg(shown(info.fileName())));
        const QString path = info.absoluteFilePath();
        if (!isSafePath(path))
            return refuse(QStringLiteral("The file %1 cannot be attached: its path holds a quote, a comma or a "
                                         "control character.").arg(shown(info.fileName())));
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
    auto refuse = [&done](const QString& problem) {
        if (done)
            done(false, boxText(kNotHandedOver, problem));
    };
    QString problem;
    if (MailtoUrl(message, &problem).isEmpty())
        return refuse(problem);
    // The mail program reads the files when the user sends: it gets copies that outlive us.
    MailMessage handed = message;
    const std::optional<QStringList> copies = mailfiles::Keep(message.attachments, &problem);
    if (!copies)
        return refuse(problem);
    handed.attachments = *copies;
    const QString url = MailtoUrl(handed, &problem);
    if (url.isEmpty()) {
        mailfiles::Discard(*copies);
        return refuse(problem);
    }
    handoff::Start(m_program, {url}, context, [copies = *copies, done](const handoff::Result& r) {
        if (!r.ok())
            mailfiles::Discard(copies);
        if (done)
            done(r.ok(), r.ok() ? QString() : boxText(kNotStarted, handOffProblem(r)));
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
