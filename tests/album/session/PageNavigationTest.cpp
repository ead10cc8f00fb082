// The page decisions of the album window, from tables: where a move lands, and what is shown
// after a save, a cancel or a delete.

#include <gtest/gtest.h>

#include "album/session/PageNavigation.h"

namespace {

// One row of the move table. Positions count from 0, so the last of 5 pages is 4, and a current of
// -1 means no page is on show.
struct MoveCase {
    const char* name;
    // 0 is first, 1 previous, 2 next and 3 last; the table also tries 7, which is none of them.
    short direction;
    int current, count;
    bool show;
    int position;
    const char* comment;
};

class PageMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PageMoves, LandOnThePageTheButtonNames)
{
    const MoveCase& c = GetParam();
    const PageMove move = Page_Move(c.direction, c.current, c.count);
    EXPECT_EQ(move.show, c.show);
    // Without a page to show, position and comment are not compared; the table's 0 and empty text
    // are only fillers.
    if (c.show) {
        EXPECT_EQ(move.position, c.position);
        EXPECT_EQ(move.comment, QString::fromLatin1(c.comment));
    }
}

// Moves stop at the ends: Next from 4 of 5 stays on 4. The comment also depends on the direction:
// in a one-page list, Previous says First Page and Next says Last Page for the same position 0.
// The names become part of the test names, so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Navigation, PageMoves,
    ::testing::Values(MoveCase{"FirstFromTheMiddle", 0, 2, 5, true, 0, "First Page"},
                      MoveCase{"LastFromTheMiddle", 3, 2, 5, true, 4, "Last Page"},
                      MoveCase{"Previous", 1, 2, 5, true, 1, "Previous Page"},
                      MoveCase{"Next", 2, 2, 5, true, 3, "Next Page"},
                      MoveCase{"PreviousAtTheFirstStaysThere", 1, 0, 5, true, 0, "First Page"},
                      MoveCase{"NextAtTheLastStaysThere", 2, 4, 5, true, 4, "Last Page"},
                      MoveCase{"PreviousWithNoPageShowsTheFirst", 1, -1, 5, true, 0, "First Page"},
                      MoveCase{"NextWithNoPageShowsTheLast", 2, -1, 5, true, 4, "Last Page"},
                      MoveCase{"NextOfTheOnlyPage", 2, 0, 1, true, 0, "Last Page"},
                      MoveCase{"PreviousOfTheOnlyPage", 1, 0, 1, true, 0, "First Page"},
                      MoveCase{"AnEmptyListShowsNothing", 0, -1, 0, false, 0, ""},
                      MoveCase{"NextInAnEmptyListShowsNothing", 2, -1, 0, false, 0, ""},
                      MoveCase{"AnotherDirectionShowsTheCurrentPageAgain", 7, 3, 5, true, 3, ""},
                      MoveCase{"AnotherDirectionWithNoPageShowsNothing", 7, -1, 5, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EditEndCase {
    const char* name;
    bool saved, adding;
    const char* key;
    // The page on show before the edit; empty when there was none.
    const char* loaded;
    bool addToQuery;
    QStringList find;
    bool showAgain;
};

class PageEditEnds : public ::testing::TestWithParam<EditEndCase> {};

TEST_P(PageEditEnds, ShowTheEditedPageOrTheOneBefore)
{
    const EditEndCase& c = GetParam();
    const PageEditEnd end = Page_Edit_End(c.saved, c.adding, QString::fromLatin1(c.key), QString::fromLatin1(c.loaded));
    EXPECT_EQ(end.addToQuery, c.addToQuery);
    EXPECT_EQ(end.find, c.find);
    EXPECT_EQ(end.showAgain, c.showAgain);
}

// A key appears once when the edited and the shown page are the same, and an empty one is left
// out. CancelledAdd still lists 000009 first; as that page is not in the album, only 000004 can be
// found. Only a saved new page joins the query, and each unsaved end asks to show the page again.
INSTANTIATE_TEST_SUITE_P(
    Navigation, PageEditEnds,
    ::testing::Values(
        // A saved page stays on show as it is; a new one joins the list.
        EditEndCase{"SavedNewPage", true, true, "000009", "000004", true, {"000009", "000004"}, false},
        EditEndCase{"SavedModify", true, false, "000004", "000004", false, {"000004"}, false},
        // A cancelled add is not in the album: the page shown before comes back, afresh.
        EditEndCase{"CancelledAdd", false, true, "000009", "000004", false, {"000009", "000004"}, true},
        EditEndCase{"CancelledModify", false, false, "000004", "000004", false, {"000004"}, true},
        // The first page of an empty album: nothing was on show before.
        EditEndCase{"CancelledFirstPage", false, true, "000001", "", false, {"000001"}, true},
        // A failed save has gone back to the page on show before.
        EditEndCase{"FailedSave", false, true, "000004", "000004", false, {"000004"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeleteCase {
    const char* name;
    bool removed, wasLast;
    // Pages left after the attempt: 4 of 5 when the delete worked, still 5 when it failed.
    int remaining;
    PageAfterDelete shown;
};

class PagesAfterDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(PagesAfterDelete, ShowTheFollowingPage)
{
    const DeleteCase& c = GetParam();
    EXPECT_EQ(Page_After_Delete(c.removed, c.wasLast, c.remaining), c.shown);
}

// A failed delete keeps the same page even if it was the last. After a successful one, an empty
// list outweighs wasLast, so deleting the only page gives None, not Last.
INSTANTIATE_TEST_SUITE_P(Navigation, PagesAfterDelete,
                         ::testing::Values(DeleteCase{"APageInTheMiddle", true, false, 4, PageAfterDelete::Next},
                                           DeleteCase{"TheLastPage", true, true, 4, PageAfterDelete::Last},
                                           DeleteCase{"TheOnlyPage", true, true, 0, PageAfterDelete::None},
                                           DeleteCase{"AFailedDelete", false, false, 5, PageAfterDelete::Same},
                                           DeleteCase{"AFailedDeleteOfTheLastPage", false, true, 5, PageAfterDelete::Same}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
