/*
 * Runs the main window from start to quit against the application_property table. A test puts
 * settings into gdbMain, calls start(), works the window through its actions or quit(), and reads
 * the table again; restart() then shows what a second run makes of the stored values. Failed
 * writes are produced with database triggers, and the checks cover both the table and the global
 * copies kept in memory. The rest covers the password at start, the help page, the menus, the
 * toolbar, the status panels and the dialler popup.
 */
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "MainWindowFixture.h"
#include "mainwin/MdiChild.h"
#include "support/ChildPrograms.h"
#include "support/DesktopHandler.h"
#include "support/LogCapture.h"

namespace {

class MainWindow : public MainWindowTest {
protected:
    // Reads the table itself, not a global such as glngMDI_Width, so a test can tell a stored
    // value from the copy in memory.
    qint32 stored(const char* key)
    {
        return gdbMain.Scalar("SELECT value_long FROM application_property WHERE property_name = ?", {QString(key)})
            .toInt();
    }
    // Texts have a column of their own, so a property must be read with the reader that fits its
    // kind.
    QString storedText(const char* key)
    {
        return gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {QString(key)})
            .toString();
    }

    // Closes the main window, answering the quit question.
    bool quit(int answer)
    {
        ScriptedMessages boxes;
        boxes.then(answer);
        const bool closed = mdi->close();
        // Copied out because the script ends with this function, while the tests look at the
        // questions afterwards.
        quitAsked = boxes.asked;
        return closed;
    }

    // A second run: the window is made again from what the first one stored.
    void restart()
    {
        // The flag is up while the old window is deleted and down again before start(), so the
        // second run does not begin as one that is ending. Clearing mdi in between leaves no
        // pointer to the deleted window.
        gblnEndingProgram = true;
        delete mdi;
        mdi = nullptr;
        gblnEndingProgram = false;
        start();
    }

    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* a : mdi->menuBar()->actions())
            titles << a->text();
        return titles;
    }

    // The boxes shown during the last quit(); empty when the window refused to close without
    // asking.
    std::vector<MessageRequest> quitAsked;
};

// A child window with menus of its own, as the album window and the address book are.
class ChildWithMenus : public QWidget, public MdiChild {
public:
    ChildWithMenus()
    {
        // The child is the menu's parent, so the menu is deleted with it and must be off the menu
        // bar by then.
        menu = new QMenu("&Page", this);
        menu->addAction("&Next");
    }
    QList<QMenu*> childMenus() const override { return {menu}; }
    // Asks for the main toolbar to be hidden while this window is open, which the test below
    // checks together with the menus.
    bool hidesMainToolbar() const override { return true; }
    QMenu* menu;
};

}  // namespace

TEST_F(MainWindow, StartsBrowsingWithTheToolbarTheManagerAndItsStatus)
{
    start();
    EXPECT_TRUE(mdi->windowTitle().startsWith("Vorlique")) << mdi->windowTitle().toStdString();
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(comments(), "Manage albums");
    EXPECT_NE(manager(), nullptr);
    EXPECT_EQ(menuTitles(), QStringList({"&File", "&Album", "&Help"}));

    const QList<QAction*> entries = mdi->Toolbar1()->actions();
    ASSERT_EQ(entries.size(), 14);
    // Fourteen entries with separators at 1, 5, 7 and 11 leave ten buttons. Other tests reach
    // buttons by index, so a moved separator would make them trigger the wrong one.
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]->isSeparator(), i == 1 || i == 5 || i == 7 || i == 11) << i;
    EXPECT_EQ(entries[0]->objectName(), "Close1");
    EXPECT_EQ(entries[0]->toolTip(), "Exit Vorlique");
    EXPECT_EQ(entries[13]->objectName(), "AlbumZip1");
    EXPECT_TRUE(entries[13]->text().isEmpty());
    for (const char* key : {"Comments", "Others", "Cords", "Files", "WriteUp", "Records"})
        EXPECT_NE(mdi->Panel(key), nullptr) << key;
}

TEST_F(MainWindow, TheToolbarRunsTheAlbumCommandsThroughTheManager)
{
    makeAlbum("Trip");
    start();
    click("PTrip");
    ScriptedMessages boxes;
    // Both questions are declined; the prompts alone show that the toolbar button and the menu
    // item reached the manager.
    boxes.then(2).then(2);
    mdi->Toolbar1()->actions()[6]->trigger();  // "Snapshot": open
    mdi->action("mnuAlbum_New")->trigger();
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].prompt, "Open 'Trip' ?");
    EXPECT_EQ(boxes.asked[1].prompt, "This action will create a new album.");
}

TEST_F(MainWindow, QuitIsAskedAndCancelKeepsTheWindow)
{
    start();
    // Answer 2 cancels. A refused quit must leave the ending flag down and the manager in place,
    // or the program would go on half closed.
    EXPECT_FALSE(quit(2));
    ASSERT_EQ(quitAsked.size(), 1u);
    EXPECT_EQ(quitAsked[0].prompt, "Do you really want to quit?");
    EXPECT_EQ(quitAsked[0].caption, "EXIT VORLIQUE");
    EXPECT_EQ(quitAsked[0].buttonOption, 1);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_FALSE(gblnEndingProgram);
    EXPECT_NE(manager(), nullptr);
}

TEST_F(MainWindow, WhileARecordIsEditedOrSearchedTheWindowDoesNotCloseAndAsksNothing)
{
    start();
    for (short mode : {0, 1, 5}) {
        gintDB_Mode = mode;
        // The scripted answer would agree to quit, so a false result means the close was refused
        // before the question came up.
        EXPECT_FALSE(quit(1)) << mode;
        EXPECT_TRUE(quitAsked.empty()) << mode;
    }
    // Back to browsing, so that whatever closes the window after the test is not refused.
    gintDB_Mode = 4;
}

TEST_F(MainWindow, QuittingStoresTheGeometryAndTheNextStartRestoresIt)
{
    start();
    mdi->showNormal();
    mdi->setGeometry(40, 30, 640, 680);  // above the least share of the 800 x 800 offscreen screen
    const QRect before = mdi->geometry();
    EXPECT_TRUE(quit(1));
    EXPECT_TRUE(gblnEndingProgram);

    EXPECT_EQ(stored("MDI_State"), 0);
    // Sizes and positions are stored at 15 units to the pixel: 640 pixels become 9600 and 680
    // become 10200.
    EXPECT_EQ(stored("MDI_Width"), 640 * 15);
    EXPECT_EQ(stored("MDI_Height"), 680 * 15);
    // In Qt, pos() includes the window frame while width() and height() do not, so the stored
    // place is that of the frame. The comparison of geometry() after the restart shows that the
    // two are put together correctly.
    EXPECT_EQ(stored("MDI_Left"), mdi->pos().x() * 15);
    EXPECT_EQ(stored("MDI_Top"), mdi->pos().y() * 15);

    restart();
    EXPECT_FALSE(mdi->isMaximized());
    EXPECT_EQ(mdi->geometry(), before);
}

TEST_F(MainWindow, AGeometryThatCannotBeStoredAtQuitIsLoggedAndStoresNothing)
{
    start();
    mdi->showNormal();
    mdi->setGeometry(40, 30, 640, 680);
    // The table and its copy in memory are both noted, since neither may change when the write
    // fails.
    const qint32 widthBefore = stored("MDI_Width"), mirrorBefore = glngMDI_Width;
    // Refused after MDI_State was written: that goes back too.
    gdbMain.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property WHEN OLD.property_name = "
                    "'MDI_Width' BEGIN SELECT RAISE(ABORT, 'no'); END");
    const qint32 stateBefore = stored("MDI_State");
    LogCapture log;
    // A failed write does not hold the program back: the window still closes, and the failure goes
    // to the log instead of a box.
    EXPECT_TRUE(quit(1));
    EXPECT_EQ(quitAsked.size(), 1u);  // the quit question only
    // The state is named as not saved although its own write went through, because it is undone
    // with the rest.
    EXPECT_TRUE(log.logged("Main window geometry - settings not saved: MDI_State, MDI_Top")) << log.lines.join('\n').toStdString();
    EXPECT_EQ(stored("MDI_Width"), widthBefore);
    EXPECT_EQ(stored("MDI_State"), stateBefore);
    EXPECT_EQ(glngMDI_Width, mirrorBefore);
}

TEST_F(MainWindow, AMaximisedWindowOpensMaximisedAndAMinimisedOneIsStoredNormal)
{
    start();
    mdi->showMaximized();
    EXPECT_TRUE(quit(1));
    EXPECT_EQ(stored("MDI_State"), 2);
    restart();
    EXPECT_TRUE(mdi->isMaximized());

    mdi->showNormal();
    mdi->setGeometry(20, 20, 620, 650);
    // Minimised last, so the size to store is the one the window had before, 620 x 650, and not
    // that of the minimised window.
    mdi->showMinimized();
    EXPECT_TRUE(quit(1));
    // Stored as normal (0), because a program that opened minimised would seem not to have
    // started.
    EXPECT_EQ(stored("MDI_State"), 0);
    EXPECT_EQ(stored("MDI_Width"), 620 * 15);
    restart();
    EXPECT_FALSE(mdi->isMinimized());
    EXPECT_EQ(mdi->size(), QSize(620, 650));
}

TEST_F(MainWindow, AStoredSizeBelowTheLeastShareGrowsToIt)
{
    Set_Application_Property("MDI_State", 0, gdbMain);
    // At 15 units to the pixel, 100 is less than 7 pixels, far below the least size on any usable
    // screen.
    Set_Application_Property("MDI_Width", 100, gdbMain);
    Set_Application_Property("MDI_Height", 100, gdbMain);
    start();
    const QSize screen = mdi->screen()->geometry().size();
    // On an 800 x 800 screen the least size is 560 x 600, that is 0.7 of the width and 0.75 of the
    // height.
    EXPECT_EQ(mdi->width(), qRound(0.7 * screen.width()));
    EXPECT_EQ(mdi->height(), qRound(0.75 * screen.height()));
}

TEST_F(MainWindow, TheFirstStartWritesTheDefaultColoursOnce)
{
    // "false" marks the default colours as not yet written; the start writes them and turns the
    // mark to "true".
    Set_Application_Property("Start_For_Web", "false", gdbMain);
    Set_Application_Property("Back_Color", 255, gdbMain);
    Set_Application_Property("Default_Fore_Color", 255, gdbMain);
    start();
    EXPECT_EQ(storedText("Start_For_Web"), "true");
    // The constant has its top bit set, so as a signed 32-bit number it is negative, -2147483633.
    // The cast is needed for the comparison to match what the table holds.
    EXPECT_EQ(stored("Back_Color"), qint32(0x8000000F));
    EXPECT_EQ(stored("Default_Fore_Color"), qint32(0x80000008));
    EXPECT_EQ(glngBack_Color, qint32(0x8000000F));

    // With the mark now "true", a colour chosen later must survive the next start.
    Set_Application_Property("Back_Color", 255, gdbMain);
    restart();
    EXPECT_EQ(stored("Back_Color"), 255);
}

TEST_F(MainWindow, AFirstStartWhoseColoursCannotBeStoredIsLoggedAndTriedAgain)
{
    Set_Application_Property("Start_For_Web", "false", gdbMain);
    Set_Application_Property("Back_Color", 255, gdbMain);
    // The trigger refuses one colour among several. Back_Color, which the trigger lets through,
    // must go back with it, and the mark must stay "false", or the defaults would never be
    // completed.
    gdbMain.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property WHEN OLD.property_name = "
                    "'Tab_Fore_Color' BEGIN SELECT RAISE(ABORT, 'no'); END");
    {
        LogCapture log;
        start();
        EXPECT_TRUE(log.logged("First start - settings not saved: Back_Color")) << log.lines.join('\n').toStdString();
    }
    EXPECT_EQ(storedText("Start_For_Web"), "false");
    EXPECT_EQ(stored("Back_Color"), 255);
    EXPECT_EQ(glngBack_Color, 255);

    // With the obstacle gone, the mark still being "false" makes the next start write the defaults
    // again.
    gdbMain.Execute("DROP TRIGGER refuse");
    restart();
    EXPECT_EQ(storedText("Start_For_Web"), "true");
    EXPECT_EQ(stored("Back_Color"), qint32(0x8000000F));
}

struct StartupPasswordCase {
    const char* name;
    // The stored text of the switch, not a yes or no, so that odd spellings can be tried.
    const char* check;
    const char* password;  // plain, stored hashed; "" stores nothing
    // What is done at the prompt: a text is typed, an empty optional presses Cancel.
    std::vector<std::optional<QString>> answers;
    bool asked;
    // Whether the start gives up, which shows as one program end, the ending flag up and no
    // manager.
    bool ends;
};

class StartupPassword : public MainWindow, public ::testing::WithParamInterface<StartupPasswordCase> {};

TEST_P(StartupPassword, IsAskedWhenSwitchedOnAndSetAndAFailureEndsTheProgramStoringNothing)
{
    const auto& c = GetParam();
    Set_Application_Property("Client_Check_Password", c.check, gdbMain);
    // An empty password is stored as an empty text and not as the hash of one, since a hash would
    // look like a password that has been set.
    Set_Application_Property("Client_Password", *c.password ? Hash_Password(c.password) : QString(), gdbMain);
    const qint32 widthBefore = stored("MDI_Width");
    ScriptedMessages boxes;
    ModalScript modals;
    for (const auto& a : c.answers)
        a ? modals.type(*a) : modals.cancel();
    // Must come before start(), because the prompt appears during the start and blocks it.
    modals.arm();

    start();

    EXPECT_EQ(!modals.seen.empty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(modals.seen[0].caption, "AUTHENTICATION");
        EXPECT_EQ(modals.seen[0].prompt, "Please enter your password");
    }
    EXPECT_EQ(programEnds, c.ends ? 1 : 0);
    EXPECT_EQ(gblnEndingProgram, c.ends);
    EXPECT_EQ(manager() != nullptr, !c.ends);
    if (c.ends) {
        EXPECT_EQ(boxes.prompts(), QStringList({"Authentication Failed!!"}));
        // A start that fails at the password must not store a window size.
        EXPECT_EQ(stored("MDI_Width"), widthBefore);
    }
}

// "TRUE" switches the question on and "yes" does not, so the text must be "true" in whatever case.
// In the last case the switch is on, but with no password set nothing is asked.
INSTANTIATE_TEST_SUITE_P(Cases, StartupPassword, ::testing::Values(
    StartupPasswordCase{"off", "false", "secret", {}, false, false},
    StartupPasswordCase{"yes_is_not_true", "yes", "secret", {}, false, false},
    StartupPasswordCase{"right", "TRUE", "secret", {"secret"}, true, false},
    StartupPasswordCase{"cancelled", "true", "secret", {std::nullopt}, true, true},
    StartupPasswordCase{"empty_password_protects_nothing", "true", "", {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, TheSoundSwitchFlipsTheTickAndTheStoredSetting)
{
    Set_Application_Property("EnableSoundFX", "true", gdbMain);
    start();
    QAction* sound = mdi->mnuSoundFX();
    EXPECT_TRUE(sound->isChecked());
    sound->trigger();
    EXPECT_FALSE(sound->isChecked());
    EXPECT_EQ(storedText("EnableSoundFX"), "false");
    EXPECT_EQ(gstrEnableSoundFX, "false");
    sound->trigger();
    EXPECT_TRUE(sound->isChecked());
    EXPECT_EQ(storedText("EnableSoundFX"), "true");
}

TEST_F(MainWindow, HelpOpensTheProgramFoldersHelpPageInTheBrowser)
{
    // An empty file is enough, as just the address handed to the browser is checked. The temporary
    // closes it at the end of the statement.
    QFile(QDir(gstrAppPath).filePath("vorlique.html")).open(QIODevice::WriteOnly);
    start();
    mdi->action("mnu_help_help")->trigger();
    QTest::keyClick(mdi, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(gstrAppPath).filePath("vorlique.html")));
    EXPECT_EQ(opened[1], opened[0]);
}

TEST_F(MainWindow, StatusPanelsAreWideEnoughForTheirTexts)
{
    start();
    mdi->showNormal();
    // A narrow window makes the panels compete for room, which is when texts would be cut off.
    mdi->resize(640, 480);
    mdi->SetPanelText("Comments", "Manage albums");
    mdi->SetPanelText("Others", "W=1600 : H=1200");
    mdi->SetPanelText("Records", "Record : 120/2400 ");
    mdi->SetPanelText("Cords", "X=1600 : Y=1200");
    QCoreApplication::processEvents();
    // Widths are valid after the layout has run; without this the old ones could be measured.
    mdi->statusBar()->layout()->activate();
    for (const char* key : {"Others", "Records", "Cords"}) {
        auto* panel = mdi->statusBar()->findChild<QLabel*>(key);
        ASSERT_NE(panel, nullptr);
        // The space inside the frame is compared, since the frame takes part of the label's width.
        EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text())) << key;
    }
}

TEST_F(MainWindow, HelpThatCannotBeShownSaysSo)
{
    start();
    ScriptedMessages boxes;
    mdi->action("mnu_help_help")->trigger();
    EXPECT_EQ(boxes.prompts(), QStringList({"The help page is missing: " + QDir(gstrAppPath).filePath("vorlique.html")}));
    EXPECT_TRUE(opened.isEmpty());

}

TEST_F(MainWindow, HelpGoesToTheDesktopBrowserAndSaysWhenThereIsNone)
{
    QFile page(QDir(gstrAppPath).filePath("vorlique.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html><html><head><title>Help</title></head><body><p>Help</p></body></html>\n");
    page.close();
    start();
    // Without the hook, which otherwise catches the address, the page goes to the handler set up
    // on the desktop.
    mdi->hooks().openUrl = {};
    for (const bool installed : {true, false}) {
        RecordingDesktopHandler browser("text/html", installed);
        ScriptedMessages boxes;
        mdi->action("mnu_help_help")->trigger();
        // Ends as soon as the browser has the page or a box is shown; the two minutes are a limit
        // for slow machines, not a delay.
        QTest::qWaitFor([&] { return !browser.urls().isEmpty() || !boxes.asked.empty(); }, 120000);
        // Programs started in this round must be finished before the next one sets up another
        // handler.
        ASSERT_TRUE(waitForChildPrograms());
        if (installed) {
            EXPECT_EQ(browser.urls(), QStringList{page.fileName()});
            EXPECT_TRUE(boxes.asked.empty());
        } else {
            EXPECT_EQ(boxes.prompts(), QStringList({"The help page could not be shown: no web browser is set up on this computer."}));
            EXPECT_EQ(boxes.asked[0].caption, "HELP");
        }
    }
}

TEST(HelpPage, TellsHowToUseTheProgram)
{
    // Reads the page from the program's own folder without starting a window, so a topic dropped
    // from the text is noticed.
    QFile page(QStringLiteral(VQ_PROGRAM_DIR "/vorlique.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char* topic : {"Creating an album", "Opening an album", "Adding a page", "Adding pictures", "Searching",
                              "Scanning", "The address book", "Passwords"})
        EXPECT_TRUE(html.contains(QLatin1String(topic))) << topic;
}

TEST_F(MainWindow, RecordWindowCommandsActOnlyWhileBrowsing)
{
    start();
    int addressBook = 0, personal = 0, security = 0, about = 0;
    mdi->hooks().showAddressBook = [&] { ++addressBook; };
    mdi->hooks().showPersonalInfo = [&] { ++personal; };
    mdi->hooks().showSecurityOptions = [&] { ++security; };
    mdi->hooks().showAbout = [&] { ++about; };
    const auto all = [&] {
        for (const char* name : {"mnuAddressBook", "mnuPersonal_Info", "mnuSecurityOptions", "mnuhelp_about"})
            mdi->action(name)->trigger();
    };
    // While a record is edited the three record windows stay shut, but About opens, as it touches
    // no record.
    gintDB_Mode = 1;
    all();
    EXPECT_EQ(addressBook + personal + security, 0);
    EXPECT_EQ(about, 1);
    gintDB_Mode = 4;
    all();
    EXPECT_EQ(addressBook, 1);
    EXPECT_EQ(personal, 1);
    EXPECT_EQ(security, 1);
}

TEST_F(MainWindow, AnActiveChildWithMenusTakesTheBarAndHidesTheToolbarUntilItCloses)
{
    start();
    const QPoint managerPlace = manager()->pos();
    auto* child = new ChildWithMenus;
    QMdiSubWindow* sub = mdi->ShowChild(child);
    EXPECT_EQ(menuTitles(), QStringList({"&Page"}));
    EXPECT_TRUE(mdi->Toolbar1()->isHidden());

    // The menus follow the active window, but the toolbar stays hidden as long as the child is
    // open, even behind the manager.
    mdi->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(manager()->parentWidget()));
    EXPECT_EQ(menuTitles(), QStringList({"&File", "&Album", "&Help"}));
    EXPECT_EQ(manager()->pos(), managerPlace);  // the maximised manager is not moved
    EXPECT_TRUE(mdi->Toolbar1()->isHidden());

    sub->close();
    // A closed sub-window is deleted through a posted event; sending it here makes the deletion
    // happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menuTitles(), QStringList({"&File", "&Album", "&Help"}));
    EXPECT_FALSE(mdi->Toolbar1()->isHidden());
}

TEST_F(MainWindow, TheDiallerPopupHandsOverThePickedNumber)
{
    start();
    mdi->AddDialerNumber("5551234");
    mdi->AddDialerNumber("5559876");
    QList<QAction*> items = mdi->Mnu_Dialer_Main()->actions();
    // The heading takes index 0, so the first number added is item 1.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Numbers Available for Dialing");
    // Opens the popup and, once it shows, triggers item `index` (none for -1) and closes it.
    const auto pick = [&](int index) {
        // PopupDialer does not return while the popup is open, so the choice has to be made from a
        // timer that runs meanwhile.
        auto* poll = new QTimer(mdi);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The popup may not be up at the first tick; the timer then tries again 10 ms later.
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the item is triggered, so that a further tick cannot pick twice.
            poll->stop();
            poll->deleteLater();
            if (index >= 0)
                menu->actions().at(index)->trigger();
            menu->hide();
        });
        poll->start();
        return mdi->PopupDialer(mdi->mapToGlobal(QPoint(10, 10)));
    };
    EXPECT_EQ(pick(2), "5559876");
    EXPECT_EQ(pick(1), "5551234");
    // The heading is no number: picking it gives "0", the same as closing the popup without a
    // choice.
    EXPECT_EQ(pick(0), "0");
    EXPECT_EQ(pick(-1), "0");
    mdi->ClearDialerNumbers();
    EXPECT_EQ(mdi->Mnu_Dialer_Main()->actions().size(), 1);
}
