#pragma once

// The desktop's system-information program: looked up by fixed name on PATH, never by a path
// taken from a setting or a file.

#include <QString>
#include <QStringList>

namespace about {

// The names tried, in order.
const QStringList& sysInfoPrograms();

// The first of them found on PATH, as a full path; "" when none is.
QString findSysInfoProgram();

// Starts it, detached; false when none is found or it cannot be started.
bool startSysInfoProgram();

}  // namespace about
