// The per-picture table: filled from the album, kept in step with inserts, deletes and moves,
// and the commit before another picture is shown.

#include <gtest/gtest.h>

#include <tiffio.h>

#include "album/pictures/PageDetails.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageOperations.h"
#include "support/TempDir.h"

namespace {

const QString kPage = "000012";

// A table whose rows carry the numbers given ("-1" = deleted) and keys k1, k2, ...
PageDetails tableOf(const QStringList& numbers)
{
    PageDetails t;
    int i = 0;
    for (const QString& n : numbers) {
        ++i;
        t.append({QStringLiteral("k%1").arg(i), kPage, n, QStringLiteral("src%1").arg(i), n,
                  QStringLiteral("title%1").arg(i), "", ""});
    }
    return t;
}

// Reads the Number column from top to bottom. Rows count from 1, so the loop includes Count()
// itself, and deleted rows appear as "-1" rather than being skipped.
QStringList numbers(const PageDetails& t)
{
    QStringList out;
    for (short r = 1; r <= t.Count(); ++r)
        out << t.cell(r, PageDetails::Number);
    return out;
}

QStringList keys(const PageDetails& t)
{
    QStringList out;
    for (short r = 1; r <= t.Count(); ++r)
        out << t.cell(r, PageDetails::Key);
    return out;
}

}  // namespace

TEST(PageDetails, FillsFromTheStoredRowsOfThePageOnly)
{
    TempDir dir;
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(dir.path("album.mdb"), "pw");
    db.Execute("CREATE TABLE Pictures_Orignal (Cd TEXT PRIMARY KEY, Picture BLOB, Picture_cd TEXT COLLATE NOCASE, "
               "Page INTEGER, sourceFile TEXT, title TEXT, remarks TEXT, picDate TEXT)");
    // This row has a NULL Picture_cd, so it belongs to no page and the first fill must give an
    // empty table.
    db.Execute("INSERT INTO Pictures_Orignal (Cd, Page) VALUES ('Blank', 1)");
    PageDetails t;
    Populate_pageDetails(t, db, kPage);
    EXPECT_EQ(t.Count(), 0);

    // Picture 2 goes in before picture 1, so the expected order below cannot come from insertion
    // order.
    db.Execute("INSERT INTO Pictures_Orignal VALUES ('000003', NULL, ?, 2, NULL, NULL, NULL, NULL)", {kPage});
    db.Execute("INSERT INTO Pictures_Orignal VALUES ('000001', NULL, ?, 1, '/p/a.jpg', 'Sea', 'calm', '2024-05-01')", {kPage});
    db.Execute("INSERT INTO Pictures_Orignal VALUES ('000002', NULL, '000013', 1, NULL, 'other', NULL, NULL)");
    db.Execute("INSERT INTO Pictures_Orignal VALUES ('000004', NULL, 'blank', 3, NULL, 'case', NULL, NULL)");
    Populate_pageDetails(t, db, kPage);
    ASSERT_EQ(t.Count(), 2);
    // The table row holds the date before the remarks, while the database columns run title,
    // remarks, picDate. The fill has to cross them over.
    EXPECT_EQ(t.row(1), PageDetails::Row({"000001", kPage, "1", "/p/a.jpg", "1", "Sea", "2024-05-01", "calm"}));
    // NULL columns arrive as empty strings, so later comparisons need no separate NULL case.
    EXPECT_EQ(t.row(2), PageDetails::Row({"000003", kPage, "2", "", "2", "", "", ""}));
}

TEST(PageDetails, FollowsInsertsDeletesAndMoves)
{
    // In the insert-or-delete calls the arguments after the path are the picture number, insert
    // (true) or delete (false), how many, whether to append, and the live picture count
    // afterwards. In the first case 3 pictures plus 3 inserted give 6; a row marked "-1" is not
    // part of that count.
    const struct {
        const char* name;
        QStringList before;
        std::function<void(PageDetails&)> change;
        QStringList numbers;
        QStringList keys;
    } cases[] = {
        {"three inserted before picture 2", {"1", "2", "3"},
         [](PageDetails& t) { SetPageDetailsAfterInsertOrDelete(t, kPage, "", 2, true, 3, false, 6); },
         {"1", "2", "3", "4", "5", "6"}, {"k1", "", "", "", "k2", "k3"}},
        {"two appended after a deleted row", {"1", "2", "-1"},
         [](PageDetails& t) { SetPageDetailsAfterInsertOrDelete(t, kPage, "", 3, true, 2, true, 4); },
         {"1", "2", "-1", "3", "4"}, {"k1", "k2", "k3", "", ""}},
        {"picture 2 of four deleted", {"1", "2", "3", "4"},
         [](PageDetails& t) { SetPageDetailsAfterInsertOrDelete(t, kPage, "", 2, false, 1, false, 3); },
         {"1", "-1", "2", "3"}, {"k1", "k2", "k3", "k4"}},
        {"insert after a move down", {"1", "3", "2"},
         [](PageDetails& t) { SetPageDetailsAfterInsert(t, kPage, "", 3, 1, false, 4); },
         {"1", "3", "4", "2"}, {"k1", "", "k2", "k3"}},
        {"a move swaps two numbers", {"1", "2", "3"}, [](PageDetails& t) { Swap_Picture_Numbers(t, 2, 3); },
         {"1", "3", "2"}, {"k1", "k2", "k3"}},
        {"first picture of an empty page", {},
         [](PageDetails& t) { SetPageDetailsAfterInsert(t, kPage, "", 1, 1, true, 1); }, {"1"}, {""}},
    };
    // Positions are picture numbers, not rows. In "insert after a move down" picture 3 sits in row
    // 2, so the new row goes in at row 2 as number 3, the old 3 becomes 4, and picture 2 below it
    // keeps its number. Checking the keys as well shows which rows moved and which were merely
    // renumbered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageDetails t = tableOf(c.before);
        c.change(t);
        EXPECT_EQ(numbers(t), c.numbers);
        EXPECT_EQ(keys(t), c.keys);
    }
}

TEST(PageDetails, NewRowsCarryThePageKeyAndASingleFilesPath)
{
    PageDetails t = tableOf({"1"});
    SetPageDetailsAfterInsert(t, kPage, "/p/one.jpg", 1, 1, false, 2);
    EXPECT_EQ(t.row(1), PageDetails::Row({"", kPage, "", "/p/one.jpg", "1", "", "", ""}));
    // Two pictures from one file leave the path empty. They go in above the earlier new row, which
    // moves from row 1 to row 3 and keeps its own path.
    SetPageDetailsAfterInsert(t, kPage, "/p/many.tif", 1, 2, false, 4);
    EXPECT_EQ(t.cell(1, PageDetails::SourceFile), "");
    EXPECT_EQ(t.cell(2, PageDetails::SourceFile), "");
    EXPECT_EQ(t.cell(3, PageDetails::SourceFile), "/p/one.jpg");
}

TEST(PageDetails, StoresAndComparesTheShownPicturesOwnRow)
{
    PageDetails t = tableOf({"-1", "-1", "1", "2"});
    // Picture 2 is in row 4 because two deleted rows come first. Looking up by row would find
    // "title2" and wrongly report a change.
    EXPECT_FALSE(Picture_Details_Changed(t, 1, 2, "title4", "", ""));
    EXPECT_TRUE(Picture_Details_Changed(t, 1, 2, "Title4", "", ""));  // case counts
    EXPECT_FALSE(Picture_Details_Changed(t, 4, 2, "changed", "", ""));  // browsing
    EXPECT_TRUE(Store_Picture_Details(t, 2, "new", "2024-01-02", "notes"));
    EXPECT_EQ(t.row(4), PageDetails::Row({"k4", kPage, "2", "src4", "2", "new", "2024-01-02", "notes"}));
    // The deleted rows above must stay as they were, even though the stored picture's number is
    // smaller than its row.
    EXPECT_EQ(t.cell(1, PageDetails::Title), "title1");
    EXPECT_TRUE(Store_Picture_Details(t, 9, "nowhere", "", ""));  // no row: nothing changes
    EXPECT_EQ(t.cell(3, PageDetails::Title), "title3");
}

// The 40 x 30 picture is turned in the view, so a saved file reads 30 x 40 and an unsaved one
// keeps its old size. That makes the size alone enough to tell whether the commit wrote the file.
TEST(PageDetails, CommitSavesAModifiedPictureInPlaceOnlyWhileEditing)
{
    TempDir dir;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const struct {
        const char* name;
        int pictures;
        short mode;
        bool saved;
    } cases[] = {{"two pictures, modifying", 2, 1, true},
                 {"one picture, modifying", 1, 1, true},  // saved like any other
                 {"two pictures, browsing", 2, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.path(QString::fromLatin1(c.name) + ".tif");
        imaging::writeSinglePage(file, red);
        if (c.pictures == 2)
            imaging::insertPages(file, file, 1, 1, 1);
        imaging::ImageEditView view;
        view.SetImage(file);
        view.Display();
        view.RotateRight();
        PageDetails t = tableOf({"1", "2"});
        short current = 1;
        bool changed = false, imageModified = false, detailsChanged = false;
        // The commit also returns true while browsing, so the return value does not say whether
        // anything was saved; the changed flag does.
        EXPECT_TRUE(Commit_Picture_Changes(t, view, c.mode, current, "edited", "", "", changed, imageModified,
                                           detailsChanged));
        EXPECT_EQ(changed, c.saved);
        // Opens the file again, so the check sees what was written to disk and not the turned
        // picture held by the view.
        EXPECT_EQ(imaging::TiffDocument(file).pageInfo(1).size, c.saved ? QSize(30, 40) : QSize(40, 30));
        EXPECT_EQ(t.cell(1, PageDetails::Title), c.mode == 1 ? "edited" : "title1");
    }
}
