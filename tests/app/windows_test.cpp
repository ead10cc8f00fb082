/*
 * Runs the start step that connects the windows to the main window, then checks what a menu
 * trigger or the manager's action 13 opens. startup::Connect_Windows comes first in both tests,
 * before anything is triggered. Results are read from shared globals such as gstrAlbumName and the
 * album access flags. gblnEndingProgram is raised before the last close and lowered after it, so
 * the next test starts with it down.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "addressbook/Frm_AddressBook.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "app/Startup.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/MainWindowFixture.h"
#include "support/TempDir.h"

TEST(ConnectWindows, TheAddressBookMenuEntryOpensTheAddressBook)
{
    TempDir temp;
    gwsMain = &dao::DefaultWorkspace();
    gdbMain = gwsMain->CreateDatabase(temp.path("Album.mdb"), "Test-Pass-1");
    Make_Main_Database_Tables(gdbMain);
    gintDB_Mode = 4;
    {
        MDI_Project main;
        startup::Connect_Windows(main, AlbumWindowOptions{0});  // the start step at once
        main.mnuAddressBook()->trigger();
        ASSERT_NE(Frm_AddressBook::instance(), nullptr);
        EXPECT_EQ(Frm_AddressBook::instance()->window(), &main);
        // Set while main still exists, so that its destructor, run at the brace below, finds the
        // flag up.
        gblnEndingProgram = true;
    }
    gblnEndingProgram = false;
    gdbMain.Close();
}

// ---- The album opener and the album window ------------------------------------------------

using AlbumOpener = MainWindowTest;

TEST_F(AlbumOpener, TheOpenedAlbumTakesTheManagersPlaceUntilItsWindowCloses)
{
    gstrTempFolder = temp.path("VorliqueTemp");
    makeAlbum("Trip", {"", "m", ""}, "Summer");
    start();
    startup::Connect_Windows(*mdi, AlbumWindowOptions{0});  // the start step at once
    click("PTrip");
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    modals.cancel();  // no modify password: the album opens read-only
    modals.arm();

    manager()->Action(13);
    // Outside a running event loop, objects given to deleteLater stay alive until their deferred
    // delete is delivered. Sending it by hand makes the null check on manager() below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_EQ(manager(), nullptr);
    EXPECT_EQ(gstrAlbumName, "Trip");
    EXPECT_TRUE(albumHeld("Trip"));
    EXPECT_TRUE(gblnAlbumReadAllowed);
    EXPECT_FALSE(gblnAlbumWriteAllowed);

    Frm_Pictures_Tif::instance()->mnuExit_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(albumHeld("Trip"));
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(treeNames(), QStringList({"Trip"}));

    // Opened again, now with the modify password.
    click("PTrip");
    boxes.then(1);
    // Everything but the typed password matches the first opening, so the write access below comes
    // from it.
    ModalScript again;
    again.type("m");
    again.arm();
    manager()->Action(13);
    ASSERT_NE(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_TRUE(gblnAlbumWriteAllowed);
    gblnEndingProgram = true;
    Frm_Pictures_Tif::instance()->mnuExit_Click();
    QCoreApplication::processEvents();
    gblnEndingProgram = false;
}
