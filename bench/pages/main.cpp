// Benchmark of the page side on an album of 10,000 pages (VQ_BENCH_PAGES overrides), each with
// a 3-picture TIFF of 2-megapixel JPEG pictures:
//  (a) opening the album window until page 1 shows (its 200 ms start timer left out: the start
//      step runs at once), and (b) each Next in the window, against reading the same TIFF field
//      into a file and decoding its first picture through the imaging engine;
//  (c) a search on a picture title, against the bare SQL query stepped through the SQLite API.
// Prints the ratios; each measurement is the median of several runs.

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
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/session/PageSearch.h"
#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureDisplay.h"
#include "core/FileOperations.h"
#include "core/EndProgram.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

constexpr int kWidth = 1632, kHeight = 1224;  // 2 megapixels
constexpr int kRuns = 7;
const QString kPassword = QStringLiteral("bench-pass");

QImage syntheticPhoto(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    const double hue = seed * 0.31;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double fx = double(x) / kWidth, fy = double(y) / kHeight;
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

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double medianMs(const std::function<void()>& run, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Answers every message box with OK, so the run never waits.
struct Quiet : MessageSink {
    int answer(const MessageRequest&) override { return msgbox::OK; }
};

void report(const char* what, double ours, double base, double target)
{
    std::printf("%s: %.2f ms; baseline %.2f ms; ratio %.2f (target at most %.2f) %s\n", what, ours, base, ours / base,
                target, ours / base <= target ? "OK" : "OVER");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Quiet quiet;
    setMessageSink(&quiet);
    const int pages = qEnvironmentVariableIsSet("VQ_BENCH_PAGES") ? qEnvironmentVariableIntValue("VQ_BENCH_PAGES") : 10000;
    QTemporaryDir dir;
    const auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    const QString tempDir = path("VorliqueTemp");
    QDir().mkpath(tempDir);

    std::printf("Making the page TIFF: 3 synthetic %d x %d JPEG pictures...\n", kWidth, kHeight);
    const QString tiff = path("page.tif");
    {
        for (int i = 0; i < 3; ++i) {
            QImageWriter writer(path(QStringLiteral("photo%1.jpg").arg(i)), "jpeg");
            writer.setQuality(85);
            writer.write(syntheticPhoto(i));
        }
        std::vector<imaging::PictureFile> photos;
        for (int i = 0; i < 3; ++i)
            photos.emplace_back(path(QStringLiteral("photo%1.jpg").arg(i)));
        imaging::PageTiffWriter writer(tiff);
        for (const auto& photo : photos)
            writer.addPage(photo, 1);
        writer.commit();
    }
    const QByteArray tiffBytes = readAll(tiff);

    std::printf("Making an album of %d pages (%.1f MB each)...\n", pages, tiffBytes.size() / 1e6);
    gwsMain = &dao::DefaultWorkspace();
    if (!Create_Database(QStringLiteral("Bench"), QStringLiteral("mdb"), dir.path(), kPassword))
        return 1;
    gdbAlbum = gwsMain->OpenDatabase(path("Bench.mdb"), true, false, kPassword);
    Begin_Transaction();
    for (int p = 1; p <= pages; ++p) {
        const QString key = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
        gdbAlbum.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Name, Picture_Tiff) VALUES (?, ?, ?)"),
                         {key, QStringLiteral("Page %1").arg(p), tiffBytes});
        for (int k = 1; k <= 3; ++k)
            gdbAlbum.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {QString::number((p - 1) * 3 + k), key, k, QStringLiteral("Picture %1-%2").arg(p).arg(k),
                              QStringLiteral("remarks of %1").arg(p)});
    }
    Commit_Transaction();
    Ensure_Page_List_Index(gdbAlbum);

    imaging::ImageEditView view;
    view.resize(1024, 768);
    imaging::ThumbnailStrip thumbs;
    imaging::ImageAdmin admin;
    PictureControls controls;
    controls.ImgEdit1 = &view;
    controls.ImgThumbnail1 = &thumbs;
    controls.ImgAdmin1 = &admin;
    PageDetails details;
    QString shown;
    short count = 0;

    // One page shown as the album window shows it: copy, display, per-picture table.
    const auto showCurrent = [&](dao::Recordset& list) {
        const QString key = list.Field(QStringLiteral("Cd")).toString();
        QString file;
        if (Copy_Page_Image(gdbAlbum, key, tempDir, file) != PageImageCopy::Copied)
            std::abort();
        Display_Image_File(controls, false, file, 4, 100, 24, count);
        Kill_File(shown);
        shown = file;
        Populate_pageDetails(details, gdbAlbum, key);
        (void)list.RecordCount();
    };
    const auto readAndDecode = [&](const QString& key) {
        const qint64 rowid = gdbAlbum.Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = ?"), {key}).toLongLong();
        const QString file = path("baseline.tif");
        Write_Field_To_File(gdbAlbum, QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid, file);
        const QImage picture = imaging::PictureFile(file).readPage(1);
        if (picture.isNull())
            std::abort();
    };

    // The album window itself, first, while no page has been read yet.
    gstrTempFolder = path("WindowTemp");
    gstrAlbumName = QStringLiteral("Bench");
    gblnAlbumWriteAllowed = true;
    gstrStart_For_Web = QStringLiteral("true");
    gstrEnableSoundFX = QStringLiteral("false");
    setEndProgramHook([](int) {});
    Load_Album_Properties();
    gintStart_Zoom_Type = 4;
    gintStart_Zoom_Val = 100;
    auto* mdi = new MDI_Project;
    mdi->hooks().showSplash = [](MDI_Project&) { return true; };
    mdi->show();
    mdi->Timer1().stop();
    mdi->resize(1280, 1024);
    {
        // A page not read before, as page 1 is not: both pay their first read and decode.
        QElapsedTimer timer;
        timer.start();
        readAndDecode(QStringLiteral("000002"));
        const double base = timer.nsecsElapsed() / 1e6;
        timer.restart();
        Frm_Pictures_Tif::Show_Album_Window(
            std::make_unique<AlbumSession>(QStringLiteral("Bench"), gdbAlbum, AlbumSession::Rights{}));
        Frm_Pictures_Tif* w = Frm_Pictures_Tif::instance();
        if (!w)
            return 1;
        w->Timer1.stop();
        const double built = timer.nsecsElapsed() / 1e6;
        w->Timer1_Timer();
        const double opened = timer.nsecsElapsed() / 1e6;
        if (gstrPicture_Cd != QLatin1String("000001") || !w->ImgEdit1->ImageDisplayed())
            return 1;
        report("(a) the album window opened until page 1 shows", opened, base, 1.5);
        std::printf("    of which making the window before its start step: %.2f ms\n", built);
        std::vector<double> ours, baseline;
        for (int i = 0; i < 20; ++i) {
            timer.restart();
            w->Move_To_Page(2);
            ours.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            readAndDecode(gstrPicture_Cd);
            baseline.push_back(timer.nsecsElapsed() / 1e6);
        }
        report("(b) Next in the album window", median(ours), median(baseline), 1.5);
        gblnEndingProgram = true;
        w->mnuExit_Click();
        QCoreApplication::processEvents();
        if (!gdbAlbum.IsOpen())
            gdbAlbum = gwsMain->OpenDatabase(path("Bench.mdb"), true, false, kPassword);
    }

    // (a) A fresh page list, page 1 shown.
    const double open = medianMs([&] {
        dao::Recordset list = Open_Page_List(gdbAlbum, PageQuery(), Search_Order_Clause(0, {}));
        list.MoveFirst();
        showCurrent(list);
    });
    const double openBase = medianMs([&] { readAndDecode(QStringLiteral("000001")); });  // both warm now
    report("    (procedures alone) open the page list and show page 1", open, openBase, 1.5);
    std::printf("    (procedures alone) of which the page list: %.2f ms\n", medianMs([&] {
        dao::Recordset list = Open_Page_List(gdbAlbum, PageQuery(), Search_Order_Clause(0, {}));
        list.MoveFirst();
    }));

    // (b) Next, page after page.
    {
        dao::Recordset list = Open_Page_List(gdbAlbum, PageQuery(), Search_Order_Clause(0, {}));
        list.MoveFirst();
        std::vector<double> ours, base;
        for (int i = 0; i < 20 && !list.EOF(); ++i) {
            QElapsedTimer timer;
            timer.start();
            list.MoveNext();
            showCurrent(list);
            ours.push_back(timer.nsecsElapsed() / 1e6);
            const QString key = list.Field(QStringLiteral("Cd")).toString();
            timer.restart();
            readAndDecode(key);
            base.push_back(timer.nsecsElapsed() / 1e6);
        }
        report("    (procedures alone) Next", median(ours), median(base), 1.5);
    }

    // (c) A search on a picture title.
    const PageQuery query = Build_Search_Query({{}, {}, QStringLiteral("Picture %1-2").arg(pages / 2)});
    const QString sql = query.Sql() + Search_Order_Clause(0, {});
    int found = 0;
    const double search = medianMs([&] {
        dao::Recordset list = Open_Page_List(gdbAlbum, query, Search_Order_Clause(0, {}));
        found = list.RecordCount();
    });
    const double bare = medianMs([&] {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(gdbAlbum.Handle(), text.constData(), -1, &stmt, nullptr);
        const QByteArray pattern = query.Params().first().toString().toUtf8();
        sqlite3_bind_text(stmt, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
        if (rows != found)
            std::abort();
    });
    std::printf("    search found %d page(s)\n", found);
    report("(c) search on a picture title", search, bare, 1.5);

    Kill_File(shown);
    if (gdbAlbum.IsOpen())
        gdbAlbum.Close();
    delete mdi;
    return 0;
}
