/*
 * Tests what the address book does when a save, delete, search for a printer file or print goes
 * wrong, and how it settles open transactions and date formats. `WriteFailure` adds triggers to
 * the real database so that chosen writes fail inside it, after the window has done its own
 * checks. Each failure is then looked at from several sides: the message, the record mode, the
 * boxes, the grid, the stored rows and the transaction. The remaining tests use the plain fixture.
 */
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "AddressBookFixture.h"
#include "core/DatePicker.h"
#include "core/Transactions.h"

// Writes that the database refuses: a trigger that fails the statement for one name.
class WriteFailure : public AddressBookTest {
protected:
    void SetUp() override
    {
        // The base class makes the database and the tables that the rows and triggers below need.
        AddressBookTest::SetUp();
        seed("1", "Ann", "Adams", {"Paris"});
        seed("2", "Bob", "Brown", {"Rome"});
        // `%1` is replaced in both places, giving `refuse_INSERT BEFORE INSERT` and the same for
        // UPDATE. In SQLite, `RAISE(ABORT)` undoes the failing statement but leaves the
        // transaction open, so the rollback is left to the program.
        for (const char* when : {"INSERT", "UPDATE"})
            gdbMain.Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON AddressBook"
                                           " WHEN NEW.fName = 'Boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(QLatin1String(when)));
        // A delete has no NEW row, so the condition looks at OLD: Bob in Rome cannot be deleted,
        // Ann in Paris can.
        gdbMain.Execute("CREATE TRIGGER refuse_delete BEFORE DELETE ON AddressBook"
                        " WHEN OLD.City = 'Rome' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // Opened last, so that the grid starts with both contacts.
        open();
    }

    // A transaction left open by a failed write would take in the next write as well, so the tests
    // call this after each outcome.
    void expectNothingPending()
    {
        EXPECT_FALSE(gwsMain->InTransaction());
        EXPECT_FALSE(gwsMain->InTransaction());
    }
};

TEST_F(WriteFailure, AFailedInsertRollsBackReportsAndKeepsEditing)
{
    ScriptedMessages messages;
    click("Add3");
    type(fields()->Txt_fName, "Boom");
    type(fields()->Txt_City, "Oslo");
    click("ThumsUp");

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_TRUE(messages.asked[0].prompt.contains("refused"));
    // Mode 0 and not 4: the book has not gone back to browsing, so the typed contact can be
    // corrected and saved again.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_TRUE(enabled("ThumsUp"));
    EXPECT_EQ(fields()->Txt_City->text(), "Oslo");
    EXPECT_NE(status("Comments"), "Saved");
    // The table and the grid are counted separately; a row added to the grid before the write
    // failed would show here.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(grid()->DataRows(), 2);
    expectNothingPending();

    // Mended, the same edit is saved under the next code.
    fields()->Txt_fName->clear();
    type(fields()->Txt_fName, "Cleo");
    click("ThumsUp");
    EXPECT_EQ(gintDB_Mode, 4);
    // The refused attempt uses up no code: with 1 and 2 stored, the contact gets 3.
    EXPECT_EQ(stored("3", "City").toString(), "Oslo");
    EXPECT_EQ(grid()->DataRows(), 3);
    expectNothingPending();
}

TEST_F(WriteFailure, AFailedUpdateLeavesTheStoredRowAndTheGridAsTheyWere)
{
    ScriptedMessages messages;
    // The edit applies to the contact shown, which is Ann, first by last name.
    click("PenTip");
    fields()->Txt_fName->clear();
    type(fields()->Txt_fName, "Boom");
    click("ThumsUp");

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_EQ(stored("1", "fName").toString(), "Ann");
    // Row 1, column 2 is Ann's first name in the grid; it must not show the refused text.
    EXPECT_EQ(cell(1, 2), "Ann");
    expectNothingPending();

    // Giving up the edit brings the stored name back into the box.
    click("ThumsDn");
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");
}

TEST_F(WriteFailure, AFailedDeleteKeepsTheContactShownAndListed)
{
    ScriptedMessages messages;
    // One answer is queued, 6 for yes, and the delete question takes it. The second message is the
    // error report.
    messages.then(6);
    // Moves from Ann to Bob, the contact whose delete is refused.
    click("Next7");
    click("Delete");
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].buttonOption, 16);
    EXPECT_EQ(rows(), 2);
    // Column 22 holds the codes, so this shows that both contacts are still listed and in the same
    // order.
    EXPECT_EQ(gridColumn(22), QStringList({"1", "2"}));
    EXPECT_EQ(fields()->Txt_fName->text(), "Bob");
    EXPECT_NE(status("Comments"), "Address Deleted!");
    expectNothingPending();

    // The next write commits only its own change.
    messages.then(6);
    // Back to Ann, whose city the trigger lets pass: the count falls from 2 to 1.
    click("First7");
    click("Delete");
    EXPECT_EQ(rows(), 1);
    expectNothingPending();
}

TEST_F(AddressBookTest, APendingTransactionIsEndedWhenTheBookOpensAndOnlyYesKeepsIt)
{
    ScriptedMessages messages;  // the question is closed: rolled back
    // The row is written inside a transaction that is still open when the book opens. Nothing else
    // was stored, so a count of 0 shows that the rollback removed it.
    Begin_Transaction();
    gdbMain.Execute("INSERT INTO AddressBook (Cd, fName) VALUES ('7', 'Pending')");
    open();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Save Changes?");
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(gwsMain->InTransaction());
}

TEST_F(AddressBookTest, PrintingAsksAndPrintsTheWindowOnYesOnly)
{
    seed("1", "Ann", "Adams");
    open();
    const QString pdf = temp.path("form.pdf");
    // The printer is turned into a PDF file, so the test needs no real printer and can inspect the
    // page.
    book->setPrinterSetup([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(150);
    });

    ScriptedMessages messages;
    messages.then(7);
    // Answering no (7) is not a failure: the call returns true, but no file is made.
    EXPECT_TRUE(book->Print_Record());
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Print Form?");
    EXPECT_EQ(messages.asked[0].caption, "PRINT FORM");
    EXPECT_EQ(messages.asked[0].buttonOption, 4);
    EXPECT_FALSE(QFile::exists(pdf));
    // `isHidden()` tells whether the toolbar itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_FALSE(book->Controls().Toolbar1->isHidden());
    EXPECT_EQ(gintDB_Mode, 4);

    messages.then(6);
    EXPECT_TRUE(book->Print_Record());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(120000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
    // The page holds the window's image, not a blank sheet.
    QProcess raster;
    // At 20 dots per inch the page is small enough to scan pixel by pixel. With `-singlefile` the
    // tool adds `.png` and no page number, which gives `page.png`.
    raster.start("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, temp.path("page")});
    ASSERT_TRUE(raster.waitForFinished(120000));
    const QImage page(temp.path("page.png"));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    // Each comparison adds 1 for a pixel darker than mid grey. More than 20 of them tell a printed
    // window from a blank page.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    EXPECT_FALSE(book->Controls().Toolbar1->isHidden());
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");
}

TEST_F(AddressBookTest, AFailedPrintIsReportedAndTheWindowComesBack)
{
    open();
    book->setPrinterSetup([this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folders do not exist, so the PDF cannot be written and printing fails after the yes.
        printer.setOutputFileName(temp.path("missing/folder/form.pdf"));
    });
    ScriptedMessages messages;
    messages.then(6);
    EXPECT_FALSE(book->Print_Record());
    // The print question comes first and the error second; the toolbar must be back after both.
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].buttonOption, 16);
    EXPECT_FALSE(book->Controls().Toolbar1->isHidden());
    EXPECT_EQ(gintDB_Mode, 4);
}

TEST_F(AddressBookTest, ADateFormatChosenHereIsTheApplicationsAndReshowsTheDates)
{
    // The first extra value is the city, left null, and the second is the birthday.
    seed("1", "Ann", "Adams", {QVariant(), "1970-03-09"});
    gstrDate_Format = "mm/dd/yyyy";
    open();
    EXPECT_EQ(fields()->Lbl_BirthDay->text(), "03/09/1970");
    const QString before = gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = 'Date_Format'").toString();
    ASSERT_EQ(before, "mm/dd/yyyy");

    const QList<QAction*> items = Date_Format_Menu_Items(book);
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(items[0]->isChecked());
    // Picking the fourth entry changes four things together: the check marks, the global format,
    // the stored property and the date on show, from 03/09/1970 to 09 Mar, 1970.
    items[3]->trigger();
    EXPECT_TRUE(items[3]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_EQ(gstrDate_Format, "dd mmm, yyyy");
    EXPECT_EQ(fields()->Lbl_BirthDay->text(), "09 Mar, 1970");
    EXPECT_EQ(gdbMain.Scalar("SELECT value_string FROM application_property WHERE property_name = 'Date_Format'").toString(),
              "dd mmm, yyyy");
    EXPECT_EQ(book->Record().BirthDay(), "1970-03-09");  // the stored form is kept for the next save
}

TEST_F(AddressBookTest, AValueOverItsColumnsRuleIsNamedInPlainWords)
{
    open();
    ScriptedMessages messages;
    click("Add3");
    // With the box's own limit raised, 51 characters reach the save, where the column's rule has
    // to stop them. The prompt names the field `First Name`, not the column `fName`.
    fields()->Txt_fName->setMaxLength(100);  // a value the box let through
    type(fields()->Txt_fName, QString(51, 'x'));
    click("ThumsUp");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "The address could not be saved.\r\nFirst Name is too long or not a valid value.");
    EXPECT_EQ(rows(), 0);
}
