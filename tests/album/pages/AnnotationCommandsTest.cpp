// The album window's annotation and editing commands with the real window: marks drawn with the
// mouse and saved with the page, undo and redo across a turn, the clipboard, the tool ticks and
// the "Select" button, the right-click menu, hide, gray view and convert.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "AlbumWindowFixture.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pictures/frm_Dlg_BigPicture.h"
#include "platform/imaging/AnnotationDialogs.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "support/Modal.h"

namespace {

// These tests press the album window's real buttons and menu items, then read the result from the
// editing view, the window's state or the stored page. The helpers work in picture coordinates:
// `at` turns a picture point into a view point, and `drag` builds a mouse stroke from such points.
// `modifyPage` must run first where a test draws, because it opens the album, enters modifying and
// sets the zoom. `storedMarks` goes round the window and reads the marks from the TIFF held in the
// database row, so it shows what a page save really wrote.
class AnnotationWindowTest : public AlbumWindowTest {
protected:
    // A page of two pictures, being modified, shown at 400 percent.
    Frm_Pictures_Tif* modifyPage()
    {
        makeAlbum({{"000001", "Beach", "", "", 2}, {"000002", "Hills", "", "", 1}});
        Frm_Pictures_Tif* w = openWindow();
        if (!w)
            return nullptr;
        clickPage(w, "PenTip");
        w->Controls().ImgEdit1->SetZoom(400);
        return w;
    }
    static QWidget* port(Frm_Pictures_Tif* w) { return w->Controls().ImgEdit1->viewport(); }
    static QPoint at(Frm_Pictures_Tif* w, QPoint picture)
    {
        // The added (2, 2) aims at the middle of an enlarged pixel instead of its corner. With a
        // scale of 4, picture point (2, 12) lands at the origin plus (10, 50), well inside the 4
        // by 4 block, so rounding cannot move it to a neighbour.
        return (w->Controls().ImgEdit1->PictureOrigin() + QPointF(picture) * w->Controls().ImgEdit1->DisplayScale() + QPointF(2, 2)).toPoint();
    }
    static void drag(Frm_Pictures_Tif* w, QPoint from, QPoint to)
    {
        QTest::mousePress(port(w), Qt::LeftButton, {}, at(w, from));
        // Three moves let the view see a stroke and not a jump. From (2, 2) to (20, 5) they pass
        // (8, 3) and (14, 4), and the third is already at the end point, so the release adds no
        // further distance.
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(port(w), at(w, from + (to - from) * step / 3));
        QTest::mouseRelease(port(w), Qt::LeftButton, {}, at(w, to));
    }
    static QStringList ticked(Frm_Pictures_Tif* w)
    {
        QStringList on;
        // The result follows the order of the tool group, and it lists each ticked item, so two
        // ticks at once show up as a longer list.
        for (MenuItem item : AnnotationCommands::Tool_Group())
            if ((w->Actions().*item)->isChecked())
                on << (w->Actions().*item)->objectName();
        return on;
    }
    imaging::MarkList storedMarks(const QString& key, int picture)
    {
        // Asking through `album()` works both while the window holds the album and after it has
        // closed, when the fixture's own handle is used.
        const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = ?", {key}).toLongLong();
        const QString stored = temp.path("stored.tif");
        EXPECT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, stored));
        // Pictures are counted from 1 here, so 1 is the first picture of the page.
        return imaging::PictureFile(stored).marks(picture);
    }
};

}  // namespace

TEST_F(AnnotationWindowTest, MarksDrawnWithTheMouseAreSavedWithThePageAndComeBackAfterReopening)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    const char* const items[] = {"mnuFreehand", "mnuHilight", "mnuStraightLine", "mnuHollowRect", "mnuFillRect"};
    int y = 2;
    // Each stroke starts 5 rows below the last, at y = 2, 7, 12, 17 and 22. The lowest ends at 25,
    // still inside the picture's 30 rows.
    for (const char* item : items) {
        w->Run_Menu_Command(menuItem(w, QLatin1String(item)));
        drag(w, {2, y}, {20, y + 3});
        y += 5;
    }
    for (const char* item : {"mnuTypedText", "mnuAttachNote"}) {
        w->Run_Menu_Command(menuItem(w, QLatin1String(item)));
        drag(w, {24, 2}, {38, 12});
        // The text editor is a child of the view's viewport and appears once the box has been
        // dragged. Ctrl+Return finishes it and turns the typed words into the mark's text.
        auto* editor = port(w)->findChild<QPlainTextEdit*>(QStringLiteral("AnnotationTextEditor"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QLatin1String(item));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    }
    QFile words(temp.path("words.txt"));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("from a file");
    words.close();
    // This stands in for the file dialog. It refers to the local `words`, which has to stay alive
    // while the command may ask for a file, and which was closed above so that its text is on
    // disk.
    w->Controls().ImgEdit1->chooseTextFile = [&](QWidget*) { return words.fileName(); };
    w->Run_Menu_Command(w->Actions().mnuTextFromFile);
    drag(w, {24, 14}, {38, 20});
    // The answer has to be arranged before the command runs, because the stamp dialog is modal and
    // the command does not return until it is closed. The click afterwards places the stamp.
    onNextModal([](QWidget* d) { qobject_cast<imaging::RubberStampDialog*>(d)->accept(); });
    w->Run_Menu_Command(w->Actions().mnuStamp);
    QTest::mouseClick(port(w), Qt::LeftButton, {}, at(w, {24, 22}));
    const imaging::MarkList drawn = w->Controls().ImgEdit1->Marks();
    // Five dragged shapes, two typed texts, one text from a file and one stamp make 9, in the
    // order drawn. Index 2 is therefore the straight line, which began at y = 2 + 2 * 5 = 12, and
    // index 8 is the stamp.
    ASSERT_EQ(drawn.size(), 9);
    EXPECT_EQ(drawn.at(2).points, (QList<QPoint>{{2, 12}, {20, 15}}));
    EXPECT_EQ(drawn.at(5).text, "mnuTypedText");
    EXPECT_EQ(drawn.at(7).text, "from a file");
    EXPECT_EQ(drawn.at(8).kind, imaging::MarkKind::RubberStamp);

    clickPage(w, "ThumsUp");
    EXPECT_EQ(main().PanelText("Comments"), "Saved");
    // Whole marks are compared, so a field lost on the way through the TIFF fails here and not
    // just a wrong count.
    EXPECT_EQ(storedMarks("000001", 1), drawn);

    // Closed and opened again: the marks are back on their picture.
    gblnEndingProgram = true;
    w->mnuExit_Click();
    QCoreApplication::processEvents();
    gblnEndingProgram = false;
    // The first window's session took the database handle by move, so the file must be opened
    // again before another session can be made.
    reopenAlbum();
    w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Controls().ImgEdit1->Marks(), drawn);
}

TEST_F(AnnotationWindowTest, UndoAndRedoReachAcrossARotationAndTheTurnIsSaved)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    w->Controls().ImgEdit1->AddMark(imaging::AnnotationMark{imaging::MarkKind::HollowRectangle, {}, QRect(1, 1, 10, 5)});
    clickPicture(w, "RotateRight");
    EXPECT_EQ(w->Controls().ImgEdit1->ImageWidth(), 30);
    // The picture is 40 by 30. Turned right, the mark's new left edge is 30 - 1 - 5 = 24, its new
    // top is the old left edge, 1, and its width and height change places.
    EXPECT_EQ(w->Controls().ImgEdit1->Marks().front().rect, QRect(24, 1, 5, 10));
    // One undo takes back the turn alone: the mark, added before it, is still there with its old
    // rectangle.
    w->Run_Menu_Command(w->Actions().mnuUndo);
    EXPECT_EQ(w->Controls().ImgEdit1->ImageWidth(), 40);
    EXPECT_EQ(w->Controls().ImgEdit1->Marks().front().rect, QRect(1, 1, 10, 5));
    w->Run_Menu_Command(w->Actions().mnuRedo);
    // The flip is applied on top of the redone turn, so the saved picture has to carry both steps.
    w->Run_Menu_Command(w->Actions().mnuFlip);
    EXPECT_TRUE(w->Controls().ImgEdit1->ImageModified());

    // Another picture commits this one; the page save stores it.
    w->Run_Menu_Command(w->Actions().mnuNext);
    EXPECT_TRUE(w->Page().Pictures_Changed());
    clickPage(w, "ThumsUp");
    const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
    ASSERT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, temp.path("saved.tif")));
    const imaging::PictureFile saved(temp.path("saved.tif"));
    // Width and height are exchanged by the turn, and the flip leaves them alone.
    EXPECT_EQ(saved.pageInfo(1).size, QSize(30, 40));
    // The flip runs top to bottom in a picture now 40 high. The mark's top goes from 1 to 40 - 1 -
    // 10 = 29, while its left edge stays at 24.
    EXPECT_EQ(saved.marks(1).front().rect, QRect(24, 29, 5, 10));
}

TEST_F(AnnotationWindowTest, OnlyPictureOfAPageIsSavedLikeAnyOther)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    w->Controls().ImgEdit1->AddMark(imaging::AnnotationMark{imaging::MarkKind::FilledRectangle, {}, QRect(1, 1, 4, 4)});
    // With a single picture there is no move to a neighbour that could commit the mark first, so
    // the page save has to take in the pending edit by itself.
    clickPage(w, "ThumsUp");
    EXPECT_EQ(storedMarks("000001", 1).size(), 1);
}

TEST_F(AnnotationWindowTest, CutAndPasteGoThroughTheSystemClipboard)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    // The box covers pixels 2 to 7 both ways, inside the band dragged from (0, 0) to (12, 12). Its
    // blue differs from the red picture, which the pixel checks at the end rely on.
    const imaging::AnnotationMark box{imaging::MarkKind::FilledRectangle, {}, QRect(2, 2, 6, 6), Qt::blue};
    w->Controls().ImgEdit1->AddMark(box);
    w->Run_Menu_Command(w->Actions().mnuSelectPointer);
    drag(w, {0, 0}, {12, 12});  // a rubber band round the mark
    EXPECT_TRUE(w->Annotation().State().mblnSelectionDrawn);
    clickPicture(w, "Cut");
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 0);
    // The mark travels in its own clipboard format, not as an image, so that it can come back as
    // an editable mark.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(imaging::kMarksMimeType));
    clickPicture(w, "Paste");
    EXPECT_FALSE(w->Annotation().State().mblnSelectionDrawn);
    // The pasted mark equals the cut one in place and colour too, so pasting does not shift it.
    EXPECT_EQ(w->Controls().ImgEdit1->Marks(), imaging::MarkList{box});

    // An area: Delete takes it away and keeps nothing on the clipboard.
    drag(w, {20, 10}, {30, 20});
    w->Run_Menu_Command(w->Actions().mnuDelete);
    // Pixel (25, 15) is the middle of the dragged area and away from the box. It was red and must
    // now be white.
    EXPECT_EQ(w->Controls().ImgEdit1->RenderPicture(false).pixelColor(25, 15), QColor(Qt::white));
    const QMimeData* left = QApplication::clipboard()->mimeData();
    // The clipboard may hand back no data object at all, which counts as holding no image.
    EXPECT_TRUE(!left || !left->hasImage());

    // Copy Picture: the whole picture, from its first pixel.
    w->Run_Menu_Command(w->Actions().mnuCopyPage);
    const QImage whole = QApplication::clipboard()->image();
    // The size is the picture's own 40 by 30, although the view shows it at 400 percent.
    EXPECT_EQ(whole.size(), QSize(40, 30));
    EXPECT_EQ(whole.pixelColor(0, 0), QColor(Qt::red));
    // The marks are drawn into the copy: (4, 4) lies inside the blue box, while (0, 0) outside it
    // keeps the picture's red.
    EXPECT_EQ(whole.pixelColor(4, 4), QColor(Qt::blue));
}

TEST_F(AnnotationWindowTest, OneToolIsTickedAndTheSelectButtonFollowsThePointer)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    QAction* select = w->Toolbars().Picture_Button("Select");
    // The rows form a sequence, each starting from the state the one before left. "Select" depends
    // on this: clicked while pressed it gives tool 1, clicked while released it gives tool 0.
    const struct {
        const char* command;  // a menu item, or "Select" for the toolbar button
        short tool;
        const char* tickedItem;
        bool selectPressed;
        // The pointer goes with the tool: 1 for tool 1, and 2 for the other tools tried here.
        int pointer;
    } steps[] = {
        {"mnuSelectPointer", 0, "mnuSelectPointer", true, 2},
        {"mnuTypedText", 7, "mnuTypedText", true, 2},  // the button keeps its look
        {"Select", 1, "mnuNoTool", false, 1},          // any tool but 1: No Tool
        {"Select", 0, "mnuSelectPointer", true, 2},
        {"mnuFreehand", 2, "mnuFreehand", true, 2},
        {"mnuNoTool", 1, "mnuNoTool", false, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        if (QLatin1String(s.command) == QLatin1String("Select"))
            clickPicture(w, "Select");
        else
            w->Run_Menu_Command(menuItem(w, QLatin1String(s.command)));
        EXPECT_EQ(w->Annotation().State().mintAnnotationTool, s.tool);
        // The window's own record and the view's tool are checked separately, since they are two
        // copies that have to agree.
        EXPECT_EQ(w->Controls().ImgEdit1->SelectedTool(), s.tool);
        EXPECT_EQ(ticked(w), QStringList{s.tickedItem});
        EXPECT_EQ(select->isChecked(), s.selectPressed);
        EXPECT_EQ(w->Controls().ImgEdit1->MousePointer(), s.pointer);
    }
    // A stamp after Freehand: the stamp ticked, the tool code kept.
    w->Run_Menu_Command(w->Actions().mnuFreehand);
    onNextModal([](QWidget* d) { qobject_cast<imaging::RubberStampDialog*>(d)->accept(); });
    w->Run_Menu_Command(w->Actions().mnuStamp);
    EXPECT_EQ(ticked(w), QStringList{"mnuStamp"});
    // The code 2 is left over from Freehand. While a stamp is in use, the tick and not the tool
    // code tells what is active.
    EXPECT_EQ(w->Annotation().State().mintAnnotationTool, 2);

    // The palette: shown and hidden by the button; closed by the user, the tick goes.
    clickPicture(w, "Annotation");
    EXPECT_TRUE(w->Annotation().State().mblnToolPaletteShown);
    EXPECT_TRUE(w->Actions().mnuShowTools->isChecked());
    EXPECT_TRUE(w->Toolbars().Picture_Button("Annotation")->isChecked());
    // A choice made on the palette has to travel back to the window, so both its tool code and its
    // menu tick are checked.
    QTest::mouseClick(w->Controls().ImgEdit1->ToolPalette()->button(5), Qt::LeftButton);
    EXPECT_EQ(w->Annotation().State().mintAnnotationTool, 5);
    EXPECT_EQ(ticked(w), QStringList{"mnuHollowRect"});
    // Closing the palette directly goes round the toolbar button, so the window must hear of it
    // from the palette to clear its flag and tick.
    w->Controls().ImgEdit1->ToolPalette()->close();
    EXPECT_FALSE(w->Annotation().State().mblnToolPaletteShown);
    EXPECT_FALSE(w->Actions().mnuShowTools->isChecked());
    clickPicture(w, "Annotation");
    clickPage(w, "ThumsDn");  // browsing closes it
    EXPECT_FALSE(w->Annotation().State().mblnToolPaletteShown);
    EXPECT_FALSE(w->Controls().ImgEdit1->ToolPalette()->isVisible());
}

TEST_F(AnnotationWindowTest, RightClickShowsTheEditMenuOnlyWithMarksOrASelectionWhileEditing)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QMenu* edit = w->Actions().mnuEdit->menu();
    int shown = 0;
    bool copyPictureHidden = false;
    // The menu is looked at as it comes up and closed from its own loop.
    QObject::connect(edit, &QMenu::aboutToShow, edit, [&] {
        ++shown;
        // Visibility is read while the menu is coming up, because both items are shown again once
        // it has closed.
        copyPictureHidden = !w->Actions().mnuCopyPage->isVisible() && !w->Actions().mnuSep17->isVisible();
        // The menu runs its own event loop inside the right click. The zero timer fires in that
        // loop and closes the menu; without it the click would not return.
        QTimer::singleShot(0, edit, &QMenu::close);
    });
    const auto rightClick = [&] { QTest::mouseClick(port(w), Qt::RightButton, {}, at(w, {5, 5})); };
    // The mark is added before modifying starts, so the first right click has a mark but no edit
    // mode, and the refusal can come from the mode alone.
    w->Controls().ImgEdit1->AddMark(imaging::AnnotationMark{imaging::MarkKind::HollowRectangle, {}, QRect(1, 1, 4, 4)});
    rightClick();  // browsing
    EXPECT_EQ(shown, 0);
    clickPage(w, "PenTip");
    // Undo removes the mark, leaving edit mode as the single condition met for the next click.
    w->Run_Menu_Command(w->Actions().mnuUndo);
    rightClick();  // modifying, without marks or a selection
    EXPECT_EQ(shown, 0);
    // Setting the flag directly stands for a drawn selection and keeps a real drag out of the
    // test.
    w->Annotation().State().mblnSelectionDrawn = true;
    rightClick();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(copyPictureHidden);
    // The items were hidden just for the right click. In the menu bar, which shares this menu,
    // they must be back.
    EXPECT_TRUE(w->Actions().mnuCopyPage->isVisible());
    EXPECT_TRUE(edit->actions().contains(w->Actions().mnuCopyPage));
}

TEST_F(AnnotationWindowTest, HideScaleToGrayAndConvert)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    QAction* hide = w->Actions().mnuHideAnnotation;
    w->Run_Menu_Command(w->Actions().mnuHideAnnotation);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(w->Controls().ImgEdit1->AnnotationsShown());
    // Burn in is tied to the marks being in view, so it goes off with them and comes back with
    // them below.
    EXPECT_FALSE(w->Actions().mnuBurnIn->isEnabled());
    w->Run_Menu_Command(w->Actions().mnuHideAnnotation);
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(w->Controls().ImgEdit1->AnnotationsShown());
    EXPECT_TRUE(w->Actions().mnuBurnIn->isEnabled());

    // Convert writes the shown picture into the page's file and marks the pictures changed.
    w->Controls().ImgEdit1->RotateLeft();
    // The flag is cleared after the turn, so finding it set below can come from the convert
    // command alone.
    w->Page().Set_Pictures_Changed(false);
    w->Run_Menu_Command(w->Actions().mnuConvert);
    EXPECT_TRUE(w->Page().Pictures_Changed());
    EXPECT_FALSE(w->Controls().ImgEdit1->ImageModified());
    // The size is read from the page's temporary file, without a page save: 40 by 30 turned left
    // is 30 by 40.
    EXPECT_EQ(imaging::PictureFile(w->Page().Temp_Tiff_File()).pageInfo(1).size, QSize(30, 40));

    // Gray while browsing; modifying shows colour again.
    clickPage(w, "ThumsDn");
    QAction* gray = w->Actions().mnuScaleToGray;
    w->Run_Menu_Command(w->Actions().mnuScaleToGray);
    EXPECT_TRUE(gray->isChecked());
    EXPECT_EQ(w->Controls().ImgEdit1->DisplayScaleAlgorithm(), 2);
    clickPage(w, "PenTip");
    EXPECT_FALSE(gray->isChecked());
    // Entering modifying undoes the gray choice in both places, the tick and the view's setting,
    // which goes from 2 back to 0.
    EXPECT_EQ(w->Controls().ImgEdit1->DisplayScaleAlgorithm(), 0);
}

TEST_F(AnnotationWindowTest, HideAnnotationIsOfferedOnEveryPageShownAndBurnInOnlyWhileEditingMarksInView)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}, {"000003", "Lake", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QAction* hide = w->Actions().mnuHideAnnotation;
    QAction* burnIn = w->Actions().mnuBurnIn;
    imaging::ImageEditView* view = w->Controls().ImgEdit1;
    imaging::AnnotationMark mark;
    mark.kind = imaging::MarkKind::HollowRectangle;
    mark.rect = QRect(3, 3, 10, 8);

    // From a picture without marks to pictures with them, both ways.
    for (const char* move : {"Next7", "Next7", "Prev7"}) {
        clickPage(w, move);
        view->AddMark(mark);
        EXPECT_TRUE(hide->isEnabled()) << move;
        hide->trigger();
        EXPECT_TRUE(hide->isChecked()) << move;
        EXPECT_FALSE(view->AnnotationsShown()) << move;
        EXPECT_FALSE(burnIn->isEnabled()) << move;
        hide->trigger();
        EXPECT_TRUE(view->AnnotationsShown()) << move;
        // Marks are in view again and Burn in is still off, so here browsing is what blocks it.
        // The check above could not tell the two reasons apart.
        EXPECT_FALSE(burnIn->isEnabled()) << move;
    }

    // Marks hidden while browsing stay hidden into Modify: Burn in waits until they show.
    hide->trigger();
    clickPage(w, "PenTip");
    // Mode 1 is modifying. The checks below mean nothing outside it, so the test stops here if the
    // page did not enter it.
    ASSERT_EQ(gintDB_Mode, 1);
    EXPECT_FALSE(burnIn->isEnabled());
    hide->trigger();
    EXPECT_TRUE(view->AnnotationsShown());
    EXPECT_TRUE(burnIn->isEnabled());
}

// Two lines of text, one above the other, turned with their picture and saved: in the Large View
// each is still drawn inside its own box, and the view's buttons show their whole captions.
TEST_F(AnnotationWindowTest, TextsTurnedWithTheirPictureStayApartInTheLargeView)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // The boxes fill rows 2 to 11 and 14 to 23. A quarter turn makes columns of them with two free
    // pixels between, so they must not meet afterwards.
    for (const int top : {2, 14}) {
        imaging::AnnotationMark text;
        text.kind = imaging::MarkKind::TypedText;
        text.rect = QRect(4, top, 32, 10);
        text.text = QStringLiteral("Hello there");
        text.fontPointSize = 4;
        w->Controls().ImgEdit1->AddMark(text);
    }
    w->Actions().mnuRight->trigger();
    clickPage(w, "ThumsUp");
    ASSERT_EQ(main().PanelText("Comments"), "Saved");

    imaging::MarkList shown;
    QStringList cut;
    onNextModal([&](QWidget* dialog) {
        auto* view = qobject_cast<frm_Dlg_BigPicture*>(dialog);
        ASSERT_NE(view, nullptr);
        // The marks are copied out because the dialog and its view are not to be used after the
        // click that opened them returns.
        shown = view->ImgEdit1->Marks();
        // A button narrower than its size hint would clip its caption. The captions are collected
        // so that a failure names them.
        for (const QPushButton* b : {view->CmdPrevious, view->CmdNext, view->CmdExit})
            if (b->width() < b->sizeHint().width())
                cut << b->text();
        // Ending the dialog lets the click on "Expand" below return.
        view->reject();
    });
    clickPicture(w, "Expand");

    EXPECT_EQ(cut, QStringList());
    ASSERT_EQ(shown.size(), 2);
    for (const imaging::AnnotationMark& mark : shown) {
        // Each mark is painted alone on a clear canvas of the turned picture's size, 30 by 40, so
        // every pixel that is not transparent belongs to that mark.
        QImage alone(30, 40, QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        QPainter paint(&alone);
        imaging::paintMarks(paint, {mark});
        paint.end();
        // An empty rectangle joined with a pixel gives that pixel, so `ink` grows into the
        // smallest box round all that was painted.
        QRect ink;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (qAlpha(alone.pixel(x, y)) > 0)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // The box is widened by one pixel on each side, so an edge that spills over by a single
        // pixel still passes.
        EXPECT_TRUE(mark.rect.adjusted(-1, -1, 1, 1).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    EXPECT_FALSE(shown[0].rect.intersects(shown[1].rect));
}
