/*
 * Runs startup::Main on throwaway program folders with one thing wrong in each, and checks that it
 * returns false, what it reports and what it leaves on disk. A test first builds the folder, then
 * scripts the message boxes and hooks the program's end, and only then calls Main, because both
 * are used during that call. The main database is a global shared by the tests, so the recorder of
 * program ends also closes it.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Startup.h"
#include "core/EndProgram.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "platform/mail/MailFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// A program folder with a keyed main database and the settings file that holds its password.
struct ProgramFolder {
    // Declared first because members are initialised in this order and both paths below are built
    // from it.
    TempDir t;
    QString folder = t.path("prog");
    QString db = folder + "/Album.mdb";

    // The argument goes only into the settings file; the database is always keyed with
    // "Abc-1234567". Passing "Wrong-12345" therefore gives a sound file with a password that does
    // not fit.
    explicit ProgramFolder(const QString& password = "Abc-1234567")
    {
        QDir().mkpath(folder);
        dao::Workspace ws;
        dao::Database d = ws.CreateDatabase(db, "Abc-1234567");
        Make_Main_Database_Tables(d);
        // The database must be released here, or Main would find it in use, as in the first test.
        d.Close();
        QFile conf(folder + "/vorlique.conf");
        conf.open(QIODevice::WriteOnly);
        conf.write("[Database]\nPassword=" + password.toUtf8() + "\n");
    }
};

// Counts requests to end the program. The hook holds `this`, so the destructor removes it before
// the object goes.
struct EndRecorder {
    int calls = 0;
    EndRecorder() { setEndProgramHook([this](int) { ++calls; }); }
    ~EndRecorder()
    {
        setEndProgramHook({});
        gdbMain.Close();
    }
};

}  // namespace

TEST(Main, AMainDatabaseInUseEndsStartUpWithCriticalErrorAndTheHolderKeepsIt)
{
    ProgramFolder p;
    dao::Workspace other;
    // Holds the file through a workspace of its own, as another running program would.
    dao::Database holder = other.OpenDatabase(p.db, true, false, "Abc-1234567");
    ScriptedMessages boxes;
    EndRecorder end;

    EXPECT_FALSE(startup::Main(p.folder, p.t.path("data")));

    ASSERT_FALSE(boxes.asked.empty());
    // Only the first box is fixed; others may follow it.
    EXPECT_EQ(boxes.asked.front().prompt, "Critical Error !!");
    EXPECT_EQ(boxes.asked.front().caption, "OPENNING DATA BASE!");
    EXPECT_GE(end.calls, 1);
    EXPECT_FALSE(gdbMain.IsOpen());
    // The query shows that the holder's connection still works after the failed start.
    EXPECT_NO_THROW(holder.Scalar("SELECT COUNT(*) FROM application_property"));
}

TEST(Main, AWrongDatabasePasswordIsReportedAndStartUpEndsWithTheFileUntouched)
{
    ProgramFolder p("Wrong-12345");
    // The whole file is read before the start and compared byte by byte afterwards.
    const QByteArray before = [&] { QFile f(p.db); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ScriptedMessages boxes;
    EndRecorder end;

    EXPECT_FALSE(startup::Main(p.folder, p.t.path("data")));

    EXPECT_EQ(boxes.prompts(), QStringList({"The file is damaged or uses another database key: " + p.db}));
    EXPECT_FALSE(gdbMain.IsOpen());
    QFile f(p.db);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(p.db + ".bak"));
}

TEST(Main, AMissingSettingsPasswordIsReportedBeforeAnythingIsOpened)
{
    ProgramFolder p;
    QFile::remove(p.folder + "/vorlique.conf");
    ScriptedMessages boxes;
    EndRecorder end;

    EXPECT_FALSE(startup::Main(p.folder, p.t.path("data")));
    // Exactly one box: the start stops at the missing setting instead of adding a database error.
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_TRUE(boxes.asked[0].prompt.contains("vorlique.conf"));
}

// Files handed to a mail program by earlier runs go once they are more than a week old,
// whatever else the start meets; newer ones stay for the mail program.
TEST(Main, AStartClearsMailedFilesOlderThanAWeek)
{
    ProgramFolder p;
    QFile::remove(p.folder + "/vorlique.conf");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    // Must be set before Keep() and Main(), so that both work in the test's cache and not the
    // user's.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(p.t.path("cache")));
    QFile picture(p.t.path("Pic1.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    QStringList folders;
    // Eight days is past the one-week limit and one day is within it; `folders` keeps this order.
    for (const int days : {8, 1}) {
        const std::optional<QStringList> copies = mailfiles::Keep({picture.fileName()});
        ASSERT_TRUE(copies);
        folders << QFileInfo(copies->at(0)).path();
        const QDateTime when = QDateTime::currentDateTime().addDays(-days);
        // The copy and its folder are both dated back, so it does not matter which of them the age
        // is read from.
        for (const QString& path : {copies->at(0), folders.last()}) {
            const timeval times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
        }
    }
    ScriptedMessages boxes;
    EndRecorder end;

    EXPECT_FALSE(startup::Main(p.folder, p.t.path("data")));
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_TRUE(QFileInfo::exists(folders[1]));
    qputenv("XDG_CACHE_HOME", savedCache);
}
