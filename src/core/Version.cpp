/*
 * Reads VQ_VERSION through QVersionNumber, so a missing part counts as 0: "1.4" is shown as
 * "1.4.0".
 */
#include "core/Version.h"

#include <QVersionNumber>

QString Program_Version()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(VQ_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

int Program_Major_Version()
{
    return QVersionNumber::fromString(QStringLiteral(VQ_VERSION)).majorVersion();
}
