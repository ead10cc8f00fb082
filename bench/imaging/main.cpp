// Benchmark of the imaging engine on a 20-page TIFF of 12-megapixel JPEG pictures.
//  (a) page 10 at best fit in a 1280 x 1024 view, against TIFFReadRGBAImage of the same page;
//  (b) one picture inserted before page 2, against a plain copy of the resulting file and
//      against tiffcp building the same file;
//  (c) page 10 turned right in the picture view and saved, against `cp` of the resulting file,
//      in alternating pairs; checks the turned page is the same JPEG data, blocks moved.
//  (d) a camera-like photo's page (quality 92, 4:2:0, a few MB) shown at best fit, against
//      libjpeg-turbo decoding the same stream at the scale the view picks (tjDecompress2, into a
//      buffer made beforehand); and the downscale to the view: the cost and the sharpness of the
//      view's way (the smallest scale libjpeg decodes fast that is not below the shown size, then
//      a smooth area scale) and of other ways, against a reference made from the full decode.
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
#include <turbojpeg.h>

#include <QPainter>

#include "common/Pairs.h"
#include "common/Photo.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"

namespace {

constexpr int kPages = 20;
constexpr int kWidth = 4032, kHeight = 3024;

// The stream decoded by libjpeg-turbo at num/8 (fast paths below 8/8, as the view uses them).
void tjDecode(tjhandle tj, const QByteArray& jpeg, int num, QImage& into)
{
    int w = 0, h = 0, sub = 0, space = 0;
    tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), &w, &h, &sub, &space);
    const QSize size((w * num + 7) / 8, (h * num + 7) / 8);
    if (into.size() != size)
        into = QImage(size, QImage::Format_RGB32);
    const int flags = num < 8 ? TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE : TJFLAG_ACCURATEDCT;
    if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), into.bits(), size.width(),
                      int(into.bytesPerLine()), size.height(), TJPF_BGRX, flags) != 0)
        std::abort();
}

// Peak signal to noise of `a` against the reference `b` (dB), over the colour channels.
double psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16}) {
                const int d = int((p[x] >> shift) & 255) - int((q[x] >> shift) & 255);
                sum += d * d;
            }
    }
    return 10 * std::log10(255.0 * 255.0 / (sum / (3.0 * a.width() * a.height())));
}

// Mean absolute Laplacian of the gray levels: the fine detail a picture keeps.
double sharpness(const QImage& image)
{
    double sum = 0;
    for (int y = 1; y + 1 < image.height(); ++y) {
        const auto* up = reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* down = reinterpret_cast<const QRgb*>(image.constScanLine(y + 1));
        for (int x = 1; x + 1 < image.width(); ++x)
            sum += std::abs(4 * qGray(row[x]) - qGray(row[x - 1]) - qGray(row[x + 1]) - qGray(up[x]) - qGray(down[x]));
    }
    return sum / (double(image.width() - 2) * (image.height() - 2));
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
        writer.write(bench::syntheticPhoto(kWidth, kHeight, i));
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

    // (d) A camera-like photo at best fit, against libjpeg-turbo's decode at the view's scale.
    const QByteArray camera = bench::cameraJpeg(bench::cameraLikePhoto(kWidth, kHeight, 1));
    const QString cameraJpeg = path("camera.jpg"), cameraPage = path("camera.tif");
    {
        QFile out(cameraJpeg);
        out.open(QIODevice::WriteOnly);
        out.write(camera);
    }
    {
        const imaging::PictureFile photo(cameraJpeg);
        imaging::PageTiffWriter writer(cameraPage);
        writer.addPage(photo, 1);
        writer.commit();
    }
    std::printf("\n    camera-like photo: JPEG %.2f MB\n", camera.size() / 1e6);
    view.SetImage(cameraPage);
    view.FitTo(imaging::ImageEditView::BestFit);
    const double shown = std::min(view.DisplayScale(), 1.0);
    const int num = imaging::jpeg::scaleNumerator(shown);
    tjhandle tj = tjInitDecompress();
    QImage buffer;
    tjDecode(tj, camera, num, buffer);
    const bench::PairResult fair = bench::runPairs(
        pairs,
        [&] {
            view.SetImage(cameraPage);
            view.FitTo(imaging::ImageEditView::BestFit);
            view.Display();
        },
        [&] { tjDecode(tj, camera, num, buffer); });
    std::printf("    best fit zoom %.1f %%, decoded at %d/8\n", view.Zoom(), num);
    bench::report("(d) camera photo at best fit in 1280x1024, against tjDecompress2 at that scale", fair, 1.2);
    view.SetImage({});

    // The downscale: each way's decode and scale, its distance from the reference and its detail.
    const QSize target(int(std::lround(kWidth * shown)), int(std::lround(kHeight * shown)));
    QImage full;
    tjDecode(tj, camera, 8, full);
    const QImage reference = full.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto smooth = [&](const QImage& d) { return d.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); };
    const auto bilinear = [&](const QImage& d) {
        QImage out(target, QImage::Format_RGB32);
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(), target), d);
        return out;
    };
    const struct {
        const char* name;
        int num;
        std::function<QImage(const QImage&)> scale;
    } ways[] = {
        {"the view's: decoded at the picked scale, smooth area scale", num, smooth},
        {"decoded at the picked scale, bilinear at paint", num, bilinear},
        {"decoded at 3/8 (no fast path), smooth area scale", 3, smooth},
        {"decoded at full size, smooth area scale", 8, smooth},
    };
    std::printf("    reference: full decode, smooth area scale to %d x %d; its detail %.2f\n", target.width(), target.height(),
                sharpness(reference));
    for (const auto& way : ways) {
        std::vector<double> decodeMs, scaleMs;
        QImage decoded, result;
        for (int i = 0; i < std::max(pairs, 5); ++i) {
            decodeMs.push_back(bench::msOf([&] { tjDecode(tj, camera, way.num, decoded); }));
            scaleMs.push_back(bench::msOf([&] { result = way.scale(decoded); }));
        }
        std::printf("    %-60s decode %.1f + scale %.1f ms (medians), %.1f dB from the reference, detail %.2f\n", way.name,
                    bench::PairResult::medianOf(decodeMs), bench::PairResult::medianOf(scaleMs), psnr(result, reference),
                    sharpness(result));
    }
    tjDestroy(tj);
    return 0;
}
