#include "core/LogFailure.h"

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

QString Log_Failure(const char* where, const std::exception_ptr& caught) noexcept
{
    QString reason = QStringLiteral("unknown error");
    try {
        if (caught)
            std::rethrow_exception(caught);
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Not an std::exception: there is no reason to read, so the log says "unknown error".
    }
    Log_Failure(where, reason);
    return reason;
}
