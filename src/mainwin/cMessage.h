#pragma once

// `cMessage`: one outgoing mail composed over the main window's mail session `MAPISession1`
// and message `MAPIMessages1` (neither owned), and handed to the desktop's mail program.
// It records how far the mail has got, refuses steps taken out of order and turns every
// failure of the mail layer into a false result. A new instance per mail.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/mail/MailService.h"

class cMessage {
public:
    cMessage() = default;
    cMessage(const cMessage&) = delete;
    cMessage& operator=(const cMessage&) = delete;

    void SetPassword(const QString& value) { m_password = value; }
    QString Password() const { return m_password; }
    void SetUserName(const QString& value) { m_userName = value; }
    QString UserName() const { return m_userName; }

    void MessageAppend(const QString& MsgText);
    void Clear();

    void SetFileMsgText(const QString& value) { m_fileMsgText = value; }
    QString FileMsgText() const { return m_fileMsgText; }
    void SetMessageText(const QString& value);
    QString MessageText() const { return m_messageText; }
    // Taken whole, whatever its length.
    void SetMessageSubject(const QString& value);
    QString MessageSubject() const { return m_messageSubject; }
    void SetNewSession(bool value) { m_newSession = value; }
    bool NewSession() const { return m_newSession; }

    void Set_objMAPISession(MailService* session);
    MailService* objMAPISession() const { return m_session; }
    void Set_objMAPIMessages(MailMessages* messages);
    MailMessages* objMAPIMessages() const { return m_messages; }

    void SetWriteToFileRequired(bool value) { m_writeToFileRequired = value; }
    bool WriteToFileRequired() const { return m_writeToFileRequired; }
    void SetSendEmailRequired(bool value) { m_sendEmailRequired = value; }
    bool SendEmailRequired() const { return m_sendEmailRequired; }

    bool SignOn();
    bool SignOff();
    bool Associate();
    bool Compose();
    bool RecipientAdd(const QString& strRecipDisplayName, const QString& strRecipAddress);
    bool RecipientModify(qint32 lRecipIndex, const QString& strRecipDisplayName, const QString& strRecipAddress);
    bool RecipientDelete(qint32 lRecipIndex);
    // Names are taken as given: the mail program resolves them when the user sends.
    bool RecipientNameResolve(qint32 RecipIndex, bool bAddressResolveUI);
    bool AttachmentAdd(const QString& strFileName);
    bool AttachmentModify(qint32 iAttachmentIndex, const QString& strFileName);
    bool AttachmentDelete(qint32 iAttachmentIndex);
    bool SendEmail();
    // The same without waiting: `done` learns whether the mail program took the mail.
    void SendEmail(QObject* context, MailDone done);

    bool SignedOn() const { return mblnSignedOn; }
    bool Associated() const { return mblnAssociated; }

private:
    bool m_sendEmailRequired = false;
    bool m_writeToFileRequired = false;
    QString m_fileMsgText;
    MailMessages* m_messages = nullptr;
    MailService* m_session = nullptr;
    bool m_newSession = false;
    QString m_messageSubject;
    QString m_messageText;
    QString m_userName;
    QString m_password;  // memory only
    bool mblnSessionSet = false;
    bool mblnMessagesSet = false;
    bool mblnSignedOn = false;
    bool mblnAssociated = false;
};

// Signs a message on for the guard's lifetime: `SignOff` runs however the mail routine ends.
class cMessageSignOn {
public:
    explicit cMessageSignOn(cMessage& message) : m_message(message), m_signedOn(message.SignOn()) {}
    ~cMessageSignOn() { m_message.SignOff(); }
    cMessageSignOn(const cMessageSignOn&) = delete;
    cMessageSignOn& operator=(const cMessageSignOn&) = delete;
    bool SignedOn() const { return m_signedOn; }

private:
    cMessage& m_message;
    bool m_signedOn;
};

// One mail as the windows compose it: the first text part is the message text, each further
// part is appended.
struct MailDraft {
    QList<MailRecipient> recipients;
    QStringList attachments;
    QString subject;
    QStringList textParts;
};

// The calling order every window follows: a new `cMessage` over the given session and message,
// signed on for the call, composed from the draft and handed over without waiting. `done`
// learns whether the mail program took the mail; when it did not, the reason is shown first
// ("EMAIL"). Returns false when that is already known on return, else true (taken, or under
// way). Nothing is reported once `context` is gone.
bool Send_Mail_Draft(MailService& session, MailMessages& messages, const MailDraft& draft, QObject* context = nullptr,
                     std::function<void(bool taken)> done = {});
