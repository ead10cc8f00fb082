/*
 * Compacts and repairs whole database files and checks what is left in the folder and in the data.
 * makeSample builds the source, and a test may then damage the file's bytes with the database
 * closed. After the operation the tests compare files byte for byte, list the folder to find
 * leftovers, and open the result to run CheckClean and count rows. Databases are kept in inner
 * blocks or closed by hand before a repair, because a file that is still open is refused as in
 * use. Offsets into a file rest on pages of 4096 bytes, numbered from 1.
 */
#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "DaoFixture.h"

using namespace dao;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as different
// from any that has content.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MaintenanceTest : public DaoTest {
protected:
    // An album-like file: a relation, an index, a blob and enough rows to span many pages.
    void makeSample(const QString& name)
    {
        Database db = create(name);
        db.Execute("CREATE TABLE AddressBook (Cd TEXT PRIMARY KEY COLLATE NOCASE, fName TEXT NOT NULL)");
        db.Execute("CREATE TABLE Pictures (Cd TEXT PRIMARY KEY, Name TEXT, Patient_cd TEXT "
                   "REFERENCES AddressBook (Cd) ON UPDATE CASCADE ON DELETE RESTRICT, Picture_Tiff BLOB)");
        db.Execute("CREATE INDEX idx_pictures_Pateint_cd ON Pictures (Patient_cd)");
        db.Execute("INSERT INTO AddressBook VALUES ('1', 'Ann')");
        // One transaction holds the 300 inserts, so they are committed together rather than one by
        // one.
        ws.BeginTrans();
        // The values follow from i, so tests can predict them: Name is one letter repeated 200
        // times, 'h' for row 7 and 'm' for row 12. Odd rows refer to AddressBook '1', even rows to
        // nobody. Row 7 alone has a picture, 100000 bytes long, which fills more than 24 pages.
        for (int i = 0; i < 300; ++i)
            db.Execute("INSERT INTO Pictures VALUES (?, ?, ?, ?)",
                       {QString::number(i), QString(200, QChar(u'a' + i % 26)), i % 2 ? QVariant("1") : QVariant(),
                        i == 7 ? QVariant(QByteArray(100000, 'p')) : QVariant()});
        ws.CommitTrans();
    }
    // Hidden files are listed too, so a temporary file left behind under such a name still shows.
    // The list is sorted by name, which the expected lists rely on.
    QStringList folder() const { return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

}  // namespace

TEST_F(MaintenanceTest, CompactCopiesEverythingAndLeavesTheSourceAsItWas)
{
    makeSample("a.mdb");
    {
        Database db = open("a.mdb");
        // Leaves rows 0 to 99, row 7 with its picture among them. The cast is needed because Cd is
        // text, and as text '20' would sort after '100'. The pages set free are what makes the
        // compacted copy smaller.
        db.Execute("DELETE FROM Pictures WHERE CAST(Cd AS INTEGER) >= 100");
    }
    const QByteArray before = contents(path("a.mdb"));
    // The target is named without an extension, and the folder check below shows that it becomes
    // b.mdb.
    ws.CompactDatabase(path("a.mdb"), path("b"), Password);
    EXPECT_EQ(contents(path("a.mdb")), before);
    EXPECT_EQ(folder(), (QStringList{"a.mdb", "b.mdb"}));
    EXPECT_LT(QFileInfo(path("b.mdb")).size(), before.size());

    Database db = open("b.mdb");
    EXPECT_TRUE(db.CheckClean());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures").toInt(), 100);
    EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", db.Scalar("SELECT rowid FROM Pictures WHERE Cd = '7'").toLongLong()), 100000);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'idx_pictures_Pateint_cd'").toInt(), 1);
    // The relation must have been copied along with the data: odd rows still refer to '1', so
    // deleting it is refused.
    EXPECT_EQ(errorOf([&] { db.Execute("DELETE FROM AddressBook"); }), err::RelatedRecordsExist);
}

TEST_F(MaintenanceTest, CompactRefusesAnExistingTargetAndAWrongPassword)
{
    makeSample("a.mdb");
    {
        QFile f(path("b.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is not a database at all; the target must be refused for being there, and
        // its bytes kept.
        f.write("precious");
    }
    EXPECT_EQ(errorOf([&] { ws.CompactDatabase(path("a.mdb"), path("b.mdb"), Password); }), err::DatabaseExists);
    EXPECT_EQ(contents(path("b.mdb")), "precious");
    EXPECT_EQ(errorOf([&] { ws.CompactDatabase(path("a.mdb"), path("c.mdb"), "wrong"); }), err::NotValidPassword);
    // The attempt with the wrong password must not leave a half-made c.mdb.
    EXPECT_EQ(folder(), (QStringList{"a.mdb", "b.mdb"}));
}

TEST_F(MaintenanceTest, RepairOfASoundFileKeepsItsDataAndABackup)
{
    makeSample("a.mdb");
    const QByteArray original = contents(path("a.mdb"));
    // The name is given without its extension here and with it below; both reach a.mdb.
    ws.RepairDatabase(path("a"), Password);
    EXPECT_EQ(contents(path("a.mdb.bak")), original);
    Database db = open("a.mdb");
    EXPECT_TRUE(db.CheckClean());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures").toInt(), 300);
    db.Close();
    ws.RepairDatabase(path("a.mdb"), Password);
    // The second repair does not overwrite the first backup but takes a numbered name.
    // "a.mdb.1.bak" comes first in the list because '1' sorts before 'b'.
    EXPECT_EQ(folder(), (QStringList{"a.mdb", "a.mdb.1.bak", "a.mdb.bak"}));
}

// The damage lies in the long value of row "7": the row keeps every other value, that one empty.
TEST_F(MaintenanceTest, RepairKeepsARowWhoseLongValueCannotBeReadWithThatValueEmpty)
{
    makeSample("a.mdb");
    const qint64 size = QFileInfo(path("a.mdb")).size();
    // The size is a whole number of pages, so half of it falls on a page start or on the middle of
    // a page. The 500 bytes from 300 on therefore stay within one page: 2048 + 800 is less than
    // 4096.
    patchFile(path("a.mdb"), size / 2 + 300, QByteArray(500, 'x'));
    const QByteArray damaged = contents(path("a.mdb"));
    {
        Database db = open("a.mdb");
        // The file can still be opened with this damage; it takes the full check to notice it.
        EXPECT_FALSE(db.CheckClean());
    }
    const RepairReport report = ws.RepairDatabase(path("a.mdb"), Password);
    EXPECT_EQ(contents(path("a.mdb.bak")), damaged);
    Database db = open("a.mdb");
    EXPECT_TRUE(db.CheckClean());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures").toInt(), 300);
    EXPECT_TRUE(db.Scalar("SELECT Picture_Tiff FROM Pictures WHERE Cd = '7'").isNull());
    EXPECT_EQ(db.Scalar("SELECT Name FROM Pictures WHERE Cd = '7'").toString(), QString(200, QChar(u'h')));
    // No row is lost, yet the repair is not complete, because one value could not be brought back.
    EXPECT_FALSE(report.complete);
    const auto pictures = std::find_if(report.tables.begin(), report.tables.end(),
                                       [](const TableRepair& t) { return t.table == "Pictures"; });
    // Must stop the test when the table is not in the report, as the lines below dereference the
    // iterator.
    ASSERT_NE(pictures, report.tables.end());
    EXPECT_EQ(pictures->known, 300);
    EXPECT_EQ(pictures->recovered, 300);
    // A row that lost a value is counted in `recovered` as well as in `partial`: 300 rows came
    // back and 1 of them has a gap.
    EXPECT_EQ(pictures->partial, 1);
}

// A damaged table root: the rows come back from the index that holds their values.
TEST_F(MaintenanceTest, RepairRebuildsRowsOfATableWhoseRootIsDamagedFromItsIndex)
{
    makeSample("a.mdb");
    qint64 root = 0;
    {
        Database db = open("a.mdb");
        // This index holds each column of Pictures except Picture_Tiff, so with the table's own
        // root unreadable it is enough to restore the other three values of a row.
        db.Execute("CREATE INDEX idx_list ON Pictures (Cd, Name, Patient_cd)");
        root = db.Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Pictures'").toLongLong();
    }
    // Page numbers start at 1, so page 5, for example, starts at byte 4 * 4096 = 16384 and would
    // be damaged from 17384 on.
    patchFile(path("a.mdb"), (root - 1) * 4096 + 1000, QByteArray(200, 'x'));
    const RepairReport report = ws.RepairDatabase(path("a.mdb"), Password);
    Database db = open("a.mdb");
    EXPECT_TRUE(db.CheckClean());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures").toInt(), 300);
    EXPECT_EQ(db.Scalar("SELECT Name FROM Pictures WHERE Cd = '12'").toString(), QString(200, QChar(u'm')));
    // The index has no pictures, so row 7 cannot get its own back from there.
    EXPECT_FALSE(report.complete);
}

TEST_F(MaintenanceTest, RepairRefusesMissingWrongPasswordAndInUseFilesAndTouchesNothing)
{
    EXPECT_EQ(errorOf([&] { ws.RepairDatabase(path("none.mdb"), Password); }), err::FileNotFound);
    // A repair of a missing file must not create the file or a backup of it.
    EXPECT_TRUE(folder().isEmpty());

    makeSample("a.mdb");
    const QByteArray original = contents(path("a.mdb"));
    EXPECT_EQ(errorOf([&] { ws.RepairDatabase(path("a.mdb"), "wrong"); }), err::NotValidPassword);
    // Stays open during the next call so that the repair meets a file in use.
    Database db = open("a.mdb");
    EXPECT_EQ(errorOf([&] { ws.RepairDatabase(path("a.mdb"), Password); }), err::InUse);
    db.Close();
    EXPECT_EQ(contents(path("a.mdb")), original);
    // No backup may appear either, since each of the attempts was refused.
    EXPECT_EQ(folder(), QStringList{"a.mdb"});
}

// Damage to any one page but the table's root loses at most that page's rows: the salvage steps
// over the damage and reads back the rows its step jumped over.
TEST_F(MaintenanceTest, RepairLosesNoMoreThanTheDamagedPage)
{
    makeSample("a.mdb");
    qint64 root = 0;
    {
        Database db = open("a.mdb");
        root = db.Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Pictures'").toLongLong();
    }
    const QByteArray whole = contents(path("a.mdb"));
    // Page 1 is left out, as it holds the file header and the start of the schema. The table's
    // root is skipped because damage there cuts off the way to its other pages.
    for (qint64 page = 2; page <= whole.size() / 4096; ++page) {
        if (page == root)
            continue;
        SCOPED_TRACE(page);
        // Clears away the repaired file and the backup of the previous round. The folder goes with
        // them, so it has to be made again before the file is written.
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        QFile f(path("a.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Replaces bytes 1000 to 1099 of the page and keeps the length of the file, so the other
        // pages stay where they were.
        f.write(whole.left((page - 1) * 4096 + 1000) + QByteArray(100, 'x') + whole.mid((page - 1) * 4096 + 1100));
        // Closing writes out what is still buffered, so the repair reads the complete file.
        f.close();
        ws.RepairDatabase(path("a.mdb"), Password);
        Database db = open("a.mdb");
        EXPECT_TRUE(db.CheckClean());
        // A Name alone takes 200 bytes, and 4096 / 200 is 20, so a page cannot hold more than 20
        // rows.
        EXPECT_GE(db.Scalar("SELECT count(*) FROM Pictures").toInt(), 300 - 20);
    }
}
