/*
 * Checks that a transaction begun on the workspace spans the databases opened through it, using
 * two files that each hold a table t. The tests begin, insert rows, then commit or roll back, and
 * count the rows to see what was kept. A transaction must be begun before it is ended, and a
 * second one cannot begin inside it.
 */
#include "DaoFixture.h"

using namespace dao;

namespace {

class TransactionTest : public DaoTest {
protected:
    void SetUp() override
    {
        a = create("a.mdb");
        b = create("b.mdb");
        for (Database* db : {&a, &b})
            db->Execute("CREATE TABLE t (x)");
    }
    static int rows(Database& db) { return db.Scalar("SELECT count(*) FROM t").toInt(); }
    Database a, b;
};

}  // namespace

TEST_F(TransactionTest, CommitAndRollbackCoverEveryOpenDatabase)
{
    ws.BeginTrans();
    EXPECT_TRUE(ws.InTransaction());
    a.Execute("INSERT INTO t VALUES (1)");
    b.Execute("INSERT INTO t VALUES (1)");
    ws.Rollback();
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(rows(a), 0);
    EXPECT_EQ(rows(b), 0);

    ws.BeginTrans();
    a.Execute("INSERT INTO t VALUES (1)");
    b.Execute("INSERT INTO t VALUES (1)");
    ws.CommitTrans();
    a.Close();
    b.Close();
    // The files are closed and opened again, so the counts show what was stored on disk.
    EXPECT_EQ(rows(a = open("a.mdb")), 1);
    EXPECT_EQ(rows(b = open("b.mdb")), 1);
}

TEST_F(TransactionTest, DatabaseOpenedWhilePendingJoinsTheTransaction)
{
    b.Close();
    ws.BeginTrans();
    // Had b not joined on opening, its insert would be stored at once and outlive the rollback.
    b = open("b.mdb");
    b.Execute("INSERT INTO t VALUES (1)");
    ws.Rollback();
    EXPECT_EQ(rows(b), 0);
}

TEST_F(TransactionTest, IsNeverNestedAndNeedsABeginning)
{
    EXPECT_EQ(errorOf([&] { ws.CommitTrans(); }), err::NoTransaction);
    EXPECT_EQ(errorOf([&] { ws.Rollback(); }), err::NoTransaction);
    ws.BeginTrans();
    EXPECT_NE(errorOf([&] { ws.BeginTrans(); }), 0);
    EXPECT_TRUE(ws.InTransaction());
    ws.Rollback();
}

TEST_F(TransactionTest, ClosingADatabaseDropsItsPendingChangesOnly)
{
    ws.BeginTrans();
    a.Execute("INSERT INTO t VALUES (1)");
    b.Execute("INSERT INTO t VALUES (1)");
    // The commit that follows stores a's row alone: counts 1 and 0.
    b.Close();
    ws.CommitTrans();
    EXPECT_EQ(rows(a), 1);
    EXPECT_EQ(rows(b = open("b.mdb")), 0);
}

// A commit the engine refuses in one file (a foreign key left broken until the end) leaves
// every file as it was, whichever file is first to commit.
TEST_F(TransactionTest, ACommitRefusedInOneFileStoresNothingInAny)
{
    for (Database* broken : {&a, &b}) {
        SCOPED_TRACE(broken == &a ? "first file refuses" : "second file refuses");
        for (Database* db : {&a, &b})
            db->Execute("DELETE FROM t");
        broken->Execute("DROP TABLE IF EXISTS child");
        broken->Execute("DROP TABLE IF EXISTS parent");
        broken->Execute("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        // The deferred check lets the insert of 7, which has no parent, pass until the commit. An
        // immediate check would fail earlier and leave the commit untested.
        broken->Execute("CREATE TABLE child (pid REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
        ws.BeginTrans();
        a.Execute("INSERT INTO t VALUES (1)");
        b.Execute("INSERT INTO t VALUES (1)");
        broken->Execute("INSERT INTO child VALUES (7)");
        EXPECT_NE(errorOf([&] { ws.CommitTrans(); }), 0);
        // A refused commit also ends the transaction, so the second pass can begin its own.
        EXPECT_FALSE(ws.InTransaction());
        EXPECT_EQ(rows(a), 0);
        EXPECT_EQ(rows(b), 0);
        EXPECT_EQ(broken->Scalar("SELECT count(*) FROM child").toInt(), 0);
    }
}
