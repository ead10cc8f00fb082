#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "platform/mail/MailService.h"

// A mail session that records what it is asked instead of starting a mail program. Each step
// can be made to fail, as a mail system that refuses it would.
class RecordingMailService : public MailService {
public:
    bool SignOn(bool newSession) override
    {
        calls << QStringLiteral("SignOn");
        return !failSignOn && MailService::SignOn(newSession);
    }
    bool SignOff() override
    {
        calls << QStringLiteral("SignOff");
        return MailService::SignOff() && !failSignOff;
    }
    bool Send(const MailMessage& message) override
    {
        calls << QStringLiteral("Send");
        if (duringSend)
            duringSend();
        if (failSend)
            return false;
        sent.append(message);
        return true;
    }

    bool failSignOn = false;
    bool failSignOff = false;
    bool failSend = false;
    std::function<void()> duringSend;  // what happens while the mail program has the mail

    QStringList calls;
    QList<MailMessage> sent;
};
