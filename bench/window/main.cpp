// Benchmark of the album window as the user sees it, on an album of 10,000 pages (--pages N, e.g.
// 100000) whose first pages hold one camera-like photo each (quality 92, 4:2:0; --mp 12 or 2).
// The album is kept in the build folder (beside this program) between runs. The time ends when
// the picture view has painted the new picture: a hook on its viewport runs the paint and notes
// the time after it. Every row runs at best fit and at 100 % (--zoom fit|100 for one).
//  (a) Next: the window's Next command (its toolbar action) until the next page is painted,
//      against the same work done bare: the page's field read from the album and its JPEG
//      decoded by libjpeg-turbo at the scale the program picks (tjDecompress2), or at 100 % the
//      part in view alone (libjpeg's cropped and skipped scanlines), into a buffer that already
//      exists. Target: ratio <= 1.2, and <= 30 ms at 12 MP. Each Next comes 150 ms after the page
//      before was painted, as a user looks at a page. Then Next pressed again as soon as the page
//      before is painted, against the same floor (ratio <= 1.2); Previous after a pause (<= 30 ms
//      at 12 MP, ratio <= 1.2); and Previous pressed as soon as a Next has painted.
//  (b) open, the start step run at once: the album file opened and the window shown until page 1
//      is painted, against opening the album file as the program does (the page tables' check
//      left for later), reading page 1's field and decoding it as in (a). Target: ratio <= 1.2.
//      With the start step run at once, page 1's picture has no time to be read ahead.
//  (c) open as the user waits for it, the window's start timer running: each open in a fresh
//      process, from the open command to page 1 painted. Target: the start timer + 60 ms, and
//      the time past the timer against the floor of (b): ratio <= 1.2.
// Pairs alternate which side runs first; min and median of the per-pair ratio are printed.
//      With --baseline PATH (this benchmark built from another tree, e.g. main), (c) also runs
//      pairs alternating between this build's opens and that build's, in the same run.
// Usage: bench_window [--mp 12|2] [--pairs N] [--pages N] [--zoom fit|100] [--dir DIR] [--rows abc]
//                     [--baseline PATH]

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QProcess>
#include <QThreadPool>
#include <QTimer>

#include <jpeglib.h>
#include <turbojpeg.h>

#include "common/Pairs.h"
#include "common/Photo.h"
#include "common/ProgramState.h"
#include "album/pages/AlbumToolbars.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "core/EndProgram.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kRealPages = 100;  // pages holding a photo; the rest hold a small filler
constexpr int kPhotos = 3;      // distinct photos, page p holds photo p % 3
const QString kPassword = QStringLiteral("bench-pass");

QString pageKey(int page) { return QStringLiteral("%1").arg(page, 6, 10, QLatin1Char('0')); }

struct Quiet : MessageSink {
    int answer(const MessageRequest&) override { return msgbox::OK; }
};

// Runs the picture view's paint itself when the page wanted is on show, and notes when it ended.
class PaintHook : public QObject {
public:
    std::function<bool()> wanted;
    bool painted = false;
    QElapsedTimer clock;
    double at = 0;
    double stepAt = 0;  // when the command itself returned

    double openedAt = 0;  // when the album file was open
    double tickAt = 0;    // when the window's start step began

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(target)) {
            tickAt = clock.nsecsElapsed() / 1e6;
            return false;
        }
        if (event->type() != QEvent::Paint || inside || painted || !wanted || !wanted())
            return false;
        inside = true;
        QCoreApplication::sendEvent(target, event);
        inside = false;
        at = clock.nsecsElapsed() / 1e6;
        painted = true;
        return true;
    }

    // From now until the wanted page is painted, the event loop running as in the program.
    double waitFromNow(const std::function<void()>& command)
    {
        painted = false;
        clock.start();
        command();
        stepAt = clock.nsecsElapsed() / 1e6;
        while (!painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return at;
    }

private:
    bool inside = false;
};

// Lets the event loop finish what a shown page left to do (the rest of the picture, thumbnails).
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Program {
    Program(const QString& folder, int zoom) : dir(folder), zoomType(zoom) {}

    QString dir;
    int zoomType = 0;  // 0 best fit, 4 a percentage (100)
    MDI_Project* mdi = nullptr;
    PaintHook hook;

    QString path(const QString& name) const { return QDir(dir).filePath(name); }
    QString album() const { return path(QStringLiteral("Bench.mdb")); }

    void start()
    {
        mdi = bench::startProgram(path(QStringLiteral("WindowTemp")), short(zoomType), [](MDI_Project& m) {
            // The program's own toolbar pictures, as its main database holds them.
            QFile table(QStringLiteral(VQ_SOURCE_DIR "/data/icons/icons.tsv"));
            table.open(QIODevice::ReadOnly);
            while (!table.atEnd()) {
                const QString key = QString::fromUtf8(table.readLine()).split('\t').value(1).trimmed();
                const QPixmap picture(QStringLiteral(VQ_SOURCE_DIR "/data/icons/%1.png").arg(key));
                if (!key.isEmpty() && !picture.isNull() && !m.ImageList_Toolbar().Contains(key))
                    m.ImageList_Toolbar().Add(key, picture);
            }
            return true;
        });
    }

    Frm_Pictures_Tif* window() const { return Frm_Pictures_Tif::instance(); }

    // The open command: the album file opened and the window shown, until page 1 is painted.
    // With `timer` false the window's start step runs as soon as the window is shown.
    double openWindow(bool timer)
    {
        gblnEndingProgram = false;
        hook.wanted = [this] {
            Frm_Pictures_Tif* w = window();
            return w && w->Page().Key() == pageKey(1) && w->Controls().ImgEdit1->ImageDisplayed();
        };
        return hook.waitFromNow([&] {
            // As the album manager opens an album for its window.
            dao::Database file = gwsMain->OpenDatabase(album(), true, false, kPassword, Album_Page_Tables());
            hook.openedAt = hook.clock.nsecsElapsed() / 1e6;
            Frm_Pictures_Tif::Show_Album_Window(bench::albumSession(std::move(file)));
            Frm_Pictures_Tif* w = window();
            if (!w)
                std::abort();
            w->Controls().ImgEdit1->viewport()->installEventFilter(&hook);
            w->Controls().Timer1->installEventFilter(&hook);
            if (!timer)
                w->Timer1_Timer();
        });
    }

    // The Next command until the next page is painted.
    double next()
    {
        Frm_Pictures_Tif* w = window();
        const QString key = pageKey(w->Page().Key().toInt() + 1);
        hook.wanted = [w, key] { return w->Page().Key() == key && w->Controls().ImgEdit1->ImageDisplayed(); };
        return hook.waitFromNow([w] { w->Toolbars().Page_Button(QStringLiteral("Next7"))->trigger(); });
    }

    // The Previous command until the page before is painted.
    double previous()
    {
        Frm_Pictures_Tif* w = window();
        const QString key = pageKey(w->Page().Key().toInt() - 1);
        hook.wanted = [w, key] { return w->Page().Key() == key && w->Controls().ImgEdit1->ImageDisplayed(); };
        return hook.waitFromNow([w] { w->Toolbars().Page_Button(QStringLiteral("Prev7"))->trigger(); });
    }

    void closeWindow()
    {
        if (Frm_Pictures_Tif* w = window()) {
            gblnEndingProgram = true;
            w->mnuExit_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        QThreadPool::globalInstance()->waitForDone();  // nothing read ahead runs into the next measurement
    }
};

// The same work done bare: a page's field read from the album, its JPEG decoded by libjpeg-turbo
// at the program's scale into a buffer made beforehand.
struct Floor {
    std::vector<QByteArray> jpegs;  // the photos' streams, as the pages hold them
    int scaleNum = 8;
    std::vector<unsigned char> buffer;
    tjhandle tj = tjInitDecompress();

    ~Floor() { tjDestroy(tj); }

    void decode(const QByteArray& jpeg)
    {
        int w = 0, h = 0, sub = 0, space = 0;
        tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), &w, &h, &sub, &space);
        const int ow = (w * scaleNum + 7) / 8, oh = (h * scaleNum + 7) / 8;
        buffer.resize(size_t(ow) * oh * 4);
        const int flags = scaleNum < 8 ? TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE : TJFLAG_ACCURATEDCT;
        if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), buffer.data(), ow, ow * 4,
                          oh, TJPF_BGRX, flags) != 0)
            std::abort();
    }

    // The rows and columns of `area` alone, through libjpeg's cropping and skipping.
    void decodePart(const QByteArray& jpeg, const QRect& area)
    {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()), (unsigned long)jpeg.size());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        JDIMENSION x = JDIMENSION(area.x()), width = JDIMENSION(area.width());
        jpeg_crop_scanline(&cinfo, &x, &width);
        if (area.y() > 0)
            jpeg_skip_scanlines(&cinfo, JDIMENSION(area.y()));
        buffer.resize(size_t(cinfo.output_width) * 4 * size_t(area.height()));
        for (int row = 0; row < area.height();) {
            JSAMPROW at = buffer.data() + size_t(row) * cinfo.output_width * 4;
            row += int(jpeg_read_scanlines(&cinfo, &at, 1));
        }
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
    }

    QRect part;  // at 100 %: the part of the picture in view; empty: the whole picture

    void readAndDecode(dao::Database& db, int page)
    {
        const QByteArray field =
            db.Scalar(QStringLiteral("SELECT Picture_Tiff FROM Pictures WHERE Cd = ?"), {pageKey(page)}).toByteArray();
        if (field.size() < 1000)
            std::abort();
        if (part.isEmpty())
            decode(jpegs[size_t(page % kPhotos)]);
        else
            decodePart(jpegs[size_t(page % kPhotos)], part);
    }
};

// (c), one open in this fresh process: prints its milliseconds.
int runChild(const QString& dir, int zoomType)
{
    Program program{dir, zoomType};
    program.start();
    const double ms = program.openWindow(true);
    std::printf("opened %.3f\nshown %.3f\ntick %.3f\nms %.3f\n", program.hook.openedAt, program.hook.stepAt, program.hook.tickAt, ms);
    std::fflush(stdout);
    program.closeWindow();
    delete program.mdi;
    return 0;
}

// One open in a fresh process of `program` (this benchmark, or the same benchmark built from
// another tree: --baseline).
double childMs(const QString& dir, int zoomType, const QString& program = QCoreApplication::applicationFilePath())
{
    QProcess child;
    child.start(program, {QStringLiteral("--child"), dir, QString::number(zoomType)});
    child.waitForFinished(-1);
    QByteArray out = child.readAllStandardOutput();
    if (std::getenv("VQ_BENCH_VERBOSE"))
        std::printf("    child: %s", out.replace('\n', ' ').append('\n').constData());
    const int at = out.lastIndexOf("ms ");
    if (child.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "the open child failed: %s\n", child.readAllStandardError().constData());
        std::exit(1);
    }
    return out.mid(at + 3).trimmed().toDouble();
}

bool printTimes(const char* what, const std::vector<double>& ms, double target)
{
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = bench::PairResult::medianOf(sorted);
    const bool met = sorted.front() <= target && median <= target;
    std::printf("%s: min %.1f ms / median %.1f ms (target <= %.0f ms) %s\n", what, sorted.front(), median, target,
                met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Quiet quiet;
    setMessageSink(&quiet);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child"))
        return runChild(args[2], args[3].toInt());
    const auto option = [&](const char* name, const QString& otherwise) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : otherwise;
    };
    const int pages = std::max(option("--pages", QStringLiteral("10000")).toInt(), kRealPages);
    const int megapixels = option("--mp", QStringLiteral("12")).toInt();
    const int pairs = option("--pairs", QStringLiteral("11")).toInt();
    const QString zoomOption = option("--zoom", QString());
    const QString rows = option("--rows", QStringLiteral("abc"));  // the rows to run
    // The same benchmark built from another tree: (c) then also runs pairs against its opens.
    const QString baseline = option("--baseline", QString());
    const int width = megapixels >= 12 ? 4032 : 1632, height = megapixels >= 12 ? 3024 : 1224;

    // --dir DIR: the album is made in DIR, and photos left there by an earlier run are used again.
    // The album is kept between runs (a large one takes a while to make), by its size, beside
    // this program unless --dir says where.
    const QString dir = option("--dir", QCoreApplication::applicationDirPath() + QStringLiteral("/fixture-%1-%2").arg(pages).arg(megapixels));
    QDir().mkpath(dir);
    const QString madeMark = QDir(dir).filePath(QStringLiteral("made"));
    const bool albumKept = QFileInfo::exists(madeMark) && QFileInfo::exists(QDir(dir).filePath(QStringLiteral("Bench.mdb")));
    if (!albumKept)
        QFile::remove(QDir(dir).filePath(QStringLiteral("Bench.mdb")));
    std::printf("%s\n", bench::mallocSetting());
    std::printf("Making %d camera-like %d x %d photos...\n", kPhotos, width, height);
    Floor floor;
    std::vector<QByteArray> tiffs;
    for (int i = 0; i < kPhotos; ++i) {
        const QString jpeg = QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile out(jpeg);
        if (out.open(QIODevice::ReadOnly) && imaging::PictureFile(jpeg).pageInfo(1).size == QSize(width, height)) {
            floor.jpegs.push_back(out.readAll());
        } else {
            out.close();
            floor.jpegs.push_back(bench::cameraJpeg(bench::cameraLikePhoto(width, height, unsigned(i + 1))));
            if (!out.open(QIODevice::WriteOnly) || out.write(floor.jpegs.back()) != floor.jpegs.back().size())
                return 1;
        }
        out.close();
        const QString tiff = QDir(dir).filePath(QStringLiteral("page%1.tif").arg(i));
        const imaging::PictureFile photo(jpeg);
        imaging::PageTiffWriter writer(tiff);
        writer.addPage(photo, 1);
        writer.commit();
        QFile in(tiff);
        in.open(QIODevice::ReadOnly);
        tiffs.push_back(in.readAll());
        std::printf("    photo %d: JPEG %.2f MB\n", i + 1, floor.jpegs.back().size() / 1e6);
    }

    gwsMain = &dao::DefaultWorkspace();
    if (!albumKept) {
    std::printf("Making an album of %d pages (%d with a photo)...\n", pages, kRealPages);
    if (!Create_Database(QStringLiteral("Bench"), QStringLiteral("mdb"), dir, kPassword))
        return 1;
    dao::Database made = gwsMain->OpenDatabase(QDir(dir).filePath(QStringLiteral("Bench.mdb")), true, false, kPassword);
    // A filler of one to two pages: its row keeps as much of it in the table as a photo's does.
    const auto filler = [](int p) { return QByteArray(4100 + (p * 37) % 4000, '\0'); };
    Begin_Transaction();
    for (int p = 1; p <= pages; ++p) {
        made.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Name, Picture_Tiff) VALUES (?, ?, ?)"),
                     {pageKey(p), QStringLiteral("Page %1").arg(p), p <= kRealPages ? tiffs[size_t(p % kPhotos)] : filler(p)});
        made.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) VALUES (?, ?, 1, ?, ?)"),
                     {QString::number(p), pageKey(p), QStringLiteral("Picture %1").arg(p), QStringLiteral("remarks of %1").arg(p)});
    }
    Commit_Transaction();
    Ensure_Page_List_Index(made);
    made.Close();
    QFile(madeMark).open(QIODevice::WriteOnly);
    } else {
        std::printf("The album of %d pages (%d with a photo) kept in %s\n", pages, kRealPages, qPrintable(dir));
    }
    QDir().mkpath(QDir(dir).filePath(QStringLiteral("WindowTemp")));

    bool allMet = true;
    for (const int zoomType : {0, 4}) {
        const char* zoomName = zoomType == 0 ? "best fit" : "100 %";
        if (!zoomOption.isEmpty() && (zoomOption == QLatin1String("fit")) != (zoomType == 0))
            continue;
        std::printf("\n== %s, %d MP\n", zoomName, megapixels);
        Program program{dir, zoomType};
        program.start();
        program.openWindow(false);
        settle();
        imaging::ImageEditView& view = *program.window()->Controls().ImgEdit1;
        floor.scaleNum = imaging::jpeg::scaleNumerator(std::min(view.DisplayScale(), 1.0));
        // At full size the floor decodes the part in view alone, as the program can.
        floor.part = view.DisplayScale() >= 1.0
                         ? QRect(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value(), view.viewport()->width(),
                                 view.viewport()->height())
                               .intersected(QRect(0, 0, width, height))
                         : QRect();
        const double target = 1.2;
        std::printf("    view %d x %d, zoom %.1f %%, decoded at %d/8%s\n", view.viewport()->width(), view.viewport()->height(),
                    view.Zoom(), floor.scaleNum, floor.part.isEmpty() ? "" : ", the floor decodes the part in view");

        // (a) Next, page 1 to 2, 2 to 3...; the floor reads pages from the last one down.
        if (rows.contains(QLatin1Char('a'))) {
        int unread = kRealPages;
        std::vector<double> nextMs, stepMs;
        const bench::PairResult next = bench::runTimedPairs(
            pairs,
            [&] {
                const double ms = program.next();
                settle();
                nextMs.push_back(ms);
                stepMs.push_back(program.hook.stepAt);
                return ms;
            },
            [&] { return bench::msOf([&] { floor.readAndDecode(program.window()->Session().Database(), unread--); }); });
        if (program.window()->Page().Key().toInt() >= unread)
            std::abort();
        allMet &= bench::report("(a) Next until painted, against reading the field and decoding it", next, target);
        std::printf("    of which the command itself: median %.1f ms\n", bench::PairResult::medianOf(stepMs));
        if (megapixels >= 12)
            allMet &= printTimes("(a) Next until painted", nextMs, 30);
        // Next pressed again as soon as the page before is painted: nothing paused for.
        const bench::PairResult hurried = bench::runTimedPairs(
            pairs, [&] { return program.next(); },
            [&] { return bench::msOf([&] { floor.readAndDecode(program.window()->Session().Database(), unread--); }); });
        allMet &= bench::report("(a) Next pressed as soon as the page before is painted, against the same floor", hurried, target);
        settle();
        // Previous after a pause, down from the page shown.
        std::vector<double> previousMs;
        const bench::PairResult previous = bench::runTimedPairs(
            pairs,
            [&] {
                const double ms = program.previous();
                settle();
                previousMs.push_back(ms);
                return ms;
            },
            [&] { return bench::msOf([&] { floor.readAndDecode(program.window()->Session().Database(), unread--); }); });
        allMet &= bench::report("(a) Previous until painted, against the same floor", previous, target);
        if (megapixels >= 12)
            allMet &= printTimes("(a) Previous until painted", previousMs, 30);
        // Previous pressed as soon as a Next has painted.
        const bench::PairResult back = bench::runTimedPairs(
            pairs,
            [&] {
                program.next();
                const double ms = program.previous();
                settle();
                return ms;
            },
            [&] { return bench::msOf([&] { floor.readAndDecode(program.window()->Session().Database(), unread--); }); });
        allMet &= bench::report("(a) Previous pressed as soon as a Next has painted, against the same floor", back, target);
        if (program.window()->Page().Key().toInt() >= unread)
            std::abort();
        }
        program.closeWindow();

        // (b) Opens in this process, the start step run at once.
        if (rows.contains(QLatin1Char('b'))) {
        const bench::PairResult open = bench::runTimedPairs(
            pairs,
            [&] {
                const double ms = program.openWindow(false);
                program.closeWindow();
                return ms;
            },
            [&] {
                return bench::msOf([&] {
                    dao::Database db = gwsMain->OpenDatabase(program.album(), true, false, kPassword, Album_Page_Tables());
                    floor.readAndDecode(db, 1);
                });
            });
        allMet &= bench::report("(b) re-open until page 1 painted (start step at once), against the same floor", open, target);
        }
        if (!rows.contains(QLatin1Char('c')))
            continue;

        // (c) First opens in fresh processes, the start timer running; the time past the timer
        // against the floor of (b).
        const double timer = AlbumWindowOptions{}.startStepInterval;
        std::vector<double> firstMs;
        const bench::PairResult first = bench::runTimedPairs(
            pairs,
            [&] {
                firstMs.push_back(childMs(dir, zoomType));
                return firstMs.back() - timer;
            },
            [&] {
                return bench::msOf([&] {
                    dao::Database db = gwsMain->OpenDatabase(program.album(), true, false, kPassword, Album_Page_Tables());
                    floor.readAndDecode(db, 1);
                });
            });
        allMet &= bench::report("(c) first open, time past the start timer, against the same floor", first, target);
        allMet &= printTimes("(c) first open in a fresh process until page 1 painted", firstMs, timer + 60);
        if (baseline.isEmpty())
            continue;
        // The same opens, pairs alternating between this build and the baseline build.
        std::vector<double> oursMs, baseMs;
        const bench::PairResult builds = bench::runTimedPairs(
            pairs, [&] { return oursMs.emplace_back(childMs(dir, zoomType)); },
            [&] { return baseMs.emplace_back(childMs(dir, zoomType, baseline)); });
        bench::report("(c) first open until page 1 painted, this build against the baseline build", builds, 99);
        printTimes("(c)   this build", oursMs, timer + 60);
        printTimes("(c)   the baseline build", baseMs, timer + 60);
    }
    return allMet ? 0 : 1;
}
