// The picture view, the thumbnail strip and the admin stand-in, driven as real widgets.

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QThreadPool>
#include <QFileInfo>
#include <QDateTime>

#include <tiffio.h>

#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;

namespace {

// The pages differ in colour, so a single pixel taken from a view or a thumbnail tells which page
// was drawn.
const QColor kWide(200, 40, 40), kTall(40, 180, 60), kPhoto(40, 60, 200);

// Page 1: 800 x 400 at 100 dpi; page 2: 400 x 1200; page 3: a JPEG page 600 x 600.
struct ViewFixture {
    // The order of these members matters: `page` is built from `dir`, and since members are
    // destroyed in reverse, the view is gone before the directory that holds its file.
    TempDir dir;
    QString page = dir.path("page.tif");
    ImageEditView view;

    ViewFixture()
    {
        fixtures::writeTiff(page, {{kWide, {800, 400}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 64, 100},
                                   {kTall, {400, 1200}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 64, 100},
                                   {kPhoto, {600, 600}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, false, 64, 300}});
        // The frame is added on both sides so that the viewport is 400 x 300 while no scroll bar
        // shows. The expected zooms and the mouse positions in the tests rest on that size.
        view.resize(400 + 2 * view.frameWidth(), 300 + 2 * view.frameWidth());
        view.show();
        view.SetImage(page);
    }
    QColor shownAt(QPoint p) { return view.viewport()->grab().toImage().pixelColor(p); }
    // The thickness of a scroll bar depends on the style the tests run under, so it is asked for
    // and not written as a number.
    int bar() const { return view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view); }
};

}  // namespace

TEST(ImageEditView, ShowsEachFitModeAtTheExpectedScale)
{
    ViewFixture f;
    ASSERT_EQ(f.view.maximumViewportSize(), QSize(400, 300));
    // With a bar of 16 pixels, page 2 fitted to the width would be 1200 high at 100 %, more than
    // 300, so the bar takes its share and (400 - 16) / 400 gives 96 %. Page 1 fitted to the height
    // would be 600 wide at 75 %, so (300 - 16) / 400 gives 71 %. At actual size a 96 dpi screen
    // shows the 100 dpi page at 96 % and the 300 dpi page at 32 %.
    const struct {
        int page, fit;
        double expected;
    } cases[] = {
        {1, ImageEditView::BestFit, 50.0},                            // 400/800 beats 300/400
        {2, ImageEditView::BestFit, 25.0},                            // 300/1200
        {1, ImageEditView::FitToWidth, 50.0},                         // 200 high: no scroll bar
        {2, ImageEditView::FitToWidth, (400.0 - f.bar()) / 400 * 100},// 1200 high: a scroll bar
        {1, ImageEditView::FitToHeight, (300.0 - f.bar()) / 400 * 100},
        {1, ImageEditView::ActualSize, f.view.logicalDpiX() / 100.0 * 100},
        {3, ImageEditView::ActualSize, f.view.logicalDpiX() / 300.0 * 100},
    };
    // One view serves all the cases, so a page or fit left over from the case before would show up
    // as a wrong zoom.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " fit " << c.fit);
        f.view.SetPage(c.page);
        f.view.FitTo(c.fit);
        f.view.Display();
        EXPECT_NEAR(f.view.Zoom(), c.expected, 0.01);
    }
    f.view.SetPage(2);
    f.view.FitTo(ImageEditView::FitToWidth);
    // The fitted width already leaves out the vertical bar, so nothing remains to scroll sideways.
    // Fitting to the full 400 would hide a strip of the page behind that bar and bring up a second
    // one.
    EXPECT_EQ(f.view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(f.view.verticalScrollBar()->maximum(), 0);
}

TEST(ImageEditView, DisplaysZoomsAndScrollsThePicture)
{
    ViewFixture f;
    f.view.FitTo(ImageEditView::BestFit);
    f.view.Display();
    EXPECT_TRUE(f.view.ImageDisplayed());
    EXPECT_EQ(f.view.PageCount(), 3);
    EXPECT_EQ(f.view.ImageWidth(), 800);
    EXPECT_EQ(f.view.ImageHeight(), 400);
    // Best fit is 50 % here, so the picture covers 400 x 200 with 50 rows of background above and
    // below: row 150 falls inside it and row 20 in the margin.
    EXPECT_TRUE(fixtures::near(f.shownAt({200, 150}), kWide));
    EXPECT_EQ(f.shownAt({200, 20}).rgb(), f.view.viewport()->palette().color(QPalette::Dark).rgb());  // 200 high, centred

    // At 200 % the picture is 1600 x 800 and overflows both ways. The range is reckoned from the
    // viewport's current width because the vertical bar has made it narrower than 400.
    f.view.SetZoom(200);
    EXPECT_EQ(f.view.horizontalScrollBar()->maximum(), 1600 - f.view.viewport()->width());
    f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->maximum());
    EXPECT_TRUE(fixtures::near(f.shownAt({200, 150}), kWide));

    // Equal red, green and blue show that this setting draws in gray, as the page itself is
    // plainly red.
    f.view.SetDisplayScaleAlgorithm(2);
    const QColor gray = f.shownAt({200, 150});
    EXPECT_EQ(gray.red(), gray.green());
    EXPECT_EQ(gray.green(), gray.blue());

    f.view.ClearDisplay();
    EXPECT_FALSE(f.view.ImageDisplayed());
    // ClearDisplay takes away the shown picture; setting an empty name also lets go of the file,
    // so the page count falls to 0.
    f.view.SetImage({});
    EXPECT_EQ(f.view.Image(), QString());
    EXPECT_EQ(f.view.PageCount(), 0);
}

TEST(ImageEditView, ZoomsToTheSelectionDrawnWithTheMouse)
{
    ViewFixture f;
    f.view.SetZoom(100);
    f.view.Display();
    f.view.SelectTool(ImageEditView::SelectionPointer);
    // The spy has to be connected before the drag, since it records just the signals sent after it
    // is made.
    QSignalSpy drawn(&f.view, &ImageEditView::SelectionRectDrawn);
    QWidget* port = f.view.viewport();
    // At 100 % the 800-wide picture starts at the left edge, and its 400 rows overflow 300.
    QTest::mousePress(port, Qt::LeftButton, {}, {10, 20});
    // A move between press and release makes this a drag. The corners (10, 20) and (110, 70) give
    // a rectangle of 100 x 50, and as one screen pixel is one picture pixel at 100 %, the
    // selection has the same numbers.
    QTest::mouseMove(port, {60, 45});
    QTest::mouseRelease(port, Qt::LeftButton, {}, {110, 70});
    ASSERT_EQ(drawn.count(), 1);
    EXPECT_EQ(drawn.at(0), QVariantList({10, 20, 100, 50}));
    EXPECT_EQ(f.view.Selection(), QRect(10, 20, 100, 50));
    f.view.ZoomToSelection();
    EXPECT_NEAR(f.view.Zoom(), 400.0, 0.01);  // min(400/100, 300/50)

    // A press and release on one spot draws no rectangle, yet it is still reported, as four zeros,
    // so a listener learns that the selection is gone.
    QTest::mouseClick(port, Qt::LeftButton, {}, {30, 30});
    EXPECT_EQ(drawn.last(), QVariantList({0, 0, 0, 0}));
}

TEST(ImageEditView, BlankPictureIsFiftyByFiftyAt75DpiIn24Bit)
{
    TempDir dir;
    ImageEditView view;
    view.DisplayBlankImage(50, 50, 75, 75, 6);
    EXPECT_TRUE(view.ImageDisplayed());
    EXPECT_EQ(view.Image(), QString());
    EXPECT_EQ(view.PageCount(), 1);
    // The blank picture has no file behind it, hence the empty name above. Saving it and reading
    // it back shows what was really made: three samples of 8 bits, white, with the resolution
    // asked for.
    view.SaveAs(dir.path("blank.tif"), 1, 6);
    const TiffDocument doc(dir.path("blank.tif"));
    const PageInfo info = doc.pageInfo(1);
    EXPECT_EQ(info.size, QSize(50, 50));
    EXPECT_NEAR(info.dpi.width(), 75, 0.01);
    EXPECT_NEAR(info.dpi.height(), 75, 0.01);
    EXPECT_EQ(info.bitsPerSample * info.samplesPerPixel, 24);
    EXPECT_EQ(doc.readPage(1).pixelColor(25, 25), QColor(Qt::white));
}

TEST(ImageEditView, SavesAnEditedPictureAloneAndKeepsTheOthersAsStored)
{
    ViewFixture f;
    const TiffDocument before(f.page);
    // The stored bytes are taken before the edit. Comparing them afterwards catches even a
    // lossless rewrite of a page, which comparing pixels would let through.
    const QList<QByteArray> wide = before.rawData(1), tall = before.rawData(2);

    f.view.SetPage(3);
    f.view.Display();
    EXPECT_FALSE(f.view.ImageModified());
    f.view.RotateRight();
    EXPECT_TRUE(f.view.ImageModified());
    AnnotationMark mark;
    mark.kind = MarkKind::FilledRectangle;
    mark.rect = QRect(10, 10, 50, 50);
    mark.color = Qt::yellow;
    // The mark is added after the turn, so its rectangle is in the coordinates of the turned page
    // and is expected back unchanged from the file.
    f.view.AddMark(mark);
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 1);
    EXPECT_EQ(f.view.AnnotationGroupCount(), 1);
    f.view.Save();
    EXPECT_FALSE(f.view.ImageModified());

    // The file is opened afresh, so that the checks see what Save wrote and not what was read
    // before it.
    const TiffDocument after(f.page);
    EXPECT_EQ(after.rawData(1), wide);
    EXPECT_EQ(after.rawData(2), tall);
    EXPECT_EQ(after.pageInfo(3).compression, COMPRESSION_JPEG);  // a photo stays a JPEG page
    EXPECT_EQ(after.marks(3), MarkList({mark}));
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 1);

    // Marks alone change the tag, not the stored picture.
    const QList<QByteArray> photo = after.rawData(3);
    // Compressing a JPEG page again would change its bytes, so equal strips prove that the second
    // save left the picture alone and dropped just the marks.
    f.view.SetMarks({});
    f.view.Save();
    EXPECT_EQ(TiffDocument(f.page).rawData(3), photo);
    EXPECT_TRUE(TiffDocument(f.page).marks(3).isEmpty());

    // Burning in draws the marks into the pixels.
    f.view.SetPage(1);
    f.view.Display();
    // The mark covers 50 x 50 pixels from (10, 10), so (30, 30) lies inside it and (300, 300) well
    // outside. The first must turn yellow and the second keep the page's colour.
    f.view.AddMark(mark);
    f.view.BurnInAnnotations(1, 2);
    EXPECT_EQ(f.view.GetAnnotationMarkCount(), 0);
    f.view.Save();
    const QImage burnt = TiffDocument(f.page).readPage(1);
    EXPECT_EQ(burnt.pixelColor(30, 30), QColor(Qt::yellow));
    EXPECT_TRUE(fixtures::near(burnt.pixelColor(300, 300), kWide));
}

TEST(ImageEditView, WritesTheShownPictureAsBmpOrJpeg)
{
    TempDir dir;
    const QByteArray photo = fixtures::jpegBytes(fixtures::solid(kPhoto, {120, 80}));
    fixtures::writeFile(dir.path("photo.jpg"), photo);
    const QString page = dir.path("page.tif");
    ImageAdmin admin;
    admin.SetImage(page);
    // No page.tif exists yet: setting the name is accepted, and the append creates the file with
    // the photo as its one page.
    admin.Append(dir.path("photo.jpg"), 1, 1);
    ImageEditView view;
    view.SetImage(page);
    view.Display();
    // Equal bytes mean that the JPEG stream was copied out of the page. Decoding and compressing
    // it again would lose quality at every save.
    view.SavePictureAs(dir.path("out.jpg"), 6, 6);
    EXPECT_EQ(fixtures::readFile(dir.path("out.jpg")), photo);  // the stored photo, unchanged
    view.SavePictureAs(dir.path("out.bmp"), 3, 6);
    const QImage bmp(dir.path("out.bmp"));
    EXPECT_EQ(bmp.size(), QSize(120, 80));
    // In a BMP file the 14-byte file header is followed by the info header, whose bit count sits
    // 14 bytes in, hence byte 28.
    EXPECT_EQ(fixtures::readFile(dir.path("out.bmp")).at(28), 24);  // bits per pixel in the header
    EXPECT_THROW(view.SavePictureAs(dir.path("out.gif"), 8, 6), ImageError);
}

TEST(ImageEditView, SeesPagesChangedThroughTheAdminOnlyOnceImageIsSetAgain)
{
    ViewFixture f;
    ImageAdmin admin;
    admin.SetImage(f.view.Image());
    // Page 3 of the file is put into that same file, so the admin must read from the file it is
    // changing.
    admin.Insert(f.page, 3, 1, 1);
    EXPECT_EQ(admin.PageCount(), 4);
    // The view goes on working from what it read at SetImage, although the file now has four
    // pages.
    EXPECT_EQ(f.view.PageCount(), 3);
    f.view.SetImage(admin.Image());
    EXPECT_EQ(f.view.PageCount(), 4);
    admin.DeletePages(1, 1);
    // With the inserted copy deleted again the order is wide, tall, photo. Moving page 2 to place
    // 1 brings the tall page to the front, which the width of 400 confirms below.
    admin.MovePage(2, 1);
    f.view.SetImage(admin.Image());
    f.view.FitTo(ImageEditView::BestFit);
    f.view.Display();
    EXPECT_EQ(f.view.ImageWidth(), 400);  // the tall page came first
}

TEST(ImageEditView, RefusesADamagedFileAndShowsNothing)
{
    TempDir dir;
    // A little-endian TIFF header that puts its directory at offset 16, in a file of 15 bytes. The
    // length is passed because the text holds zero bytes, at which a plain C string would end.
    fixtures::writeFile(dir.path("bad.tif"), QByteArray("II*\0\x10\0\0\0garbage", 15));
    fixtures::writeFile(dir.path("fax.awd"), QByteArray("\xD0\xCF\x11\xE0", 4));
    ImageEditView view;
    ThumbnailStrip strip;
    // The view and the strip are used again for the second name, so a refusal must leave them
    // empty and still usable.
    for (const char* name : {"bad.tif", "fax.awd"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(view.SetImage(dir.path(name)), ImageError);
        EXPECT_EQ(view.Image(), QString());
        EXPECT_FALSE(view.ImageDisplayed());
        EXPECT_THROW(strip.SetImage(dir.path(name)), ImageError);
        EXPECT_EQ(strip.ThumbCount(), 0);
    }
    // A damaged second picture: the first still shows, the second shows nothing.
    const QString page = dir.path("page.tif");
    fixtures::writeTiff(page, {{kWide, {40, 30}, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8, false, 30},
                               {kTall, {40, 30}, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8, false, 30}});
    // Pages count from 0 here and from 1 in the view, so this damages what the view calls page 2.
    fixtures::pointStripPastEnd(page, 1);
    // This succeeds because the page directories are intact. The damage comes to light when the
    // pixels of page 2 are wanted, so Display is the call that throws.
    view.SetImage(page);
    view.Display();
    view.SetPage(2);
    EXPECT_THROW(view.Display(), ImageError);
    EXPECT_FALSE(view.ImageDisplayed());
    // A failed page must not spoil the open file: going back to page 1 shows it again.
    view.SetPage(1);
    view.Display();
    EXPECT_TRUE(view.ImageDisplayed());
}

namespace {

// A 601 x 433 photo page in two 400 x 300 views: one shows it at 100 % once on screen (only the
// part in view is decoded at first), the other decoded it whole while hidden.
struct PartFixture {
    TempDir dir;
    QString page = dir.path("photo.tif");
    ImageEditView partial, whole;

    // A test may pass a damaged stream. The default picture is larger than the view both ways, so
    // part of it lies out of sight at 100 %, and as neither 601 nor 433 is a multiple of 16, its
    // last JPEG blocks are partly filled.
    explicit PartFixture(const QByteArray& stream = fixtures::jpegBytes(fixtures::detailed({601, 433})))
    {
        fixtures::writeJpegPages(page, {stream});
        // Both views get the same size and zoom, so that their screens can be compared pixel by
        // pixel.
        for (ImageEditView* view : {&partial, &whole}) {
            view->resize(400 + 2 * view->frameWidth(), 300 + 2 * view->frameWidth());
            view->SetImage(page);
            view->SetZoom(100);
        }
        // The order of the calls sets the two apart: `whole` displays before it is shown and so
        // has no part in view to prefer, while `partial` displays after it is shown. Swapped, they
        // would take the same path and the comparison would prove nothing.
        try {
            whole.Display();
        } catch (const ImageError&) {  // a damaged picture shows nothing
        }
        whole.show();
        partial.show();
        try {
            partial.Display();
        } catch (const ImageError&) {
        }
    }
    static QImage shown(ImageEditView& view) { return view.viewport()->grab().toImage(); }
};

}  // namespace

TEST(ImageEditView, APictureDecodedInPartShowsAsIfDecodedWhole)
{
    const struct {
        const char* name;
        std::function<void(ImageEditView&)> step;
    } cases[] = {
        {"as first shown", [](ImageEditView&) {}},
        {"scrolled to the middle", [](ImageEditView& v) { v.horizontalScrollBar()->setValue(100), v.verticalScrollBar()->setValue(70); }},
        {"scrolled to the end", [](ImageEditView& v) {
             v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
             v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
         }},
        {"zoomed in and scrolled", [](ImageEditView& v) { v.SetZoom(200), v.verticalScrollBar()->setValue(500); }},
        {"zoomed out", [](ImageEditView& v) { v.SetZoom(50); }},
        {"in gray", [](ImageEditView& v) { v.SetDisplayScaleAlgorithm(2); }},
        {"turned", [](ImageEditView& v) { v.RotateRight(); }},
        {"grown", [](ImageEditView& v) { v.resize(700, 500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for every case, as the decoding of the rest in the last one would leave
        // nothing partial to test.
        PartFixture f;
        EXPECT_EQ(PartFixture::shown(f.partial), PartFixture::shown(f.whole));
        c.step(f.partial);
        c.step(f.whole);
        // No events have been handled since the step, so what it brought into view must be
        // supplied by the view itself and not by the later decoding of the rest.
        EXPECT_EQ(PartFixture::shown(f.partial), PartFixture::shown(f.whole));
        QCoreApplication::processEvents();  // the rest is decoded once the paint is done
        EXPECT_EQ(PartFixture::shown(f.partial), PartFixture::shown(f.whole));
        // The screen shows just the part in view; this compares the whole picture, including rows
        // that were never scrolled to.
        EXPECT_EQ(f.partial.RenderPicture(false), f.whole.RenderPicture(false));
    }
}

TEST(ImageEditView, ADamagedPictureDecodedInPartShowsNothingOnceTheDamageIsRead)
{
    const QByteArray photo = fixtures::jpegBytes(fixtures::detailed({601, 433}));
    const struct {
        const char* name;
        qsizetype kept;      // bytes of the stream kept before its end marker
        // The coded data of this photo runs from top to bottom. The view needs about 300 of the
        // 433 rows, under 70 %, so a stream cut at three quarters still fills it, while one cut at
        // a tenth fails within it.
        bool shownAtFirst;   // the damage lies below the part in view
    } cases[] = {{"cut in its lower part", photo.size() * 3 / 4, true}, {"cut in the part in view", photo.size() / 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The end marker is put back, so the stream closes properly and the damage is in the
        // missing picture data alone.
        PartFixture f(photo.left(c.kept) + QByteArray("\xFF\xD9", 2));
        EXPECT_FALSE(f.whole.ImageDisplayed());  // its whole decode failed
        EXPECT_EQ(f.partial.ImageDisplayed(), c.shownAtFirst);
        PartFixture::shown(f.partial);
        // The rest is decoded once events run, and the picture must then be withdrawn although its
        // upper part was fine. In the second case nothing was shown, so the wait ends at once.
        ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.partial.ImageDisplayed(); }, 120000));
    }
}

TEST(ImageEditView, APictureReadAheadIsShownWhileItsFileIsAsItWas)
{
    // Uncompressed pages: the same picture in another colour makes a file of the same size.
    const struct {
        const char* name;
        int fit;  // -1: at `percent`
        double percent;
        bool rewritten, timeKept;
        QColor shown;
    } cases[] = {
        {"at best fit", ImageEditView::BestFit, 0, false, false, Qt::red},
        {"at 100 %", -1, 100, false, false, Qt::red},
        {"rewritten since", ImageEditView::BestFit, 0, true, false, Qt::blue},
        {"rewritten, its size and time kept: the pixels read ahead", ImageEditView::BestFit, 0, true, true, Qt::red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString page = dir.path("page.tif");
        fixtures::writeTiff(page, {{Qt::red, {900, 600}}});
        // `plain` gets no read-ahead and serves as the reference for what the file itself looks
        // like.
        ImageEditView view, plain;
        const auto show = [&](ImageEditView& v) {
            v.SetImage(page);
            if (c.fit >= 0)
                v.FitTo(c.fit);
            else
                v.SetZoom(c.percent);
            v.Display();
        };
        for (ImageEditView* v : {&view, &plain}) {
            v->resize(400 + 2 * v->frameWidth(), 300 + 2 * v->frameWidth());
            v->show();
        }
        view.ReadAhead(page, 1, c.fit, c.percent);
        // The read-ahead must be over before the file is rewritten, or it might pick up the blue
        // pixels and the cases would depend on timing.
        QThreadPool::globalInstance()->waitForDone();
        if (c.rewritten) {
            // The old time is noted before the rewrite, which changes it. Put back, it makes the
            // new file look like the old one by size and time; a whole second more is a difference
            // that coarse file times can hold too.
            const QDateTime time = QFileInfo(page).lastModified();
            fixtures::writeTiff(page, {{Qt::blue, {900, 600}}});
            QFile file(page);
            // Written a second later, or at the very time it had.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                        file.setFileTime(c.timeKept ? time : time.addSecs(1), QFileDevice::FileModificationTime));
        }
        show(view);
        const QImage shown = PartFixture::shown(view);
        // With size and time kept, red is expected although the file is blue by now: the one way
        // to get red is from the pixels read ahead.
        EXPECT_TRUE(fixtures::near(fixtures::centre(shown), c.shown));
        // When the time is kept, `plain` would read blue from the file, so the two views are not
        // meant to agree.
        if (!c.timeKept) {
            show(plain);
            EXPECT_EQ(shown, PartFixture::shown(plain));
        }
    }
}

// A task that holds the pool's one thread until released; no events are handled meanwhile
// (a paint may want the pool too).
class PoolHold {
public:
    PoolHold()
    {
        // The future is shared because the lambda must be copyable, which a plain future would
        // prevent. The task writes to this object when it starts, so a caller waits with waitHeld
        // before letting the hold go out of scope.
        QThreadPool::globalInstance()->start([this, held = m_release.get_future().share()] {
            m_holding = true;
            held.wait();
        });
    }
    // Releasing here frees the pool even when a failed assertion leaves the test early; a thread
    // left waiting would block whoever next waits for the pool.
    ~PoolHold() { release(); }
    void waitHeld() const
    {
        while (!m_holding)
            std::this_thread::yield();
    }
    void release()
    {
        // The test and the destructor may both release, and setting a promise twice throws. The
        // flag needs no lock, as both calls come from the test's thread.
        if (!m_released)
            m_release.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_release;
    std::atomic<bool> m_holding{false};
    bool m_released = false;
};

// At full size the part a new picture shows first is read ahead before the whole: shown from it
// while the whole is still to be decoded, the rest following once the whole is.
TEST(ImageEditView, APictureReadAheadAtFullSizeShowsItsPartWhileTheWholeIsDecoding)
{
    const struct {
        const char* name;
        QSize viewSince;  // the view's size when shown; empty: as when read ahead
    } cases[] = {{"the view as read ahead", {}}, {"the view grown since", {700, 500}}};
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    // The pool is shared by the whole program, so its thread count is put back however the test
    // ends.
    const auto restore = qScopeGuard([&] { pool.setMaxThreadCount(threads); });
    pool.waitForDone();
    // With a single thread the tasks run one at a time in the order they were queued, which the
    // holds below depend on.
    pool.setMaxThreadCount(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString page = dir.path("photo.tif");
        fixtures::writeJpegPages(page, {fixtures::jpegBytes(fixtures::detailed({1601, 1233}))});
        ImageEditView view, plain;
        for (ImageEditView* v : {&view, &plain}) {
            v->resize(400 + 2 * v->frameWidth(), 300 + 2 * v->frameWidth());
            v->show();
        }
        QCoreApplication::processEvents();
        {
            // The part is decoded, then the whole waits behind a task that holds the pool.
            PoolHold beforePart;
            beforePart.waitHeld();
            view.ReadAhead(page, 1, -1, 100);
            PoolHold beforeWhole;
            beforePart.release();
            // When this returns, the part, queued ahead of `beforeWhole`, has been decoded, and
            // the one thread is taken, so the whole cannot be started.
            beforeWhole.waitHeld();
            if (!c.viewSince.isEmpty())
                view.resize(c.viewSince);
            // The reference follows the size of the view. In the second case both are now larger
            // than the part that was read ahead, which must not leave the added area unpainted.
            plain.resize(view.size());
            for (ImageEditView* v : {&view, &plain}) {
                v->SetImage(page);
                v->SetZoom(100);
                v->Display();
            }
            // This must be checked inside the block: at its end the hold is released and the
            // decoding of the whole can begin.
            EXPECT_TRUE(view.DecodedPicture().isNull());  // a part alone so far
        }
        const QImage first = PartFixture::shown(view);
        EXPECT_EQ(first, PartFixture::shown(plain));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.DecodedPicture().isNull(); }, 120000));
        // `plain` may still have work in the pool after `view` is complete, so both are left to
        // finish before they are compared.
        pool.waitForDone();
        EXPECT_EQ(PartFixture::shown(view), PartFixture::shown(plain));
        EXPECT_EQ(view.RenderPicture(false), plain.RenderPicture(false));
    }
}

TEST(ThumbnailStrip, ShowsOneCaptionedThumbnailPerPageAndReportsClicks)
{
    ViewFixture f;
    ThumbnailStrip strip;
    strip.resize(140, 500);
    strip.show();
    strip.SetImage(f.page);
    // Items count from 0 and pages from 1: item 1 is page 2, as its caption says.
    ASSERT_EQ(strip.ThumbCount(), 3);
    EXPECT_EQ(strip.item(1)->text(), "Pic 2");
    ASSERT_TRUE(QTest::qWaitFor([&strip] { return !strip.ThumbnailsPending(); }, 120000));
    const struct {
        int page;
        QColor colour;
        QSize size;
    } cases[] = {{1, kWide, {96, 48}}, {2, kTall, {32, 96}}, {3, kPhoto, {96, 96}}};
    // The default box is 96 x 96 and keeps proportions: 800 x 400 is scaled by 0.12 to 96 x 48,
    // and 400 x 1200 by 0.08 to 32 x 96.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const QImage thumb = strip.Thumbnail(c.page);
        EXPECT_EQ(thumb.size(), c.size);
        EXPECT_TRUE(fixtures::near(fixtures::centre(thumb), c.colour));
    }
    QSignalSpy clicks(&strip, &ThumbnailStrip::Click);
    const QRect second = strip.visualItemRect(strip.item(1));
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);

    // The click above selected page 2, so the selection is emptied before page 3 is chosen and
    // page 2 is checked to be free.
    strip.ClearThumbSelection();
    strip.SetThumbSelected(3, true);
    EXPECT_TRUE(strip.ThumbSelected(3));
    EXPECT_FALSE(strip.ThumbSelected(2));
    // The # stands for the page number, and captions already in place change too.
    strip.SetThumbCaption("Photo #");
    EXPECT_EQ(strip.item(2)->text(), "Photo 3");
}

TEST(ThumbnailStrip, AShownStripPaintsBeforeItMakesAnyThumbnail)
{
    ViewFixture f;
    ThumbnailStrip strip;
    strip.resize(140, 500);
    strip.show();
    // The window's own first paint has to be over before the filter is installed, or it would be
    // taken for the paint that follows SetImage.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // Whether any thumbnail was there at the strip's first paint after the file was set.
    struct FirstPaint : QObject {
        ThumbnailStrip* strip;
        int paints = 0;
        bool thumbnailMade = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // A filter sees the event before the viewport does, so this looks at the strip just
            // before it paints. The count goes up at each paint, but the thumbnail is looked up at
            // the first alone.
            if (event->type() == QEvent::Paint && paints++ == 0)
                thumbnailMade = !strip->Thumbnail(1).isNull();
            return false;
        }
    } first;
    first.strip = &strip;
    strip.viewport()->installEventFilter(&first);
    strip.SetImage(f.page);
    ASSERT_TRUE(QTest::qWaitFor([&strip] { return !strip.ThumbnailsPending(); }, 120000));
    // Without this, a strip that did not paint at all would pass the next check.
    EXPECT_GE(first.paints, 1);
    EXPECT_FALSE(first.thumbnailMade);
    for (int page = 1; page <= 3; ++page)
        EXPECT_FALSE(strip.Thumbnail(page).isNull()) << page;
}

TEST(ThumbnailStrip, AThumbnailIsMadeFromThePageAsDecodedElsewhereWhenThatIsLargeEnough)
{
    // Blue is found nowhere in the file, so a blue thumbnail must come from the picture handed
    // over. 200 x 100 can be scaled down to 96 x 48, while 40 x 20 would have to be enlarged, so
    // there the file is read instead.
    const struct {
        const char* name;
        QSize decoded;
        QColor thumbnail;
    } cases[] = {{"larger than the thumbnail", {200, 100}, Qt::blue}, {"smaller: read from the file", {40, 20}, kWide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;  // page 1: 800 x 400
        ThumbnailStrip strip;
        strip.SetImage(f.page);
        QImage decoded(c.decoded, QImage::Format_RGB32);
        decoded.fill(Qt::blue);
        // Handed over before any events run, while the thumbnail of page 1 is still to be made.
        strip.SetDecodedPicture(1, decoded);
        ASSERT_TRUE(QTest::qWaitFor([&strip] { return !strip.ThumbnailsPending(); }, 120000));
        EXPECT_EQ(strip.Thumbnail(1).size(), QSize(96, 48));
        EXPECT_TRUE(fixtures::near(fixtures::centre(strip.Thumbnail(1)), c.thumbnail));
        EXPECT_TRUE(fixtures::near(fixtures::centre(strip.Thumbnail(2)), kTall));
    }
}

TEST(ThumbnailStrip, FitsEachThumbnailIntoAWidthByHeightBox)
{
    ViewFixture f;
    ThumbnailStrip strip;
    strip.SetThumbSize(60, 120);
    strip.SetImage(f.page);
    ASSERT_TRUE(QTest::qWaitFor([&strip] { return !strip.ThumbnailsPending(); }, 120000));
    EXPECT_EQ(strip.ThumbWidth(), 60);
    EXPECT_EQ(strip.ThumbHeight(), 120);
    // The smaller ratio wins: page 1 has 60/800 = 0.075 against 120/400 = 0.3, page 2 has 60/400 =
    // 0.15 against 120/1200 = 0.1.
    EXPECT_EQ(strip.Thumbnail(1).size(), QSize(60, 30));  // wide page: the width decides
    EXPECT_EQ(strip.Thumbnail(2).size(), QSize(40, 120));  // tall page: the height decides
    strip.SetBackColor(Qt::black);
    strip.SetThumbCaptionColor(Qt::yellow);
    EXPECT_EQ(strip.BackColor(), QColor(Qt::black));
    EXPECT_EQ(strip.ThumbCaptionColor(), QColor(Qt::yellow));
}

TEST(ThumbnailStrip, LaysThumbnailsOutInRowsThatWrapToItsWidth)
{
    ViewFixture f;
    ThumbnailStrip strip;
    strip.SetThumbSize(60);
    strip.SetImage(f.page);
    strip.show();
    // "row,column" of each thumbnail, in picture order.
    const auto places = [&strip] {
        QList<int> tops, lefts;
        for (int i = 0; i < strip.count(); ++i) {
            const QRect r = strip.visualItemRect(strip.item(i));
            tops << r.top();
            lefts << r.left();
        }
        // Turns a pixel position into its rank among the distinct ones, so spacing does not
        // matter: tops 5, 5, 90 give rows 0, 0, 1 and lefts 5, 70, 5 give columns 0, 1, 0, which
        // reads "0,0 0,1 1,0".
        const auto rank = [](QList<int> values, int v) {
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            return int(values.indexOf(v));
        };
        QStringList out;
        for (int i = 0; i < strip.count(); ++i)
            out << QStringLiteral("%1,%2").arg(rank(tops, tops[i])).arg(rank(lefts, lefts[i]));
        return out.join(' ').toStdString();
    };
    // Rows are laid out leaving room for a scroll bar.
    const int grid = strip.gridSize().width(),
              frame = 2 * strip.frameWidth() + strip.verticalScrollBar()->sizeHint().width();
    // The widths shrink from four columns to one and then grow to five, so the strip must join
    // rows again as well as break them. Three thumbnails leave the surplus columns empty.
    const struct {
        int width;
        const char* places;
    } cases[] = {{4 * grid + frame, "0,0 0,1 0,2"}, {2 * grid + frame + 4, "0,0 0,1 1,0"},
                 {grid + frame + 4, "0,0 1,0 2,0"}, {5 * grid + frame, "0,0 0,1 0,2"}};
    for (const auto& c : cases) {
        strip.resize(c.width, 4 * strip.gridSize().height());
        // The new layout may come only with later events. The result of the wait is not used,
        // because the check after it reports the places actually found.
        QTest::qWaitFor([&] { return places() == c.places; }, 120000);
        EXPECT_EQ(places(), c.places) << c.width;
    }
    // Selection and clicks follow the thumbnail wherever it sits.
    strip.resize(2 * grid + frame + 4, 4 * strip.gridSize().height());
    QTest::qWaitFor([&] { return places() == "0,0 0,1 1,0"; }, 120000);
    // The click needs this layout, with page 3 in a row of its own, so the test stops here if it
    // is not reached.
    ASSERT_EQ(places(), "0,0 0,1 1,0");
    QSignalSpy clicks(&strip, &ThumbnailStrip::Click);
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.visualItemRect(strip.item(2)).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(strip.ThumbSelected(3));
}
