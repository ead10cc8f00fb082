// Benchmark of the imaging engine on a 20-page TIFF of 12-megapixel JPEG pictures.
//  (a) page 10 at best fit in a 1280 x 1024 view, against TIFFReadRGBAImage of the same page;
//  (b) one picture inserted before page 2, against a plain copy of the resulting file and
//      against tiffcp building the same file;
//  (c) page 10 turned right in the picture view and saved, against `cp` of the resulting file,
//      in alternating pairs; checks the turned page is the same JPEG data, blocks moved.
// Prints the ratios; each measurement is the median of several runs. The photos are 4032 x 3024
// (12.2 megapixels), a camera's size, whole 16-pixel blocks both ways.

#include <algorithm>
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

#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kPages = 20;
constexpr int kWidth = 4032, kHeight = 3024;
constexpr int kRuns = 5;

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

double medianMs(const std::function<void()>& run, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    QTemporaryDir dir;
    const auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };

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
    std::printf("Page TIFF: %.1f MB for %.1f MB of JPEG files (%.2f %% more)\n\n", tiffBytes / 1e6, jpegBytes / 1e6,
                (double(tiffBytes) / jpegBytes - 1) * 100);

    // (a) Showing page 10.
    const double rgba = medianMs([&] {
        TIFF* tif = TIFFOpen(QFile::encodeName(fixture).constData(), "r");
        TIFFSetDirectory(tif, 9);
        std::vector<uint32_t> raster(size_t(kWidth) * kHeight);
        TIFFReadRGBAImage(tif, kWidth, kHeight, raster.data(), 0);
        TIFFClose(tif);
    });
    imaging::ImageEditView view;
    view.resize(1280 + 2 * view.frameWidth(), 1024 + 2 * view.frameWidth());
    const double show = medianMs([&] {
        view.SetImage(fixture);
        view.SetPage(10);
        view.FitTo(imaging::ImageEditView::BestFit);
        view.Display();
    });
    std::printf("(a) page 10 at best fit in 1280x1024 (zoom %.1f %%): %.1f ms; TIFFReadRGBAImage: %.1f ms\n",
                view.Zoom(), show, rgba);
    std::printf("    ratio %.2f (target at most 0.60) %s\n\n", show / rgba, show / rgba <= 0.6 ? "OK" : "OVER");

    // (b) Inserting one picture before page 2.
    const QString work = path("work.tif"), copy = path("copy.tif"), single = path("single.tif"), viaTiffcp = path("tiffcp.tif");
    const QString newPhoto = path(QStringLiteral("photo%1.jpg").arg(kPages));
    std::vector<double> inserts;
    for (int i = 0; i < kRuns; ++i) {
        copyFile(fixture, work);  // the 20-page file again, not timed
        QElapsedTimer timer;
        timer.start();
        imaging::insertPages(work, newPhoto, 1, 1, 2);
        inserts.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(inserts.begin(), inserts.end());
    const double inserted = inserts[inserts.size() / 2];
    const double plainCopy = medianMs([&] { copyFile(work, copy); });
    imaging::appendPages(single, newPhoto, 1, 1);
    const double tiffcp = medianMs(
        [&] {
            QFile::remove(viaTiffcp);
            QProcess::execute("tiffcp", {fixture + ",0", single, fixture + ",1,", viaTiffcp});
        },
        3);
    std::printf("(b) insert one picture before page 2: %.1f ms; plain copy of the %.1f MB result: %.1f ms; "
                "tiffcp: %.1f ms\n",
                inserted, QFileInfo(work).size() / 1e6, plainCopy, tiffcp);
    std::printf("    ratio to copy %.2f (target at most 3.00) %s; ratio to tiffcp %.3f\n\n", inserted / plainCopy,
                inserted / plainCopy <= 3.0 ? "OK" : "OVER", inserted / tiffcp);

    // (c) Turning page 10 and saving, each run paired with `cp` of the file it wrote.
    const QByteArray before = imaging::TiffDocument(fixture).rawData(10).front();
    std::vector<double> turns, copies;
    bool lossless = true;
    for (int i = 0; i < kRuns; ++i) {
        copyFile(fixture, work);
        view.SetImage(work);
        view.SetPage(10);
        view.FitTo(imaging::ImageEditView::BestFit);
        view.Display();  // the picture on show before the command, not timed
        QElapsedTimer timer;
        timer.start();
        view.RotateRight();
        view.Save();
        turns.push_back(timer.nsecsElapsed() / 1e6);
        lossless = lossless && view.LastSaveWasLossless();
        QFile::remove(copy);
        timer.restart();
        QProcess::execute("cp", {work, copy});
        copies.push_back(timer.nsecsElapsed() / 1e6);
    }
    view.SetImage({});
    std::sort(turns.begin(), turns.end());
    std::sort(copies.begin(), copies.end());
    // Turned back block by block, the saved page decodes to the very pixels of the original.
    const auto back = imaging::jpeg::turnLosslessly(imaging::TiffDocument(work).rawData(10).front(),
                                                    imaging::PictureTurn::left());
    const bool sameData = back && imaging::jpeg::Decoder({}, imaging::jpeg::Stored::Auto, 8, {}, 10).decode(*back) ==
                                      imaging::jpeg::Decoder({}, imaging::jpeg::Stored::Auto, 8, {}, 10).decode(before);
    const double turnMedian = turns[turns.size() / 2], copyMedian = copies[copies.size() / 2];
    std::printf("(c) turn page 10 right and save: min %.1f ms, median %.1f ms; cp of the %.1f MB result: min %.1f ms, "
                "median %.1f ms\n",
                turns.front(), turnMedian, QFileInfo(work).size() / 1e6, copies.front(), copyMedian);
    std::printf("    ratio of medians %.2f, of minimums %.2f (target at most 3.00) %s; lossless %s, same JPEG data "
                "turned: %s\n",
                turnMedian / copyMedian, turns.front() / copies.front(), turnMedian / copyMedian <= 3.0 ? "OK" : "OVER",
                lossless ? "yes" : "no", sameData ? "yes" : "no");
    return 0;
}
