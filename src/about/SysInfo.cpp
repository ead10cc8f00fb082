/*
 * Tries a fixed list of program names on PATH and starts the first one found as a process of its
 * own, which goes on after this program ends.
 */
#include "about/SysInfo.h"

#include <QProcess>
#include <QStandardPaths>

namespace about {

const QStringList& sysInfoPrograms()
{
    static const QStringList names{QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"),
                                   QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor")};
    return names;
}

QString findSysInfoProgram()
{
    for (const QString& name : sysInfoPrograms())
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return {};
}

bool startSysInfoProgram()
{
    const QString path = findSysInfoProgram();
    // An empty path ends the test before anything is started.
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

}  // namespace about
