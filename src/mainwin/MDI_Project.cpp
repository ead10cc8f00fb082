/*
 * Runs the application's main window: its menus, toolbar, status panels and MDI area, and the
 * start and end of the program. The constructor only builds widgets; the first showing loads
 * settings, splash and geometry, and a short timer then asks for the password if needed and opens
 * the album manager. Menu and toolbar clicks meet in one dispatcher, which checks the current mode
 * before it calls a hook, a method here or the album manager. Colours, geometry and mode live in
 * globals shared with the rest of the program, and settings written here reach their globals only
 * after the database has stored them. Closing the window asks the user, closes the children and
 * stores the geometry.
 */
#include "mainwin/MDI_Project.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QFileInfo>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "core/EndProgram.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "mainwin/Frm_DataBaseAdmin.h"
#include "mainwin/MdiChild.h"
#include "mainwin/frmLogin.h"
#include "mainwin/frmSplash.h"
#include "platform/mail/XdgEmail.h"
#include "platform/ui/HandOff.h"
#include "platform/ui/MenuCommand.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

using mainwin::Command;

namespace {

// Set by the constructor and cleared by the destructor of the window it points to, so instance()
// gives null once that window is gone.
MDI_Project* g_instance = nullptr;

// The order is the order of the panels from left to right. Clear_StatusBar names the same keys in
// a list of its own, so a panel added here must be added there to be emptied too.
const char* const kPanelKeys[] = {"Comments", "Others", "Cords", "Files", "WriteUp", "Records"};

using olecolor::ButtonFace;
using olecolor::WindowBackground;
// The literal is above the largest positive qint32, so it is written unsigned and cast; the stored
// value is negative (-2147483640).
constexpr qint32 WindowText = qint32(0x80000008u);

// The notice and the web address are settings of the installation, beside the database password.
QString installationSetting(const QString& key, const QString& fallback)
{
    const QString file = QDir(gstrAppPath).filePath(QStringLiteral("vorlique.conf"));
    // An empty gstrAppPath would make QDir mean the current working directory, and a file that
    // happened to lie there would be read. The fallback is used instead, as it is when the file or
    // the key is absent.
    if (gstrAppPath.isEmpty() || !QFile::exists(file))
        return fallback;
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("Installation/") + key, fallback).toString();
}

// Gives the right name only after Fix_Misc_Info has set it, which Form_Load does first.
QString appTitle()
{
    return QCoreApplication::applicationName();
}

}  // namespace

// Nothing here reads stored settings; that waits for Form_Load. m_mailMessages receives the raw
// pointer held by m_mail, so the service has to exist before it and outlive its use.
MDI_Project::MDI_Project(QWidget* parent)
    : QMainWindow(parent), m_commonDialog(this), m_mail(std::make_unique<XdgEmailService>()), m_mailMessages(m_mail.get())
{
    g_instance = this;
    setObjectName(QStringLiteral("MDI_Project"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdi);
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    // Single shot: the delayed start-up step runs once, 300 ms after setVisible starts the timer.
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(300);
    m_images.ImageWidth = 16;
    m_images.ImageHeight = 16;

    // createMenus looks the actions up by name, so createActions must run first; a menu would
    // otherwise be handed null actions.
    createActions();
    createMenus();
    createStatusBar();
    connectSignals();
    setMainWindow(this);
    // The callback holds this window's pointer, which is why the destructor puts an empty one in
    // its place.
    setBackColorTarget([this](qint32 color) { SetBackColor(color); });
}

MDI_Project::~MDI_Project()
{
    // The children go after this body: none of their signals may reach this window any more.
    m_mdi->disconnect(this);
    for (QMdiSubWindow* sub : m_mdi->findChildren<QMdiSubWindow*>())  // closed ones too
        sub->disconnect(this);
    // If another window has been constructed since, the shared targets belong to that one and must
    // stay as they are.
    if (g_instance == this) {
        g_instance = nullptr;
        setBackColorTarget({});
        setToolbarImages(nullptr);
    }
}

MDI_Project* MDI_Project::instance()
{
    return g_instance;
}

void MDI_Project::createActions()
{
    // The name serves both as object name and as the key for action(), so a changed name must also
    // be changed in createMenus. The command is captured by value because the handler outlives
    // this call.
    const auto add = [this](const char* name, const QString& caption, Command command, bool checkable = false) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        ui::Connect_Command(a, this, [this, command] { RunCommand(command); });
        m_actions.insert(QLatin1String(name), a);
        return a;
    };
    // No tick: the address book takes this menu away for as long as it is open.
    m_mnuAddressBook = add("mnuAddressBook", tr("&Address Book"), Command::AddressBook);
    add("mnuPersonal_Info", tr("Your &Personal Information"), Command::PersonalInfo);
    add("mnuSecurityOptions", tr("Vorlique &Security Options"), Command::SecurityOptions);
    m_mnuSoundFX = add("mnuSoundFX", tr("Enable Sound E&ffects"), Command::SoundFX, true);
    add("mnufile_exit", tr("E&xit"), Command::Exit);
    add("mnuAlbum_Open", tr("&Open Album"), Command::AlbumOpen);
    add("mnuAlbum_New", tr("&New Album"), Command::AlbumNew);
    add("mnuAlbum_Delete", tr("&Delete Album"), Command::AlbumDelete);
    add("mnuAlbum_Rename", tr("Re&name Album"), Command::AlbumRename);
    add("mnuAlbum_Repair", tr("&Repair Album"), Command::AlbumRepair);
    add("mnuAlbum_Compact", tr("&Compact Album"), Command::AlbumCompact);
    add("mnu_help_help", tr("&Help"), Command::Help);
    add("mnuhelp_about", tr("&About "), Command::About);
}

// The menus are members owned by the window and not by the bar. updateForActiveChild can therefore
// clear the bar for a child's menus and put these same objects back later.
void MDI_Project::createMenus()
{
    m_mnuFile = new QMenu(tr("&File"), this);
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFile->addAction(m_mnuAddressBook);
    m_mnuFile->addAction(action(QStringLiteral("mnuPersonal_Info")));
    m_mnuFile->addAction(action(QStringLiteral("mnuSecurityOptions")));
    m_mnuFile->addAction(m_mnuSoundFX);
    m_mnuFile->addSeparator();
    m_mnuFile->addAction(action(QStringLiteral("mnufile_exit")));

    m_mnuAlbum = new QMenu(tr("&Album"), this);
    m_mnuAlbum->setObjectName(QStringLiteral("mnuAlbum"));
    m_mnuAlbum->addAction(action(QStringLiteral("mnuAlbum_Open")));
    m_mnuAlbum->addSeparator();
    for (const char* name : {"mnuAlbum_New", "mnuAlbum_Delete", "mnuAlbum_Rename"})
        m_mnuAlbum->addAction(action(QLatin1String(name)));
    m_mnuAlbum->addSeparator();
    m_mnuAlbum->addAction(action(QStringLiteral("mnuAlbum_Repair")));
    m_mnuAlbum->addAction(action(QStringLiteral("mnuAlbum_Compact")));

    m_mnuHelp = new QMenu(tr("&Help"), this);
    m_mnuHelp->setObjectName(QStringLiteral("mnuhelp"));
    m_mnuHelp->addAction(action(QStringLiteral("mnu_help_help")));
    m_mnuHelp->addAction(action(QStringLiteral("mnuhelp_about")));

    // Never in the bar: the dialler's popup only.
    m_mnuDialer = new QMenu(tr("&Phone Numbers"), this);
    m_mnuDialer->setObjectName(QStringLiteral("Mnu_Dialer_Main"));
    m_mnuDialer->addAction(tr("Numbers Available for Dialing"));

    menuBar()->addMenu(m_mnuFile);
    menuBar()->addMenu(m_mnuAlbum);
    menuBar()->addMenu(m_mnuHelp);
}

namespace {

// A status panel never narrower than its text (nor than 60 pixels): sizes, counts and
// coordinates are read whole.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;
    // The larger of 60 and the text's own need wins: a text needing 40 pixels gives 60, one
    // needing 95 gives 95. The layout asks again when the text changes, so the panel grows with
    // it.
    QSize minimumSizeHint() const override
    {
        const QSize hint = QLabel::minimumSizeHint();
        return {std::max(60, hint.width()), hint.height()};
    }
};

}  // namespace

void MDI_Project::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (const char* key : kPanelKeys) {
        const bool comments = qstrcmp(key, "Comments") == 0;
        // Comments stays a plain label because StatusPanel would force the whole window to be as
        // wide as a long comment.
        QLabel* panel = comments ? new QLabel(statusBar()) : new StatusPanel(statusBar());
        panel->setObjectName(QLatin1String(key));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (comments)
            panel->setMinimumWidth(60);  // long comments may be cut; the others never
        // The first panel takes the room that is left.
        statusBar()->addWidget(panel, comments ? 3 : 1);
        m_panels.insert(QLatin1String(key), panel);
    }
    // The key must remain in kPanelKeys: value() gives null for an unknown key, and this line uses
    // the result unchecked.
    m_panels.value(QStringLiteral("Cords"))->setToolTip(tr("Mouse Coordinates"));
}

void MDI_Project::connectSignals()
{
    connect(&m_timer1, &QTimer::timeout, this, &MDI_Project::Timer1_Timer);
    // Qt also sends this signal with a null window when no child is active. The menus must be
    // refreshed then too, but there is no child to tell. The child hears of its activation after
    // its menus are in place.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        updateForActiveChild();
        if (sub)
            if (auto* child = dynamic_cast<MdiChild*>(sub->widget()))
                child->childActivated();
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Application-wide, so that F1 is not tied to the main window being the active one.
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &MDI_Project::OpenHelp);
}

// Null for a name that createActions did not register.
QAction* MDI_Project::action(const QString& name) const
{
    return m_actions.value(name);
}

// ---- Status bar, services -------------------------------------------------------------

QLabel* MDI_Project::Panel(const QString& key) const
{
    return m_panels.value(key);
}

// An unknown key is ignored, so callers need not check that the panel exists.
void MDI_Project::SetPanelText(const QString& key, const QString& text)
{
    if (auto* p = Panel(key))
        p->setText(text);
}

QString MDI_Project::PanelText(const QString& key) const
{
    const auto* p = Panel(key);
    return p ? p->text() : QString();
}

void MDI_Project::Clear_StatusBar()
{
    for (const char* key : {"Comments", "Others", "Files", "Records", "Cords", "WriteUp"})
        SetPanelText(QLatin1String(key), QString());
}

// A null service is refused because Send_Mail dereferences m_mail without a check.
void MDI_Project::SetMailService(std::unique_ptr<MailService> service)
{
    if (!service)
        return;
    m_mail = std::move(service);
    // The assignment above destroyed the previous service, whose pointer m_mailMessages still
    // held, so it is rebuilt around the new one.
    m_mailMessages = MailMessages(m_mail.get());
}

// The status text appears only when the draft was taken, and before the caller's own callback
// runs, so that callback may overwrite it. An empty callback is allowed.
bool MDI_Project::Send_Mail(const MailDraft& draft, std::function<void(bool taken)> done)
{
    return Send_Mail_Draft(*m_mail, m_mailMessages, draft, this, [this, done](bool taken) {
        if (taken)
            SetPanelText(QStringLiteral("Comments"), QStringLiteral("Email .."));
        if (done)
            done(taken);
    });
}

void MDI_Project::SetBackColor(qint32 classicColor)
{
    // Remembered even if it does not convert to a valid colour; in that case the area keeps its
    // present background.
    m_backColor = classicColor;
    const QColor c = olecolor::toQColor(classicColor);
    if (c.isValid())
        m_mdi->setBackground(c);
}

// ---- Dialler popup ----------------------------------------------------------------------

void MDI_Project::AddDialerNumber(const QString& number)
{
    // Only numbers enter this list, not the menu's heading; the index arithmetic of Dialer_Click
    // and PopupDialer relies on that.
    m_dialerItems.append(m_mnuDialer->addAction(number));
}

void MDI_Project::ClearDialerNumbers()
{
    for (QAction* a : std::as_const(m_dialerItems)) {
        m_mnuDialer->removeAction(a);
        // removeAction does not delete the action. Deletion waits for the event loop, so an action
        // whose signal is still being handled is not destroyed under it.
        a->deleteLater();
    }
    m_dialerItems.clear();
}

QString MDI_Project::Dialer_Click(int index) const
{
    // Numbers count from 1: with two numbers stored, index 2 reads item 1, while 0 (the heading),
    // 3 or a negative index gives an empty caption instead of reading outside the list.
    const QString caption = index > 0 && index <= m_dialerItems.size() ? m_dialerItems[index - 1]->text() : QString();
    return mainwin::pickedDialNumber(index, caption);
}

QString MDI_Project::PopupDialer(const QPoint& globalPos)
{
    // This stays the answer when the menu is closed without a choice.
    QString picked = QStringLiteral("0");
    // The heading is index 0; a number its place after it.
    const QMetaObject::Connection clicked = connect(m_mnuDialer, &QMenu::triggered, this, [this, &picked](QAction* item) {
        // indexOf gives -1 for the heading, which becomes 0; the second number is found at 1 and
        // becomes 2.
        picked = Dialer_Click(int(m_dialerItems.indexOf(item)) + 1);
    });
    m_mnuDialer->exec(globalPos);
    // The handler refers to the local variable `picked`, so it must be gone before this method
    // returns; a leftover connection would also fire at the next popup.
    disconnect(clicked);
    return picked;
}

// ---- MDI children -------------------------------------------------------------------------

QMdiSubWindow* MDI_Project::ShowChild(QWidget* child, bool maximised)
{
    // Closing destroys both the child and its frame, so callers must not keep a plain pointer to
    // either beyond that.
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A closed child may have supplied the menus or hidden the toolbar, so both are worked out
    // again once its frame is gone.
    connect(sub, &QObject::destroyed, this, [this] { updateForActiveChild(); });
    if (maximised)
        sub->showMaximized();
    else
        sub->show();
    m_mdi->setActiveSubWindow(sub);
    updateForActiveChild();
    return sub;
}

void MDI_Project::updateForActiveChild()
{
    // currentSubWindow still names the child while another application has the focus;
    // activeSubWindow would give null then, and the menus would jump back to the standard ones.
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    const auto* child = sub ? dynamic_cast<MdiChild*>(sub->widget()) : nullptr;
    QList<QMenu*> menus = child ? child->childMenus() : QList<QMenu*>{};
    if (menus.isEmpty())
        menus = {m_mnuFile, m_mnuAlbum, m_mnuHelp};

    QList<QAction*> wanted;
    for (QMenu* m : std::as_const(menus))
        wanted << m->menuAction();
    // Moving between children with the same menus leaves the bar untouched; it is rebuilt only
    // when the menus or their order differ.
    if (menuBar()->actions() != wanted) {
        menuBar()->clear();
        for (QMenu* m : std::as_const(menus))
            menuBar()->addMenu(m);
    }

    // Unlike the menus, the toolbar depends on every open child: one visible child that wants it
    // hidden is enough, even when another is active.
    bool hideToolbar = false;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (const auto* c = dynamic_cast<MdiChild*>(s->widget()); c && c->hidesMainToolbar() && !s->isHidden())
            hideToolbar = true;
    m_toolbar->setVisible(!hideToolbar);
}

// Creates the manager on first use and returns the same one afterwards. Null means that loading
// failed and the program is ending, so callers must test the result.
Frm_DataBaseAdmin* MDI_Project::AlbumManager()
{
    if (!m_manager) {
        auto* manager = new Frm_DataBaseAdmin;
        // Stored before Form_Load, so that code asking for the manager while it loads gets this
        // one and does not build a second.
        m_manager = manager;
        if (!manager->Form_Load()) {
            // The manager's own message has been shown; the program cannot go on without it.
            delete manager;
            EndProgram(1);
            return nullptr;
        }
        // Kept maximised: it offers no minimise button.
        QMdiSubWindow* sub = ShowChild(manager, true);
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMinimizeButtonHint);
        // Changing the flags of a shown window can hide it, so it is shown again.
        sub->showMaximized();
    }
    return m_manager;
}

void MDI_Project::ShowAlbumManager()
{
    if (auto* manager = AlbumManager()) {
        // The MDI area wraps the manager in a frame, which is its parent widget; maximising and
        // activating apply to that frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(manager->parentWidget())) {
            sub->showMaximized();
            m_mdi->setActiveSubWindow(sub);
        }
    }
}

void MDI_Project::UnloadAlbumManager()
{
    if (!m_manager)
        return;
    // A closed manager is deleted later: forget it now, so that showing it again makes a new one.
    if (m_manager->Unload())
        m_manager = nullptr;
}

// ---- Load, start-up step, quitting -------------------------------------------------------

bool MDI_Project::Start()
{
    // show() ends up in setVisible, which does the whole loading before it returns, so the flags
    // tested next are already final.
    show();
    return m_loaded && !m_ended;
}

void MDI_Project::setVisible(bool visible)
{
    // The first showing loads the window, as `Main` expects of `show()`.
    if (visible && !m_loaded) {
        // Set before loading, so that a further showing request made meanwhile takes the ordinary
        // path and does not load again.
        m_loaded = true;
        try {
            Form_Load();
        } catch (const std::exception&) {
            Msg_Box(QStringLiteral("Unexpected Error !!"), 16, QStringLiteral("LOADING VORLIQUE"), 2, true);
            EndProgram(1);
        }
        if (m_ended)
            return;
        QMainWindow::setVisible(true);
        // The password question and the album manager come from the timer, so that the window is
        // on the screen before them.
        m_timer1.start();
        return;
    }
    QMainWindow::setVisible(visible);
}

void MDI_Project::Form_Load()
{
    Fix_Misc_Info();
    Load_Application_Properties();
    First_Run_Setup();

    // A hook that has been set replaces the built-in splash. Either one may also end the program
    // through EndProgram, so m_ended is tested besides the result.
    const bool splashDone = m_hooks.showSplash ? m_hooks.showSplash(*this) : frmSplash::ShowModal(*this);
    if (!splashDone || m_ended) {
        // The splash has shown its message and ended the program.
        m_ended = true;
        return;
    }

    m_helpFile = QDir(gstrAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : gstrAppPath)
                     .filePath(QStringLiteral("vorlique.html"));

    // Stored geometry is in twips, Qt's in pixels. At 15 twips per pixel a screen 1920 pixels wide
    // counts as 28800 twips, and dividing by the same factor leads back to pixels.
    const double tppX = ui::twipsPerPixelX(), tppY = ui::twipsPerPixelY();
    const QRect screenRect = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    const double screenW = screenRect.width() * tppX, screenH = screenRect.height() * tppY;
    const auto least = mainwin::minimumSize(screenW, screenH);
    setMinimumSize(int(least.width / tppX), int(least.height / tppY));
    const auto twips = mainwin::restoredGeometry(
        {double(glngMDI_Left), double(glngMDI_Top), double(glngMDI_Width), double(glngMDI_Height)}, screenW, screenH);
    ApplyTwipsGeometry(twips, mainwin::opensMaximised(glngMDI_State));

    if (m_images.Contains(QStringLiteral("Snapshot")))
        setWindowIcon(m_images.Icon(QStringLiteral("Snapshot")));
    SetBackColor(ButtonFace);
    Init_Logo_Defaults();
    // Only the exact text "true" counts as on; an empty or different value leaves the tick off.
    m_mnuSoundFX->setChecked(gstrEnableSoundFX == QLatin1String("true"));
}

void MDI_Project::Fix_Misc_Info()
{
    // Comes first because appTitle, used for the window title just below, reads this name back.
    QCoreApplication::setApplicationName(QStringLiteral("Vorlique"));
    setWindowTitle(appTitle());
    gstrNotice = installationSetting(
        QStringLiteral("Notice"),
        QStringLiteral("Vorlique is made by the Vorlique project. It keeps your photo albums and your address "
                       "book on this computer."));
    gstrWebAddress = installationSetting(QStringLiteral("WebAddress"), QStringLiteral("https://vorlique.example.org/"));
    glngLinkColor = 0xC00000;
    glngLinkHoverColor = 0x8000;
}

void MDI_Project::First_Run_Setup()
{
    if (!mainwin::isFirstRun(gstrStart_For_Web))
        return;
    Write_Default_Colors();
}

void MDI_Project::Write_Default_Colors()
{
    // One row ties a setting's key to its two globals, the colour in use and its default. Both get
    // the same value, so the seven rows make fourteen settings, and the start flag is the
    // fifteenth.
    struct Row {
        qint32* mirror;
        qint32* defaultMirror;
        const char* key;
        qint32 value;
    };
    const Row rows[] = {
        {&glngBack_Color, &glngDefault_Back_Color, "Back_Color", ButtonFace},
        {&glngText_Back_Color_Browse_Mode, &glngDefault_Text_Back_Color_Browse_Mode, "Text_Back_Color_Browse_Mode", WindowBackground},
        {&glngFore_Color, &glngDefault_Fore_Color, "Fore_Color", WindowText},
        {&glngTab_Fore_Color, &glngDefault_Tab_Fore_Color, "Tab_Fore_Color", WindowText},
        {&glngText_Fore_Color_Browse_Mode, &glngDefault_Text_Fore_Color_Browse_Mode, "Text_Fore_Color_Browse_Mode", WindowText},
        {&glngText_Back_Color_Edit_Mode, &glngDefault_Text_Back_Color_Edit_Mode, "Text_Back_Color_Edit_Mode", WindowBackground},
        {&glngText_Fore_Color_Edit_Mode, &glngDefault_Text_Fore_Color_Edit_Mode, "Text_Fore_Color_Edit_Mode", WindowText},
    };
    // The first start is over only once its colours are stored; until then the next start tries again.
    Settings settings;
    for (const Row& r : rows) {
        const QString key = QLatin1String(r.key);
        settings.push_back({key, r.value});
        settings.push_back({QStringLiteral("Default_") + key, r.value});
    }
    settings.push_back({QStringLiteral("Start_For_Web"), QStringLiteral("true")});
    if (!Store_Settings_Logged(settings, gdbMain, "First start"))
        return;
    // Reached only after a successful store; on failure the globals keep their earlier values and
    // so does the start flag.
    for (const Row& r : rows) {
        *r.mirror = r.value;
        *r.defaultMirror = r.value;
    }
    gstrStart_For_Web = QStringLiteral("true");
}

void MDI_Project::Timer1_Timer()
{
    m_timer1.stop();
    // Override cursors form a stack and each call removes one, so the loop goes on until none is
    // left and no waiting cursor covers the password box.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    try {
        if (mainwin::asksStartupPassword(gstrClient_Check_Password, gstrClient_Password)) {
            const bool authenticated = Ask_Password(gstrClient_Password, QStringLiteral("AUTHENTICATION"),
                                                    QStringLiteral("Please enter your password"));
            if (!authenticated) {
                Msg_Box(QStringLiteral("Authentication Failed!!"), 48, QStringLiteral("AUTHENTICATION"), 2, true);
                // closeEvent hands this flag to quitDecision, so it has to be set before close()
                // is called.
                gblnEndingProgram = true;
                close();
                EndProgram(1);
                return;
            }
        }
        // Set only once the password step is passed. RunCommand and closeEvent both base their
        // decisions on this mode, so until here they work with the earlier value.
        gintDB_Mode = 4;
        Build_Main_Toolbar();
        SetPanelText(QStringLiteral("Comments"), QStringLiteral("Manage albums"));
        ShowAlbumManager();
    } catch (const std::exception&) {
        Msg_Box(QStringLiteral("Unexpected Error !!"), 16, QStringLiteral("LOADING VORLIQUE"), 2, true);
        EndProgram(1);
    }
}

// An ignored event keeps the window and the program as they are; only the two closing paths reach
// accept() at the end.
void MDI_Project::closeEvent(QCloseEvent* event)
{
    switch (mainwin::quitDecision(gblnEndingProgram, gintDB_Mode)) {
    case mainwin::QuitDecision::Refuse:
        event->ignore();
        return;
    case mainwin::QuitDecision::Ask:
        // Only OK quits: a box closed without an answer keeps the program.
        if (Msg_Box(QStringLiteral("Do you really want to quit?"), 1,
                    QStringLiteral("EXIT ") + appTitle().toUpper(), 2, true) != msgbox::OK) {
            event->ignore();
            return;
        }
        // Raised before the children are closed, so a child's close handler that reads it finds
        // the program ending. The geometry is stored after that, while this window still exists.
        gblnEndingProgram = true;
        m_mdi->closeAllSubWindows();
        Form_Unload();
        break;
    case mainwin::QuitDecision::CloseNow:
        // A failed start-up password: nothing is stored.
        m_mdi->closeAllSubWindows();
        break;
    }
    event->accept();
}

void MDI_Project::Form_Unload()
{
    const auto twips = TwipsGeometry();
    const int state = mainwin::stateToStore(windowState());
    const struct {
        const char* key;
        qint32* mirror;
        qint32 value;
    } rows[] = {
        {"MDI_State", &glngMDI_State, state},
        {"MDI_Top", &glngMDI_Top, qRound(twips.top)},
        {"MDI_Left", &glngMDI_Left, qRound(twips.left)},
        {"MDI_Width", &glngMDI_Width, qRound(twips.width)},
        {"MDI_Height", &glngMDI_Height, qRound(twips.height)},
    };
    // The program is ending: a geometry that cannot be stored is logged, not asked about.
    Settings settings;
    for (const auto& r : rows)
        settings.push_back({QLatin1String(r.key), r.value});
    // The globals follow only a successful store, as in Write_Default_Colors.
    if (!Store_Settings_Logged(settings, gdbMain, "Main window geometry"))
        return;
    for (const auto& r : rows)
        *r.mirror = r.value;
}

// For a window that is not minimised, pos() includes the frame while the width and height do not.
// This matches move() and resize() in ApplyTwipsGeometry, so a window does not creep by its title
// bar at each start. At 15 twips per pixel, 800 by 600 pixels become 12000 by 9000.
mainwin::TwipsRect MDI_Project::TwipsGeometry() const
{
    // A minimised window keeps the rectangle it had before.
    const QRect r = windowState().testFlag(Qt::WindowMinimized) ? normalGeometry() : geometry();
    const QPoint origin = windowState().testFlag(Qt::WindowMinimized) ? r.topLeft() : pos();
    const double tppX = ui::twipsPerPixelX(), tppY = ui::twipsPerPixelY();
    return {origin.x() * tppX, origin.y() * tppY, r.width() * tppX, r.height() * tppY};
}

void MDI_Project::ApplyTwipsGeometry(const mainwin::TwipsRect& twips, bool maximised)
{
    const double tppX = ui::twipsPerPixelX(), tppY = ui::twipsPerPixelY();
    // The maximised state is taken off before sizing and put back last, so that the rectangle set
    // in between is the one the window returns to when the user restores it.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    resize(qRound(twips.width / tppX), qRound(twips.height / tppY));
    move(qRound(twips.left / tppX), qRound(twips.top / tppY));
    if (maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MDI_Project::EndProgram(int code)
{
    // Set first, so that if End_Program returns, setVisible and Start still see that the program
    // has ended.
    m_ended = true;
    End_Program(code);
}

// ---- Commands --------------------------------------------------------------------------

void MDI_Project::Build_Main_Toolbar()
{
    // Emptied first, so that building the toolbar again does not double its buttons.
    m_toolbar->clear();
    for (const auto& e : mainwin::mainToolbarEntries()) {
        const QString key = QLatin1String(e.key);
        // An entry without a key stands for a separator.
        if (key.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        // A picture missing from the image list stops the building; the buttons so far stay.
        if (!m_images.Contains(key))
            return;
        auto* a = m_toolbar->addAction(m_images.Icon(key), QString());
        a->setObjectName(key);
        QString tip = QLatin1String(e.tip);
        if (e.command == Command::Exit)
            tip += appTitle();
        a->setToolTip(tip);
        // The key is copied into the handler, since the loop's variable is gone by the time of a
        // click.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar_ButtonClick(key); });
    }
}

void MDI_Project::Toolbar_ButtonClick(const QString& key)
{
    RunCommand(mainwin::toolbarCommand(key));
}

// The single gate for menu and toolbar: a command that does not act in the current mode is dropped
// here without a message.
void MDI_Project::RunCommand(Command command)
{
    if (!mainwin::commandActs(command, gintDB_Mode))
        return;
    // A hook that was not set makes its command do nothing.
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    switch (command) {
    case Command::AddressBook: call(m_hooks.showAddressBook); break;
    case Command::PersonalInfo: call(m_hooks.showPersonalInfo); break;
    case Command::SecurityOptions: call(m_hooks.showSecurityOptions); break;
    case Command::About: call(m_hooks.showAbout); break;
    case Command::SoundFX: SoundFX_Click(); break;
    case Command::Exit: close(); break;
    case Command::Help: OpenHelp(); break;
    case Command::None: break;
    // The album commands arrive here and are turned into the manager's Action codes, such as 13
    // for open. A new command without a case of its own would also land here. The manager is
    // created if there is none yet.
    default:
        if (auto* manager = AlbumManager())
            manager->Action(short(mainwin::albumActionCode(command)));
        break;
    }
}

void MDI_Project::SoundFX_Click()
{
    const QString wanted = mainwin::toggledSoundFX(m_mnuSoundFX->isChecked());
    if (Store_Setting(QStringLiteral("EnableSoundFX"), wanted, gdbMain, QStringLiteral("OPTIONS")))
        gstrEnableSoundFX = wanted;
    // The tick is taken from the value in force and not from the click, so after a failed store it
    // returns to the old state.
    m_mnuSoundFX->setChecked(gstrEnableSoundFX == QLatin1String("true"));
}

void MDI_Project::OpenHelp()
{
    // Also catches a request made before Form_Load has set the path, since an empty path does not
    // exist.
    if (!QFileInfo::exists(m_helpFile)) {
        Msg_Box(Path_Message(QStringLiteral("The help page is missing: "), m_helpFile), 48, QStringLiteral("HELP"));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(m_helpFile);
    // A hook that has been set takes over the opening, and with it any report of failure.
    if (m_hooks.openUrl) {
        m_hooks.openUrl(url);
        return;
    }
    // The browser's answer comes later; the window goes on meanwhile.
    handoff::OpenUrl(url, this, [](const handoff::Result& r) {
        if (r.ok())
            return;
        Msg_Box(r.outcome == handoff::Outcome::NoProgram
                    ? QStringLiteral("The help page could not be shown: no web browser is set up on this computer.")
                    : QStringLiteral("The help page could not be shown: the web browser did not open it."),
                48, QStringLiteral("HELP"));
    });
}
