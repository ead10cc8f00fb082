#pragma once

// The result of an album operation, and the one trap that turns an exception at the edge of a
// handler into a logged line and such a result.

#include <exception>
#include <type_traits>
#include <utility>

#include <QString>

#include "core/LogFailure.h"

class [[nodiscard]] Outcome {
public:
    static Outcome Ok() { return Outcome(true, {}); }
    static Outcome Failed(QString reason) { return Outcome(false, std::move(reason)); }
    // A failure whose reason is in the log already (a trapped exception).
    static Outcome Logged_Failure(QString reason)
    {
        Outcome failed(false, std::move(reason));
        failed.m_logged = true;
        return failed;
    }

    bool ok() const noexcept { return m_ok; }
    explicit operator bool() const noexcept { return m_ok; }
    // What failed, in the library's own words; empty for a success.
    const QString& reason() const noexcept { return m_reason; }
    // The reason has been written to the log.
    bool logged() const noexcept { return m_logged; }

private:
    Outcome(bool ok, QString reason) : m_ok(ok), m_reason(std::move(reason)) {}
    bool m_ok;
    bool m_logged = false;
    QString m_reason;
};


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
    } catch (...) {
        return Outcome::Logged_Failure(Log_Failure(where, std::current_exception()));
    }
}

// The end of a failure nobody else is told of: logs it under `where` unless it is logged already.
void Log_Failure(const char* where, const Outcome& outcome) noexcept;

// Runs `body` at the edge of a handler that has no caller to tell, as Trap does; whatever fails
// ends in the log and the handler goes on.
template <typename Body>
void Guard(const char* where, Body&& body) noexcept
{
    Log_Failure(where, Trap(where, std::forward<Body>(body)));
}
