// The album window laid out on screen: panes where the twips layout puts them, dragging a splitter
// with the mouse, and View and Options choices that survive closing and reopening the album.

#include <QColor>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include "AlbumWindowFixture.h"
#include "album/pages/ButtonBlock.h"
#include "album/pages/PaneLayout.h"
#include "album/pages/frm_Dlg_ThumbSize.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "mainwin/CommonDialog.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/Twips.h"
#include "support/LogCapture.h"
#include "support/Modal.h"

namespace {

// Layout positions are held in twips while widgets stand at whole pixels, so expected geometry
// goes through the program's own conversion. Comparisons can then be exact where the layout
// converts the same twips value; where rounded parts are added up, the tests allow a pixel.
int px(double twips) { return ui::twipsToPixelsX(twips); }
int py(double twips) { return ui::twipsToPixelsY(twips); }

// A splitter position lives in three places that can differ: the album's database, the session's
// settings and the geometry on screen. The tests check them separately.
class LayoutWindow : public AlbumWindowTest {
protected:
    // Reads from the album's database, not from the session's settings, so a test can tell a value
    // that was written from one merely held in memory. The column name is spliced into the SQL
    // because a placeholder can stand for a value but not for an identifier; the key is bound.
    QVariant storedValue(const QString& key, const char* column)
    {
        return album().Scalar(QString("SELECT %1 FROM application_property WHERE property_name = ?").arg(column), {key});
    }
    // Runs even when an ASSERT ends a test early. An answerer may hold references to a test's
    // local variables, so it must not stay installed for the next test.
    ~LayoutWindow() override { CommonDialog::setAnswerer({}); }

    // Closes the window and opens the album again the way the album opener does.
    Frm_Pictures_Tif* reopen(Frm_Pictures_Tif* w)
    {
        // The old window is gone after this, so a caller has to take the returned pointer in place
        // of its own. The check inside is an EXPECT because a function with a return value cannot
        // use ASSERT.
        w->mnuExit_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
        reopenAlbum();
        return openWindow();
    }

    // A point of the window's own surface (no control under it) at these twips.
    static QPoint surface(Frm_Pictures_Tif* w, double x, double y)
    {
        // childAt passes over hidden widgets, so a point counts as free when nothing visible
        // covers it. A failed check is recorded and the point is still returned. Points meant to
        // lie over a pane, such as 6000 twips across during a drag, are built without this helper.
        const QPoint p(px(x), py(y));
        EXPECT_EQ(w->childAt(p), nullptr) << "a control lies at " << x << "," << y;
        return p;
    }

    // Moves the mouse there without a button; a move to where it already is never arrives.
    static void hover(QWidget* w, const QPoint& p)
    {
        QTest::mouseMove(w, p + QPoint(1, 1));
        QTest::mouseMove(w, p);
    }
};

}  // namespace

TEST_F(LayoutWindow, PanesStandWhereTheLayoutPutsThem)
{
    makeAlbum({{"000001", "Beach", "2024-07-01", "Sand", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // A new album: layout 2, picture and thumbnails, details and picture toolbar shown; the
    // stored splitters 3050 and 3500 are raised to 3400 and kept at 3500.
    EXPECT_EQ(w->Layout_Metrics().mintPaneLeft, 3414);
    EXPECT_EQ(w->Layout_Metrics().mlngMinSplitterX, 2644);
    // QRect's bottom() is the last row inside the box, so adding 1 gives the first row beneath it;
    // the panes begin 24 twips below that.
    const int C = w->Controls().Txt_AlbumTitle->geometry().bottom() + 1 + py(24);
    // The splitter at 3400 twips is the middle of a band 28 twips wide: the left column ends at
    // 3400 - 14 = 3386 and the picture side starts at 3400 + 14 = 3414.
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(3414));
    EXPECT_EQ(w->Controls().FramePicDetails->x(), px(3414));
    EXPECT_EQ(w->Controls().ImgEdit1->y(), w->Controls().FramePicDetails->geometry().bottom() + 1);
    EXPECT_EQ(w->Controls().FrameDetails->geometry().left(), px(24));
    EXPECT_EQ(w->Controls().FrameDetails->geometry().right() + 1, px(3386));
    EXPECT_NEAR(w->Controls().FrameDetails->y(), C, 1);
    // The same band lies around the horizontal splitter at 3500: the details end at 3486 and the
    // thumbnails start at 3514.
    EXPECT_EQ(w->Controls().FrameDetails->geometry().bottom() + 1, py(3486));
    EXPECT_EQ(w->Controls().ImgThumbnail1->y(), py(3514));
    EXPECT_EQ(w->Controls().ImgThumbnail1->geometry().right() + 1, px(3386));
    // The picture ends where the picture toolbar's column begins, less margin and border.
    EXPECT_TRUE(w->Controls().Toolbar2->isVisible());
    // The 24 twips are turned into pixels without rounding here, so a difference of one pixel is
    // allowed.
    EXPECT_NEAR(w->Controls().ImgEdit1->geometry().right() + 1, w->Controls().Toolbar2->x() - 24.0 / ui::twipsPerPixelX(), 1);
    EXPECT_EQ(w->Controls().cboZoom->geometry().right() + 1, w->width());
    EXPECT_EQ(w->Label_Title()->text(), "Page Title:");
    EXPECT_FALSE(w->Controls().LineMoverV->isVisible());
    EXPECT_FALSE(w->Controls().LineMoverH->isVisible());
    // Thumbnails take the album's size, kept within 50..500 pixels.
    EXPECT_EQ(w->Controls().ImgThumbnail1->ThumbWidth(), 82);
    EXPECT_EQ(w->Controls().ImgThumbnail1->ThumbHeight(), 50);

    // A resize lays the window out again.
    const int pictureWidth = w->Controls().ImgEdit1->width();
    main().resize(main().width() + 150, main().height());
    QCoreApplication::processEvents();
    // The whole gain of 150 pixels goes to the picture, because the splitter is measured from the
    // left edge and the left column keeps its width.
    EXPECT_EQ(w->Controls().ImgEdit1->width(), pictureWidth + 150);
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(3414));
}

TEST_F(LayoutWindow, DraggingTheSplitterMovesThePanesAndStoresThePosition)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // At 5000 twips down the pointer is well below the horizontal splitter at 3500, so only the
    // vertical band can be met; 3405 lies inside its 3386 to 3414.
    const double y = 5000;

    // Hovering the band between the left column and the picture shows the west-east pointer.
    hover(w, surface(w, 3405, y));
    EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);

    // The press alone already hides the panes and shows the mover line, before any movement.
    QTest::mousePress(w, Qt::LeftButton, {}, surface(w, 3405, y));
    EXPECT_TRUE(w->Controls().LineMoverV->isVisible());
    EXPECT_FALSE(w->Controls().ImgEdit1->isVisible());
    EXPECT_FALSE(w->Controls().ImgThumbnail1->isVisible());
    EXPECT_FALSE(w->Controls().FrameDetails->isVisible());

    QTest::mouseMove(w, QPoint(px(6000), py(y)));
    EXPECT_EQ(w->Controls().LineMoverV->x(), px(6000));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(px(6000), py(y)));

    EXPECT_FALSE(w->Controls().LineMoverV->isVisible());
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible());
    EXPECT_TRUE(w->Controls().FrameDetails->isVisible());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // The mouse works in whole pixels, so 6000 twips come back within one pixel's worth of 6000.
    // The value read back, not 6000, is therefore the base for the checks that follow.
    const qint32 stored = storedValue("LineMover_Xcord", "value_long").toInt();
    EXPECT_NEAR(stored, 6000, ui::twipsPerPixelX());
    EXPECT_EQ(w->Session().Settings().lineMoverXcord, stored);
    // Dragging the vertical splitter leaves the horizontal position as it was.
    EXPECT_EQ(storedValue("LineMoverH_Ycord", "value_long").toInt(), 3500);
    EXPECT_EQ(w->Layout_Metrics().mintPaneLeft, stored + 14);
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(stored + 14));
    EXPECT_EQ(w->Controls().FrameDetails->geometry().right() + 1, px(stored - 14));

    // The album opens with the splitter where it was left.
    w = reopen(w);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Layout_Metrics().mintPaneLeft, stored + 14);
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(stored + 14));
}

TEST_F(LayoutWindow, ASplitterPositionTheAlbumCannotStoreSaysSoAndPutsThePanesBack)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // From here on an UPDATE of application_property fails while SELECT still works, so the stored
    // values can be read afterwards. The trigger is made after the window has opened, to leave the
    // opening undisturbed.
    album().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Drops messages from before the drag, as the check below compares the whole list.
    messages.asked.clear();

    QTest::mousePress(w, Qt::LeftButton, {}, surface(w, 3405, 5000));
    QTest::mouseMove(w, QPoint(px(6000), py(5000)));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(px(6000), py(5000)));

    // A release stores both splitter positions, yet the failure is told once: the list must hold
    // this one prompt.
    EXPECT_EQ(messages.prompts(), QStringList{"The setting could not be saved; it stays as it was."});
    // Settings and database keep the stored 3050, while the panes return to 3414: the layout
    // raises 3050 to 3400 and adds the 14 of the band.
    EXPECT_EQ(w->Session().Settings().lineMoverXcord, 3050);
    EXPECT_EQ(storedValue("LineMover_Xcord", "value_long").toInt(), 3050);
    EXPECT_EQ(w->Layout_Metrics().mintPaneLeft, 3414);
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(3414));
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible());
    EXPECT_FALSE(w->Controls().LineMoverV->isVisible());
}

TEST_F(LayoutWindow, DraggingTheHorizontalSplitterKeepsItWithinItsLimits)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // mlngMinSplitterY is measured up from the bottom of the window in twips, so the lower limit
    // is the height in twips less that value.
    const double scaleHeight = w->height() * ui::twipsPerPixelY();

    // Layout 2: the band above the thumbnails, left of the vertical band.
    QTest::mousePress(w, Qt::LeftButton, {}, surface(w, 1000, 3495));
    ASSERT_TRUE(w->Controls().LineMoverH->isVisible());
    // Two pixels above the window's bottom edge is beyond the limit, so the mover line has to stop
    // short of the pointer.
    QTest::mouseMove(w, QPoint(px(1000), w->height() - 2));
    EXPECT_NEAR(w->Controls().LineMoverH->y(), py(scaleHeight - w->Layout_Metrics().mlngMinSplitterY), 1);
    QTest::mouseMove(w, QPoint(px(1000), py(500)));
    EXPECT_EQ(w->Controls().LineMoverH->y(), py(3000));  // the minimum, then the floor
    // Released with the pointer still at 500 twips, the limited position is what gets stored:
    // 3000, with the thumbnails starting 14 below it at 3014.
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(px(1000), py(500)));
    EXPECT_EQ(storedValue("LineMoverH_Ycord", "value_long").toInt(), 3000);
    EXPECT_EQ(w->Controls().ImgThumbnail1->y(), py(3014));
}

TEST_F(LayoutWindow, AnyButtonReleaseEndsADragAndBringsThePanesBack)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, {}, surface(w, 3405, 5000));
    QTest::mouseMove(w, QPoint(px(5000), py(5000)));
    // The drag began with the left button, but a release of the right one ends it too, and stores
    // the position reached.
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(px(5000), py(5000)));

    EXPECT_FALSE(w->Pane_Layout()->dragging());
    EXPECT_FALSE(w->Controls().LineMoverV->isVisible());
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible());
    EXPECT_TRUE(w->Controls().ImgThumbnail1->isVisible());
    EXPECT_EQ(w->Controls().ImgEdit1->x(), px(w->Layout_Metrics().mintPaneLeft));
    EXPECT_NEAR(storedValue("LineMover_Xcord", "value_long").toInt(), 5000, ui::twipsPerPixelX());
    // Moving on afterwards moves nothing.
    QTest::mouseMove(w, QPoint(px(7000), py(5000)));
    // The pane still starts at about 5000 + 14 = 5014 and not near 7014, so the move after the
    // release was not taken as part of the drag.
    EXPECT_NEAR(w->Layout_Metrics().mintPaneLeft, 5014, ui::twipsPerPixelX());
}

TEST_F(LayoutWindow, NoDragOutsideBrowsing)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    w->Toolbar1_ButtonClick(QStringLiteral("PenTip"));
    // Mode 4 is browsing and PenTip switches to mode 1, editing. The point that starts a drag
    // while browsing must now show no splitter pointer and start nothing.
    ASSERT_EQ(gintDB_Mode, 1);
    hover(w, surface(w, 3405, 5000));
    EXPECT_NE(w->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(w, Qt::LeftButton, {}, surface(w, 3405, 5000));
    EXPECT_FALSE(w->Pane_Layout()->dragging());
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible());
    QTest::mouseRelease(w, Qt::LeftButton, {}, surface(w, 3405, 5000));
    // Neither the press nor the release may write while editing. A click on the surface while
    // browsing would have stored the raised 3400 in place of 3050.
    EXPECT_EQ(storedValue("LineMover_Xcord", "value_long").toInt(), 3050);
    w->Save_Or_Cancel_Page(1);
}

TEST_F(LayoutWindow, AClickOffTheBandsStoresThePositionsAsTheyStand)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Press and release come at one point with no move between, so no new position is asked for.
    QTest::mouseClick(w, Qt::LeftButton, {}, surface(w, 3405, 3495 - 200));
    // The stored 3050 was raised to 3400 by the layout; the click stores what shows.
    EXPECT_EQ(storedValue("LineMover_Xcord", "value_long").toInt(), 3400);
    // The horizontal position was 3500 before the click as well, so only the vertical one shows
    // that something was stored.
    EXPECT_EQ(storedValue("LineMoverH_Ycord", "value_long").toInt(), 3500);
}

TEST_F(LayoutWindow, AClickOnAControlIsNotAClickOnTheSurface)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // A label takes no clicks of its own: Qt hands them on to the window. The label lies beneath
    // the picture toolbar, so that goes first.
    w->Controls().Toolbar2->hide();
    const QPoint onLabel = w->Controls().Label_Cord->geometry().center();
    // Confirms that the label is now the topmost control at its centre, so the click is one a user
    // could make.
    ASSERT_EQ(w->childAt(onLabel), w->Controls().Label_Cord);
    QTest::mouseClick(w->Controls().Label_Cord, Qt::LeftButton);
    // Still 3050: had the click counted as one on the surface, 3400 would have been written.
    EXPECT_EQ(storedValue("LineMover_Xcord", "value_long").toInt(), 3050);
}

TEST_F(LayoutWindow, PointerReturnsToDefaultOverThePanes)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Text put in beforehand, so that its clearing can be seen at the end.
    w->Controls().Label_Cord->setText("12x34");
    hover(w, surface(w, 3405, 5000));
    ASSERT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
    // The move goes to a child widget, yet it is the window's own pointer shape that has to be set
    // back.
    hover(w->Controls().FrameDetails, QPoint(5, 5));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    // The splitter pointer is brought back first; otherwise the second check would pass on the
    // arrow left by the first.
    hover(w, surface(w, 3405, 5000));
    ASSERT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
    // A scroll area gets its mouse events on the viewport, so the move is sent there and not to
    // the strip itself.
    hover(w->Controls().ImgThumbnail1->viewport(), QPoint(5, 5));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w->Controls().Label_Cord->text(), "");
}

TEST_F(LayoutWindow, ThumbnailsAloneFillThePaneInRows)
{
    makeAlbum({{"000001", "Beach", "", "", 5}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    w->Actions().mnuThumbnail->trigger();
    imaging::ThumbnailStrip* strip = w->Controls().ImgThumbnail1;
    ASSERT_EQ(strip->ThumbCount(), 5);
    // With room for more than six cells, five thumbnails must fit in one row. In a narrower strip
    // they could wrap rightly and still fail the checks below.
    ASSERT_GT(strip->viewport()->width(), 6 * strip->gridSize().width());

    // Starts at 1 because each thumbnail is compared with the one before it: the same top, and a
    // left edge beyond that one's right edge.
    for (int i = 1; i < 5; ++i) {
        const QRect before = strip->visualItemRect(strip->item(i - 1)), r = strip->visualItemRect(strip->item(i));
        EXPECT_EQ(r.top(), before.top()) << i;
        EXPECT_GT(r.left(), before.right()) << i;
    }
}

TEST_F(LayoutWindow, ViewChoicesSurviveClosingAndReopening)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // Choosing the view already ticked keeps it ticked (a menu click would untick it).
    w->Actions().mnuPageThumbnail->trigger();
    EXPECT_TRUE(w->Actions().mnuPageThumbnail->isChecked());
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible() && w->Controls().ImgThumbnail1->isVisible());

    w->Actions().mnuThumbnail->trigger();
    EXPECT_FALSE(w->Controls().ImgEdit1->isVisible());
    EXPECT_FALSE(w->Controls().FramePicDetails->isVisible());
    EXPECT_TRUE(w->Controls().ImgThumbnail1->isVisible());
    // A trigger flips the item: the details are shown at first, so this one hides them, and the
    // one after the reopening shows them again.
    w->Actions().mnuDetails->trigger();
    EXPECT_FALSE(w->Controls().FrameDetails->isVisible());
    EXPECT_EQ(w->Controls().ImgThumbnail1->x(), px(24));  // the thumbnails take the whole pane area
    w->Actions().mnuPageLayout1->trigger();
    EXPECT_EQ(storedValue("Layout", "value_long").toInt(), 1);

    // The new window has to set both its ticks and its visible panes from what the album stored,
    // as the window that held the choices is gone.
    w = reopen(w);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Actions().mnuThumbnail->isChecked());
    EXPECT_FALSE(w->Actions().mnuPageThumbnail->isChecked());
    EXPECT_FALSE(w->Actions().mnuDetails->isChecked());
    EXPECT_TRUE(w->Actions().mnuPageLayout1->isChecked());
    EXPECT_FALSE(w->Actions().mnuPageLayout2->isChecked());
    EXPECT_FALSE(w->Controls().ImgEdit1->isVisible());
    EXPECT_FALSE(w->Controls().FrameDetails->isVisible());
    EXPECT_TRUE(w->Controls().ImgThumbnail1->isVisible());
    EXPECT_EQ(w->Controls().ImgThumbnail1->x(), px(24));

    // One picture with details in layout 1: the details above, the picture below the splitter.
    w->Actions().mnuOnePage->trigger();
    w->Actions().mnuDetails->trigger();
    EXPECT_TRUE(w->Controls().ImgEdit1->isVisible());
    EXPECT_FALSE(w->Controls().ImgThumbnail1->isVisible());
    // In layout 1 the horizontal splitter at 3500 parts the details from the picture: the picture
    // side begins at 3514 with its own details strip, and the details pane ends at 3486.
    EXPECT_EQ(w->Controls().FramePicDetails->y(), py(3514));
    EXPECT_EQ(w->Controls().FrameDetails->geometry().bottom() + 1, py(3486));
    w = reopen(w);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Actions().mnuOnePage->isChecked());
    EXPECT_TRUE(w->Actions().mnuDetails->isChecked());
    EXPECT_FALSE(w->Controls().ImgThumbnail1->isVisible());
    EXPECT_EQ(w->Controls().FramePicDetails->y(), py(3514));
}

TEST_F(LayoutWindow, OptionChoicesSurviveClosingAndReopening)
{
    // The first page also has the earlier date, so it stays first once the pages are ordered by
    // date, and the date label can be checked against the same day before and after reopening.
    makeAlbum({{"000001", "Beach", "2024-07-01", "", 1}, {"000002", "Hills", "2025-01-01", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    w->Actions().mnuAskMe->trigger();
    w->Actions().mnuWriteDoc->trigger();
    w->Actions().mnuOrderByDate->trigger();
    QString asked;
    // Answers in place of the colour dialog. It writes to a local variable by reference, so it
    // must not outlive this test; it is replaced below and cleared by the fixture.
    CommonDialog::setAnswerer([&](const CommonDialog::Request& r) -> std::optional<QString> {
        asked = r.title;
        return QStringLiteral("#000000");  // black may be chosen
    });
    w->Actions().mnuThumbBgcolor->trigger();
    EXPECT_EQ(asked, "THUMBNAIL BACKGROUND COLOR");
    EXPECT_EQ(w->Controls().ImgThumbnail1->BackColor(), QColor(Qt::black));
    // An empty optional stands for a cancelled dialog; the caption colour must then keep its 0.
    CommonDialog::setAnswerer([](const CommonDialog::Request&) { return std::optional<QString>(); });
    w->Actions().mnuThumbCaptionColor->trigger();  // cancelled
    EXPECT_EQ(w->Session().Settings().thumbCaptionColor, 0);

    // Set up before the trigger, because the modal dialog holds up the trigger until it is closed.
    onNextModal([](QWidget* dialog) {
        auto* d = qobject_cast<frm_Dlg_ThumbSize*>(dialog);
        ASSERT_NE(d, nullptr);
        // Both 40 and 600 lie outside the 50 to 500 pixels a thumbnail may have. They are stored
        // as entered and limited when the album is opened again.
        d->Spin_Width->setValue(40);
        d->Spin_Height->setValue(600);
        QTest::mouseClick(d->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    w->Actions().mnuThumbSize->trigger();
    EXPECT_EQ(storedValue("Thumb_Width_Pixel", "value_long").toInt(), 40);
    EXPECT_EQ(storedValue("Thumb_Height_Pixel", "value_long").toInt(), 600);

    const QList<QAction*> formats = Date_Format_Menu_Items(w);
    ASSERT_EQ(formats.size(), 5);
    // The picture's date, kept as a date, shows in the new format too.
    w->Page().Set_Pic_Date(QStringLiteral("2024-03-09"));
    // The label is given the old format by hand, so the change of format has to rewrite it from
    // the page's date.
    w->Lbl_PicDate()->setText(QStringLiteral("03/09/2024"));
    formats[3]->trigger();  // "dd mmm, yyyy"
    // The expected texts are built after the trigger, so that they follow the format just chosen.
    EXPECT_EQ(w->Lbl_Date()->text(), Format_Album_Date(QDateTime(QDate(2024, 7, 1), QTime(0, 0))));
    EXPECT_EQ(w->Lbl_PicDate()->text(), Format_Album_Date(QDateTime(QDate(2024, 3, 9), QTime(0, 0))));
    // The page keeps its date in year-month-day form; the chosen format touches only the label.
    EXPECT_EQ(w->Page().Pic_Date(), "2024-03-09");
    EXPECT_EQ(w->Lbl_PicDate()->width(), px(Get_Date_Width("dd mmm, yyyy")));

    w = reopen(w);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Actions().mnuAskMe->isChecked());
    EXPECT_FALSE(w->Actions().mnuSaveAll->isChecked());
    EXPECT_TRUE(w->Actions().mnuWriteDoc->isChecked());
    EXPECT_TRUE(w->Actions().mnuOrderByDate->isChecked());
    EXPECT_EQ(w->Session().Settings().saveOption, 2);
    EXPECT_EQ(w->Session().Settings().orderBy, 2);
    EXPECT_EQ(gstrAlbumDate_Format, "dd mmm, yyyy");
    EXPECT_TRUE(Date_Format_Menu_Items(w)[3]->isChecked());
    EXPECT_EQ(w->Lbl_Date()->text(), Format_Album_Date(QDateTime(QDate(2024, 7, 1), QTime(0, 0))));
    EXPECT_EQ(w->Controls().ImgThumbnail1->BackColor(), QColor(Qt::black));
    // The stored 40 x 600 shows as 50 x 500, which the settings then hold.
    EXPECT_EQ(w->Controls().ImgThumbnail1->ThumbWidth(), 50);
    EXPECT_EQ(w->Controls().ImgThumbnail1->ThumbHeight(), 500);
    EXPECT_EQ(w->Session().Settings().thumbWidthPixel, 50);
    // The limiting is not written back: the database still holds 40 while the settings hold 50.
    EXPECT_EQ(storedValue("Thumb_Width_Pixel", "value_long").toInt(), 40);
}

// Runs PaneLayout on a bare widget without an album. The callback that supplies its inputs throws,
// and Arrange_Window must not let the exception out, which would fail the test.
TEST(PaneLayoutFailure, ALayoutThatFailsIsLoggedAndKeepsWhatItPlaced)
{
    QWidget frm;
    auto* picture = new QWidget(&frm);
    picture->setObjectName("ImgEdit1");
    picture->setGeometry(10, 20, 30, 40);
    AlbumProperties settings;
    PaneLayout panes(&frm, []() -> layout::LayoutInputs { throw std::runtime_error("no window state"); }, settings);
    // Set up before the call, so that the line it logs is caught.
    LogCapture log;
    panes.Arrange_Window();
    EXPECT_TRUE(log.logged("Album window not laid out: no window state")) << log.lines.join('\n').toStdString();
    EXPECT_EQ(picture->geometry(), QRect(10, 20, 30, 40));
}
