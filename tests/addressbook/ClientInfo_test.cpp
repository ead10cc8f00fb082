// The personal-information window over a real main database: edit, save, cancel, refusals,
// and the signature of the next mail.

#include "AddressBookFixture.h"
#include "addressbook/Frm_Client_Info.h"
#include "core/Properties.h"
#include "support/Modal.h"
#include "platform/ui/PictureBox.h"
#include "support/RecordingMail.h"

// Drives the personal-information window on a real main database and compares the places where its
// values live: the boxes, the application_property rows and the gstrClient_ globals. The window is
// modal, so a test hands its steps to withWindow as a function, and whatever must hold once the
// window has closed is checked after that call. The tests share gintDB_Mode, which reads 5 while
// the window browses, 1 while it edits and 4 after it has closed. SetUp loads the properties once,
// so a test that stores one itself loads them again before it opens the window.
class ClientInfo : public AddressBookTest {
protected:
    void SetUp() override
    {
        AddressBookTest::SetUp();
        Load_Application_Properties();
    }

    // Opens the window, runs `act` on it, and returns once it has closed.
    void withWindow(std::function<void(Frm_Client_Info*)> act)
    {
        // Tells a window that never opened from one whose steps all passed: without the flag, a
        // command that opens nothing would skip every check in act and the test would still
        // succeed.
        bool ran = false;
        onNextModal([&](QWidget* w) {
            auto* window = qobject_cast<Frm_Client_Info*>(w);
            ASSERT_NE(window, nullptr);
            ran = true;
            act(window);
            // A failed ASSERT inside act returns from act alone and can leave the window open in
            // mode 1, where Close1 is disabled. ThumsDn ends the edit first; otherwise RunCommand
            // below would never return.
            if (window->isVisible()) {
                // Leave it closable whatever the test did.
                if (gintDB_Mode == 1)
                    press(window, "ThumsDn");
                press(window, "Close1");
            }
        });
        // The command reaches the window through this hook. Both the hook and the modal handler
        // above must be in place before RunCommand, which does not return until the window has
        // closed.
        main->hooks().showPersonalInfo = [this] { Frm_Client_Info::Show_Personal_Info_Window(main); };
        main->RunCommand(mainwin::Command::PersonalInfo);
        EXPECT_TRUE(ran);
    }

    static void press(Frm_Client_Info* w, const char* key)
    {
        QAction* a = w->button(key);
        ASSERT_NE(a, nullptr) << key;
        QTest::mouseClick(w->Toolbar1->widgetForAction(a), Qt::LeftButton);
    }

    // Focus arriving in a box as a click or Tab brings it, delivered at once: no wait for the
    // window system to activate the window.
    static void enter(QLineEdit* box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &in);
    }

    static void retype(QLineEdit* box, const QString& text)
    {
        // Keys are sent instead of setting the text, so a read-only box refuses them as it would a
        // user's. With everything selected, the first key replaces the old value.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    QString property(const QString& name)
    {
        // Reads the stored row itself, so a value that reached only the boxes or the globals does
        // not pass as saved.
        return gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {name}).toString();
    }
};

TEST_F(ClientInfo, SavedInformationIsReadAtStartAndSignsTheNextMail)
{
    withWindow([&](Frm_Client_Info* w) {
        EXPECT_EQ(w->windowTitle(), "YOUR PERSONAL INFORMATION");
        EXPECT_EQ(gintDB_Mode, 5);
        EXPECT_TRUE(w->Txt_Client_City->isReadOnly());
        EXPECT_FALSE(w->button("ThumsUp")->isEnabled());
        press(w, "PenTip");
        EXPECT_EQ(gintDB_Mode, 1);
        EXPECT_FALSE(w->Txt_Client_City->isReadOnly());
        EXPECT_EQ(status("Comments"), "Changing personal information...");
        retype(w->Txt_Client_FName, "Pat");
        retype(w->Txt_Client_LName, "Doe");
        retype(w->Txt_Client_City, "Lyon");
        retype(w->Txt_Client_Zip, "69001-12345678");  // 12 characters at most
        retype(w->Txt_Client_Email, "pat@example.org");
        press(w, "ThumsUp");
        EXPECT_EQ(status("Comments"), "Saved..");
        EXPECT_EQ(gintDB_Mode, 5);
        EXPECT_FALSE(gwsMain->InTransaction());
    });
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(property("Client_City"), "Lyon");
    // Fourteen characters were typed; cut at twelve, 69001-12345678 leaves 69001-123456.
    EXPECT_EQ(property("Client_Zip"), "69001-123456");

    // What start-up reads back.
    gstrClient_fname.clear();
    // Emptied so that the values checked next can come only from the database and not from what
    // saving left in memory.
    gstrClient_City.clear();
    Load_Application_Properties();
    EXPECT_EQ(gstrClient_fname, "Pat");
    EXPECT_EQ(gstrClient_City, "Lyon");

    // The next mail carries it.
    auto recording = std::make_unique<RecordingMailService>();
    // The plain pointer is taken before the move, because main owns the service afterwards.
    RecordingMailService* mail = recording.get();
    main->SetMailService(std::move(recording));
    gdbMain.Execute("INSERT INTO AddressBook (Cd, fName, lName, Email) VALUES ('000001', 'Ann', 'Lee', 'a@b.org')");
    ASSERT_TRUE(open());
    QTest::mouseClick(fields()->Txt_Email, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(mail->sent.size(), 1);
    // The contact's name heads the body and the saved information closes it. Boxes left empty,
    // such as the address lines and the telephones, add no line.
    EXPECT_EQ(mail->sent[0].body, "Ann Lee\r\n\r\n\r\n\r\nPat Doe\r\nLyon\r\n69001-123456\r\nEmail: pat@example.org");
}

TEST_F(ClientInfo, CancelShowsTheStoredValuesAndWritesNothing)
{
    Set_Application_Property("Client_City", "Paris", gdbMain);
    Load_Application_Properties();
    withWindow([&](Frm_Client_Info* w) {
        press(w, "PenTip");
        retype(w->Txt_Client_City, "Lyon");
        press(w, "Erase03");
        EXPECT_EQ(w->Txt_Client_FName->text(), "");
        press(w, "ThumsDn");
        // Both the typed Lyon and the erase are undone: the box shows Paris again, the value
        // stored before the window opened.
        EXPECT_EQ(w->Txt_Client_City->text(), "Paris");
        EXPECT_EQ(status("Comments"), "Cancelled..");
        EXPECT_EQ(gintDB_Mode, 5);
    });
    EXPECT_EQ(property("Client_City"), "Paris");
    EXPECT_EQ(gstrClient_City, "Paris");
}

TEST_F(ClientInfo, ClosingIsRefusedWhileEditing)
{
    withWindow([&](Frm_Client_Info* w) {
        press(w, "PenTip");
        EXPECT_FALSE(w->button("Close1")->isEnabled());
        w->close();
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(gintDB_Mode, 1);
        press(w, "ThumsDn");
        // The same close() that was refused in mode 1 now succeeds, so it was the edit that held
        // the window open.
        w->close();
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_FALSE(gwsMain->InTransaction());
}

TEST_F(ClientInfo, CompletedFromTheKeyboardReturnModifiesThenSaves)
{
    withWindow([&](Frm_Client_Info* w) {
        // Keys go to the window's own focus widget, as they do while it is active.
        ASSERT_EQ(w->focusWidget(), w->Txt_Client_FName);
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(gintDB_Mode, 1);
        ASSERT_EQ(w->focusWidget(), w->Txt_Client_FName);
        EXPECT_EQ(status("Comments"), "Changing personal information...");
        for (int i = 0; i < 6; ++i)  // first name on to the city
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(w->focusWidget(), w->Txt_Client_City);
        QTest::keyClicks(w->Txt_Client_City, "Lyon");
        // Return depends on the mode: in mode 5 it began the edit above, in mode 1 it saves.
        QTest::keyClick(w->Txt_Client_City, Qt::Key_Return);
        EXPECT_EQ(status("Comments"), "Saved..");
        EXPECT_EQ(gintDB_Mode, 5);
        // Tab goes on from the last field to the toolbar, where Return presses the button.
        QWidget* exit = w->Toolbar1->widgetForAction(w->button("Close1"));
        w->Txt_Client_Fax_Office->setFocus();
        QTest::keyClick(w->Txt_Client_Fax_Office, Qt::Key_Tab);
        EXPECT_EQ(w->focusWidget(), exit);
        QTest::keyClick(exit, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(property("Client_City"), "Lyon");
}

TEST_F(ClientInfo, EnteringAFieldWhileEditingSelectsItsText)
{
    Set_Application_Property("Client_City", "Paris", gdbMain);
    Load_Application_Properties();
    withWindow([&](Frm_Client_Info* w) {
        enter(w->Txt_Client_City);
        EXPECT_FALSE(w->Txt_Client_City->hasSelectedText());
        press(w, "PenTip");
        // Leaves the city for another box, so that the city is entered afresh after PenTip and the
        // selection comes from an entry made in mode 1.
        enter(w->Txt_Client_FName);
        enter(w->Txt_Client_City);
        EXPECT_EQ(w->Txt_Client_City->selectedText(), "Paris");
    });
}

TEST_F(ClientInfo, AFailedWriteStoresNothingAndSaysSo)
{
    gdbMain.Execute("DELETE FROM application_property WHERE property_name = 'Client_Country'");
    // Only the update of the city is refused, so the save fails partway with the first name
    // already written. That is what makes the rollback visible below.
    gdbMain.Execute("CREATE TRIGGER no_city BEFORE UPDATE ON application_property "
                    "WHEN NEW.property_name = 'Client_City' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ScriptedMessages boxes;
    withWindow([&](Frm_Client_Info* w) {
        press(w, "PenTip");
        retype(w->Txt_Client_FName, "Pat");
        retype(w->Txt_Client_City, "Lyon");
        retype(w->Txt_Client_Country, "France");
        press(w, "ThumsUp");
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_TRUE(boxes.asked[0].prompt.contains("could not be saved")) << boxes.asked[0].prompt.toStdString();
        EXPECT_NE(status("Comments"), "Saved..");
        EXPECT_EQ(gintDB_Mode, 1);  // still editing, the typed values kept
        EXPECT_EQ(w->Txt_Client_City->text(), "Lyon");
        EXPECT_EQ(gstrClient_fname, "");
        EXPECT_EQ(property("Client_fname"), "");  // the first name written before was rolled back

        // Nothing is typed again: the second press has to save from the values the window kept
        // after the failure.
        gdbMain.Execute("DROP TRIGGER no_city");
        press(w, "ThumsUp");
        EXPECT_EQ(status("Comments"), "Saved..");
    });
    EXPECT_EQ(property("Client_fname"), "Pat");
    EXPECT_EQ(property("Client_City"), "Lyon");
    EXPECT_EQ(property("Client_Country"), "France");  // the missing row was made
}

TEST_F(ClientInfo, TheCaptionStripIsInsideTheWindowFromTheFirstLayout)
{
    withWindow([&](Frm_Client_Info* w) {
        // Lets pending show and layout events run, so that the geometry compared below is the
        // settled one.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->picLogo->isVisible());
        EXPECT_TRUE(w->rect().contains(w->picLogo->geometry()))
            << w->picLogo->geometry().bottom() << " in " << w->height();
        EXPECT_GT(w->picLogo->height(), w->height() / 2);
    });
}
