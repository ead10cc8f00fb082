/*
 * Checks the text that date and time patterns produce, going through tables of pattern and
 * expected text for fixed dates. The locale is passed to each call, so month names and separators
 * don't depend on the machine running the tests. German expectations show that part of the output
 * comes from the locale rather than the pattern, and the last test covers the empty pattern.
 */
#include <gtest/gtest.h>

#include "platform/ui/ClassicFormat.h"

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);

TEST(ClassicFormat, TheFiveDateFormatsOfTheProgram)
{
    const QDate d(2004, 3, 9);
    const struct { const char* pattern; const char* text; } cases[] = {
        {"mm/dd/yyyy", "03/09/2004"},
        {"mmm dd, yyyy", "Mar 09, 2004"},
        {"dd/mm/yyyy", "09/03/2004"},
        {"dd mmm, yyyy", "09 Mar, 2004"},
        {"dddd, mmm d yyyy", "Tuesday, Mar 9 2004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::formatDate(d, c.pattern, us).toStdString(), c.text) << c.pattern;
}

TEST(ClassicFormat, FieldsTimesAndLiterals)
{
    // The last day of a leap year puts the counting fields at their upper end: day 366, quarter 4
    // and week 53, while Friday gives 6 with Sunday as day 1.
    const QDateTime t(QDate(2004, 12, 31), QTime(15, 7, 5));
    const struct { const char* pattern; const char* text; } cases[] = {
        {"hh:nn:ss", "15:07:05"},
        {"h:n:s", "15:7:5"},
        {"hh:mm", "15:07"},          // m after h is the minute
        {"mm/dd hh:mm", "12/31 15:07"},
        {"h:mm AM/PM", "3:07 PM"},
        {"hh:nn am/pm", "03:07 pm"},
        {"h a/p", "3 p"},
        {"MMMM D, YYYY", "December 31, 2004"},  // letters in any case
        {"ddd yy", "Fri 04"},
        {"y q w ww", "366 4 6 53"},
        {"\"Day\" d \\d", "Day 31 d"},
        {"dd-mm-yyyy", "31-12-2004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::formatDateTime(t, c.pattern, us).toStdString(), c.text) << c.pattern;
    // Hour 0 has to appear as 12 on the twelve-hour clock, not as 0.
    EXPECT_EQ(ui::formatDateTime(QDateTime(QDate(2004, 1, 1), QTime(0, 30)), "h:nn AMPM", us), "12:30 AM");
}

TEST(ClassicFormat, SeparatorsAndNamesFollowTheLocale)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ui::dateSeparator(de), ".");
    // The slash in a pattern stands for the locale's date separator, so German output has dots.
    EXPECT_EQ(ui::formatDate(QDate(2004, 3, 9), "dd/mm/yyyy", de), "09.03.2004");
    EXPECT_EQ(ui::formatDate(QDate(2004, 3, 9), "dddd", de), "Dienstag");
    EXPECT_EQ(ui::dateSeparator(us), "/");
    EXPECT_EQ(ui::timeSeparator(us), ":");
}

TEST(ClassicFormat, EmptyPatternGivesTheGeneralDate)
{
    const QDate d(2004, 3, 9);
    // A time of exactly midnight is left out, so only the short date remains.
    EXPECT_EQ(ui::formatDateTime(QDateTime(d, QTime(0, 0)), "", us), us.toString(d, QLocale::ShortFormat));
    const QString withTime = ui::formatDateTime(QDateTime(d, QTime(14, 5, 9)), "", us);
    EXPECT_TRUE(withTime.startsWith(us.toString(d, QLocale::ShortFormat) + " "));
    EXPECT_TRUE(withTime.contains("2:05:09")) << withTime.toStdString();
}

}  // namespace
