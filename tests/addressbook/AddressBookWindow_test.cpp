/*
 * Drives the address book window through its toolbar buttons, boxes and grid, and checks the
 * outcome in the widgets, the status panes, the message boxes and the database rows. A test seeds
 * its contacts first, then calls open(), then acts with click() and type() and reads back with
 * cell(), status() and stored(). The global gintDB_Mode ties the steps together: it is 4 while
 * browsing, 0 after Add3, 1 after PenTip and 5 after Binoculr. ThumsUp or ThumsDn leads from 0 and
 * 1 back to 4, and Binoculr_Cancel1 leads back from 5, so a test has to leave one mode before it
 * can enter the next. Grid column 22 is hidden and holds the contact's code, which links a grid
 * row to its stored record.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "AddressBookFixture.h"
#include "core/Transactions.h"

TEST_F(AddressBookTest, OpeningAnEmptyBookShowsNoBoxAndTheFirstEmptyRow)
{
    // Declared before open(), so that a box raised while the window is opening would be recorded
    // too.
    ScriptedMessages messages;
    ASSERT_NE(open(), nullptr);

    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(status("Comments"), "1st Address");
    EXPECT_EQ(status("Records"), "Record : 1/1 ");
    // An empty book still has one numbered row, so DataRows() gives 1 both for no contact and for
    // one. The empty Record().Cd() is what tells the two apart.
    EXPECT_EQ(grid()->DataRows(), 1);
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_TRUE(grid()->selectedItems().isEmpty());  // no blank row marked as a contact
    EXPECT_TRUE(book->Record().Cd().isEmpty());
    EXPECT_FALSE(enabled("First7"));
    EXPECT_FALSE(enabled("Prev7"));
    // Next7 and Last7 are enabled although there is nowhere to go: the buttons follow the last
    // move made, here the move to the first address, and not the number of contacts.
    EXPECT_TRUE(enabled("Next7"));
    EXPECT_TRUE(enabled("Last7"));
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(book->windowTitle(), "Address Book ");
    EXPECT_EQ(grid()->columnCount(), 23);
    EXPECT_TRUE(grid()->isColumnHidden(21));
    EXPECT_TRUE(grid()->isColumnHidden(22));
    EXPECT_FALSE(book->button("kvx_print2")->isVisible());
}

TEST_F(AddressBookTest, WhileOpenItHidesTheMainToolbarAndMenusAndTheAlbumManagerAndRestoresThemOnClose)
{
    // Loaded beforehand, because the test needs an open album manager to see it go away with the
    // book's opening and come back with its closing.
    main->ShowAlbumManager();
    ASSERT_NE(main->LoadedAlbumManager(), nullptr);
    ASSERT_NE(open(), nullptr);
    QApplication::processEvents();

    EXPECT_EQ(main->LoadedAlbumManager(), nullptr);
    EXPECT_FALSE(main->Toolbar1()->isVisible());
    QStringList bar;
    for (QAction* a : main->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Options", "&Help"}));
    EXPECT_FALSE(main->menuBar()->actions().contains(main->mnuAlbum()->menuAction()));

    click("Close1");
    // Deletions put off with deleteLater() are not carried out by the processEvents() call below,
    // so they are flushed by event type first. Only then can instance() be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Frm_AddressBook::instance(), nullptr);
    EXPECT_TRUE(main->Toolbar1()->isVisible());
    EXPECT_TRUE(main->menuBar()->actions().contains(main->mnuFile()->menuAction()));
    EXPECT_TRUE(main->menuBar()->actions().contains(main->mnuAlbum()->menuAction()));
    EXPECT_NE(main->LoadedAlbumManager(), nullptr);
    EXPECT_EQ(status("Records"), "");
    EXPECT_EQ(endedWith, -1);
}

TEST_F(AddressBookTest, TheMainMenuOpensItOnlyWhileBrowsing)
{
    // The menu item reaches the window through this hook. Without it the first check would pass
    // for the wrong reason, since no trigger could open anything.
    main->hooks().showAddressBook = [this] { Frm_AddressBook::Show_Address_Book(*main); };
    // Mode 1 means a contact is being modified, so the trigger must leave no window behind. The
    // same trigger in mode 4 then shows that the mode alone made the difference.
    gintDB_Mode = 1;
    main->mnuAddressBook()->trigger();
    EXPECT_EQ(Frm_AddressBook::instance(), nullptr);
    gintDB_Mode = 4;
    main->mnuAddressBook()->trigger();
    EXPECT_NE(Frm_AddressBook::instance(), nullptr);
}

// The File menu is gone while the book is open, so a tick there could never be seen: the item
// offers no box to tick, before, during or after.
TEST_F(AddressBookTest, TheMainMenuItemShowsNoEmptyTickBox)
{
    main->hooks().showAddressBook = [this] { Frm_AddressBook::Show_Address_Book(*main); };
    gintDB_Mode = 4;
    EXPECT_FALSE(main->mnuAddressBook()->isCheckable());
    main->mnuAddressBook()->trigger();
    ASSERT_NE(Frm_AddressBook::instance(), nullptr);
    EXPECT_FALSE(main->menuBar()->actions().contains(main->mnuFile()->menuAction()));
    EXPECT_FALSE(main->mnuAddressBook()->isCheckable());
    EXPECT_FALSE(main->mnuAddressBook()->isChecked());
}

TEST_F(AddressBookTest, ItRefusesToCloseWhileAddingModifyingOrSearching)
{
    seed("1", "Ann", "Adams");
    open();
    // The three buttons lead to modes 0, 1 and 5. Each pass has to end in mode 4 again, because
    // these buttons belong to browsing.
    for (const char* key : {"Add3", "PenTip", "Binoculr"}) {
        click(key);
        const short mode = gintDB_Mode;
        // Both ways out are tried, the Exit action and the closing of the MDI subwindow that holds
        // the book, since each could end the window without the other.
        book->Actions().mnuExit->trigger();
        qobject_cast<QMdiSubWindow*>(book->parentWidget())->close();
        QApplication::processEvents();
        // An assertion and not an expectation: if the window had closed, the clicks below would go
        // to a window that is gone.
        ASSERT_EQ(Frm_AddressBook::instance(), book) << key;
        EXPECT_EQ(gintDB_Mode, mode);
        EXPECT_FALSE(main->Toolbar1()->isVisible());
        // Searching has its own cancel button; ThumsDn is disabled there and only ends adding and
        // modifying.
        click(mode == 5 ? "Binoculr_Cancel1" : "ThumsDn");
        EXPECT_EQ(gintDB_Mode, 4);
    }
}

TEST_F(AddressBookTest, ModesEnableTheirOwnCommands)
{
    seed("1", "Ann", "Adams");
    open();
    // An empty enter key means that nothing is clicked and the mode left by open() is examined.
    // The read-only state and the combo box are listed apart because they do not go together:
    // while searching the text boxes can be typed in, but the reminder combo box stays disabled.
    struct Case {
        const char* enter;
        short mode;
        QStringList on, off;
        bool readOnly, comboEnabled;
    } cases[] = {
        {"", 4, {"Close1", "MAIL01B", "IE", "MISC07", "Add3", "PenTip", "Delete", "Binoculr"},
         {"Erase03", "ThumsUp", "ThumsDn", "Binoculr_Start1", "Binoculr_Cancel1"}, true, false},
        {"Add3", 0, {"Erase03", "ThumsUp", "ThumsDn"},
         {"Close1", "MAIL01B", "IE", "MISC07", "First7", "Last7", "Add3", "PenTip", "Delete", "Binoculr",
          "Binoculr_Start1"}, false, true},
        {"Binoculr", 5, {"Erase03", "Binoculr_Start1", "Binoculr_Cancel1"},
         {"Close1", "MAIL01B", "IE", "MISC07", "First7", "Add3", "ThumsUp", "ThumsDn", "Binoculr"}, false, false},
    };
    for (const Case& c : cases) {
        // Binoculr is disabled while adding, so the add pass has to be cancelled before the search
        // pass can start. The search itself is not left, which is why the status read after the
        // loop is "Enter Query".
        if (gintDB_Mode == 0)
            click("ThumsDn");
        if (*c.enter)
            click(c.enter);
        EXPECT_EQ(gintDB_Mode, c.mode);
        for (const QString& key : c.on)
            EXPECT_TRUE(enabled(key)) << c.mode << " " << key.toStdString();
        for (const QString& key : c.off)
            EXPECT_FALSE(enabled(key)) << c.mode << " " << key.toStdString();
        EXPECT_EQ(fields()->Txt_City->isReadOnly(), c.readOnly) << c.mode;
        EXPECT_EQ(fields()->CboReminderDays->isEnabled(), c.comboEnabled) << c.mode;
        // Browsing locks the boxes by read-only and leaves their container enabled. Qt sends no
        // mouse clicks to disabled widgets, so disabling the container would also stop the clicks
        // that the browsing tips offer.
        EXPECT_TRUE(fields()->isEnabled()) << c.mode;
    }
    EXPECT_EQ(status("Comments"), "Enter Query");
}

TEST_F(AddressBookTest, FieldPointersAndTipsFollowTheMode)
{
    open();
    EXPECT_EQ(fields()->Txt_Tel_Residence->toolTip(), "Click to dial number");
    EXPECT_EQ(fields()->Txt_mobile_Code->toolTip(), "Click to dial with area code");
    EXPECT_EQ(fields()->Txt_Email->toolTip(), "Click to send email");
    EXPECT_EQ(fields()->Txt_URL->toolTip(), "Click to browse");
    EXPECT_EQ(fields()->Lbl_BirthDay->toolTip(), "");
    click("Add3");
    EXPECT_EQ(fields()->Txt_Tel_Residence->toolTip(), "Muliple numbers seperated by comma");
    EXPECT_EQ(fields()->Txt_Fax_Office->toolTip(), "Muliple numbers seperated by comma");
    // The code boxes refuse commas, so their tip differs from that of the number boxes.
    EXPECT_EQ(fields()->Txt_Fax_Office_Code->toolTip(), "Numeric");
    EXPECT_EQ(fields()->Txt_Email->toolTip(), "");
    EXPECT_EQ(fields()->Lbl_BirthDay->toolTip(), "Click to modify");
    // Adding has to end first, because Binoculr is disabled in mode 0.
    click("ThumsDn");
    click("Binoculr");
    EXPECT_EQ(fields()->Txt_Tel_Residence->toolTip(), "");
    EXPECT_EQ(fields()->Txt_Fax_Residence_Code->toolTip(), "");
    EXPECT_EQ(fields()->Lbl_Anniversary->toolTip(), "");
}

TEST_F(AddressBookTest, ANewContactIsStoredAtOnceWithItsPhonesAndAppendedToTheGrid)
{
    // The codes are chosen to tell number order from text order. As text "9" sorts after "10", and
    // going on from 9 would give 10, which is taken; by number the largest is 10 and the next code
    // is 11.
    seed("9", "Zed", "Zulu");
    seed("10", "Amy", "Able");
    seed("KVX", "Reserved", "");
    open();
    ScriptedMessages messages;
    click("Add3");
    EXPECT_EQ(status("Comments"), "Add An Address");
    EXPECT_TRUE(fields()->Txt_fName->text().isEmpty());
    type(fields()->Txt_Title, "Ms");
    type(fields()->Txt_fName, "Mary");
    // The apostrophe here, and the quotes, semicolon and percent sign in the remarks, would break
    // or change an SQL statement that took the text in unquoted.
    type(fields()->Txt_lName, "O'Neil");
    type(fields()->Txt_City, "Cork");
    type(fields()->Txt_Tel_Residence_Code, "021");
    type(fields()->Txt_Tel_Residence, "4567,4568");
    type(fields()->Txt_mobile, "0871234");
    fields()->Txt_Remarks->setPlainText("Met at the \"fair\"; 50% off");
    fields()->CboReminderDays->setCurrentIndex(3);
    click("ThumsUp");

    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(status("Comments"), "Saved");
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(book->Record().Cd(), "11");  // numeric order of the codes, "KVX" counting 0
    EXPECT_EQ(stored("11", "lName").toString(), "O'Neil");
    EXPECT_EQ(stored("11", "tel_residence").toString(), "021-4567,4568");
    // The separator is stored even when the code box is empty, giving "-0871234", and a pair of
    // empty boxes gives "-". Splitting the text again depends on it.
    EXPECT_EQ(stored("11", "Mobile").toString(), "-0871234");
    EXPECT_EQ(stored("11", "fax_office").toString(), "-");
    EXPECT_EQ(stored("11", "ReminderDays").toInt(), 3);
    // SQLite's typeof() names the storage class. A value stored as the text "3" would pass the
    // toInt() check above and fail here.
    EXPECT_EQ(stored("11", "typeof(ReminderDays)").toString(), "integer");
    EXPECT_EQ(stored("11", "Remarks").toString(), "Met at the \"fair\"; 50% off");
    // Boxes left blank are stored as NULL and not as empty text, unlike the phone columns, which
    // hold at least the separator.
    EXPECT_TRUE(stored("11", "Company").isNull());
    EXPECT_TRUE(stored("11", "BirthDay").isNull());

    // Appended last, whatever the order, and current.
    EXPECT_EQ(grid()->DataRows(), 4);
    EXPECT_EQ(grid()->Row(), 4);
    EXPECT_EQ(gridColumn(0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(cell(4, 3), "O'Neil");
    EXPECT_EQ(cell(4, 16), "021-4567,4568");
    EXPECT_EQ(cell(4, 22), "11");

    // Shown again, the stored values split back into their boxes.
    click("First7");
    // Leaving the contact and coming back makes the window fill the boxes from the stored record;
    // until then they could still hold the text as it was typed.
    click("Last7");
    EXPECT_EQ(fields()->Txt_lName->text(), "O'Neil");
    EXPECT_EQ(fields()->Txt_Tel_Residence_Code->text(), "021");
    EXPECT_EQ(fields()->Txt_Tel_Residence->text(), "4567,4568");
    EXPECT_EQ(fields()->Txt_mobile_Code->text(), "");
    EXPECT_EQ(fields()->Txt_mobile->text(), "0871234");
    EXPECT_EQ(fields()->CboReminderDays->currentText(), "3");
}

TEST_F(AddressBookTest, TheRecordCounterCountsANewContactAtOnce)
{
    seed("1", "Ann", "Adams");
    open();
    ASSERT_EQ(status("Records"), "Record : 1/1 ");
    ScriptedMessages messages;
    click("Add3");
    type(fields()->Txt_fName, "Bob");
    click("ThumsUp");
    // Both numbers rise from 1 to 2, since the new contact adds a row and becomes the current one.
    EXPECT_EQ(status("Records"), "Record : 2/2 ");
}

TEST_F(AddressBookTest, EveryGridCaptionFitsItsColumn)
{
    open();
    QHeaderView* header = grid()->horizontalHeader();
    for (int col = 0; col < grid()->columnCount(); ++col) {
        // Qt reports a width of 0 for a hidden column, so the check below would fail for columns
        // that nobody sees.
        if (grid()->isColumnHidden(col))
            continue;
        const QString caption = grid()->horizontalHeaderItem(col)->text();
        // The caption's width in pixels needs 8 more as room for the margins.
        EXPECT_GE(grid()->columnWidth(col), header->fontMetrics().horizontalAdvance(caption) + 8)
            << caption.toStdString();
    }
}

TEST_F(AddressBookTest, GridBirthdaysShowTheWholeYearInTheLocalesOrderAndFitTheirColumn)
{
    // Both years end in 29, so a two-digit year would show the two birthdays as the same year. The
    // leading QVariant() leaves the city empty.
    seed("000001", "Bea", "Moss", {QVariant(), "1929-12-31"});
    seed("000002", "Cy", "Moss", {QVariant(), "2029-09-28"});
    // For 31 December 1929 the orders give 31.12.1929, 12/31/1929, 31/12/1929 and 31 Dec 1929.
    const struct {
        const char* name;
        const char* order;
    } locales[] = {{"de_DE", "dd.MM.yyyy"}, {"en_US", "M/d/yyyy"}, {"en_GB", "dd/MM/yyyy"}, {"C", "d MMM yyyy"}};
    for (const auto& [name, order] : locales) {
        SCOPED_TRACE(name);
        // Set before open(), so that the window is built and its dates are formatted under this
        // locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        ASSERT_NE(open(), nullptr);
        addressbook::AddressGrid* grid = book->Controls().MsfG1;
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_EQ(grid->Text(1, 4), locale.toString(QDate(1929, 12, 31), QLatin1String(order)));
        EXPECT_EQ(grid->Text(2, 4), locale.toString(QDate(2029, 9, 28), QLatin1String(order)));
        for (int row : {1, 2})
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(grid->Text(row, 4)) + 8, grid->columnWidth(4));
        // The window must be closed and really deleted here, so that the next pass builds a new
        // one under its own locale instead of meeting the old one.
        book->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The default locale belongs to the whole process and would otherwise carry over into the
    // tests that follow.
    QLocale::setDefault(QLocale::system());
}

TEST_F(AddressBookTest, TheFirstContactOfAnEmptyBookTakesCodeOneAndTheEmptyRow)
{
    open();
    click("Add3");
    type(fields()->Txt_fName, "  ");  // blanks pass the validation
    click("ThumsUp");
    EXPECT_EQ(book->Record().Cd(), "1");
    EXPECT_EQ(stored("1", "fName").toString(), "  ");
    // The contact fills the blank row instead of adding a second one. The count stays 1, and the
    // code in column 22 shows that the row is now taken.
    EXPECT_EQ(grid()->DataRows(), 1);
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 22), "1");
}

TEST_F(AddressBookTest, AnEmptyFirstNameIsRefusedAndEditingGoesOn)
{
    open();
    ScriptedMessages messages;
    click("Add3");
    type(fields()->Txt_lName, "Nobody");
    click("ThumsUp");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "First Name cannot be zero length!");
    EXPECT_EQ(messages.asked[0].caption, "VALIDATION");
    EXPECT_EQ(messages.asked[0].buttonOption, 48);
    // A refusal leaves the mode at 0 and the typed last name in place, and nothing is written, so
    // the user can add the first name and press ThumsUp again.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_EQ(fields()->Txt_lName->text(), "Nobody");
    EXPECT_EQ(rows(), 0);
}

TEST_F(AddressBookTest, CancelShowsAgainWhatWasShownAndDiscardsTheEdits)
{
    seed("1", "Ann", "Adams", {"Paris"});
    seed("2", "Bob", "Brown", {"Rome"});
    open();
    // Moves off the first contact, so that a cancel which simply went back to the first record
    // would show Ann and be noticed.
    click("Next7");
    click("Add3");
    type(fields()->Txt_fName, "Temp");
    click("ThumsDn");
    EXPECT_EQ(fields()->Txt_fName->text(), "Bob");
    EXPECT_EQ(status("Comments"), "Cancelled");
    EXPECT_EQ(rows(), 2);

    click("PenTip");
    // Selected first, so that the typing replaces Rome instead of being added to it.
    fields()->Txt_City->selectAll();
    type(fields()->Txt_City, "Milan");
    click("ThumsDn");
    EXPECT_EQ(fields()->Txt_City->text(), "Rome");
    EXPECT_EQ(stored("2", "City").toString(), "Rome");
    EXPECT_EQ(gintDB_Mode, 4);
}

TEST_F(AddressBookTest, AModificationWritesTheContactBeingModifiedWhicheverGridRowIsCurrent)
{
    seed("1", "Ann", "Adams", {"Paris"});
    seed("2", "Bob", "Brown", {"Rome"});
    open();
    click("PenTip");
    EXPECT_EQ(status("Comments"), "Edit Address");
    fields()->Txt_City->clear();
    type(fields()->Txt_City, "Lyon");
    grid()->SetRow(2);  // the grid moves under the edit
    click("ThumsUp");

    // The save goes by the code of the contact taken into the edit. Had it gone by the grid's
    // current row, which is now 2, Bob would have moved to Lyon and Ann would still be in Paris.
    EXPECT_EQ(stored("1", "City").toString(), "Lyon");
    EXPECT_EQ(stored("2", "City").toString(), "Rome");
    EXPECT_EQ(cell(1, 12), "Lyon");
    EXPECT_EQ(cell(2, 12), "Rome");
    EXPECT_EQ(book->Record().Cd(), "1");
    EXPECT_EQ(fields()->Txt_City->text(), "Lyon");
    EXPECT_FALSE(gwsMain->InTransaction());
}

TEST_F(AddressBookTest, ModifyAndDeleteDoNothingWithoutAShownContact)
{
    // The blank row of an empty book is no contact, so PenTip must not enter mode 1 and Delete
    // must not even ask.
    open();
    ScriptedMessages messages;
    click("PenTip");
    EXPECT_EQ(gintDB_Mode, 4);
    click("Delete");
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AddressBookTest, OnlyYesDeletesAndTheGridClosesTheGap)
{
    seed("1", "Ann", "Adams");
    seed("2", "Bob", "Brown");
    seed("3", "Cy", "Cole");
    open();
    click("Next7");
    ASSERT_EQ(book->Record().Cd(), "2");

    // 7 is the answer No and 0 stands for a box that was closed; 6, used further down, is Yes.
    // Anything but Yes must leave all three rows and the shown contact as they are.
    for (int answer : {0, 7}) {  // closing the box counts as No
        // A new recorder for each pass keeps the count of boxes at one.
        ScriptedMessages messages;
        messages.then(answer);
        click("Delete");
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].prompt, "Are you sure?");
        EXPECT_EQ(messages.asked[0].caption, "Deleting Address");
        EXPECT_EQ(messages.asked[0].buttonOption, 4);
        EXPECT_EQ(rows(), 3);
        EXPECT_EQ(book->Record().Cd(), "2");
    }

    ScriptedMessages messages;
    messages.then(6);
    click("Delete");
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(stored("2", "Cd").isNull());
    // Codes stay with their contacts while row numbers are given out afresh: codes 1, 2, 3 become
    // 1, 3, and the rows are numbered 1, 2 without a gap.
    EXPECT_EQ(gridColumn(22), QStringList({"1", "3"}));
    EXPECT_EQ(gridColumn(0), QStringList({"1", "2"}));
    // The neighbour the grid marks is the contact shown.
    EXPECT_EQ(book->Record().Cd(), "3");
    EXPECT_EQ(fields()->Txt_fName->text(), "Cy");
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(status("Comments"), "Address Deleted!");
    EXPECT_EQ(status("Records"), "Record : 2/2 ");
    EXPECT_FALSE(gwsMain->InTransaction());
}

TEST_F(AddressBookTest, DeletingTheOnlyContactLeavesTheSingleEmptyRow)
{
    seed("1", "Ann", "Adams");
    open();
    ScriptedMessages messages;
    messages.then(6);
    click("Delete");
    EXPECT_EQ(rows(), 0);
    // The last row is blanked and not removed, so the grid looks as it does for a book that was
    // empty from the start.
    EXPECT_EQ(grid()->DataRows(), 1);
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 22), "");
    EXPECT_EQ(status("Comments"), "Address Deleted!");
    EXPECT_TRUE(grid()->selectedItems().isEmpty());

    // The next contact takes the freed code again.
    click("Add3");
    type(fields()->Txt_fName, "Eve");
    click("ThumsUp");
    EXPECT_EQ(book->Record().Cd(), "1");
    EXPECT_EQ(grid()->DataRows(), 1);
}

TEST_F(AddressBookTest, NavigationStepsWithoutWrappingAndFollowsTheKeys)
{
    seed("1", "Ann", "Adams");
    seed("2", "Bob", "Brown");
    seed("3", "Cy", "Cole");
    open();
    // Status and buttons describe the move that was tried, not the place reached. The second Next7
    // arrives at 3/3 but still says "Next Address" and leaves the forward buttons on. The third
    // finds nothing further, stays on Cy, says "Last Address" and turns Next7 and Last7 off.
    struct Step {
        const char* key;
        QString shown, status, records;
        bool first, prev, next, last;
    } steps[] = {
        {"Next7", "Bob", "Next Address", "Record : 2/3 ", true, true, true, true},
        {"Next7", "Cy", "Next Address", "Record : 3/3 ", true, true, true, true},
        {"Next7", "Cy", "Last Address", "Record : 3/3 ", true, true, false, false},
        {"Prev7", "Bob", "Previous Address", "Record : 2/3 ", true, true, true, true},
        {"First7", "Ann", "1st Address", "Record : 1/3 ", false, false, true, true},
        {"Last7", "Cy", "Last Address", "Record : 3/3 ", true, true, false, false},
    };
    for (const Step& s : steps) {
        if (enabled(s.key))
            click(s.key);
        else
            book->Toolbar1_ButtonClick(s.key);
        EXPECT_EQ(fields()->Txt_fName->text(), s.shown) << s.key;
        EXPECT_EQ(status("Comments"), s.status) << s.key;
        EXPECT_EQ(status("Records"), s.records) << s.key;
        EXPECT_EQ(enabled("First7"), s.first) << s.key;
        EXPECT_EQ(enabled("Prev7"), s.prev) << s.key;
        EXPECT_EQ(enabled("Next7"), s.next) << s.key;
        EXPECT_EQ(enabled("Last7"), s.last) << s.key;
    }

    // Home, Page Down, End and Page Up from any control, one step each.
    struct Key {
        Qt::Key key;
        QString shown;
    } keys[] = {{Qt::Key_Home, "Ann"}, {Qt::Key_PageDown, "Bob"}, {Qt::Key_End, "Cy"}, {Qt::Key_PageUp, "Bob"}};
    for (const Key& k : keys) {
        // If both the grid and the window acted on a key, it would count twice: Page Down from Ann
        // would end on Cy instead of Bob.
        QTest::keyClick(grid(), k.key);
        EXPECT_EQ(fields()->Txt_fName->text(), k.shown) << k.key;
    }
    QTest::keyClick(fields()->Txt_City, Qt::Key_PageDown);
    EXPECT_EQ(fields()->Txt_fName->text(), "Cy");
    // With Ctrl held Home is no navigation key; otherwise Ann would be shown here.
    QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(fields()->Txt_fName->text(), "Cy");

    // While editing the keys have no special meaning.
    click("PenTip");
    // In a text box Home moves the cursor. Taken as navigation it would show Ann and drop out of
    // the edit in progress.
    QTest::keyClick(fields()->Txt_City, Qt::Key_Home);
    EXPECT_EQ(fields()->Txt_fName->text(), "Cy");
    EXPECT_EQ(gintDB_Mode, 1);
}

TEST_F(AddressBookTest, AClickOnTheGridDoesNotChangeTheShownContact)
{
    seed("1", "Ann", "Adams");
    seed("2", "Bob", "Brown");
    open();
    // This moves the grid's current cell but not the book's record: the boxes keep showing Ann.
    grid()->setCurrentCell(1, 2);
    QApplication::processEvents();
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");
}

TEST_F(AddressBookTest, PhoneBoxesTakeOnlyDigitsAndCommasWhileEditingOrSearching)
{
    seed("1", "Ann", "Adams", {QVariant(), QVariant(), "01-555"});
    open();
    // While browsing, neither the digit nor the backspace may change the box, which shows the 555
    // split from "01-555".
    type(fields()->Txt_Tel_Residence, "9");
    QTest::keyClick(fields()->Txt_Tel_Residence, Qt::Key_Backspace);
    EXPECT_EQ(fields()->Txt_Tel_Residence->text(), "555");

    click("PenTip");
    fields()->Txt_Tel_Residence->clear();
    type(fields()->Txt_Tel_Residence, "12-3 a+4,5");
    // The hyphen, the blank, the letter and the plus sign are dropped one by one, and the comma
    // stays. The code box below drops the comma too, so "0,2x1" becomes 021.
    EXPECT_EQ(fields()->Txt_Tel_Residence->text(), "1234,5");
    fields()->Txt_Tel_Residence_Code->clear();
    type(fields()->Txt_Tel_Residence_Code, "0,2x1");
    EXPECT_EQ(fields()->Txt_Tel_Residence_Code->text(), "021");
    click("ThumsDn");

    click("Binoculr");
    type(fields()->Txt_mobile, "8,7b");
    EXPECT_EQ(fields()->Txt_mobile->text(), "8,7");
}

TEST_F(AddressBookTest, EnteringAFieldSelectsItsTextOnlyWhileEditing)
{
    seed("1", "Ann", "Adams");
    open();
    click("PenTip");
    // Qt does not select a line edit's text when the mouse gives it the focus, so the selection
    // seen here is the window's own doing.
    fields()->Txt_lName->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(fields()->Txt_lName->selectedText(), "Adams");
    click("ThumsDn");
    click("Binoculr");
    fields()->Txt_City->setText("Rome");
    // Qt does select the text on Tab focus by itself, so this is the case in which the window has
    // to prevent or undo it.
    fields()->Txt_City->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(fields()->Txt_City->selectedText().isEmpty());
}

TEST_F(AddressBookTest, TabRunsDownTheLeftColumnThenThePhoneBoxesThenReminderAndMemo)
{
    open();
    // The reminder combo box is disabled while browsing, and Tab passes over disabled widgets, so
    // the chain is walked while adding.
    click("Add3");
    // The steps cover the joints of the chain: Txt_Country ends the left column and leads to the
    // first phone row, and Txt_Fax_Office ends the phone rows and leads to the combo box.
    struct Step {
        QWidget* from;
        QWidget* to;
    } steps[] = {
        {fields()->Txt_Title, fields()->Txt_fName},
        {fields()->Txt_Country, fields()->Txt_Tel_Residence_Code},
        {fields()->Txt_Tel_Residence_Code, fields()->Txt_Tel_Residence},
        {fields()->Txt_Tel_Residence, fields()->Txt_mobile_Code},
        {fields()->Txt_Fax_Office, fields()->CboReminderDays},
        {fields()->CboReminderDays, fields()->Txt_Remarks},
    };
    for (const Step& s : steps) {
        s.from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.from, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString();
    }
}

TEST_F(AddressBookTest, AutoRemindIsTickedFromTheSettingEachTimeTheWindowBecomesActive)
{
    // The two spellings show that upper and lower case do not matter in the setting.
    for (const char* setting : {"TRUE", "false"}) {
        gstrAutoBirthdayRemind = setting;
        open();
        book->childActivated();
        EXPECT_EQ(book->Actions().mnuAutoRemind->isChecked(), QString(setting).toLower() == "true") << setting;
    }
}

TEST_F(AddressBookTest, AModificationKeepsReminderDaysThatWereNotTouched)
{
    seed("1", "Ann", "Adams");
    seed("2", "Bob", "Brown");
    gdbMain.Execute("UPDATE AddressBook SET ReminderDays = 12 WHERE Cd = '2'");
    open();
    // Contact 1 is already shown after open(), so the first pass edits it; Last7 then brings up
    // contact 2 for the second.
    for (const char* next : {"First7", "Last7"}) {
        click(next);
        click("PenTip");
        type(fields()->Txt_City, "X");
        click("ThumsUp");
    }
    // Tested for null and not with toInt(), which gives 0 for null and would hide a 0 written by
    // the save.
    EXPECT_TRUE(stored("1", "ReminderDays").isNull());
    EXPECT_EQ(stored("2", "ReminderDays").toInt(), 12);
    EXPECT_EQ(stored("2", "City").toString(), "X");
}
