// Reminders, greeting mail, mail to a contact, web address, dates and dialling, driven
// through the real address book with a recording mail session and recording desktop handlers.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "AddressBookFixture.h"
#include "addressbook/frm_Dlg_BirthDay.h"
#include "core/DatePicker.h"
#include "support/ChildPrograms.h"
#include "support/LogCapture.h"
#include "support/Modal.h"
#include "core/DatePicker.h"
#include "platform/mail/XdgEmail.h"
#include "support/DesktopHandler.h"
#include "support/ModalWatch.h"
#include "support/RecordingMail.h"
#include "support/WholeText.h"

namespace {

// Runs `act` on the next popup menu that opens.
void onNextPopup(std::function<void(QMenu*)> act)
{
    // The menu is looked for by polling because the click that opens it may not return until it
    // has closed, too late to act on it. Call this before that click. Being a child of qApp, the
    // timer outlives this function, and it keeps looking until a menu appears.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            // Stopped before act runs, since act may handle events and a further tick would then
            // run it again on the same menu. The timer is inside its own signal here, so it is
            // deleted later and not at once.
            timer->stop();
            timer->deleteLater();
            act(menu);
        }
    });
    timer->start();
}

// ISO text, such as 1925-03-07, is the form in which the tests store dates and compare them when
// read back.
QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

}  // namespace

// Gives each test a recording mail service, no automatic reminder and a user known only by name
// and e-mail address. Tests add their rows with contact() and then open the book, so the reminders
// and the first record shown follow from those rows.
class ContactActions : public AddressBookTest {
protected:
    void SetUp() override
    {
        AddressBookTest::SetUp();
        auto recording = std::make_unique<RecordingMailService>();
        mail = recording.get();
        main->SetMailService(std::move(recording));
        // With the automatic reminder on, a book with something due opens the modal list by
        // itself, which would get in the way of tests that do not expect it.
        gstrAutoBirthdayRemind = "false";
        // These globals outlive a single test. All fifteen are emptied before three are set,
        // because a city or telephone left over from another test would add its own line to the
        // signature that the mail bodies are compared with.
        for (QString* mirror : {&gstrClient_fname, &gstrClient_lname, &gstrClient_Company, &gstrClient_Address1,
                                &gstrClient_Address2, &gstrClient_City, &gstrClient_State, &gstrClient_Zip,
                                &gstrClient_Country, &gstrClient_Phone, &gstrClient_Cell, &gstrClient_Fax,
                                &gstrClient_Phone_Office, &gstrClient_Fax_Office, &gstrClient_Email})
            mirror->clear();
        gstrClient_fname = "Pat";
        gstrClient_lname = "Doe";
        gstrClient_Email = "pat@example.org";
    }

    void contact(const QString& cd, const QString& title, const QString& first, const QString& last,
                 const QString& email, const QVariant& birthDay, const QVariant& anniversary, const QVariant& days,
                 const QString& url = {}, const QString& telResidence = {}, const QString& mobile = {})
    {
        // Empty optional text is stored as NULL, like a field never filled in. The first name goes
        // in as given, and the dates and the days of notice are passed on unchanged, so a
        // QVariant() there is NULL as well.
        auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        gdbMain.Execute("INSERT INTO AddressBook (Cd, Title, fName, lName, Email, BirthDay, Anniversary, ReminderDays,"
                        " URL, tel_residence, Mobile) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {cd, orNull(title), first, orNull(last), orNull(email), birthDay, anniversary, days, orNull(url),
                         orNull(telResidence), orNull(mobile)});
    }

    void clickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }

    QString signature() const { return "Pat Doe\r\nEmail: pat@example.org"; }

    // Not owned: main holds the service. Once a test gives main another service, this pointer must
    // no longer be used.
    RecordingMailService* mail = nullptr;
};

TEST_F(ContactActions, ReminderListGreetsTheChosenContacts)
{
    const QDate today = QDate::currentDate();
    // Ann's birthday is today and Bo's anniversary is tomorrow with one day's notice, so both are
    // due. Cy's birthday is 20 days off with 7 days' notice and must stay off the list.
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(today.addYears(-30)), QVariant(), 1);
    contact("000002", "Mr", "Bo", "Berg", "", QVariant(), iso(today.addDays(1).addYears(-5)), 1);
    contact("000003", "", "Cy", "Cole", "cy@example.org", iso(today.addDays(20).addYears(-20)), QVariant(), 7);
    ASSERT_TRUE(open());
    EXPECT_TRUE(book->Controls().ImgReminder->isVisible());
    EXPECT_TRUE(book->Controls().Timer1->isActive());

    QStringList names, which;
    bool firstSelected = false;
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<frm_Dlg_BirthDay*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Reminder");
        QTreeWidget* list = dialog->ListViewSelectFrom;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            names << list->topLevelItem(i)->text(frm_Dlg_BirthDay::Name);
            which << list->topLevelItem(i)->text(frm_Dlg_BirthDay::WhichDate);
        }
        firstSelected = list->topLevelItem(0)->isSelected();
        // The rows can be clicked only once the window is laid out and on screen; before that,
        // visualItemRect may not give their final place.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Both chosen: the second with Ctrl held, and that click mails.
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        // Bo's row is already selected when the list opens. Ctrl adds Ann's row where a plain
        // click would replace the selection, so the greeting is asked for both.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        EXPECT_TRUE(dialog->isVisible());  // the list stays open after a greeting
        QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
    });
    click("MISC07");

    // No birthday sorts first.
    EXPECT_EQ(names, QStringList({"Mr Bo Berg", "Ann Lee"}));
    // Bo is listed for an anniversary and carries 1, Ann for a birthday and carries 0.
    EXPECT_EQ(which, QStringList({"1", "0"}));
    EXPECT_TRUE(firstSelected);
    ASSERT_EQ(mail->sent.size(), 1);
    const MailMessage& sent = mail->sent[0];
    ASSERT_EQ(sent.recipients.size(), 1);  // Bo has no address
    EXPECT_EQ(MailboxText(sent.recipients[0]), "Ann Lee <ann@example.org>");
    EXPECT_EQ(sent.subject, "Happy Birthday");
    EXPECT_EQ(sent.body, "To: Ann Lee\r\n\r\n\r\n\r\n" + signature());
    // One session serves the whole greeting, and Bo, who has no address, causes no second Send.
    EXPECT_EQ(mail->calls, QStringList({"SignOn", "Send", "SignOff"}));
    // Having shown the list counts as being reminded: the bell disappears and its timer stops,
    // although both dates are still due.
    EXPECT_FALSE(book->Controls().ImgReminder->isVisible());
    EXPECT_FALSE(book->Controls().Timer1->isActive());
    EXPECT_EQ(status("Comments"), "Reminder...");
}

TEST_F(ContactActions, ReturnOnANameInTheReminderListGreetsLikeAClick)
{
    const QDate today = QDate::currentDate();
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(today.addYears(-30)), QVariant(), 1);
    ASSERT_TRUE(open());
    bool focusedOnTheList = false;
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<frm_Dlg_BirthDay*>(w);
        ASSERT_NE(dialog, nullptr);
        // A failed ASSERT leaves this function early with the modal list still open, and
        // click("MISC07") below would then never return. The guard closes the list on every way
        // out.
        const auto leave = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        focusedOnTheList = dialog->focusWidget() == dialog->ListViewSelectFrom;
        QTest::keyClick(dialog->ListViewSelectFrom, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // The greeting leaves the focus on Exit, where Return leaves.
        EXPECT_EQ(dialog->focusWidget(), dialog->cmdExit);
        QTest::keyClick(dialog->cmdExit, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    click("MISC07");
    EXPECT_TRUE(focusedOnTheList);
    ASSERT_EQ(mail->sent.size(), 1);
    EXPECT_EQ(MailboxText(mail->sent[0].recipients.value(0)), "Ann Lee <ann@example.org>");
    EXPECT_EQ(mail->sent[0].subject, "Happy Birthday");
}

TEST_F(ContactActions, ReminderDatesKeepTheirCenturyUnderEveryLocale)
{
    const QDate today = QDate::currentDate();
    const QDate born(1925, today.month(), today.day() == 29 && today.month() == 2 ? 28 : today.day());
    const QDate wed = today.addDays(1).addYears(1929 - today.year());
    contact("000001", "", "Ann", "Lee", "", iso(born), iso(wed), 1);
    // The format and the default locale are shared by the whole program, so both are set back at
    // the end for the tests that follow.
    const QString format = gstrDate_Format;
    gstrDate_Format = "mm/dd/yyyy";  // month first: it must not decide the order shown
    const struct {
        const char* name;
        const char* order;  // the locale's own, with the whole year
    } locales[] = {{"en_US", "M/d/yyyy"}, {"de_DE", "dd.MM.yyyy"}, {"en_GB", "dd/MM/yyyy"}};
    for (const auto& [name, order] : locales) {
        SCOPED_TRACE(name);
        // Set before the book opens, so that the book and its reminder list are both created under
        // the locale being tried.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        ASSERT_TRUE(open());
        QStringList shown;
        onNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<frm_Dlg_BirthDay*>(w);
            ASSERT_NE(dialog, nullptr);
            const QTreeWidgetItem* item = dialog->ListViewSelectFrom->topLevelItem(0);
            ASSERT_NE(item, nullptr);
            shown << item->text(frm_Dlg_BirthDay::Birthday) << item->text(frm_Dlg_BirthDay::Anniversary);
            QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
        });
        click("MISC07");
        // A birthday on 7 March 1925 has to read 3/7/1925, 07.03.1925 and 07/03/1925 in turn,
        // whatever gstrDate_Format says.
        EXPECT_EQ(shown, QStringList({born.toString(QLatin1String(order)), wed.toString(QLatin1String(order))}));
        // With two digits the year would read 25, which could as well be 2025.
        EXPECT_TRUE(shown.value(0).contains("1925")) << shown.value(0).toStdString();
        EXPECT_TRUE(shown.value(1).contains("1929")) << shown.value(1).toStdString();
        // Closed, with its pending events handled, so that the next pass opens the book anew under
        // the next locale.
        book->close();
        QCoreApplication::processEvents();
    }
    QLocale::setDefault(QLocale::system());
    gstrDate_Format = format;
}

TEST_F(ContactActions, ReminderListClosesWhenAnotherWindowComesUpButNotUnderAGreeting)
{
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(QDate::currentDate()), QVariant(), 0);
    ASSERT_TRUE(open());
    // The list is gone by the time its checks are made. A QPointer turns null when the dialog is
    // destroyed, where a plain pointer would dangle.
    QPointer<frm_Dlg_BirthDay> list;
    bool openUnderTheGreeting = false;
    bool closedByFallback = false;
    mail->duringSend = [&] {
        // A window of the program comes up over the list while the mail is handed over.
        QDialog box(list);
        // exec() below blocks, so the box's closing is queued beforehand. It first waits until the
        // box is active, because taking the activation away from the list is the very event that
        // closes the list when no greeting is under way.
        QTimer::singleShot(0, &box, [&box] {
            box.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            box.accept();
        });
        box.exec();
        // Gives a close that was merely delayed the time to happen before the list is looked at.
        QTest::qWait(50);
        openUnderTheGreeting = list && list->isVisible();
    };
    onNextModal([&](QWidget* w) {
        list = qobject_cast<frm_Dlg_BirthDay*>(w);
        ASSERT_NE(list, nullptr);
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list));
        QTreeWidget* entries = list->ListViewSelectFrom;
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualItemRect(entries->topLevelItem(0)).center());
        // The list is the timer's context object, so the fallback is dropped when the dialog is
        // destroyed. If it does run, it sets closedByFallback, and the test fails where it would
        // otherwise hang.
        if (list && list->isVisible())
            QTimer::singleShot(120000, list, [&] {  // do not hang if it stays
                closedByFallback = true;
                list->reject();
            });
    });
    click("MISC07");  // returns once the list has closed
    EXPECT_FALSE(closedByFallback);  // closed by the other window
    EXPECT_EQ(mail->sent.size(), 1);
    EXPECT_TRUE(openUnderTheGreeting);
    EXPECT_TRUE(list.isNull());
}

TEST_F(ContactActions, NothingDueSaysSoAndShowsNoBell)
{
    const QDate today = QDate::currentDate();
    // A date 20 days off with 7 days' notice first comes due 13 days from now.
    contact("000001", "", "Cy", "Cole", "cy@example.org", iso(today.addDays(20).addYears(-20)), QVariant(), 7);
    ASSERT_TRUE(open());
    EXPECT_FALSE(book->Controls().ImgReminder->isVisible());
    EXPECT_FALSE(book->Controls().Timer1->isActive());
    ScriptedMessages boxes;
    click("MISC07");
    // The menu item must answer just as the toolbar button did, hence two boxes with the same
    // text.
    book->Actions().mnuBirthdayReminder->trigger();
    ASSERT_EQ(boxes.asked.size(), 2u);
    for (const MessageRequest& r : boxes.asked) {
        EXPECT_EQ(r.prompt, "Nothing to remind today !!!");
        EXPECT_EQ(r.buttonOption, 64);
        EXPECT_EQ(r.caption, "REMINDER");
    }
}

TEST_F(ContactActions, BellCyclesWhileSomethingIsDue)
{
    contact("000001", "", "Ann", "Lee", "", iso(QDate::currentDate()), QVariant(), 0);
    ASSERT_TRUE(open());
    ASSERT_TRUE(book->Controls().Timer1->isActive());
    EXPECT_EQ(book->Controls().Timer1->interval(), 1000);
    QStringList shown;
    for (int i = 0; i < 8; ++i) {
        // Raising the signal by hand gives eight ticks without waiting eight seconds for the 1000
        // ms timer.
        QMetaObject::invokeMethod(book->Controls().Timer1, "timeout");  // one tick of the bell
        shown << book->Controls().ImgReminder->property("imageKey").toString();
    }
    // The cycle has four steps: mid, left, mid and the plain picture. Eight ticks run through it
    // twice, which also shows that it starts over.
    EXPECT_EQ(shown, QStringList({"MISC07mid", "MISC07left", "MISC07mid", "MISC07", "MISC07mid", "MISC07left",
                                  "MISC07mid", "MISC07"}));
}

TEST_F(ContactActions, RemindersThatCannotBeReadSaySoInsteadOfNothingDue)
{
    contact("000001", "", "Cy", "Cole", "cy@example.org", QVariant(), QVariant(), 7);
    ASSERT_TRUE(open());
    // Renaming the table under the open book makes the reminder query fail. It gets its name back
    // before anything is checked, so that whatever reads the table afterwards finds it. The one
    // contact has no dates, so a failure that was swallowed would look like nothing being due.
    gdbMain.Execute("ALTER TABLE AddressBook RENAME TO AddressBookAway");
    ScriptedMessages boxes;
    LogCapture log;
    book->Actions().mnuBirthdayReminder->trigger();
    gdbMain.Execute("ALTER TABLE AddressBookAway RENAME TO AddressBook");
    EXPECT_EQ(boxes.prompts(), QStringList{"The reminders could not be read from the address book."});
    EXPECT_TRUE(log.logged("Reminder list not read:")) << log.lines.join('\n').toStdString();
}

TEST_F(ContactActions, AutoRemindOpensTheListOnceWhenTheBookOpens)
{
    contact("000001", "", "Ann", "Lee", "", iso(QDate::currentDate()), QVariant(), 0);
    // Written in capitals on purpose: the setting must count as on whatever its case, as the tick
    // below shows.
    gstrAutoBirthdayRemind = "TRUE";
    int shown = 0;
    onNextModal([&](QWidget* w) {
        ++shown;
        static_cast<QDialog*>(w)->reject();
    });
    ASSERT_TRUE(open());
    EXPECT_TRUE(book->Actions().mnuAutoRemind->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 120000));
    // The extra 200 ms give a second list the time to come up; it would then be the active modal
    // window.
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Switching it off is stored.
    book->Actions().mnuAutoRemind->trigger();
    EXPECT_EQ(gstrAutoBirthdayRemind, "false");
    EXPECT_EQ(gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = 'AutoBirthdayRemind'")
                  .toString(),
              "false");
}

TEST_F(ContactActions, AnAutoRemindChoiceThatCannotBeStoredSaysSoAndKeepsTickAndSetting)
{
    gstrAutoBirthdayRemind = "true";
    ASSERT_TRUE(open());
    // Every update of a setting is refused, so the menu item and the check box in the dialog both
    // run into the same failure.
    gdbMain.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");
    ScriptedMessages boxes;
    book->Actions().mnuAutoRemind->trigger();
    // Triggering a checkable action flips its tick before the handler runs. After the failed write
    // the tick therefore has to be put back, or it would contradict the setting.
    EXPECT_TRUE(book->Actions().mnuAutoRemind->isChecked());
    EXPECT_EQ(gstrAutoBirthdayRemind, "true");

    // Built but never shown: its check box takes its tick from the setting, and click() works
    // without a visible window.
    frm_Dlg_BirthDay dialog;
    ASSERT_TRUE(dialog.CheckAutoRemind->isChecked());
    dialog.CheckAutoRemind->click();
    EXPECT_TRUE(dialog.CheckAutoRemind->isChecked());
    EXPECT_EQ(gstrAutoBirthdayRemind, "true");

    EXPECT_EQ(boxes.prompts(), QStringList(2, "The setting could not be saved; it stays as it was."));
    EXPECT_EQ(boxes.asked[0].caption, "REMINDER");
    EXPECT_EQ(gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = 'AutoBirthdayRemind'")
                  .toString(),
              "true");
}

TEST_F(ContactActions, MailToTheShownContact)
{
    contact("000001", "Dr", "Ann", "", "ann@example.org", QVariant(), QVariant(), 1);
    ASSERT_TRUE(open());
    clickOn(fields()->Txt_Email);
    click("MAIL01B");
    ASSERT_EQ(mail->sent.size(), 2);
    for (const MailMessage& sent : mail->sent) {
        ASSERT_EQ(sent.recipients.size(), 1);
        // The title belongs to the body only: the recipient is plain Ann while the text begins
        // with Dr Ann. The missing last name leaves no trailing blank in either.
        EXPECT_EQ(MailboxText(sent.recipients[0]), "Ann <ann@example.org>");
        EXPECT_EQ(sent.subject, "");
        EXPECT_EQ(sent.body, "Dr Ann\r\n\r\n\r\n\r\n" + signature());
    }
    EXPECT_EQ(status("Comments"), "Email ..");

    // Not while modifying.
    click("PenTip");
    clickOn(fields()->Txt_Email);
    EXPECT_EQ(mail->sent.size(), 2);
}

TEST_F(ContactActions, RefusedMailSaysTheMailProgramCouldNotStart)
{
    contact("000001", "", "Ann", "Lee", "ann@example.org", QVariant(), QVariant(), 1);
    ASSERT_TRUE(open());
    mail->failSend = true;
    ScriptedMessages boxes;
    clickOn(fields()->Txt_Email);
    ASSERT_EQ(boxes.prompts().size(), 1);
    // Only the beginning is compared, as the cause that follows comes from the mail service.
    EXPECT_TRUE(boxes.prompts()[0].startsWith("Could not start the mail program !! "));
    // A session that was signed on is signed off even when the send fails.
    EXPECT_EQ(mail->calls.last(), "SignOff");
    EXPECT_NE(status("Comments"), "Email ..");
}

TEST_F(ContactActions, AContactAddressTheMailProgramCannotTakeSafelyIsRefusedByName)
{
    contact("000001", "", "Ann", "O'Brien", "o'brien@example.org", QVariant(), QVariant(), 1);
    contact("000002", "", "Bo", "Berg", "bo@example.org", QVariant(), QVariant(), 1);
    RecordingDesktopHandler desktop("mailto");
    // Takes the place of the recording service: from here on mail goes through xdg-email to the
    // handler registered for mailto, so what counts is the address that arrives there.
    main->SetMailService(std::make_unique<XdgEmailService>(QStringLiteral("xdg-email"), 120000));
    ASSERT_TRUE(open());
    ScriptedMessages boxes;
    // Berg comes first by name; the mail program takes that mail.
    clickOn(fields()->Txt_Email);
    // The hand-over runs in another process and the status changes only when that has finished.
    // The result of the wait is not needed, because the next line checks the same condition.
    QTest::qWaitFor([&] { return status("Comments") == "Email .."; }, 120000);
    EXPECT_EQ(status("Comments"), "Email ..");
    EXPECT_TRUE(boxes.asked.empty());
    ASSERT_EQ(desktop.urls().size(), 1);
    EXPECT_EQ(RecordedMail::fromUrl(desktop.urls()[0]).to, QStringList{"Bo Berg <bo@example.org>"});

    click("Next7");
    clickOn(fields()->Txt_Email);
    ASSERT_EQ(boxes.prompts().size(), 1);
    // No mail program was tried: the box says what happened, and shows it whole.
    EXPECT_EQ(boxes.prompts()[0], "The mail was not handed over.\r\n\r\n"
                                  "The e-mail address of \"Ann O'Brien\" is not one address of the form name@example.org.");
    EXPECT_EQ(Text_Cut_In_Box(boxes.prompts()[0]), "");
    EXPECT_NE(status("Comments"), "Email ..");
    // Still the one from Berg: nothing was handed over for the refused address.
    EXPECT_EQ(desktop.urls().size(), 1);
}

// With no mail program, the contact's mail and the greeting each say why in a box that shows
// the cause whole, headed by what was tried; nothing of the mail reaches the log.
TEST_F(ContactActions, AMailWithNoMailProgramSaysWhyAndLogsNothingOfTheMail)
{
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(QDate::currentDate().addYears(-30)), QVariant(), 1);
    // An address line becomes part of the signature, which gives the search of the log a
    // distinctive word that only the mail contains.
    gstrClient_Address1 = "12 Hidden Lane";
    RecordingDesktopHandler noMailProgram("mailto", false);
    main->SetMailService(std::make_unique<XdgEmailService>(QStringLiteral("xdg-email"), 120000));
    ASSERT_TRUE(open());
    ScriptedMessages boxes;
    LogCapture log;
    clickOn(fields()->Txt_Email);
    QTest::qWaitFor([&] { return !boxes.asked.empty(); }, 60000);
    ASSERT_EQ(boxes.asked.size(), 1u);

    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<frm_Dlg_BirthDay*>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTreeWidget* list = dialog->ListViewSelectFrom;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        // The refusal arrives after the click has returned, so the list is kept open until the
        // second box has come, and only then left.
        QTest::qWaitFor([&] { return boxes.asked.size() == 2; }, 60000);
        QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
    });
    click("MISC07");

    const QString why = "Could not start the mail program !! \r\n\r\nNo mail program is set up on this computer.";
    EXPECT_EQ(boxes.prompts(), QStringList({why, why}));
    EXPECT_EQ(boxes.asked[0].caption, "EMAIL");
    EXPECT_EQ(Text_Cut_In_Box(why), "");
    EXPECT_TRUE(log.logged("xdg-email ended with code 3"));
    // Both spellings are searched for, because a mailto address carries the same text encoded,
    // with %40 for the at sign and %20 for a blank.
    for (const char* secret : {"ann@example.org", "ann%40example.org", "Hidden", "Pat Doe", "Pat%20Doe", "Happy"})
        EXPECT_FALSE(log.logged(secret)) << secret;
    EXPECT_NE(status("Comments"), "Email ..");
}

// A web address with a blank opens with the blank encoded; one that cannot be opened says why.
TEST_F(ContactActions, AWebAddressWithABlankOpensEncodedOrSaysWhyItCannot)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1, "https://example.org/x y");
    contact("000002", "", "Bo", "Berg", "", QVariant(), QVariant(), 1, "exa mple.org");
    RecordingDesktopHandler browser("https");
    ASSERT_TRUE(open());
    ScriptedMessages boxes;
    // Berg comes first by name: a blank in the host leaves no address to open.
    clickOn(fields()->Txt_URL);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(boxes.prompts()[0], "This web address cannot be opened: only the complete address of a web page "
                                  "(http:// or https://) is opened.");
    EXPECT_EQ(Text_Cut_In_Box(boxes.prompts()[0], 48), "");

    click("Next7");
    click("IE");
    // Ends on either outcome, so that an unexpected error box fails the test soon and not only
    // after the full minute.
    QTest::qWaitFor([&] { return !browser.urls().isEmpty() || boxes.asked.size() > 1; }, 60000);
    EXPECT_EQ(browser.urls(), QStringList{"https://example.org/x%20y"});
    // The one box is that of the first contact; the encoded address raised none.
    EXPECT_EQ(boxes.asked.size(), 1u);
}

TEST_F(ContactActions, WebAddressOpensInTheBrowserAndSaysWhenThereIsNone)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1, "www.example.org/ann");
    ASSERT_TRUE(open());
    {
        // The inner block ends this handler and its boxes before the ones for a desktop without a
        // browser are set up, so the two cases do not mix.
        RecordingDesktopHandler browser("http");
        ScriptedMessages boxes;
        clickOn(fields()->Txt_URL);
        click("IE");
        QTest::qWaitFor([&] { return browser.urls().size() == 2 || !boxes.asked.empty(); }, 120000);
        EXPECT_EQ(browser.urls(), QStringList({"http://www.example.org/ann", "http://www.example.org/ann"}));
        EXPECT_TRUE(boxes.asked.empty());
    }
    RecordingDesktopHandler noBrowser("http", false);
    ScriptedMessages boxes;
    click("IE");
    QTest::qWaitFor([&] { return !boxes.asked.empty(); }, 120000);
    EXPECT_EQ(boxes.prompts(), QStringList({"The web page could not be shown: no web browser is set up on this computer."}));
    click("PenTip");  // while modifying the link is text to edit
    clickOn(fields()->Txt_URL);
    // A browser started by mistake would report its failure only after it ended. Waiting for the
    // child programs makes the count below final.
    ASSERT_TRUE(waitForChildPrograms());
    EXPECT_EQ(boxes.asked.size(), 1u);
}

TEST_F(ContactActions, DatePickedWhileModifying)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1);
    ASSERT_TRUE(open());
    clickOn(fields()->Lbl_BirthDay);  // browsing: no picker
    EXPECT_EQ(book->Record().BirthDay(), "");

    click("PenTip");
    onNextModal([](QWidget* w) {
        auto* ok = w->findChild<QPushButton*>("Cmd_ok");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    clickOn(fields()->Lbl_BirthDay);
    EXPECT_EQ(book->Record().BirthDay(), iso(QDate::currentDate()));  // opened on today, no date before
    EXPECT_FALSE(fields()->Lbl_BirthDay->text().isEmpty());
    click("ThumsUp");
    // Until ThumsUp the picked date was checked only in the record held by the book; this reads it
    // from the table.
    EXPECT_EQ(stored("000001", "BirthDay").toString(), iso(QDate::currentDate()));
}

TEST_F(ContactActions, DialsThroughTheTelephoneService)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1, {}, "212-5551234", "-5551234 or 5559876");
    ASSERT_TRUE(open());
    RecordingDesktopHandler phone("tel");
    ScriptedMessages boxes;
    // One answer for each box, in the order of the clicks below: two calls go ahead, one is
    // cancelled, one box is closed without an answer, and the number chosen from the menu is
    // dialled.
    boxes.then(msgbox::OK).then(msgbox::OK).then(msgbox::Cancel).then(msgbox::None).then(msgbox::OK);

    clickOn(fields()->Txt_Tel_Residence_Code);  // area code joined: 212 and the one candidate
    clickOn(fields()->Txt_Tel_Residence);
    clickOn(fields()->Txt_Tel_Residence);  // Cancel
    clickOn(fields()->Txt_Tel_Residence);  // closed: Cancel too
    // Registered before the click, since a field holding two numbers opens a menu that must be
    // answered while it is up.
    onNextPopup([](QMenu* menu) {
        const QList<QAction*> items = menu->actions();
        // Two numbers and one entry that is not a number. That entry stands first, so the numbers
        // are items 1 and 2, and it alone is left in the menu at the end.
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[1]->text(), "5551234");
        items[2]->trigger();
        // Triggering an action from code does not close the menu it belongs to, as a user's click
        // would.
        menu->hide();
    });
    clickOn(fields()->Txt_mobile);

    QTest::qWaitFor([&] { return phone.urls().size() == 3; }, 120000);
    QStringList dialled = phone.urls();  // the calls run side by side
    dialled.sort();
    EXPECT_EQ(dialled, QStringList({"tel:2125551234", "tel:5551234", "tel:5559876"}));
    // A failed call would add its error box late, so the boxes are counted only after the child
    // programs have ended.
    ASSERT_TRUE(waitForChildPrograms());
    ASSERT_EQ(boxes.asked.size(), 5u);  // no error follows a call the handler took
    EXPECT_EQ(boxes.asked[0].prompt, "Number to dial:  2125551234\r\n\r\nGo ahead and dial?\r\n\r\n"
                                     "Note: Make sure that the microphone and speakers are free!");
    EXPECT_EQ(boxes.asked[0].caption, "CALLING:  Ann Lee");
    EXPECT_EQ(boxes.asked[0].buttonOption, 1);
    EXPECT_EQ(main->Mnu_Dialer_Main()->actions().size(), 1);  // the numbers are gone again
}

TEST_F(ContactActions, ACallWithNoTelephoneProgramSaysWhatIsMissing)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1, {}, "212-5551234");
    ASSERT_TRUE(open());
    RecordingDesktopHandler phone("tel", /*installed=*/false);
    ScriptedMessages boxes;
    boxes.then(msgbox::OK);
    clickOn(fields()->Txt_Tel_Residence);
    // The first box asks whether to dial. The second is the error, which comes only when the
    // started program has failed, so it is waited for.
    QTest::qWaitFor([&] { return boxes.asked.size() == 2; }, 120000);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[1].prompt, "Error dialing number : No dialing application of the telephone service is "
                                     "running and none could be started.");
    EXPECT_EQ(boxes.asked[1].caption, "DIALING");
}

TEST_F(ContactActions, NumbersThatCannotBeDialled)
{
    contact("000001", "", "Ann", "Lee", "", QVariant(), QVariant(), 1, {}, "12-34 56", "-12");
    ASSERT_TRUE(open());
    RecordingDesktopHandler phone("tel");
    ScriptedMessages boxes;
    clickOn(fields()->Txt_Tel_Residence);  // no run of 4 digits
    clickOn(fields()->Txt_mobile);         // too short to try
    clickOn(fields()->Txt_Tel_Office);     // empty
    ASSERT_TRUE(waitForChildPrograms());
    // Three clicks give one box. 12-34 56 has digits enough to try, but its longest run is two;
    // the short mobile number and the empty office number are passed over in silence.
    EXPECT_EQ(boxes.prompts(), QStringList{"InCorrect Number"});
    EXPECT_EQ(boxes.asked[0].caption, "DIALER");
    EXPECT_TRUE(phone.urls().isEmpty());
}

TEST_F(ContactActions, TheBellStandsInTheRecordFrameClearOfTheButtonsAndTheFields)
{
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(QDate::currentDate().addYears(-30)), QVariant(), 1);
    ASSERT_TRUE(open());
    QCoreApplication::processEvents();
    ASSERT_TRUE(book->Controls().ImgReminder->isVisible());
    const QRect bell = book->Controls().ImgReminder->geometry();
    EXPECT_TRUE(fields()->geometry().contains(bell));
    EXPECT_FALSE(bell.intersects(book->Controls().Toolbar1->geometry()));
    EXPECT_GE(bell.width(), 16);
    QStringList covered;
    // Labels do not count as covered. A field's geometry is relative to its own parent, so its
    // corner is first mapped into the book, where the bell's rectangle is measured. Collecting the
    // names makes a failure say which fields are hit.
    for (QWidget* field : fields()->findChildren<QWidget*>())
        if (field->isVisible() && !field->inherits("QLabel")
            && bell.intersects(QRect(field->mapTo(book, QPoint(0, 0)), field->size())))
            covered << field->objectName();
    EXPECT_EQ(covered, QStringList());
}

// Every command of the address book reached as the user reaches it (the menu item triggered, the
// toolbar button clicked, the key pressed) on a book of contacts: each enabled one must change
// what it is for. Boxes are answered by closing them.
TEST_F(ContactActions, EveryOfferedCommandDoesWhatItIsFor)
{
    // What has to change for a command to count as working: a tick flips, a choice becomes ticked,
    // something is shown or sent, the mode or the shown first name changes, or the book closes.
    enum class Effect { Tick, Choice, Dialog, Mode, Record, Closes };
    enum class Reach { Menu, Button, Key };
    struct Command {
        Reach reach;
        const char* name;
        Effect effect;
        Qt::Key key = Qt::Key_unknown;
    };
    const QDate today = QDate::currentDate();
    // Sorted by last name, the book starts on Bo Berg, who has both a mail and a web address, so
    // MAIL01B and IE have something to work on. Ann's birthday today gives the reminder list an
    // entry.
    contact("000001", "", "Ann", "Lee", "ann@example.org", iso(today.addYears(-30)), QVariant(), 1, "www.example.org");
    contact("000002", "", "Bo", "Berg", "bo@example.org", QVariant(), QVariant(), 1, "www.example.org/bo");
    contact("000003", "", "Cy", "Cole", "", QVariant(), QVariant(), 1);
    ASSERT_TRUE(open());
    // The last command closes the book, which may destroy it; this pointer then turns null and can
    // still be asked.
    QPointer<Frm_AddressBook> window = book;
    RecordingDesktopHandler browser("http");
    ScriptedMessages boxes;
    int shown = 0;
    main->hooks().showAbout = [&] { ++shown; };
    main->hooks().openUrl = [&](const QUrl&) { ++shown; };
    ModalWatch modalWatch{[&] { ++shown; }};
    modalWatch.start();
    // Adds up everything a command can bring about outside the record: windows, hooks, message
    // boxes, mails and pages. A higher sum after a command means that it had an effect.
    const auto seenSoFar = [&] {
        return shown + int(boxes.asked.size()) + int(mail->sent.size()) + int(browser.urls().size());
    };
    const auto action = [&](const Command& c) -> QAction* {
        if (c.reach == Reach::Button)
            return book->button(QLatin1String(c.name));
        // Several actions stand behind this one name, and picking the format already in force
        // would change nothing.
        if (qstrcmp(c.name, "mnuDateFormatVal") == 0) {
            // The first format not ticked.
            for (QAction* a : Date_Format_Menu_Items(book))
                if (!a->isChecked())
                    return a;
            return nullptr;
        }
        return book->findChild<QAction*>(QLatin1String(c.name));
    };
    // The order matters, as all rows run on the same book. From Bo, the buttons lead to Cy, Ann,
    // Cy and back to Bo, and the two keys to Cy and Bo again, so the first name changes at every
    // step. Add3 precedes Erase03 and ThumsDn, PenTip precedes the second ThumsDn, and Close1
    // comes last because nothing can follow it. The reminder tick is switched twice and ends as it
    // began.
    const std::vector<Command> table = {
        {Reach::Menu, "mnuBirthdayReminder", Effect::Dialog},
        {Reach::Menu, "mnuAutoRemind", Effect::Tick},
        {Reach::Menu, "mnuAutoRemind", Effect::Tick},
        {Reach::Menu, "mnuDateFormatVal", Effect::Choice},
        {Reach::Menu, "mnuHelpFile", Effect::Dialog},
        {Reach::Menu, "mnuAboutMe", Effect::Dialog},
        {Reach::Button, "MAIL01B", Effect::Dialog},
        {Reach::Button, "IE", Effect::Dialog},
        {Reach::Button, "MISC07", Effect::Dialog},
        {Reach::Button, "Next7", Effect::Record},
        {Reach::Button, "Last7", Effect::Record},
        {Reach::Button, "Prev7", Effect::Record},
        {Reach::Button, "First7", Effect::Record},
        {Reach::Key, "PageDown", Effect::Record, Qt::Key_PageDown},
        {Reach::Key, "PageUp", Effect::Record, Qt::Key_PageUp},
        {Reach::Button, "Delete", Effect::Dialog},
        {Reach::Button, "Binoculr", Effect::Mode},
        {Reach::Button, "Binoculr_Cancel1", Effect::Mode},
        {Reach::Button, "Add3", Effect::Mode},
        {Reach::Button, "Erase03", Effect::Record},
        {Reach::Button, "ThumsDn", Effect::Mode},
        {Reach::Button, "PenTip", Effect::Mode},
        {Reach::Button, "ThumsDn", Effect::Mode},
        {Reach::Button, "Close1", Effect::Closes},
    };
    // Everything offered while browsing is in the table.
    QStringList left;
    // Works from the window towards the table: a button that is offered but has no row ends up in
    // left, so a newly added command fails here until it is given one. The menus are compared in
    // the same way below.
    for (QAction* a : book->Controls().Toolbar1->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()
            && std::none_of(table.begin(), table.end(), [a](const Command& c) {
                   return c.reach == Reach::Button && a->objectName() == QLatin1String(c.name);
               }))
            left << a->objectName();
    for (QMenu* menu : book->childMenus())
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && a->isVisible() && a->isEnabled()
                && std::none_of(table.begin(), table.end(), [a](const Command& c) {
                       return c.reach == Reach::Menu && a->objectName() == QLatin1String(c.name);
                   }))
                left << a->objectName();
    left.removeAll("mnuExit");  // the twin of the close button, reached below
    EXPECT_EQ(left, QStringList());

    QStringList faults;
    for (const Command& c : table) {
        QAction* a = c.reach == Reach::Key ? nullptr : action(c);
        // Checked at the command's turn, since what is offered depends on the mode the earlier
        // rows left. A fault is noted and the run goes on, so that one failure does not hide the
        // others.
        if (c.reach != Reach::Key && (!a || !a->isEnabled() || !a->isVisible())) {
            faults << QLatin1String(c.name) + QStringLiteral(": not offered");
            continue;
        }
        // Erasing can be seen only if there is something to erase, so the record being added first
        // gets a name.
        if (c.effect == Effect::Record && qstrcmp(c.name, "Erase03") == 0)
            type(fields()->Txt_fName, "Dee");
        // Taken immediately before each command, so that only its own effect is measured. A key
        // row has no action; its tick is then false and is not used.
        const int before = seenSoFar();
        const short mode = gintDB_Mode;
        const bool tick = a && a->isChecked();
        const QString record = fields()->Txt_fName->text();
        if (c.reach == Reach::Button)
            click(QLatin1String(c.name));
        else if (c.reach == Reach::Menu)
            a->trigger();
        else
            QTest::keyClick(grid(), c.key);
        const auto happened = [&] {
            switch (c.effect) {
            case Effect::Tick: return a->isChecked() != tick;
            case Effect::Choice: return !tick && a->isChecked();
            case Effect::Dialog: return seenSoFar() > before;
            case Effect::Mode: return gintDB_Mode != mode;
            case Effect::Record: return fields()->Txt_fName->text() != record;
            // Hidden and destroyed both count as closed.
            case Effect::Closes: return !window || !window->isVisible();
            }
            return false;
        };
        // Queued work, the modal watch and the browser (another process) answer later.
        const bool done = happened() || QTest::qWaitFor(happened, 120000);
        if (!done)
            faults << QLatin1String(c.name) + QStringLiteral(": nothing happened");
        // After closing, the book and its fields may no longer exist, so the loop must not read
        // them again.
        if (c.effect == Effect::Closes)
            break;
    }
    EXPECT_EQ(faults, QStringList());
}

TEST_F(ContactActions, TheExitItemClosesTheBook)
{
    ASSERT_TRUE(open());
    // Closing may destroy the book as well as hide it, so it is watched through a pointer that
    // turns null.
    QPointer<Frm_AddressBook> window = book;
    book->Actions().mnuExit->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 120000));
}
