// The open album without a window: what the session takes over, keeps current and frees.

#include "SessionFixture.h"

#include "core/MsgBox.h"
#include "core/Properties.h"

TEST_F(SessionTest, TakesOverTheOpenAlbumAndKeepsItsNameAndRightsCurrent)
{
    session = makeSession({true, false});
    EXPECT_TRUE(session->Is_Open());
    EXPECT_EQ(session->Name(), "Trip");
    EXPECT_EQ(gstrAlbumName, "Trip");
    EXPECT_TRUE(gblnAlbumReadAllowed);
    EXPECT_FALSE(gblnAlbumWriteAllowed);

    session->Set_Rights({true, true});
    EXPECT_TRUE(session->Rights_Granted().modify);
    EXPECT_TRUE(gblnAlbumWriteAllowed);
}

TEST_F(SessionTest, LoadsTheAlbumsSettingsIntoTheSession)
{
    ASSERT_TRUE(Set_Application_Property("AlbumTitle", "Summer 2024", album()));
    session = makeSession();
    session->Settings().albumTitle = "another album";
    EXPECT_TRUE(session->Load_Settings());
    EXPECT_EQ(session->Settings().albumTitle, "Summer 2024");
}

TEST_F(SessionTest, ClosingFreesTheFileAndRollsBackAnUnsavedPage)
{
    session = makeSession();
    session->Begin_Page_Edit();
    addPage("000001", "unsaved");
    session->Pages().Open(album(), PageQuery());

    session->Close();

    EXPECT_FALSE(album().IsOpen());
    EXPECT_FALSE(gwsMain->Holds(file()));
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(session->Pages().Is_Open());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    open();  // exclusive: only a freed file opens again
    EXPECT_EQ(pages("000001"), 0);
}

TEST_F(SessionTest, ItsEndFreesTheFileToo)
{
    makeSession().reset();
    EXPECT_FALSE(gwsMain->Holds(file()));
    EXPECT_NO_THROW(open());
}

TEST_F(SessionTest, ThePageListFollowsItsRows)
{
    addPage("000002", "b");
    addPage("000001", "a");
    session = makeSession();
    PageList& list = session->Pages();
    EXPECT_EQ(list.Current_Key(), "");
    list.mstrOrderBy = Search_Order_Clause(0, {});
    list.Open(album(), PageQuery());
    ASSERT_TRUE(list.Is_Open());
    EXPECT_EQ(list.mrsPages->RecordCount(), 2);
    EXPECT_EQ(list.Current_Key(), "000001");
    list.mrsPages->MoveNext();
    list.mrsPages->MoveNext();
    EXPECT_EQ(list.Current_Key(), "");  // past the last row
    list.Close();
    EXPECT_FALSE(list.Is_Open());
}

TEST_F(SessionTest, TheStepsReachedRunTheInjectedFaultsOnly)
{
    AlbumSession plain(QStringLiteral("Trip"), std::move(opened), {});
    EXPECT_NO_THROW(plain.Reach_Step("ClosePages"));
    plain.Close();

    open();
    session = makeSession();
    EXPECT_NO_THROW(session->Reach_Step("ClosePages"));
    failStep = "ClosePages";
    EXPECT_THROW(session->Reach_Step("ClosePages"), std::runtime_error);
    EXPECT_NO_THROW(session->Reach_Step("DirPath"));
}

// The session alone writes the shared names of the open album: its name and rights from the
// start, the record mode when the window sets it, and on closing only its own name is cleared.
TEST_F(SessionTest, PublishesTheAlbumsNameRightsAndRecordMode)
{
    gintDB_Mode = 4;
    session = makeSession({true, true});
    session->Set_Mode(0);
    EXPECT_EQ(session->Mode(), 0);
    EXPECT_EQ(gintDB_Mode, 0);
    session->Set_Mode(4);
    EXPECT_EQ(gintDB_Mode, 4);

    session->Set_Rights({true, false});
    EXPECT_FALSE(gblnAlbumWriteAllowed);
    session->Close();
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_EQ(gintDB_Mode, 4);  // the mode stays the program's
}
