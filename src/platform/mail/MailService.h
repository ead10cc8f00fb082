#pragma once

// The mail layer: a session that signs on and hands a composed mail to the desktop's mail
// program (`MailService`), and the message being composed over it (`MailMessages`). The main
// window owns one of each; a `cMessage` per mail drives them. Knows nothing of our windows.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

struct MailRecipient {
    QString displayName;
    QString address;
};

// "Name <address>", or the bare address when there is no name; a name that would change how
// the line parses (commas, angle brackets, quotes) is quoted, and line breaks are dropped.
QString MailboxText(const MailRecipient& recipient);

// What became of a mail handed over: taken by the mail program, or why not: the whole text for
// the user, headed by what was tried.
using MailDone = std::function<void(bool taken, const QString& problem)>;

class QObject;

struct MailMessage {
    QList<MailRecipient> recipients;
    QString subject;
    QString body;
    QStringList attachments;  // file paths
};

// The session: one at a time. `SessionID` is 0 while signed off and a new number for every
// sign-on, so a message tied to an earlier session is refused.
class MailService {
public:
    virtual ~MailService() = default;

    virtual bool SignOn(bool newSession);
    virtual bool SignOff();
    long SessionID() const { return m_sessionId; }

    // Hands the message to the mail program, which shows it for the user to send; false when
    // no mail program could be started.
    virtual bool Send(const MailMessage& message) = 0;

    // Hands the message over without waiting on the caller's thread and reports through `done`
    // (not at all once `context` is gone). This default runs `Send` and reports at once.
    virtual void Start(const MailMessage& message, QObject* context, MailDone done);

private:
    long m_sessionId = 0;
    long m_lastSessionId = 0;
};

// The message being composed: recipients and attachments by 0-based index, subject and text,
// tied to a session by its id. Composing and sending need that session to be signed on.
class MailMessages {
public:
    explicit MailMessages(MailService* session = nullptr) : m_session(session) {}

    void SetService(MailService* session) { m_session = session; }
    long SessionID() const { return m_sessionId; }
    void SetSessionID(long id) { m_sessionId = id; }

    // Starts an empty message; false when the session id is not the signed-on session's.
    bool Compose();
    bool Send();
    // The same, reported through `done` once the mail program has answered.
    void Start(QObject* context, MailDone done);

    const MailMessage& Message() const { return m_message; }
    int RecipCount() const { return static_cast<int>(m_message.recipients.size()); }
    int AttachmentCount() const { return static_cast<int>(m_message.attachments.size()); }

    // Index equal to the count appends; anything else out of range is refused.
    bool SetRecipient(int index, const MailRecipient& recipient);
    bool DeleteRecipient(int index);
    bool SetAttachment(int index, const QString& path);
    bool DeleteAttachment(int index);
    void SetSubject(const QString& subject) { m_message.subject = subject; }
    void SetNoteText(const QString& text) { m_message.body = text; }

private:
    bool sessionLive() const;

    MailService* m_session;
    long m_sessionId = 0;
    MailMessage m_message;
};
