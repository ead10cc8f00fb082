/*
 * Drives the album window through its edit modes and checks which toolbar buttons and menu items
 * each one offers. Each test makes a small album, opens the window, presses buttons by key and
 * compares the keys that are on with an expected list. The mode is read from the global
 * gintDB_Mode, where these tests expect 4 when browsing, 0 when adding, 1 when modifying and 5
 * when searching, and gwsMain tells whether a transaction is open. Message boxes are answered from
 * a queue, so an answer has to be queued before the action that asks.
 */
#include <QCloseEvent>
#include <QMdiSubWindow>

#include "AlbumWindowFixture.h"
#include "album/pages/ButtonBlock.h"
#include "core/Transactions.h"
#include "platform/imaging/ImageEditView.h"

namespace {

// The expected lists are compared in order, so they follow the order of the names here.
const QStringList kOptions = {"nmuOptionThumbnail", "mnuStorage",     "mnuPrintOption",  "mnuStartZoom", "mnuWriteUp",
                              "mnuDateFormat",      "mnuSelectScanner", "mnu_ScanOptions", "mnuOrderBy"};
// One list serves several modes: browsing offers the first four, modifying the first eight, and
// adding a page none of them.
const QStringList kPictureItems = {"mnuFirst",        "mnuLast",          "mnuNext",          "mnuPrevious",
                                   "mnuInsertPicture", "mnuAppendPicture", "mnuDeletePicture", "mnuConvert",
                                   "mnuNewBlankPicture", "mnuLoadPicture", "mnuScan"};
// All five are on when browsing; adding and searching leave only "mnuFile".
const QStringList kFileItems = {"mnuFile", "mnuSaveAs", "mnuPrintPage", "mnuExit", "mnuAuthentication"};

}  // namespace

// The parameter is the permission to modify, handed to makeAlbum as its last argument.
class BrowsePermission : public AlbumWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrowsePermission, BrowsingOffersThePageCommandsThatThePermissionAllows)
{
    const bool write = GetParam();
    makeAlbum({{"000001", "Beach", "", "", 2}}, write);
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // This is the full set for an album that may be modified. The view-only run takes keys out of
    // it, so the order of the rest stays the same.
    QStringList expected = {"Close1", "kvx_print2", "MAIL01B", "SECUR02B", "DISKS04", "First7", "Prev7", "Next7",
                            "Last7",  "Add3",       "Delete",  "PenTip",   "Binoculr"};
    if (!write)
        for (const char* key : {"Add3", "Delete", "PenTip"})
            expected.removeAll(key);
    EXPECT_EQ(pageOn(w), expected);
    // The picture toolbar does not depend on the permission: both runs expect these same ten keys.
    EXPECT_EQ(pictureOn(w), QStringList({"kvx_print2", "DISK04", "Select", "ZoomIn1", "ZoomOut1", "RotateLeft",
                                         "RotateRight", "PagePrevious1", "PageNext1", "Expand"}));
    QStringList options = kOptions;
    if (!write)
        for (const char* item : {"mnuStorage", "mnuWriteUp", "mnu_ScanOptions"})
            options.removeAll(item);
    EXPECT_EQ(itemsOn(w, kOptions), options);
    // Even with permission to modify, browsing offers only the moves between pictures; insert,
    // append, delete and convert wait for the modify mode.
    EXPECT_EQ(itemsOn(w, kPictureItems), QStringList({"mnuFirst", "mnuLast", "mnuNext", "mnuPrevious"}));
    EXPECT_EQ(itemsOn(w, kFileItems), kFileItems);
    EXPECT_FALSE(w->Toolbars().Picture_Button("Select")->isChecked());
    EXPECT_TRUE(w->Actions().mnuSelectPointer->isChecked());
    EXPECT_EQ(w->Annotation().State().mintAnnotationTool, 1);
}

// Bool() runs the test with false and true, and the lambda turns these into readable test names.
INSTANTIATE_TEST_SUITE_P(WithAndWithout, BrowsePermission, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ModifyAllowed" : "ViewOnly"; });

TEST_F(AlbumWindowTest, AddingOffersOnlyTheFirstPictureSourcesAndSaveOrCancel)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    clickPage(w, "Add3");

    // Adding opens a transaction at once, and it stays open until the page is saved or cancelled.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_TRUE(gwsMain->InTransaction());
    EXPECT_EQ(pageOn(w), QStringList({"OPENFOLD1", "WriteUpAttach", "WriteUpAddName", "ThumsUp", "ThumsDn"}));
    EXPECT_EQ(pictureOn(w), QStringList({"Palm", "New_File", "OPENFOLD1", "Scanner"}));
    // The three sources are offered on the picture toolbar only: their menu items, which are also
    // in this list, stay off.
    EXPECT_EQ(itemsOn(w, kPictureItems), QStringList());
    EXPECT_EQ(itemsOn(w, kOptions), QStringList());
    EXPECT_EQ(itemsOn(w, kFileItems), QStringList({"mnuFile"}));
    EXPECT_EQ(w->Lbl_Date()->toolTip(), "Click to modify");
    EXPECT_TRUE(w->Controls().Toolbar2->isVisible());

    // "Palm" on a page without a picture cancels the whole page.
    clickPicture(w, "Palm");
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(main().PanelText("Comments"), "Operation Cancelled!");
    EXPECT_TRUE(w->Lbl_Date()->toolTip().isEmpty());
}

TEST_F(AlbumWindowTest, ModifyingOffersThePictureCommandsAndShowsThePictureToolbarForGood)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    // The setting has to be in place before the window opens. The toolbar then starts hidden,
    // which proves that entering the modify mode is what shows it.
    settings.showToolbar2 = QStringLiteral("false");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Controls().Toolbar2->isVisible());

    clickPage(w, "PenTip");

    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_EQ(pageOn(w), QStringList({"OPENFOLD1", "WriteUpAttach", "WriteUpAddName", "ThumsUp", "ThumsDn"}));
    EXPECT_EQ(pictureOn(w), QStringList({"Add2", "Add3", "Delete", "Annotation", "Select", "Copy", "Cut", "Paste",
                                         "ZoomIn1", "ZoomOut1", "RotateLeft", "RotateRight", "PagePrevious1",
                                         "PageNext1", "ARW08UP", "ARW08DN"}));
    EXPECT_EQ(itemsOn(w, kPictureItems), QStringList({"mnuFirst", "mnuLast", "mnuNext", "mnuPrevious",
                                                      "mnuInsertPicture", "mnuAppendPicture", "mnuDeletePicture",
                                                      "mnuConvert"}));
    EXPECT_TRUE(w->Controls().Toolbar2->isVisible());
    EXPECT_TRUE(w->Actions().mnuToolbar->isChecked());
    // Showing the toolbar also writes the choice into the album, so it outlasts this window.
    EXPECT_EQ(album().Scalar("SELECT value_string FROM Application_Property WHERE property_name = 'Show_Toolbar2'")
                  .toString(),
              "true");

    // Choosing an insert source, then "Palm" back to the edit state.
    clickPicture(w, "Add2");
    // These are the same four keys as on a new page, but here "Palm" goes back to mode 1 and does
    // not cancel the page.
    EXPECT_EQ(pictureOn(w), QStringList({"Palm", "New_File", "OPENFOLD1", "Scanner"}));
    // mnuInsertPicture is asked for but not expected: while a source is being chosen, another
    // insert cannot be started.
    EXPECT_EQ(itemsOn(w, {"mnuNewBlankPicture", "mnuLoadPicture", "mnuScan", "mnuInsertPicture"}),
              QStringList({"mnuNewBlankPicture", "mnuLoadPicture", "mnuScan"}));
    EXPECT_FALSE(w->Toolbars().Page_Button("OPENFOLD1")->isEnabled());
    clickPicture(w, "Palm");
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_TRUE(w->Toolbars().Picture_Button("Add2")->isEnabled());
    EXPECT_TRUE(w->Toolbars().Page_Button("OPENFOLD1")->isEnabled());

    clickPage(w, "ThumsDn");
    EXPECT_EQ(gintDB_Mode, 4);
    // Once shown, the picture toolbar stays.
    EXPECT_TRUE(w->Controls().Toolbar2->isVisible());
}

TEST_F(AlbumWindowTest, SearchingOffersOnlyRunAndCancel)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    clickPage(w, "Binoculr");

    EXPECT_EQ(gintDB_Mode, 5);
    EXPECT_EQ(pageOn(w), QStringList({"Binoculr_Start1", "Binoculr_Cancel1"}));
    EXPECT_EQ(pictureOn(w), QStringList());
    EXPECT_EQ(itemsOn(w, kFileItems), QStringList({"mnuFile"}));
    // mnuZoom and mnuOptions stay on while the three other items asked for are off.
    EXPECT_EQ(itemsOn(w, {"mnuZoom", "mnuZoomIn", "mnu100", "mnuOptions", "mnuStorage"}),
              QStringList({"mnuZoom", "mnuOptions"}));
    // The search starts from an empty form, so the page shown before has left neither its title
    // nor its key.
    EXPECT_TRUE(w->Txt_Title()->text().isEmpty());
    EXPECT_TRUE(w->Page().Key().isEmpty());
    EXPECT_EQ(main().PanelText("Comments"), "Search for a page!");
    EXPECT_TRUE(messages.asked.empty());

    clickPage(w, "Binoculr_Cancel1");
    EXPECT_EQ(gintDB_Mode, 4);
}

TEST_F(AlbumWindowTest, EnteringSearchWithAPendingTransactionAsksFirst)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The transaction is opened by hand while the window is browsing, because searching from the
    // toolbar with nothing pending asks no question.
    Begin_Transaction();
    messages.then(7);

    w->Enter_Search_Mode();

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Save Changes?");
    EXPECT_EQ(messages.asked[0].caption, "ENTERING SEARCH MODE");
    // Whatever was pending is ended before the search starts, so no transaction is carried into
    // mode 5.
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(gintDB_Mode, 5);
}

TEST_F(AlbumWindowTest, BrowsingHidesAShownToolPalette)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    clickPicture(w, "Annotation");
    // Without this check the test would pass even if the palette had never been shown.
    ASSERT_TRUE(w->Annotation().State().mblnToolPaletteShown);

    clickPage(w, "ThumsDn");

    // The flag, the menu tick and the toolbar button have to change together.
    EXPECT_FALSE(w->Annotation().State().mblnToolPaletteShown);
    EXPECT_FALSE(w->Actions().mnuShowTools->isChecked());
    EXPECT_FALSE(w->Toolbars().Picture_Button("Annotation")->isChecked());
}

TEST_F(AlbumWindowTest, CloseIsRefusedOutsideBrowsing)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);

    // Each refusal says why, in words that tell what ends it; the close box, the window's close
    // keys and the window manager's close all ask the same.
    struct Case {
        const char* start;
        const char* end;
        const char* said;
    };
    // Each end key brings the window back to browsing, where the next case's start key is on.
    const Case cases[] = {
        {"Add3", "ThumsDn", "A new page is being added. Save it or cancel it, then close the album."},
        {"PenTip", "ThumsDn", "This page is being modified. Save or cancel the changes, then close the album."},
        {"Binoculr", "Binoculr_Cancel1", "A search is in progress. Cancel the search, then close the album."},
    };
    // The two key presses return nothing to check, so for them the checks in the loop below
    // decide.
    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"close box", [sub] { EXPECT_FALSE(sub->close()); }},
        {"Ctrl+W", [w] { QTest::keyClick(w->Txt_Title(), Qt::Key_W, Qt::ControlModifier); }},
        {"Ctrl+F4", [w] { QTest::keyClick(w->Txt_Title(), Qt::Key_F4, Qt::ControlModifier); }},
        {"window manager", [sub] {
             // A QCloseEvent starts out accepted, so finding it not accepted means the window
             // refused it. sendEvent returns after delivery, so an event on the stack is enough.
             QCloseEvent request;
             QCoreApplication::sendEvent(sub, &request);
             EXPECT_FALSE(request.isAccepted());
         }},
    };
    for (const Case& c : cases) {
        clickPage(w, c.start);
        for (const auto& [way, close] : closes) {
            // Cleared before each of the twelve closes, so exactly one message must come from
            // each.
            messages.asked.clear();
            close();
            EXPECT_EQ(Frm_Pictures_Tif::instance(), w) << c.start << " " << way;
            EXPECT_TRUE(albumHeld());
            EXPECT_EQ(messages.prompts(), QStringList{c.said}) << c.start << " " << way;
        }
        clickPage(w, c.end);
    }
    // Browsing, it closes without a word.
    messages.asked.clear();
    EXPECT_TRUE(sub->close());
    // The window goes away later, through the event loop, so the test waits for it. From here on w
    // and sub must not be used.
    QTRY_VERIFY_WITH_TIMEOUT(Frm_Pictures_Tif::instance() == nullptr, 5000);
    EXPECT_TRUE(messages.asked.empty());
}
