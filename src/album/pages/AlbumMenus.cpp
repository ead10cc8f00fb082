/*
 * Builds the album window's menus and keeps a pointer to the action of nearly every entry in
 * m_actions, so that callers reach an entry by member pointer instead of by searching. createMenus
 * runs once from the constructor and calls addMenu, addItem and addSeparator, which create the
 * entry, name it and fill its member. Menus made without a parent menu are also listed in
 * m_barMenus, which drives both parenting to the window and deletion. Afterwards Menu_Of,
 * Apply_States and Apply_Ticks only read m_actions and change the actions it points to.
 */
#include "album/pages/AlbumMenus.h"

#include <stdexcept>

#include <QAction>
#include <QMenu>
#include <QWidget>

// An item's member and its name, spelt once.
#define ITEM(member) &AlbumMenuActions::member, #member

AlbumMenus::AlbumMenus(QWidget* window)
{
    // This must come first, as it fills the list that the loop below walks. The loop passes the
    // window flags again because QWidget::setParent without them would turn a popup menu into a
    // plain embedded child widget.
    createMenus();
    // The date-format items are found among the window's children.
    for (QMenu* m : std::as_const(m_barMenus))
        m->setParent(window, m->windowFlags());
}

AlbumMenus::~AlbumMenus()
{
    // Deleting a bar menu also deletes its submenus and items, which are its children, and takes
    // it out of the window's child list. The list holds plain pointers, so this has to run before
    // the window deletes its own children.
    qDeleteAll(m_barMenus);
}

QMenu* AlbumMenus::Menu_Of(MenuItem item) const
{
    // A MenuItem is a pointer to a member of AlbumMenuActions, so this reads the field that
    // addMenu or addItem filled.
    QAction* a = m_actions.*item;
    // A member that was never filled gives nullptr here, the same answer as a plain item, whereas
    // item() throws for it.
    return a ? a->menu() : nullptr;
}

QAction* AlbumMenus::item(MenuItem member) const
{
    QAction* a = m_actions.*member;
    // A null member means that createMenus has no entry for it. The exception leaves Apply_States
    // or Apply_Ticks at that entry, with the earlier entries of the list already applied.
    if (!a)
        throw std::logic_error("menu item not made");
    return a;
}

void AlbumMenus::Apply_States(const albumwin::MenuStates& states) const
{
    for (const albumwin::MenuState& s : states)
        item(s.item)->setEnabled(s.on);
}

void AlbumMenus::Apply_Ticks(const albumwin::MenuStates& ticks) const
{
    for (const albumwin::MenuState& tick : ticks)
        item(tick.item)->setChecked(tick.on);
}

QMenu* AlbumMenus::addMenu(QMenu* parent, MenuItem item, const char* name, const QString& caption)
{
    // A submenu belongs to its parent menu from the start. A bar menu has no owner until the
    // constructor parents it to the window.
    auto* menu = parent ? parent->addMenu(caption) : new QMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // The menu and its action are separate objects, so both get the name and a search by name
    // finds either kind.
    menu->menuAction()->setObjectName(QLatin1String(name));
    // The member holds the action, not the menu. Enabling or ticking thus works as for a plain
    // item, and Menu_Of gets back to the menu through QAction::menu().
    m_actions.*item = menu->menuAction();
    // Only top-level menus are listed, in the order of creation, which is the order Bar_Menus()
    // hands out. Listing a submenu too would make the destructor delete it twice.
    if (!parent)
        m_barMenus.append(menu);
    return menu;
}

QAction* AlbumMenus::addItem(QMenu* menu, MenuItem item, const char* name, const QString& caption, bool checkable)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // A tick set through Apply_Ticks shows only on a checkable item, so an item that is to carry
    // one must be made with true here.
    a->setCheckable(checkable);
    m_actions.*item = a;
    return a;
}

void AlbumMenus::addSeparator(QMenu* menu, MenuItem item, const char* name)
{
    QAction* a = menu->addSeparator();
    // Most separators pass no member and stay unnamed. One with a member can be reached later like
    // an item.
    if (item) {
        a->setObjectName(QLatin1String(name));
        m_actions.*item = a;
    }
}

// The order of the calls is the order on screen. ITEM fills two parameters at once: ITEM(mnuCopy)
// becomes &AlbumMenuActions::mnuCopy, "mnuCopy", so the object name cannot drift from the member's
// spelling.
void AlbumMenus::createMenus()
{
    QMenu* file = addMenu(nullptr, ITEM(mnuFile), "&File");
    addItem(file, ITEM(mnuSaveAs), "&Save this page to disk");
    addItem(file, ITEM(mnuPrintPage), "&Print all pictures in this Page");
    addSeparator(file);
    addItem(file, ITEM(mnuAuthentication), "Set &security for this album");
    // A hidden item is still made, so its member is filled and item() does not throw for it.
    addItem(file, ITEM(mnuAddressBook), "&Address Book")->setVisible(false);
    addSeparator(file);
    addItem(file, ITEM(mnuExit), "&Close Album");

    QMenu* edit = addMenu(nullptr, ITEM(mnuEdit), "&Edit");
    addItem(edit, ITEM(mnuUndo), "&Undo");
    addItem(edit, ITEM(mnuRedo), "&Redo");
    addSeparator(edit);
    addItem(edit, ITEM(mnuCut), "Cu&t");
    addItem(edit, ITEM(mnuCopy), "&Copy");
    addItem(edit, ITEM(mnuPaste), "&Paste");
    addItem(edit, ITEM(mnuDelete), "D&elete");
    addItem(edit, ITEM(mnuProperties), "Pr&operties");
    addItem(edit, ITEM(mnuSelect), "&Select")->setVisible(false);
    addItem(edit, ITEM(mnuDrag), "&Drag")->setVisible(false);
    // This separator has a member of its own, so code holding m_actions can address it.
    addSeparator(edit, ITEM(mnuSep17));
    addItem(edit, ITEM(mnuCopyPage), "Copy P&icture");

    QMenu* view = addMenu(nullptr, ITEM(mnuView), "&View");
    // No action group is made for the checkable items in this function. A click toggles only the
    // clicked item, so the code that handles it has to untick the alternatives.
    addItem(view, ITEM(mnuOnePage), "&One Picture", true);
    addItem(view, ITEM(mnuThumbnail), "T&humbnail", true);
    addItem(view, ITEM(mnuPageThumbnail), "&Picture and Thumbnail", true);
    addSeparator(view);
    addItem(view, ITEM(mnuDetails), "&Page Details", true);
    addItem(view, ITEM(mnuToolbar), "&Toolbar", true)->setVisible(false);
    // Passing view as the parent keeps this menu out of m_barMenus; it is deleted together with
    // the View menu.
    QMenu* layout = addMenu(view, ITEM(mnuPageLayout), "Page Layout");
    addItem(layout, ITEM(mnuPageLayout1), "Layout 1", true);
    addItem(layout, ITEM(mnuPageLayout2), "Layout 2", true);
    addSeparator(view);
    addItem(view, ITEM(mnuScaleToGray), "Scale to &Gray", true);

    QMenu* picture = addMenu(nullptr, ITEM(mnuPicture), "&Picture");
    addItem(picture, ITEM(mnuFirst), "&First");
    addItem(picture, ITEM(mnuPrevious), "Pre&vious");
    addItem(picture, ITEM(mnuNext), "&Next");
    addItem(picture, ITEM(mnuLast), "Las&t");
    addSeparator(picture);
    addItem(picture, ITEM(mnuInsertPicture), "&Insert a picture before current picture");
    addItem(picture, ITEM(mnuAppendPicture), "&Append a picture to this Page");
    addItem(picture, ITEM(mnuDeletePicture), "&Delete current picture");
    addSeparator(picture);
    addItem(picture, ITEM(mnuNewBlankPicture), "&Add Blank Picture into this page");
    addItem(picture, ITEM(mnuLoadPicture), "&Insert/Append a picture into this page");
    addItem(picture, ITEM(mnuScan), "Sca&n and insert/append a picture into this page");
    addSeparator(picture);
    addItem(picture, ITEM(mnuLeft), "Rotate L&eft");
    addItem(picture, ITEM(mnuRight), "Rotate &Right");
    addItem(picture, ITEM(mnuFlip), "F&lip");
    addItem(picture, ITEM(mnuConvert), "&Convert");
    addSeparator(picture);
    addItem(picture, ITEM(mnuPrintThisPicture), "&Print this picture");
    addItem(picture, ITEM(mnuSavePictureOrignal), "&Save this picture to disk");

    QMenu* annotation = addMenu(nullptr, ITEM(mnuAnnotation), "&Annotation");
    addItem(annotation, ITEM(mnuHideAnnotation), "&Hide Annotation", true);
    addItem(annotation, ITEM(mnuBurnIn), "&Burn in Annotation");
    addSeparator(annotation);
    addItem(annotation, ITEM(mnuNoTool), "&No Tool", true);
    addItem(annotation, ITEM(mnuSelectPointer), "&Selection Pointer", true);
    addItem(annotation, ITEM(mnuFreehand), "&Freehand Line", true);
    addItem(annotation, ITEM(mnuHilight), "H&ighlight Line", true);
    addItem(annotation, ITEM(mnuStraightLine), "Straight &Line", true);
    addItem(annotation, ITEM(mnuHollowRect), "H&ollow Rectangle", true);
    addItem(annotation, ITEM(mnuFillRect), "Fille&d Rectangle", true);
    addItem(annotation, ITEM(mnuTypedText), "&Typed Text", true);
    addItem(annotation, ITEM(mnuAttachNote), "Atta&ch-a-Note", true);
    addItem(annotation, ITEM(mnuTextFromFile), "Te&xt From File", true);
    addItem(annotation, ITEM(mnuStamp), "&Rubber Stamp", true);
    addSeparator(annotation);
    addItem(annotation, ITEM(mnuShowTools), "Sho&w Tool Box", true);

    QMenu* zoom = addMenu(nullptr, ITEM(mnuZoom), "&Zoom");
    addItem(zoom, ITEM(mnuZoomIn), "Zoom &in");
    addItem(zoom, ITEM(mnuZoomOut), "Zoom &out");
    addItem(zoom, ITEM(mnuZoomToSelection), "Zoom to &Selection");
    addSeparator(zoom);
    addItem(zoom, ITEM(mnuFitHeight), "Fit to &Height", true);
    addItem(zoom, ITEM(mnuFitWidth), "Fit to &Width", true);
    addItem(zoom, ITEM(mnuBestFit), "&Best Fit", true);
    addItem(zoom, ITEM(mnuActual), "&Actual Size", true);
    addSeparator(zoom);
    addItem(zoom, ITEM(mnu25), "25%", true);
    addItem(zoom, ITEM(mnu50), "50%", true);
    addItem(zoom, ITEM(mnu75), "75%", true);
    addItem(zoom, ITEM(mnu100), "100%", true);
    addItem(zoom, ITEM(mnu200), "200%", true);
    addItem(zoom, ITEM(mnu400), "400%", true);
    addItem(zoom, ITEM(mnuCustom), "&Custom ..");

    QMenu* options = addMenu(nullptr, ITEM(mnuOptions), "&Options");
    QMenu* thumbs = addMenu(options, ITEM(nmuOptionThumbnail), "&Thumbnails");
    addItem(thumbs, ITEM(mnuThumbSize), "Thumbnail &Size");
    addItem(thumbs, ITEM(mnuThumbBgcolor), "Thumbnail &Background Color");
    addItem(thumbs, ITEM(mnuThumbCaptionColor), "Thumbnail &Caption Color");
    addSeparator(options);
    QMenu* storage = addMenu(options, ITEM(mnuStorage), "&Storage");
    // Position is not the option number: Choose_Save_Option takes 1 for this first item and 0 for
    // mnuSaveAll below it.
    addItem(storage, ITEM(mnuSaveTiffOnly), "Save Tiff file &Only", true);
    addItem(storage, ITEM(mnuSaveAll), "Save Picture Orignals Seperately", true);
    addItem(storage, ITEM(mnuAskMe), "A&sk Me on each Save", true);
    addSeparator(options);
    QMenu* print = addMenu(options, ITEM(mnuPrintOption), "&Print");
    addItem(print, ITEM(mnuPrintWithAnno), "Print &With Annotations", true);
    QMenu* printFormat = addMenu(print, ITEM(mnuPrintFormat), "Print &Format");
    addItem(printFormat, ITEM(mnuPrintPixel), "&Pixel to Pixel", true);
    addItem(printFormat, ITEM(mnuPrintInch), "&Inch to Inch", true);
    addItem(printFormat, ITEM(mnuPrintFit), "&Fit to Page", true);
    addSeparator(options);
    addItem(options, ITEM(mnuStartZoom), "&Default Zoom");
    addSeparator(options);
    QMenu* writeUp = addMenu(options, ITEM(mnuWriteUp), "&Page Attachment  Format");
    // Here too the first item is not number 0: Choose_Write_Up_Format takes 1 for text and 0 for
    // the Word document.
    addItem(writeUp, ITEM(mnuWriteText), "Notepad Document", true);
    addItem(writeUp, ITEM(mnuWriteDoc), "&Word Document", true);
    addSeparator(options);
    QMenu* dateFormat = addMenu(options, ITEM(mnuDateFormat), "Date Format");
    // Item 1; Fill_Date_Format_Menu adds the other four.
    QAction* firstFormat = dateFormat->addAction(QStringLiteral("mm/dd/yyyy"));
    // The date-format items have no member in m_actions, so Apply_Ticks and Menu_Of cannot reach
    // them one by one. They are told apart by position, which is why this one must be added first.
    firstFormat->setObjectName(QStringLiteral("mnuDateFormatVal"));
    firstFormat->setCheckable(true);
    addSeparator(options);
    QMenu* scanning = addMenu(options, ITEM(mnu_ScanOptions), "&Scanning");
    addItem(scanning, ITEM(mnuSelectScanner), "Select S&canner");
    QMenu* scanType = addMenu(scanning, ITEM(mnuScanFileType), "&File Type");
    addItem(scanType, ITEM(mnuScanFileType_Jpg), "&JPG", true);
    addItem(scanType, ITEM(mnuScanFileType_Bmp), "&BMP", true);
    addSeparator(options);
    QMenu* orderBy = addMenu(options, ITEM(mnuOrderBy), "&Order Search Results By");
    // The menu runs creation, date, title, while Choose_Order_By numbers them 0, 2 and 1.
    addItem(orderBy, ITEM(mnuOrderBYCd), "By Sequence of Page Creation", true);
    addItem(orderBy, ITEM(mnuOrderByDate), "By Page Date", true);
    addItem(orderBy, ITEM(mnuOrderByName), "By Page Title", true);

    QMenu* help = addMenu(nullptr, ITEM(mnuHelp), "&Help");
    addItem(help, ITEM(mnuGotoHelp), "&Help");
    addItem(help, ITEM(mnuAbout), "&About");
}

#undef ITEM
