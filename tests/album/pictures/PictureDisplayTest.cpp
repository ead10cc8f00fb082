// Loading a page TIFF into the picture controls, the picture moves and the status texts of the
// shown picture.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include "album/pictures/AlbumMenuActions.h"
#include "album/pictures/PictureDisplay.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/TempDir.h"

namespace {

// Runs Display_Image_File against a real view, thumbnail strip, image admin and zoom box, then
// checks the functions that give move targets, panel texts and date texts. The fixture wires the
// widgets into one PictureControls; the loading tests write their files into a temporary folder,
// load them and read the widgets back. Success comes back as the result and the picture count
// through the last argument. An event filter counts paint events, so that a repainted scroll bar
// can be told from an untouched one.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    // Returning false passes the event on, so the watched widget still paints while it is counted.
    // The comparison adds 1 for a paint event and 0 for another.
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

class PictureDisplay : public ::testing::Test {
protected:
    PictureDisplay()
    {
        // The controls and menu items hold plain pointers, so the loop puts a new QAction behind
        // each address. The view is their parent and deletes them when the fixture goes.
        for (QAction** a : {&controls.mnuFirst, &controls.mnuPrevious, &controls.mnuNext, &controls.mnuLast,
                            &menuItems.mnu100, &menuItems.mnuBestFit})
            *a = new QAction(&view);
        // isChecked() stays false on an action that is not checkable, so the check on mnu100 after
        // a load depends on this.
        menuItems.mnu100->setCheckable(true);
        menuItems.mnuBestFit->setCheckable(true);
        controls.zoom.items = &menuItems;
        controls.ImgEdit1 = &view;
        controls.ImgThumbnail1 = &thumbs;
        controls.ImgAdmin1 = &admin;
        box.setEditable(true);
        controls.zoom.cboZoom = &box;
        view.resize(200, 200);
    }

    // Writes a TIFF whose pictures differ in width and colour: tiff(name, 3) gives 60x40, 61x40
    // and 62x40 at hues 0, 60 and 120. The hue must stay below 360, so six pictures are the limit.
    QString tiff(const QString& name, int pictures)
    {
        const QString path = temp.path(name);
        imaging::PageTiffWriter writer(path);
        for (int i = 0; i < pictures; ++i) {
            QImage image(60 + i, 40, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 60, 255, 255));
            writer.addImage(image);
        }
        writer.commit();
        return path;
    }

    // One disabled action makes this false, so it can prove that the moves are on but not that
    // they are all off. The single picture test therefore looks at the actions themselves.
    bool movesEnabled() const
    {
        return controls.mnuFirst->isEnabled() && controls.mnuLast->isEnabled() && controls.mnuNext->isEnabled()
               && controls.mnuPrevious->isEnabled();
    }

    TempDir temp;
    imaging::ImageEditView view;
    imaging::ThumbnailStrip thumbs;
    imaging::ImageAdmin admin;
    QComboBox box;
    AlbumMenuActions menuItems;
    PictureControls controls;
};

TEST_F(PictureDisplay, LoadsAPageIntoEveryControlAtTheDefaultZoom)
{
    short count = 0;
    // The picture starts at zoom 100 on a three picture file. The 24 passed here goes with palette
    // 3 below, while the single picture test passes 8 and gets palette 0.
    ASSERT_TRUE(Display_Image_File(controls, false, tiff("three.tif", 3), 4, 100, 24, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(view.Page(), 1);
    EXPECT_TRUE(view.ImageDisplayed());
    EXPECT_EQ(view.Zoom(), 100);
    EXPECT_TRUE(menuItems.mnu100->isChecked());
    EXPECT_EQ(view.ImagePalette(), 3);
    EXPECT_EQ(admin.Image(), view.Image());
    EXPECT_EQ(thumbs.Image(), view.Image());
    EXPECT_EQ(thumbs.ThumbCount(), 3);
    EXPECT_TRUE(thumbs.ThumbSelected(1));
    EXPECT_EQ(thumbs.ThumbCaption(), "Pic #");
    EXPECT_TRUE(movesEnabled());
}

TEST_F(PictureDisplay, OnePictureDisablesTheMovesAndFixedScaleShowsActualPercent)
{
    short count = 0;
    ASSERT_TRUE(Display_Image_File(controls, true, tiff("one.tif", 1), 0, 100, 8, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.Zoom(), 100);
    EXPECT_EQ(box.currentText(), "100%");
    EXPECT_FALSE(controls.mnuFirst->isEnabled());
    EXPECT_FALSE(controls.mnuNext->isEnabled());
    EXPECT_EQ(view.ImagePalette(), 0);
}

TEST_F(PictureDisplay, AFileThatCannotBeReadFails)
{
    // 7 is a count that no load here would give, so finding it afterwards shows that a failed load
    // leaves the caller's variable alone.
    short count = 7;
    QFile bad(temp.path("bad.tif"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    EXPECT_FALSE(Display_Image_File(controls, false, temp.path("bad.tif"), 4, 100, 24, count));
    EXPECT_EQ(count, 7);
}

// Another page replaces a scrolled picture: it shows from its top left and the scroll bars fit
// what is shown now. A picture that cannot be read leaves none. Scroll bars that stay as they
// were are not painted again.
TEST_F(PictureDisplay, AnotherPageShowsFromItsStartWithScrollBarsThatFitIt)
{
    const auto page = [&](const QString& name, QSize size) {
        const QString path = temp.path(name);
        imaging::PageTiffWriter writer(path);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        writer.addImage(image);
        writer.commit();
        return path;
    };
    QFile bad(temp.path("bad.tif"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // The size in content is what the scroll bars must span. An empty QSize is -1 by -1, so the
    // maximum worked out below is 0, which fits both a picture smaller than the viewport and no
    // picture.
    const struct {
        const char* what;
        QString next;
        bool shown;
        QSize content;
    } cases[] = {
        {"larger", page("larger.tif", {500, 400}), true, {500, 400}},
        {"smaller", page("smaller.tif", {50, 40}), true, {}},
        {"unreadable", temp.path("bad.tif"), false, {}},
    };
    const QString first = page("first.tif", {600, 300});
    // The view is shown so that its layout is real and the viewport has the size that the scroll
    // ranges are compared with.
    view.show();
    short count = 0;
    for (const auto& c : cases) {
        // Each case starts again from the 600x300 picture, because the case before it left another
        // picture or none in the view.
        ASSERT_TRUE(Display_Image_File(controls, false, first, 4, 100, 24, count)) << c.what;
        view.horizontalScrollBar()->setValue(150);
        view.verticalScrollBar()->setValue(50);
        // Without this check a scroll bar that never left 0 would make the later checks for 0 pass
        // for the wrong reason.
        ASSERT_EQ(view.horizontalScrollBar()->value(), 150) << c.what;
        EXPECT_EQ(Display_Image_File(controls, false, c.next, 4, 100, 24, count), c.shown) << c.what;
        EXPECT_EQ(view.ImageDisplayed(), c.shown) << c.what;
        EXPECT_EQ(view.horizontalScrollBar()->value(), 0) << c.what;
        EXPECT_EQ(view.verticalScrollBar()->value(), 0) << c.what;
        // The viewport is measured after the load, since scroll bars that come or go change its
        // size. With a viewport 185 wide, the 500 wide picture would give a maximum of 315.
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), std::max(0, c.content.width() - view.viewport()->width())) << c.what;
        EXPECT_EQ(view.verticalScrollBar()->maximum(), std::max(0, c.content.height() - view.viewport()->height())) << c.what;
    }
    ASSERT_TRUE(Display_Image_File(controls, false, first, 4, 100, 24, count));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(100);  // the bars shown again after the unreadable page are painted
    // The filters go in after the window has settled, so paints from the earlier loads are not
    // counted.
    PaintCount bar(view.horizontalScrollBar()), picture(view.viewport());
    ASSERT_TRUE(Display_Image_File(controls, false, page("same.tif", {600, 300}), 4, 100, 24, count));
    // A paint of the viewport proves that the new picture has been drawn. Only then does a count
    // of 0 on the scroll bar mean that it was left alone, and not that painting is still to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.count > 0; }, 120000));
    EXPECT_EQ(bar.count, 0);
}

TEST(PictureMoves, TargetsAndEdges)
{
    // Picture numbers start at 1, so a target of 0 means that there is nowhere to go: Next at 4 of
    // 4 and Previous at 1 of 4 both give 0 and do not wrap round.
    const struct {
        PictureMove move;
        int current, count;
        int target;
    } cases[] = {
        {PictureMove::First, 3, 4, 1},    {PictureMove::Last, 1, 4, 4},     {PictureMove::Next, 2, 4, 3},
        {PictureMove::Next, 4, 4, 0},     {PictureMove::Previous, 2, 4, 1}, {PictureMove::Previous, 1, 4, 0},
        {PictureMove::Same, 2, 4, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Picture_Move_Target(c.move, c.current, c.count, c.count), c.target)
            << int(c.move) << " at " << c.current;
    EXPECT_EQ(Move_Of_Direction(1), PictureMove::Previous);
    EXPECT_EQ(Move_Of_Direction(2), PictureMove::Next);
    // 9 is neither of the two directions above and gives the move that stays on the current
    // picture.
    EXPECT_EQ(Move_Of_Direction(9), PictureMove::Same);
}

TEST(PicturePanels, TextsOfTheShownPicture)
{
    PicturePanelTexts t = Picture_Panel_Texts(2, 5, 640, 480, "/home/me/pics/beach.jpg", true, "notes.txt");
    EXPECT_EQ(t.files, "Pic: 2/5 ");
    EXPECT_EQ(t.others, "W=640 : H=480 ");
    EXPECT_EQ(t.cords, "Src=beach.jpg ");
    EXPECT_EQ(t.writeUp, "Attach=notes.txt");
    // A count of 0 is shown as 1/1, an empty source leaves a single space, and the attachment name
    // is dropped when the flag is false even though a name is passed.
    t = Picture_Panel_Texts(1, 0, 1, 1, "", false, "notes.txt");
    EXPECT_EQ(t.files, "Pic: 1/1 ");
    EXPECT_EQ(t.cords, " ");
    EXPECT_EQ(t.writeUp, "");
}

TEST(PictureDates, KeptAsIsoAndShownInTheAlbumFormat)
{
    // The format is a global that other tests share, so it is put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early.
    const QString before = gstrAlbumDate_Format;
    gstrAlbumDate_Format = "dd/mm/yyyy";
    EXPECT_EQ(Picture_Date_Text(QDateTime(QDate(2001, 7, 14), QTime(0, 0))), "2001-07-14");
    EXPECT_EQ(Picture_Date_Text(QDateTime()), "");
    // Only the day at the front and the year at the end are checked, which leaves the separator
    // open.
    EXPECT_TRUE(Picture_Date_Caption("2001-07-14").endsWith("2001"));
    EXPECT_TRUE(Picture_Date_Caption("2001-07-14").startsWith("14"));
    // A text that is no full date gives an empty caption, as an empty text does.
    EXPECT_EQ(Picture_Date_Caption("7"), "");
    EXPECT_EQ(Picture_Date_Caption(""), "");
    gstrAlbumDate_Format = before;
}

}  // namespace
