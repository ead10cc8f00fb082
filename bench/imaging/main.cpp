// Benchmark of the imaging engine on a 20-page TIFF of 12-megapixel JPEG pictures.
//  (a) page 10 at best fit in a 1280 x 1024 view, against TIFFReadRGBAImage of the same page;
//  (b) one picture inserted before page 2, against a plain copy of the resulting file and
//      against tiffcp building the same file;
//  (c) page 10 turned right in the picture view and saved, against `cp` of the resulting file,
//      in alternating pairs; checks the turned page is the same JPEG data, blocks moved.
// Pairs alternate which side runs first; min and median of the per-pair ratio are printed
// (--pairs N, default 7). The photos are 4032 x 3024 (12.2 megapixels), a camera's size, whole
// 16-pixel blocks both ways. Both malloc settings: bench/common/both_malloc.sh build/bench/imaging/bench_imaging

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

#include <tiffio.h>

#include "common/Pairs.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kPages = 20;
constexpr int kWidth = 4032, kHeight = 3024;

// A synthetic photo: smooth light and colour, a few shapes, and sensor-like noise.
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
            const double ring = std::sin(std::hypot(fx - 0.5, fy - 0.4) * 60) * 0.15;
            const int noise = int(random.bounded(7)) - 3;
            const int r = std::clamp(int(255 * (shade + ring) * (0.6 + 0.4 * fx)) + noise, 0, 255);
            const int g = std::clamp(int(255 * (shade * 0.8 + 0.1 + ring * fy)) + noise, 0, 255);
            const int b = std::clamp(int(255 * (1.0 - shade) * (0.5 + 0.5 * fy)) + noise, 0, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile in(from), out(to);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;)
        out.write(buffer.constData(), n);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--pairs"));
    const int pairs = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 7;
    std::printf("%s\n", bench::mallocSetting());
    // --make DIR: the photos and the 20-page file only, kept in DIR; --insert DIR: one insert into
    // a copy of that file, for profiling.
    const int makeAt = args.indexOf(QStringLiteral("--make")), insertAt = args.indexOf(QStringLiteral("--insert"));
    QTemporaryDir temp;
    const QString dir = makeAt > 0 && makeAt + 1 < args.size()       ? args[makeAt + 1]
                        : insertAt > 0 && insertAt + 1 < args.size() ? args[insertAt + 1]
                                                                      : temp.path();
    const auto path = [&](const QString& name) { return QDir(dir).filePath(name); };
    if (insertAt > 0) {
        copyFile(path("album.tif"), path("work.tif"));
        imaging::insertPages(path("work.tif"), path(QStringLiteral("photo%1.jpg").arg(kPages)), 1, 1, 2);
        return 0;
    }
    QDir().mkpath(dir);

    std::printf("Making %d synthetic %d x %d photos (JPEG quality 88)...\n", kPages + 1, kWidth, kHeight);
    qint64 jpegBytes = 0;
    for (int i = 0; i <= kPages; ++i) {
        QImageWriter writer(path(QStringLiteral("photo%1.jpg").arg(i)), "jpeg");
        writer.setQuality(88);
        writer.write(syntheticPhoto(i));
        if (i < kPages)
            jpegBytes += QFileInfo(writer.fileName()).size();
    }
    const QString fixture = path("album.tif");
    {
        std::vector<imaging::PictureFile> photos;
        for (int i = 0; i < kPages; ++i)
            photos.emplace_back(path(QStringLiteral("photo%1.jpg").arg(i)));
        imaging::PageTiffWriter writer(fixture);
        for (const auto& photo : photos)
            writer.addPage(photo, 1);
        writer.commit();
    }
    const qint64 tiffBytes = QFileInfo(fixture).size();
    if (makeAt > 0)
        return 0;
    std::printf("Page TIFF: %.1f MB for %.1f MB of JPEG files (%.2f %% more)\n\n", tiffBytes / 1e6, jpegBytes / 1e6,
                (double(tiffBytes) / jpegBytes - 1) * 100);

    // (a) Showing page 10.
    imaging::ImageEditView view;
    view.resize(1280 + 2 * view.frameWidth(), 1024 + 2 * view.frameWidth());
    const bench::PairResult show = bench::runPairs(
        pairs,
        [&] {
            view.SetImage(fixture);
            view.SetPage(10);
            view.FitTo(imaging::ImageEditView::BestFit);
            view.Display();
        },
        [&] {
            TIFF* tif = TIFFOpen(QFile::encodeName(fixture).constData(), "r");
            TIFFSetDirectory(tif, 9);
            std::vector<uint32_t> raster(size_t(kWidth) * kHeight);
            TIFFReadRGBAImage(tif, kWidth, kHeight, raster.data(), 0);
            TIFFClose(tif);
        });
    std::printf("    best fit zoom %.1f %%\n", view.Zoom());
    bench::report("(a) page 10 at best fit in 1280x1024, against TIFFReadRGBAImage", show, 0.6);

    // (b) Inserting one picture before page 2, against copying the bytes of the result.
    const QString work = path("work.tif"), copy = path("copy.tif"), single = path("single.tif"),
                  result = path("result.tif"), viaTiffcp = path("tiffcp.tif");
    const QString newPhoto = path(QStringLiteral("photo%1.jpg").arg(kPages));
    copyFile(fixture, result);
    imaging::insertPages(result, newPhoto, 1, 1, 2);
    const bench::PairResult insert = bench::runTimedPairs(
        pairs,
        [&] {
            copyFile(fixture, work);  // the 20-page file again, not timed
            return bench::msOf([&] { imaging::insertPages(work, newPhoto, 1, 1, 2); });
        },
        [&] { return bench::msOf([&] { copyFile(result, copy); }); });
    if (QFileInfo(work).size() != QFileInfo(result).size())
        std::abort();
    imaging::appendPages(single, newPhoto, 1, 1);
    const double tiffcp = bench::msOf([&] {
        QFile::remove(viaTiffcp);
        QProcess::execute("tiffcp", {fixture + ",0", single, fixture + ",1,", viaTiffcp});
    });
    std::printf("    result %.1f MB; tiffcp once: %.1f ms\n", QFileInfo(result).size() / 1e6, tiffcp);
    bench::report("(b) insert one picture before page 2, against copying the result", insert, 3.0);

    // (c) Turning page 10 and saving, against `cp` of the file it wrote.
    const QByteArray before = imaging::TiffDocument(fixture).rawData(10).front();
    bool lossless = true;
    const bench::PairResult turn = bench::runTimedPairs(
        pairs,
        [&] {
            copyFile(fixture, work);
            view.SetImage(work);
            view.SetPage(10);
            view.FitTo(imaging::ImageEditView::BestFit);
            view.Display();  // the picture on show before the command, not timed
            const double ms = bench::msOf([&] {
                view.RotateRight();
                view.Save();
            });
            lossless = lossless && view.LastSaveWasLossless();
            return ms;
        },
        [&] {
            QFile::remove(copy);
            return bench::msOf([&] { QProcess::execute("cp", {work, copy}); });
        });
    view.SetImage({});
    // Turned back block by block, the saved page decodes to the very pixels of the original.
    const auto back = imaging::jpeg::turnLosslessly(imaging::TiffDocument(work).rawData(10).front(),
                                                    imaging::PictureTurn::left());
    const bool sameData = back && imaging::jpeg::Decoder({}, imaging::jpeg::Stored::Auto, 8, {}, 10).decode(*back) ==
                                      imaging::jpeg::Decoder({}, imaging::jpeg::Stored::Auto, 8, {}, 10).decode(before);
    std::printf("    lossless %s, same JPEG data turned: %s\n", lossless ? "yes" : "no", sameData ? "yes" : "no");
    bench::report("(c) turn page 10 right and save, against cp of the result", turn, 3.0);
    return 0;
}
