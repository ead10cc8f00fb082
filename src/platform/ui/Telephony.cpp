#include "platform/ui/Telephony.h"

#include <QDesktopServices>
#include <QUrl>

namespace telephony {

bool Valid_Destination(const QString& destination)
{
    const QStringView digits = destination.startsWith(QLatin1Char('+')) ? QStringView(destination).mid(1)
                                                                         : QStringView(destination);
    if (digits.isEmpty() || digits.size() > kMaxDialDigits)
        return false;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace telephony

long tapiRequestMakeCall(const QString& destAddress, const QString& /*appName*/, const QString& /*calledParty*/,
                         const QString& /*comment*/)
{
    if (!telephony::Valid_Destination(destAddress))
        return telephony::kInvalidDestAddress;
    // Built from a checked number, never from a command line.
    const QUrl url(QStringLiteral("tel:") + destAddress);
    return QDesktopServices::openUrl(url) ? telephony::kRequestOk : telephony::kNoRequestRecipient;
}
