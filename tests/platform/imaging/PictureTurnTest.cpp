// Turns and flips of stored pictures: the eight orientations and how they compose, JPEG pages of
// every size, sampling and strip layout turned without losing a bit (blocks moved where exact,
// else the Orientation tag), other pictures turned pixel for pixel, and renderers that show the tag.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QTest>

#include <tiffio.h>
#include <turbojpeg.h>

#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;

namespace {

// Smooth light with fine detail and a dark corner, so every turn and any re-encoding shows.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < 6 && y < 4 ? qRgb(0, 0, 0)
                                                : qRgb((x * 255) / size.width(), (y * 255) / size.height(),
                                                       ((x / 3 + y / 5) % 2) * 120 + (x * y) % 60));
    return image;
}

// A JPEG file of the picture with the given chroma sampling (TJSAMP_*).
QByteArray jpegFile(const QImage& source, int sampling)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, image.constBits(), image.width(), int(image.bytesPerLine()), image.height(), TJPF_RGB, &out, &size,
                sampling, 90, 0);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// A page TIFF of one JPEG picture written by libtiff's encoder: YCbCr with the given chroma
// subsampling, `rowsPerStrip` rows to a strip (shared tables, abbreviated streams).
void writeJpegTiff(const QString& path, const QImage& source, int h, int v, int rowsPerStrip)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width());
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height());
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, h, v);
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    for (int y = 0; y < image.height(); ++y)
        TIFFWriteScanline(tif, const_cast<uchar*>(image.constScanLine(y)), uint32_t(y), 0);
    TIFFClose(tif);
}

int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

struct Stored {
    QList<QByteArray> data;
    QByteArray tables;
    bool operator==(const Stored&) const = default;
};

Stored storedOf(const QString& path, int page)
{
    const TiffDocument doc(path);
    return {doc.rawData(page), doc.jpegTables(page)};
}

// Turns picture `page` in a picture view and saves it, as the album's commands do.
void turnAndSave(const QString& path, int page, char step)
{
    ImageEditView view;
    view.resize(300, 200);
    view.SetImage(path);
    view.SetPage(page);
    view.FitTo(ImageEditView::BestFit);
    view.Display();
    switch (step) {
    case 'R': view.RotateRight(); break;
    case 'L': view.RotateLeft(); break;
    default: view.Flip(); break;
    }
    view.Save();
    EXPECT_TRUE(view.LastSaveWasLossless());
}

PictureTurn turnOf(char step)
{
    return step == 'R' ? PictureTurn::right() : step == 'L' ? PictureTurn::left() : PictureTurn::flip();
}

}  // namespace

TEST(PictureTurn, OrientationsAreTheEightTurnsAndCompose)
{
    const QImage image = photo({5, 3});
    for (int o = 1; o <= 8; ++o) {
        const PictureTurn turn = PictureTurn::fromOrientation(o);
        EXPECT_EQ(turn.orientation(), o);
        EXPECT_EQ(turn.applied(image), applyOrientation(image, o)) << o;
        EXPECT_EQ(turn.then(turn.inverse()), PictureTurn()) << o;
        for (int p = 1; p <= 8; ++p) {
            const PictureTurn next = PictureTurn::fromOrientation(p);
            EXPECT_EQ(turn.then(next).applied(image), next.applied(turn.applied(image))) << o << " then " << p;
        }
    }
    EXPECT_EQ(PictureTurn::fromOrientation(0), PictureTurn());
    EXPECT_EQ(PictureTurn::fromOrientation(9), PictureTurn());
}

// The pictures of a phone, a scanner and a camera: four saved quarter turns and two flips each,
// every step compared with the picture first stored turned in memory.
TEST(PictureTurn, JpegPagesKeepEveryBitThroughSavedTurnsAndFlips)
{
    const struct {
        const char* kind;
        QSize size;
        int sampling;        // a JPEG file inserted with this sampling; -1 libtiff's strips, -2 its tiles
        int h, v, rowsPerStrip;
        TurnStored first;
        bool dataKept;  // no turn moves its blocks exactly: every save keeps the data as stored
    } cases[] = {
        {"4:2:0, edge blocks", {100, 75}, TJSAMP_420, 0, 0, 0, TurnStored::Tag, true},
        {"4:4:4, odd size", {101, 77}, TJSAMP_444, 0, 0, 0, TurnStored::Tag, true},
        {"4:2:2, whole blocks", {64, 48}, TJSAMP_422, 0, 0, 0, TurnStored::Tag, false},  // half turns and flips move blocks
        {"several strips", {64, 48}, -1, 2, 2, 16, TurnStored::Tag, true},
        {"tiles", {64, 48}, -2, 2, 2, 0, TurnStored::Tag, true},
        {"4:2:2 strip with tables", {64, 48}, -1, 2, 1, 48, TurnStored::Tag, false},
        {"4:2:0, whole blocks", {64, 48}, TJSAMP_420, 0, 0, 0, TurnStored::Blocks, false},
        {"4:2:0 strip with tables", {64, 48}, -1, 2, 2, 48, TurnStored::Blocks, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        const QString page = dir.path("page.tif");
        fixtures::writeTiff(page, {{Qt::red, {40, 30}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 30, 100, {}}});
        if (c.sampling >= 0) {
            fixtures::writeFile(dir.path("photo.jpg"), jpegFile(photo(c.size), c.sampling));
            appendPages(page, dir.path("photo.jpg"), 1, 1);
        } else if (c.sampling == -2) {
            fixtures::writeTiff(dir.path("tiles.tif"),
                                {{Qt::darkCyan, c.size, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, true, 16, 150, {}}});
            appendPages(page, dir.path("tiles.tif"), 1, 1);
        } else {
            writeJpegTiff(dir.path("strips.tif"), photo(c.size), c.h, c.v, c.rowsPerStrip);
            appendPages(page, dir.path("strips.tif"), 1, 1);
        }
        const QImage first = TiffDocument(page).readPage(2);
        const Stored stored = storedOf(page, 2), other = storedOf(page, 1);
        const PageInfo info = TiffDocument(page).pageInfo(2);

        // The first turn alone, to see how it is stored.
        {
            TempDir once;
            QFile::copy(page, once.path("p.tif"));
            EXPECT_EQ(turnPage(once.path("p.tif"), 2, PictureTurn::right(), {}), c.first);
        }
        PictureTurn whole;
        for (const char step : {'R', 'R', 'R', 'R', 'F', 'L', 'F', 'L'}) {
            turnAndSave(page, 2, step);
            whole = whole.then(turnOf(step));
            const TiffDocument doc(page);
            ASSERT_EQ(doc.pageCount(), 2);
            EXPECT_EQ(storedOf(page, 1), other);
            EXPECT_EQ(doc.pageInfo(2).compression, COMPRESSION_JPEG);
            const QImage now = doc.readPage(2);
            const QImage expected = whole.applied(first);
            const bool asStored = storedOf(page, 2) == stored;
            if (c.dataKept) {
                EXPECT_TRUE(asStored) << step;
            }
            if (asStored) {
                EXPECT_EQ(doc.pageInfo(2).orientation, whole.orientation()) << step;
                EXPECT_EQ(now, expected) << step;
            } else {
                // Blocks moved: the same coefficients, decoded up to the decoder's rounding.
                ASSERT_EQ(now.size(), expected.size()) << step;
                EXPECT_LE(maxDifference(now, expected), 4) << step;
            }
            EXPECT_EQ(doc.pageInfo(2).dpi, info.dpi);
        }
        EXPECT_TRUE(whole.isNone());
        EXPECT_EQ(TiffDocument(page).readPage(2), first);
    }
}

TEST(PictureTurn, APageWithAnOrientationTurnsFromWhereItIsShown)
{
    TempDir dir;
    // A camera's photo that says it stands a quarter turn clockwise from how it was stored.
    const QString page = dir.path("page.tif");
    fixtures::writeFile(dir.path("photo.jpg"), fixtures::withExifOrientation(jpegFile(photo({64, 48}), TJSAMP_420), 6));
    appendPages(page, dir.path("photo.jpg"), 1, 1);
    ASSERT_EQ(TiffDocument(page).pageInfo(1).orientation, 6);
    const QImage shown = TiffDocument(page).readPage(1);
    ASSERT_EQ(shown.size(), QSize(48, 64));

    // Turned right from where it is shown: the blocks take the half turn, the tag goes, and the
    // EXIF block inside no longer says to turn it.
    turnPage(page, 1, PictureTurn::right(), {});
    EXPECT_EQ(TiffDocument(page).pageInfo(1).orientation, 1);
    EXPECT_EQ(jpeg::inspect(TiffDocument(page).rawData(1).front(), {}).orientation, 1);
    const QImage half = TiffDocument(page).readPage(1);
    ASSERT_EQ(half.size(), QSize(64, 48));
    EXPECT_LE(maxDifference(half, PictureTurn::right().applied(shown)), 4);
    // Back again: shown as before, upright in its own right.
    turnPage(page, 1, PictureTurn::left(), {});
    EXPECT_EQ(TiffDocument(page).pageInfo(1).orientation, 1);
    EXPECT_LE(maxDifference(TiffDocument(page).readPage(1), shown), 4);

    // Tagged turns compose from the orientation in force: 6, then a flip, is 7.
    const QString strips = dir.path("strips.tif");
    writeJpegTiff(strips, photo({100, 75}), 2, 2, 16);
    turnPage(strips, 1, PictureTurn::right(), {});
    ASSERT_EQ(TiffDocument(strips).pageInfo(1).orientation, 6);
    const QImage lying = TiffDocument(strips).readPage(1);
    turnPage(strips, 1, PictureTurn::flip(), {});
    EXPECT_EQ(TiffDocument(strips).pageInfo(1).orientation, 7);
    EXPECT_EQ(TiffDocument(strips).readPage(1), PictureTurn::flip().applied(lying));
}

TEST(PictureTurn, OtherPicturesTurnPixelForPixel)
{
    TempDir dir;
    const QString page = dir.path("page.tif");
    fixtures::writeTiff(page, {{Qt::red, {41, 29}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 8, 100, {}},
                               {Qt::blue, {41, 29}, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 1, false, 29, 200, {}}});
    for (int p = 1; p <= 2; ++p) {
        const QImage before = TiffDocument(page).readPage(p).convertToFormat(QImage::Format_RGB32);
        PictureTurn whole;
        for (const char step : {'R', 'F', 'L', 'L'}) {
            turnAndSave(page, p, step);
            whole = whole.then(turnOf(step));
            EXPECT_EQ(TiffDocument(page).readPage(p).convertToFormat(QImage::Format_RGB32), whole.applied(before)) << p << step;
        }
    }
}

// Whatever renders the page's pixels shows the turn its tag records; a page TIFF saved keeps it.
TEST(PictureTurn, RenderersShowTheTurnATagRecords)
{
    TempDir dir;
    const QString page = dir.path("page.tif");
    writeJpegTiff(page, photo({100, 75}), 2, 2, 16);
    const QImage first = TiffDocument(page).readPage(1);
    turnAndSave(page, 1, 'R');
    ASSERT_EQ(TiffDocument(page).pageInfo(1).orientation, 6);
    const QImage expected = PictureTurn::right().applied(first);
    const auto isTurned = [&](const QImage& image) {
        // The dark corner of the stored picture is shown at the top right.
        return image.size().transposed().width() == image.height() && image.width() < image.height() &&
               qGray(image.pixel(image.width() - 2, 1)) < 40 && qGray(image.pixel(1, 1)) > 40;
    };
    ASSERT_TRUE(isTurned(expected));

    // Exports that render pixels.
    const PictureFile file(page);
    for (const FileType type : {FileType::Jpeg, FileType::Bmp, FileType::Png}) {
        const QString out = dir.path(QStringLiteral("out%1").arg(int(type)));
        exportPage(file, 1, out, type);
        EXPECT_TRUE(isTurned(PictureFile(out).readPage(1))) << int(type);
    }
    // The view, its picture for printing and mail, and its saves as a picture or a page TIFF.
    ImageEditView view;
    view.resize(300, 200);
    view.SetImage(page);
    view.Display();
    EXPECT_EQ(QSize(view.ImageWidth(), view.ImageHeight()), QSize(75, 100));
    EXPECT_EQ(view.RenderPicture(true), expected);
    view.SavePictureAs(dir.path("view.bmp"), int(FileType::Bmp));
    EXPECT_TRUE(isTurned(PictureFile(dir.path("view.bmp")).readPage(1)));
    view.SaveAs(dir.path("copy.tif"), int(FileType::Tiff));
    EXPECT_EQ(TiffDocument(dir.path("copy.tif")).pageInfo(1).orientation, 6);
    EXPECT_EQ(storedOf(dir.path("copy.tif"), 1), storedOf(page, 1));
    // Turned again in the view and saved as another page TIFF: the tag again, data as stored.
    view.RotateRight();
    view.SaveAs(dir.path("turned.tif"), int(FileType::Tiff));
    EXPECT_EQ(TiffDocument(dir.path("turned.tif")).pageInfo(1).orientation, 3);
    EXPECT_EQ(storedOf(dir.path("turned.tif"), 1), storedOf(page, 1));

    // Thumbnails.
    ThumbnailStrip strip;
    strip.resize(300, 300);
    strip.SetThumbSize(80);
    strip.SetImage(page);
    strip.show();
    ASSERT_TRUE(QTest::qWaitFor([&strip] { return !strip.ThumbnailsPending(); }, 120000));
    EXPECT_TRUE(isTurned(strip.Thumbnail(1)));
}

// A JPEG file shown in the view (not yet in a page TIFF) is turned by its blocks where that is exact.
TEST(PictureTurn, AJpegFileTurnsByItsBlocksWhereThatIsExact)
{
    const struct {
        QSize size;
        int exif;
        bool lossless;
    } cases[] = {{{64, 48}, 6, true}, {{64, 48}, 1, true}, {{100, 75}, 1, false}};
    for (const auto& c : cases) {
        TempDir dir;
        const QString file = dir.path("photo.jpg");
        const QByteArray bytes = jpegFile(photo(c.size), TJSAMP_420);
        fixtures::writeFile(file, c.exif == 1 ? bytes : fixtures::withExifOrientation(bytes, c.exif));
        const QImage shown = PictureFile(file).readPage(1);
        ImageEditView view;
        view.SetImage(file);
        view.Display();
        view.RotateLeft();
        view.Save();
        EXPECT_EQ(view.LastSaveWasLossless(), c.lossless) << c.size.width() << " " << c.exif;
        const QImage now = PictureFile(file).readPage(1);
        ASSERT_EQ(now.size(), shown.size().transposed());
        if (c.lossless) {  // else encoded again: the size shows the turn
            EXPECT_LE(maxDifference(now, PictureTurn::left().applied(shown)), 4);
            EXPECT_EQ(jpeg::inspect(fixtures::readFile(file), file).orientation, 1);
        }
    }
}
