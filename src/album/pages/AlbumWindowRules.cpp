/*
 * Works out, from state codes, page and picture facts and stored settings, what the album window
 * shows and enables, without touching a widget. Most results are flat lists of an item and a flag,
 * built by small helpers that give one flag to a group and join the groups in order. A caller
 * applies a list from front to back, so the later of two entries for one item decides, which the
 * menu ticks rely on. Item names in the enabled lists must match keys in the two toolbar tables.
 * No state is kept between calls except constant tables; attachment images are passed in and
 * handed back.
 */
#include "album/pages/AlbumWindowRules.h"

#include <array>

#include <QStringList>

namespace albumwin {

namespace {

using A = AlbumMenuActions;

// Pairs one flag with a whole group of toolbar keys and keeps their order. The names are read as
// Latin-1, so keys must stay within that character set.
ItemStates states(std::initializer_list<const char*> names, bool on)
{
    ItemStates out;
    for (const char* n : names)
        out.push_back({QLatin1String(n), on});
    return out;
}

// The menu counterpart of states(). Items are addresses of AlbumMenuActions members, so a list can
// be built and compared with no menu object at hand.
MenuStates menus(std::initializer_list<MenuItem> items, bool on)
{
    MenuStates out;
    for (MenuItem i : items)
        out.push_back({i, on});
    return out;
}

// Serves both list types. The two arguments must be different vectors, because inserting a
// vector's own range into itself is undefined.
template <typename States>
void append(States& to, const States& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// The position in the list is the position on the toolbar. Keys are unique only within one
// toolbar: "Add3" is a new page here but appends a picture in pictureToolbarEntries(), so a key
// must be looked up together with its toolbar.
std::vector<ToolbarEntry> pageToolbarEntries(const QString& albumName)
{
    auto button = [](const char* key, const QString& tip, short width = 1) {
        // The key doubles as the image name, so renaming a key also changes which picture is
        // looked for.
        return ToolbarEntry{QLatin1String(key), 0, QLatin1String(key), tip, width, false};
    };
    // These buttons start without an image because the right one depends on the attachment format,
    // which attachmentLook() decides later. "WriteUpAttach" brings its own tip, since
    // attachmentLook() has none to give it.
    auto attachment = [](const char* key, const QString& tip = {}) {
        return ToolbarEntry{QLatin1String(key), 0, QString(), tip, 1, false};
    };
    return {
        button("Close1", QStringLiteral("Close the '") + albumName + QStringLiteral("' album!")),
        button("kvx_print2", QStringLiteral("Print all pictures in this page.")),
        button("MAIL01B", QStringLiteral("Email This Page")),
        button("SECUR02B", QStringLiteral("Set security options for '") + albumName + QStringLiteral("'")),
        button("DISKS04", QStringLiteral("Save this page to file (TIFF format)")),
        ToolbarEntry{QStringLiteral("SEP"), 3, {}, {}, 0, false},
        button("First7", QStringLiteral("First page")),
        button("Prev7", QStringLiteral("Previous page")),
        button("Next7", QStringLiteral("Next page")),
        button("Last7", QStringLiteral("Last page")),
        button("Add3", QStringLiteral("New page")),
        button("Delete", QStringLiteral("Delete page")),
        button("PenTip", QStringLiteral("Modify page")),
        button("OPENFOLD1", QStringLiteral("Load an image file into current page"), 2),
        attachment("WriteUpExtractName"),
        attachment("WriteUpEditName"),
        attachment("WriteUpAttach", QStringLiteral("Attach a file to this page")),
        attachment("WriteUpAddName"),
        attachment("WriteUpDeleteName"),
        button("ThumsUp", QStringLiteral("Save changes to this page")),
        button("ThumsDn", QStringLiteral("Cancel changes")),
        ToolbarEntry{QString(), 3, {}, {}, 0, false},
        button("Binoculr", QStringLiteral("Search for a page")),
        button("Binoculr_Start1", QStringLiteral("Start searching")),
        button("Binoculr_Cancel1", QStringLiteral("Cancel search")),
        ToolbarEntry{QStringLiteral("Erase03"), 0, {}, {}, 0, true},
    };
}

std::vector<ToolbarEntry> pictureToolbarEntries()
{
    struct Row {
        const char* key;
        const char* tip;
    };
    // A null tip is what marks a row as a separator, not its key: "SEP" and "" rows are treated
    // alike. A real button therefore needs a tip, and the separators with an empty key cannot be
    // told apart by key.
    static const Row rows[] = {
        {"Add2", "Insert a picture before current picture"},
        {"Add3", "Append a picture after the last picture"},
        {"Delete", "Delete current picture from this page"},
        {"Palm", "Cancel Insert/Append operation!"},
        {"New_File", "Add a new blank picture to this page"},
        {"OPENFOLD1", "Insert/append into this page from existing image file"},
        {"Scanner", "Scan and insert/append into current image"},
        {"SEP", nullptr},
        {"kvx_print2", "Print this picture"},
        {"DISK04", "Save this picture to file (In orignal format)"},
        {"", nullptr},
        {"Annotation", "Annotation Toolbar"},
        {"Select", "Select"},
        {"", nullptr},
        {"Copy", "Copy selection"},
        {"Cut", "Cut selection"},
        {"Paste", "Paste selection"},
        {"", nullptr},
        {"ZoomIn1", "Zoom In!"},
        {"ZoomOut1", "Zoom Out!"},
        {"", nullptr},
        {"RotateLeft", "Rotate Left"},
        {"RotateRight", "Rotate Right"},
        {"PagePrevious1", "Get previous picture"},
        {"PageNext1", "Get next picture."},
        {"ARW08UP", "Move this picture up."},
        {"ARW08DN", "Move this picture down."},
        {"", nullptr},
        {"Expand", "Show Large Picture"},
    };
    std::vector<ToolbarEntry> out;
    for (const Row& r : rows) {
        if (!r.tip)
            out.push_back({QLatin1String(r.key), 3, {}, {}, 0, false});
        else
            out.push_back({QLatin1String(r.key), 0, QLatin1String(r.key), QLatin1String(r.tip), 1, false});
    }
    return out;
}

// The same six percentages appear as the items mnu25 to mnu400 in zoomMenuState().
QStringList zoomPresets()
{
    return {"25%", "50%", "75%", "100%", "200%", "400%"};
}

// Runs in two stages, where the second overwrites what the first set for the same button. With
// format 0 and docType 1, stage 1 sets everything for Word, then stage 2 turns edit, delete and
// extract to Notepad. Only the add button stays Word, as it speaks of a new attachment and the
// others of the present one.
AttachmentLook attachmentLook(short format, short docType, const AttachmentImages& previous)
{
    AttachmentLook look;
    // Starting from the earlier images means that a code no branch handles leaves them alone. With
    // format 2 and docType -1 all four images come back unchanged and only editEnabled is set.
    look.images = previous;
    AttachmentImages& img = look.images;

    // Stage 1: what a new attachment would be.
    if (format == 0) {
        img.add = QStringLiteral("Attach_New_Word1");
        img.remove = QStringLiteral("Attach_Delete_Word1");
        look.addTip = QStringLiteral("Create a new 'Word' attacment for this page");
        look.deleteTip = QStringLiteral("Delete 'Word' attacment for this page");
        // Only the tip of the extract button is set in this stage. Its image comes from stage 2,
        // so on a page without an attachment it keeps the earlier image.
        look.extractTip = QStringLiteral("Extract 'Word' attacment to a '*.doc' file");
    } else if (format == 1) {
        img.add = QStringLiteral("Attach_New_Notepad1");
        img.remove = QStringLiteral("Attach_Delete_Notepad1");
        look.addTip = QStringLiteral("Create a new 'Notepad' attachment for this page");
        look.deleteTip = QStringLiteral("Delete 'Notepad' attachment for this page");
        look.extractTip = QStringLiteral("Extract 'Notepad' attachment to a '*.txt' file");
    }

    // Stage 2: the attachment the page has.
    if (docType == 0) {
        img.edit = QStringLiteral("Attach_Word1");
        img.remove = QStringLiteral("Attach_Delete_Word1");
        img.extract = QStringLiteral("Attach_Extract_Word1");
        look.editTip = QStringLiteral("View/Edit the 'Word' attachment for this page");
        look.deleteTip = QStringLiteral("Delete 'Word' attacment for this page");
        look.extractTip = QStringLiteral("Extract 'Word' attacment to a '*.doc' file");
        look.editEnabled = true;
    } else if (docType == 1) {
        img.edit = QStringLiteral("Attach_Notepad1");
        img.remove = QStringLiteral("Attach_Delete_Notepad1");
        img.extract = QStringLiteral("Attach_Extract_Notepad1");
        look.editTip = QStringLiteral("View/Edit the 'Notepad' attachment for this page");
        look.deleteTip = QStringLiteral("Delete 'Notepad' attachment for this page");
        look.extractTip = QStringLiteral("Extract 'Notepad' attachment to a '*.txt' file");
        // docType -1 means the page has no attachment. The edit button still takes the look of the
        // chosen format but is turned off. Any other unknown docType leaves editEnabled empty, so
        // the button stays as it was.
        look.editEnabled = true;
    } else if (docType == -1) {
        if (format == 0) {
            img.edit = QStringLiteral("Attach_Word1");
            look.editTip = QStringLiteral("Edit the existing 'Word' attachment for this page");
        } else if (format == 1) {
            img.edit = QStringLiteral("Attach_Notepad1");
            look.editTip = QStringLiteral("Edit the existing 'Notepad' attachment for this page");
        }
        look.editEnabled = false;
    }
    return look;
}

// Only Browse and Edit turn anything on; in the other states all nine entries are off. In Edit, a
// page without a write-up gets add and attach, and one with a write-up gets view, extract and
// delete, so the two sets are never on together.
ItemStates pageToolbarState(short state, bool hasWriteUp, bool hasPage)
{
    const bool browse = state == cmdstate::Browse;
    const bool edit = state == cmdstate::Edit;
    const bool view = (browse || edit) && hasWriteUp;
    ItemStates out{
        {"SECUR02B", browse},
        {"OPENFOLD1", edit},
        {"DISKS04", browse},
        {"MAIL01B", browse},
        {"WriteUpEditName", view},
        {"WriteUpExtractName", view},
        {"WriteUpAddName", edit && !hasWriteUp},
        {"WriteUpAttach", edit && !hasWriteUp},
        {"WriteUpDeleteName", edit && hasWriteUp},
    };
    // "PenTip" and "Delete" are listed only in this case and only as off. In other cases they keep
    // their current state, so a page appearing again does not turn them on through this list.
    if (browse && !hasPage)
        append(out, states({"PenTip", "Delete"}, false));
    return out;
}

// Gives each button a value in every state, so no button keeps a setting from the state before. In
// Search no group applies and all are off.
ItemStates pictureToolbarState(short state)
{
    const bool browseOnly = state == cmdstate::Browse;
    const bool view = state == cmdstate::Browse || state == cmdstate::Edit;
    const bool edit = state == cmdstate::Edit;
    // In these two states the user is choosing where a picture comes from, so the source buttons
    // and the cancel button "Palm" are on while insert, append and delete are off. In Edit it is
    // the other way round.
    const bool source = state == cmdstate::NewPage || state == cmdstate::Source;
    ItemStates out;
    append(out, states({"New_File", "OPENFOLD1", "Scanner"}, source));
    append(out, states({"Add2", "Add3", "Delete"}, edit));
    append(out, states({"Palm"}, source));
    append(out, states({"Copy", "Cut", "Paste", "ARW08UP", "ARW08DN", "Annotation"}, edit));
    append(out, states({"kvx_print2", "DISK04"}, browseOnly));
    append(out, states({"Select", "ZoomIn1", "ZoomOut1", "RotateLeft", "RotateRight", "PagePrevious1", "PageNext1"}, view));
    append(out, states({"Expand"}, browseOnly));
    return out;
}

// Must be applied after the normal browse lists, which would otherwise turn the same items on
// again. With both arguments true the three lists are empty and applying them changes nothing.
EmptyBrowseState emptyBrowseState(bool hasPage, bool hasPicture)
{
    EmptyBrowseState out;
    // The two facts are tested separately: a missing page does not imply a missing picture. For an
    // empty album both must be passed as false, or the picture commands stay on.
    if (!hasPage) {
        out.pageButtons =
            states({"kvx_print2", "MAIL01B", "DISKS04", "PenTip", "Delete", "First7", "Prev7", "Next7", "Last7"}, false);
        out.menuItems = menus({&A::mnuSaveAs, &A::mnuPrintPage}, false);
    }
    if (!hasPicture) {
        append(out.pictureButtons, states({"kvx_print2", "DISK04", "Select", "ZoomIn1", "ZoomOut1", "RotateLeft",
                                           "RotateRight", "PagePrevious1", "PageNext1", "Expand", "Copy", "Cut", "Paste"},
                                          false));
        append(out.menuItems,
               menus({&A::mnuPrintThisPicture, &A::mnuSavePictureOrignal, &A::mnuFirst, &A::mnuPrevious, &A::mnuNext,
                      &A::mnuLast, &A::mnuLeft, &A::mnuRight, &A::mnuFlip, &A::mnuScaleToGray, &A::mnuHideAnnotation,
                      &A::mnuCopyPage, &A::mnuZoomIn, &A::mnuZoomOut, &A::mnuZoomToSelection, &A::mnuBestFit,
                      &A::mnuFitHeight, &A::mnuFitWidth, &A::mnuActual, &A::mnuCustom, &A::mnu25, &A::mnu50, &A::mnu75,
                      &A::mnu100, &A::mnu200, &A::mnu400},
                     false));
    }
    return out;
}

// Repeats the items of editMenuState() and annotationMenuState() below their headings, so an item
// added to either list has to be added here as well to be off while there is no picture.
MenuStates noPictureMenuState()
{
    MenuStates out = menus({&A::mnuUndo, &A::mnuRedo, &A::mnuCut, &A::mnuCopy, &A::mnuPaste, &A::mnuDelete,
                            &A::mnuProperties, &A::mnuCopyPage, &A::mnuHideAnnotation, &A::mnuBurnIn, &A::mnuNoTool,
                            &A::mnuSelectPointer, &A::mnuFreehand, &A::mnuHilight, &A::mnuStraightLine,
                            &A::mnuHollowRect, &A::mnuFillRect, &A::mnuTypedText, &A::mnuAttachNote,
                            &A::mnuTextFromFile, &A::mnuStamp, &A::mnuShowTools},
                           false);
    // This part still holds mnuZoom as on: the heading can be opened, and the items below it are
    // off.
    append(out, zoomMenuState(false));
    return out;
}

// The heading stays on in each state. Hiding marks is also possible in Browse, but the drawing
// tools need Edit, and burning in needs Edit with marks in view.
MenuStates annotationMenuState(short state, bool marksShown)
{
    const bool edit = state == cmdstate::Edit;
    MenuStates out{{&A::mnuAnnotation, true},
                   {&A::mnuHideAnnotation, edit || state == cmdstate::Browse},
                   {&A::mnuBurnIn, edit && marksShown}};
    append(out, menus({&A::mnuNoTool, &A::mnuSelectPointer, &A::mnuFreehand, &A::mnuHilight,
                       &A::mnuStraightLine, &A::mnuHollowRect, &A::mnuFillRect, &A::mnuTypedText, &A::mnuAttachNote,
                       &A::mnuTextFromFile, &A::mnuStamp, &A::mnuShowTools},
                      edit));
    return out;
}

// Here the heading itself can go off: in NewPage and Source the whole menu is closed. In Edit and
// Search it opens, but the items listed here are off.
MenuStates fileMenuState(short state)
{
    const bool browse = state == cmdstate::Browse;
    MenuStates out{{&A::mnuFile, browse || state == cmdstate::Edit || state == cmdstate::Search}};
    append(out,
           menus({&A::mnuSaveAs, &A::mnuPrintPage, &A::mnuExit, &A::mnuAddressBook, &A::mnuAuthentication}, browse));
    return out;
}

MenuStates viewMenuState(short state)
{
    MenuStates out{{&A::mnuView, true}};
    append(out, menus({&A::mnuScaleToGray, &A::mnuOnePage, &A::mnuThumbnail, &A::mnuPageThumbnail, &A::mnuDetails,
                       &A::mnuToolbar, &A::mnuPageLayout, &A::mnuPageLayout1, &A::mnuPageLayout2},
                      state == cmdstate::Browse));
    return out;
}

// Depends on the state alone. Whether there is a selection, or something to undo or paste, is not
// considered here.
MenuStates editMenuState(short state)
{
    MenuStates out{{&A::mnuEdit, true}};
    append(out, menus({&A::mnuUndo, &A::mnuRedo, &A::mnuCut, &A::mnuCopy, &A::mnuPaste, &A::mnuDelete,
                       &A::mnuProperties, &A::mnuCopyPage},
                      state == cmdstate::Edit));
    return out;
}

MenuStates pictureMenuState(short state, const PictureFacts& facts)
{
    const bool image = facts.imageShown;
    // Moving between pictures needs an image in view and at least two pictures. A count of 3 with
    // no image shown still gives off, as does a count of 1.
    const bool several = image && facts.pageCount > 1;
    // Mode 0 is a new page being added, as closeRefusal() words it. Insert, append and delete need
    // a page that already exists, so the Edit state alone is not enough.
    const bool modifying = state == cmdstate::Edit && facts.mode != 0;
    MenuStates out{{&A::mnuPicture, true}};
    append(out, menus({&A::mnuFirst, &A::mnuLast, &A::mnuNext, &A::mnuPrevious}, several));
    // Follows the state only, not whether an image is shown. When browsing without a picture,
    // emptyBrowseState() turns these two off afterwards.
    append(out, menus({&A::mnuPrintThisPicture, &A::mnuSavePictureOrignal}, state == cmdstate::Browse));
    append(out, menus({&A::mnuLeft, &A::mnuRight, &A::mnuFlip}, image));
    append(out, menus({&A::mnuInsertPicture, &A::mnuAppendPicture, &A::mnuDeletePicture}, modifying));
    // Off in every state, so a call also cancels an earlier enabling of these items. Code that
    // offers them has to set them after applying this list.
    append(out, menus({&A::mnuNewBlankPicture, &A::mnuLoadPicture, &A::mnuScan}, false));
    append(out, menus({&A::mnuConvert}, modifying));
    return out;
}

// The flag governs the items, not the heading, which stays on even when `enabled` is false.
MenuStates zoomMenuState(bool enabled)
{
    MenuStates out{{&A::mnuZoom, true}};
    append(out, menus({&A::mnuZoomIn, &A::mnuZoomOut, &A::mnuBestFit, &A::mnuFitHeight, &A::mnuFitWidth,
                       &A::mnuZoomToSelection, &A::mnuActual, &A::mnuCustom, &A::mnu25, &A::mnu50, &A::mnu75,
                       &A::mnu100, &A::mnu200, &A::mnu400},
                      enabled));
    return out;
}

// Storage, write-up and scan options need write permission as well as `e`. With `e` true and
// writeAllowed false those three are off and the other items stay on.
MenuStates optionsMenuState(bool e, bool writeAllowed)
{
    return {
        {&A::mnuOptions, true},         {&A::nmuOptionThumbnail, e},
        {&A::mnuStorage, e && writeAllowed}, {&A::mnuPrintOption, e},
        {&A::mnuStartZoom, e},          {&A::mnuWriteUp, e && writeAllowed},
        {&A::mnuDateFormat, e},         {&A::mnuSelectScanner, e},
        {&A::mnu_ScanOptions, e && writeAllowed}, {&A::mnuOrderBy, e},
    };
}

// Case is ignored but nothing is trimmed or converted: "TRUE" counts, while " true", "1" and an
// empty setting do not.
bool isTrue(const QString& setting)
{
    return setting.toLower() == QLatin1String("true");
}

// The groups treat an unusable setting differently: some are cleared first and end with no tick,
// others add no entry and leave the menu as it stood. Keep this difference in mind when moving a
// clearing step.
MenuStates optionMenuTicks(const AlbumSettings& s)
{
    MenuStates out;
    const bool page = isTrue(s.showPage), thumb = isTrue(s.showThumb);
    // The three items exclude each other, so each case sets all of them. If both settings are
    // false no entry is added and the present ticks stay.
    if (page && thumb)
        out = {{&A::mnuPageThumbnail, true}, {&A::mnuOnePage, false}, {&A::mnuThumbnail, false}};
    else if (page)
        out = {{&A::mnuPageThumbnail, false}, {&A::mnuOnePage, true}, {&A::mnuThumbnail, false}};
    else if (thumb)
        out = {{&A::mnuPageThumbnail, false}, {&A::mnuOnePage, false}, {&A::mnuThumbnail, true}};

    out.push_back({&A::mnuDetails, isTrue(s.showDetails)});
    out.push_back({&A::mnuToolbar, isTrue(s.showToolbar2)});

    // Clears the group, then ticks one. For saveOption 1 the list holds three off entries followed
    // by mnuSaveTiffOnly on, and the last one wins. The range test also guards the array index; a
    // value such as 3 leaves the group without a tick.
    append(out, menus({&A::mnuSaveAll, &A::mnuSaveTiffOnly, &A::mnuAskMe}, false));
    if (s.saveOption >= 0 && s.saveOption <= 2)
        out.push_back({std::array{&A::mnuSaveAll, &A::mnuSaveTiffOnly, &A::mnuAskMe}[size_t(s.saveOption)], true});

    // Unlike the save group, clearing happens inside the range test, so a value outside 0 to 2
    // leaves these three ticks untouched.
    if (s.printFormat >= 0 && s.printFormat <= 2) {
        const MenuItem items[] = {&A::mnuPrintPixel, &A::mnuPrintInch, &A::mnuPrintFit};
        for (short i = 0; i < 3; ++i)
            out.push_back({items[i], i == s.printFormat});
    }
    out.push_back({&A::mnuPrintWithAnno, isTrue(s.printAnnotation)});

    // Only the chosen layout is ticked and the other is not cleared, so this relies on both being
    // unticked beforehand.
    if (s.layout == 1)
        out.push_back({&A::mnuPageLayout1, true});
    else if (s.layout == 2)
        out.push_back({&A::mnuPageLayout2, true});

    if (s.writeUpFormat == 0 || s.writeUpFormat == 1) {
        out.push_back({&A::mnuWriteDoc, s.writeUpFormat == 0});
        out.push_back({&A::mnuWriteText, s.writeUpFormat == 1});
    }

    // Same pattern as the save group: clear first, then let a later entry tick the chosen order.
    append(out, menus({&A::mnuOrderBYCd, &A::mnuOrderByName, &A::mnuOrderByDate}, false));
    if (s.orderBy >= 0 && s.orderBy <= 2)
        out.push_back({std::array{&A::mnuOrderBYCd, &A::mnuOrderByName, &A::mnuOrderByDate}[size_t(s.orderBy)], true});

    append(out, menus({&A::mnuScanFileType_Jpg, &A::mnuScanFileType_Bmp}, false));
    // These are stored codes, not positions, so they are compared one by one and cannot index an
    // array. A value other than 3 or 6 leaves both items unticked.
    if (s.scanFileType == 3)
        out.push_back({&A::mnuScanFileType_Bmp, true});
    else if (s.scanFileType == 6)
        out.push_back({&A::mnuScanFileType_Jpg, true});
    return out;
}

// Mode 4 is Browse, with no record work open. The end of the program overrides each mode, so
// unsaved work does not hold it up here.
bool closeAllowed(bool endingProgram, short mode)
{
    return endingProgram || mode == 4;
}

// An empty text means only that there is no message, not that closing is allowed: for mode 7
// closeAllowed(false, 7) is false and this returns nothing. The decision belongs to
// closeAllowed().
QString closeRefusal(short mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("A new page is being added. Save it or cancel it, then close the album.");
    case 1:
        return QStringLiteral("This page is being modified. Save or cancel the changes, then close the album.");
    case 5:
        return QStringLiteral("A search is in progress. Cancel the search, then close the album.");
    default:
        return {};
    }
}

// Codes 33 to 36 are Page Up, Page Down, End and Home and 46 is Delete in Windows virtual-key
// numbering, so a Qt::Key value has to be converted first. For code 34, Shift gives the menu item
// mnuNext, no modifier in mode 4 gives the page button "Next7", and Ctrl alone gives nothing.
KeyCommand keyCommand(int keyCode, int shift, short mode, bool textFocused)
{
    // Tests the Shift bit alone, so Ctrl+Shift also moves between pictures, whereas `plain`
    // demands that Shift, Ctrl and Alt are all up.
    const bool shiftHeld = shift & 1;
    const bool plain = (shift & 7) == 0;
    struct Move {
        int code;
        MenuItem picture;
        const char* page;
    };
    static const Move moves[] = {
        {33, &A::mnuPrevious, "Prev7"},
        {34, &A::mnuNext, "Next7"},
        {35, &A::mnuLast, "Last7"},
        {36, &A::mnuFirst, "First7"},
    };
    for (const Move& m : moves) {
        if (m.code != keyCode)
            continue;
        if (shiftHeld) {
            // Shift+Home/End select text in a text field; the picture stays.
            if (textFocused && (keyCode == 35 || keyCode == 36))
                return {};
            // Returned in any mode, and without knowing whether the menu item is enabled at the
            // moment.
            return {KeyCommand::PictureCommand, m.picture, {}};
        }
        // Changing the page is limited to browsing, since in other modes a record may be half
        // edited. Text focus plays no part in this test.
        if (plain && mode == 4)
            return {KeyCommand::PageButton, nullptr, QLatin1String(m.page)};
        return {};
    }
    // Needs a page being added or modified. Modifiers are not looked at, so Shift+Delete acts the
    // same as Delete.
    if (keyCode == 46 && (mode == 0 || mode == 1) && !textFocused)
        return {KeyCommand::DeleteAnnotations, nullptr, {}};
    return {};
}

// Keys are compared exactly, including case, and an unlisted key such as "ThumsDn" is silent.
bool pageCommandSounds(const QString& key)
{
    static const QStringList keys = {"Add3",          "PenTip",         "Close1",          "ThumsUp",
                                     "Binoculr",      "DISKS04",        "WriteUpAttach",   "WriteUpEditName",
                                     "WriteUpAddName", "WriteUpExtractName"};
    return keys.contains(key);
}

// Ask before running the command: the result 2 for the two move buttons asks for a sound that
// comes first, which would be too late to learn afterwards.
int pictureCommandSound(const QString& key)
{
    static const QStringList after = {"Add2", "Add3", "Palm", "ZoomIn1", "ZoomOut1", "RotateLeft", "RotateRight"};
    if (after.contains(key))
        return 1;
    if (key == QLatin1String("ARW08UP") || key == QLatin1String("ARW08DN"))
        return 2;
    return 0;
}

}  // namespace albumwin
