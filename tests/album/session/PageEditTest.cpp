// The page being edited without a window: its key, its dirty state and its transaction guard.

#include "SessionFixture.h"

#include <QSignalSpy>

#include "core/MsgBox.h"

TEST_F(SessionTest, ThePageKeyIsKeptInThePage)
{
    PageEdit page;
    page.Set_Key("000007");
    EXPECT_EQ(page.Key(), "000007");
}

TEST_F(SessionTest, ClearingChangesForgetsEveryDirtyFlag)
{
    PageEdit page;
    page.Set_Image_Replaced(true);
    page.Set_Pictures_Changed(true);
    page.Set_WriteUp_Changed(true);
    page.Set_No_Picture_Yet(true);
    page.Clear_Changes();
    EXPECT_FALSE(page.Image_Replaced() || page.Pictures_Changed() || page.WriteUp_Changed() || page.No_Picture_Yet());
    EXPECT_FALSE(page.isModified());
}

// Setting the same key again sends no signal, so the spy counts one change for two calls, and the
// signal carries the new key.
TEST_F(SessionTest, ThePageTellsItsListenersWhenItsKeyChanges)
{
    PageEdit page;
    QSignalSpy keys(&page, &PageEdit::keyChanged);
    page.Set_Key("000003");
    page.Set_Key("000003");  // unchanged: not told again
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toString(), "000003");
}

// One answer to "has this page unsaved changes?": its own facts, or edits the view still holds.
TEST_F(SessionTest, ThePageIsModifiedByItsOwnChangesOrByEditsInTheView)
{
    PageEdit page;
    bool viewEdited = false;
    EXPECT_FALSE(page.isModified());  // no view yet
    // The page asks this function at every check instead of keeping a copy, so a later change of
    // viewEdited shows at once.
    page.Set_View_Edits([&] { return viewEdited; });
    EXPECT_FALSE(page.isModified());
    viewEdited = true;
    EXPECT_TRUE(page.View_Edited() && page.isModified());
    // The view must be unedited first, so that in the loop each flag alone makes the page
    // modified.
    viewEdited = false;
    for (void (PageEdit::*set)(bool) : {&PageEdit::Set_Image_Replaced, &PageEdit::Set_Pictures_Changed, &PageEdit::Set_WriteUp_Changed}) {
        (page.*set)(true);
        EXPECT_TRUE(page.isModified());
        page.Clear_Changes();
        EXPECT_FALSE(page.isModified());
    }
}

// One call writes and commits; a failed write leaves nothing pending and nothing stored.
TEST_F(SessionTest, ASaveWritesAndCommitsOrRollsBackWhole)
{
    // The third case never begins an edit: save() then fails without running the writer, so calls
    // stays 0 and nothing is stored.
    const struct {
        bool begun;
        bool writes;
        bool saved;
        int stored;
        int calls;
    } cases[] = {{true, true, true, 1, 1}, {true, false, false, 0, 1}, {false, true, false, 0, 0}};
    for (const auto& c : cases) {
        // Removes the page the first case stored, so each case counts only its own write.
        album().Execute("DELETE FROM Pictures WHERE Cd = '000001'");
        PageEdit page;
        page.Set_Key("000001");
        QSignalSpy saved(&page, &PageEdit::saved);
        if (c.begun)
            page.Begin(album());
        int calls = 0;
        // The writer adds the page even when it reports failure, so a count of 0 in the second
        // case can only come from a rollback.
        const Outcome outcome = page.save([&] {
            ++calls;
            addPage("000001", "written");
            return c.writes ? Outcome::Ok() : Outcome::Failed("refused");
        });
        EXPECT_EQ(outcome.ok(), c.saved) << c.begun << c.writes;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(pages("000001"), c.stored);
        EXPECT_FALSE(page.In_Transaction());
        EXPECT_FALSE(gwsMain->InTransaction());
        EXPECT_EQ(saved.count(), c.saved ? 1 : 0);
    }
}

// The destructor rolls back an open edit, which the inner block shows by leaving without a commit.
// After a commit, a further Rollback() does nothing and the page stays.
TEST_F(SessionTest, AnEditRollsBackUnlessCommitted)
{
    {
        PageEdit page;
        page.Begin(album());
        EXPECT_TRUE(page.In_Transaction());
        addPage("000001", "dropped");
    }
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);

    PageEdit page;
    page.Begin(album());
    addPage("000002", "kept");
    EXPECT_TRUE(page.Commit().ok());
    EXPECT_FALSE(page.In_Transaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    page.Rollback();  // nothing left to undo
    EXPECT_EQ(pages("000002"), 1);
}

TEST_F(SessionTest, AFailedCommitLeavesEverythingRolledBackAndNothingPending)
{
    session = makeSession();
    // Makes the coming commit fail; it is removed again before the second edit, which must succeed
    // on the same page object.
    beforeCommit = [this] { breakCommit(); };
    PageEdit& page = session->Page();
    session->Begin_Page_Edit();
    addPage("000001", "lost");

    const Outcome committed = page.Commit();

    EXPECT_FALSE(committed.ok());
    EXPECT_FALSE(committed.reason().isEmpty());
    EXPECT_FALSE(page.In_Transaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);
    // Later writes run in a transaction of their own again.
    beforeCommit = {};
    session->Begin_Page_Edit();
    EXPECT_TRUE(gwsMain->InTransaction());
    addPage("000001", "saved");
    EXPECT_TRUE(page.Commit().ok());
    EXPECT_EQ(pages("000001"), 1);
}

// The edit notices that its transaction is over, so its Rollback() does nothing and the row
// already committed stays.
TEST_F(SessionTest, ATransactionEndedByAnotherWindowIsNotEndedTwice)
{
    PageEdit page;
    page.Begin(album());
    addPage("000001", "kept");
    Commit_Transaction();
    EXPECT_FALSE(page.In_Transaction());
    page.Rollback();
    EXPECT_EQ(pages("000001"), 1);
}

// Begin() throws while a transaction is already running rather than joining it. The edit then owns
// nothing, so its Rollback() must leave the other transaction open, to be committed by whoever
// began it.
TEST_F(SessionTest, AnEditDoesNotJoinATransactionOfAnotherWindow)
{
    Begin_Transaction();
    addPage("000001", "another window's");
    PageEdit page;
    EXPECT_THROW(page.Begin(album()), dao::Error);
    EXPECT_FALSE(page.In_Transaction());
    page.Rollback();
    EXPECT_TRUE(gwsMain->InTransaction());
    Commit_Transaction();
    EXPECT_EQ(pages("000001"), 1);
}

// Here a transaction is open, but it is not the edit's. In_Transaction() must therefore tell the
// two apart, not just ask the workspace; otherwise Commit() or the destructor would end the other
// window's work.
TEST_F(SessionTest, AnEditNeverRollsBackATransactionItDidNotBegin)
{
    {
        PageEdit page;
        page.Begin(album());
        // Another window ends the edit's transaction and begins one of its own.
        Commit_Transaction();
        Begin_Transaction();
        addPage("000001", "another window's");
        EXPECT_FALSE(page.In_Transaction());
        EXPECT_FALSE(page.Commit().ok());
    }
    EXPECT_TRUE(gwsMain->InTransaction());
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
    // Called directly, a refused commit throws, and no transaction is left open once the error
    // arrives.
    EXPECT_THROW(Commit_Transaction(), dao::Error);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);

    // Asked to save: the same failure is told, and nothing stays pending.
    Begin_Transaction();
    addPage("000001", "lost");
    breakCommit();
    messages.then(msgbox::Yes);
    // End_Transaction() asks first, and after Yes it reports the failed commit in a message
    // instead of throwing.
    End_Transaction();
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(pages("000001"), 0);
    EXPECT_EQ(messages.prompts(),
              QStringList({"Save Changes?", "The changes could not be saved and were undone."}));
}
