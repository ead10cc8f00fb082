#include "album/pages/Frm_Pictures_Tif.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include "album/pages/ButtonBlock.h"
#include "album/pages/DetailFrame.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pages/PaneLayout.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/FormControls.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/Events.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MenuCommand.h"
#include "platform/ui/Twips.h"

namespace {

QPointer<Frm_Pictures_Tif> g_window;

MDI_Project* mdi()
{
    return MDI_Project::instance();
}

const ImageList* images()
{
    if (auto* m = mdi())
        return &m->ImageList_Toolbar();
    return toolbarImages();
}

QIcon iconFor(const QString& key)
{
    const ImageList* list = images();
    if (!list || !list->Contains(key))
        throw ImageListError(("No image " + key).toStdString());
    return list->Icon(key);
}

// Square tool buttons of 20 x the icon size in twips (icons of 16 before the splash sets it).
QSize toolButtonSize()
{
    const int twips = 20 * (gintToolbarIconSize > 0 ? gintToolbarIconSize : 16);
    return {ui::twipsToPixelsX(twips), ui::twipsToPixelsY(twips)};
}

template <typename T>
T* makeControl(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

Frm_Pictures_Tif::Hooks& Frm_Pictures_Tif::hooks()
{
    static Hooks h;
    return h;
}

Frm_Pictures_Tif* Frm_Pictures_Tif::instance()
{
    return g_window.data();
}

Frm_Pictures_Tif::Frm_Pictures_Tif(std::unique_ptr<AlbumSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session))
{
    setObjectName(QStringLiteral("Frm_Pictures_Tif"));
    g_window = this;
    createControls();
    createMenus();
    registerWindowCommands();
    registerPageCommands();
    registerPageButtons();
    registerLayoutCommands();
    registerPictureCommands();
    registerSourceCommands();
    registerAttachmentCommands();
    connectSignals();
}

Frm_Pictures_Tif::~Frm_Pictures_Tif()
{
    // A window deleted without its close (the program ending) still frees the album.
    if (m_loadTried && !m_unloaded)
        Form_Unload();
    qDeleteAll(m_barMenus);
}

bool Frm_Pictures_Tif::Show_Album_Window(std::unique_ptr<AlbumSession> session)
{
    MDI_Project* main = mdi();
    if (!main || !session)
        return false;
    auto* window = new Frm_Pictures_Tif(std::move(session));
    QMdiSubWindow* sub = main->ShowChild(window, true);
    // No minimise button; the window stays maximised.
    sub->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    sub->showMaximized();
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates, Qt::WindowStates now) {
        if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            QTimer::singleShot(0, sub, [sub] { sub->showMaximized(); });
    });
    window->Form_Load();
    return true;
}

// ---- Controls -----------------------------------------------------------------------------

void Frm_Pictures_Tif::createControls()
{
    Toolbar1 = makeControl<QToolBar>(this, "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar2 = makeControl<ButtonBlock>(this, "Toolbar2");
    Toolbar2->hide();
    cboZoom = makeControl<QComboBox>(this, "cboZoom");
    cboZoom->setEditable(true);
    cboZoom->lineEdit()->setReadOnly(true);  // shows any zoom; only the list chooses one
    cboZoom->hide();

    ImgEdit1 = makeControl<imaging::ImageEditView>(this, "ImgEdit1");
    ImgThumbnail1 = makeControl<imaging::ThumbnailStrip>(this, "ImgThumbnail1");
    Txt_AlbumTitle = makeControl<QPlainTextEdit>(this, "Txt_AlbumTitle");
    {
        QTextOption centred = Txt_AlbumTitle->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        Txt_AlbumTitle->document()->setDefaultTextOption(centred);
        QFont bold = Txt_AlbumTitle->font();
        bold.setBold(true);
        Txt_AlbumTitle->setFont(bold);
    }
    Label_Cord = makeControl<QLabel>(this, "Label_Cord");
    Label_Cord->setText(QStringLiteral("0x0"));
    LineMoverV = makeControl<QFrame>(this, "LineMoverV");
    LineMoverV->setFrameShape(QFrame::VLine);
    LineMoverV->hide();
    LineMoverH = makeControl<QFrame>(this, "LineMoverH");
    LineMoverH->setFrameShape(QFrame::HLine);
    LineMoverH->hide();

    FrameDetails = new DetailFrame(this, QString(), QStringLiteral("Page Title"), QStringLiteral("About This Page"));
    FrameDetails->Set_Locked_While_Browsing(true);
    FramePicDetails = new DetailFrame(this, QStringLiteral("Pic"), QStringLiteral("Picture Title"),
                                      QStringLiteral("About This Picture"));
    // The album title holds up to 250 characters too.
    Limit_Plain_Text(Txt_AlbumTitle, 250);

    Timer1.setInterval(startStepInterval);
    Timer1.setSingleShot(true);
}

QMenu* Frm_Pictures_Tif::addMenu(QMenu* parent, const QString& name, const QString& caption)
{
    auto* menu = parent ? parent->addMenu(caption) : new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_menus.insert(name, menu);
    m_items.insert(name, menu->menuAction());
    if (!parent)
        m_barMenus.append(menu);
    return menu;
}

QAction* Frm_Pictures_Tif::addItem(QMenu* menu, const QString& name, const QString& caption, bool checkable)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(checkable);
    m_items.insert(name, a);
    ui::Connect_Command(a, this, [this, name] { Run_Menu_Command(name); });
    return a;
}

void Frm_Pictures_Tif::addSeparator(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    if (!name.isEmpty()) {
        a->setObjectName(name);
        m_items.insert(name, a);
    }
}

void Frm_Pictures_Tif::createMenus()
{
    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    addItem(file, "mnuSaveAs", "&Save this page to disk");
    addItem(file, "mnuPrintPage", "&Print all pictures in this Page");
    addSeparator(file);
    addItem(file, "mnuAuthentication", "Set &security for this album");
    addItem(file, "mnuAddressBook", "&Address Book")->setVisible(false);
    addSeparator(file);
    addItem(file, "mnuExit", "&Close Album");

    QMenu* edit = addMenu(nullptr, "mnuEdit", "&Edit");
    addItem(edit, "mnuUndo", "&Undo");
    addItem(edit, "mnuRedo", "&Redo");
    addSeparator(edit);
    addItem(edit, "mnuCut", "Cu&t");
    addItem(edit, "mnuCopy", "&Copy");
    addItem(edit, "mnuPaste", "&Paste");
    addItem(edit, "mnuDelete", "D&elete");
    addItem(edit, "mnuProperties", "Pr&operties");
    addItem(edit, "mnuSelect", "&Select")->setVisible(false);
    addItem(edit, "mnuDrag", "&Drag")->setVisible(false);
    addSeparator(edit, "mnuSep17");
    addItem(edit, "mnuCopyPage", "Copy P&icture");

    QMenu* view = addMenu(nullptr, "mnuView", "&View");
    addItem(view, "mnuOnePage", "&One Picture", true);
    addItem(view, "mnuThumbnail", "T&humbnail", true);
    addItem(view, "mnuPageThumbnail", "&Picture and Thumbnail", true);
    addSeparator(view);
    addItem(view, "mnuDetails", "&Page Details", true);
    addItem(view, "mnuToolbar", "&Toolbar", true)->setVisible(false);
    QMenu* layout = addMenu(view, "mnuPageLayout", "Page Layout");
    addItem(layout, "mnuPageLayout1", "Layout 1", true);
    addItem(layout, "mnuPageLayout2", "Layout 2", true);
    addSeparator(view);
    addItem(view, "mnuScaleToGray", "Scale to &Gray", true);

    QMenu* picture = addMenu(nullptr, "mnuPicture", "&Picture");
    addItem(picture, "mnuFirst", "&First");
    addItem(picture, "mnuPrevious", "Pre&vious");
    addItem(picture, "mnuNext", "&Next");
    addItem(picture, "mnuLast", "Las&t");
    addSeparator(picture);
    addItem(picture, "mnuInsertPicture", "&Insert a picture before current picture");
    addItem(picture, "mnuAppendPicture", "&Append a picture to this Page");
    addItem(picture, "mnuDeletePicture", "&Delete current picture");
    addSeparator(picture);
    addItem(picture, "mnuNewBlankPicture", "&Add Blank Picture into this page");
    addItem(picture, "mnuLoadPicture", "&Insert/Append a picture into this page");
    addItem(picture, "mnuScan", "Sca&n and insert/append a picture into this page");
    addSeparator(picture);
    addItem(picture, "mnuLeft", "Rotate L&eft");
    addItem(picture, "mnuRight", "Rotate &Right");
    addItem(picture, "mnuFlip", "F&lip");
    addItem(picture, "mnuConvert", "&Convert");
    addSeparator(picture);
    addItem(picture, "mnuPrintThisPicture", "&Print this picture");
    addItem(picture, "mnuSavePictureOrignal", "&Save this picture to disk");

    QMenu* annotation = addMenu(nullptr, "mnuAnnotation", "&Annotation");
    addItem(annotation, "mnuHideAnnotation", "&Hide Annotation", true);
    addItem(annotation, "mnuBurnIn", "&Burn in Annotation");
    addSeparator(annotation);
    const std::pair<const char*, const char*> tools[] = {
        {"mnuNoTool", "&No Tool"},
        {"mnuSelectPointer", "&Selection Pointer"},
        {"mnuFreehand", "&Freehand Line"},
        {"mnuHilight", "H&ighlight Line"},
        {"mnuStraightLine", "Straight &Line"},
        {"mnuHollowRect", "H&ollow Rectangle"},
        {"mnuFillRect", "Fille&d Rectangle"},
        {"mnuTypedText", "&Typed Text"},
        {"mnuAttachNote", "Atta&ch-a-Note"},
        {"mnuTextFromFile", "Te&xt From File"},
        {"mnuStamp", "&Rubber Stamp"},
    };
    for (const auto& [name, caption] : tools)
        addItem(annotation, name, caption, true);
    addSeparator(annotation);
    addItem(annotation, "mnuShowTools", "Sho&w Tool Box", true);

    QMenu* zoom = addMenu(nullptr, "mnuZoom", "&Zoom");
    addItem(zoom, "mnuZoomIn", "Zoom &in");
    addItem(zoom, "mnuZoomOut", "Zoom &out");
    addItem(zoom, "mnuZoomToSelection", "Zoom to &Selection");
    addSeparator(zoom);
    addItem(zoom, "mnuFitHeight", "Fit to &Height", true);
    addItem(zoom, "mnuFitWidth", "Fit to &Width", true);
    addItem(zoom, "mnuBestFit", "&Best Fit", true);
    addItem(zoom, "mnuActual", "&Actual Size", true);
    addSeparator(zoom);
    for (const char* pct : {"25", "50", "75", "100", "200", "400"})
        addItem(zoom, QStringLiteral("mnu") + QLatin1String(pct), QLatin1String(pct) + QStringLiteral("%"), true);
    addItem(zoom, "mnuCustom", "&Custom ..");

    QMenu* options = addMenu(nullptr, "mnuOptions", "&Options");
    QMenu* thumbs = addMenu(options, "nmuOptionThumbnail", "&Thumbnails");
    addItem(thumbs, "mnuThumbSize", "Thumbnail &Size");
    addItem(thumbs, "mnuThumbBgcolor", "Thumbnail &Background Color");
    addItem(thumbs, "mnuThumbCaptionColor", "Thumbnail &Caption Color");
    addSeparator(options);
    QMenu* storage = addMenu(options, "mnuStorage", "&Storage");
    addItem(storage, "mnuSaveTiffOnly", "Save Tiff file &Only", true);
    addItem(storage, "mnuSaveAll", "Save Picture Orignals Seperately", true);
    addItem(storage, "mnuAskMe", "A&sk Me on each Save", true);
    addSeparator(options);
    QMenu* print = addMenu(options, "mnuPrintOption", "&Print");
    addItem(print, "mnuPrintWithAnno", "Print &With Annotations", true);
    QMenu* printFormat = addMenu(print, "mnuPrintFormat", "Print &Format");
    addItem(printFormat, "mnuPrintPixel", "&Pixel to Pixel", true);
    addItem(printFormat, "mnuPrintInch", "&Inch to Inch", true);
    addItem(printFormat, "mnuPrintFit", "&Fit to Page", true);
    addSeparator(options);
    addItem(options, "mnuStartZoom", "&Default Zoom");
    addSeparator(options);
    QMenu* writeUp = addMenu(options, "mnuWriteUp", "&Page Attachment  Format");
    addItem(writeUp, "mnuWriteText", "Notepad Document", true);
    addItem(writeUp, "mnuWriteDoc", "&Word Document", true);
    addSeparator(options);
    QMenu* dateFormat = addMenu(options, "mnuDateFormat", "Date Format");
    // Item 1; Fill_Date_Format_Menu adds the other four.
    QAction* firstFormat = dateFormat->addAction(QStringLiteral("mm/dd/yyyy"));
    firstFormat->setObjectName(QStringLiteral("mnuDateFormatVal"));
    firstFormat->setCheckable(true);
    addSeparator(options);
    QMenu* scanning = addMenu(options, "mnu_ScanOptions", "&Scanning");
    addItem(scanning, "mnuSelectScanner", "Select S&canner");
    QMenu* scanType = addMenu(scanning, "mnuScanFileType", "&File Type");
    addItem(scanType, "mnuScanFileType_Jpg", "&JPG", true);
    addItem(scanType, "mnuScanFileType_Bmp", "&BMP", true);
    addSeparator(options);
    QMenu* orderBy = addMenu(options, "mnuOrderBy", "&Order Search Results By");
    addItem(orderBy, "mnuOrderBYCd", "By Sequence of Page Creation", true);
    addItem(orderBy, "mnuOrderByDate", "By Page Date", true);
    addItem(orderBy, "mnuOrderByName", "By Page Title", true);

    QMenu* help = addMenu(nullptr, "mnuHelp", "&Help");
    addItem(help, "mnuGotoHelp", "&Help");
    addItem(help, "mnuAbout", "&About");

    // The date-format items are found among the window's children.
    for (QMenu* m : std::as_const(m_barMenus))
        m->setParent(this, m->windowFlags());
}

QList<QMenu*> Frm_Pictures_Tif::childMenus() const
{
    return m_barMenus;
}

QAction* Frm_Pictures_Tif::Menu_Item(const QString& name) const
{
    return m_items.value(name);
}

QMenu* Frm_Pictures_Tif::Menu(const QString& name) const
{
    return m_menus.value(name);
}

void Frm_Pictures_Tif::Set_Menu_Command(const QString& name, std::function<void()> command)
{
    m_commands.insert(name, std::move(command));
}

void Frm_Pictures_Tif::Run_Menu_Command(const QString& name)
{
    // Menu handlers trap their own failures and end without a message. A text being typed into a
    // mark is kept first: a menu, a button or a key takes no focus from it.
    Guard("Run_Menu_Command", [&] {
        ImgEdit1->CommitText();
        if (const auto it = m_commands.constFind(name); it != m_commands.constEnd() && *it)
            (*it)();
    });
}

void Frm_Pictures_Tif::registerWindowCommands()
{
    Set_Menu_Command("mnuExit", [this] { mnuExit_Click(); });
    Set_Menu_Command("mnuAuthentication", [] {
        if (gintDB_Mode == 4 && hooks().showAlbumSecurity)
            hooks().showAlbumSecurity();
    });
    Set_Menu_Command("mnuGotoHelp", [] {
        if (auto* m = mdi())
            m->OpenHelp();
    });
    Set_Menu_Command("mnuAbout", [] {
        if (auto* m = mdi(); m && m->hooks().showAbout)
            m->hooks().showAbout();
    });
}

void Frm_Pictures_Tif::connectSignals()
{
    connect(&Timer1, &QTimer::timeout, this, &Frm_Pictures_Tif::Timer1_Timer);
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->objectName()); });
    connect(Toolbar2, &ButtonBlock::ButtonClick, this, [this](QAction* a) { Toolbar2_ButtonClick(a->objectName()); });
    connect(FrameDetails, &DetailFrame::dateClicked, this, &Frm_Pictures_Tif::Lbl_Date_Click);
    connect(FramePicDetails, &DetailFrame::dateClicked, this, &Frm_Pictures_Tif::Lbl_PicDate_Click);
    Toolbar1->installEventFilter(this);
    for (DetailFrame* frame : {FrameDetails, FramePicDetails}) {
        frame->Summary()->viewport()->installEventFilter(this);
        frame->Summary()->setMouseTracking(true);
    }
    Toolbar1->setMouseTracking(true);
    listenToPage();
}

// ---- Life cycle --------------------------------------------------------------------------

bool Frm_Pictures_Tif::Form_Load()
{
    if (m_loadTried)
        return m_loaded;
    m_loadTried = true;
    MDI_Project* main = mdi();
    const Outcome loaded = Trap("Form_Load", [&] {
        Play_Sound(QStringLiteral("start.wav"));
        if (main && main->Toolbar1())
            main->Toolbar1()->setVisible(false);
        if (main)
            main->UnloadAlbumManager();
        End_Transaction();
        Page().Set_Inserting(false);
        mblnShifting = false;
        if (const ImageList* list = images(); list && list->Contains(QStringLiteral("Snapshot")))
            setWindowIcon(list->Icon(QStringLiteral("Snapshot")));
        mstrBaseCaption = QStringLiteral("The '") + m_session->Name() + QStringLiteral("' Album");
        setWindowTitle(mstrBaseCaption);
        Check_Option_Menus();
        mblnSelectionDrawn = false;
        mblnToolPaletteShown = false;
        Page().Set_Picture_Count(1);
        mintColorDepth = short(screen() ? screen()->depth() : 24);
        m_metrics.mlngMinSplitterX = 3400;
        m_metrics.mlngMinSplitterY = 3000;
        m_paneLayout->Place_Splitters(glngLineMover_Xcord, glngLineMoverH_Ycord);
        ImgThumbnail1->SetThumbCaption(QStringLiteral("Pic #"));
        mblnReloadImage = true;
        Set_Form_Fonts(this);
        Build_Album_Toolbars();
        gblnRefreshReminders = true;
        if (glngLayout < 1)
            glngLayout = 2;
        Set_Form_Colors_MDI(this);
        new ui::KeyPreview(this, [this](QKeyEvent* e) { return Key_Preview(e); });
        Set_Base_Query();

        m_session->Reach_Step("TempFolder");
        // Kept only once made or taken over: the close removes what this window holds, and a
        // refused path (a link, another user's folder) is never touched.
        if (!Make_Private_Folder(gstrTempFolder))
            throw std::runtime_error("temp folder");
        Page().Set_Temp_Dir(gstrTempFolder);

        // The frame's layouts first give the maximised window its size; the window is then
        // arranged and painted once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Arrange_Window();
        ui::DoEvents();
        Timer1.start();
        m_loaded = true;
        QTimer::singleShot(0, this, [this] {
            if (Timer1.isActive() && !Pages().mrsPages)
                Read_Ahead_Page();  // the first page, while the start step waits
        });
    });
    if (!loaded)
        Failed_Load();
    return m_loaded;
}

void Frm_Pictures_Tif::Failed_Load()
{
    Msg_Box(QStringLiteral("Error: Couldn't Load Album!!"), 16, QStringLiteral("LOADING ALBUM"), 0, true);
    if (auto* main = mdi(); main && main->Toolbar1())
        main->Toolbar1()->setVisible(true);
    Close_Album_Window();
}

void Frm_Pictures_Tif::Close_Album_Window()
{
    // The close runs whatever the record mode, so the album is freed.
    m_forceClose = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void Frm_Pictures_Tif::Timer1_Timer()
{
    Timer1.stop();
    Guard("Timer1_Timer", [this] {
        ui::DoEvents();
        Load_All_Pages();
        if (!m_unloaded)  // a damaged album has closed
            Enter_Browse_Mode();
    });
}

void Frm_Pictures_Tif::childActivated()
{
    Guard("childActivated", [&] {
        if (auto* main = mdi(); main && main->Toolbar1())
            main->Toolbar1()->setVisible(false);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
            sub->showMaximized();
        if (Pages().mvarBookmark.isEmpty() || !Pages().mrsPages)
            return;
        // Only a browsing window shows its page again: an add, a modify or a search in progress
        // (a modal dialog just closed over it) keeps its fields.
        if (gintDB_Mode != 4)
            return;
        Pages().mrsPages->SetBookmark(Pages().mvarBookmark);
        Show_Page_Record(false);
    });
}

void Frm_Pictures_Tif::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || width() < 1 || height() < 1 || !m_loaded)
        return;
    Guard("Arrange_Window", [this] { Arrange_Window(); });
}

void Frm_Pictures_Tif::mnuExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool Frm_Pictures_Tif::Form_QueryUnload()
{
    if (m_forceClose || albumwin::closeAllowed(gblnEndingProgram, gintDB_Mode))
        return true;
    Guard("Form_QueryUnload", [this] {
        if (gintDB_Mode != 0 && ImgEdit1->PageCount() > 0)
            ImgEdit1->Refresh();
    });
    return false;
}

void Frm_Pictures_Tif::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Frm_Pictures_Tif::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timer1.stop();
    MDI_Project* main = mdi();
    // Every step runs even when one before it failed: the album is always closed, the temp
    // folder removed and the album manager shown, so the album can be opened again.
    auto run = [this](const char* name, const std::function<void()>& body) {
        Guard(name, [&] {
            m_session->Reach_Step(name);
            body();
        });
    };
    run("ReleaseImages", [this] {
        ImgEdit1->SetImage(QString());
        ImgThumbnail1->SetImage(QString());
    });
    run("ClearTempFolder", [this] { Clear_Temp_Folder(Page().Temp_Dir()); });
    run("ClearStatusBar", [main] {
        if (main)
            main->Clear_StatusBar();
    });
    run("DirPath", [this] {
        if (!gstrDir_Path.isEmpty() && m_session->Is_Open())
            Store_Settings_Logged({{QStringLiteral("Dir_Path"), gstrDir_Path}}, m_session->Database(), "Picture folder");
    });
    run("EndTransaction", [] { End_Transaction(); });
    run("ClosePages", [this] { Pages().Close(); });
    m_session->Close();
    run("Caption", [main] {
        if (main)
            main->setWindowTitle(QCoreApplication::applicationName());
    });
    run("ShowToolbar", [main] {
        if (main && main->Toolbar1())
            main->Toolbar1()->setVisible(true);
    });
    run("RemoveTempFolder", [this] {
        if (!Page().Temp_Dir().isEmpty() && Remove_Private_Folder(Page().Temp_Dir()))
            Page().Set_Temp_Dir({});
    });
    if (main && !gblnEndingProgram) {
        // Shown once this window has gone from the MDI area.
        QPointer<MDI_Project> target = main;
        QTimer::singleShot(0, main, [target] {
            if (target)
                target->ShowAlbumManager();
        });
    }
}

// ---- Toolbars ----------------------------------------------------------------------------

void Frm_Pictures_Tif::Build_Album_Toolbars()
{
    Fill_Zoom_Box();
    Build_Page_Toolbar();
    Build_Picture_Toolbar();
}

void Frm_Pictures_Tif::Fill_Zoom_Box()
{
    Guard("Fill_Zoom_Box", [&] {
        cboZoom->clear();
        cboZoom->addItems(albumwin::zoomPresets());
    });
}

void Frm_Pictures_Tif::Build_Page_Toolbar()
{
    Guard("Build_Page_Toolbar", [&] {
        m_toolbarCounts.mintPageButtonCount = 0;
        m_toolbarCounts.mintPageSeparatorCount = 0;
        Toolbar1->move(0, 0);
        Toolbar1->clear();
        const QSize buttonSize = toolButtonSize();
        for (const albumwin::ToolbarEntry& e : albumwin::pageToolbarEntries(m_session->Name())) {
            if (e.style == 3) {
                QAction* sep = Toolbar1->addSeparator();
                sep->setObjectName(e.key);
                ++m_toolbarCounts.mintPageSeparatorCount;
                continue;
            }
            const QIcon icon = e.image.isEmpty() ? QIcon() : iconFor(e.image);
            QAction* a = Toolbar1->addAction(icon, QString());
            a->setObjectName(e.key);
            a->setToolTip(e.tooltip);
            if (QWidget* w = Toolbar1->widgetForAction(a))
                w->setMinimumSize(buttonSize);
            if (e.hidden) {
                a->setVisible(false);
                continue;
            }
            m_toolbarCounts.mintPageButtonCount += e.widthCount;
        }
        Toolbar1->setVisible(true);
        Set_Attachment_Buttons();
    });
}

void Frm_Pictures_Tif::Build_Picture_Toolbar()
{
    Guard("Build_Picture_Toolbar", [&] {
        m_toolbarCounts.mintPictureButtonCount = 0;
        m_toolbarCounts.mintPictureSeparatorCount = 0;
        Toolbar2->hide();
        Toolbar2->setButtonSize(toolButtonSize());
        Toolbar2->move(std::max(0, width() - Toolbar2->width()), Toolbar1->height());
        Toolbar2->clear();
        for (const albumwin::ToolbarEntry& e : albumwin::pictureToolbarEntries()) {
            if (e.style == 3) {
                Toolbar2->addSeparator(e.key);
                ++m_toolbarCounts.mintPictureSeparatorCount;
                continue;
            }
            QAction* a = Toolbar2->addButton(e.key, iconFor(e.image), e.tooltip);
            if (e.key == QLatin1String("Select") || e.key == QLatin1String("Annotation"))
                a->setCheckable(true);
            ++m_toolbarCounts.mintPictureButtonCount;
        }
        Toolbar2->setVisible(true);
    });
}

void Frm_Pictures_Tif::Set_Attachment_Buttons()
{
    Guard("Set_Attachment_Buttons", [&] {
        AttachmentImages& now = m_attachImages;
        const albumwin::AttachmentLook look =
            albumwin::attachmentLook(gintWrite_Up_Format, Page().WriteUp_Doc_Type(),
                                     {now.mstrAttachEditImage, now.mstrAttachAddImage, now.mstrAttachDeleteImage,
                                      now.mstrAttachExtractImage});
        m_attachImages.mstrAttachEditImage = look.images.edit;
        m_attachImages.mstrAttachAddImage = look.images.add;
        m_attachImages.mstrAttachDeleteImage = look.images.remove;
        m_attachImages.mstrAttachExtractImage = look.images.extract;
        auto tip = [this](const char* key, const std::optional<QString>& text) {
            if (text)
                if (QAction* a = Page_Button(QLatin1String(key)))
                    a->setToolTip(*text);
        };
        tip("WriteUpAddName", look.addTip);
        tip("WriteUpDeleteName", look.deleteTip);
        tip("WriteUpExtractName", look.extractTip);
        tip("WriteUpEditName", look.editTip);
        if (look.editEnabled)
            if (QAction* a = Page_Button(QStringLiteral("WriteUpEditName")))
                a->setEnabled(*look.editEnabled);

        // An image not set yet leaves that button without one; the attach button always gets its own.
        auto image = [this](const char* key, const QString& imageKey) {
            QAction* a = Page_Button(QLatin1String(key));
            if (a && !imageKey.isEmpty())
                a->setIcon(iconFor(imageKey));
        };
        image("WriteUpEditName", m_attachImages.mstrAttachEditImage);
        image("WriteUpAddName", m_attachImages.mstrAttachAddImage);
        image("WriteUpDeleteName", m_attachImages.mstrAttachDeleteImage);
        image("WriteUpExtractName", m_attachImages.mstrAttachExtractImage);
        image("WriteUpAttach", QStringLiteral("Attach1"));
    });
}

QAction* Frm_Pictures_Tif::Page_Button(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (!a->isSeparator() && a->objectName() == key)
            return a;
    return nullptr;
}

QAction* Frm_Pictures_Tif::Picture_Button(const QString& key) const
{
    return Toolbar2->button(key);
}

// ---- Menu ticks from the album's settings ----------------------------------------------------

void Frm_Pictures_Tif::Check_Option_Menus()
{
    Guard("Check_Option_Menus", [&] {
        albumwin::AlbumSettings s;
        s.showPage = gstrShow_Page;
        s.showThumb = gstrShow_Thumb;
        s.showDetails = gstrShow_Details;
        s.showToolbar2 = gstrShow_Toolbar2;
        s.saveOption = gintSave_Option;
        s.printFormat = gintPrint_Format;
        s.printAnnotation = gstrPrint_Annotation;
        s.layout = glngLayout;
        s.writeUpFormat = gintWrite_Up_Format;
        s.orderBy = glngOrder_By;
        s.scanFileType = gintScanFileType;
        mblnShowDetails = albumwin::isTrue(gstrShow_Details);
        mblnShowToolbar2 = albumwin::isTrue(gstrShow_Toolbar2);
        ImgAdmin1.SetPrintAnnotations(albumwin::isTrue(gstrPrint_Annotation));
        for (const albumwin::ItemState& tick : albumwin::optionMenuTicks(s))
            if (QAction* a = Menu_Item(tick.name))
                a->setChecked(tick.on);
        Fill_Date_Format_Menu(this, gstrAlbumDate_Format);
    });
}

// ---- Detail fields ------------------------------------------------------------------------

void Frm_Pictures_Tif::Lbl_Date_Click()
{
    QDateTime date = Page().Page_Date();
    Pick_Date(date, Lbl_Date());
    Page().Set_Page_Date(date);
}

void Frm_Pictures_Tif::Lbl_PicDate_Click()
{
    QDateTime date = Today_Date();
    if (!Page().Pic_Date().isEmpty()) {
        const QDate stored = dao::dateOfIsoText(Page().Pic_Date());
        if (stored.isValid())
            date = QDateTime(stored, QTime(0, 0));
    }
    const bool editing = gintDB_Mode == 0 || gintDB_Mode == 1;
    Pick_Date(date, Lbl_PicDate());
    // The picture's date stays a date (ISO text), whatever format the label shows it in.
    if (editing)
        Page().Set_Pic_Date(Lbl_PicDate()->text().isEmpty() || !date.isValid() ? QString() : dao::toIsoText(date.date()));
}

bool Frm_Pictures_Tif::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer returns to its default shape over the page toolbar and the summaries.
    if (event->type() == QEvent::MouseMove
        && (watched == Toolbar1 || watched == Rich_Details()->viewport() || watched == Rich_PicDetails()->viewport())) {
        setMousePointer(this, 0);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
