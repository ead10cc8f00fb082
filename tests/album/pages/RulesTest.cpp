/*
 * Checks the rules that decide which menu items and toolbar buttons the album window turns on,
 * which option items are ticked, how attachment buttons look, what a key does and when the window
 * may close. The rule functions are called with plain values, without an album window. They mostly
 * return lists of items with an on flag, which the helpers reduce to names that compare directly
 * with a QStringList. In the case names mode 4 is browsing, 1 modifying, 0 adding and 5 searching.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>
#include <QWidget>

#include "album/pages/AlbumMenus.h"
#include "album/pages/AlbumWindowRules.h"

using namespace albumwin;

namespace {

// The name the window's menus give an item.
QString nameOf(MenuItem item)
{
    // Made once and kept to the end of the run, as the application is.
    static const AlbumMenus* menus = new AlbumMenus(new QWidget);
    // A menu item is a pointer to a member of the actions struct, so it needs a real AlbumMenus to
    // become a name. A null item gives an empty name.
    return item ? (menus->Actions().*item)->objectName() : QString();
}

// Keeps the order in which the rule lists its items, so expected lists have to be written in that
// order too.
QStringList onOf(const MenuStates& states)
{
    QStringList on;
    for (const MenuState& s : states)
        if (s.on)
            on << nameOf(s.item);
    return on;
}

// Takes entries whether on or off, which gives the full set a rule deals with.
QStringList namesOf(const MenuStates& states)
{
    QStringList names;
    for (const MenuState& s : states)
        names << nameOf(s.item);
    return names;
}

// Toolbar entries carry their button name themselves, so no menu lookup is needed here.
QStringList onOf(const ItemStates& states)
{
    QStringList on;
    for (const ItemState& s : states)
        if (s.on)
            on << s.name;
    return on;
}

// The tick each item ends with (a later entry wins).
QStringList ticked(const MenuStates& states)
{
    QStringList on;
    for (const MenuState& s : states) {
        // Earlier entries for the same item are dropped first, so an item listed on and later off
        // ends up missing, and one listed on twice appears once.
        on.removeAll(nameOf(s.item));
        if (s.on)
            on << nameOf(s.item);
    }
    // Sorting makes the result independent of the rule's order; the expected lists are therefore
    // alphabetical.
    on.sort();
    return on;
}

}  // namespace

// Kept outside the unnamed namespace, where GoogleTest's argument-dependent lookup would not find
// it.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

struct PictureToolbarCase {
    short state;
    QStringList on;
};

class PictureToolbarRule : public ::testing::TestWithParam<PictureToolbarCase> {};

TEST_P(PictureToolbarRule, EnablesTheButtonsOfItsState)
{
    const ItemStates s = pictureToolbarState(GetParam().state);
    // The rule has to return an entry for all 23 buttons whatever the state, so that those to be
    // turned off are listed as well.
    EXPECT_EQ(s.size(), 23u);
    EXPECT_EQ(onOf(s), GetParam().on);
}

// States 0 and 7 enable the same four ways to bring in a picture, while 5 and 3 leave every button
// off.
INSTANTIATE_TEST_SUITE_P(
    States, PictureToolbarRule,
    ::testing::Values(
        PictureToolbarCase{4, {"kvx_print2", "DISK04", "Select", "ZoomIn1", "ZoomOut1", "RotateLeft", "RotateRight",
                               "PagePrevious1", "PageNext1", "Expand"}},
        PictureToolbarCase{1, {"Add2", "Add3", "Delete", "Copy", "Cut", "Paste", "ARW08UP", "ARW08DN", "Annotation",
                               "Select", "ZoomIn1", "ZoomOut1", "RotateLeft", "RotateRight", "PagePrevious1",
                               "PageNext1"}},
        PictureToolbarCase{0, {"New_File", "OPENFOLD1", "Scanner", "Palm"}},
        PictureToolbarCase{7, {"New_File", "OPENFOLD1", "Scanner", "Palm"}},
        PictureToolbarCase{5, {}}, PictureToolbarCase{3, {}}));

struct PageToolbarCase {
    short state;
    bool hasWriteUp;
    QStringList on;
};

class PageToolbarRule : public ::testing::TestWithParam<PageToolbarCase> {};

TEST(PageToolbarRule, BrowsingWithoutAPageTurnsModifyAndDeleteOff)
{
    const auto named = [](const ItemStates& s, const char* name) {
        // Counts entries that have the name and are off: 1 means the button is explicitly turned
        // off, 0 that it is on or not listed at all.
        return std::count_if(s.begin(), s.end(), [name](const ItemState& i) { return i.name == name && !i.on; });
    };
    EXPECT_EQ(named(pageToolbarState(4, false, false), "PenTip"), 1);
    EXPECT_EQ(named(pageToolbarState(4, false, false), "Delete"), 1);
    EXPECT_EQ(named(pageToolbarState(4, false, true), "PenTip"), 0);
    EXPECT_EQ(named(pageToolbarState(1, false, false), "Delete"), 0);
}

TEST_P(PageToolbarRule, AttachmentsAreViewedInBrowseAndEditButChangedOnlyInEdit)
{
    EXPECT_EQ(onOf(pageToolbarState(GetParam().state, GetParam().hasWriteUp)), GetParam().on);
}

// In state 1 an attachment swaps the buttons: with one it can be edited, extracted or deleted,
// without one it can be added or attached. State 4 offers only edit and extract, and only when
// there is an attachment.
INSTANTIATE_TEST_SUITE_P(
    States, PageToolbarRule,
    ::testing::Values(
        PageToolbarCase{4, true, {"SECUR02B", "DISKS04", "MAIL01B", "WriteUpEditName", "WriteUpExtractName"}},
        PageToolbarCase{4, false, {"SECUR02B", "DISKS04", "MAIL01B"}},
        PageToolbarCase{1, true, {"OPENFOLD1", "WriteUpEditName", "WriteUpExtractName", "WriteUpDeleteName"}},
        PageToolbarCase{1, false, {"OPENFOLD1", "WriteUpAddName", "WriteUpAttach"}},
        PageToolbarCase{5, true, {}}, PageToolbarCase{0, true, {}}));

// View and edit mirror each other: state 4 opens the view menu's items and leaves edit with only
// its own entry, state 1 does the reverse. The file menu in state 0 loses even its own entry.
TEST(AlbumWindowRules, MenusFollowTheCommandState)
{
    EXPECT_EQ(onOf(annotationMenuState(4)), QStringList({"mnuAnnotation", "mnuHideAnnotation"}));
    EXPECT_EQ(onOf(annotationMenuState(0)), QStringList({"mnuAnnotation"}));
    EXPECT_EQ(onOf(annotationMenuState(1)).size(), 15);
    EXPECT_EQ(onOf(fileMenuState(4)).size(), 6);
    EXPECT_EQ(onOf(fileMenuState(5)), QStringList({"mnuFile"}));
    EXPECT_EQ(onOf(fileMenuState(0)), QStringList());
    EXPECT_EQ(onOf(viewMenuState(1)), QStringList({"mnuView"}));
    EXPECT_EQ(onOf(viewMenuState(4)).size(), 10);
    EXPECT_EQ(onOf(editMenuState(4)), QStringList({"mnuEdit"}));
    EXPECT_EQ(onOf(editMenuState(1)).size(), 9);
    EXPECT_EQ(onOf(zoomMenuState(false)), QStringList({"mnuZoom"}));
    EXPECT_EQ(onOf(zoomMenuState(true)).size(), 15);
}

TEST(AlbumWindowRules, OptionsWithoutTheModifyPermissionKeepStorageAttachmentFormatAndScanningOff)
{
    // The full list comes from the rule itself, so the expected result is everything minus the
    // three items that need the permission, in the same order.
    const QStringList all = namesOf(optionsMenuState(true, true));
    EXPECT_EQ(onOf(optionsMenuState(true, true)), all);
    QStringList expected = all;
    for (const char* off : {"mnuStorage", "mnuWriteUp", "mnu_ScanOptions"})
        expected.removeAll(off);
    EXPECT_EQ(onOf(optionsMenuState(true, false)), expected);
    // With the first flag off only the menu's own entry stays on, even though the permission is
    // given.
    EXPECT_EQ(onOf(optionsMenuState(false, true)), QStringList({"mnuOptions"}));
}

// As the cases use them, the facts are the mode, whether an image is shown and the number of
// pictures.
struct PictureMenuCase {
    const char* name;
    short state;
    PictureFacts facts;
    QStringList on;
};

class PictureMenuRule : public ::testing::TestWithParam<PictureMenuCase> {};

TEST_P(PictureMenuRule, FollowsStateModeAndPicture)
{
    EXPECT_EQ(onOf(pictureMenuState(GetParam().state, GetParam().facts)), GetParam().on);
}

// The four moves need more than one picture, so BrowseOne lacks them, and without an image the
// turning items go too. Adding has command state 1 like Modifying but mode 0 and no image, and
// gets only the menu's own entry: the state alone does not open the editing items.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureMenuRule,
    ::testing::Values(
        PictureMenuCase{"BrowseSeveral", 4, {4, true, 3},
                        {"mnuPicture", "mnuFirst", "mnuLast", "mnuNext", "mnuPrevious", "mnuPrintThisPicture",
                         "mnuSavePictureOrignal", "mnuLeft", "mnuRight", "mnuFlip"}},
        PictureMenuCase{"BrowseOne", 4, {4, true, 1},
                        {"mnuPicture", "mnuPrintThisPicture", "mnuSavePictureOrignal", "mnuLeft", "mnuRight",
                         "mnuFlip"}},
        PictureMenuCase{"BrowseNoImage", 4, {4, false, 0}, {"mnuPicture", "mnuPrintThisPicture", "mnuSavePictureOrignal"}},
        PictureMenuCase{"Modifying", 1, {1, true, 1},
                        {"mnuPicture", "mnuLeft", "mnuRight", "mnuFlip", "mnuInsertPicture", "mnuAppendPicture",
                         "mnuDeletePicture", "mnuConvert"}},
        PictureMenuCase{"Adding", 1, {0, false, 0}, {"mnuPicture"}},
        PictureMenuCase{"Searching", 5, {5, false, 0}, {"mnuPicture"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlbumWindowRules, AttachmentButtonsFollowFormatThenThePagesAttachment)
{
    // Notepad format, a Word attachment: add shows Notepad, the rest Word.
    AttachmentLook look = attachmentLook(1, 0, {});
    // The first argument is the format for new attachments (0 Word, 1 Notepad), the second the
    // kind the page already has (-1 for none). Add follows the first, while edit, remove and
    // extract follow the second.
    EXPECT_EQ(look.images.add, "Attach_New_Notepad1");
    EXPECT_EQ(look.images.edit, "Attach_Word1");
    EXPECT_EQ(look.images.remove, "Attach_Delete_Word1");
    EXPECT_EQ(look.images.extract, "Attach_Extract_Word1");
    EXPECT_EQ(*look.addTip, "Create a new 'Notepad' attachment for this page");
    EXPECT_EQ(*look.deleteTip, "Delete 'Word' attacment for this page");
    EXPECT_TRUE(*look.editEnabled);

    // Word format, no attachment: extract keeps its last image, edit is off.
    look = attachmentLook(0, -1, look.images);
    EXPECT_EQ(look.images.edit, "Attach_Word1");
    EXPECT_EQ(look.images.remove, "Attach_Delete_Word1");
    // Nothing sets the extract image when there is no attachment; it comes from the earlier images
    // passed in as the third argument.
    EXPECT_EQ(look.images.extract, "Attach_Extract_Word1");
    EXPECT_EQ(*look.editTip, "Edit the existing 'Word' attachment for this page");
    EXPECT_FALSE(*look.editEnabled);

    // An unknown format changes neither the add image nor the stage-1 tooltips.
    look = attachmentLook(5, 7, {"e", "a", "d", "x"});
    EXPECT_EQ(look.images.add, "a");
    // These are optionals, so the expression asks whether any of them was set, not what it holds.
    // An editEnabled set to false would fail here as well.
    EXPECT_FALSE(look.addTip || look.deleteTip || look.extractTip || look.editTip || look.editEnabled);
}

struct TicksCase {
    const char* name;
    AlbumSettings settings;
    QStringList ticked;
};

class OptionTicks : public ::testing::TestWithParam<TicksCase> {};

TEST_P(OptionTicks, TickTheItemsOfTheAlbumsSettings)
{
    EXPECT_EQ(ticked(optionMenuTicks(GetParam().settings)), GetParam().ticked);
}

// The first case mixes "true", "TRUE" and "True" to show that letter case does not matter. In the
// third, numbers outside a group's range leave the whole group without a tick, so no page layout
// or scan file type appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionTicks,
    ::testing::Values(
        TicksCase{"Defaults",
                  {"true", "TRUE", "True", "false", 0, 2, "true", 2, 0, 0, 6},
                  {"mnuDetails", "mnuOrderBYCd", "mnuPageLayout2", "mnuPageThumbnail", "mnuPrintFit",
                   "mnuPrintWithAnno", "mnuSaveAll", "mnuScanFileType_Jpg", "mnuWriteDoc"}},
        TicksCase{"PageOnlyNotepadByName",
                  {"true", "false", "false", "true", 1, 0, "false", 1, 1, 1, 3},
                  {"mnuOnePage", "mnuOrderByName", "mnuPageLayout1", "mnuPrintPixel", "mnuSaveTiffOnly",
                   "mnuScanFileType_Bmp", "mnuToolbar", "mnuWriteText"}},
        TicksCase{"NothingShownAndOutOfRangeValues",
                  {"false", "false", "", "", 2, 3, "", 0, 4, 2, 1},
                  {"mnuAskMe", "mnuOrderByDate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// As the case names show, shift is 1 for Shift, 2 for Ctrl and 4 for Alt; the target is a page
// button or menu item name, and empty for the other kinds.
struct KeyCase {
    const char* name;
    int key;
    int shift;
    short mode;
    bool textFocused;
    KeyCommand::Kind kind;
    const char* target;
};

class KeyDispatch : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDispatch, KeysRunPageMovesPictureMovesOrAnnotationDeletes)
{
    const KeyCase& c = GetParam();
    const KeyCommand command = keyCommand(c.key, c.shift, c.mode, c.textFocused);
    EXPECT_EQ(command.kind, c.kind);
    // A picture command is identified by its menu item, anything else by the name it carries,
    // which has to be empty for None and DeleteAnnotations.
    EXPECT_EQ(c.kind == KeyCommand::PictureCommand ? nameOf(command.item) : command.name, QLatin1String(c.target));
}

// Plain paging keys turn pages only while browsing, even from a text field. With Shift they move
// between pictures in any mode, but Shift+Home and Shift+End are left to a focused field, where
// they select text. Delete removes annotations only while modifying or adding and outside a field.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDispatch,
    ::testing::Values(KeyCase{"PageDownBrowsing", 34, 0, 4, false, KeyCommand::PageButton, "Next7"},
                      KeyCase{"PageUpBrowsingInAField", 33, 0, 4, true, KeyCommand::PageButton, "Prev7"},
                      KeyCase{"HomeBrowsing", 36, 0, 4, false, KeyCommand::PageButton, "First7"},
                      KeyCase{"EndBrowsing", 35, 0, 4, false, KeyCommand::PageButton, "Last7"},
                      KeyCase{"PageDownModifying", 34, 0, 1, false, KeyCommand::None, ""},
                      KeyCase{"CtrlPageDown", 34, 2, 4, false, KeyCommand::None, ""},
                      KeyCase{"AltPageDown", 34, 4, 4, false, KeyCommand::None, ""},
                      KeyCase{"ShiftPageDownAnyMode", 34, 1, 5, false, KeyCommand::PictureCommand, "mnuNext"},
                      KeyCase{"ShiftPageUp", 33, 1, 4, true, KeyCommand::PictureCommand, "mnuPrevious"},
                      KeyCase{"ShiftHome", 36, 1, 1, false, KeyCommand::PictureCommand, "mnuFirst"},
                      KeyCase{"ShiftEndInAField", 35, 1, 1, true, KeyCommand::None, ""},
                      KeyCase{"ShiftHomeInAField", 36, 1, 4, true, KeyCommand::None, ""},
                      KeyCase{"DeleteModifying", 46, 0, 1, false, KeyCommand::DeleteAnnotations, ""},
                      KeyCase{"ShiftDeleteAdding", 46, 1, 0, false, KeyCommand::DeleteAnnotations, ""},
                      KeyCase{"DeleteInAField", 46, 0, 1, true, KeyCommand::None, ""},
                      KeyCase{"DeleteBrowsing", 46, 0, 4, false, KeyCommand::None, ""},
                      KeyCase{"ArrowKey", 40, 0, 4, false, KeyCommand::None, ""},
                      KeyCase{"Escape", 27, 1, 4, false, KeyCommand::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlbumWindowRules, OnlyBrowsingOrAnEndingProgramMayClose)
{
    // The first argument says that the program is ending, which lets the window close even while a
    // page is being modified.
    EXPECT_TRUE(closeAllowed(false, 4));
    EXPECT_TRUE(closeAllowed(true, 1));
    for (short mode : {0, 1, 5})
        EXPECT_FALSE(closeAllowed(false, mode)) << mode;
}
