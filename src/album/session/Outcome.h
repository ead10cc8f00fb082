#pragma once

// The result of an album operation, and the one trap that turns an exception at the edge of a
// handler into a logged line and such a result.

#include <exception>
#include <utility>

#include <QString>

class Outcome {
public:
    static Outcome Ok() { return Outcome(true, {}); }
    static Outcome Failed(QString reason) { return Outcome(false, std::move(reason)); }

    bool ok() const noexcept { return m_ok; }
    explicit operator bool() const noexcept { return m_ok; }
    // What failed, in the library's own words; empty for a success.
    const QString& reason() const noexcept { return m_reason; }

private:
    Outcome(bool ok, QString reason) : m_ok(ok), m_reason(std::move(reason)) {}
    bool m_ok;
    QString m_reason;
};

// Writes "<where>: <reason>" to the program's log.
void Log_Failure(const char* where, const QString& reason) noexcept;
// Logs the exception's reason under `where` and gives it back.
QString Log_Failure(const char* where, const std::exception& e);

// Runs `body`; an exception it throws is logged under `where` and becomes a failed Outcome.
// A body returning bool fails the Outcome on false; one returning Outcome passes it on.
template <typename Body>
Outcome Trap(const char* where, Body&& body) noexcept
{
    try {
        using R = decltype(body());
        if constexpr (std::is_same_v<R, Outcome>) {
            return body();
        } else if constexpr (std::is_same_v<R, bool>) {
            return body() ? Outcome::Ok() : Outcome::Failed(QString());
        } else {
            body();
            return Outcome::Ok();
        }
    } catch (const std::exception& e) {
        return Outcome::Failed(Log_Failure(where, e));
    } catch (...) {
        Log_Failure(where, QStringLiteral("unknown error"));
        return Outcome::Failed(QStringLiteral("unknown error"));
    }
}
