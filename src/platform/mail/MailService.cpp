/*
 * Turns a recipient into one line of mail text and ties a message being edited to a session by
 * number. Signing on gives the service a fresh id; the message must hold that same id before
 * Compose, Send or Start reach the session. Changing recipients or attachments needs no live
 * session, only a valid index.
 */
#include "platform/mail/MailService.h"

QString MailboxText(const MailRecipient& recipient)
{
    auto oneLine = [](QString text) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.trimmed();
    };
    const QString address = oneLine(recipient.address);
    QString name = oneLine(recipient.displayName);
    if (name.isEmpty() || name == address)
        return address;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool needsQuotes = false;
    for (QChar c : std::as_const(name))
        needsQuotes = needsQuotes || specials.contains(c);
    if (needsQuotes) {
        // Backslashes are doubled before quotes are escaped: a"b becomes a\"b, while the reverse
        // order would double the new backslash and let the quote end the name early.
        name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        name = QLatin1Char('"') + name + QLatin1Char('"');
    }
    return address.isEmpty() ? name : name + QLatin1String(" <") + address + QLatin1Char('>');
}

bool MailService::SignOn(bool /*newSession*/)
{
    // The counter outlives sign-off, so ids do not repeat: sign-on gives 1, sign-off 0, the next
    // sign-on 2.
    m_sessionId = ++m_lastSessionId;
    return true;
}

bool MailService::SignOff()
{
    if (m_sessionId == 0)
        return false;
    m_sessionId = 0;
    return true;
}

bool MailMessages::sessionLive() const
{
    // A signed-off service and a fresh message both hold 0, so equality alone would pass for a
    // live session.
    return m_session && m_sessionId != 0 && m_session->SessionID() == m_sessionId;
}

bool MailMessages::Compose()
{
    if (!sessionLive())
        return false;
    m_message = MailMessage{};
    return true;
}

bool MailMessages::Send()
{
    return sessionLive() && m_session->Send(m_message);
}

void MailService::Start(const MailMessage& message, QObject* /*context*/, MailDone done)
{
    // This default blocks for as long as Send does, and done has run before it returns.
    const bool taken = Send(message);
    if (done)
        done(taken, taken ? QString()
                          : QStringLiteral("Could not start the mail program !! \r\n\r\nThe mail program could not be started."));
}

void MailMessages::Start(QObject* context, MailDone done)
{
    if (!sessionLive()) {
        if (done)
            done(false, QStringLiteral("The mail was not handed over.\r\n\r\nNo mail session is signed on."));
        return;
    }
    m_session->Start(m_message, context, std::move(done));
}

bool MailMessages::SetRecipient(int index, const MailRecipient& recipient)
{
    // With two recipients, 0 and 1 replace, 2 appends and 3 is refused, so the list never has
    // gaps.
    if (index < 0 || index > RecipCount())
        return false;
    if (index == RecipCount())
        m_message.recipients.append(recipient);
    else
        m_message.recipients[index] = recipient;
    return true;
}

bool MailMessages::DeleteRecipient(int index)
{
    if (index < 0 || index >= RecipCount())
        return false;
    // Later recipients move down by one, so indexes held for them no longer fit.
    m_message.recipients.removeAt(index);
    return true;
}

bool MailMessages::SetAttachment(int index, const QString& path)
{
    if (index < 0 || index > AttachmentCount())
        return false;
    if (index == AttachmentCount())
        m_message.attachments.append(path);
    else
        m_message.attachments[index] = path;
    return true;
}

bool MailMessages::DeleteAttachment(int index)
{
    if (index < 0 || index >= AttachmentCount())
        return false;
    m_message.attachments.removeAt(index);
    return true;
}
