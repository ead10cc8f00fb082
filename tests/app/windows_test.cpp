#include <gtest/gtest.h>

#include <QAction>

#include "addressbook/Frm_AddressBook.h"
#include "app/Startup.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "mainwin/MDI_Project.h"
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
        startup::Connect_Windows(main);
        main.mnuAddressBook()->trigger();
        ASSERT_NE(Frm_AddressBook::instance(), nullptr);
        EXPECT_EQ(Frm_AddressBook::instance()->window(), &main);
        EXPECT_TRUE(main.mnuAddressBook()->isChecked());
        gblnEndingProgram = true;
    }
    gblnEndingProgram = false;
    gdbMain.Close();
}
