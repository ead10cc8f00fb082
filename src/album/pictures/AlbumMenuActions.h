#pragma once

// The album window's menus and menu items as typed members. `AlbumMenus` (album/pages) makes
// every one of them, once, and gives each the member's name as its objectName; a menu is here as
// its own item (QAction::menu() gives the menu). Code reaches an item by member, so a misspelt
// item does not compile; tests and the action tables may still find an item by its name.

class QAction;

struct AlbumMenuActions {
    // File
    QAction* mnuFile = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrintPage = nullptr;
    QAction* mnuAuthentication = nullptr;
    QAction* mnuAddressBook = nullptr;
    QAction* mnuExit = nullptr;

    // Edit (also the picture's right-click menu)
    QAction* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuProperties = nullptr;
    QAction* mnuSelect = nullptr;
    QAction* mnuDrag = nullptr;
    QAction* mnuSep17 = nullptr;
    QAction* mnuCopyPage = nullptr;

    // View
    QAction* mnuView = nullptr;
    QAction* mnuOnePage = nullptr;
    QAction* mnuThumbnail = nullptr;
    QAction* mnuPageThumbnail = nullptr;
    QAction* mnuDetails = nullptr;
    QAction* mnuToolbar = nullptr;
    QAction* mnuPageLayout = nullptr;
    QAction* mnuPageLayout1 = nullptr;
    QAction* mnuPageLayout2 = nullptr;
    QAction* mnuScaleToGray = nullptr;

    // Picture
    QAction* mnuPicture = nullptr;
    QAction* mnuFirst = nullptr;
    QAction* mnuPrevious = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuLast = nullptr;
    QAction* mnuInsertPicture = nullptr;
    QAction* mnuAppendPicture = nullptr;
    QAction* mnuDeletePicture = nullptr;
    QAction* mnuNewBlankPicture = nullptr;
    QAction* mnuLoadPicture = nullptr;
    QAction* mnuScan = nullptr;
    QAction* mnuLeft = nullptr;
    QAction* mnuRight = nullptr;
    QAction* mnuFlip = nullptr;
    QAction* mnuConvert = nullptr;
    QAction* mnuPrintThisPicture = nullptr;
    QAction* mnuSavePictureOrignal = nullptr;

    // Annotation
    QAction* mnuAnnotation = nullptr;
    QAction* mnuHideAnnotation = nullptr;
    QAction* mnuBurnIn = nullptr;
    QAction* mnuNoTool = nullptr;
    QAction* mnuSelectPointer = nullptr;
    QAction* mnuFreehand = nullptr;
    QAction* mnuHilight = nullptr;
    QAction* mnuStraightLine = nullptr;
    QAction* mnuHollowRect = nullptr;
    QAction* mnuFillRect = nullptr;
    QAction* mnuTypedText = nullptr;
    QAction* mnuAttachNote = nullptr;
    QAction* mnuTextFromFile = nullptr;
    QAction* mnuStamp = nullptr;
    QAction* mnuShowTools = nullptr;

    // Zoom
    QAction* mnuZoom = nullptr;
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;
    QAction* mnuZoomToSelection = nullptr;
    QAction* mnuFitHeight = nullptr;
    QAction* mnuFitWidth = nullptr;
    QAction* mnuBestFit = nullptr;
    QAction* mnuActual = nullptr;
    QAction* mnu25 = nullptr;
    QAction* mnu50 = nullptr;
    QAction* mnu75 = nullptr;
    QAction* mnu100 = nullptr;
    QAction* mnu200 = nullptr;
    QAction* mnu400 = nullptr;
    QAction* mnuCustom = nullptr;

    // Options
    QAction* mnuOptions = nullptr;
    QAction* nmuOptionThumbnail = nullptr;
    QAction* mnuThumbSize = nullptr;
    QAction* mnuThumbBgcolor = nullptr;
    QAction* mnuThumbCaptionColor = nullptr;
    QAction* mnuStorage = nullptr;
    QAction* mnuSaveTiffOnly = nullptr;
    QAction* mnuSaveAll = nullptr;
    QAction* mnuAskMe = nullptr;
    QAction* mnuPrintOption = nullptr;
    QAction* mnuPrintWithAnno = nullptr;
    QAction* mnuPrintFormat = nullptr;
    QAction* mnuPrintPixel = nullptr;
    QAction* mnuPrintInch = nullptr;
    QAction* mnuPrintFit = nullptr;
    QAction* mnuStartZoom = nullptr;
    QAction* mnuWriteUp = nullptr;
    QAction* mnuWriteText = nullptr;
    QAction* mnuWriteDoc = nullptr;
    QAction* mnuDateFormat = nullptr;  // its items share the name mnuDateFormatVal (core/DatePicker.h)
    QAction* mnu_ScanOptions = nullptr;
    QAction* mnuSelectScanner = nullptr;
    QAction* mnuScanFileType = nullptr;
    QAction* mnuScanFileType_Jpg = nullptr;
    QAction* mnuScanFileType_Bmp = nullptr;
    QAction* mnuOrderBy = nullptr;
    QAction* mnuOrderBYCd = nullptr;
    QAction* mnuOrderByDate = nullptr;
    QAction* mnuOrderByName = nullptr;

    // Help
    QAction* mnuHelp = nullptr;
    QAction* mnuGotoHelp = nullptr;
    QAction* mnuAbout = nullptr;
};

// One item of the menus, as the state tables and the key rules name it.
using MenuItem = QAction* AlbumMenuActions::*;
