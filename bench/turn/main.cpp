// Benchmark of turning a photo page right in the picture view and saving it, against copying the
// album file it wrote in this process (read all, write all), in alternating pairs; min and median
// of the per-pair ratio (--pairs N, default 7). The album file is a page TIFF of 20 photos of
// 12 megapixels, page 10 the one turned, in two kinds (JPEG 4:2:0):
//   4000 x 3000: 3000 is not a whole number of 16-pixel blocks, so the turn goes in the tag;
//   4096 x 3072: whole blocks, so the blocks move (made off the window's thread at the turn).
// "with a pause": the save comes a moment after the turn, as a user's does (the pause is not
// timed); "back to back": the save straight after the turn, waiting for any transform. The time
// is the window's: the turn and the save; the old file, closed after the save off the window's
// thread, is given time to go before the baseline runs.
// Both malloc settings: bench/common/both_malloc.sh build/bench/turn/bench_turn

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "common/Pairs.h"
#include "common/Photo.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kPages = 20, kPage = 10;

// The baseline: the file read whole and written whole in this process.
void copyFile(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size())
        std::abort();
}

void copyUntimed(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--pairs"));
    const int pairs = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 7;
    std::printf("%s\n", bench::mallocSetting());
    QTemporaryDir temp;
    const auto path = [&](const QString& name) { return QDir(temp.path()).filePath(name); };

    imaging::ImageEditView view;
    view.resize(1280 + 2 * view.frameWidth(), 1024 + 2 * view.frameWidth());
    bool allMet = true;
    const struct {
        int width, height;
        const char* how;
    } photos[] = {{4000, 3000, "tag"}, {4096, 3072, "blocks"}};
    for (const auto& p : photos) {
        const QString jpeg = path(QStringLiteral("photo%1.jpg").arg(p.width));
        QImageWriter writer(jpeg, "jpeg");
        writer.setQuality(88);
        if (!writer.write(bench::syntheticPhoto(p.width, p.height, p.width)))
            std::abort();
        const QString filler = path("filler.jpg");
        if (!QFileInfo::exists(filler)) {
            QImageWriter other(filler, "jpeg");
            other.setQuality(88);
            if (!other.write(bench::syntheticPhoto(4032, 3024, 1)))
                std::abort();
        }
        const QString album = path(QStringLiteral("album%1.tif").arg(p.width));
        {
            const imaging::PictureFile photo(jpeg), other(filler);
            imaging::PageTiffWriter tiff(album);
            for (int page = 1; page <= kPages; ++page)
                tiff.addPage(page == kPage ? photo : other, 1);
            tiff.commit();
        }
        const QByteArray stored = imaging::TiffDocument(album).rawData(kPage).front();
        std::printf("%d x %d, 4:2:0, page 10 of a page TIFF of %.2f MB (turn kept by %s)\n", p.width, p.height,
                    QFileInfo(album).size() / 1e6, p.how);

        const QString work = path("work.tif"), copy = path("copy.tif");
        for (const bool pause : {true, false}) {
            bool lossless = true;
            const bench::PairResult r = bench::runTimedPairs(
                pairs,
                [&] {
                    copyUntimed(album, work);
                    view.SetImage(work);
                    view.SetPage(kPage);
                    view.FitTo(imaging::ImageEditView::BestFit);
                    view.Display();  // the page on show before the command, not timed
                    const double turn = bench::msOf([&] { view.RotateRight(); });
                    if (pause)
                        QThread::msleep(1000);  // the user looks at the turned page
                    const double save = bench::msOf([&] { view.Save(); });
                    if (std::getenv("VQ_BENCH_VERBOSE"))
                        std::printf("    turn %.2f ms, save %.2f ms\n", turn, save);
                    QThread::msleep(300);  // the replaced file is closed off the window's thread: not under the baseline
                    lossless = lossless && view.LastSaveWasLossless();
                    return turn + save;
                },
                [&] {
                    QFile::remove(copy);
                    return bench::msOf([&] { copyFile(work, copy); });
                });
            view.SetImage({});
            const imaging::TiffDocument saved(work);
            const imaging::PageInfo info = saved.pageInfo(kPage);
            const bool keptData = saved.rawData(kPage).front() == stored;
            std::printf("    lossless %s; saved %d x %d, orientation %d, JPEG data %s\n", lossless ? "yes" : "no",
                        info.size.width(), info.size.height(), info.orientation,
                        keptData ? "as stored" : "blocks moved");
            const QByteArray label = QStringLiteral("%1 x %2 turn right and save, %3, against an in-process copy")
                                         .arg(p.width)
                                         .arg(p.height)
                                         .arg(pause ? QStringLiteral("with a pause") : QStringLiteral("back to back"))
                                         .toUtf8();
            const bool met = bench::report(label.constData(), r, 3.0);
            if (pause)
                allMet = allMet && met;
        }
    }
    return allMet ? 0 : 1;
}
