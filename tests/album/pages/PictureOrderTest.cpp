// Moving and deleting pictures of a page in the album window, checked in the stored page TIFF (by
// each picture's colour) and the stored picture rows; and the large-picture view.

#include <QPushButton>
#include <QScreen>

#include "AlbumWindowFixture.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureOrder.h"
#include "album/pictures/frm_Dlg_BigPicture.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/PictureBox.h"
#include "support/Modal.h"

namespace {

// Names of the fixture's picture colours, in page order.
QString colourName(QRgb rgb)
{
    static const std::pair<QColor, const char*> names[] = {
        {Qt::red, "red"}, {Qt::green, "green"}, {Qt::blue, "blue"}, {Qt::yellow, "yellow"}, {Qt::cyan, "cyan"}};
    // The alpha byte is forced to opaque before comparing, so a pixel of 0x00FF0000 still counts
    // as red. The match is exact: a shade that is slightly off gives "?".
    for (const auto& [colour, name] : names)
        if (colour.rgb() == (rgb | 0xFF000000u))
            return QLatin1String(name);
    return QStringLiteral("?");
}

// One pixel stands for the whole picture, since each is filled with a single colour. Pages count
// from 1.
QStringList coloursOf(const QString& tiff)
{
    QStringList out;
    const imaging::PictureFile file(tiff);
    for (int p = 1; p <= file.pageCount(); ++p)
        out << colourName(file.readPage(p).pixel(5, 5));
    return out;
}

// A file that cannot be opened gives empty bytes, so a lost TIFF shows up as a difference from the
// bytes read earlier.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Gives tests a page whose pictures and rows can both be named by colour, so that a move or delete
// can be checked to have changed the TIFF and the table in the same way.
class PictureOrderTest : public AlbumWindowTest {
protected:
    void TearDown() override
    {
        // The failure point is set on the class, not on a window, so one still armed when a test
        // stops early would reach the next test.
        PictureOrder::Inject_Failure({});
        AlbumWindowTest::TearDown();
    }

    // A page of `count` pictures, each with a row titled by its colour, shown for modifying at
    // picture `current`.
    Frm_Pictures_Tif* modifyPage(int count, int current)
    {
        makeAlbum({{"000001", "Beach", "", "", count}});
        // These follow the order of the fixture's colours, so at the start row n and picture n
        // share a name. A count above five would read past the end.
        static const char* titles[] = {"red", "green", "blue", "yellow", "cyan"};
        // Keys are padded on the left to six characters, so 1 becomes five spaces and a 1.
        for (int i = 1; i <= count; ++i)
            album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title) VALUES (?, '000001', ?, ?)",
                             {QString::number(i).rightJustified(6), i, QLatin1String(titles[i - 1])});
        Frm_Pictures_Tif* w = openWindow();
        // ASSERT macros cannot be used in a function that returns a value, so null is passed up
        // and each test asserts on it.
        if (!w)
            return nullptr;
        // PenTip puts the page into modifying first; the strip's own signal then selects the
        // picture without a real mouse click.
        clickPage(w, "PenTip");
        emit w->Controls().ImgThumbnail1->Click(current);
        EXPECT_EQ(w->Controls().ImgEdit1->Page(), current);
        return w;
    }

    // The stored page TIFF's pictures and the stored rows' titles, both in page order.
    QStringList storedColours()
    {
        // The blob is copied out of the database by rowid, not taken from the window's temp file,
        // so the result shows what was really saved.
        const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
        const QString stored = temp.path("stored.tif");
        EXPECT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, stored));
        return coloursOf(stored);
    }
    QStringList storedTitles()
    {
        PageDetails rows;
        Populate_pageDetails(rows, album(), "000001");
        QStringList out;
        // Each row's number has to equal its position, so a gap or a duplicate left by a move or
        // delete fails here even when the titles come in the right order.
        for (short r = 1; r <= rows.Count(); ++r) {
            EXPECT_EQ(rows.cell(r, PageDetails::Number).toInt(), r);
            out << rows.cell(r, PageDetails::Title);
        }
        return out;
    }
};

// Out of count pictures, current is the one being moved and key is the toolbar button pressed. The
// number of the picture shown afterwards and the colours in their new order are what the test
// expects.
struct MoveCase {
    int count, current;
    const char* key;
    int shown;
    QStringList order;
};

class PictureMoves : public PictureOrderTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PictureMoves, TheMovedPictureChangesPlaceInTheSavedTiffAndRows)
{
    const MoveCase c = GetParam();
    Frm_Pictures_Tif* w = modifyPage(c.count, c.current);
    ASSERT_NE(w, nullptr);
    // A move writes a new temp TIFF under another name, so the old path has to be noted before the
    // click.
    const QString before = w->Page().Temp_Tiff_File();

    clickPicture(w, c.key);

    EXPECT_EQ(w->Controls().ImgEdit1->Page(), c.shown);
    EXPECT_TRUE(w->Controls().ImgThumbnail1->ThumbSelected(c.shown));
    // The shown number counts from 1 and the list from 0. The title proves that the row moved
    // along with its picture.
    EXPECT_EQ(w->Txt_PicTitle()->text(), c.order[c.shown - 1]);  // rows are titled by colour
    EXPECT_EQ(main().PanelText("Files"), QStringLiteral("Pic: %1/%2 ").arg(c.shown).arg(c.count));
    EXPECT_TRUE(w->Page().Pictures_Changed());
    EXPECT_EQ(coloursOf(w->Page().Temp_Tiff_File()), c.order);
    EXPECT_FALSE(QFileInfo::exists(before));  // the old temp TIFF is gone once replaced
    EXPECT_TRUE(messages.asked.empty());

    // Up to here only the window's working copy has changed; after the save the same order has to
    // be found in the database, in both the TIFF and the rows.
    clickPage(w, "ThumsUp");
    EXPECT_EQ(main().PanelText("Comments"), "Saved");
    EXPECT_EQ(storedColours(), c.order);
    EXPECT_EQ(storedTitles(), c.order);
}

// In the third case red goes down from place 1 to place 2, which gives green, red, blue, and the
// window follows it to picture 2. The others cover a move onto each end and a move up away from
// the last place.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureMoves,
    ::testing::Values(MoveCase{2, 2, "ARW08UP", 1, {"green", "red"}},
                      MoveCase{3, 2, "ARW08DN", 3, {"red", "blue", "green"}},
                      MoveCase{3, 1, "ARW08DN", 2, {"green", "red", "blue"}},
                      MoveCase{3, 3, "ARW08UP", 2, {"red", "blue", "green"}}));

TEST_F(PictureOrderTest, TheEndsDoNotMove)
{
    Frm_Pictures_Tif* w = modifyPage(3, 1);
    ASSERT_NE(w, nullptr);
    const QString tiff = w->Page().Temp_Tiff_File();
    // The argument 0 moves up and 1 moves down, so each call pushes a picture at an end further
    // outwards. They go straight to ShiftPicture, without the toolbar buttons. An unchanged temp
    // file name then shows that no new TIFF was written.
    w->Pictures().ShiftPicture(0);
    emit w->Controls().ImgThumbnail1->Click(3);
    w->Pictures().ShiftPicture(1);
    EXPECT_EQ(w->Page().Temp_Tiff_File(), tiff);
    EXPECT_EQ(coloursOf(tiff), QStringList({"red", "green", "blue"}));
    EXPECT_FALSE(w->Page().Pictures_Changed());
}

TEST_F(PictureOrderTest, AFailureHalfWayThroughAMoveLeavesPageAndTableAsTheyWere)
{
    Frm_Pictures_Tif* w = modifyPage(3, 2);
    ASSERT_NE(w, nullptr);
    const QString tiff = w->Page().Temp_Tiff_File();
    const QByteArray bytes = bytesOf(tiff);
    // The rows are copied by value, because a move may reorder the originals in place.
    const std::vector<PageDetails::Row> rows = {w->Page().Details().row(1), w->Page().Details().row(2),
                                                w->Page().Details().row(3)};
    // Makes the move fail at its step named "reload", so whatever was done before that step has to
    // be undone again.
    PictureOrder::Inject_Failure("reload");

    clickPicture(w, "ARW08DN");

    EXPECT_EQ(messages.prompts(), QStringList({"Cannot shift this picture ..... "}));
    EXPECT_EQ(messages.asked.front().caption, "SHIFTING PICTURES");
    EXPECT_EQ(w->Page().Temp_Tiff_File(), tiff);
    // The same name alone would not show that the file was left untouched, so its bytes are
    // compared as well.
    EXPECT_EQ(bytesOf(tiff), bytes);
    ASSERT_EQ(w->Page().Details().Count(), 3);
    for (short r = 1; r <= 3; ++r)
        EXPECT_EQ(w->Page().Details().row(r), rows[size_t(r - 1)]);
    // The edit view, the admin control and the thumbnail strip each hold an image path of their
    // own, so each has to be back on the old file.
    EXPECT_EQ(w->Controls().ImgEdit1->Image(), tiff);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 2);
    EXPECT_EQ(w->Controls().ImgAdmin1->Image(), tiff);
    EXPECT_EQ(w->Controls().ImgThumbnail1->Image(), tiff);
    EXPECT_EQ(QDir(w->Page().Temp_Dir()).entryList({"*.tif"}, QDir::Files).size(), 1);  // no half-made file left

    // Saving after the failed move shows that the page can still be used and that its old order is
    // what gets stored.
    PictureOrder::Inject_Failure({});
    clickPage(w, "ThumsUp");
    EXPECT_EQ(storedColours(), QStringList({"red", "green", "blue"}));
    EXPECT_EQ(storedTitles(), QStringList({"red", "green", "blue"}));
}

TEST_F(PictureOrderTest, UnsavedEditsOfTheShownPictureMoveWithIt)
{
    Frm_Pictures_Tif* w = modifyPage(3, 1);
    ASSERT_NE(w, nullptr);
    // Neither the rotation nor the new title is saved before the move, so the move itself has to
    // carry both into the new TIFF and rows.
    w->Controls().ImgEdit1->RotateRight();
    w->Txt_PicTitle()->setText("turned");

    clickPicture(w, "ARW08DN");

    const imaging::PictureFile page(w->Page().Temp_Tiff_File());
    // A quarter turn makes the 40 by 30 picture 30 by 40, so the size tells where it went: moved
    // down from place 1, it has to be in place 2, with an unturned one before it.
    EXPECT_EQ(page.pageInfo(2).size, QSize(30, 40));
    EXPECT_EQ(page.pageInfo(1).size, QSize(40, 30));
    EXPECT_EQ(w->Txt_PicTitle()->text(), "turned");
    clickPage(w, "ThumsUp");
    EXPECT_EQ(storedTitles(), QStringList({"green", "turned", "blue"}));
}

// From a page of three, current is the picture deleted, shown the one selected afterwards and left
// the remaining colours in order.
struct DeleteCase {
    int current;
    int shown;
    QStringList left;
};

class PictureDeletes : public PictureOrderTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(PictureDeletes, TheFollowingPictureIsShownAndTheSaveStoresTheRest)
{
    const DeleteCase c = GetParam();
    Frm_Pictures_Tif* w = modifyPage(3, c.current);
    ASSERT_NE(w, nullptr);
    // The message box opens inside the click, so its answer has to be queued beforehand.
    messages.then(msgbox::Yes);

    clickPicture(w, "Delete");

    ASSERT_EQ(messages.prompts(), QStringList({"Are You Sure?"}));
    EXPECT_EQ(messages.asked.front().caption, "DELETE CURRENT PICTURE");
    EXPECT_EQ(messages.asked.front().buttonOption, 4);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), c.shown);
    // Checks that the title field was refilled from the row of the picture now shown, not left
    // with the deleted picture's title.
    EXPECT_EQ(w->Txt_PicTitle()->text(), c.left[c.shown - 1]);
    EXPECT_TRUE(w->Controls().ImgThumbnail1->ThumbSelected(c.shown));
    EXPECT_EQ(w->Page().Picture_Count(), 2);
    EXPECT_EQ(main().PanelText("Files"), QStringLiteral("Pic: %1/2 ").arg(c.shown));
    EXPECT_EQ(coloursOf(w->Page().Temp_Tiff_File()), c.left);

    clickPage(w, "ThumsUp");
    EXPECT_EQ(storedColours(), c.left);
    EXPECT_EQ(storedTitles(), c.left);
}

// Deleting picture 2 shows blue, which has taken place 2. After deleting picture 3 none follows,
// so the window falls back to picture 2, green. Deleting picture 1 stays at place 1, now green.
INSTANTIATE_TEST_SUITE_P(Cases, PictureDeletes,
                         ::testing::Values(DeleteCase{2, 2, {"red", "blue"}}, DeleteCase{3, 2, {"red", "green"}},
                                           DeleteCase{1, 1, {"green", "blue"}}));

struct RefusedCase {
    int count;
    int answer;  // 0: the box closed
    const char* prompt;
};

class RefusedDeletes : public PictureOrderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDeletes, ChangeNothing)
{
    const RefusedCase c = GetParam();
    Frm_Pictures_Tif* w = modifyPage(c.count, 1);
    ASSERT_NE(w, nullptr);
    messages.then(c.answer);
    const QString tiff = w->Page().Temp_Tiff_File();
    const QByteArray bytes = bytesOf(tiff);

    // Runs the delete as a menu command, where PictureDeletes uses the toolbar button.
    w->Run_Menu_Command(w->Actions().mnuDeletePicture);

    EXPECT_EQ(messages.prompts(), QStringList({c.prompt}));
    EXPECT_EQ(w->Page().Temp_Tiff_File(), tiff);
    EXPECT_EQ(bytesOf(tiff), bytes);
    EXPECT_FALSE(w->Page().Pictures_Changed());
    EXPECT_EQ(w->Page().Details().cell(1, PageDetails::Number), "1");
}

// The first case answers Yes to show that a page's only picture stays even then, and that a
// different message replaces the question. In the others, No and a closed box both count as
// refusal.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDeletes,
                         ::testing::Values(RefusedCase{1, msgbox::Yes, "At least one picture required !"},
                                           RefusedCase{2, msgbox::No, "Are You Sure?"},
                                           RefusedCase{2, 0, "Are You Sure?"}));

TEST_F(PictureOrderTest, ACancelledPageKeepsItsStoredPictures)
{
    Frm_Pictures_Tif* w = modifyPage(3, 1);
    ASSERT_NE(w, nullptr);
    messages.then(msgbox::Yes);
    clickPicture(w, "Delete");
    clickPicture(w, "ARW08DN");
    // By now the window holds blue, green: red was deleted and green moved down. ThumsDn drops
    // that, and the stored TIFF and rows, which the edits never reached, still have all three.
    clickPage(w, "ThumsDn");
    EXPECT_EQ(storedColours(), QStringList({"red", "green", "blue"}));
    EXPECT_EQ(storedTitles(), QStringList({"red", "green", "blue"}));
}

// ---- The large-picture view ----------------------------------------------------------------

TEST_F(PictureOrderTest, TheLargeViewMovesThroughThePageAndLeavesTheWindowOnTheLastPictureShown)
{
    makeAlbum({{"000001", "Beach", "", "", 3}});
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) VALUES "
                     "('     1', '000001', 1, 'Sun', 'warm'), ('     2', '000001', 2, 'Sea', NULL), "
                     "('     3', '000001', 3, 'Sky', NULL)");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Set on the window so that reading the same value from the view shows it was carried over.
    w->Controls().ImgEdit1->SetDisplayScaleAlgorithm(2);
    QStringList seen;
    bool ran = false;
    // The view is modal, so the click on Expand does not return until it closes. The checks are
    // therefore registered first and run while it is open.
    onNextModal([&](QWidget* modal) {
        auto* view = qobject_cast<frm_Dlg_BigPicture*>(modal);
        // A failed ASSERT leaves only this lambda, not the test, which is why ran is checked again
        // after the click.
        ASSERT_NE(view, nullptr);
        ran = true;
        EXPECT_TRUE(view->isMaximized());
        // The window system gives the maximised size a moment after the show.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->height() > 300; }, 120000));
        EXPECT_EQ(view->windowTitle(), "Beach");
        EXPECT_TRUE(view->Rich_PicDetails->toPlainText().startsWith("Sun\n"));
        EXPECT_TRUE(view->Rich_PicDetails->toPlainText().contains("warm"));
        EXPECT_EQ(view->ImgEdit1->Image(), w->Controls().ImgEdit1->Image());
        EXPECT_EQ(view->ImgEdit1->DisplayScaleAlgorithm(), 2);
        EXPECT_TRUE(view->ImgEdit1->ImageDisplayed());
        // Fitted whole into its area.
        const QSize area = view->ImgEdit1->maximumViewportSize();
        // One pixel of slack allows for rounding in the scale.
        EXPECT_LE(view->ImgEdit1->ImageWidth() * view->ImgEdit1->DisplayScale(), area.width() + 1);
        EXPECT_LE(view->ImgEdit1->ImageHeight() * view->ImgEdit1->DisplayScale(), area.height() + 1);
        // Above 1 because the small fixture picture has to be enlarged to fill the area, not
        // merely fit inside it.
        EXPECT_GT(view->ImgEdit1->DisplayScale(), 1.0);
        seen << view->Label_PicturePosition->text();
        QTest::keyClick(view, Qt::Key_PageDown);
        // The first line of the details is the title, so this entry becomes "Pic: 2/3 Sea" and
        // checks position and text together.
        seen << view->Label_PicturePosition->text() + view->Rich_PicDetails->toPlainText().section('\n', 0, 0);
        view->CmdNext->click();
        seen << view->Label_PicturePosition->text();
        view->CmdNext->click();  // the last picture: stays
        seen << view->Label_PicturePosition->text();
        QTest::keyClick(view, Qt::Key_PageUp, Qt::ShiftModifier);  // not a move
        seen << QString::number(view->ImgEdit1->Page());
        // Escape closes the view and lets the blocked click on Expand return.
        QTest::keyClick(view, Qt::Key_Escape);
    });
    clickPicture(w, "Expand");
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen, QStringList({"Pic: 1/3 ", "Pic: 2/3 Sea", "Pic: 3/3 ", "Pic: 3/3 ", "3"}));
    // The window was on picture 1 when the view opened; it takes over the view's last position,
    // with that picture's title and panel text.
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 3);
    EXPECT_EQ(w->Txt_PicTitle()->text(), "Sky");
    EXPECT_EQ(main().PanelText("Files"), "Pic: 3/3 ");
}

TEST_F(PictureOrderTest, TheLargeViewIsLaidOutOnEveryResize)
{
    makeAlbum({{"000001", "", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    onNextModal([&](QWidget* modal) {
        auto* view = qobject_cast<frm_Dlg_BigPicture*>(modal);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->windowTitle(), "");
        // Back to the normal state first, since a maximised window need not take the size it is
        // given.
        view->setWindowState(Qt::WindowNoState);
        // The second, larger size catches a layout that is worked out only once.
        for (const QSize size : {QSize(900, 600), QSize(1400, 1000)}) {
            view->resize(size);
            QCoreApplication::processEvents();
            // QRect::right() is left plus width minus 1, so a view 900 wide has its last column at
            // 899. The picture has to reach both the right and the bottom edge.
            EXPECT_EQ(view->ImgEdit1->geometry().right(), view->width() - 1);
            EXPECT_EQ(view->ImgEdit1->geometry().bottom(), view->height() - 1);
            EXPECT_EQ(view->CmdNext->geometry().bottom(), view->Rich_PicDetails->geometry().bottom());
            EXPECT_GT(view->ImgEdit1->geometry().top(), view->Rich_PicDetails->geometry().bottom());
            EXPECT_GT(view->Rich_PicDetails->geometry().left(), view->picLogo->geometry().right());
        }
        view->CmdExit->click();
    });
    clickPicture(w, "Expand");
    // No key or button moved the view, so the window stays on its picture.
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 1);
}

TEST_F(PictureOrderTest, ADeleteThatFailsKeepsTheUnsavedMarksOfTheShownPicture)
{
    Frm_Pictures_Tif* w = modifyPage(3, 2);
    ASSERT_NE(w, nullptr);
    imaging::AnnotationMark mark;
    mark.rect = QRect(2, 2, 10, 10);
    // The mark exists only in the edit view at this point; it has not been written to the temp
    // TIFF.
    w->Controls().ImgEdit1->AddMark(mark);
    const QString tiff = w->Page().Temp_Tiff_File();
    PictureOrder::Inject_Failure("reload");
    messages.then(msgbox::Yes);

    w->Actions().mnuDeletePicture->trigger();

    EXPECT_EQ(messages.prompts(), QStringList({"Are You Sure?", "Delete failed !"}));
    EXPECT_EQ(w->Page().Temp_Tiff_File(), tiff);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 2);
    // A delete that goes through may drop the shown picture's edits, but a failed one has to leave
    // the mark in place and the image flagged as modified, so that a later save still has it to
    // write.
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 1);
    EXPECT_TRUE(w->Controls().ImgEdit1->ImageModified());
}

TEST_F(PictureOrderTest, TheLargeViewHasTheScreensSizeWithoutAWindowManagerThatMaximises)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The checks sit inside the callback, so without this flag the test would pass even if the
    // view never opened.
    bool ran = false;
    onNextModal([&](QWidget* modal) {
        auto* view = qobject_cast<frm_Dlg_BigPicture*>(modal);
        ASSERT_NE(view, nullptr);
        ran = true;
        // What the window has when nothing maximises it: its normal size.
        view->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        const QRect screen = view->screen()->availableGeometry();
        // Nine tenths leaves room for a window frame or rounding: on a screen 1000 wide the view
        // needs at least 900.
        EXPECT_GE(view->width(), screen.width() * 9 / 10);
        EXPECT_GE(view->height(), screen.height() * 9 / 10);
        for (QWidget* control : std::initializer_list<QWidget*>{view->CmdPrevious, view->CmdNext, view->CmdExit,
                                                                view->Label_PicturePosition, view->Rich_PicDetails,
                                                                view->ImgEdit1}) {
            // Lying inside the view is not enough, as a hidden or collapsed control would pass
            // that too; so visibility and a width above 10 are checked as well. The object name
            // tells which control failed.
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
            EXPECT_TRUE(view->rect().contains(control->geometry())) << control->objectName().toStdString();
            EXPECT_GT(control->width(), 10) << control->objectName().toStdString();
        }
        view->CmdExit->click();
    });
    clickPicture(w, "Expand");
    EXPECT_TRUE(ran);
}
