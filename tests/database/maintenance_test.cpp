/*
 * Tests the upkeep of album files: opening, repairing, renaming, deleting and compacting them.
 * Most tests follow one pattern: build an album or a stand-alone file in the temporary folder,
 * damage or lock it, call one procedure, then compare its return value, its messages, the folder
 * listing and the raw bytes. The byte comparisons matter most, since a refused or failed operation
 * must leave the user's file as it was. Several tests put database objects in inner blocks,
 * because albums are opened exclusively and have to be closed before the next step.
 */
#include "AlbumFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include "core/Properties.h"
#include "core/cFrmInput.h"
#include "support/LockHolder.h"
#include "support/Modal.h"

namespace {

// Replaces any earlier content. The bytes are flushed and the file closed when f goes out of
// scope, so callers can use the file at once.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void appendTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

}  // namespace

// ---- Opening ---------------------------------------------------------------------------------

class OpenDatabase : public AlbumTest {};

TEST_F(OpenDatabase, OpensAnAlbumExclusively)
{
    makeAlbum("Holidays");
    ScriptedMessages messages;
    dao::Database db;
    ASSERT_TRUE(Open_Database(folder(), "Holidays", Password, db));  // ".mdb" is added
    EXPECT_TRUE(db.IsOpen());
    // The open album holds the file exclusively, so a second open fails even within the same
    // process.
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb"); }), dao::err::InUse);
    EXPECT_TRUE(messages.asked.empty());
}

// A file the user may not write: the message says why it cannot be opened.
TEST_F(OpenDatabase, AReadOnlyFileIsReportedWithTheReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes any file";
    makeAlbum("Holidays");
    QFile::setPermissions(file("Holidays.mdb"), QFile::ReadOwner);
    ScriptedMessages messages;
    dao::Database db;
    EXPECT_FALSE(Open_Database(folder(), "Holidays.mdb", Password, db));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Couldn't Open Database: " + file("Holidays.mdb") + "\nThe file is read-only.");
}

TEST_F(OpenDatabase, AFileInUseIsACriticalErrorThatEndsTheProgramWithoutRepair)
{
    makeAlbum("Holidays");
    // Holds the album for the whole test; the procedure meets a file in use and not a damaged one,
    // so no repair is offered.
    dao::Database holder = open("Holidays.mdb");
    ScriptedMessages messages;
    dao::Database db;
    EXPECT_FALSE(Open_Database(folder(), "Holidays.mdb", Password, db));
    // The fixture's hook counts the request to end the program, so control returns here and the
    // result can still be checked.
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Critical Error !!");
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_EQ(messages.asked[0].caption, "OPENNING DATA BASE!");
    EXPECT_FALSE(db.IsOpen());
}

struct BadFileCase {
    const char* what;
    const char* prompt;  // start of the message
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.what;
}

class OpenBadFile : public AlbumTest, public ::testing::WithParamInterface<BadFileCase> {};

// A missing file, a wrong password and a foreign file are reported and never "repaired".
TEST_P(OpenBadFile, IsReportedAndLeftAlone)
{
    // The name of the case also selects the preparation. "missing file" matches no branch, which
    // leaves the folder empty.
    const QString what = GetParam().what;
    QString password = Password;
    if (what == "wrong password") {
        makeAlbum("Holidays");
        password = "not-it";
    } else if (what == "damaged first page") {
        makeAlbum("Holidays");
        QFile f(file("Holidays.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Offset 1000 lies in the first 4096-byte page, which has to be decrypted before anything
        // else can be read. Damage there looks the same as a wrong password, which is why both
        // cases expect one message.
        f.seek(1000);
        f.write(QByteArray(64, 'x'));
    } else if (what == "foreign file") {
        writeFile(file("Holidays.mdb"), "Dear diary, today we went to the beach.");
    }
    // Taken before the call so that a backup or a rewritten file would show as a difference. For
    // the missing file both byte arrays are empty.
    const QStringList before = filesHere();
    const QByteArray bytes = bytesOf("Holidays.mdb");
    ScriptedMessages messages;
    messages.then(1);
    dao::Database db;
    EXPECT_FALSE(Open_Database(folder(), "Holidays.mdb", password, db));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith(GetParam().prompt)) << messages.asked[0].prompt.toStdString();
    EXPECT_TRUE(messages.asked[0].prompt.endsWith(file("Holidays.mdb")));
    EXPECT_EQ(messages.asked[0].caption, "OPENNING DATA BASE!");
    EXPECT_EQ(filesHere(), before);
    EXPECT_EQ(bytesOf("Holidays.mdb"), bytes);
    EXPECT_EQ(programEnds, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenBadFile,
                         ::testing::Values(BadFileCase{"missing file", "Database File Not Found: "},
                                           BadFileCase{"wrong password", "The file is damaged or uses another database key: "},
                                           BadFileCase{"damaged first page", "The file is damaged or uses another database key: "},
                                           BadFileCase{"foreign file", "Not A Vorlique Database: "}));

TEST_F(OpenDatabase, ADamagedFileIsRepairedOnlyWhenTheUserAgrees)
{
    makeAlbum("Holidays");
    // An album is a row of 4096-byte pages, so 100 bytes more make its length uneven while the
    // real pages stay intact. That is why the repair below loses nothing.
    appendTo(file("Holidays.mdb"), QByteArray(100, 'x'));  // no longer whole pages
    const QByteArray damaged = bytesOf("Holidays.mdb");
    dao::Database db;
    {
        ScriptedMessages messages;
        messages.then(msgbox::No);
        EXPECT_FALSE(Open_Database(folder(), "Holidays.mdb", Password, db));
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].buttonOption, 4);
        EXPECT_EQ(bytesOf("Holidays.mdb"), damaged);
    }
    ScriptedMessages messages;
    // One answer for the question and one for each of the two messages of the repair that follows.
    messages.then(msgbox::Yes).then(1).then(1);
    // Returns false even though the repair succeeds; the caller has to open the album again, as is
    // done further down.
    EXPECT_FALSE(Open_Database(folder(), "Holidays.mdb", Password, db));  // not tried again
    // The wording of the question is taken as it came; the list fixes how many messages there are
    // and the text of the last two.
    EXPECT_EQ(messages.prompts(), QStringList({messages.asked[0].prompt, "Repairing Database: " + file("Holidays.mdb"),
                                               file("Holidays.mdb") + " Repaired !\n\nPages 0 kept. Nothing lost."}));
    EXPECT_EQ(bytesOf("Holidays.mdb.bak"), damaged);
    EXPECT_TRUE(Open_Database(folder(), "Holidays.mdb", Password, db));
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property").toInt(), 73);
}

// ---- Repairing -------------------------------------------------------------------------------

TEST_F(OpenDatabase, RepairingASoundFileShowsTwoMessagesAndKeepsTheOriginal)
{
    makeAlbum("Holidays");
    const QByteArray original = bytesOf("Holidays.mdb");
    ScriptedMessages messages;
    EXPECT_TRUE(Repair_Database(folder(), "Holidays.mdb", Password));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0].prompt, "Repairing Database: " + file("Holidays.mdb"));
    EXPECT_EQ(messages.asked[1].prompt, file("Holidays.mdb") + " Repaired !\n\nPages 0 kept. Nothing lost.");
    for (const auto& m : messages.asked) {
        EXPECT_EQ(m.buttonOption, 64);
        EXPECT_EQ(m.caption, "REPAIR DATABASE");
    }
    // The backup is the original byte for byte, even when nothing was wrong with it.
    EXPECT_EQ(bytesOf("Holidays.mdb.bak"), original);
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb"); }), 0);
}

TEST_F(OpenDatabase, RepairingAMissingFileOrWithTheWrongPasswordIsNoRepair)
{
    makeAlbum("Holidays");
    ScriptedMessages messages;
    // A missing file is noticed before the first message. A wrong password only shows when the
    // file is read, so there the announcement has already appeared.
    EXPECT_FALSE(Repair_Database(folder(), "Missing.mdb", Password));
    EXPECT_TRUE(messages.asked.empty());
    const QByteArray before = bytesOf("Holidays.mdb");
    EXPECT_FALSE(Repair_Database(folder(), "Holidays.mdb", "not-it"));
    EXPECT_EQ(messages.prompts(),
              QStringList({"Repairing Database: " + file("Holidays.mdb"),
                           "Couldn't Repair Database: " + file("Holidays.mdb") + "\n\nit is damaged or uses another database key."}));
    EXPECT_EQ(bytesOf("Holidays.mdb"), before);
    // No backup is left, because a backup belongs to a repair that replaced the file.
    EXPECT_FALSE(QFileInfo::exists(file("Holidays.mdb.bak")));
}

// A truncated album: what can still be read is kept and the message says how much; when
// nothing can be read the user is told and the file stays as it was.
TEST_F(OpenDatabase, RepairOfATruncatedAlbumKeepsWhatCanBeReadAndSaysSo)
{
    makeAlbum("Holidays");
    {
        dao::Database db = open("Holidays.mdb");
        // Fills many pages, so that a cut can take some rows and leave others. Each row repeats
        // one letter 45 times, starting over after z: row 27 is all b.
        for (int i = 0; i < 400; ++i)
            db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES (?, ?)", {QString::number(i), QString(45, QChar(u'a' + i % 26))});
    }
    const QByteArray whole = bytesOf("Holidays.mdb");
    const qint64 pages = whole.size() / 4096;
    // The sizes cut at a page border, inside the last page and inside a middle page. For an album
    // of 40 pages, half the file is 20 * 4096 + 1234 = 83154 bytes, which leaves a broken 21st
    // page. With the first page alone there are no rows to read, so that repair has to fail.
    const struct {
        const char* what;
        qint64 size;
        bool repaired;
    } cuts[] = {
        {"last page gone", (pages - 1) * 4096, true},
        {"half a page gone", whole.size() - 2000, true},
        {"half the file gone", pages / 2 * 4096 + 1234, true},
        {"only the first page left", 4096, false},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        // Emptied for every cut, otherwise the backup from the round before would still be there
        // when its absence is checked.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(file("Holidays.mdb"), whole.left(cut.size));
        ScriptedMessages messages;
        EXPECT_EQ(Repair_Database(folder(), "Holidays.mdb", Password), cut.repaired);
        ASSERT_EQ(messages.asked.size(), 2u);
        const QString said = messages.asked[1].prompt;
        if (!cut.repaired) {
            EXPECT_EQ(said, "Couldn't Repair Database: " + file("Holidays.mdb") + "\n\nnothing could be recovered from it.");
            EXPECT_EQ(messages.asked[1].buttonOption, 16);
            // A failed repair leaves the truncated file itself in place, since it is the only copy
            // the user has.
            EXPECT_EQ(bytesOf("Holidays.mdb"), whole.left(cut.size));
            EXPECT_FALSE(QFileInfo::exists(file("Holidays.mdb.bak")));
            continue;
        }
        dao::Database db = open("Holidays.mdb");
        EXPECT_TRUE(db.CheckClean());
        // A complete album gives 400 + 73 = 473, so a smaller sum means that rows of either table
        // were lost.
        const int kept = db.Scalar("SELECT count(*) FROM AddressBook").toInt() +
                         db.Scalar("SELECT count(*) FROM Application_Property").toInt();
        EXPECT_GT(kept, 0);
        EXPECT_TRUE(said.startsWith(file("Holidays.mdb") + " Repaired !")) << said.toStdString();
        if (kept < 400 + 73)
            EXPECT_TRUE(said.contains(QStringLiteral("Only ")) || said.contains(QStringLiteral(" lost"))) << said.toStdString();
        else
            EXPECT_TRUE(said.endsWith(QStringLiteral(" Nothing lost."))) << said.toStdString();
        EXPECT_EQ(bytesOf("Holidays.mdb.bak"), whole.left(cut.size));
    }
}

// A repair that leaves a row pointing at a lost row does not count as clean: the reference is
// cleared (or the row goes) before "Repaired".
TEST_F(OpenDatabase, RepairSettlesReferencesToLostRows)
{
    makeAlbum("Holidays");
    {
        dao::Database db = open("Holidays.mdb");
        // With foreign keys enforced SQLite would refuse the next insert, as no patient 'nobody'
        // exists. The setting belongs to this connection and ends with it.
        db.Execute("PRAGMA foreign_keys = OFF");
        db.Execute("INSERT INTO Pictures (Cd, Name, Patient_cd) VALUES ('000001', 'Beach', 'nobody')");
        EXPECT_FALSE(db.CheckClean());
    }
    ScriptedMessages messages;
    EXPECT_TRUE(Repair_Database(folder(), "Holidays.mdb", Password));
    dao::Database db = open("Holidays.mdb");
    EXPECT_TRUE(db.CheckClean());
    EXPECT_EQ(db.Scalar("SELECT Name FROM Pictures WHERE Cd = '000001'").toString(), "Beach");
    // The picture survives and only its dead reference is emptied.
    EXPECT_TRUE(db.Scalar("SELECT Patient_cd FROM Pictures WHERE Cd = '000001'").isNull());
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[1].prompt.contains("Repaired !"));
}

// ---- Renaming --------------------------------------------------------------------------------

namespace {

// Provides two small text files in place of real albums: renaming and deleting work on the file as
// a whole and need neither a password nor readable content. The status bar carries the label in
// which Rename_Album leaves its outcome.
class RenameAlbum : public AlbumTest {
protected:
    RenameAlbum()
    {
        auto* comments = new QLabel;
        // The label is looked up by this object name. The bar takes ownership when it is added, so
        // it is not deleted here.
        comments->setObjectName("Comments");
        bar.addWidget(comments);
        writeFile(file("Holidays.mdb"), "holidays");
        writeFile(file("Work.mdb"), "work");
    }
    QString comments() const { return bar.findChild<QLabel*>("Comments")->text(); }

    QStatusBar bar;
};

struct RenameCase {
    const char* newName;
    // 1 means renamed and -1 refused or failed; 0, for a cancelled input box, cannot occur here
    // because a name is always passed in.
    short result;
    const char* renamedTo;  // file that then holds the album, "" when nothing was renamed
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << '"' << c.newName << '"';
}

class RenameTo : public RenameAlbum, public ::testing::WithParamInterface<RenameCase> {};

}  // namespace

TEST_P(RenameTo, RenamesOnlyToAFreePlainName)
{
    const RenameCase c = GetParam();
    ScriptedMessages messages;
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, QString::fromUtf8(c.newName)), c.result);
    EXPECT_EQ(comments(), c.result == 1 ? "Album Renamed." : "Couldn't Rename Album!");
    // Checked for every case, so a rename onto the taken name "Work" would be caught by the lost
    // content.
    EXPECT_EQ(bytesOf("Work.mdb"), "work");
    if (c.result == 1) {
        EXPECT_FALSE(QFileInfo::exists(file("Holidays.mdb")));
        EXPECT_EQ(bytesOf(c.renamedTo), "holidays");
    } else {
        EXPECT_EQ(bytesOf("Holidays.mdb"), "holidays");
        EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb", "Work.mdb"}));
    }
    EXPECT_TRUE(messages.asked.empty());
}

// Refused are the album's present name, the name of another album, separators, wildcards and a
// tab. "holidays" is accepted although it differs from the old name by one capital.
INSTANTIATE_TEST_SUITE_P(Names, RenameTo,
                         ::testing::Values(RenameCase{"Summer", 1, "Summer.mdb"},
                                           RenameCase{"holidays", 1, "holidays.mdb"},  // a change of case counts
                                           RenameCase{"My.Trip 2004", 1, "My.Trip 2004.mdb"},
                                           RenameCase{"Holidays", -1, ""}, RenameCase{"Work", -1, ""},
                                           RenameCase{"a\\b", -1, ""}, RenameCase{"a/b", -1, ""},
                                           RenameCase{"../Holidays", -1, ""}, RenameCase{"Hol*", -1, ""},
                                           RenameCase{"x\ty", -1, ""}));

TEST_F(RenameAlbum, AsksForTheNameWhenNoneIsGiven)
{
    QString caption;
    // Has to be set up before the call: Rename_Album does not return until the input box is
    // closed, and this handler is what types and clicks in it.
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<FrmInput*>(w);
        // Copied out while the box is open, because the check runs after it has closed.
        caption = box->windowTitle();
        QTest::keyClicks(box->TxtInput, "Summer");
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, ""), 1);
    EXPECT_EQ(caption, "RENAME Holidays");
    EXPECT_EQ(sharedInput().MaxLength(), 50);
    EXPECT_EQ(sharedInput().Prompt(), "Enter New Album Name");
    EXPECT_EQ(sharedInput().IconName(), "PenTip");
    EXPECT_TRUE(QFileInfo::exists(file("Summer.mdb")));
}

TEST_F(RenameAlbum, CancelOrAnEmptyNameRenamesNothing)
{
    onNextModal([](QWidget* w) { QTest::mouseClick(qobject_cast<FrmInput*>(w)->cmdCancel, Qt::LeftButton); });
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, ""), 0);
    EXPECT_EQ(comments(), "Rename Cancelled!");
    // OK with nothing typed counts as a failed rename (-1), whereas Cancel is reported as the
    // user's choice (0).
    onNextModal([](QWidget* w) { QTest::mouseClick(qobject_cast<FrmInput*>(w)->cmdOk, Qt::LeftButton); });
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, ""), -1);
    EXPECT_EQ(comments(), "Couldn't Rename Album!");
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb", "Work.mdb"}));
}

TEST_F(RenameAlbum, AMissingOrBusyAlbumIsNotRenamed)
{
    EXPECT_EQ(Rename_Album("Gone", "mdb", folder(), &bar, "Summer"), -1);
    // Keeps the album busy until the end of the test, so the free name "Summer" is not what stops
    // the rename.
    LockHolder other(file("Holidays.mdb"));
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, "Summer"), -1);
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb", "Work.mdb"}));
}

// ---- Deleting --------------------------------------------------------------------------------

TEST_F(RenameAlbum, DeletesTheOneAlbumFile)
{
    // With a second file starting with "Hol", a pattern that was expanded would remove two albums
    // at once.
    writeFile(file("Holidays 2.mdb"), "second");
    EXPECT_FALSE(Delete_Album("Hol*", "mdb", folder()));
    // This path leads out of the folder and back to the real Work.mdb, so the refusal comes from
    // the form of the name and not from a missing file.
    EXPECT_FALSE(Delete_Album("../" + QFileInfo(folder()).fileName() + "/Work", "mdb", folder()));
    EXPECT_FALSE(Delete_Album("Holidays", "*", folder()));
    EXPECT_EQ(filesHere().size(), 3);
    EXPECT_TRUE(Delete_Album("Holidays", "mdb", folder()));
    EXPECT_EQ(filesHere(), QStringList({"Holidays 2.mdb", "Work.mdb"}));
    EXPECT_FALSE(Delete_Album("Holidays", "mdb", folder()));  // gone already
}

TEST_F(RenameAlbum, AnAlbumOpenInAnotherProgramIsNotDeleted)
{
    LockHolder other(file("Work.mdb"));
    EXPECT_FALSE(Delete_Album("Work", "mdb", folder()));
    EXPECT_EQ(bytesOf("Work.mdb"), "work");
}

// An album left with a hot journal (its program ended mid-transaction): the journal goes with the
// album, so the renamed album gets its rollback and a new album of the old name starts clean.
class AlbumJournal : public AlbumTest {
protected:
    // Leaves Holidays.mdb with a hot journal: a child process changes every row and dies.
    void leaveHotJournal()
    {
        // Builds 300 committed rows reading 'before', then lets a child process overwrite them in
        // a transaction that is never finished. What remains is an album with some changed pages
        // already in the file and a journal that can undo them.
        makeAlbum("Holidays");
        {
            dao::Database db = open("Holidays.mdb");
            for (int i = 0; i < 300; ++i)
                db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES (?, 'before')", {QString::number(i)});
        }
        // The parent's database is closed by now. An SQLite connection must not be carried across
        // a fork, so the child opens its own.
        const pid_t child = fork();
        if (child == 0) {
            dao::Database db = dao::DefaultWorkspace().OpenDatabase(file("Holidays.mdb"), true, false, Password);
            db.Execute("PRAGMA cache_size = 2");  // changed pages reach the file before the commit
            db.Execute("BEGIN");
            db.Execute("UPDATE AddressBook SET fName = 'after'");
            // Leaves without running destructors, so the transaction is neither committed nor
            // rolled back and the journal stays on disk.
            _exit(0);
        }
        int status = 0;
        // Waits until the child is gone; before that the journal might not be written yet and the
        // album would still be locked.
        waitpid(child, &status, 0);
        ASSERT_TRUE(QFileInfo(file("Holidays.mdb-journal")).size() > 0);
    }
    void expectRolledBack(const QString& name)
    {
        // SQLite plays a hot journal back when the database is next read. Finding all 300 rows as
        // 'before' shows that the journal was found and fitted the file.
        dao::Database db = open(name);
        EXPECT_TRUE(db.CheckClean());
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook WHERE fName = 'before'").toInt(), 300);
    }
};

TEST_F(AlbumJournal, MovesWithARenamedAlbum)
{
    leaveHotJournal();
    QStatusBar bar;
    EXPECT_EQ(Rename_Album("Holidays", "mdb", folder(), &bar, "Summer"), 1);
    // SQLite looks for a journal under the database's file name plus "-journal", so both files
    // must change their names together.
    EXPECT_EQ(filesHere(), QStringList({"Summer.mdb", "Summer.mdb-journal"}));
    expectRolledBack("Summer.mdb");
    makeAlbum("Holidays");
    // A journal left under the old name would be applied to this new album and damage it.
    EXPECT_TRUE(open("Holidays.mdb").CheckClean());
}

TEST_F(AlbumJournal, GoesWithADeletedAlbum)
{
    leaveHotJournal();
    EXPECT_TRUE(Delete_Album("Holidays", "mdb", folder()));
    EXPECT_TRUE(filesHere().isEmpty());
    // Reuses the deleted album's name on purpose, as that is where a forgotten journal would do
    // harm.
    makeAlbum("Holidays");
    EXPECT_TRUE(open("Holidays.mdb").CheckClean());
}

TEST_F(AlbumJournal, StaysWithARepairedAlbumsBackup)
{
    leaveHotJournal();
    ScriptedMessages messages;
    EXPECT_TRUE(Repair_Database(folder(), "Holidays.mdb", Password));
    // The interrupted change has to be undone before the rows are carried over, otherwise some
    // would still read 'after'.
    expectRolledBack("Holidays.mdb");
}

// ---- Compacting ------------------------------------------------------------------------------

class CompactDatabase : public AlbumTest {};

TEST_F(CompactDatabase, WritesACopyBesideTheSourceAndNamesTheSourceThenTheCopyMade)
{
    makeAlbum("Holidays");
    {
        // In a block of its own, so that the row is written and the source closed before its bytes
        // are taken and it is compacted.
        dao::Database db = open("Holidays.mdb");
        db.Execute("INSERT INTO Pictures (Cd, Name) VALUES ('000001', 'Beach')");
    }
    const QByteArray source = bytesOf("Holidays.mdb");
    ScriptedMessages messages;
    EXPECT_TRUE(Compact_Database("Holidays", "Holidays.Small", "mdb", folder(), Password, Password));
    EXPECT_EQ(messages.prompts(), QStringList({"Creating Compact Database: " + file("Holidays.mdb"),
                                               "Database " + file("Holidays.Small.mdb") + " Created !"}));
    for (const auto& m : messages.asked) {
        EXPECT_EQ(m.buttonOption, 64);
        EXPECT_EQ(m.caption, "COMPACT DATABASE");
    }
    EXPECT_EQ(bytesOf("Holidays.mdb"), source);
    // Sorted by character code, where the capital S comes before the small m.
    EXPECT_EQ(filesHere(), QStringList({"Holidays.Small.mdb", "Holidays.mdb"}));
    dao::Database copy = open("Holidays.Small.mdb");
    EXPECT_EQ(copy.Scalar("SELECT Name FROM Pictures WHERE Cd = '000001'").toString(), "Beach");
    // An exclusive open succeeds again, so the procedure has let go of the source.
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb"); }), 0);
}

TEST_F(CompactDatabase, NeverReplacesAFileAndRefusesNamesThatAreNotPlain)
{
    makeAlbum("Holidays");
    writeFile(file("Other.mdb"), "other");
    const QByteArray source = bytesOf("Holidays.mdb");
    ScriptedMessages messages;
    // "Holidays" is the source itself; it is refused like any other existing file, which keeps an
    // album from being compacted onto itself.
    for (const char* name : {"Other", "Holidays", "a\\b", "a/b", "Hol*", ".."})
        EXPECT_FALSE(Compact_Database("Holidays", name, "mdb", folder(), Password, Password)) << name;
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(bytesOf("Other.mdb"), "other");
    EXPECT_EQ(bytesOf("Holidays.mdb"), source);
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb", "Other.mdb"}));
}

TEST_F(CompactDatabase, AFailureLeavesNoHalfWrittenFile)
{
    makeAlbum("Holidays");
    // Two ways to fail, a source in use and a source that does not exist; after both, no Copy.mdb
    // may be left behind.
    dao::Database holder = open("Holidays.mdb");  // the source is open
    ScriptedMessages messages;
    EXPECT_FALSE(Compact_Database("Holidays", "Copy", "mdb", folder(), Password, Password));
    EXPECT_FALSE(Compact_Database("Missing", "Copy", "mdb", folder(), Password, Password));
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb"}));
}

// Damaged fixtures of a small album (4 pages, 2 pictures, 1 attachment): what the repair keeps,
// and what its message says.
struct AlbumDamage {
    const char* name;
    const char* rootOf;  // the table whose root page is damaged
    const char* said;    // what the message says after " Repaired !"
    int pages;           // pages in the repaired album
};

class DamagedAlbumRepair : public OpenDatabase, public ::testing::WithParamInterface<AlbumDamage> {};

TEST_P(DamagedAlbumRepair, KeepsWhatCanBeReadAndCountsIt)
{
    makeAlbum("Trip");
    qint64 root = 0;
    {
        // Four pages numbered 000001 to 000004, two pictures that both belong to page 000001, and
        // one attachment on page 000002. These are the counts the repair messages are measured
        // against.
        dao::Database db = open("Trip.mdb");
        for (int i = 1; i <= 4; ++i)
            db.Execute("INSERT INTO Pictures (Cd, Name, Remarks) VALUES (?, ?, 'note')",
                       {QString::number(i).rightJustified(6, u'0'), QString("Page %1").arg(i)});
        for (int i = 1; i <= 2; ++i)
            db.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page, title) VALUES (?, '000001', ?, 'Dune')",
                       {QString::number(i), i});
        db.Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000002', 1, 'a.txt')");
        // sqlite_master lists indexes as well as tables, so the automatic key indexes can be
        // damaged by name in the same way.
        root = db.Scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {GetParam().rootOf}).toLongLong();
    }
    {
        QFile f(file("Trip.mdb"));
        // SQLite numbers its pages from 1: root page 5 starts at 4 * 4096 = 16384, and the damage
        // begins at 17384. The 200 bytes stay within that single page.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek((root - 1) * 4096 + 1000));
        f.write(QByteArray(200, 'x'));
    }
    ScriptedMessages messages;
    ASSERT_TRUE(Repair_Database(folder(), "Trip.mdb", Password));
    ASSERT_EQ(messages.asked.size(), 2u);
    // Takes everything after the first " Repaired !", which drops the file path that differs from
    // run to run.
    EXPECT_EQ(messages.asked[1].prompt.section(" Repaired !", 1), QString("\n\n") + GetParam().said);
    dao::Database db = open("Trip.mdb");
    EXPECT_TRUE(db.CheckClean());
    // The row with the key 'Blank' is not one of the four inserted here and is left out, as it is
    // in the count the message gives.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures WHERE Cd <> 'Blank'").toInt(), GetParam().pages);
    // Holds in every case: when the property table itself was hit, its rows are set up anew and
    // the message adds "Settings reset."
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property").toInt(), int(Property_Rows().size()));
}

// A damaged index costs nothing, since it can be rebuilt from the rows of its table. A damaged
// table root still leaves all the counts whole, but the message then tells how many entries lack
// something.
INSTANTIATE_TEST_SUITE_P(
    Roots, DamagedAlbumRepair,
    ::testing::Values(AlbumDamage{"properties", "Application_Property", "Pages 4 kept. Pictures 2 kept. Attachments 1 kept. Settings reset.", 4},
                      AlbumDamage{"pages", "Pictures", "Pages 4 kept (4 without picture). Pictures 2 kept. Attachments 1 kept.", 4},
                      AlbumDamage{"pictures", "Pictures_Orignal", "Pages 4 kept. Pictures 2 kept (2 incomplete). Attachments 1 kept.", 4},
                      AlbumDamage{"pageKeys", "sqlite_autoindex_Pictures_1", "Pages 4 kept. Pictures 2 kept. Attachments 1 kept. Nothing lost.", 4},
                      AlbumDamage{"pictureKeys", "sqlite_autoindex_Pictures_Orignal_1",
                                  "Pages 4 kept. Pictures 2 kept. Attachments 1 kept. Nothing lost.", 4}),
    [](const auto& info) { return std::string(info.param.name); });
