/*
 * Carries one mail from composition to hand-over through a session and a message object that the
 * caller owns. The order is: set both objects, SignOn, Associate, Compose, then recipients,
 * attachments and text, and SendEmail last. The flags record the progress: SignOn needs a session,
 * Associate needs the sign-on and a message object, Compose needs the association. Replacing
 * either object, or signing on or off, drops the association, so Associate has to run again.
 * Send_Mail_Draft runs the whole sequence for one draft.
 */
#include "mainwin/cMessage.h"

#include <memory>
#include <optional>

#include <QFileInfo>

#include "core/MsgBox.h"

namespace {

// Only an existing file is attached.
bool fileFound(const QString& strFileName)
{
    return !strFileName.isEmpty() && QFileInfo(strFileName).isFile();
}

}  // namespace

void cMessage::MessageAppend(const QString& MsgText)
{
    // Appended text goes to both the file text and the message text, whereas SetMessageText
    // replaces the message text alone.
    m_fileMsgText += MsgText;
    SetMessageText(m_messageText + MsgText);
}

void cMessage::Clear()
{
    m_fileMsgText.clear();
    SetMessageText(QString());
}

void cMessage::SetMessageText(const QString& value)
{
    m_messageText = value;
    // The text is passed on only while a message object is set, and setting one later does not
    // pass on earlier text, so the object has to come first.
    if (m_messages)
        m_messages->SetNoteText(value);
}

void cMessage::SetMessageSubject(const QString& value)
{
    m_messageSubject = value;
    if (m_messages)
        m_messages->SetSubject(value);
}

void cMessage::Set_objMAPISession(MailService* session)
{
    mblnAssociated = false;
    m_session = session;
    mblnSessionSet = session != nullptr;
}

void cMessage::Set_objMAPIMessages(MailMessages* messages)
{
    mblnAssociated = false;
    m_messages = messages;
    mblnMessagesSet = messages != nullptr;
}

bool cMessage::SignOn()
{
    mblnAssociated = false;
    if (!mblnSessionSet)
        return false;
    mblnSignedOn = m_session->SignOn(m_newSession);
    return mblnSignedOn;
}

bool cMessage::SignOff()
{
    mblnAssociated = false;
    if (!mblnSignedOn)
        return false;
    // Cleared before the call, so a second SignOff returns false without reaching the session
    // again. After a failed SignOn the guard's SignOff likewise does nothing.
    mblnSignedOn = false;
    return m_session->SignOff();
}

bool cMessage::Associate()
{
    if (!mblnSignedOn || !mblnMessagesSet)
        return false;
    const long id = m_session->SessionID();
    m_messages->SetSessionID(id);
    // A session id of 0 counts as no session, and Compose is then refused.
    mblnAssociated = id != 0;
    return mblnAssociated;
}

bool cMessage::Compose()
{
    return mblnAssociated && m_messages->Compose();
}

bool cMessage::RecipientAdd(const QString& strRecipDisplayName, const QString& strRecipAddress)
{
    // The current count used as the index appends: with recipients 0 and 1 present, the new one
    // becomes 2.
    return m_messages && m_messages->SetRecipient(m_messages->RecipCount(), {strRecipDisplayName, strRecipAddress});
}

bool cMessage::RecipientModify(qint32 lRecipIndex, const QString& strRecipDisplayName, const QString& strRecipAddress)
{
    return m_messages && lRecipIndex < m_messages->RecipCount()
        && m_messages->SetRecipient(lRecipIndex, {strRecipDisplayName, strRecipAddress});
}

bool cMessage::RecipientDelete(qint32 lRecipIndex)
{
    return m_messages && m_messages->DeleteRecipient(lRecipIndex);
}

bool cMessage::RecipientNameResolve(qint32 RecipIndex, bool /*bAddressResolveUI*/)
{
    return m_messages && RecipIndex >= 0 && RecipIndex < m_messages->RecipCount();
}

bool cMessage::AttachmentAdd(const QString& strFileName)
{
    return fileFound(strFileName) && m_messages && m_messages->SetAttachment(m_messages->AttachmentCount(), strFileName);
}

bool cMessage::AttachmentModify(qint32 iAttachmentIndex, const QString& strFileName)
{
    return fileFound(strFileName) && m_messages && iAttachmentIndex < m_messages->AttachmentCount()
        && m_messages->SetAttachment(iAttachmentIndex, strFileName);
}

bool cMessage::AttachmentDelete(qint32 iAttachmentIndex)
{
    return m_messages && m_messages->DeleteAttachment(iAttachmentIndex);
}

bool cMessage::SendEmail()
{
    return m_messages && m_messages->Send();
}

void cMessage::SendEmail(QObject* context, MailDone done)
{
    if (!m_messages) {
        if (done)
            done(false, QStringLiteral("The mail was not handed over.\r\n\r\nThe mail was not composed."));
        return;
    }
    m_messages->Start(context, std::move(done));
}

bool Send_Mail_Draft(MailService& session, MailMessages& messages, const MailDraft& draft, QObject* context,
                     std::function<void(bool taken)> done)
{
    cMessage message;
    message.SetSendEmailRequired(true);
    message.SetWriteToFileRequired(false);
    message.Set_objMAPISession(&session);
    message.Set_objMAPIMessages(&messages);

    // Declared after the message, the guard is destroyed before it, so SignOff still finds a
    // living object.
    const cMessageSignOn signOn(message);
    message.Associate();
    message.Compose();
    for (const MailRecipient& r : draft.recipients)
        message.RecipientAdd(r.displayName, r.address);
    for (const QString& file : draft.attachments)
        message.AttachmentAdd(file);
    message.SetMessageSubject(draft.subject);
    for (qsizetype i = 0; i < draft.textParts.size(); ++i) {
        if (i == 0)
            message.SetMessageText(draft.textParts[i]);
        else
            message.MessageAppend(draft.textParts[i]);
    }
    if (!message.SendEmailRequired())
        return false;
    // Known at once for a refused recipient or a session that reports straight away.
    auto answered = std::make_shared<std::optional<bool>>();
    message.SendEmail(context, [answered, done](bool taken, const QString& problem) {
        *answered = taken;
        if (!taken)
            Msg_Box(problem.isEmpty() ? QStringLiteral("Could not start the mail program !! ") : problem, 16,
                    QStringLiteral("EMAIL"), 0, true);
        if (done)
            done(taken);
    });
    // An answer still empty means the callback has not run yet, which counts as under way and
    // gives true. The shared pointer keeps the answer alive for a callback that runs after this
    // function has returned.
    return answered->value_or(true);
}
