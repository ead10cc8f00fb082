/*
 * Pins down when birthday and anniversary reminders fall due and how a phone number is made ready
 * for dialling, by calling free functions on literal inputs. The reminder tests go from single
 * dates and stored day counts up to marking whole rows. The dialling tests follow a number from
 * free text to candidates, to a destination with its prefix, and on to the call request. Today's
 * date is passed in, so the clock has no influence.
 */
#include <gtest/gtest.h>

#include "addressbook/Dialer.h"
#include "addressbook/ReminderRules.h"
#include "platform/ui/Telephony.h"

using namespace addressbook;

// Days are counted across the year's end: 2 January is 3 days from 30 December, due with 7 days'
// notice but not with 2. In a common year 29 February counts as the 28th, and an impossible date
// such as 31 April gives false.
TEST(ReminderRules, DueRule)
{
    struct Case {
        const char* name;
        QDate today;
        int day, month, days;
        bool due;
    } cases[] = {
        {"on the day, 0 days", {2026, 5, 10}, 10, 5, 0, true},
        {"the day before, 0 days", {2026, 5, 9}, 10, 5, 0, false},
        {"the day before, 1 day", {2026, 5, 9}, 10, 5, 1, true},
        {"7 days ahead, 7 days", {2026, 5, 3}, 10, 5, 7, true},
        {"8 days ahead, 7 days", {2026, 5, 2}, 10, 5, 7, false},
        {"yesterday", {2026, 5, 11}, 10, 5, 7, false},
        {"2 January from 30 December", {2026, 12, 30}, 2, 1, 7, true},
        {"2 January from 30 December, 2 days", {2026, 12, 30}, 2, 1, 2, false},
        {"1 January from 31 December", {2026, 12, 31}, 1, 1, 1, true},
        {"29 February on 28 February of a common year", {2026, 2, 28}, 29, 2, 0, true},
        {"29 February on 1 March of a common year", {2026, 3, 1}, 29, 2, 7, false},
        {"29 February in a leap year", {2028, 2, 29}, 29, 2, 0, true},
        {"29 February, 28th of a leap year, 0 days", {2028, 2, 28}, 29, 2, 0, false},
        {"no such date", {2026, 4, 1}, 31, 4, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reminder_Due(c.day, c.month, c.days, c.today), c.due) << c.name;
}

// Numbers are held to 0..7. Text that is no number takes the default and not 0, because 0 is a
// real setting: due on the day itself.
TEST(ReminderRules, StoredDaysInAdvance)
{
    EXPECT_EQ(Reminder_Days(""), kDefaultReminderDays);
    EXPECT_EQ(Reminder_Days("x"), kDefaultReminderDays);
    EXPECT_EQ(Reminder_Days(" 7 "), 7);
    EXPECT_EQ(Reminder_Days("0"), 0);
    EXPECT_EQ(Reminder_Days("12"), 7);
    EXPECT_EQ(Reminder_Days("-3"), 0);
}

namespace {
// Builds a row as it stands before marking; "false" in column 6 and "2" in column 14 remain when
// nothing is due.
ReminderRow row(const QString& cd, const QString& birthDay, const QString& anniversary, const QString& days)
{
    ReminderRow r;
    r[0] = cd;
    r[4] = cd;
    r[6] = "false";
    r[8] = days;
    r[14] = "2";
    // The three numbers are columns. Birthday "30/12" puts "30/12/2000" in 7, "30" in 9 and "12"
    // in 10; an empty date leaves its columns untouched.
    auto put = [&](const QString& dm, int text, int day, int month) {
        if (dm.isEmpty())
            return;
        r[text] = dm + "/2000";
        r[day] = dm.section('/', 0, 0);
        r[month] = dm.section('/', 1, 1);
    };
    put(birthDay, 7, 9, 10);
    put(anniversary, 11, 12, 13);
    return r;
}
}  // namespace

TEST(ReminderRules, MarksBirthdaysAndAnniversaries)
{
    // The marked rows start at index 1, between two blank ones. "both" has a birthday today and an
    // anniversary 3 days off, within its 7, so column 14 becomes "3"; a birthday alone gives "0",
    // an anniversary alone "1".
    const QDate today(2026, 12, 30);
    QList<ReminderRow> rows = {ReminderRow{},
                               row("both", "30/12", "2/1", "7"),
                               row("birthday", "31/12", "", "1"),
                               row("anniversary", "1/6", "30/12", "0"),
                               row("no days", "31/12", "", ""),  // the default: due the day before
                               row("later", "15/1", "15/1", "7"),
                               row("none", "", "", "7"),
                               ReminderRow{}};
    EXPECT_TRUE(Mark_Due_Reminders(rows, 6, today));
    QStringList marks, which;
    for (int i = 1; i <= 6; ++i) {
        marks << rows[i][6];
        which << rows[i][14];
    }
    EXPECT_EQ(marks, QStringList({"true", "true", "true", "true", "false", "false"}));
    EXPECT_EQ(which, QStringList({"3", "0", "1", "0", "2", "2"}));

    QList<ReminderRow> nothing = {ReminderRow{}, row("later", "15/1", "", "7"), ReminderRow{}};
    EXPECT_FALSE(Mark_Due_Reminders(nothing, 1, today));
    EXPECT_FALSE(Mark_Due_Reminders(nothing, 0, today));
}

TEST(ReminderRules, GreetingSubjectFollowsTheLastDueEntry)
{
    EXPECT_EQ(Greeting_Subject({"0"}), "Happy Birthday");
    EXPECT_EQ(Greeting_Subject({"1"}), "Happy Anniversary");
    EXPECT_EQ(Greeting_Subject({"3"}), "Happy Birthday and Anniversary");
    EXPECT_EQ(Greeting_Subject({"1", "0"}), "Happy Birthday");
    EXPECT_EQ(Greeting_Subject({"0", "2", ""}), "Happy Birthday");
    EXPECT_EQ(Greeting_Subject({}), "");
}

TEST(ReminderRules, BellCyclesFourPictures)
{
    // Odd steps give the middle picture, steps 2 and 6 the left one, steps 4 and 8 the plain key;
    // 1000000 divides by 4.
    QStringList keys;
    for (int step = 1; step <= 9; ++step)
        keys << Bell_Image_Key(step);
    EXPECT_EQ(keys, QStringList({"MISC07mid", "MISC07left", "MISC07mid", "MISC07", "MISC07mid", "MISC07left",
                                 "MISC07mid", "MISC07", "MISC07mid"}));
    EXPECT_EQ(Bell_Image_Key(1000000), "MISC07");
}

TEST(Dialer, Candidates)
{
    // A candidate is an unbroken run of at least four digits, so "555-1234" keeps 1234 and drops
    // 555. Repeats stay, in order.
    struct Case {
        QString phone;
        QStringList candidates;
    } cases[] = {
        {"5551234", {"5551234"}},
        {"555-1234", {"1234"}},
        {"555", {}},
        {"55-12-34-56", {}},
        {"5551234 or 5559876", {"5551234", "5559876"}},
        {"1234, 1234", {"1234", "1234"}},
        {"(0221) 123456 ext 12", {"0221", "123456"}},
        {"١٢٣٤٥", {}},  // digits of other scripts are not dialled
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dial_Candidates(c.phone), c.candidates) << c.phone.toStdString();
}

TEST(Dialer, DestinationIsDigitsWithALeadingPlusOnly)
{
    EXPECT_EQ(Dial_Destination("", "5551234"), "5551234");
    EXPECT_EQ(Dial_Destination("212", "5551234"), "2125551234");
    EXPECT_EQ(Dial_Destination(" +49 (0)", "5551234"), "+4905551234");
    EXPECT_EQ(Dial_Destination("1;rm -rf", "5551234"), "15551234");
    EXPECT_EQ(Dial_Destination("12+3", "5551234"), "1235551234");
    // The limit covers prefix and number together: the full count of digits passes alone, but one
    // more digit from the prefix empties the result.
    EXPECT_EQ(Dial_Destination("", QString(telephony::kMaxDialDigits, '1')), QString(telephony::kMaxDialDigits, '1'));
    EXPECT_EQ(Dial_Destination("9", QString(telephony::kMaxDialDigits, '1')), "");
    EXPECT_EQ(Dial_Destination("+", ""), "");
}

TEST(Dialer, ErrorTexts)
{
    EXPECT_EQ(Dial_Error_Text(-2), "No dialing application of the telephone service is running and none could be started.");
    EXPECT_EQ(Dial_Error_Text(-3), "The queue of pending dialing requests of the telephone service is full.");
    EXPECT_EQ(Dial_Error_Text(-1), "The dialing application refused the call.");
    EXPECT_EQ(Dial_Error_Text(-4), "The phone number is not valid.");
    EXPECT_EQ(Dial_Error_Text(-7), "Unknown error.");
}

TEST(Dialer, CallRequestRefusesAnythingButANumber)
{
    // The last entry is 33 plain digits, so it is refused for its length alone.
    for (const char* bad : {"", "+", "12;34", "tel:1234", "1234 5678", "123456789012345678901234567890123"})
        EXPECT_EQ(tapiRequestMakeCall(bad, "vorlique", "Ann", "Dialing"), telephony::kInvalidDestAddress) << bad;
}
