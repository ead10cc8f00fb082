// Every window and dialog of the program as the user opens it, at its default size and with the
// longest date format chosen: no text is cut and no control sticks out of its window, and every
// dialog can be completed from the keyboard.

#include <functional>

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "about/frmCredex.h"
#include "addressbook/AddressFields.h"
#include "addressbook/Frm_AddressBook.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "app/Startup.h"
#include "core/DatePicker.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/cFrmMsgBox.h"
#include "core/Properties.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/MainWindowFixture.h"
#include "mainwin/frmLogin.h"
#include "mainwin/frmSplash.h"
#include "support/Modal.h"
#include "support/WindowChecks.h"

namespace {

// Written to the settings before the program starts and compared with gstrDate_Format afterwards,
// so no layout check can pass with a shorter format in force.
const QString kLongestDateFormat = QStringLiteral("dddd, mmm d yyyy");

// What the checks found in one window.
struct Found {
    // Stays false until the modal handler has run. Tests check it as well as the lists, because a
    // dialog that never opened would leave empty lists too.
    bool opened = false;
    QStringList layout, keyboard;
};

// Leaves a window through its first visible, enabled default button. A dialog without one is
// rejected instead, so that its modal loop still ends.
void pressDefault(QWidget* w)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) {
            // Return straight after the click: it may close the window, and no second button must
            // be pressed.
            b->click();
            return;
        }
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
}

// A QDialog is rejected, which ends its modal loop with the cancelled result; a window of another
// type has no such result and is closed.
void escape(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// Checks the next modal window that opens, as it opens, then leaves it.
void checkNextModal(Found& found, bool ownReturn, std::function<void(QWidget*)> leave = escape)
{
    // The handler has to be registered before the dialog is opened, because a modal call returns
    // only once the dialog is gone. It keeps a reference to `found`, so the caller's object must
    // live until the handler has run.
    onNextModal(
        [&found, ownReturn, leave](QWidget* w) {
            found.opened = true;
            w->activateWindow();
            // Keyboard focus works only in an active window. Without activation the checks would
            // report misleading results, so they are skipped and the missing activation is itself
            // recorded as the fault.
            if (QTest::qWaitForWindowActive(w)) {
                found.layout = windowchecks::layoutFaults(w);
                found.keyboard = windowchecks::keyboardFaults(w, ownReturn);
            } else {
                found.keyboard << "the window never became active";
            }
            // Runs on both branches: a modal window left open would block the call that opened it.
            leave(w);
        },
        30000);
}

// Finds the action by its object name and clicks the button that shows it. An unknown key is a
// non-fatal failure, so the calling test goes on and also reports the dialog that did not open.
void clickToolbar(QToolBar* bar, const QString& key)
{
    for (QAction* a : bar->actions())
        if (a->objectName() == key) {
            QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << key.toStdString();
}

// Encodes a small blue square in memory, as the Icon blob the splash test puts in its icons table.
// QPixmap needs the running GUI application.
QByteArray png()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// The main window at the default size of a 1024 x 768 desktop, the longest date format, and a
// contact whose birthday is due, with a long name and address.
class WindowsAtDefaultSize : public MainWindowTest {
protected:
    // The base set-up comes first because the rows below go into gdbMain. Nothing is started here:
    // a test may add albums or icons before it starts the program.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Set_Application_Property("Date_Format", kLongestDateFormat, gdbMain);
        Set_Application_Property("AutoBirthdayRemind", "false", gdbMain);
        Set_Application_Property("EnableSoundFX", "false", gdbMain);
        const QDate today = QDate::currentDate();
        // Today's day and month in 1990. As 1990 is no leap year, 29 February would give an
        // invalid date and an empty string, so on that day the birthday becomes 28 February 1990.
        const QDate born(1990, today.month(), today.day() == 29 && today.month() == 2 ? 28 : today.day());
        gdbMain.Execute("INSERT INTO AddressBook (Cd, Title, fName, lName, Email, BirthDay, Anniversary, ReminderDays)"
                        " VALUES ('000001', 'Mrs', 'Beatrice', 'Moss', 'bea@example.org', ?, ?, 1)",
                        {born.toString(Qt::ISODate), QDate(1990, 9, 26).toString(Qt::ISODate)});
    }

    // The mode is a global that outlives the test, so it is set back to 4 before the base class
    // takes the windows down.
    void TearDown() override
    {
        gintDB_Mode = 4;
        MainWindowTest::TearDown();
    }

    // Call this after the test's data is in place. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void startAtDefaultSize()
    {
        start();
        startup::Connect_Windows(*mdi, AlbumWindowOptions{0});
        // A maximized or full-screen window would not keep the size given next, so it is brought
        // to its normal state first.
        mdi->showNormal();
        mdi->resize(896, 768);
        mdi->show();
        mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi));
        ASSERT_EQ(gstrDate_Format, kLongestDateFormat);
    }
};

// ---- Windows inside the main window -----------------------------------------------------------

TEST_F(WindowsAtDefaultSize, TheAlbumManagerAndTheAddressBookShowEveryTextWhole)
{
    makeAlbum("Holidays in the mountains", {}, "Summer walks and winter evenings by the fire");
    startAtDefaultSize();
    // The key of an album in the manager is its name with a P in front.
    click("PHolidays in the mountains");
    QTRY_VERIFY_WITH_TIMEOUT(property("Title") != "<none>", 30000);
    EXPECT_EQ(windowchecks::layoutFaults(manager()), QStringList());

    mdi->action("mnuAddressBook")->trigger();
    Frm_AddressBook* book = Frm_AddressBook::instance();
    ASSERT_NE(book, nullptr);
    // Waits until the book is visible and has its wide layout; the geometry before that says
    // nothing about what the user sees.
    QTRY_VERIFY_WITH_TIMEOUT(book->isVisible() && book->width() > 600, 30000);
    QCoreApplication::processEvents();
    // An empty birthday label would pass the layout check without the longest date ever having
    // been drawn.
    EXPECT_FALSE(book->Controls().Frame1->Lbl_BirthDay->text().isEmpty());
    EXPECT_EQ(windowchecks::layoutFaults(book), QStringList());
}

// ---- Modal dialogs ------------------------------------------------------------------------------

struct DialogRow {
    // Also the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    bool ownReturn;  // Return has an action of its own rather than a default button
    // Opens the dialog from the running main window. For a modal call it returns after `leave` has
    // closed the dialog.
    std::function<void(MDI_Project&)> open;
    std::function<void(QWidget*)> leave = escape;
};

// The parameter comes through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ModalDialogs : public WindowsAtDefaultSize, public ::testing::WithParamInterface<DialogRow> {};

// Runs once for each row. The check is armed first, then the row opens its dialog; the wait
// afterwards also covers a dialog that appears only after `open` has returned.
TEST_P(ModalDialogs, ShowEveryTextWholeAndCanBeCompletedFromTheKeyboard)
{
    const DialogRow& row = GetParam();
    startAtDefaultSize();
    Found found;
    checkNextModal(found, row.ownReturn, row.leave);
    row.open(*mdi);
    QTRY_VERIFY_WITH_TIMEOUT(found.opened, 30000);
    EXPECT_EQ(found.layout, QStringList());
    EXPECT_EQ(found.keyboard, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Program, ModalDialogs,
    ::testing::Values(
        DialogRow{"About", false, [](MDI_Project& m) { m.action("mnuhelp_about")->trigger(); }},
        DialogRow{"SecurityOptions", false, [](MDI_Project& m) { m.action("mnuSecurityOptions")->trigger(); }},
        DialogRow{"PersonalInformation", true,
                  [](MDI_Project& m) { m.action("mnuPersonal_Info")->trigger(); }},
        DialogRow{"ReminderList", true,
                  [](MDI_Project& m) {
                      // The address book must be open first, since the button sits on its toolbar.
                      // The ASSERT leaves only this lambda; the test then fails on `found.opened`.
                      m.action("mnuAddressBook")->trigger();
                      ASSERT_NE(Frm_AddressBook::instance(), nullptr);
                      clickToolbar(Frm_AddressBook::instance()->Controls().Toolbar1, "MISC07");
                  }},
        DialogRow{"DatePicker", false,
                  [](MDI_Project& m) {
                      QLabel label(&m);
                      // 19 December 1990 was a Wednesday, the longest English weekday name, and
                      // has a two-digit day, which suits a format that spells the weekday out.
                      QDateTime date(QDate(1990, 12, 19), QTime(0, 0));
                      Pick_Date(date, &label, 1);
                  }},
        DialogRow{"Login", false,
                  [](MDI_Project&) {
                      // The dialog is left by rejecting it, so the expected password is never
                      // compared with an entry.
                      Ask_Password("never typed", "VORLIQUE AUTHENTICATION", "Please enter the Vorlique password");
                  }},
        DialogRow{"InputBox", false,
                  [](MDI_Project&) {
                      // The input box is not created here and may hold values from an earlier use,
                      // so length, prompt, caption, default and password mode are all set before
                      // Start().
                      cFrmInput& input = sharedInput();
                      input.setMaxLength(50);
                      input.setPrompt("Name Already Exist! \r\nPlease Enter A New Album Name:");
                      input.setCaption("CREATE COMPACT VERSION OF 'Holidays in the mountains' .");
                      input.setDefault("Holidays in the mountains");
                      input.setIsPassword(false);
                      input.Start();
                  }},
        DialogRow{"MessageBoxYesNo", false,
                  [](MDI_Project&) {
                      Msg_Box("There is no Vorlique password yet. Please set one first with \"Change Password\".", 4,
                              "ERROR");
                  },
                  pressDefault},
        DialogRow{"MessageBoxOk", false,
                  [](MDI_Project&) {
                      Msg_Box("Your personal information could not be saved (Client_Phone_Office); nothing was "
                              "changed.",
                              16, "SAVING PERSONAL INFORMATION");
                  },
                  pressDefault}),
    [](const ::testing::TestParamInfo<DialogRow>& info) { return std::string(info.param.name); });

TEST_F(WindowsAtDefaultSize, TheChangePasswordDialogShowsEveryTextWholeAndCanBeCompletedFromTheKeyboard)
{
    startAtDefaultSize();
    Found found;
    // Two modal windows are nested here. The outer handler arms the check for the password dialog
    // before clicking, because the click returns only when that dialog has closed; then it leaves
    // the options window, which lets the trigger below return.
    onNextModal(
        [&found](QWidget* options) {
            checkNextModal(found, false);
            QTest::mouseClick(options->findChild<QPushButton*>("cmdChangePassword"), Qt::LeftButton);
            escape(options);
        },
        30000);
    mdi->action("mnuSecurityOptions")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(found.opened, 30000);
    EXPECT_EQ(found.layout, QStringList());
    EXPECT_EQ(found.keyboard, QStringList());
}

// ---- Windows of their own -----------------------------------------------------------------------

TEST_F(WindowsAtDefaultSize, TheSplashShowsEveryTextWhole)
{
    gdbMain.Execute("CREATE TABLE icons (cd TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY, Icon BLOB,"
                    " Icon_name TEXT(50) COLLATE NOCASE)");
    gdbMain.Execute("INSERT INTO icons (cd, Icon, Icon_name) VALUES ('1', ?, 'Snapshot')", {png()});
    gstrNotice = "All rights reserved. Vorlique is a product of its makers.";
    ImageList images;
    frmSplash splash(images);
    // Timer2 is stopped before the splash is shown and its step is called by hand, so the step
    // runs at a known moment. Timer1 is stopped after that call, since the wait below runs the
    // event loop and would let it fire.
    splash.Timer2().stop();
    splash.show();
    splash.Timer2_Timer();
    splash.Timer1().stop();
    // Both results are kept and asserted only at the end. A failing ASSERT returns at once and
    // would skip the clean-up, leaving the program with pointers to the local `images`.
    const bool exposed = QTest::qWaitForWindowExposed(&splash);
    const QStringList faults = windowchecks::layoutFaults(&splash);
    // The splash hands its pictures to the program; these go with the test.
    setToolbarImages(mdi ? &mdi->ImageList_Toolbar() : nullptr);
    if (gcFrmMsgBox)
        gcFrmMsgBox->setImgList(nullptr);
    ASSERT_TRUE(exposed);
    EXPECT_EQ(faults, QStringList());
}

TEST_F(WindowsAtDefaultSize, CredexShowsEveryTextWholeAndOkIsItsDefault)
{
    gstrNotice = "All rights reserved. Vorlique is a product of its makers.";
    frmCredex credex;
    credex.show();
    credex.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&credex));
    EXPECT_EQ(windowchecks::layoutFaults(&credex), QStringList());
    // False means that Return must reach a default button, which is what the test's name asks of
    // OK.
    EXPECT_EQ(windowchecks::keyboardFaults(&credex, false), QStringList());
}

TEST_F(WindowsAtDefaultSize, TheAlbumsSecurityDialogShowsEveryTextWholeAndCanBeCompletedFromTheKeyboard)
{
    makeAlbum("Holidays in the mountains");
    startAtDefaultSize();
    // Set before the album is opened, so that the album's temporary files go under the test's own
    // folder.
    gstrTempFolder = temp.path("prog/VorliqueTemp");
    {
        ScriptedMessages answers;
        answers.then(1);  // "Open ... ?"
        click("PHolidays in the mountains");
        mdi->action("mnuAlbum_Open")->trigger();
    }
    Frm_Pictures_Tif* album = Frm_Pictures_Tif::instance();
    ASSERT_NE(album, nullptr);
    // The window exists before its pages are open, so wait for them before using its security
    // command.
    QTRY_VERIFY_WITH_TIMEOUT(album->Pages().Is_Open(), 30000);
    QAction* security = album->findChild<QAction*>("mnuAuthentication");
    ASSERT_NE(security, nullptr);
    Found found;
    checkNextModal(found, false);
    security->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(found.opened, 30000);
    EXPECT_EQ(found.layout, QStringList());
    EXPECT_EQ(found.keyboard, QStringList());
    // In album_window_test.cpp, where this flag is not set, the exit brings the album manager
    // back; here the program is ending.
    gblnEndingProgram = true;
    album->mnuExit_Click();
    QCoreApplication::processEvents();
}
