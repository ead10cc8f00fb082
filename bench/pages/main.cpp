// Benchmark of the album window on an album of 10,000 pages (--pages N), whose pages hold a
// 3-picture TIFF of 2-megapixel JPEG pictures (--mp 12: 12-megapixel ones). Only the first 64
// pages hold that TIFF, the rest a small filler blob: the page list reads its covering index, never
// the blobs, and no measurement shows a filler page; the file stays a few GB at most.
//  (a) opening the album until page 1 shows, against reading page 1's TIFF field into a file and
//      decoding its first picture; both sides open the encrypted album file first. The window's
//      200 ms start step runs at once. First opens in fresh processes (each side alone in its
//      own process, pairs of processes) and re-opens in this process.
//  (b) Next in the open window, against reading and decoding a page neither side has read.
//  (c) a search on a picture title, against the bare SQL query stepped through the SQLite API.
// Pairs alternate which side runs first; min and median of the per-pair ratio are printed.
// Both malloc settings: bench/common/both_malloc.sh build/bench/pages/bench_pages [--mp 12]
// Profiling one side: bench_pages --make DIR, then bench_pages --child ours|base DIR under valgrind.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "common/Pairs.h"
#include "common/ProgramState.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/session/PageSearch.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/FileOperations.h"
#include "core/EndProgram.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kRealPages = 64;  // pages holding the picture TIFF
const QString kPassword = QStringLiteral("bench-pass");

QImage syntheticPhoto(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    const double hue = seed * 0.31;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double fx = double(x) / width, fy = double(y) / height;
            const double shade = 0.5 + 0.35 * std::sin(fx * 7 + hue) * std::cos(fy * 5 - hue);
            const int noise = int(random.bounded(7)) - 3;
            const int r = std::clamp(int(255 * shade * (0.6 + 0.4 * fx)) + noise, 0, 255);
            const int g = std::clamp(int(255 * (shade * 0.8 + 0.1)) + noise, 0, 255);
            const int b = std::clamp(int(255 * (1.0 - shade) * (0.5 + 0.5 * fy)) + noise, 0, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString pageKey(int page)
{
    return QStringLiteral("%1").arg(page, 6, 10, QLatin1Char('0'));
}

// Answers every message box with OK, so the run never waits.
struct Quiet : MessageSink {
    int answer(const MessageRequest&) override { return msgbox::OK; }
};

// Page shown: the window's posted paint is sent. The event loop's later steps (the thumbnails,
// made one at a time once the strip has painted) are not part of it.
void paintShownPage()
{
    QCoreApplication::sendPostedEvents();
}

// The program's state around the album window, as the album manager leaves it.
struct Program {
    QString dir;
    MDI_Project* mdi = nullptr;

    QString path(const QString& name) const { return QDir(dir).filePath(name); }
    QString album() const { return path(QStringLiteral("Bench.mdb")); }

    void start()
    {
        mdi = bench::startProgram(path(QStringLiteral("WindowTemp")), 4, [](MDI_Project&) { return true; });
    }

    // Opens the album file and the window until page 1 is painted, the start step run at once.
    Frm_Pictures_Tif* openWindow()
    {
        gblnEndingProgram = false;
        Frm_Pictures_Tif::Show_Album_Window(
            bench::albumSession(gwsMain->OpenDatabase(album(), true, false, kPassword)));
        Frm_Pictures_Tif* w = Frm_Pictures_Tif::instance();
        if (!w)
            std::abort();
        w->Controls().Timer1->stop();
        w->Timer1_Timer();
        if (w->Page().Key() != pageKey(1) || !w->Controls().ImgEdit1->ImageDisplayed())
            std::abort();
        paintShownPage();
        return w;
    }

    void closeWindow()
    {
        if (Frm_Pictures_Tif* w = Frm_Pictures_Tif::instance()) {
            gblnEndingProgram = true;
            w->mnuExit_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // The baseline's work on one page: its TIFF field into a file, its first picture decoded.
    void readAndDecode(dao::Database& db, int page) const
    {
        const qint64 rowid = db.Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = ?"), {pageKey(page)}).toLongLong();
        const QString file = path(QStringLiteral("baseline.tif"));
        Write_Field_To_File(db, QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid, file);
        const QImage picture = imaging::PictureFile(file).readPage(1);
        if (picture.isNull())
            std::abort();
    }

    double openBaseline() const
    {
        return bench::msOf([&] {
            dao::Database db = gwsMain->OpenDatabase(album(), true, false, kPassword);
            readAndDecode(db, 1);
        });
    }
};

// One side of a first open, alone in this fresh process; prints its milliseconds.
int runChild(const QString& side, const QString& dir)
{
    Program program{dir};
    program.start();
    const double ms = side == QLatin1String("ours") ? bench::msOf([&] { program.openWindow(); }) : program.openBaseline();
    std::printf("ms %.3f\n", ms);
    std::fflush(stdout);
    program.closeWindow();
    delete program.mdi;
    return 0;
}

double childMs(const QString& side, const QString& dir)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), side, dir});
    child.waitForFinished(-1);
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.lastIndexOf("ms ");
    if (child.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "the %s child failed: %s\n", qPrintable(side), child.readAllStandardError().constData());
        std::exit(1);
    }
    return out.mid(at + 3).trimmed().toDouble();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Quiet quiet;
    setMessageSink(&quiet);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child"))
        return runChild(args[2], args[3]);
    const auto option = [&](const char* name, int otherwise) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : otherwise;
    };
    const int pages = std::max(option("--pages", 10000), kRealPages);
    const int megapixels = option("--mp", 2);
    const int pairs = option("--pairs", 7);
    const int width = megapixels >= 12 ? 4032 : 1632, height = megapixels >= 12 ? 3024 : 1224;

    // --make DIR: only makes the album in DIR, for profiling a side with --child.
    const int makeAt = args.indexOf(QLatin1String("--make"));
    QTemporaryDir temp;
    const QString dir = makeAt > 0 && makeAt + 1 < args.size() ? args[makeAt + 1] : temp.path();
    QDir().mkpath(dir);
    Program program{dir};
    std::printf("%s\n", bench::mallocSetting());
    std::printf("Making the page TIFF: 3 synthetic %d x %d JPEG pictures...\n", width, height);
    const QString tiff = program.path("page.tif");
    {
        for (int i = 0; i < 3; ++i) {
            QImageWriter writer(program.path(QStringLiteral("photo%1.jpg").arg(i)), "jpeg");
            writer.setQuality(85);
            writer.write(syntheticPhoto(i, width, height));
        }
        std::vector<imaging::PictureFile> photos;
        for (int i = 0; i < 3; ++i)
            photos.emplace_back(program.path(QStringLiteral("photo%1.jpg").arg(i)));
        imaging::PageTiffWriter writer(tiff);
        for (const auto& photo : photos)
            writer.addPage(photo, 1);
        writer.commit();
    }
    const QByteArray tiffBytes = readAll(tiff);
    const QByteArray filler(64 * 1024, '\0');

    std::printf("Making an album of %d pages (%d of %.1f MB)...\n", pages, kRealPages, tiffBytes.size() / 1e6);
    gwsMain = &dao::DefaultWorkspace();
    if (!Create_Database(QStringLiteral("Bench"), QStringLiteral("mdb"), dir, kPassword))
        return 1;
    dao::Database made = gwsMain->OpenDatabase(program.album(), true, false, kPassword);
    Begin_Transaction();
    for (int p = 1; p <= pages; ++p) {
        made.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Name, Picture_Tiff) VALUES (?, ?, ?)"),
                     {pageKey(p), QStringLiteral("Page %1").arg(p), p <= kRealPages ? tiffBytes : filler});
        for (int k = 1; k <= 3; ++k)
            made.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QString::number((p - 1) * 3 + k), pageKey(p), k, QStringLiteral("Picture %1-%2").arg(p).arg(k),
                          QStringLiteral("remarks of %1").arg(p)});
    }
    Commit_Transaction();
    Ensure_Page_List_Index(made);
    made.Close();
    QDir().mkpath(program.path(QStringLiteral("WindowTemp")));
    if (makeAt > 0)
        return 0;

    // (a) First opens: each side alone in a fresh process.
    const bench::PairResult first = bench::runTimedPairs(
        pairs, [&] { return childMs(QStringLiteral("ours"), dir); },
        [&] { return childMs(QStringLiteral("base"), dir); });
    bench::report("(a) first open in a fresh process, until page 1 shows", first, 1.5);

    // (a) Re-opens in this process.
    program.start();
    const bench::PairResult reopen = bench::runTimedPairs(
        pairs,
        [&] {
            const double ms = bench::msOf([&] { program.openWindow(); });
            program.closeWindow();
            return ms;
        },
        [&] { return program.openBaseline(); });
    bench::report("(a) re-open, until page 1 shows", reopen, 1.5);

    // (b) Next in the window, against pages read by neither side.
    Frm_Pictures_Tif* w = program.openWindow();
    int unread = kRealPages;
    const bench::PairResult next = bench::runPairs(
        pairs, [&] {
            w->Move_To_Page(2);
            paintShownPage();
        }, [&] { program.readAndDecode(w->Session().Database(), unread--); });
    if (w->Page().Key().toInt() >= unread)
        std::abort();
    bench::report("(b) Next in the album window", next, 1.5);

    // (c) A search on a picture title.
    const PageQuery query = Build_Search_Query({{}, {}, QStringLiteral("Picture %1-2").arg(pages / 2)});
    const QString sql = query.Sql() + Search_Order_Clause(0, {});
    int found = 0;
    const bench::PairResult search = bench::runPairs(
        pairs,
        [&] {
            dao::Recordset list = Open_Page_List(w->Session().Database(), query, Search_Order_Clause(0, {}));
            found = list.RecordCount();
        },
        [&] {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray text = sql.toUtf8();
            sqlite3_prepare_v2(w->Session().Database().Handle(), text.constData(), -1, &stmt, nullptr);
            const QByteArray pattern = query.Params().first().toString().toUtf8();
            sqlite3_bind_text(stmt, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
            int rows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ++rows;
            sqlite3_finalize(stmt);
            if (rows != found && found != 0)
                std::abort();
        });
    std::printf("    search found %d page(s)\n", found);
    bench::report("(c) search on a picture title", search, 1.5);

    program.closeWindow();
    delete program.mdi;
    return 0;
}
