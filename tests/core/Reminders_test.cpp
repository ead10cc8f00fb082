/*
 * Checks two text builders: Get_Reminder_List, which turns address book rows into rows of strings,
 * and Get_Client_Info, which joins the client globals into a signature block. The list tests fill
 * a temporary database through add() and read it back through read() or a direct call, with the
 * condition and the order passed as SQL text and the values bound apart. Contacts sit between an
 * empty first row and an empty last row, so contact n is at index n and the list is two longer
 * than the count. The signature tests share global strings, which are cleared before each case.
 */
#include "core/Reminders.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The leading blank separates the clause from the statement it is added to; conditions start with
// " AND" for the same reason.
const QString kByName = QStringLiteral(" ORDER BY lname,fname");

// Uses the system locale, so the expected text follows the machine's date format and is not fixed
// to one country's.
QString shortDate(int y, int m, int d)
{
    return QLocale::system().toString(QDate(y, m, d), QLocale::ShortFormat);
}

// A main database with an address book holding the two reserved rows.
class ReminderList : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = ws.CreateDatabase(temp.path("Album.mdb"), "Test-Pass-1");
        db.Execute("CREATE TABLE AddressBook (Cd TEXT(6) NOT NULL PRIMARY KEY COLLATE NOCASE,"
                   " title TEXT(20), fName TEXT(50), lName TEXT(50), Email TEXT(50),"
                   " BirthDay DATE, Anniversary DATE, ReminderDays INTEGER)");
        // Both reserved rows must stay out of every result. By last name one sorts before the
        // contacts and the other, ZZZZ, after them, so a leaked row would shift the indexes or
        // raise the count.
        add("KVX", "", "Reserved", "", "", {}, {}, {});
        add("Blank", "", "", "ZZZZ", "", {}, {}, {});
    }

    void add(const QString& cd, const QString& title, const QString& first, const QString& last,
             const QString& email, const QVariant& birthday, const QVariant& anniversary, const QVariant& days)
    {
        db.Execute("INSERT INTO AddressBook VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {cd, title, first, last, email, birthday, anniversary, days});
    }

    // The success flag is dropped here, so a test about failure calls Get_Reminder_List itself.
    QList<ReminderRow> read(short& count, const QString& condition = {}, const QVariantList& params = {})
    {
        QList<ReminderRow> rows;
        Get_Reminder_List(db, count, rows, condition, kByName, params);
        return rows;
    }

    TempDir temp;
    dao::Workspace ws;
    dao::Database db;
};

TEST_F(ReminderList, FillsOneRowPerContactBetweenTwoEmptyRows)
{
    add("1", "Mr", "John", "Smith", "john@example.com", "1970-03-09", "1995-06-21", 7);
    add("2", "", "Ann", "Adams", "", QVariant(), QVariant(), QVariant());
    // Starting at -1 shows that the call wrote the count; a 0 left from the start could pass for
    // an answer.
    short count = -1;
    const QList<ReminderRow> rows = read(count);

    ASSERT_EQ(count, 2);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], ReminderRow{});
    EXPECT_EQ(rows[3], ReminderRow{});
    // Each date appears three times, as a short date, a day and a month: 1970-03-09 gives "9" and
    // "3", without leading zeros.
    const ReminderRow john = {"1", "Mr", "John", "Smith", "Mr John Smith", "john@example.com", "false",
                              shortDate(1970, 3, 9), "7", "9", "3", shortDate(1995, 6, 21), "21", "6", "2"};
    EXPECT_EQ(rows[2], john);
    // Null dates and null reminder days become empty strings, not "0". The empty title leaves no
    // blank before Ann in the display name.
    const ReminderRow ann = {"2", "", "Ann", "Adams", "Ann Adams", "", "false", "", "", "", "", "", "", "", "2"};
    EXPECT_EQ(rows[1], ann);  // ordered by last name
}

// A missing title or first name leaves no blank in front, but a missing last name keeps the blank
// after the first name, as in "Dr Ann ". With all three empty, one blank remains.
TEST_F(ReminderList, DisplayNameLosesOnlyLeadingBlanks)
{
    struct Case {
        QString title, first, last, shown;
    } cases[] = {
        {"", "John", "Smith", "John Smith"},
        {"", "", "Smith", "Smith"},
        {"Dr", "Ann", "", "Dr Ann "},
        {"", "", "", " "},
    };
    // Codes are given in case order and the read sorts by cd, so rows[i + 1] belongs to cases[i].
    // The column is text, so this holds up to nine cases; "10" would sort before "2".
    int cd = 1;
    for (const Case& c : cases)
        add(QString::number(cd++), c.title, c.first, c.last, "", {}, {}, {});
    short count = 0;
    QList<ReminderRow> rows;
    Get_Reminder_List(db, count, rows, {}, " ORDER BY cd");
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i + 1][4], cases[i].shown) << i;
}

// The two empty rows are there even with no contact, so callers may index the first and the last
// row without looking at the count.
TEST_F(ReminderList, OnlyReservedRowsGiveNoContact)
{
    short count = -1;
    const QList<ReminderRow> rows = read(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows.size(), 2);
}

// The apostrophe would end a quoted SQL string early. Passed as a parameter, the name needs no
// escaping.
TEST_F(ReminderList, ConditionTakesBoundValues)
{
    add("1", "", "John", "O'Brien", "", {}, {}, {});
    add("2", "", "Ann", "Adams", "", {}, {}, {});
    short count = 0;
    const QList<ReminderRow> rows = read(count, " AND lName = ?", {"O'Brien"});
    ASSERT_EQ(count, 1);
    EXPECT_EQ(rows[1][0], "1");
}

TEST_F(ReminderList, EveryCallerGetsTheCurrentContacts)
{
    add("1", "", "John", "Smith", "", {}, {}, {});
    short bookCount = 0, albumCount = 0;
    QList<ReminderRow> book, album;
    Get_Reminder_List(db, bookCount, book, {}, kByName);
    ASSERT_EQ(bookCount, 1);

    // The album window asks after the address book read: it still gets the list.
    Get_Reminder_List(db, albumCount, album, {}, kByName);
    EXPECT_EQ(albumCount, 1);

    // A contact added after a read still reaches the next caller.
    add("2", "", "Ann", "Adams", "", {}, {}, {});
    // The list passed in still holds the previous result. Finding Adams at index 1 shows it is
    // refilled, not appended to.
    Get_Reminder_List(db, albumCount, album, {}, kByName);
    EXPECT_EQ(albumCount, 2);
    EXPECT_EQ(album[1][0], "2");
}

// A bad column name makes the statement fail: the call returns false, sets the count to 0 and
// writes a log line. The count alone cannot tell failure from an empty book, so callers have to
// look at the return value.
TEST_F(ReminderList, AFailedStatementIsLoggedAndReported)
{
    short count = -1;
    QList<ReminderRow> rows;
    LogCapture log;
    EXPECT_FALSE(Get_Reminder_List(db, count, rows, " AND NoSuchColumn = 1"));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(log.logged("Reminder list not read:")) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(Get_Reminder_List(db, count, rows));  // no contact is no failure
}

// The assignments are kept as a function because the cases are built when the tests are
// registered. Run then, they would overwrite each other and be wiped by SetUp.
struct ClientCase {
    const char* name;
    std::function<void()> set;
    QString block;
};

class ClientInfo : public ::testing::TestWithParam<ClientCase> {
protected:
    // The globals outlive a test, so a field left from one case would add a line to the next
    // block.
    void SetUp() override
    {
        for (QString* v : {&gstrClient_fname, &gstrClient_lname, &gstrClient_Company, &gstrClient_Address1,
                           &gstrClient_Address2, &gstrClient_City, &gstrClient_State, &gstrClient_Zip,
                           &gstrClient_Country, &gstrClient_Phone, &gstrClient_Cell, &gstrClient_Fax,
                           &gstrClient_Phone_Office, &gstrClient_Fax_Office, &gstrClient_Email})
            v->clear();
    }
};

TEST_P(ClientInfo, BuildsTheSignatureBlock)
{
    GetParam().set();
    EXPECT_EQ(Get_Client_Info(), GetParam().block);
}

// A filled line is preceded by a line break even when nothing stands before it, so a block without
// a name starts with one. A first name keeps its trailing blank when the last name is missing,
// while a zip without a state gets no blank in front. A field holding one blank counts as filled.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ClientInfo,
    ::testing::Values(
        ClientCase{"Nothing", [] {}, ""},
        ClientCase{"FirstNameStateAndZip",
                   [] { gstrClient_fname = "John"; gstrClient_State = "NY"; gstrClient_Zip = "10001"; },
                   "John \r\nNY 10001"},
        ClientCase{"ZipWithoutState", [] { gstrClient_Zip = "10001"; }, "\r\n10001"},
        ClientCase{"OnlyEmail", [] { gstrClient_Email = "me@example.com"; }, "\r\nEmail: me@example.com"},
        ClientCase{"BlanksCount", [] { gstrClient_Company = " "; }, "\r\n "},
        ClientCase{"Everything",
                   [] {
                       gstrClient_fname = "John"; gstrClient_lname = "Smith"; gstrClient_Company = "Acme";
                       gstrClient_Address1 = "1 Main St"; gstrClient_Address2 = "Suite 2";
                       gstrClient_City = "Springfield"; gstrClient_State = "IL"; gstrClient_Zip = "62701";
                       gstrClient_Country = "USA"; gstrClient_Phone = "555-1"; gstrClient_Cell = "555-2";
                       gstrClient_Fax = "555-3"; gstrClient_Phone_Office = "555-4";
                       gstrClient_Fax_Office = "555-5"; gstrClient_Email = "js@example.com";
                   },
                   "John Smith\r\nAcme\r\n1 Main St\r\nSuite 2\r\nSpringfield\r\nIL 62701\r\nUSA\r\n"
                   "Phone: 555-1\r\nCell: 555-2\r\nFax: 555-3\r\nPhone(o): 555-4\r\nFax(o): 555-5\r\n"
                   "Email: js@example.com"}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

}  // namespace
