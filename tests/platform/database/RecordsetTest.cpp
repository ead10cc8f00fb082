/*
 * Exercises a recordset layer over a small SQLite table: moving, finding, editing, adding,
 * deleting, and the error codes expected when a call comes at the wrong moment. The fixture
 * creates a database with rows a, b and c before each test; a test opens a recordset by SQL, acts
 * through it, and often asks the table itself with a separate query what was stored. That second
 * route matters because a recordset can answer from its edit buffer or from values read earlier.
 * Editing has a fixed order: Edit or AddNew, then SetField, then Update or CancelUpdate. Later
 * tests add tables of their own for large binaries, packed rows and rows read by key.
 */
#include "DaoFixture.h"

using namespace dao;

namespace {

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = create("r.mdb");
        // Cd is unique without regard to case, so 'B' collides with 'b'. The default 7 for n
        // occurs in none of the three starting rows, so a 7 read after AddNew must come from the
        // default.
        db.Execute("CREATE TABLE People (id INTEGER PRIMARY KEY, Cd TEXT COLLATE NOCASE NOT NULL UNIQUE, "
                   "Name TEXT, n INTEGER DEFAULT 7)");
        // Row b has a null Name, and n runs 1, 2, 3 in the order of Cd, so a search for null, n =
        // 2 or n > 2 lands on a known row.
        db.Execute("INSERT INTO People (Cd, Name, n) VALUES ('a', 'Ann', 1), ('b', NULL, 2), ('c', 'Cid', 3)");
    }
    // Reads one column straight from the table, past any recordset. A column name cannot be bound
    // as a parameter, so it is put into the SQL text, while cd is bound. The lookup follows the
    // NOCASE collation of Cd.
    QVariant stored(const QString& cd, const char* column)
    {
        return db.Scalar(QStringLiteral("SELECT %1 FROM People WHERE Cd = ?").arg(QLatin1String(column)), {cd});
    }
    Database db;
};

}  // namespace

TEST_F(RecordsetTest, MovesLikeTheEngineAndCountsRows)
{
    Recordset rs = db.OpenRecordset("SELECT Cd, Name FROM People ORDER BY Cd");
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF());
    EXPECT_EQ(rs.RecordCount(), 3);
    // Field names match without regard to case: cd, CD and Cd reach the same column.
    EXPECT_EQ(rs["cd"].toString(), "a");
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs["CD"].toString(), "c");
    // One step past the last row is allowed and lands on EOF, where the position is -1 and no
    // field can be read. A second step from there is the error.
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs.Field("Cd"); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);
    // From EOF one step back is the last row. The front mirrors this: a step before the first row
    // gives BOF, and another one fails.
    rs.MovePrevious();
    EXPECT_EQ(rs["Cd"].toString(), "c");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(errorOf([&] { rs.MovePrevious(); }), err::NoCurrentRecord);
    rs.MoveLast();
    EXPECT_EQ(rs["Cd"].toString(), "c");

    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs["Cd"].toString(), "b");
    EXPECT_FALSE(rs["Name"].isValid());  // Null
    const QByteArray mark = rs.Bookmark();
    rs.MoveFirst();
    rs.SetBookmark(mark);
    EXPECT_EQ(rs["Cd"].toString(), "b");
    // Positions count from 0, so with three rows 2 is the last and 3 is the first out of range.
    EXPECT_EQ(errorOf([&] { rs.SetAbsolutePosition(3); }), err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs.SetBookmark("nonsense"); }), err::InvalidBookmark);
    EXPECT_EQ(errorOf([&] { rs.Field("nope"); }), err::ItemNotFound);
    EXPECT_EQ(rs.FieldNames(), (QStringList{"Cd", "Name"}));
}

TEST_F(RecordsetTest, OrderByPositionKeepsMeaningTheColumnsAskedFor)
{
    // ORDER BY 1 sorts by the first selected column, n, so row c with n = 3 comes first. The field
    // names below must be just the two asked for, with no extra column that updating might need.
    Recordset rs = db.OpenRecordset("SELECT n, Cd FROM People ORDER BY 1 DESC");
    EXPECT_TRUE(rs.Updatable());
    EXPECT_EQ(rs["Cd"].toString(), "c");
    EXPECT_EQ(rs.FieldNames(), (QStringList{"n", "Cd"}));
}

TEST_F(RecordsetTest, EmptyRecordsetIsBothBofAndEof)
{
    Recordset rs = db.OpenRecordset("SELECT * FROM People WHERE Cd = ?", {"zz"});
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::NoCurrentRecord);
}

TEST_F(RecordsetTest, FindFirstMatchesTextWithoutCaseAndKeepsPlaceOnNoMatch)
{
    Recordset rs = db.OpenRecordset("SELECT * FROM People ORDER BY Cd");
    // Name has no NOCASE collation, so finding Cid by CID does not come from the column.
    EXPECT_TRUE(rs.FindFirst("name", "CID"));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Cd"].toString(), "c");
    EXPECT_FALSE(rs.FindFirst("Cd", "zz"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs["Cd"].toString(), "c");
    // The search starts at the first row, not the current one: standing on c, it still finds b.
    EXPECT_TRUE(rs.FindFirst("n", 2));
    EXPECT_EQ(rs["Cd"].toString(), "b");
    // An invalid QVariant stands for null and matches a null field, unlike = in SQL, which is not
    // true for null.
    EXPECT_TRUE(rs.FindFirst("Name", QVariant()));
    EXPECT_EQ(rs["Cd"].toString(), "b");
    EXPECT_TRUE(rs.FindFirst([](const Recordset& r) { return r["n"].toInt() > 2; }));
    EXPECT_EQ(rs["Cd"].toString(), "c");
}

TEST_F(RecordsetTest, EditAndUpdateWriteThroughIncludingAliasedColumns)
{
    // The brackets are a character class matching one letter, b or c; in SQLite's own LIKE they
    // would be plain characters. Code is an alias, so Update has to find its way back to the
    // column Cd.
    Recordset rs = db.OpenRecordset("SELECT Cd AS Code, Name FROM People WHERE Cd LIKE ? ORDER BY Cd", {"[bc]"});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Updatable());
    rs.Edit();
    rs.SetField("code", "B2");
    rs.SetField("Name", "Bea");
    EXPECT_EQ(rs["Name"].toString(), "Bea");  // the edit buffer
    rs.Update();
    EXPECT_EQ(stored("B2", "Name").toString(), "Bea");
    // The row stays current although B2 no longer fits the pattern [bc]: an update does not filter
    // the rows again.
    EXPECT_EQ(rs["Code"].toString(), "B2");

    rs.MoveNext();
    rs.Edit();
    rs.SetField("Name", "changed");
    rs.CancelUpdate();
    EXPECT_EQ(rs["Name"].toString(), "Cid");
    EXPECT_EQ(stored("c", "Name").toString(), "Cid");

    // CancelUpdate closed the edit, so both SetField and Update need a new Edit first.
    EXPECT_EQ(errorOf([&] { rs.SetField("Name", "x"); }), err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::UpdateWithoutEdit);
}

TEST_F(RecordsetTest, AddNewAppendsTheStoredRowAndKeepsThePlace)
{
    Recordset rs = db.OpenRecordset("SELECT Cd, Name, n FROM People ORDER BY Cd");
    rs.AddNew();
    rs.SetField("Cd", "d");
    rs.SetField("Name", "Dee");
    rs.Update();
    // Adding is not a move: the current row is still a, while the count has gone from 3 to 4. The
    // bookmark from LastModified leads to the new row.
    EXPECT_EQ(rs["Cd"].toString(), "a");
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs["Cd"].toString(), "d");
    EXPECT_EQ(rs["n"].toInt(), 7);  // the column default, read back
    EXPECT_EQ(stored("d", "Name").toString(), "Dee");
}

TEST_F(RecordsetTest, FailedUpdateKeepsTheEditSoItCanBeMended)
{
    Recordset rs = db.OpenRecordset("SELECT Cd FROM People ORDER BY Cd");
    rs.Edit();
    rs.SetField("Cd", "B");  // duplicate without regard to case
    // The failed Update leaves the edit open. Were it closed, the SetField that follows would
    // raise UpdateWithoutEdit.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DuplicateKey);
    rs.SetField("Cd", "e");
    rs.Update();
    EXPECT_EQ(stored("e", "Cd").toString(), "e");
}

TEST_F(RecordsetTest, DeleteRemovesTheRowAndLeavesNoCurrentRecordUntilMoved)
{
    Recordset rs = db.OpenRecordset("SELECT Cd FROM People ORDER BY Cd");
    // Row b has a neighbour on both sides, so the moves after the delete can be checked in both
    // directions.
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.Field("Cd"); }), err::RecordDeleted);
    EXPECT_EQ(rs.RecordCount(), 2);
    // The deleted row still marks the place: the next row is c, not one beyond it, and going back
    // from c skips the gap to a.
    rs.MoveNext();
    EXPECT_EQ(rs["Cd"].toString(), "c");
    rs.MovePrevious();
    EXPECT_EQ(rs["Cd"].toString(), "a");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM People").toInt(), 2);
}

TEST_F(RecordsetTest, JoinsAggregatesAndExpressionsAreReadOnly)
{
    db.Execute("CREATE TABLE Other (Cd TEXT)");
    db.Execute("INSERT INTO Other VALUES ('a')");
    // None of these queries is a plain selection of rows from one table. GROUP BY makes the result
    // read-only even here, where Cd is unique and each group holds one row.
    const char* readOnly[] = {
        "SELECT People.Cd FROM People JOIN Other ON Other.Cd = People.Cd",
        "SELECT People.Cd FROM People, Other",
        "SELECT count(*) AS c FROM People",
        "SELECT max(n) AS m FROM People",
        "SELECT DISTINCT Name FROM People",
        "SELECT Cd FROM People GROUP BY Cd",
        "SELECT Cd FROM People UNION SELECT Cd FROM Other",
    };
    for (const char* sql : readOnly) {
        Recordset rs = db.OpenRecordset(sql);
        EXPECT_FALSE(rs.Updatable()) << sql;
        EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::ReadOnly) << sql;
        EXPECT_EQ(errorOf([&] { rs.AddNew(); }), err::ReadOnly) << sql;
    }
    // Calculated columns in the select list leave the recordset updatable; SetField fails for
    // Shout, which has no stored column behind it.
    Recordset rs = db.OpenRecordset("SELECT Cd, upper(Name) AS Shout, (SELECT count(*) FROM Other) AS k FROM People");
    EXPECT_TRUE(rs.Updatable());
    rs.Edit();
    EXPECT_EQ(errorOf([&] { rs.SetField("Shout", "X"); }), err::FieldNotUpdatable);
}

TEST_F(RecordsetTest, RecordsetOfAClosedDatabaseRefusesWork)
{
    Recordset rs = db.OpenRecordset("SELECT * FROM People");
    db.Close();
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), err::ObjectInvalid);
}

TEST_F(RecordsetTest, LargeBinaryFieldsReadWhenAskedAndSurviveEdits)
{
    db.Execute("CREATE TABLE Pics (Cd TEXT, Tiff BLOB)");
    // 3 << 20 is 3,145,728 bytes.
    const QByteArray big(3 << 20, 'x');
    db.Execute("INSERT INTO Pics VALUES ('1', ?), ('2', ?)", {big, QByteArray("small")});
    Recordset rs = db.OpenRecordset("SELECT * FROM Pics ORDER BY Cd");
    EXPECT_EQ(rs["Tiff"].toByteArray(), big);
    rs.Edit();
    // Just Cd is set, so the large value must stay readable during the edit and must not be lost
    // when the row is written.
    rs.SetField("Cd", "1b");
    EXPECT_EQ(rs["Tiff"].toByteArray(), big);
    rs.Update();
    EXPECT_EQ(rs["tiff"].toByteArray(), big);
    EXPECT_TRUE(rs.FindFirst("Tiff", QByteArray("small")));
    EXPECT_EQ(rs["Cd"].toString(), "2");
    EXPECT_EQ(db.Scalar("SELECT length(Tiff) FROM Pics WHERE Cd = '1b'").toInt(), big.size());
}

TEST_F(RecordsetTest, TableRowsAreReadWhenFirstUsedAndEditedFromThere)
{
    Recordset rs = db.OpenRecordset("SELECT Cd, Name, n FROM People WHERE Cd <> 'zz' ORDER BY Cd");
    // Counting must not read the fields of row b, or the change made below would not show.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["Name"].toString(), "Ann");
    db.Execute("UPDATE People SET Name = 'Bea' WHERE Cd = 'b'");
    rs.MoveNext();
    EXPECT_EQ(rs["Name"].toString(), "Bea");  // not used before the change

    // A row never read is edited whole: the untouched columns keep their stored values.
    rs.MoveLast();
    rs.Edit();
    rs.SetField("Name", "Cy");
    rs.Update();
    EXPECT_EQ(stored("c", "Name").toString(), "Cy");
    EXPECT_EQ(stored("c", "n").toInt(), 3);
    EXPECT_EQ(rs["n"].toInt(), 3);
    EXPECT_TRUE(rs.FindFirst("n", 2));
    EXPECT_EQ(rs["Cd"].toString(), "b");
}

// A kept list holds its rows packed: each value comes back as the engine stores it, whatever its
// kind and length, before and after an edit of its row.
TEST_F(RecordsetTest, KeptRowsGiveBackEveryValueAsStored)
{
    db.Execute("CREATE TABLE Vals (k TEXT, t TEXT, i INTEGER, r REAL, b BLOB, big BLOB)");
    // Values that are easily damaged: text beyond ASCII, an integer one past 2^53 in size, which a
    // double cannot hold exactly, and a blob starting with a zero byte. Without the length 3 that
    // blob would be taken as an empty string.
    db.Execute("INSERT INTO Vals VALUES ('a', ?, ?, 2.5, ?, NULL)",
               {QStringLiteral("façade — 日本語 ✓"), qlonglong(-9007199254740993LL), QByteArray("\0\1\xff", 3)});
    db.Execute("INSERT INTO Vals VALUES ('b', NULL, NULL, NULL, NULL, NULL)");
    // Empty text, an empty blob and 0 must not come back as null.
    db.Execute("INSERT INTO Vals VALUES ('c', '', 0, -1e300, x'', NULL)");
    // Lengths of 300 do not fit in one byte, and the last blob has 2,097,152 bytes.
    db.Execute("INSERT INTO Vals VALUES ('d', ?, 1, 0.1, ?, ?)",
               {QString(300, QChar(u'é')), QByteArray(300, '\0'), QByteArray(2 << 20, 'x')});
    const QStringList columns{"t", "i", "r", "b", "big"};
    const auto expectStored = [&](const Recordset& rs) {
        const QString k = rs["k"].toString();
        for (const QString& c : columns) {
            const QVariant want = db.Scalar(QStringLiteral("SELECT %1 FROM Vals WHERE k = ?").arg(c), {k});
            EXPECT_EQ(rs[c], want) << k.toStdString() << "." << c.toStdString();
            // The type is compared as well, because QVariant can find an integer and a double of
            // the same value equal.
            EXPECT_EQ(rs[c].typeId(), want.typeId()) << k.toStdString() << "." << c.toStdString();
        }
    };
    Recordset rs = db.OpenRecordset("SELECT k, t, i, r, b, big, length(t) AS len FROM Vals ORDER BY k", {}, true);
    ASSERT_EQ(rs.RecordCount(), 4);
    for (; !rs.EOF(); rs.MoveNext()) {
        expectStored(rs);
        EXPECT_EQ(rs["len"], db.Scalar("SELECT length(t) FROM Vals WHERE k = ?", {rs["k"]}));
    }

    rs.MoveFirst();
    rs.Edit();
    rs.SetField("t", "naïve");
    rs.Update();
    EXPECT_EQ(rs["t"].toString(), "naïve");
    expectStored(rs);
    rs.MoveLast();
    expectStored(rs);
    // Row a's blob also starts with a zero byte, so a comparison that stopped there would land on
    // a instead of d.
    EXPECT_TRUE(rs.FindFirst("b", QByteArray(300, '\0')));
    EXPECT_EQ(rs["k"].toString(), "d");
}

// A keyed list keeps each row's key and reads its other fields on first use by that key, through
// the index where the file has it and from the table where it has not.
TEST_F(RecordsetTest, AKeyedListReadsARowsFieldsByItsKeyOnFirstUse)
{
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "with the index" : "without the index");
        // The second pass builds the table anew; dropping it takes the index of the first pass
        // with it.
        db.Execute("DROP TABLE IF EXISTS Pages");
        db.Execute("CREATE TABLE Pages (Cd TEXT PRIMARY KEY, Pic BLOB, Name TEXT, Note TEXT)");
        if (indexed)
            db.Execute("CREATE INDEX idx_Pages_List ON Pages (Cd, Name, Note)");
        db.Execute("INSERT INTO Pages VALUES ('1', x'00', 'Été', NULL), ('2', x'00', 'Two', 'n'), ('3', NULL, NULL, 'x')");
        // The index name is given in both passes, though in the second no such index exists. Where
        // it exists, it holds the three listed columns, so Pic need not be read.
        Recordset rs = db.OpenKeyedRecordset("SELECT Cd, Name, Note FROM Pages ORDER BY Cd", {}, "idx_Pages_List");
        EXPECT_EQ(rs.RecordCount(), 3);
        EXPECT_EQ(rs["Name"].toString(), "Été");
        EXPECT_FALSE(rs["Note"].isValid());

        db.Execute("UPDATE Pages SET Name = 'Deux' WHERE Cd = '2'");
        rs.MoveNext();
        EXPECT_EQ(rs["Name"].toString(), "Deux");  // first used after the change
        rs.Edit();
        rs.SetField("Note", "noted");
        rs.Update();
        EXPECT_EQ(db.Scalar("SELECT Note FROM Pages WHERE Cd = '2'").toString(), "noted");
        EXPECT_EQ(rs["Name"].toString(), "Deux");

        EXPECT_TRUE(rs.FindFirst("cd", "3"));
        EXPECT_FALSE(rs["Name"].isValid());
        EXPECT_EQ(rs["Note"].toString(), "x");
        rs.Delete();
        rs.MoveFirst();
        EXPECT_EQ(rs.RecordCount(), 2);
        EXPECT_EQ(rs["Cd"].toString(), "1");
    }
}
