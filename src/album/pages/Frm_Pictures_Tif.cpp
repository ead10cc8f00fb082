/*
 * Carries the album window from opening to closing, with the load split in two so the window is
 * painted before pages are read. `Show_Album_Window` builds and shows it, `Form_Load` prepares and
 * arranges it, and the tick of `Timer1` then reads the page list and enters browsing. A close goes
 * through `closeEvent`, which asks `Form_QueryUnload` and then runs `Form_Unload`. The flags
 * `m_loadTried`, `m_loaded`, `m_unloaded`, `m_forceClose` and `m_albumDamaged` keep load and
 * unload to one run each and decide what a close may skip. Commands from menu items meet in
 * `Run_Menu_Command`.
 */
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

#include "album/pages/AlbumMenus.h"
#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pages/DetailFrame.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pages/PageCommands.h"
#include "album/pages/PageRecordsPane.h"
#include "album/pages/PaneLayout.h"
#include "album/pages/PicturePane.h"
#include "album/pages/ZoomCommands.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/FormControls.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/LogFailure.h"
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
#include "platform/ui/NamedControl.h"
#include "platform/ui/Twips.h"

namespace {

// Turns null by itself when the window is deleted, so `instance()` never hands out a dangling
// pointer.
QPointer<Frm_Pictures_Tif> g_window;

// May be nullptr, so callers test the result before using it.
MDI_Project* mdi()
{
    return MDI_Project::instance();
}

// Prefers the main window's list and falls back to the shared one when there is no main window.
const ImageList* images()
{
    if (auto* m = mdi())
        return &m->ImageList_Toolbar();
    return toolbarImages();
}

using ui::makeControl;

// The album's working folder: the one at `path` when it is, or can be made, this user's private
// folder; otherwise a new one beside it, leaving what stands at `path` alone. "" when neither
// can be made.
QString Make_Album_Temp_Folder(const QString& path)
{
    if (Make_Private_Folder(path))
        return path;
    const QString fresh = Make_New_Private_Folder(path);
    // Working in another folder still counts as success, so the log is the one place that tells of
    // it. `gstrTempFolder` keeps the old path; the folder really in use is the returned one.
    if (!fresh.isEmpty())
        Log_Failure("Temp folder", path + QStringLiteral(" is not this program's folder; working in ") + fresh);
    return fresh;
}

}  // namespace

// Made at the first call and shared by every album window, so a hook can be set before a window
// exists and stays set after it closes.
Frm_Pictures_Tif::Hooks& Frm_Pictures_Tif::hooks()
{
    static Hooks h;
    return h;
}

Frm_Pictures_Tif* Frm_Pictures_Tif::instance()
{
    return g_window.data();
}

// Only builds and wires; nothing is read from the album until `Form_Load`. The order counts: the
// register calls look items up through `m_menus`, so the menus must exist before them.
Frm_Pictures_Tif::Frm_Pictures_Tif(std::unique_ptr<AlbumSession> session, const Options& options, QWidget* parent)
    : QWidget(parent), m_session(std::move(session))
{
    setObjectName(QStringLiteral("Frm_Pictures_Tif"));
    g_window = this;
    createControls(options);
    m_menus = std::make_unique<AlbumMenus>(this);
    registerWindowCommands();
    // The picture pane and the attachments first: the page parts are made over them.
    registerPictureCommands();
    registerSourceCommands();
    registerAttachmentCommands();
    registerPageCommands();
    registerPageButtons();
    registerLayoutCommands();
    // Comes last because it connects to `m_pictures`, which has to exist by then.
    connectSignals();
}

// The members are still alive while this body runs, so `Form_Unload` can use the session and the
// picture pane. A window whose load was never tried has nothing to undo.
Frm_Pictures_Tif::~Frm_Pictures_Tif()
{
    // A window deleted without its close (the program ending) still frees the album.
    if (m_loadTried && !m_unloaded)
        Form_Unload();
}

// True means the window was made, not that the album loaded: the result of `Form_Load` is dropped
// because a failed load has already reported and closed the window. On false the session is
// destroyed with the parameter.
bool Frm_Pictures_Tif::Show_Album_Window(std::unique_ptr<AlbumSession> session, const Options& options)
{
    MDI_Project* main = mdi();
    if (!main || !session)
        return false;
    // The working folder comes first: when none can be had, the album is not opened and nothing
    // of the window is built.
    const QString tempDir = Make_Album_Temp_Folder(gstrTempFolder);
    if (tempDir.isEmpty()) {
        Msg_Box(QStringLiteral("The album cannot be opened: its working folder cannot be made.\n\n") + gstrTempFolder +
                    QStringLiteral("\n\nSomething that is not this program's folder stands there, or the folder above it "
                                   "cannot be written to. Move it away or allow writing in the folder above, then open "
                                   "the album again."),
                16, QStringLiteral("LOADING ALBUM"), 0, true);
        return false;
    }
    // Must come before the session is moved into the window, as the local pointer is empty
    // afterwards.
    session->Page().Set_Temp_Dir(tempDir);
    auto* window = new Frm_Pictures_Tif(std::move(session), options);
    QMdiSubWindow* sub = main->ShowChild(window, true);
    // No minimise button; the window stays maximised.
    sub->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    sub->showMaximized();
    // Anything but maximised or minimised is turned back: a restore gives a state with neither
    // bit, so the test yields 0 and the window is maximised again. The zero timer does this after
    // the current state change has finished instead of inside it.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates, Qt::WindowStates now) {
        if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            QTimer::singleShot(0, sub, [sub] { sub->showMaximized(); });
    });
    // Runs after the window is shown. Resizes caused by the showing found `m_loaded` false and
    // arranged nothing.
    window->Form_Load();
    return true;
}

// ---- Controls -----------------------------------------------------------------------------

void Frm_Pictures_Tif::createControls(const Options& options)
{
    m_toolbars = std::make_unique<AlbumToolbars>(this);
    Toolbar1 = m_toolbars->Toolbar1();
    Toolbar2 = m_toolbars->Toolbar2();
    cboZoom = m_toolbars->cboZoom();

    ImgEdit1 = makeControl<imaging::ImageEditView>(this, "ImgEdit1");
    ImgThumbnail1 = makeControl<imaging::ThumbnailStrip>(this, "ImgThumbnail1");
    Txt_AlbumTitle = makeControl<QPlainTextEdit>(this, "Txt_AlbumTitle");
    {
        // A plain text box has no alignment setting, so the centring goes into its document. The
        // option is a copy and takes effect only once it is set back.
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

    // Only the page pane is locked while browsing; the picture pane keeps the default and stays
    // unlocked.
    FrameDetails = new DetailFrame(this, QString(), QStringLiteral("Page Title"), QStringLiteral("About This Page"));
    FrameDetails->Set_Locked_While_Browsing(true);
    FramePicDetails = new DetailFrame(this, QStringLiteral("Pic"), QStringLiteral("Picture Title"),
                                      QStringLiteral("About This Picture"));
    // The mode is read from the session at each call, so the panes follow a mode change without
    // being told.
    for (DetailFrame* frame : {FrameDetails, FramePicDetails})
        frame->Set_Record_Mode([this] { return Session().Mode(); });
    // The album title holds up to 250 characters too.
    Limit_Plain_Text(Txt_AlbumTitle, 250);

    // One shot, since the start step must run once for each window.
    Timer1.setInterval(options.startStepInterval);
    Timer1.setSingleShot(true);
    // The first page waits for this tick: a coarse timer could tick up to a twentieth late.
    Timer1.setTimerType(Qt::PreciseTimer);
}

// The values are matched to the struct's fields by position, so a field added or moved there must
// be added or moved here too.
Frm_Pictures_Tif::AlbumControls Frm_Pictures_Tif::Controls()
{
    return {&Timer1,        Toolbar1,   Toolbar2,   cboZoom,      ImgEdit1,    ImgThumbnail1, &ImgAdmin1,
            ImgScan1,       Txt_AlbumTitle, Label_Cord, LineMoverV, LineMoverH, FrameDetails, FramePicDetails};
}

QList<QMenu*> Frm_Pictures_Tif::childMenus() const
{
    return m_menus->Bar_Menus();
}

// Usable only after the constructor has made `m_menus`.
const AlbumMenuActions& Frm_Pictures_Tif::Actions() const noexcept
{
    return m_menus->Actions();
}

// An item is connected at its first registration only, and the connection looks the command up
// when the item is triggered. Registering an item twice therefore runs the second command once,
// not both. A null item throws, as it is a wiring mistake.
void Frm_Pictures_Tif::Set_Menu_Command(QAction* item, std::function<void()> command)
{
    if (!item)
        throw std::logic_error("no menu item");
    const bool connected = m_commands.contains(item);
    m_commands.insert(item, std::move(command));
    if (!connected)
        ui::Connect_Command(item, this, [this, item] { Run_Menu_Command(item); });
}

void Frm_Pictures_Tif::Run_Menu_Command(QAction* item)
{
    // Menu handlers trap their own failures and end without a message. A text being typed into a
    // mark is kept first: a menu, a button or a key takes no focus from it.
    Guard("Run_Menu_Command", [&] {
        m_pictures->Commit_Text();
        // An item without a command, or with an empty one, does nothing.
        if (const auto it = m_commands.constFind(item); it != m_commands.constEnd() && *it)
            (*it)();
    });
}

void Frm_Pictures_Tif::registerWindowCommands()
{
    const AlbumMenuActions& items = Actions();
    Set_Menu_Command(items.mnuExit, [this] { mnuExit_Click(); });
    // The mode is tested here as well because `Run_Menu_Command` runs an item even when it is
    // disabled. The hook is looked up at the click, so it may be set after the window is made.
    Set_Menu_Command(items.mnuAuthentication, [this] {
        if (Session().Mode() == 4 && hooks().showAlbumSecurity)
            hooks().showAlbumSecurity();
    });
    Set_Menu_Command(items.mnuGotoHelp, [] {
        if (auto* m = mdi())
            m->OpenHelp();
    });
    Set_Menu_Command(items.mnuAbout, [] {
        if (auto* m = mdi(); m && m->hooks().showAbout)
            m->hooks().showAbout();
    });
}

void Frm_Pictures_Tif::connectSignals()
{
    connect(&Timer1, &QTimer::timeout, this, &Frm_Pictures_Tif::Timer1_Timer);
    // A button's object name is its command key.
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* a) { Toolbar1_ButtonClick(a->objectName()); });
    connect(Toolbar2, &ButtonBlock::ButtonClick, this, [this](QAction* a) { Toolbar2_ButtonClick(a->objectName()); });
    connect(FrameDetails, &DetailFrame::dateClicked, this, &Frm_Pictures_Tif::Lbl_Date_Click);
    connect(FramePicDetails, &DetailFrame::dateClicked, m_pictures.get(), &PicturePane::Lbl_PicDate_Click);
    Toolbar1->installEventFilter(this);
    for (DetailFrame* frame : {FrameDetails, FramePicDetails}) {
        // A text box gets its mouse moves through its viewport, so the filter has to sit there.
        frame->Summary()->viewport()->installEventFilter(this);
        frame->Summary()->setMouseTracking(true);
    }
    // Without tracking, Qt sends mouse moves only while a button is held, and the pointer would
    // not be reset by just passing over.
    Toolbar1->setMouseTracking(true);
    listenToPage();
}

// ---- Life cycle --------------------------------------------------------------------------

bool Frm_Pictures_Tif::Form_Load()
{
    // A later call loads nothing and gives the first call's result.
    if (m_loadTried)
        return m_loaded;
    // Set before the work, so a call arriving while events are handled below cannot start a second
    // load, and so the destructor knows there is something to undo even after a failure.
    m_loadTried = true;
    MDI_Project* main = mdi();
    // A failure before `m_loaded` is set leaves it false, and the outcome then leads to
    // `Failed_Load`.
    const Outcome loaded = Trap("Form_Load", [&] {
        Play_Sound(QStringLiteral("start.wav"));
        // Hidden while the album is open; `Form_Unload` shows it again.
        if (main && main->Toolbar1())
            main->Toolbar1()->setVisible(false);
        if (main)
            main->UnloadAlbumManager();
        End_Transaction();
        Page().Set_Inserting(false);
        mblnShifting = false;
        if (const ImageList* list = images(); list && list->Contains(QStringLiteral("Snapshot")))
            setWindowIcon(list->Icon(QStringLiteral("Snapshot")));
        // An album named Rome gives "The 'Rome' Album".
        const QString baseCaption = QStringLiteral("The '") + m_session->Name() + QStringLiteral("' Album");
        m_pageRecords->Set_Base_Caption(baseCaption);
        setWindowTitle(baseCaption);
        // Must run before the window is arranged: it sets `mblnShowDetails` and
        // `mblnShowToolbar2`, which are false until then.
        Check_Option_Menus();
        Annotation().State() = {};
        Page().Set_Picture_Count(1);
        // Taken as 24 bits when the window has no screen.
        mintColorDepth = short(screen() ? screen()->depth() : 24);
        // In twips, 1440 to the inch: 3400 is about 2.4 inches and 3000 about 2.1.
        m_metrics.mlngMinSplitterX = 3400;
        m_metrics.mlngMinSplitterY = 3000;
        m_paneLayout->Place_Splitters(Session().Settings().lineMoverXcord, Session().Settings().lineMoverHYcord);
        ImgThumbnail1->SetThumbCaption(QStringLiteral("Pic #"));
        Set_Form_Fonts(this);
        Build_Album_Toolbars();
        // A stored 0 becomes 2; 1 and above are kept.
        if (Session().Settings().layout < 1)
            Session().Settings().layout = 2;
        Set_Form_Colors_MDI(this);
        new ui::KeyPreview(this, [this](QKeyEvent* e) { return Key_Preview(e); });
        m_pageRecords->Set_Base_Query();

        m_session->Reach_Step("Arrange");
        // The frame's layouts first give the maximised window its size; the window is then
        // arranged and painted once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Arrange_Window();
        ui::DoEvents();
        // Started after the pending events are handled, so the wait counts from the arranged
        // window and not from the start of the load.
        Timer1.start();
        // From here on `resizeEvent` arranges the panes; until now it returned early.
        m_loaded = true;
        // Uses the wait before the tick. If the tick came first, as it can with an interval of 0,
        // `Timer1` is no longer active and nothing is read ahead.
        QTimer::singleShot(0, this, [this] {
            if (Timer1.isActive() && !Pages().mrsPages)
                m_pageRecords->Read_Ahead_Page();  // the first page, while the start step waits
        });
    });
    if (!loaded)
        Failed_Load();
    return m_loaded;
}

// The message comes before the close, while the window still stands. The close is a forced one, so
// no record mode can keep a half-loaded window open.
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
    // Closing the MDI frame asks this widget to close as well, so `closeEvent` runs and the frame
    // goes with it. The widget closes itself only when no frame holds it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void Frm_Pictures_Tif::Close_Damaged_Album_Window()
{
    // Set before the close, because `Form_Unload` reads it to decide whether the picture folder
    // may be stored.
    m_albumDamaged = true;
    Close_Album_Window();
}

void Frm_Pictures_Tif::Timer1_Timer()
{
    // The timer is one shot, but this step can also be called directly; stopping it keeps a
    // waiting tick from running the step a second time.
    Timer1.stop();
    Guard("Timer1_Timer", [this] {
        ui::DoEvents();
        m_pageRecords->Load_All_Pages();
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
        // Nothing to show again before the page list is open or while no page is remembered.
        if (Pages().mvarBookmark.isEmpty() || !Pages().mrsPages)
            return;
        // Only a browsing window shows its page again: an add, a modify or a search in progress
        // (a modal dialog just closed over it) keeps its fields.
        if (Session().Mode() != 4)
            return;
        // The list is put back on the remembered page first, so that page is shown whatever record
        // the list stood on.
        Pages().mrsPages->SetBookmark(Pages().mvarBookmark);
        m_pageRecords->Show_Page_Record(false);
    });
}

void Frm_Pictures_Tif::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized() || width() < 1 || height() < 1 || !m_loaded)
        return;
    // An exception must not leave a Qt event handler, hence the guard.
    Guard("Arrange_Window", [this] { Arrange_Window(); });
}

// Leaves `m_forceClose` alone, so `Form_QueryUnload` can still refuse, unlike in
// `Close_Album_Window`.
void Frm_Pictures_Tif::mnuExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool Frm_Pictures_Tif::Form_QueryUnload()
{
    if (m_forceClose || albumwin::closeAllowed(gblnEndingProgram, Session().Mode()))
        return true;
    // The refusal stands even if the repaint or the message fails, since false is returned outside
    // the guard.
    Guard("Form_QueryUnload", [this] {
        if (Session().Mode() != 0)
            m_pictures->Repaint_Pages();
        // The close waits for the page or the search; the user is told what ends it.
        const QString why = albumwin::closeRefusal(Session().Mode());
        // An empty reason refuses the close without a message.
        if (!why.isEmpty())
            Msg_Box(why, 64, QStringLiteral("CLOSE ALBUM"), 0, true);
    });
    return false;
}

void Frm_Pictures_Tif::closeEvent(QCloseEvent* event)
{
    // A close that arrives after the unload is accepted at once; the album is freed only once.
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
    // Set before the steps, so a close or the destructor coming during or after them does not run
    // them again.
    m_unloaded = true;
    // A tick still waiting would otherwise read pages from a closed album.
    Timer1.stop();
    MDI_Project* main = mdi();
    // Every step runs even when one before it failed: the album is always closed, the temp
    // folder removed and the album manager shown, so the album can be opened again.
    auto run = [this](const char* name, const std::function<void()>& body) {
        // Each step has a guard of its own, so a failure ends that step alone.
        Guard(name, [&] {
            m_session->Reach_Step(name);
            body();
        });
    };
    run("ReleaseImages", [this] { m_pictures->Clear_View(); });
    run("ClearTempFolder", [this] { Clear_Temp_Folder(Page().Temp_Dir()); });
    run("ClearStatusBar", [main] {
        if (main)
            main->Clear_StatusBar();
    });
    run("DirPath", [this] {
        // Needs the database, so it runs before the session closes. Nothing is stored for an empty
        // path, an album that is not open or a damaged one.
        if (!gstrDir_Path.isEmpty() && m_session->Is_Open() && !m_albumDamaged)
            Store_Settings_Logged({{QStringLiteral("Dir_Path"), gstrDir_Path}}, m_session->Database(), "Picture folder");
    });
    run("EndTransaction", [] { End_Transaction(); });
    // The transaction is ended and the page list closed before the session that they work on.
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
        // Takes the folder from the page, as it may be the one made beside `gstrTempFolder`. The
        // path is forgotten only when the removal worked.
        if (!Page().Temp_Dir().isEmpty() && Remove_Private_Folder(Page().Temp_Dir()))
            Page().Set_Temp_Dir({});
    });
    // When the whole program is ending, the album manager is not brought back.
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
    m_toolbars->Build(m_session->Name(), gintWrite_Up_Format, Page().WriteUp_Doc_Type());
}

// Sets only the attachment buttons, from the same two values that `Build_Album_Toolbars` passes,
// without building the toolbars again.
void Frm_Pictures_Tif::Set_Attachment_Buttons()
{
    m_toolbars->Set_Attachment_Buttons(gintWrite_Up_Format, Page().WriteUp_Doc_Type());
}

// ---- Menu ticks from the album's settings ----------------------------------------------------

void Frm_Pictures_Tif::Check_Option_Menus()
{
    Guard("Check_Option_Menus", [&] {
        albumwin::AlbumSettings s;
        s.showPage = Session().Settings().showPage;
        s.showThumb = Session().Settings().showThumb;
        s.showDetails = Session().Settings().showDetails;
        s.showToolbar2 = Session().Settings().showToolbar2;
        s.saveOption = Session().Settings().saveOption;
        s.printFormat = Session().Settings().printFormat;
        s.printAnnotation = Session().Settings().printAnnotation;
        s.layout = Session().Settings().layout;
        // The write-up format comes from a global, unlike the other values, which come from the
        // session's settings.
        s.writeUpFormat = gintWrite_Up_Format;
        s.orderBy = Session().Settings().orderBy;
        s.scanFileType = Session().Settings().scanFileType;
        // Kept as flags of the window, which `Shows_Details` and `Shows_Toolbar2` report to the
        // layout.
        mblnShowDetails = albumwin::isTrue(Session().Settings().showDetails);
        mblnShowToolbar2 = albumwin::isTrue(Session().Settings().showToolbar2);
        ImgAdmin1.SetPrintAnnotations(albumwin::isTrue(Session().Settings().printAnnotation));
        m_menus->Apply_Ticks(albumwin::optionMenuTicks(s));
        Fill_Date_Format_Menu(this, gstrAlbumDate_Format);
    });
}

// ---- Detail fields ------------------------------------------------------------------------

void Frm_Pictures_Tif::Lbl_Date_Click()
{
    // A local copy: the page gets its date only after `Pick_Date` has returned.
    QDateTime date = Page().Page_Date();
    Pick_Date(date, Lbl_Date(), Session().Mode());
    Page().Set_Page_Date(date);
}

bool Frm_Pictures_Tif::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer returns to its default shape over the page toolbar and the summaries.
    if (event->type() == QEvent::MouseMove
        && (watched == Toolbar1 || watched == Rich_Details()->viewport() || watched == Rich_PicDetails()->viewport())) {
        setMousePointer(this, 0);
        // False lets the move go on to the widget, so text in a summary can still be selected with
        // the mouse.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
