/*
 * Logs a failure once, skipping those already logged and writing "failed" when no reason was
 * given.
 */
#include "album/session/Outcome.h"

#include <QtGlobal>

void Log_Failure(const char* where, const Outcome& outcome) noexcept
{
    if (outcome || outcome.logged())
        return;
    Log_Failure(where, outcome.reason().isEmpty() ? QStringLiteral("failed") : outcome.reason());
}
