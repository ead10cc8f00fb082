/*
 * Checks the decision rules behind the main window and the album manager with plain function
 * calls. Screen geometry and album passwords are table driven, one test body run once per named
 * case, while the other rules are checked inline. Rules that need an answer from outside, such as
 * a password prompt or a file lookup, take it through a callback, so the tests can script the
 * answers and record which prompts were asked.
 */
#include <gtest/gtest.h>

#include "mainwin/AlbumManagerRules.h"
#include "mainwin/MainWindowRules.h"

using namespace mainwin;

// 1024 x 768 pixels at 15 twips a pixel.
constexpr double kScreenW = 15360, kScreenH = 11520;

struct GeometryCase {
    const char* name;
    TwipsRect stored;
    TwipsRect expected;
};

class RestoredGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(RestoredGeometry, FollowsTheStoredRectWithinTheScreen)
{
    const auto& c = GetParam();
    EXPECT_EQ(restoredGeometry(c.stored, kScreenW, kScreenH), c.expected) << c.name;
}

// The least share is 0.7 of the screen width (0.7 * 15360 = 10752) and 0.75 of its height (0.75 *
// 11520 = 8640). A rectangle hanging over an edge keeps its size and moves back: top 20000 becomes
// 11520 - 9120 = 2400, left 15000 becomes 15360 - 12120 = 3240. Zero or negative positions become
// 1. The closing lambda puts underscores for spaces, which GoogleTest does not accept in test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, RestoredGeometry, ::testing::Values(
    GeometryCase{"shipped defaults", {-60, -60, 12120, 9120}, {1, 1, 12120, 9120}},
    GeometryCase{"too small grows to the least share", {100, 100, 100, 100}, {100, 100, 10752, 8640}},
    GeometryCase{"wider than the screen", {0, 0, 20000, 20000}, {1, 1, kScreenW, kScreenH}},
    GeometryCase{"below the screen moves up", {300, 20000, 12120, 9120}, {300, 2400, 12120, 9120}},
    GeometryCase{"right of the screen moves left", {15000, 10, 12120, 9120}, {3240, 10, 12120, 9120}}),
    [](const auto& info) { std::string s = info.param.name; for (auto& ch : s) if (!isalnum(ch)) ch = '_'; return s; });

TEST(MainWindowRules, StoresNormalOrMaximisedNeverMinimised)
{
    EXPECT_EQ(stateToStore(Qt::WindowNoState), StateNormal);
    EXPECT_EQ(stateToStore(Qt::WindowMaximized), StateMaximised);
    EXPECT_EQ(stateToStore(Qt::WindowMinimized), StateNormal);
    // Window states are flags, so a minimised window can still carry the maximised one, and that
    // flag decides what is stored.
    EXPECT_EQ(stateToStore(Qt::WindowMinimized | Qt::WindowMaximized), StateMaximised);
    EXPECT_TRUE(opensMaximised(2));
    EXPECT_FALSE(opensMaximised(1));
    EXPECT_FALSE(opensMaximised(0));
}

TEST(MainWindowRules, FirstRunAndStartupPassword)
{
    EXPECT_TRUE(isFirstRun(""));
    EXPECT_TRUE(isFirstRun("false"));
    EXPECT_FALSE(isFirstRun("True"));
    EXPECT_TRUE(asksStartupPassword("TRUE", "hash"));
    // The switch is text matched against true without regard to case, so another affirmative word
    // leaves it off.
    EXPECT_FALSE(asksStartupPassword("yes", "hash"));
    EXPECT_FALSE(asksStartupPassword("true", ""));  // an empty password protects nothing
}

TEST(MainWindowRules, QuitAsksOnlyWhileBrowsing)
{
    // Mode 4 is browsing. The first argument outranks the mode: with it set, closing goes ahead
    // even in mode 1, which otherwise refuses.
    EXPECT_EQ(quitDecision(true, 1), QuitDecision::CloseNow);
    EXPECT_EQ(quitDecision(false, 4), QuitDecision::Ask);
    for (int mode : {0, 1, 5})
        EXPECT_EQ(quitDecision(false, mode), QuitDecision::Refuse) << mode;
}

TEST(MainWindowRules, RecordWindowsOpenOnlyWhileBrowsing)
{
    for (int mode : {0, 1, 5}) {
        for (auto c : {Command::AddressBook, Command::PersonalInfo, Command::SecurityOptions})
            EXPECT_FALSE(commandActs(c, mode));
        for (auto c : {Command::SoundFX, Command::About, Command::Help, Command::Exit, Command::AlbumOpen})
            EXPECT_TRUE(commandActs(c, mode));
    }
    EXPECT_TRUE(commandActs(Command::AddressBook, 4));
}

TEST(MainWindowRules, ToolbarHasFourteenEntriesDispatchedByExactKey)
{
    const auto entries = mainToolbarEntries();
    // ASSERT rather than EXPECT, since the loop below indexes up to 11 and must not run on a
    // shorter list.
    ASSERT_EQ(entries.size(), 14u);
    for (std::size_t i : {1u, 5u, 7u, 11u})
        EXPECT_STREQ(entries[i].key, "") << i;
    EXPECT_EQ(toolbarCommand("WRENCH"), Command::AlbumRepair);
    EXPECT_EQ(toolbarCommand("wrench"), Command::None);
    EXPECT_EQ(toolbarCommand(""), Command::None);
    EXPECT_EQ(albumActionCode(toolbarCommand("AlbumZip1")), 11);
    EXPECT_EQ(albumActionCode(toolbarCommand("Snapshot")), 13);
}

TEST(MainWindowRules, DialerTitleItemGivesZero)
{
    // Index 0 is the list's title, so its text is dropped and does not reach the dialer as a
    // number.
    EXPECT_EQ(pickedDialNumber(0, "Numbers Available for Dialing"), "0");
    EXPECT_EQ(pickedDialNumber(2, "5551234"), "5551234");
}

using namespace albums;

TEST(AlbumManagerRules, NodeKeysAndNames)
{
    EXPECT_TRUE(isAlbumNodeKey("PTrip"));
    EXPECT_TRUE(isAlbumNodeKey("pTrip"));
    EXPECT_FALSE(isAlbumNodeKey("Root"));
    EXPECT_FALSE(isAlbumNodeKey(""));
    EXPECT_EQ(albumNameFromFile("my.trip.mdb"), "my.trip");
}

TEST(AlbumManagerRules, KilobytesRoundHalfToEven)
{
    // Sizes are divided by 1000, not 1024, and an exact half goes to the even neighbour: 1.5
    // becomes 2 and 2.5 also becomes 2, while 2.501 is past the half and becomes 3.
    EXPECT_EQ(sizeInKilobytes(1500), 2);
    EXPECT_EQ(sizeInKilobytes(2500), 2);
    EXPECT_EQ(sizeInKilobytes(2501), 3);
    EXPECT_EQ(sizeInKilobytes(499), 0);
}

TEST(AlbumManagerRules, PropertyRows)
{
    const auto invalid = albumPropertyRows({});
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(invalid[0].item, "Database");
    EXPECT_EQ(invalid[0].description, "This album's database is not valid !!");

    // The last value, 7, is neither of the storage options 0 and 1 checked below, and it gets the
    // text about asking on each save.
    AlbumFacts f{true, "Holiday", "/a/Trip.mdb", 2500, QDateTime::currentDateTime(), true, false, 7};
    const auto rows = albumPropertyRows(f);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].description, "Holiday");
    EXPECT_EQ(rows[2].description, "2 KBs ");
    EXPECT_EQ(rows[4].description, "Required");
    EXPECT_EQ(rows[5].description, "Not required");
    EXPECT_EQ(rows[6].description, "Ask Me On Each Save");
    EXPECT_EQ(storageOptionText(1), "Save Tiff files Only (Smaller album size)");
    EXPECT_EQ(storageOptionText(0), "Save Picture Orignals Seperately (Larger album size)");
}

TEST(AlbumManagerRules, NewNamesAreRefusedWhenTakenInAnyCase)
{
    const QStringList listed{"Trip.mdb"};
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(checkNewAlbumName("", listed, none), NewNameCheck::Empty);
    EXPECT_EQ(checkNewAlbumName("a/b", listed, none), NewNameCheck::NotPlain);
    EXPECT_EQ(checkNewAlbumName("   ", listed, none), NewNameCheck::NotPlain);  // a name nobody could read in the tree
    // The listed name carries the .mdb extension and the typed one does not, so the comparison has
    // to allow for that as well as for case.
    EXPECT_EQ(checkNewAlbumName("TRIP", listed, none), NewNameCheck::Taken);
    // The list lacks this name, but the lookup, called with the extension added, reports a file;
    // either source is enough to refuse it.
    EXPECT_EQ(checkNewAlbumName("Late", listed, [](const QString& f) { return f == "Late.mdb"; }), NewNameCheck::Taken);
    EXPECT_EQ(checkNewAlbumName("my.trip", listed, none), NewNameCheck::Ok);
    EXPECT_EQ(compactCaption("Trip"), "CREATE COMPACT VERSION OF 'Trip' .");
}

// Each case: the album's settings, the prompts answered right (in the order asked), the rights.
struct PasswordCase {
    const char* name;
    AlbumSecurity album;
    std::vector<Prompt> granted;
    std::vector<Prompt> expectedAsked;
    Permissions expected;
};

class CheckAlbumPasswords : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(CheckAlbumPasswords, GrantsByPromptsAnswered)
{
    const auto& c = GetParam();
    std::vector<Prompt> asked;
    // The callback both answers and records, so a case also fails if a prompt comes out of order
    // or after access is settled.
    const auto p = checkAlbumPasswords(c.album, [&](Prompt pr) {
        asked.push_back(pr);
        return std::find(c.granted.begin(), c.granted.end(), pr) != c.granted.end();
    });
    EXPECT_EQ(p, c.expected) << c.name;
    EXPECT_EQ(asked, c.expectedAsked) << c.name;
}

using P = Prompt;
// With both passwords set the order is modify, view, owner, and the first right answer ends it;
// view then gives reading only. With a view password alone, answering it gives the modify right
// too. With a modify password alone, a failed prompt leaves viewing and the owner is not asked.
// The owner prompt is skipped when no owner password is set.
INSTANTIATE_TEST_SUITE_P(Cases, CheckAlbumPasswords, ::testing::Values(
    PasswordCase{"none", {false, false, true}, {}, {}, {true, true}},
    PasswordCase{"both modify", {true, true, true}, {P::Modify}, {P::Modify}, {true, true}},
    PasswordCase{"both view", {true, true, true}, {P::View}, {P::Modify, P::View}, {true, false}},
    PasswordCase{"both owner", {true, true, true}, {P::Owner}, {P::Modify, P::View, P::Owner}, {true, true}},
    PasswordCase{"both none", {true, true, true}, {}, {P::Modify, P::View, P::Owner}, {false, false}},
    PasswordCase{"both no owner set", {true, true, false}, {P::Owner}, {P::Modify, P::View}, {false, false}},
    PasswordCase{"view only view", {true, false, true}, {P::View}, {P::View}, {true, true}},
    PasswordCase{"view only owner", {true, false, true}, {P::Owner}, {P::View, P::Owner}, {true, true}},
    PasswordCase{"view only no owner set", {true, false, false}, {P::Owner}, {P::View}, {false, false}},
    PasswordCase{"modify only cancelled", {false, true, true}, {P::Owner}, {P::Modify}, {true, false}},
    PasswordCase{"modify only right", {false, true, true}, {P::Modify}, {P::Modify}, {true, true}}),
    [](const auto& info) { std::string s = info.param.name; for (auto& ch : s) if (!isalnum(ch)) ch = '_'; return s; });

TEST(AlbumManagerRules, ModifyRightForMaintenance)
{
    const auto grant = [](std::vector<Prompt> ok) {
        // The list is captured by copy because the returned lambda outlives the parameter it came
        // from.
        return [ok](Prompt p) { return std::find(ok.begin(), ok.end(), p) != ok.end(); };
    };
    EXPECT_TRUE(modifyRightGranted({false, false, true}, grant({})));
    // Here the owner password opens a modify-only album, whereas checkAlbumPasswords stops after
    // the modify prompt and leaves view rights.
    EXPECT_TRUE(modifyRightGranted({false, true, true}, grant({P::Owner})));
    EXPECT_FALSE(modifyRightGranted({false, true, false}, grant({P::Owner})));
    EXPECT_FALSE(modifyRightGranted({true, true, true}, grant({P::View})));
    EXPECT_TRUE(modifyRightGranted({true, false, false}, grant({P::View})));
}
