// The picture view's editing: the annotation tools driven by real mouse events, selecting,
// moving and resizing marks, undo and redo, the clipboard, the dialogs and palette, and turns
// of a JPEG page saved without a second encoding.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <tiffio.h>
#include <turbojpeg.h>

#include "platform/imaging/AnnotationDialogs.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"
#include "support/Modal.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;

namespace {

// A picture with detail everywhere, so a turn or a shift shows in the pixels.
QImage detailed(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Red rises from left to right and green from top to bottom, so a mirrored or turned picture
    // differs, and blue switches between 0 and 200 in 16-pixel squares to give hard edges. In a
    // picture 640 wide, x = 320 gives red 320 * 255 / 640 = 127.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), ((x / 16 + y / 16) % 2) * 200));
    return image;
}

// Encodes at quality 90 with the chroma sampling asked for. The sampling sets the block size that
// an exact turn has to work in: 8 x 8 pixels for 4:4:4, 16 x 8 for 4:2:2 and 16 x 16 for 4:2:0.
QByteArray jpegWithSampling(const QImage& source, int sampling)
{
    // RGB888 has the byte order TJPF_RGB expects. QImage pads its rows to four bytes, so the row
    // length is passed too: 30 pixels take 90 bytes but a row is 92.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    // A null buffer makes TurboJPEG allocate one itself, which has to go back through tjFree once
    // the bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()), image.height(), TJPF_RGB, &out, &size,
                sampling, 90, 0);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// The largest and the mean difference of a channel between two pictures of one size.
std::pair<int, double> difference(const QImage& a, const QImage& b)
{
    // A channel can differ by 255 at most, so 256 fails the limits the tests set.
    if (a.size() != b.size())
        return {256, 256};
    int worst = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d[] = {qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))};
            worst = std::max({worst, d[0], d[1], d[2]});
            sum += d[0] + d[1] + d[2];
        }
    // The sum runs over three channels for each pixel, hence the factor 3.
    return {worst, sum / (3.0 * a.width() * a.height())};
}

// A view 400 x 300 showing page 1 of a TIFF at 100 percent, first pixel at the viewport's corner.
struct EditFixture {
    // Members are built in this order and destroyed in reverse: page needs dir, and the view is
    // gone before the directory is.
    TempDir dir;
    QString page = dir.path("page.tif");
    ImageEditView view;

    explicit EditFixture(QSize size = {400, 300})
    {
        fixtures::writeTiff(page, {{Qt::white, size, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 64, 100}});
        open();
    }
    void open()
    {
        // The frame takes its width on both sides, so it is added twice to leave a viewport of 400
        // x 300.
        view.resize(400 + 2 * view.frameWidth(), 300 + 2 * view.frameWidth());
        view.show();
        view.SetImage(page);
        // At 100 percent one picture pixel is one pixel of the view, so the distances dragged in
        // the tests equal the distances marks move.
        view.SetZoom(100);
        view.Display();
    }
    QWidget* port() { return view.viewport(); }
    // Turns a point of the picture into a point of the viewport, which mouse events are given in.
    QPoint at(QPoint picture) { return (view.PictureOrigin() + picture).toPoint(); }
    // Goes from press to release in four equal moves, so a tool sees points on the way and not
    // just the two ends. From x = 20 to 120 the moves are at 45, 70, 95 and 120.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(port(), Qt::LeftButton, mods, at(from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(port(), at(from + (to - from) * step / 4));
        QTest::mouseRelease(port(), Qt::LeftButton, mods, at(to));
    }
};

// A JPEG page (the stream stored as is) between two LZW pages.
struct JpegPageFixture {
    TempDir dir;
    QString page = dir.path("page.tif");
    QString photo = dir.path("photo.jpg");
    QImage original;

    JpegPageFixture(QSize size, int sampling)
    {
        // Two small plain pages; the photo is then put in between them as page 2, so there is a
        // neighbour on either side that must stay as it was.
        fixtures::writeTiff(page, {{Qt::red, {40, 30}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 30, 100},
                                   {Qt::blue, {40, 30}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 30, 100}});
        fixtures::writeFile(photo, jpegWithSampling(detailed(size), sampling));
        insertPages(page, photo, 1, 1, 2);
        // Decoded from the page and not taken from the source picture, so the loss of the first
        // encoding is already in it and a later difference comes from the turn.
        original = TiffDocument(page).readPage(2);
    }
};

}  // namespace

TEST(AnnotationEdit, EachToolDrawsItsMarkWithTheMouse)
{
    EditFixture f;
    const struct {
        int tool;
        MarkKind kind;
    } tools[] = {{2, MarkKind::FreehandLine},    {3, MarkKind::HighlightLine},   {4, MarkKind::StraightLine},
                 {5, MarkKind::HollowRectangle}, {6, MarkKind::FilledRectangle}};
    for (const auto& t : tools) {
        f.view.SelectTool(t.tool);
        // Each tool draws 20 pixels below the one before, which keeps the marks apart. Tool 4
        // starts at y = 20 + 80 = 100 and tool 5 at 120, the values checked after the loop.
        f.drag({20, 20 + t.tool * 20}, {120, 30 + t.tool * 20});
        ASSERT_FALSE(f.view.Marks().isEmpty());
        EXPECT_EQ(f.view.Marks().back().kind, t.kind) << t.tool;
    }
    EXPECT_EQ(f.view.Marks().size(), 5);
    EXPECT_EQ(f.view.Marks().at(2).points, (QList<QPoint>{{20, 100}, {120, 110}}));
    EXPECT_EQ(f.view.Marks().at(3).rect, QRect(20, 120, 100, 10));
    // The freehand line keeps points from the way, where the straight line keeps its two ends.
    EXPECT_GT(f.view.Marks().at(0).points.size(), 2);

    // Typed text and a note: a box, then typed in place; Ctrl+Enter keeps it.
    for (int tool : {7, 8}) {
        f.view.SelectTool(tool);
        f.drag({200, 20 + (tool - 7) * 100}, {380, 80 + (tool - 7) * 100});
        // The editor is a child of the viewport and is found by its object name, so that name must
        // stay as it is.
        auto* editor = f.port()->findChild<QPlainTextEdit*>(QStringLiteral("AnnotationTextEditor"));
        ASSERT_TRUE(editor && editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("Note %1").arg(tool));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        // The cast relies on tool numbers 7 and 8 being the values of the matching mark kinds.
        EXPECT_EQ(f.view.Marks().back().kind, MarkKind(tool));
        EXPECT_EQ(f.view.Marks().back().text, QStringLiteral("Note %1").arg(tool));
    }
    // Text from a file chosen in the file dialog.
    fixtures::writeFile(f.dir.path("words.txt"), "From a file");
    // Replacing the chooser answers with a path at once, so no file dialog waits for a user.
    f.view.chooseTextFile = [&](QWidget*) { return f.dir.path("words.txt"); };
    f.view.SelectTool(9);
    f.drag({20, 250}, {200, 290});
    EXPECT_EQ(f.view.Marks().back().kind, MarkKind::TextFromFile);
    EXPECT_EQ(f.view.Marks().back().text, QStringLiteral("From a file"));
    // Five drawn marks, two typed ones and one from the file.
    EXPECT_EQ(f.view.Marks().size(), 8);
    EXPECT_TRUE(f.view.ImageModified());

    // An empty text, Esc and a file too long add nothing; the long file says why.
    f.view.SelectTool(7);
    f.drag({10, 10}, {60, 60});
    QTest::keyClick(f.port()->findChild<QPlainTextEdit*>(QStringLiteral("AnnotationTextEditor")), Qt::Key_Escape);
    fixtures::writeFile(f.dir.path("long.txt"), QByteArray(100 * 1024, 'x'));
    f.view.chooseTextFile = [&](QWidget*) { return f.dir.path("long.txt"); };
    // Created just before the drag, so it counts the failure of the long file alone.
    QSignalSpy failed(&f.view, &ImageEditView::EditFailed);
    f.view.SelectTool(9);
    f.drag({10, 10}, {60, 60});
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(f.view.Marks().size(), 8);
}

TEST(AnnotationEdit, MarksAreSelectedMovedResizedAndEditedInPlace)
{
    EditFixture f;
    AnnotationMark box;
    box.kind = MarkKind::HollowRectangle;
    box.rect = QRect(50, 50, 100, 60);
    AnnotationMark text;
    text.kind = MarkKind::TypedText;
    text.rect = QRect(250, 50, 100, 40);
    text.text = QStringLiteral("old");
    f.view.SetMarks({box, text});
    f.view.SelectTool(ImageEditView::SelectionPointer);

    // The press at 100,80 falls inside the box. The drag goes 30 right and 20 down, so the corner
    // moves from 50,50 to 80,70 and the size stays.
    f.drag({100, 80}, {130, 100});  // a click on the box selects it; the drag moves it
    EXPECT_EQ(f.view.SelectedMarks(), QList<int>{0});
    EXPECT_EQ(f.view.Marks().at(0).rect, QRect(80, 70, 100, 60));

    // The handle is at left + width and top + height, 180,130. Dragging it by 50 and 30 makes 100
    // x 60 into 150 x 90, with the top left corner fixed.
    f.drag({80 + 100, 70 + 60}, {80 + 150, 70 + 90});  // the bottom-right handle
    EXPECT_EQ(f.view.Marks().at(0).rect, QRect(80, 70, 150, 90));

    // The drag has to start on bare picture; on a mark it would move that mark instead.
    f.drag({5, 5}, {395, 295});  // a rubber band round both
    EXPECT_EQ(f.view.SelectedMarks(), (QList<int>{0, 1}));
    EXPECT_EQ(f.view.Selection(), QRect(5, 5, 390, 290));

    // 300,70 lies inside the text mark, which reaches from 250,50 to 350,90.
    QTest::mouseDClick(f.port(), Qt::LeftButton, {}, f.at({300, 70}));
    auto* editor = f.port()->findChild<QPlainTextEdit*>(QStringLiteral("AnnotationTextEditor"));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("new"));
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.at({10, 290}));  // a click elsewhere keeps the text
    EXPECT_EQ(f.view.Marks().at(1).text, QStringLiteral("new"));

    // Each step undoes on its own, back to the marks first set.
    for (int i = 0; i < 3; ++i)
        f.view.Undo();
    // The three steps are the move, the resize and the new text. Selecting is not a step, or three
    // undos would not get back to the start.
    EXPECT_EQ(f.view.Marks(), (MarkList{box, text}));
    f.view.Redo();
    EXPECT_EQ(f.view.Marks().at(0).rect, QRect(80, 70, 100, 60));
}

TEST(AnnotationEdit, UndoAndRedoReachAcrossATurn)
{
    EditFixture f;
    AnnotationMark line;
    line.kind = MarkKind::StraightLine;
    line.points = {{10, 20}, {110, 20}};
    f.view.AddMark(line);
    f.view.RotateRight();
    EXPECT_EQ(f.view.ImageWidth(), 300);
    // A turn to the right makes 400 x 300 into 300 x 400 and sends x,y to 300 - y,x, so 10,20
    // becomes 280,10. The full height 300 is used, not 299.
    EXPECT_EQ(f.view.Marks().front().points, (QList<QPoint>{{280, 10}, {280, 110}}));
    f.view.Flip();
    f.view.Undo();
    // The first undo takes back the flip and this one the turn. The added line is still there, so
    // the picture still counts as modified.
    f.view.Undo();
    EXPECT_EQ(f.view.ImageWidth(), 400);
    EXPECT_EQ(f.view.Marks().front(), line);
    EXPECT_TRUE(f.view.ImageModified());
    f.view.Undo();
    EXPECT_FALSE(f.view.ImageModified());  // back where the file stands
    f.view.Redo();
    // The first redo adds the line and the second turns the picture, which makes it 300 wide
    // again.
    f.view.Redo();
    EXPECT_EQ(f.view.ImageWidth(), 300);
    // The undo stack belongs to the picture: showing it again drops it.
    f.view.SetImage(f.page);
    EXPECT_FALSE(f.view.CanUndo());
}

TEST(AnnotationEdit, MarksAndTurnsComeBackFromTheSavedFile)
{
    EditFixture f;
    f.view.SelectTool(5);
    f.drag({20, 20}, {120, 70});
    f.view.SelectTool(2);
    f.drag({200, 200}, {260, 240});
    f.view.RotateLeft();
    // Taken after the turn, so the points are those of the turned picture, as the saved file has
    // to give them back.
    const MarkList marks = f.view.Marks();
    f.view.Save();
    EXPECT_FALSE(f.view.ImageModified());
    // Lets go of the picture first, so that what is compared afterwards has been loaded again.
    f.view.SetImage({});
    f.open();
    EXPECT_EQ(f.view.ImageWidth(), 300);
    EXPECT_EQ(f.view.Marks(), marks);
}

TEST(AnnotationEdit, BurnInIsUndoneAndAnExportCopyLeavesThePictureAlone)
{
    EditFixture f;
    AnnotationMark fill;
    fill.kind = MarkKind::FilledRectangle;
    fill.rect = QRect(10, 10, 40, 40);
    fill.color = Qt::blue;
    f.view.AddMark(fill);
    const QImage copy = f.view.RenderPicture(true);  // what export and mail burn in
    EXPECT_EQ(copy.pixelColor(20, 20), QColor(Qt::blue));
    // Rendering with the marks leaves the mark itself in place, still editable.
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 1);
    f.view.BurnInAnnotations(1, 2);
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 0);
    // Rendered without marks, the blue now comes from the picture's own pixels.
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(20, 20), QColor(Qt::blue));
    // Undo has to bring back two things: the mark, and the white pixels that were under it.
    f.view.Undo();
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 1);
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(20, 20), QColor(Qt::white));
}

TEST(AnnotationEdit, ClipboardCarriesMarksAndAreas)
{
    EditFixture f;
    AnnotationMark fill;
    fill.kind = MarkKind::FilledRectangle;
    fill.rect = QRect(10, 10, 40, 40);
    fill.color = Qt::blue;
    f.view.AddMark(fill);
    f.view.SelectMarks({0});
    f.view.ClipboardCut();
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 0);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(kMarksMimeType)));
    EXPECT_TRUE(data->hasImage());  // other programs get a picture of them
    EXPECT_TRUE(f.view.IsClipboardDataAvailable());
    f.view.ClipboardPaste();
    // After the cut the old place is free, so the mark returns to exactly where it was.
    EXPECT_EQ(f.view.Marks(), MarkList{fill});
    f.view.ClipboardPaste();  // over the same marks: set beside them
    EXPECT_EQ(f.view.Marks().at(1).rect, fill.rect.translated(16, 16));

    // An area: cut to white, its pixels on the clipboard, pasted at another selection.
    f.view.BurnInAnnotations();
    // The burnt-in blue covers 20,20, which lies inside this selection. The selection starts at
    // 0,0, so the same point is 20,20 in the clipboard's picture too.
    f.view.SetSelection(QRect(0, 0, 60, 60));
    f.view.ClipboardCut();
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()).pixelColor(20, 20),
              QColor(Qt::blue));
    f.view.SetSelection(QRect(200, 100, 10, 10));
    f.view.ClipboardPaste();
    // The paste starts at the selection's corner 200,100, so 20,20 of the area falls on 220,120.
    // The 10 x 10 size of the selection neither clips nor scales it.
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(220, 120), QColor(Qt::blue));

    // A picture from another program.
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QApplication::clipboard()->setImage(red);
    // With no selection the paste starts at the first pixel. The red covers 0 to 29, so 35,35
    // keeps the white left by the cut.
    f.view.SetSelection({});
    f.view.ClipboardPaste();
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(f.view.RenderPicture(false).pixelColor(35, 35), QColor(Qt::white));

    // The whole picture from its first pixel.
    f.view.ClipboardCopy(QRect(0, 0, f.view.ImageWidth(), f.view.ImageHeight()));
    const QImage whole = QApplication::clipboard()->image();
    EXPECT_EQ(whole.size(), QSize(400, 300));
    EXPECT_EQ(whole.pixelColor(0, 0), QColor(Qt::red));
}

TEST(AnnotationEdit, DialogsSetAttributesAndArmTheStamp)
{
    EditFixture f;
    AnnotationMark line;
    line.kind = MarkKind::StraightLine;
    line.points = {{10, 20}, {110, 20}};
    f.view.AddMark(line);
    f.view.SelectMarks({0});
    // Set up before the dialog is shown, because the call that shows it does not return until the
    // dialog closes. The function does what the user would do.
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<MarkAttributesDialog*>(w);
        dialog->colorBox->setCurrentIndex(dialog->colorBox->findText(QStringLiteral("Green")));
        dialog->widthBox->setValue(7);
        dialog->accept();
    });
    EXPECT_TRUE(f.view.ShowAttribsDialog());
    EXPECT_EQ(f.view.Marks().front().color, QColor(0, 160, 0));
    EXPECT_EQ(f.view.Marks().front().lineWidth, 7);
    // Colour and width were accepted together and form one step, so a single undo restores both.
    f.view.Undo();
    EXPECT_EQ(f.view.Marks().front(), line);

    // A fixed date keeps the stamp texts the same whatever day the test runs.
    const QStringList stamps = RubberStampDialog::stamps(QDate(2026, 3, 4));
    EXPECT_TRUE(std::any_of(stamps.begin(), stamps.end(), [](const QString& s) { return s.contains(QStringLiteral("26")); }));
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<RubberStampDialog*>(w);
        dialog->list->setCurrentRow(1);
        dialog->accept();
    });
    ASSERT_TRUE(f.view.ShowRubberStampDialog());
    // Accepting the dialog places nothing yet. It chooses the stamp tool, and the next click sets
    // the stamp with its top left corner at that point.
    EXPECT_EQ(f.view.SelectedTool(), int(ImageEditView::StampTool));
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.at({100, 150}));
    EXPECT_EQ(f.view.Marks().back().kind, MarkKind::RubberStamp);
    EXPECT_EQ(f.view.Marks().back().text, QStringLiteral("REVIEWED"));
    EXPECT_EQ(f.view.Marks().back().rect.topLeft(), QPoint(100, 150));
}

TEST(AnnotationEdit, PaletteChoosesToolsAndSaysWhenTheUserClosesIt)
{
    EditFixture f;
    QSignalSpy hidden(&f.view, &ImageEditView::ToolPaletteHidden);
    QSignalSpy chosen(&f.view, &ImageEditView::ToolChosen);
    f.view.ShowAnnotationToolPalette();
    ASSERT_TRUE(f.view.ToolPalette() && f.view.ToolPalette()->isVisible());
    QTest::mouseClick(f.view.ToolPalette()->button(5), Qt::LeftButton);
    EXPECT_EQ(f.view.SelectedTool(), 5);
    EXPECT_EQ(chosen.size(), 1);
    f.view.SelectTool(2);
    // The link goes both ways: a tool chosen in code also shows as pressed in the palette.
    EXPECT_TRUE(f.view.ToolPalette()->button(2)->isChecked());
    // Hiding by the program gives no signal, while close() stands for the user and gives one, so
    // the count goes from 0 to 1.
    f.view.HideAnnotationToolPalette();
    EXPECT_EQ(hidden.size(), 0);
    f.view.ShowAnnotationToolPalette();
    f.view.ToolPalette()->close();
    EXPECT_EQ(hidden.size(), 1);
}

TEST(AnnotationEdit, MovingAMarkOverALargePictureRepaintsOnlyWhatChanged)
{
    EditFixture f(QSize(4000, 3000));  // 12 megapixels at 100 percent
    AnnotationMark box;
    box.kind = MarkKind::FilledRectangle;
    box.rect = QRect(100, 100, 30, 30);
    f.view.AddMark(box);
    f.view.SelectTool(ImageEditView::SelectionPointer);

    // Notes the rectangle of each paint event and returns false, so the viewport still gets the
    // event and paints. It is a local object and is removed as a filter before it goes out of
    // scope.
    struct PaintRects : QObject {
        QList<QRect> rects;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                rects.append(static_cast<QPaintEvent*>(e)->rect());
            return false;
        }
    } paints;
    QTest::mousePress(f.port(), Qt::LeftButton, {}, f.at({110, 110}));
    // Painting caused by the press is finished here, before the filter is installed, so it is not
    // counted against the moves.
    QApplication::processEvents();  // the mark drawn as selected
    f.port()->installEventFilter(&paints);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(f.port(), f.at({110 + step * 5, 110 + step * 3}));
        f.port()->repaint(QRect());  // nothing of its own: only the updates the move asked for
        QApplication::processEvents();
    }
    QTest::mouseRelease(f.port(), Qt::LeftButton, {}, f.at({160, 140}));
    f.port()->removeEventFilter(&paints);
    // Without a single paint the loop below would pass having checked nothing.
    ASSERT_FALSE(paints.rects.isEmpty());
    const int viewportArea = f.port()->width() * f.port()->height();
    // For a viewport of 400 x 300 the limit is 120,000 / 8 = 15,000 pixels. A step of 5,3 needs
    // about 35 x 33 for the old and new place of the 30 x 30 box, plus its handles, while a full
    // repaint would be far over.
    for (const QRect& r : paints.rects)
        EXPECT_LT(r.width() * r.height(), viewportArea / 8) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_EQ(f.view.Marks().front().rect, QRect(150, 130, 30, 30));
}

TEST(LosslessTurn, JpegPageTurnsBlockByBlockAndOtherPagesStayAsStored)
{
    // With 4:2:0 sampling the blocks are 16 x 16, and 640 x 480 is exactly 40 x 30 of them. No
    // partial block at an edge stands in the way of an exact turn.
    JpegPageFixture f({640, 480}, TJSAMP_420);
    const TiffDocument before(f.page);
    // The stored bytes are taken before the save, so the neighbouring pages can be compared byte
    // for byte and not just by their pixels.
    const QList<QByteArray> page1 = before.rawData(1), page3 = before.rawData(3);
    const QByteArray stream = before.rawData(2).front();

    ImageEditView view;
    view.SetImage(f.page);
    view.SetPage(2);
    view.Display();
    view.RotateRight();
    view.Save();
    EXPECT_TRUE(view.LastSaveWasLossless());

    const TiffDocument after(f.page);
    EXPECT_EQ(after.rawData(1), page1);
    EXPECT_EQ(after.rawData(3), page3);
    EXPECT_EQ(after.pageInfo(2).size, QSize(480, 640));
    EXPECT_EQ(after.pageInfo(2).compression, COMPRESSION_JPEG);
    // The decoded pixels are those of the picture turned in memory (up to the decoder's rounding)...
    const QImage turned = after.readPage(2);
    EXPECT_LE(difference(turned, PictureTurn::right().applied(f.original)).first, 3);
    // ...and the same coefficients: turned back, the data decodes to the very same pixels.
    const auto back = jpeg::turnLosslessly(after.rawData(2).front(), PictureTurn::left());
    ASSERT_TRUE(back);
    // Pixels are compared and not bytes, because the same coefficients can be written as a
    // different stream.
    EXPECT_EQ(jpeg::Decoder({}, jpeg::Stored::Auto, 8, {}, 0).decode(*back),
              jpeg::Decoder({}, jpeg::Stored::Auto, 8, {}, 0).decode(stream));
}

TEST(LosslessTurn, PagesThatCannotTurnExactlyKeepTheirDataAndRecordTheTurn)
{
    // Blocks means that the coefficients are rearranged; Tag means that the data stays and the
    // turn is recorded beside it. The sampling matters as much as the size: the 4:2:2 page can be
    // flipped in blocks but not given a quarter turn.
    const struct {
        QSize size;
        int sampling;
        PictureTurn turn;
        TurnStored stored;
    } cases[] = {
        {{600, 600}, TJSAMP_420, PictureTurn::right(), TurnStored::Tag},  // 600 is not a whole number of 16-pixel blocks
        {{640, 480}, TJSAMP_422, PictureTurn::left(), TurnStored::Tag},   // would become 4:4:0
        {{640, 480}, TJSAMP_422, PictureTurn::flip(), TurnStored::Blocks},
        {{640, 480}, TJSAMP_444, PictureTurn::right().then(PictureTurn::flip()), TurnStored::Blocks},
    };
    for (const auto& c : cases) {
        JpegPageFixture f(c.size, c.sampling);
        const QList<QByteArray> stored = TiffDocument(f.page).rawData(2);
        EXPECT_EQ(turnPage(f.page, 2, c.turn, {}), c.stored) << c.size.width() << " " << c.sampling;
        const QImage turned = TiffDocument(f.page).readPage(2);
        if (c.stored == TurnStored::Tag) {
            // With a tag the stream is byte for byte the old one. Reading decodes the same pixels
            // and then turns them, so the match with the turned original is exact.
            EXPECT_EQ(TiffDocument(f.page).rawData(2), stored);
            EXPECT_EQ(turned, c.turn.applied(f.original));
        }
        // Rearranged blocks are decoded after the turn, which can round differently, so this
        // check, made for both ways of storing, allows a mean difference below 8.
        EXPECT_LT(difference(turned, c.turn.applied(f.original)).second, 8.0) << c.size.width() << " " << c.sampling;
        // Page 2 is rewritten in place: the file must not gain or lose a page.
        EXPECT_EQ(TiffDocument(f.page).pageCount(), 3);
    }
}
