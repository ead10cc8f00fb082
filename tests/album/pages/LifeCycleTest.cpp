#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "AlbumWindowFixture.h"
#include "album/pages/ButtonBlock.h"
#include "platform/imaging/ImageEditView.h"

TEST_F(AlbumWindowTest, OpensTheAlbumInBrowseModeWithItsFirstPage)
{
    makeAlbum({{"000001", "Beach", "2024-07-01", "Sand", 2}, {"000002", "Hills", "", "", 1}});
    main().AlbumManager();
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_TRUE(w->windowTitle().startsWith("The 'Holiday' Album"));
    EXPECT_FALSE(main().Toolbar1()->isVisible());
    EXPECT_EQ(main().LoadedAlbumManager(), nullptr);
    EXPECT_TRUE(gblnRefreshReminders);
    EXPECT_TRUE(QDir(gstrTempFolder).exists());
    EXPECT_EQ(gstrPicture_Cd, "000001");
    EXPECT_EQ(w->Txt_Title->text(), "Beach");
    EXPECT_EQ(w->ImgEdit1->PageCount(), 2);
    EXPECT_EQ(main().PanelText("Records"), "Page: 1/2 ");
    // The window's own menus take the bar while it is active.
    EXPECT_EQ(main().menuBar()->actions().first()->text(), "&File");
}

TEST_F(AlbumWindowTest, AnAlbumWithoutPagesOpensEmptyAndSilent)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_TRUE(w->Txt_Title->text().isEmpty());
    EXPECT_TRUE(w->ImgEdit1->Image().isEmpty());
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AlbumWindowTest, ClosingFreesTheAlbumAndShowsTheManagerAgain)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QFile(gstrTempFolder + "/stray.txt").open(QIODevice::WriteOnly);

    w->mnuExit_Click();
    QCoreApplication::processEvents();

    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(gdbAlbum.IsOpen());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(QDir(gstrTempFolder).exists());
    EXPECT_TRUE(main().Toolbar1()->isVisibleTo(&main()));
    EXPECT_NE(main().LoadedAlbumManager(), nullptr);
    // The album file can be opened again at once.
    EXPECT_NO_THROW(dao::DefaultWorkspace().OpenDatabase(temp.path("Holiday.mdb"), true, false, Password).Close());
}

TEST_F(AlbumWindowTest, TheToolbarsHoldEveryEntryWithTheirCounts)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Toolbar1->actions().size(), 26);
    EXPECT_EQ(w->mintPageButtonCount, 24);
    EXPECT_EQ(w->mintPageSeparatorCount, 2);
    EXPECT_FALSE(w->Page_Button("Erase03")->isVisible());
    EXPECT_EQ(w->Page_Button("Close1")->toolTip(), "Close the 'Holiday' album!");
    EXPECT_EQ(w->Toolbar2->actions().size(), 29);
    EXPECT_EQ(w->mintPictureButtonCount, 23);
    EXPECT_EQ(w->mintPictureSeparatorCount, 6);
    EXPECT_EQ(w->cboZoom->count(), 6);
}
