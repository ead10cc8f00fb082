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
    EXPECT_EQ(rows(a = open("a.mdb")), 1);
    EXPECT_EQ(rows(b = open("b.mdb")), 1);
}

TEST_F(TransactionTest, DatabaseOpenedWhilePendingJoinsTheTransaction)
{
    b.Close();
    ws.BeginTrans();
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
    b.Close();
    ws.CommitTrans();
    EXPECT_EQ(rows(a), 1);
    EXPECT_EQ(rows(b = open("b.mdb")), 0);
}
