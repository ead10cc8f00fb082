#pragma once

// The real mail session: hands each mail to the desktop's mail program through `xdg-email`
// (its compose window, with recipients, subject, body and attachments), started with an
// argument list, never through a shell.

#include <QStringList>

#include "platform/mail/MailService.h"

class XdgEmailService : public MailService {
public:
    explicit XdgEmailService(QString program = QStringLiteral("xdg-email"), int waitMs = 10000);

    // False when the program could not be started or reported that no mail program took the
    // mail. A mail program that keeps `xdg-email` waiting past `waitMs` has taken it: it is
    // left running and the send counts as done.
    bool Send(const MailMessage& message) override;

    static QStringList Arguments(const MailMessage& message);

private:
    QString m_program;
    int m_waitMs;
};
