#include "DaoFixture.h"

using namespace dao;

namespace {

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = create("r.mdb");
        db.Execute("CREATE TABLE People (id INTEGER PRIMARY KEY, Cd TEXT COLLATE NOCASE NOT NULL UNIQUE, "
                   "Name TEXT, n INTEGER DEFAULT 7)");
        db.Execute("INSERT INTO People (Cd, Name, n) VALUES ('a', 'Ann', 1), ('b', NULL, 2), ('c', 'Cid', 3)");
    }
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
    EXPECT_EQ(rs["cd"].toString(), "a");
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs["CD"].toString(), "c");
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs.Field("Cd"); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);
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
    EXPECT_EQ(errorOf([&] { rs.SetAbsolutePosition(3); }), err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs.SetBookmark("nonsense"); }), err::InvalidBookmark);
    EXPECT_EQ(errorOf([&] { rs.Field("nope"); }), err::ItemNotFound);
    EXPECT_EQ(rs.FieldNames(), (QStringList{"Cd", "Name"}));
}

TEST_F(RecordsetTest, OrderByPositionKeepsMeaningTheColumnsAskedFor)
{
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
    EXPECT_TRUE(rs.FindFirst("name", "CID"));
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Cd"].toString(), "c");
    EXPECT_FALSE(rs.FindFirst("Cd", "zz"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs["Cd"].toString(), "c");
    EXPECT_TRUE(rs.FindFirst("n", 2));
    EXPECT_EQ(rs["Cd"].toString(), "b");
    EXPECT_TRUE(rs.FindFirst("Name", QVariant()));
    EXPECT_EQ(rs["Cd"].toString(), "b");
    EXPECT_TRUE(rs.FindFirst([](const Recordset& r) { return r["n"].toInt() > 2; }));
    EXPECT_EQ(rs["Cd"].toString(), "c");
}

TEST_F(RecordsetTest, EditAndUpdateWriteThroughIncludingAliasedColumns)
{
    Recordset rs = db.OpenRecordset("SELECT Cd AS Code, Name FROM People WHERE Cd LIKE ? ORDER BY Cd", {"[bc]"});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(rs.Updatable());
    rs.Edit();
    rs.SetField("code", "B2");
    rs.SetField("Name", "Bea");
    EXPECT_EQ(rs["Name"].toString(), "Bea");  // the edit buffer
    rs.Update();
    EXPECT_EQ(stored("B2", "Name").toString(), "Bea");
    EXPECT_EQ(rs["Code"].toString(), "B2");

    rs.MoveNext();
    rs.Edit();
    rs.SetField("Name", "changed");
    rs.CancelUpdate();
    EXPECT_EQ(rs["Name"].toString(), "Cid");
    EXPECT_EQ(stored("c", "Name").toString(), "Cid");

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
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DuplicateKey);
    rs.SetField("Cd", "e");
    rs.Update();
    EXPECT_EQ(stored("e", "Cd").toString(), "e");
}

TEST_F(RecordsetTest, DeleteRemovesTheRowAndLeavesNoCurrentRecordUntilMoved)
{
    Recordset rs = db.OpenRecordset("SELECT Cd FROM People ORDER BY Cd");
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.Field("Cd"); }), err::RecordDeleted);
    EXPECT_EQ(rs.RecordCount(), 2);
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
    const QByteArray big(3 << 20, 'x');
    db.Execute("INSERT INTO Pics VALUES ('1', ?), ('2', ?)", {big, QByteArray("small")});
    Recordset rs = db.OpenRecordset("SELECT * FROM Pics ORDER BY Cd");
    EXPECT_EQ(rs["Tiff"].toByteArray(), big);
    rs.Edit();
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
