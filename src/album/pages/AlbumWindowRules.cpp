#include "album/pages/AlbumWindowRules.h"

#include <array>

#include <QStringList>

namespace albumwin {

namespace {

ItemStates states(std::initializer_list<const char*> names, bool on)
{
    ItemStates out;
    for (const char* n : names)
        out.push_back({QLatin1String(n), on});
    return out;
}

void append(ItemStates& to, const ItemStates& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::vector<ToolbarEntry> pageToolbarEntries(const QString& albumName)
{
    auto button = [](const char* key, const QString& tip, short width = 1) {
        return ToolbarEntry{QLatin1String(key), 0, QLatin1String(key), tip, width, false};
    };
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

QStringList zoomPresets()
{
    return {"25%", "50%", "75%", "100%", "200%", "400%"};
}

AttachmentLook attachmentLook(short format, short docType, const AttachmentImages& previous)
{
    AttachmentLook look;
    look.images = previous;
    AttachmentImages& img = look.images;

    // Stage 1: what a new attachment would be.
    if (format == 0) {
        img.add = QStringLiteral("Attach_New_Word1");
        img.remove = QStringLiteral("Attach_Delete_Word1");
        look.addTip = QStringLiteral("Create a new 'Word' attacment for this page");
        look.deleteTip = QStringLiteral("Delete 'Word' attacment for this page");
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
    if (browse && !hasPage)
        append(out, states({"PenTip", "Delete"}, false));
    return out;
}

ItemStates pictureToolbarState(short state)
{
    const bool browseOnly = state == cmdstate::Browse;
    const bool view = state == cmdstate::Browse || state == cmdstate::Edit;
    const bool edit = state == cmdstate::Edit;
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

EmptyBrowseState emptyBrowseState(bool hasPage, bool hasPicture)
{
    EmptyBrowseState out;
    if (!hasPage) {
        out.pageButtons =
            states({"kvx_print2", "MAIL01B", "DISKS04", "PenTip", "Delete", "First7", "Prev7", "Next7", "Last7"}, false);
        out.menuItems = states({"mnuSaveAs", "mnuPrintPage"}, false);
    }
    if (!hasPicture) {
        append(out.pictureButtons, states({"kvx_print2", "DISK04", "Select", "ZoomIn1", "ZoomOut1", "RotateLeft",
                                           "RotateRight", "PagePrevious1", "PageNext1", "Expand", "Copy", "Cut", "Paste"},
                                          false));
        append(out.menuItems,
               states({"mnuPrintThisPicture", "mnuSavePictureOrignal", "mnuFirst", "mnuPrevious", "mnuNext", "mnuLast",
                       "mnuLeft", "mnuRight", "mnuFlip", "mnuScaleToGray", "mnuHideAnnotation", "mnuCopyPage",
                       "mnuZoomIn", "mnuZoomOut", "mnuZoomToSelection", "mnuBestFit", "mnuFitHeight", "mnuFitWidth",
                       "mnuActual", "mnuCustom", "mnu25", "mnu50", "mnu75", "mnu100", "mnu200", "mnu400"},
                      false));
    }
    return out;
}

ItemStates noPictureMenuState()
{
    ItemStates out = states({"mnuUndo", "mnuRedo", "mnuCut", "mnuCopy", "mnuPaste", "mnuDelete", "mnuProperties",
                             "mnuCopyPage", "mnuHideAnnotation", "mnuBurnIn", "mnuNoTool", "mnuSelectPointer",
                             "mnuFreehand", "mnuHilight", "mnuStraightLine", "mnuHollowRect", "mnuFillRect",
                             "mnuTypedText", "mnuAttachNote", "mnuTextFromFile", "mnuStamp", "mnuShowTools"},
                            false);
    append(out, zoomMenuState(false));
    return out;
}

ItemStates annotationMenuState(short state)
{
    const bool edit = state == cmdstate::Edit;
    ItemStates out{{"mnuAnnotation", true}, {"mnuHideAnnotation", edit || state == cmdstate::Browse}};
    append(out, states({"mnuBurnIn", "mnuNoTool", "mnuSelectPointer", "mnuFreehand", "mnuHilight", "mnuStraightLine",
                        "mnuHollowRect", "mnuFillRect", "mnuTypedText", "mnuAttachNote", "mnuTextFromFile", "mnuStamp",
                        "mnuShowTools"},
                       edit));
    return out;
}

ItemStates fileMenuState(short state)
{
    const bool browse = state == cmdstate::Browse;
    ItemStates out{{"mnuFile", browse || state == cmdstate::Edit || state == cmdstate::Search}};
    append(out, states({"mnuSaveAs", "mnuPrintPage", "mnuExit", "mnuAddressBook", "mnuAuthentication"}, browse));
    return out;
}

ItemStates viewMenuState(short state)
{
    ItemStates out{{"mnuView", true}};
    append(out, states({"mnuScaleToGray", "mnuOnePage", "mnuThumbnail", "mnuPageThumbnail", "mnuDetails", "mnuToolbar",
                        "mnuPageLayout", "mnuPageLayout1", "mnuPageLayout2"},
                       state == cmdstate::Browse));
    return out;
}

ItemStates editMenuState(short state)
{
    ItemStates out{{"mnuEdit", true}};
    append(out, states({"mnuUndo", "mnuRedo", "mnuCut", "mnuCopy", "mnuPaste", "mnuDelete", "mnuProperties",
                        "mnuCopyPage"},
                       state == cmdstate::Edit));
    return out;
}

ItemStates pictureMenuState(short state, const PictureFacts& facts)
{
    const bool image = facts.imageShown;
    const bool several = image && facts.pageCount > 1;
    const bool modifying = state == cmdstate::Edit && facts.mode != 0;
    ItemStates out{{"mnuPicture", true}};
    append(out, states({"mnuFirst", "mnuLast", "mnuNext", "mnuPrevious"}, several));
    append(out, states({"mnuPrintThisPicture", "mnuSavePictureOrignal"}, state == cmdstate::Browse));
    append(out, states({"mnuLeft", "mnuRight", "mnuFlip"}, image));
    append(out, states({"mnuInsertPicture", "mnuAppendPicture", "mnuDeletePicture"}, modifying));
    append(out, states({"mnuNewBlankPicture", "mnuLoadPicture", "mnuScan"}, false));
    append(out, states({"mnuConvert"}, modifying));
    return out;
}

ItemStates zoomMenuState(bool enabled)
{
    ItemStates out{{"mnuZoom", true}};
    append(out, states({"mnuZoomIn", "mnuZoomOut", "mnuBestFit", "mnuFitHeight", "mnuFitWidth", "mnuZoomToSelection",
                        "mnuActual", "mnuCustom", "mnu25", "mnu50", "mnu75", "mnu100", "mnu200", "mnu400"},
                       enabled));
    return out;
}

ItemStates optionsMenuState(bool e, bool writeAllowed)
{
    return {
        {"mnuOptions", true},         {"nmuOptionThumbnail", e},
        {"mnuStorage", e && writeAllowed}, {"mnuPrintOption", e},
        {"mnuStartZoom", e},          {"mnuWriteUp", e && writeAllowed},
        {"mnuDateFormat", e},         {"mnuSelectScanner", e},
        {"mnu_ScanOptions", e && writeAllowed}, {"mnuOrderBy", e},
    };
}

bool isTrue(const QString& setting)
{
    return setting.toLower() == QLatin1String("true");
}

ItemStates optionMenuTicks(const AlbumSettings& s)
{
    ItemStates out;
    const bool page = isTrue(s.showPage), thumb = isTrue(s.showThumb);
    if (page && thumb)
        out = {{"mnuPageThumbnail", true}, {"mnuOnePage", false}, {"mnuThumbnail", false}};
    else if (page)
        out = {{"mnuPageThumbnail", false}, {"mnuOnePage", true}, {"mnuThumbnail", false}};
    else if (thumb)
        out = {{"mnuPageThumbnail", false}, {"mnuOnePage", false}, {"mnuThumbnail", true}};

    out.push_back({"mnuDetails", isTrue(s.showDetails)});
    out.push_back({"mnuToolbar", isTrue(s.showToolbar2)});

    append(out, states({"mnuSaveAll", "mnuSaveTiffOnly", "mnuAskMe"}, false));
    if (s.saveOption >= 0 && s.saveOption <= 2)
        out.push_back({QLatin1String(std::array{"mnuSaveAll", "mnuSaveTiffOnly", "mnuAskMe"}[size_t(s.saveOption)]), true});

    if (s.printFormat >= 0 && s.printFormat <= 2) {
        const char* items[] = {"mnuPrintPixel", "mnuPrintInch", "mnuPrintFit"};
        for (short i = 0; i < 3; ++i)
            out.push_back({QLatin1String(items[i]), i == s.printFormat});
    }
    out.push_back({"mnuPrintWithAnno", isTrue(s.printAnnotation)});

    if (s.layout == 1)
        out.push_back({"mnuPageLayout1", true});
    else if (s.layout == 2)
        out.push_back({"mnuPageLayout2", true});

    if (s.writeUpFormat == 0 || s.writeUpFormat == 1) {
        out.push_back({"mnuWriteDoc", s.writeUpFormat == 0});
        out.push_back({"mnuWriteText", s.writeUpFormat == 1});
    }

    append(out, states({"mnuOrderBYCd", "mnuOrderByName", "mnuOrderByDate"}, false));
    if (s.orderBy >= 0 && s.orderBy <= 2)
        out.push_back({QLatin1String(std::array{"mnuOrderBYCd", "mnuOrderByName", "mnuOrderByDate"}[size_t(s.orderBy)]), true});

    append(out, states({"mnuScanFileType_Jpg", "mnuScanFileType_Bmp"}, false));
    if (s.scanFileType == 3)
        out.push_back({"mnuScanFileType_Bmp", true});
    else if (s.scanFileType == 6)
        out.push_back({"mnuScanFileType_Jpg", true});
    return out;
}

bool closeAllowed(bool endingProgram, short mode)
{
    return endingProgram || mode == 4;
}

KeyCommand keyCommand(int keyCode, int shift, short mode, bool textFocused)
{
    const bool shiftHeld = shift & 1;
    const bool plain = (shift & 7) == 0;
    struct Move {
        int code;
        const char* picture;
        const char* page;
    };
    static const Move moves[] = {
        {33, "mnuPrevious", "Prev7"},
        {34, "mnuNext", "Next7"},
        {35, "mnuLast", "Last7"},
        {36, "mnuFirst", "First7"},
    };
    for (const Move& m : moves) {
        if (m.code != keyCode)
            continue;
        if (shiftHeld) {
            // Shift+Home/End select text in a text field; the picture stays.
            if (textFocused && (keyCode == 35 || keyCode == 36))
                return {};
            return {KeyCommand::PictureCommand, QLatin1String(m.picture)};
        }
        if (plain && mode == 4)
            return {KeyCommand::PageButton, QLatin1String(m.page)};
        return {};
    }
    if (keyCode == 46 && (mode == 0 || mode == 1) && !textFocused)
        return {KeyCommand::DeleteAnnotations, {}};
    return {};
}

bool pageCommandSounds(const QString& key)
{
    static const QStringList keys = {"Add3",          "PenTip",         "Close1",          "ThumsUp",
                                     "Binoculr",      "DISKS04",        "WriteUpAttach",   "WriteUpEditName",
                                     "WriteUpAddName", "WriteUpExtractName"};
    return keys.contains(key);
}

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
