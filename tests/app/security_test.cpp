/*
 * Drives nested modal windows by registering what to do in a window before the click that opens
 * it, since that click returns only when the window has closed. Passwords are set through the
 * dialogs, looked up in the database and then put to use by a new start or a new opening. Mode,
 * ending flag and client password are globals that outlive the windows, so the tests set them back
 * by hand between steps.
 */
#include <QCheckBox>
#include <QRadioButton>

#include "addressbook/Frm_AddressBook.h"
#include "album/pages/AlbumToolbars.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "app/Startup.h"
#include "mainwin/MainWindowFixture.h"
#include "security/SecurityDialogs.h"
#include "security/frmSecuritySettings.h"
#include "security/frmSecuritySettingsAlbum.h"

// The security windows as the running program opens them: the main window's File menu, the album
// window's menu and button; the passwords they set are then asked by the real start-up and opener.

namespace {

// Runs `act` on the next modal window, which must be a T.
template <class T>
void onNext(std::function<void(T*)> act)
{
    // `act` is copied into the handler, but whatever it captures by reference must still exist
    // when the window opens. A window of another type fails the test with its class name and is
    // not acted on.
    onNextModal([act](QWidget* w) {
        T* window = qobject_cast<T*>(w);
        ASSERT_NE(window, nullptr) << w->metaObject()->className();
        act(window);
    });
}

// One password prompt: the entries typed one after another (OK after each), then Cancel when
// the prompt is still open.
struct Prompt {
    // An empty list cancels the prompt without typing anything.
    QStringList entries;
};

// Answers prompts in turn and records their captions.
void answerPrompts(std::shared_ptr<std::deque<Prompt>> prompts, std::shared_ptr<QStringList> seen)
{
    // Ends the recursion: no handler is left waiting for a prompt nobody expects.
    if (prompts->empty())
        return;
    // The handler runs after this function has returned, so queue and captions are held by shared
    // pointers.
    onNext<frmLogin>([prompts, seen](frmLogin* login) {
        const Prompt p = prompts->front();
        prompts->pop_front();
        // The handler for the next prompt is armed before this one is answered, because the next
        // prompt can open as soon as this one closes.
        answerPrompts(prompts, seen);
        *seen << login->windowTitle();
        for (const QString& entry : p.entries) {
            // A refused entry may still be in the field and would be joined to the next one.
            login->txtPassword->clear();
            QTest::keyClicks(login->txtPassword, entry);
            QTest::mouseClick(login->cmdOk, Qt::LeftButton);
        }
        // An accepted password has already closed the prompt. It is still open only after refused
        // entries or none.
        if (login->isVisible())
            QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
    });
}

// Reads the table itself, so the tests see what was saved and not what the globals hold.
QString storedText(dao::Database& db, const QString& key)
{
    return db.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {key}).toString();
}

}  // namespace

using SecurityWindows = MainWindowTest;

TEST_F(SecurityWindows, TheApplicationPasswordSetFromTheFileMenuIsAskedAtTheNextStart)
{
    start();
    startup::Connect_Windows(*mdi, AlbumWindowOptions{0});  // the start step at once
    ScriptedMessages boxes;
    bool shown = false;
    onNext<frmSecuritySettings>([&](frmSecuritySettings* w) {
        shown = true;
        EXPECT_TRUE(w->Option1[1]->isChecked());
        QTest::mouseClick(w->Option1[0], Qt::LeftButton);  // no password yet: refused
        EXPECT_TRUE(w->Option1[1]->isChecked());
        // The answers are queued before the click because the change dialog runs inside it.
        answerChange("", "Op3n Sesame", "Op3n Sesame");
        QTest::mouseClick(w->cmdChangePassword, Qt::LeftButton);
        answerInput(QString("Op3n Sesame"));
        QTest::mouseClick(w->Option1[0], Qt::LeftButton);
        EXPECT_TRUE(w->Option1[0]->isChecked());
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    });
    mdi->action("mnuSecurityOptions")->trigger();
    // The expectations in the handler count only if the window did open.
    ASSERT_TRUE(shown);
    EXPECT_EQ(boxes.prompts(), QStringList({"There is no Vorlique password yet. Please set one first with \"Change Password\".",
                                            "Password changed successfully.", "Option changed successfully."}));
    // Compared through Password_Matches, so the test does not depend on the form in which the
    // password is stored.
    EXPECT_TRUE(Password_Matches("Op3n Sesame", storedText(gdbMain, "Client_Password")));
    EXPECT_EQ(storedText(gdbMain, "Client_Check_Password"), "true");

    // A new start reads the settings afresh and asks the password before anything else.
    gblnEndingProgram = true;
    delete mdi;
    mdi = nullptr;
    gblnEndingProgram = false;
    // Both globals are cleared so that the new start can know the password and the check only from
    // the database. With the old values left, the prompt would prove nothing about what was saved.
    gstrClient_Password.clear();
    gstrClient_Check_Password = "false";
    ModalScript modals;
    modals.type("Op3n Sesame");
    // Armed before start(), which shows the prompt and waits for it.
    modals.arm();
    start();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0].caption, "AUTHENTICATION");
    EXPECT_EQ(programEnds, 0);
    EXPECT_NE(manager(), nullptr);
}

TEST_F(SecurityWindows, AlbumPasswordsSetThroughTheAlbumWindowDecideTheRightsOfTheNextOpening)
{
    gstrTempFolder = temp.path("prog/VorliqueTemp");
    makeAlbum("Trip");
    start();
    startup::Connect_Windows(*mdi, AlbumWindowOptions{0});  // the start step at once
    ScriptedMessages boxes;
    // Opens the album through the manager, answering the question and then the given prompts.
    // Returns the album window, or null when the opening was refused.
    const auto open = [&](std::deque<Prompt> prompts, QStringList* seen) {
        click("PTrip");
        boxes.then(1);  // "Open 'Trip' ?"
        auto shared = std::make_shared<std::deque<Prompt>>(std::move(prompts));
        auto captions = std::make_shared<QStringList>();
        answerPrompts(shared, captions);
        manager()->Action(13);
        // Objects marked with deleteLater() are destroyed here, so a window given up during the
        // opening is gone before instance() is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        *seen = *captions;
        return Frm_Pictures_Tif::instance();
    };
    const auto closeAlbum = [] {
        Frm_Pictures_Tif::instance()->mnuExit_Click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    QStringList seen;
    Frm_Pictures_Tif* album = open({}, &seen);
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([album] { return album->Pages().Is_Open(); }, 120000));

    // The menu command and the toolbar button both open the window.
    bool fromMenu = false;
    onNext<frmSecuritySettingsAlbum>([&](frmSecuritySettingsAlbum* w) {
        fromMenu = true;
        EXPECT_EQ(w->windowTitle(), "SECURITY FOR 'Trip' ");
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    });
    album->Actions().mnuAuthentication->trigger();
    EXPECT_TRUE(fromMenu);

    bool fromButton = false;
    onNext<frmSecuritySettingsAlbum>([&](frmSecuritySettingsAlbum* w) {
        fromButton = true;
        // The owner's password comes first, with no old one to give. The view and modify passwords
        // are then changed by giving "own", so this order matters.
        answerChange("", "own", "own");
        QTest::mouseClick(w->cmdChangeAlbumOwnerPWD, Qt::LeftButton);
        answerChange("own", "see", "see");
        QTest::mouseClick(w->CmdChangeAlbumReadPWD, Qt::LeftButton);
        answerChange("own", "edit", "edit");
        QTest::mouseClick(w->CmdChangeAlbumWritePWD, Qt::LeftButton);
        // Ticking either box asks for one password, and the owner's is accepted.
        for (QCheckBox* box : {w->CheckRequireAuth_Read, w->CheckRequireAuth_Write}) {
            answerPrompts(std::make_shared<std::deque<Prompt>>(std::deque<Prompt>{{{"own"}}}),
                          std::make_shared<QStringList>());
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_TRUE(box->isChecked());
        }
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    });
    album->Toolbars().Page_Button("SECUR02B")->trigger();
    ASSERT_TRUE(fromButton);
    EXPECT_TRUE(gblnAlbumWriteAllowed);  // the open window keeps its rights
    bool about = false;
    onNextModal([&](QWidget* w) {
        about = w->objectName() == "frmAbout";
        QTest::keyClick(w, Qt::Key_Escape);
    });
    album->Actions().mnuAbout->trigger();
    EXPECT_TRUE(about);
    closeAlbum();

    // Opening the file here works only once closeAlbum() has released it; it is closed again below
    // so that the openings can have it.
    dao::Database file =
        dao::DefaultWorkspace().OpenDatabase(QDir(gstrAlbumsFolder).filePath("Trip.mdb"), true, false, Password);
    EXPECT_TRUE(Password_Matches("own", storedText(file, "AlbumOwnerPWD")));
    EXPECT_TRUE(Password_Matches("see", storedText(file, "AlbumReadPWD")));
    EXPECT_TRUE(Password_Matches("edit", storedText(file, "AlbumWritePWD")));
    // Album flags are stored as "True", while the application's flag above is "true"; the
    // comparison is case-sensitive.
    EXPECT_EQ(storedText(file, "AlbumRequiresReadPWD"), "True");
    EXPECT_EQ(storedText(file, "AlbumRequiresWritePWD"), "True");
    file.Close();

    const QString Modify = "MODIFY PERMISSION", View = "VIEW PERMISSION", Owner = "ALBUM OWNER'S PASSWORD";
    // Each row lists the prompts' answers, the captions expected and the resulting rights. For
    // "view password" the modify prompt is cancelled, "see" fits the view prompt, and the album
    // opens without write permission. In "wrong passwords" "see " has a trailing space, "edit" is
    // given to the view prompt and "Own" differs in case, so all three are refused.
    const struct {
        const char* name;
        std::deque<Prompt> prompts;
        QStringList captions;
        bool opens, write;
    } openings[] = {
        {"modify password", {{{"edit"}}}, {Modify}, true, true},
        {"view password", {{{}}, {{"see"}}}, {Modify, View}, true, false},
        {"owner's password", {{{}}, {{}}, {{"own"}}}, {Modify, View, Owner}, true, true},
        {"wrong passwords", {{{"see "}}, {{"edit"}}, {{"Own"}}}, {Modify, View, Owner}, false, false},
        {"no password", {{{}}, {{}}, {{}}}, {Modify, View, Owner}, false, false},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        Frm_Pictures_Tif* w = open(o.prompts, &seen);
        // Equal lists show both the order of the prompts and that asking stops at the first
        // accepted password.
        EXPECT_EQ(seen, o.captions);
        EXPECT_EQ(w != nullptr, o.opens);
        // A refused opening must not keep the file held, or the next row could not open it.
        EXPECT_EQ(albumHeld("Trip"), o.opens);
        if (w) {
            EXPECT_TRUE(gblnAlbumReadAllowed);
            EXPECT_EQ(gblnAlbumWriteAllowed, o.write);
            closeAlbum();
        }
    }
    gblnEndingProgram = true;
}

TEST_F(SecurityWindows, AboutOpensFromTheMainWindowInAnyModeAndFromTheAddressBook)
{
    start();
    startup::Connect_Windows(*mdi, AlbumWindowOptions{0});  // the start step at once
    int shown = 0;
    // Arms a check for one About window, so it is called anew before each trigger. `shown` proves
    // that the window really came.
    const auto expectAbout = [&] {
        onNextModal([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "frmAbout");
            ++shown;
            QTest::keyClick(w, Qt::Key_Escape);
        });
    };
    expectAbout();
    mdi->action("mnuhelp_about")->trigger();
    EXPECT_EQ(shown, 1);
    gintDB_Mode = 1;  // any record mode
    expectAbout();
    mdi->action("mnuhelp_about")->trigger();
    EXPECT_EQ(shown, 2);
    gintDB_Mode = 4;

    Frm_AddressBook* book = Frm_AddressBook::Show_Address_Book(*mdi);
    ASSERT_NE(book, nullptr);
    expectAbout();
    book->Actions().mnuAboutMe->trigger();
    EXPECT_EQ(shown, 3);
}
