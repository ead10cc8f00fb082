/*
 * Tests searching in the address book: how typed text is matched, how criteria combine, and what
 * is shown for no result, a cancel, an empty book or a failing query. The four contacts are chosen
 * so that a wrong reading of a wildcard, a quote or an area code changes the list. A search runs
 * in two steps, one click to start entering criteria and one to run them, and its result is read
 * as the last names in the grid.
 */
#include <QPlainTextEdit>

#include "AddressBookFixture.h"

namespace {

const QString kNoResults = "Your query did not return any results!\r\nTry a different query!";

}  // namespace

class AddressSearch : public AddressBookTest {
protected:
    void SetUp() override
    {
        AddressBookTest::SetUp();
        seed("1", "Mary", "O'Neil", {"Cork", QVariant(), "021-4567"});
        seed("2", "John", "Smith", {"Dublin", QVariant(), "01-5550"});
        seed("3", "Jon", "Neilson", {"Galway", QVariant(), "091-21"});
        seed("4", "Ann", "Adams", {"Cork", QVariant(), "-"});
        // These two remarks tell a literal percent sign from a wildcard: as a wildcard, `50%`
        // would also find `500 cards`.
        gdbMain.Execute("UPDATE AddressBook SET Remarks = '50% off' WHERE Cd = '2'");
        gdbMain.Execute("UPDATE AddressBook SET Remarks = '500 cards' WHERE Cd = '3'");
        open();
    }

    QStringList search(QLineEdit* field, const QString& text)
    {
        // This click has to empty the boxes. Tests run several searches in a row, and a criterion
        // left from the one before would narrow the next.
        click("Binoculr");
        type(field, text);
        click("Binoculr_Start1");
        return gridColumn(3);
    }
};

TEST_F(AddressSearch, ListsTheWholeBookByLastName)
{
    // The order is by name and not by code: O'Neil has code 1 but comes third.
    EXPECT_EQ(gridColumn(3), QStringList({"Adams", "Neilson", "O'Neil", "Smith"}));
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");
}

TEST_F(AddressSearch, FindsTheTypedTextAnywhereWithStarAndQuestionMarkAsWildcards)
{
    ScriptedMessages messages;
    // `?` stands for exactly one character, so `J?hn` finds John but not Jon, while `J*n` finds
    // both. `neil` matches inside a name and in either case. `21` is found in 021-4567 and 091-21,
    // but not in 01-5550.
    const struct {
        QLineEdit* field;
        QString typed;
        QStringList found;
    } cases[] = {
        {fields()->Txt_lName, "O'Neil", {"O'Neil"}},
        {fields()->Txt_lName, "neil", {"Neilson", "O'Neil"}},
        {fields()->Txt_fName, "J?hn", {"Smith"}},
        {fields()->Txt_fName, "J*n", {"Neilson", "Smith"}},
        {fields()->Txt_City, "Cork", {"Adams", "O'Neil"}},
        {fields()->Txt_Tel_Residence, "21", {"Neilson", "O'Neil"}},  // the area code is searched too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(c.field, c.typed), c.found) << c.typed.toStdString();
        EXPECT_EQ(gintDB_Mode, 4);
        EXPECT_EQ(status("Comments"), "Query Executed");
    }
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AddressSearch, SeveralFieldsMustAllMatchAndBlankFieldsAddNoCondition)
{
    click("Binoculr");
    type(fields()->Txt_City, "cork");
    type(fields()->Txt_fName, "a");
    // No contact has a country, so if the three spaces counted as a condition the list would be
    // empty. City and first name leave Mary and Ann, both in Cork and both with an `a`.
    type(fields()->Txt_Country, "   ");
    click("Binoculr_Start1");
    EXPECT_EQ(gridColumn(3), QStringList({"Adams", "O'Neil"}));
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");  // the first found is shown
}

TEST_F(AddressSearch, TypedQuotesPercentAndUnderscoreAreSearchedAsText)
{
    click("Binoculr");
    fields()->Txt_Remarks->setPlainText("50%");
    click("Binoculr_Start1");
    EXPECT_EQ(gridColumn(3), QStringList({"Smith"}));

    ScriptedMessages messages;
    // Read as SQL, these quotes would make a condition true for the whole book. Taken as text,
    // they match no last name.
    search(fields()->Txt_lName, "x' OR ''='");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, kNoResults);
    EXPECT_EQ(rows(), 4);
}

TEST_F(AddressSearch, NoResultsIsReportedAndCancelRunsTheSameSearchAgain)
{
    ScriptedMessages messages;
    search(fields()->Txt_lName, "Zz_");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, kNoResults);
    EXPECT_EQ(messages.asked[0].caption, "SEARCHING");
    EXPECT_EQ(messages.asked[0].buttonOption, 48);
    EXPECT_EQ(gintDB_Mode, 4);
    // A grid without results keeps one row, and its empty code in column 22 tells it from a
    // contact.
    EXPECT_EQ(grid()->DataRows(), 1);
    EXPECT_EQ(cell(1, 22), "");
    EXPECT_EQ(fields()->Txt_lName->text(), "Zz_");  // the typed criteria stay

    click("Binoculr");
    // Cancel drops the new criteria and repeats the last search, so its "no results" message comes
    // a second time.
    click("Binoculr_Cancel1");
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[1].prompt, kNoResults);
    EXPECT_TRUE(fields()->Txt_lName->text().isEmpty());
}

TEST_F(AddressSearch, CancelAndEscGoBackToTheLastList)
{
    // This becomes the last list. `Smith` is typed twice below but never run, so both ways out
    // must bring back the two contacts in Cork.
    search(fields()->Txt_City, "Cork");
    click("Binoculr");
    type(fields()->Txt_lName, "Smith");
    click("Binoculr_Cancel1");
    EXPECT_EQ(gridColumn(3), QStringList({"Adams", "O'Neil"}));
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(fields()->Txt_fName->text(), "Ann");

    click("Binoculr");
    type(fields()->Txt_lName, "Smith");
    QTest::keyClick(fields()->Txt_Tel_Residence, Qt::Key_Escape);  // from a box with a key filter too
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(gridColumn(3), QStringList({"Adams", "O'Neil"}));
}

TEST_F(AddressSearch, EmptyCriteriaListTheWholeBookAndAnEmptyBookIsSaidSo)
{
    ScriptedMessages messages;
    search(fields()->Txt_lName, "");
    EXPECT_EQ(grid()->DataRows(), 4);
    // Deleted behind the window's back: the same empty search that listed four contacts now finds
    // none, and the message speaks of an empty book, not of a query without results.
    gdbMain.Execute("DELETE FROM AddressBook");
    search(fields()->Txt_lName, "");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "The Address Book Is Empty!");
    EXPECT_EQ(messages.asked[0].caption, "ADDRESS BOOK");
}

TEST_F(AddressSearch, AQueryThatCannotRunIsAnErrorNotAnEmptyResult)
{
    ScriptedMessages messages;
    // Without its table the query fails when it is run, which must not look like a search that
    // found nothing.
    gdbMain.Execute("ALTER TABLE AddressBook RENAME TO AddressBookGone");
    click("Binoculr");
    type(fields()->Txt_lName, "Smith");
    click("Binoculr_Start1");

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(messages.asked[0].prompt, kNoResults);
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_EQ(messages.asked[0].caption, "SEARCHING");
    // Still searching with the criteria typed; the last list stays in the grid.
    EXPECT_EQ(gintDB_Mode, 5);
    EXPECT_EQ(fields()->Txt_lName->text(), "Smith");
    // All four rows are still there, so the grid is not emptied before the new query has
    // succeeded.
    EXPECT_EQ(grid()->DataRows(), 4);
    EXPECT_NE(status("Comments"), "Query Executed");
}
