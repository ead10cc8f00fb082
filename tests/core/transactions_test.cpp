/*
 * Checks the procedures that begin, commit, roll back and ask about a transaction on the shared
 * workspace gwsMain. The fixture opens two databases in that workspace and change() adds one row
 * to each, so kept() returns 2 when both were committed and 0 when both were rolled back. Message
 * boxes are answered from a script, which also records their texts.
 */
#include <gtest/gtest.h>

#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// Two databases open in the shared workspace, as the main database and an album are.
class Transactions : public ::testing::Test {
protected:
    Transactions()
    {
        // Set first, because both databases are created through it and the procedures under test
        // work on the same pointer.
        gwsMain = &dao::DefaultWorkspace();
        main = gwsMain->CreateDatabase(temp.path("Album.mdb"), "pw");
        album = gwsMain->CreateDatabase(temp.path("Holidays.mdb"), "pw");
        main.Execute("CREATE TABLE t (x INTEGER)");
        album.Execute("CREATE TABLE t (x INTEGER)");
    }
    ~Transactions() override
    {
        // Ends what a failed test left pending, so that the next test does not start inside a
        // transaction of the shared workspace.
        if (gwsMain->InTransaction())
            gwsMain->Rollback();
    }

    void change()
    {
        main.Execute("INSERT INTO t VALUES (1)");
        album.Execute("INSERT INTO t VALUES (1)");
    }
    // Rows of both databases, once nothing is pending any more.
    int kept()
    {
        // -1 can never be a row count, so an expectation on rows also fails if the transaction is
        // still open.
        if (gwsMain->InTransaction())
            return -1;
        return main.Scalar("SELECT count(*) FROM t").toInt() + album.Scalar("SELECT count(*) FROM t").toInt();
    }

    // Declared before the databases and so destroyed after them: they are closed while their
    // folder still exists.
    TempDir temp;
    dao::Database main;
    dao::Database album;
};

}  // namespace

TEST_F(Transactions, TwoBeginsMakeOneTransactionThatOneCommitEnds)
{
    Begin_Transaction();
    change();
    Begin_Transaction();
    EXPECT_TRUE(gwsMain->InTransaction());
    // Begins are not counted. The second one joined the open transaction, so a single commit ends
    // it and saves both rows.
    Commit_Transaction();
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(kept(), 2);
}

TEST_F(Transactions, NothingPendingAsksNothing)
{
    ScriptedMessages messages;
    End_Transaction();
    End_Transaction_Search();
    Ask_Commit_Transaction();
    Commit_Transaction();
    EXPECT_FALSE(Rollback_Transaction(false));
    EXPECT_FALSE(Rollback_Transaction(true));
    EXPECT_TRUE(messages.asked.empty());
}

// Holding the procedure as a pointer lets one test body serve both End_Transaction and
// End_Transaction_Search, which differ here in their caption.
struct EndCase {
    void (*procedure)();
    const char* caption;
    int answer;
    int rowsKept;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.caption << " answered " << c.answer;
}

class EndTransaction : public Transactions, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTransaction, AsksSaveChangesAndCommitsOnlyOnYes)
{
    Begin_Transaction();
    change();
    ScriptedMessages messages;
    // Queued before the procedure runs, since the message box takes its answer from the script
    // while the procedure waits.
    messages.then(GetParam().answer);
    GetParam().procedure();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Save Changes?");
    EXPECT_EQ(messages.asked[0].buttonOption, 4);
    EXPECT_EQ(messages.asked[0].caption, GetParam().caption);
    EXPECT_EQ(messages.asked[0].promptAlignment, 2);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(kept(), GetParam().rowsKept);
}

// An answer that is neither yes nor no (msgbox::None) discards the changes just as No does.
INSTANTIATE_TEST_SUITE_P(Answers, EndTransaction,
                         ::testing::Values(EndCase{&End_Transaction, "ENDING TRANSACTION", msgbox::Yes, 2},
                                           EndCase{&End_Transaction, "ENDING TRANSACTION", msgbox::No, 0},
                                           EndCase{&End_Transaction, "ENDING TRANSACTION", msgbox::None, 0},
                                           EndCase{&End_Transaction_Search, "ENTERING SEARCH MODE", msgbox::Yes, 2},
                                           EndCase{&End_Transaction_Search, "ENTERING SEARCH MODE", msgbox::No, 0}));

TEST_F(Transactions, AskCommitAnsweredNoLeavesTheChangesPendingForTheNextDecision)
{
    Begin_Transaction();
    change();
    ScriptedMessages messages;
    messages.then(msgbox::No);
    Ask_Commit_Transaction();
    EXPECT_EQ(messages.asked[0].prompt, "Commit Changes?");
    EXPECT_EQ(messages.asked[0].caption, "COMMITTING TRANSACTION");
    // Unlike the End_ procedures, a No here is no rollback: the transaction stays open and the
    // next Yes still saves both rows.
    EXPECT_TRUE(gwsMain->InTransaction());
    messages.then(msgbox::Yes);
    Ask_Commit_Transaction();
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(kept(), 2);
}

TEST_F(Transactions, SilentRollbackNeverAsks)
{
    ScriptedMessages messages;
    Begin_Transaction();
    change();
    EXPECT_TRUE(Rollback_Transaction(true));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(kept(), 0);
}

TEST_F(Transactions, RollbackAnsweredNoKeepsTheChangesForALaterCommit)
{
    Begin_Transaction();
    change();
    ScriptedMessages messages;
    // The No is used up by the first rollback and the Yes by the second; the commit between them
    // takes no answer.
    messages.then(msgbox::No).then(msgbox::Yes);
    EXPECT_FALSE(Rollback_Transaction(false));
    EXPECT_EQ(messages.asked[0].prompt, "Rollback Changes?");
    EXPECT_EQ(messages.asked[0].caption, "ROLLING BACK TRANSACTION");
    EXPECT_EQ(messages.asked[0].promptAlignment, 0);
    EXPECT_TRUE(gwsMain->InTransaction());
    Commit_Transaction();
    EXPECT_EQ(kept(), 2);

    Begin_Transaction();
    change();
    EXPECT_TRUE(Rollback_Transaction(false));
    // Still the 2 rows committed above; the 2 added in the second round are gone.
    EXPECT_EQ(kept(), 2);
}

TEST_F(Transactions, AFailedBeginLeavesNoTransactionPending)
{
    album.Execute("BEGIN");  // the album's own connection refuses the workspace's begin
    EXPECT_THROW(Begin_Transaction(), dao::Error);
    EXPECT_FALSE(gwsMain->InTransaction());
    // Ended by hand, because the workspace does not count this transaction as its own and the
    // fixture's clean-up would pass it by.
    album.Execute("ROLLBACK");
}
