#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EndProgram.h"
#include "database/ModuleDBMaintenance.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

// An albums folder of its own, scripted message boxes, and an end of the program that is only
// counted. Albums made here use one test password.
class AlbumTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    AlbumTest()
    {
        setEndProgramHook([this](int) { ++programEnds; });
    }
    ~AlbumTest() override { setEndProgramHook({}); }

    QString folder() const { return temp.path(); }
    QString file(const QString& name) const { return temp.path(name); }

    // Makes an album and forgets the messages it showed.
    void makeAlbum(const QString& name)
    {
        ScriptedMessages quiet;
        ASSERT_TRUE(Create_Database(name, "mdb", folder(), Password));
    }

    dao::Database open(const QString& fileName, const QString& password = Password)
    {
        return dao::DefaultWorkspace().OpenDatabase(file(fileName), true, false, password);
    }

    // The engine number that `action` throws, or 0 when it throws nothing.
    template <typename F>
    static int errorOf(F&& action)
    {
        try {
            action();
        } catch (const dao::Error& e) {
            return e.number();
        }
        return 0;
    }

    QStringList filesHere() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QByteArray bytesOf(const QString& fileName) const
    {
        QFile f(file(fileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDir temp;
    int programEnds = 0;
};
