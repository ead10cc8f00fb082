#include "album/session/Outcome.h"

#include <QtGlobal>

void Log_Failure(const char* where, const QString& reason) noexcept
{
    qWarning("%s: %s", where, qPrintable(reason));
}
