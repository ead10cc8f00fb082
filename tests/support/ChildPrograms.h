#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

// The programs this process started that have not been reaped yet (xdg-open, xdg-email, a scan),
// as process ids.
inline QStringList runningChildPrograms()
{
    QStringList ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly))
            ids << QString::fromLatin1(children.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return ids;
}

// Waits until every program this process started has ended and the program has taken in each
// end (a hand-off's report, its message): before a test says that nothing more came of them.
inline bool waitForChildPrograms(int timeoutMs = 120000)
{
    const bool ended = QTest::qWaitFor([] { return runningChildPrograms().isEmpty(); }, timeoutMs);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return ended;
}
