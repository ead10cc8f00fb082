/*
 * Checks the fixed table of date formats, its order and its column widths, and the lookup of a
 * width by format.
 */
#include <gtest/gtest.h>

#include "core/DateFormats.h"

TEST(DateFormats, TheFiveFormatsInMenuOrderWithTheirWidths)
{
    QList<DateFormatRow> table;
    Get_Date_Formats(table);
    ASSERT_EQ(table.size(), 5);
    const char* expected[][2] = {{"mm/dd/yyyy", "1000"}, {"mmm dd, yyyy", "1200"}, {"dd/mm/yyyy", "1000"},
                                 {"dd mmm, yyyy", "1200"}, {"dddd, mmm d yyyy", "2100"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table[i].format, expected[i][0]);
        EXPECT_EQ(table[i].width, expected[i][1]);
    }
}

struct WidthCase {
    const char* format;
    short width;
};

class DateWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DateWidth, IsTheTableWidthOr2000)
{
    EXPECT_EQ(Get_Date_Width(GetParam().format), GetParam().width);
}

// The lookup compares case, so "MM/DD/YYYY" is unknown although its lower case form is in the
// table. Unknown and empty formats get 2000, not an error.
INSTANTIATE_TEST_SUITE_P(Formats, DateWidth,
                         ::testing::Values(WidthCase{"dd/mm/yyyy", 1000}, WidthCase{"dddd, mmm d yyyy", 2100},
                                           WidthCase{"mmm dd, yyyy", 1200}, WidthCase{"MM/DD/YYYY", 2000},
                                           WidthCase{"", 2000}, WidthCase{"yyyy-mm-dd", 2000}));
