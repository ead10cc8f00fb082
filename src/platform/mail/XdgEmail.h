#pragma once

// The real mail session: hands each mail to the desktop's mail program through `xdg-email`
// (its compose window, with recipients, subject, body and attachments), started with an
// argument list, never through a shell, and followed without waiting on the caller's thread.
//
// The mail goes as one mailto: address we encode ourselves: xdg-email passes such an address
// on as it stands, whereas its own encoding loses text after a backslash. Some of its paths
// take the address apart again and put recipients and attachments between single quotes and
// commas, so a recipient is taken only in the usual form (name@example.org), a display name
// only when it holds letters, digits, blanks and hyphens, and an attachment only when its path
// holds no quote, comma or control character.

#include <QStringList>

#include "platform/mail/MailService.h"

class XdgEmailService : public MailService {
public:
    // `settleMs`: a mail program that keeps xdg-email running this long has taken the mail
    // (< 0: the hand-off's default).
    explicit XdgEmailService(QString program = QStringLiteral("xdg-email"), int settleMs = -1);

    // Waits for the result: for tests and tools without a window.
    bool Send(const MailMessage& message) override;
    void Start(const MailMessage& message, QObject* context, MailDone done) override;
    // The reason the last `Send` failed, in words for the user.
    QString LastProblem() const { return m_lastProblem; }

    // The mailto: address for the message, or "" with `problem` naming the contact or file
    // that cannot be handed over.
    static QString MailtoUrl(const MailMessage& message, QString* problem = nullptr);
    static QStringList Arguments(const MailMessage& message);

    // "" when the recipient can be handed over, else why not, naming the contact.
    static QString RecipientProblem(const MailRecipient& recipient);
    static bool IsPlainAddress(const QString& address);

private:
    QString m_program;
    int m_settleMs;
    QString m_lastProblem;
};
