/*
 * Checks a phone number and passes it to the desktop as a tel: address. The return value covers
 * the check alone; the hand-off's outcome is translated to a result code and reported through the
 * callback.
 */
#include "platform/ui/Telephony.h"

#include <QUrl>

#include "platform/ui/HandOff.h"

namespace telephony {

bool Valid_Destination(const QString& destination)
{
    // One plus is dropped before counting, so "+" alone fails as empty and "++1" fails at its
    // second plus.
    const QStringView digits = destination.startsWith(QLatin1Char('+')) ? QStringView(destination).mid(1)
                                                                         : QStringView(destination);
    if (digits.isEmpty() || digits.size() > kMaxDialDigits)
        return false;
    // The range test admits ASCII digits only; QChar::isDigit() would also accept digits of other
    // scripts.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace telephony

long tapiRequestMakeCall(const QString& destAddress, const QString& /*appName*/, const QString& /*calledParty*/,
                         const QString& /*comment*/, QObject* context, std::function<void(long)> done)
{
    if (!telephony::Valid_Destination(destAddress))
        return telephony::kInvalidDestAddress;
    // Built from a checked number, never from a command line.
    const QUrl url(QStringLiteral("tel:") + destAddress);
    handoff::OpenUrl(url, context, [done](const handoff::Result& r) {
        if (!done)
            return;
        switch (r.outcome) {
        case handoff::Outcome::Done: done(telephony::kRequestOk); break;
        case handoff::Outcome::NoProgram: done(telephony::kNoRequestRecipient); break;
        case handoff::Outcome::Failed: done(telephony::kRequestFailed); break;
        }
    });
    return telephony::kRequestOk;
}
