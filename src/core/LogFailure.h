#pragma once

// The program's log of failures that no one is told of on screen.

#include <exception>

#include <QString>

// Writes "<where>: <reason>" to the program's log.
void Log_Failure(const char* where, const QString& reason) noexcept;
// Logs the exception's reason under `where` and gives it back.
QString Log_Failure(const char* where, const std::exception& e);
// Logs the reason of a caught exception of any kind (inside `catch (...)`) and gives it back.
QString Log_Failure(const char* where, const std::exception_ptr& caught) noexcept;
