// The page being edited without a window: its key, its dirty state and its transaction guard.

#include "SessionFixture.h"

#include "core/MsgBox.h"

TEST_F(SessionTest, ThePageKeyIsKeptCurrentForTheOtherWindows)
{
    PageEdit page;
    page.Set_Key("000007");
    EXPECT_EQ(page.Key(), "000007");
    EXPECT_EQ(gstrPicture_Cd, "000007");
}

TEST_F(SessionTest, ClearingChangesForgetsEveryDirtyFlag)
{
    PageEdit page;
    page.mblnImageReplaced = page.mblnPicturesChanged = page.mblnWriteUpChanged = page.mblnNoPictureYet = true;
    page.Clear_Changes();
    EXPECT_FALSE(page.mblnImageReplaced || page.mblnPicturesChanged || page.mblnWriteUpChanged || page.mblnNoPictureYet);
}

TEST_F(SessionTest, AnEditRollsBackUnlessCommitted)
{
    {
        PageEdit page;
        page.Begin(gdbAlbum);
        EXPECT_TRUE(page.In_Transaction());
        addPage("000001", "dropped");
    }
    EXPECT_FALSE(gblnInTransaction);
    EXPECT_EQ(pages("000001"), 0);

    PageEdit page;
    page.Begin(gdbAlbum);
    addPage("000002", "kept");
    EXPECT_TRUE(page.Commit().ok());
    EXPECT_FALSE(page.In_Transaction());
    EXPECT_FALSE(gblnInTransaction);
    page.Rollback();  // nothing left to undo
    EXPECT_EQ(pages("000002"), 1);
}

TEST_F(SessionTest, AFailedCommitLeavesEverythingRolledBackAndNothingPending)
{
    session = makeSession();
    session->Before_Commit(&SessionTest::breakCommit);
    PageEdit& page = session->Page();
    session->Begin_Page_Edit();
    addPage("000001", "lost");

    const Outcome committed = page.Commit();

    EXPECT_FALSE(committed.ok());
    EXPECT_FALSE(committed.reason().isEmpty());
    EXPECT_FALSE(page.In_Transaction());
    EXPECT_FALSE(gblnInTransaction);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);
    // Later writes run in a transaction of their own again.
    session->Before_Commit({});
    session->Begin_Page_Edit();
    EXPECT_TRUE(gwsMain->InTransaction());
    addPage("000001", "saved");
    EXPECT_TRUE(page.Commit().ok());
    EXPECT_EQ(pages("000001"), 1);
}

TEST_F(SessionTest, ATransactionEndedByAnotherWindowIsNotEndedTwice)
{
    PageEdit page;
    page.Begin(gdbAlbum);
    addPage("000001", "kept");
    Commit_Transaction();
    EXPECT_FALSE(page.In_Transaction());
    page.Rollback();
    EXPECT_EQ(pages("000001"), 1);
}

TEST_F(SessionTest, AnEditDoesNotJoinATransactionOfAnotherWindow)
{
    Begin_Transaction();
    addPage("000001", "another window's");
    PageEdit page;
    EXPECT_THROW(page.Begin(gdbAlbum), dao::Error);
    EXPECT_FALSE(page.In_Transaction());
    page.Rollback();
    EXPECT_TRUE(gblnInTransaction);
    Commit_Transaction();
    EXPECT_EQ(pages("000001"), 1);
}

TEST_F(SessionTest, AnEditNeverRollsBackATransactionItDidNotBegin)
{
    {
        PageEdit page;
        page.Begin(gdbAlbum);
        // Another window ends the edit's transaction and begins one of its own.
        Commit_Transaction();
        Begin_Transaction();
        addPage("000001", "another window's");
        EXPECT_FALSE(page.In_Transaction());
        EXPECT_FALSE(page.Commit().ok());
    }
    EXPECT_TRUE(gblnInTransaction);
    EXPECT_TRUE(gwsMain->InTransaction());
    Commit_Transaction();
    EXPECT_EQ(pages("000001"), 1);
}

// The shared transaction procedures after a commit the engine refuses.
TEST_F(SessionTest, ACommitTheEngineRefusesClearsTheFlagAndIsReported)
{
    ScriptedMessages messages;
    Begin_Transaction();
    addPage("000001", "lost");
    breakCommit();
    EXPECT_THROW(Commit_Transaction(), dao::Error);
    EXPECT_FALSE(gblnInTransaction);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);

    // Asked to save: the same failure is told, and nothing stays pending.
    Begin_Transaction();
    addPage("000001", "lost");
    breakCommit();
    messages.then(msgbox::Yes);
    End_Transaction();
    EXPECT_FALSE(gblnInTransaction);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);
    EXPECT_EQ(messages.prompts(),
              QStringList({"Save Changes?", "The changes could not be saved and were undone."}));
}
