/*
 * Checks the address book's rules without opening a window: phone texts and keys, search patterns,
 * new codes, navigation states, the toolbar table and the layouts in twips. Several tests run a
 * table of cases through one function, and no state passes from one test to another. Join_Phone()
 * and the two part functions belong together: a change to one has to be matched in the others, or
 * stored numbers no longer split back. The layout tests work out the expected places from the
 * arguments, so a changed spacing has to be changed here too.
 */
#include "addressbook/AddressRules.h"

#include <gtest/gtest.h>

#include "platform/database/SqlFunctions.h"

using namespace addressbook;

TEST(PhoneParts, SplitAtTheFirstAndLastSeparator)
{
    struct Case {
        QString stored, areaCode, number;
    } cases[] = {
        {"022-5550,12", "022", "5550,12"},
        {"-", "", ""},            // both boxes were empty
        {"", "", ""},
        {"5", "", ""},            // one character shows nothing
        {"-5551234", "", "5551234"},
        {"022-", "022", ""},
        {"5551234", "5551234", "5551234"},  // no separator: the whole text in both
        {"1-2-3", "1", "3"},      // what lies between is not shown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Area_Code_Part(c.stored), c.areaCode) << c.stored.toStdString();
        EXPECT_EQ(Number_Part(c.stored), c.number) << c.stored.toStdString();
    }
}

TEST(PhoneParts, JoinAlwaysKeepsTheSeparatorAndSplitsBackUnchanged)
{
    // The separator stays even when a side is empty. Stored as plain "555", the number would come
    // back in both boxes, as a text without a separator does.
    EXPECT_EQ(Join_Phone("", ""), "-");
    EXPECT_EQ(Join_Phone("", "555"), "-555");
    EXPECT_EQ(Join_Phone("022", ""), "022-");
    // Commas take no part in the splitting: "0,22-555,556" comes apart at the hyphen alone.
    const QString joined = Join_Phone("0,22", "555,556");
    EXPECT_EQ(Area_Code_Part(joined), "0,22");
    EXPECT_EQ(Number_Part(joined), "555,556");
}

TEST(PhoneKeys, DigitsEverywhereCommaOnlyInNumbersNothingWhileBrowsing)
{
    // The length limit holds for digits but not for backspace: a digit is taken at length 23 and
    // refused at 24, while backspace still passes at 30, so an overlong text can be shortened.
    struct Case {
        short mode;
        int length;
        QChar typed;
        bool comma, accepted;
    } cases[] = {
        {0, 0, u'7', false, true},   {1, 3, u',', true, true},   {5, 3, u'0', true, true},
        {1, 3, u',', false, false},  {0, 0, u'-', true, false},  {0, 0, u' ', true, false},
        {0, 0, u'a', true, false},   {0, 0, u'+', true, false},  {0, 0, QChar(9), true, false},
        {4, 0, u'7', true, false},   {4, 5, QChar(8), true, false},  // browsing: not even backspace
        {0, 30, QChar(8), true, true}, {0, 24, u'1', true, false}, {0, 23, u'1', true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Phone_Key_Accepted(c.mode, c.length, c.typed, c.comma), c.accepted)
            << c.mode << " " << c.length << " " << int(c.typed.unicode());
}

TEST(SearchPattern, FindsTheTypedTextAnywhereWithOnlyStarAndQuestionMarkAsWildcards)
{
    // The failing cases show what would go wrong if other signs kept a special meaning: % would
    // let "50%" find "500 Main St", _ would let "a_b" find "axb", # as any digit would let "#1"
    // find "No 51", and [x] as a set would find a plain x.
    struct Case {
        QString typed, stored;
        bool found;
    } cases[] = {
        {"O'Neil", "Mary O'Neil-Smith", true},
        {"neil", "O'NEIL", true},
        {"J*n", "Jonathan", true},
        {"J?hn", "John", true},
        {"J?hn", "Jon", false},
        {"50%", "500 Main St", false},
        {"50%", "discount 50% off", true},
        {"a_b", "axb", false},
        {"a_b", "a_b", true},
        {"#1", "No 51", false},
        {"#1", "Flat #1", true},
        {"[x]", "x", false},
        {"[x]", "box [x] here", true},
        {" Main", "Main Road", false},  // blanks typed are searched too
    };
    // The pattern is judged by what it matches and not by its text, so the way of escaping may
    // change as long as these results hold.
    for (const Case& c : cases)
        EXPECT_EQ(dao::likeMatch(c.stored, Contains_Pattern(c.typed)), c.found)
            << c.typed.toStdString() << " in " << c.stored.toStdString();
}

TEST(ContactCodes, FollowTheLargestNumericCode)
{
    // A null value, which a maximum over no rows gives, counts as 0, so the first code is 1.
    EXPECT_EQ(Next_Code(QVariant()), "1");
    EXPECT_EQ(Next_Code(QVariant(qlonglong(0))), "1");
    EXPECT_EQ(Next_Code(QVariant(qlonglong(10))), "11");
    // The fraction is dropped: 9.5 leads to 10, where rounding up first would lead to 11.
    EXPECT_EQ(Next_Code(QVariant(9.5)), "10");
}

TEST(Navigation, ButtonsAndStatusOfEachMove)
{
    // Only 0 and 3 turn buttons off, the two backward ones at the first address and the two
    // forward ones at the last. 4 leaves all four on with an empty status.
    struct Case {
        short where;
        bool first, prev, next, last;
        const char* status;
    } cases[] = {
        {0, false, false, true, true, "1st Address"},
        {1, true, true, true, true, "Previous Address"},
        {2, true, true, true, true, "Next Address"},
        {3, true, true, false, false, "Last Address"},
        {4, true, true, true, true, ""},
    };
    for (const Case& c : cases) {
        const NavigationState s = Navigation_State(c.where);
        EXPECT_EQ(s.first, c.first) << c.where;
        EXPECT_EQ(s.prev, c.prev) << c.where;
        EXPECT_EQ(s.next, c.next) << c.where;
        EXPECT_EQ(s.last, c.last) << c.where;
        EXPECT_EQ(s.status, QLatin1String(c.status)) << c.where;
    }
}

TEST(Toolbar, TwentyThreeButtonsFiveOfThemSeparators)
{
    const auto& buttons = Address_Toolbar();
    int separators = 0;
    // A separator is an entry with an empty key. It takes up a position of its own, so adding or
    // removing one shifts the indexes used below.
    for (const ToolbarButton& b : buttons)
        separators += *b.key == 0;
    EXPECT_EQ(separators, 5);
    EXPECT_STREQ(buttons[0].key, "Close1");
    EXPECT_STREQ(buttons[13].key, "Add3");
    EXPECT_STREQ(buttons[22].tooltip, "Cancel Search");
}

TEST(FieldLayout, RowsColumnsAndWidthsFollowTheSpacingAndFrameWidth)
{
    const FieldLayout narrow = Address_Field_Layout(12000, 50, 1000);
    // Left margin 1, caption width 1400 and one spacing of 50 put the text boxes at 1451.
    const int F = 1 + 1400 + 50;
    const int W = 12000 / 2 - 100 - F;  // 4449
    EXPECT_EQ(narrow.find("Txt_Title").twips, QRect(F, 150, 1900, kTextBoxHeight));
    EXPECT_EQ(narrow.find("Label_Title").twips, QRect(1, 150, 1400, kCaptionHeight));
    // Rows are 305 apart, and the first stands three spacings down: 150 here, 180 with a spacing
    // of 60.
    EXPECT_EQ(narrow.find("Txt_fName").twips.top(), 150 + 305);
    EXPECT_EQ(narrow.find("Txt_Email").twips.width(), W);
    EXPECT_EQ(narrow.find("Txt_City").twips.width(), 2850);  // short fields never wider than 2850
    EXPECT_EQ(narrow.find("Txt_Zip").twips.width(), 1425);
    EXPECT_EQ(narrow.find("Txt_Zip").maxLength, 12);
    // The telephone rows stand on rows 1 to 5 of the left column.
    EXPECT_EQ(narrow.find("Txt_Tel_Residence_Code").twips.top(), narrow.find("Txt_fName").twips.top());
    EXPECT_EQ(narrow.find("Txt_Fax_Office").twips.top(), narrow.find("Txt_URL").twips.top());
    // The phone boxes start at 1451 + 4449 + 1450 = 7350, and the numbers 950 further on at 8300.
    const int X2 = F + W + 1400 + 50;
    EXPECT_EQ(narrow.find("Txt_Tel_Residence_Code").twips.left(), X2);
    EXPECT_EQ(narrow.find("Txt_Tel_Residence").twips.left(), X2 + 950);
    EXPECT_EQ(narrow.find("Lbl_BirthDay").twips.width(), 1000);
    // Narrow frame: the memo spans the phone columns; wide frame: it reaches 15a from the edge.
    EXPECT_EQ(Address_Field_Layout(9000, 50, 1000).find("Txt_Remarks").twips.width(), 2800 + 50);
    const FieldLayout wide = Address_Field_Layout(30000, 60, 1000);
    const QRect memo = wide.find("Txt_Remarks").twips;
    // QRect::right() is one less than left plus width, so the sum is used. The edge lies at 30000
    // - 900 = 29100.
    EXPECT_EQ(memo.left() + memo.width(), 30000 - 15 * 60);
    EXPECT_EQ(memo.height(), 3 * kTextBoxHeight);
    EXPECT_EQ(wide.find("Txt_Title").twips.top(), 180);

    // Here W is 4000 - 100 - 1451 = 2449, below the limit of 2850, so the city takes all of it and
    // the zip box half, 1224 in whole numbers.
    const FieldLayout small = Address_Field_Layout(8000, 50, 1000);
    EXPECT_EQ(small.find("Txt_City").twips.width(), 8000 / 2 - 100 - F);  // S is W when W is smaller
    EXPECT_EQ(small.find("Txt_Zip").twips.width(), (8000 / 2 - 100 - F) / 2);
    // Twelve rows make eleven steps and one last row height: 150 + 3355 + 255 + 90 = 3850.
    EXPECT_EQ(narrow.frameHeight, 150 + 11 * 305 + 255 + 90);
}

TEST(FieldLayout, TabOrderRunsDownTheLeftColumnThenThePhoneRowsThenReminderAndMemo)
{
    const FieldLayout layout = Address_Field_Layout(12000, 50, 1000);
    QStringList byTab(26);
    for (const Place& p : layout.places)
        if (p.tab > 0)
            byTab[p.tab - 1] = p.name;
    EXPECT_EQ(byTab.first(), "Txt_Title");
    EXPECT_EQ(byTab[11], "Txt_Country");
    EXPECT_EQ(byTab[12], "Txt_Tel_Residence_Code");
    EXPECT_EQ(byTab[13], "Txt_Tel_Residence");
    EXPECT_EQ(byTab[21], "Txt_Fax_Office");
    EXPECT_EQ(byTab[22], "Lbl_BirthDay");
    EXPECT_EQ(byTab[24], "CboReminderDays");
    EXPECT_EQ(byTab[25], "Txt_Remarks");
    EXPECT_EQ(layout.find("Txt_Remarks").maxLength, 250);
    EXPECT_EQ(layout.find("Txt_mobile_Code").maxLength, 6);
    EXPECT_EQ(layout.find("Txt_mobile").maxLength, 23);
}

TEST(WindowLayout, IsLaidOutOnlyFromThreeThousandTwipsEachWay)
{
    // One twip too few in either direction is enough to refuse the layout.
    EXPECT_FALSE(Address_Window_Layout(2999, 9000, 400, 320, 50, 1000).valid);
    EXPECT_FALSE(Address_Window_Layout(9000, 2999, 400, 320, 50, 1000).valid);
    const WindowLayout l = Address_Window_Layout(15000, 9000, 400, 320, 50, 1000);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.logo, QRect(0, 400, 320, 8600));
    EXPECT_EQ(l.frame.top(), 300);
    // The frame begins 10 to the right of the logo, which is 320 wide, and takes the remaining
    // 14670.
    EXPECT_EQ(l.frame.left(), 330);
    EXPECT_EQ(l.frame.width(), 15000 - 330);
    EXPECT_EQ(l.frame.height(), l.fields.frameHeight);
    // The same gap of 10 lies between frame and grid and below the grid, which therefore ends at
    // 8990.
    EXPECT_EQ(l.grid.top(), l.frame.top() + l.frame.height() + 10);
    EXPECT_EQ(l.grid.top() + l.grid.height(), 9000 - 10);
}
