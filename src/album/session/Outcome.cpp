#include "album/session/Outcome.h"

#include <QtGlobal>

void Log_Failure(const char* where, const QString& reason) noexcept
{
    qWarning("%s: %s", where, qPrintable(reason));
}

QString Log_Failure(const char* where, const std::exception& e)
{
    const QString reason = QString::fromLocal8Bit(e.what());
    Log_Failure(where, reason);
    return reason;
}
