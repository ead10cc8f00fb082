// Reading pages: every layout libtiff decodes, JPEG pages at reduced scale, damaged files refused.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PictureFile.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;
using fixtures::FixturePage;

namespace {

// The page is both the recipe handed to writeTiff and the source of the expected size, orientation
// and colour, so a new layout needs just one more row in the table. The name labels failures and
// becomes the file name, so names have to be unique and usable in a path.
struct ReadCase {
    const char* name;
    FixturePage page;
};

}  // namespace

TEST(PictureFile, ReadsEveryStoredLayoutAtItsColour)
{
    // Red is far below blue here, so a reader that exchanged the two would fail the colour check.
    const QColor teal(30, 140, 160);
    // The tiled pages are 70 x 50 because neither side is a multiple of 16, as TIFF tile sides
    // must be, which leaves partly used tiles at the right and bottom edges. The last two rows end
    // in an orientation of 6 and 8, both of which turn the picture on its side.
    const ReadCase cases[] = {
        {"uncompressed rgb", {teal, {64, 48}, COMPRESSION_NONE, PHOTOMETRIC_RGB}},
        {"lzw rgb", {teal, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB}},
        {"deflate rgb tiled", {teal, {70, 50}, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 8, true}},
        {"packbits gray", {teal, {64, 48}, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK}},
        {"16-bit rgb", {teal, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 16}},
        {"palette", {teal, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_PALETTE}},
        {"jpeg ycbcr strips", {teal, {64, 48}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR}},
        {"jpeg rgb", {teal, {64, 48}, COMPRESSION_JPEG, PHOTOMETRIC_RGB}},
        {"jpeg ycbcr tiled", {teal, {70, 50}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, true}},
        {"jpeg gray", {teal, {64, 48}, COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK}},
        {"lzw turned", {teal, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 16, 150, {}, 6}},
        {"jpeg turned", {teal, {64, 48}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, false, 16, 150, {}, 8}},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path(QString::fromLatin1(c.name) + ".tif");
        fixtures::writeTiff(path, {c.page});
        const PictureFile file(path);
        ASSERT_EQ(file.pageCount(), 1);
        const QImage image = file.readPage(1);
        // Orientations 5 to 8 exchange rows and columns, so a page stored as 64 x 48 under
        // orientation 6 has to come back as 48 x 64.
        EXPECT_EQ(image.size(), c.page.orientation >= 5 ? c.page.size.transposed() : c.page.size);
        // The size announced by the page information has to agree with the decoded picture, turned
        // pages included.
        EXPECT_EQ(file.pageInfo(1).shownSize(), image.size());
        // A gray page can only keep the brightness of teal: qGray gives (30 * 11 + 140 * 16 + 160
        // * 5) / 32 = 105, so the centre should be near 105, 105, 105.
        const QColor expected = c.page.photometric == PHOTOMETRIC_MINISBLACK ? QColor(qGray(teal.rgb()), qGray(teal.rgb()), qGray(teal.rgb())) : teal;
        EXPECT_TRUE(fixtures::near(fixtures::centre(image), expected)) << qPrintable(fixtures::centre(image).name());
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 1);
    }
}

TEST(PictureFile, ReadsBilevelCcittPagesAsOneBitPictures)
{
    TempDir dir;
    // All three codings are given the same picture, so the pixel checks below hold for each
    // without a table of expected values.
    for (int compression : {COMPRESSION_CCITTFAX4, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTRLE}) {
        SCOPED_TRACE(compression);
        const QString path = dir.path(QString::number(compression) + ".tif");
        fixtures::writeTiff(path, {{QColor(80, 0, 0), {100, 40}, compression, PHOTOMETRIC_MINISWHITE, 1}});
        const QImage image = PictureFile(path).readPage(1);
        EXPECT_EQ(image.format(), QImage::Format_Mono);
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));   // band of 80 / 8 + 1 = 11 rows
        // Row 11 is the first below the band, which covers rows 0 to 10, so a picture shifted down
        // by one row or with black and white exchanged fails here.
        EXPECT_EQ(image.pixelColor(5, 11), QColor(Qt::white));
    }
}

TEST(PictureFile, DecodesJpegPagesAtAReducedScale)
{
    TempDir dir;
    const QString path = dir.path("big.tif");
    fixtures::writeTiff(path, {{QColor(200, 60, 20), {800, 600}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, false, 64}});
    const PictureFile file(path);
    const QImage quarter = file.readPage(1, 0.25);
    EXPECT_EQ(quarter.size(), QSize(200, 150));
    EXPECT_TRUE(fixtures::near(fixtures::centre(quarter), QColor(200, 60, 20)));
    // A JPEG decoder scales in eighths and 0.3 is not one of them: 2/8 would give 200 columns,
    // fewer than the 240 asked for. The result may be larger than asked but never smaller, and has
    // to stay below full size.
    const QImage third = file.readPage(1, 0.3);
    EXPECT_GE(third.width(), 240);
    EXPECT_LT(third.width(), 800);
    // A full read from the same object after two reduced ones shows that the scale of one read
    // does not carry over to the next.
    EXPECT_EQ(file.readPage(1).size(), QSize(800, 600));
}

TEST(PictureFile, APartOfAJpegPageHasThePixelsOfTheWholeDecode)
{
    TempDir dir;
    const QString path = dir.path("photo.tif");
    const QSize size(601, 433);  // sides that are not whole blocks
    fixtures::writeJpegPages(path, {fixtures::jpegBytes(fixtures::detailed(size))});
    fixtures::writeTiff(dir.path("lzw.tif"), {{Qt::red, size, COMPRESSION_LZW, PHOTOMETRIC_RGB}});
    const PictureFile file(path);
    const QImage whole = file.readPage(1);
    // The areas cover the top left corner, an inner part off the block grid, the bottom right
    // corner (517 + 84 = 601 and 390 + 43 = 433), nearly the full width from an odd left edge, and
    // the last row alone.
    for (const QRect asked : {QRect(0, 0, 100, 80), QRect(250, 171, 131, 97), QRect(517, 390, 84, 43), QRect(3, 0, 598, 433),
                              QRect(0, 432, 601, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(asked.x()).arg(asked.y()).arg(asked.width()).arg(asked.height()).toStdString());
        // readPagePart changes the rectangle it is given to the area it really decoded, so it gets
        // a copy and the request stays available for comparison.
        QRect area = asked;
        const QImage part = file.readPagePart(1, area);
        ASSERT_FALSE(part.isNull());
        EXPECT_TRUE(area.contains(asked));
        // With blocks of 16 pixels each side can move out by at most 15, 30 in all, so the growth
        // stays under 32.
        EXPECT_LT(area.width(), asked.width() + 32);  // widened to whole blocks at most
        EXPECT_EQ(area.height(), asked.height());
        // Compares exact pixels over the widened area, so columns added at the sides have to be
        // right as well.
        EXPECT_EQ(part, whole.copy(area));
    }
    QRect area(0, 0, 100, 80);
    // A page that cannot be decoded in part gives a null picture and not an error, which leaves
    // the caller to read the whole page.
    EXPECT_TRUE(PictureFile(dir.path("lzw.tif")).readPagePart(1, area).isNull());  // decoded whole or not at all
}

TEST(PictureFile, ReadsSinglePictureFilesAndHonoursExifOrientationOfJpeg)
{
    TempDir dir;
    const QImage picture = fixtures::solid(QColor(20, 200, 40), {60, 30});
    picture.save(dir.path("a.png"));
    picture.save(dir.path("a.bmp"));
    fixtures::writeFile(dir.path("a.gif"), fixtures::gifBytes(QColor(20, 200, 40), {60, 30}));
    fixtures::writeFile(dir.path("a.jpg"), fixtures::jpegBytes(picture));
    // The tolerance of 16 is shared by all four formats, as JPEG does not return the exact colour.
    for (const char* name : {"a.png", "a.bmp", "a.gif", "a.jpg"}) {
        SCOPED_TRACE(name);
        const PictureFile file(dir.path(name));
        EXPECT_EQ(file.pageCount(), 1);
        const QImage image = file.readPage(1);
        EXPECT_EQ(image.size(), QSize(60, 30));
        EXPECT_TRUE(fixtures::near(fixtures::centre(image), QColor(20, 200, 40), 16));
    }
    fixtures::writeFile(dir.path("turned.jpg"), fixtures::withExifOrientation(fixtures::jpegBytes(picture), 6));
    const QImage turned = PictureFile(dir.path("turned.jpg")).readPage(1);
    EXPECT_EQ(turned.size(), QSize(30, 60));
    // Orientation 6 turns the picture a quarter clockwise, so a stored pixel at x, y is shown at
    // 29 - y, x. The pixel at 27, 1 therefore comes from 1, 2, inside the dark corner. A turn the
    // other way would give the same size but a bright pixel here.
    EXPECT_LT(qGray(turned.pixel(27, 1)), 60);  // the dark corner went from top left to top right
}

TEST(PictureFile, RefusesDamagedAndAbsurdFilesWithAClearError)
{
    TempDir dir;
    const QString good = dir.path("good.tif");
    fixtures::writeTiff(good, {{Qt::red, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB}});
    const QByteArray tiff = fixtures::readFile(good);
    const QByteArray jpeg = fixtures::jpegBytes(fixtures::solid(Qt::blue, {64, 64}));

    // A header that claims 100000 x 100000 pixels in a few hundred bytes.
    const QString bomb = dir.path("bomb.tif");
    fixtures::writeTiff(bomb, {{Qt::red, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB}});
    {
        // Only the directory is rewritten; the strip data stays that of the small picture, so the
        // claim of ten thousand million pixels costs no disk space.
        TIFF* tif = TIFFOpen(QFile::encodeName(bomb).constData(), "r+");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 100000);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 100000);
        TIFFRewriteDirectory(tif);
        TIFFClose(tif);
    }
    fixtures::writeFile(dir.path("cut.tif"), tiff.left(tiff.size() / 3));
    // A JPEG page whose compressed data ends halfway (an EOI marker in the middle of the scan).
    const QString garbled = dir.path("garbled.tif");
    // With 64 rows per strip the whole page is one strip, so strip 0 used below holds the entire
    // scan.
    fixtures::writeTiff(garbled, {{Qt::green, {64, 64}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, false, 64}});
    {
        TIFF* tif = TIFFOpen(QFile::encodeName(garbled).constData(), "r");
        const uint64_t offset = TIFFGetStrileOffset(tif, 0), size = TIFFGetStrileByteCount(tif, 0);
        TIFFClose(tif);
        QFile file(garbled);
        file.open(QIODevice::ReadWrite);
        // Half the strip's length past its start falls within the compressed data. The two bytes
        // overwrite what is there, so the file's length and offsets remain valid and only the
        // picture is damaged.
        file.seek(qint64(offset + size / 2));
        file.write("\xFF\xD9", 2);
    }
    // A well-formed little-endian TIFF header whose first directory offset is zero, so the file
    // opens as a TIFF but has no page. The length is given because the text contains zero bytes.
    fixtures::writeFile(dir.path("nopages.tif"), QByteArray("II*\0\0\0\0\0", 8));
    fixtures::writeFile(dir.path("cut.jpg"), jpeg.left(jpeg.size() * 2 / 3));
    fixtures::writeFile(dir.path("fax.awd"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    // A correct PNG signature with filler behind it: recognised as a PNG, so the expected answer
    // is Unreadable and not Unsupported.
    fixtures::writeFile(dir.path("noise.png"), QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, 'x'));

    const struct {
        const char* name;
        ImageError::Kind kind;
    } cases[] = {
        {"bomb.tif", ImageError::Kind::TooLarge},      {"cut.tif", ImageError::Kind::Unreadable},
        {"nopages.tif", ImageError::Kind::NoPictures}, {"cut.jpg", ImageError::Kind::Unreadable},
        {"fax.awd", ImageError::Kind::Unsupported},    {"noise.png", ImageError::Kind::Unreadable},
        {"missing.tif", ImageError::Kind::Unreadable}, {"garbled.tif", ImageError::Kind::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Opening happens inside the try block along with the reading, because a refusal may
            // come from either: a missing file has no pages to reach, while a garbled scan can
            // show up only when its page is decoded.
            const PictureFile file(dir.path(c.name));
            for (int p = 1; p <= file.pageCount(); ++p)
                file.readPage(p);
            ADD_FAILURE() << "no error";
        } catch (const ImageError& error) {
            EXPECT_EQ(error.kind(), c.kind) << qPrintable(error.message());
            // The message has to contain the file's name, so that it makes sense to someone who
            // handed over several files.
            EXPECT_TRUE(error.message().contains(c.name)) << qPrintable(error.message());
        }
    }
}

// JPEGs of four inks show in their colours: CMYK and YCCK as print programs store them (inverted,
// under an Adobe marker) and plain CMYK, whole and at a reduced scale.
TEST(PictureFile, ReadsJpegsOfFourInksInTheirColours)
{
    TempDir dir;
    const QImage picture = fixtures::solid(QColor(220, 120, 40), {64, 48});
    // The flags choose the stored colour form and whether the Adobe marker is present. A reader
    // that ignored the marker would get the inversion wrong in one group or the other.
    const struct {
        const char* name;
        bool ycck, adobe;
    } cases[] = {{"cmyk", false, true}, {"ycck", true, true}, {"plainCmyk", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path(QString::fromLatin1(c.name) + ".jpg");
        fixtures::writeFile(path, fixtures::inkJpegBytes(picture, c.ycck, c.adobe));
        const PictureFile file(path);
        const QImage image = file.readPage(1);
        ASSERT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(fixtures::near(fixtures::centre(image), QColor(220, 120, 40), 16)) << qPrintable(fixtures::centre(image).name());
        // Checked along with the centre because inverted inks would turn this dark corner bright.
        EXPECT_LT(qGray(image.pixel(2, 2)), 60);  // the dark corner
        // Half scale gives 32 x 24, so 16, 12 is the centre of the reduced picture.
        EXPECT_TRUE(fixtures::near(file.readPage(1, 0.5).pixelColor(16, 12), QColor(220, 120, 40), 16));
    }
}

namespace {

// The PNG chunk checksum (CRC-32 of the chunk's type and data).
quint32 pngCrc(const QByteArray& bytes)
{
    // The register starts with all bits set and is inverted at the end, as the PNG format
    // requires; leaving out either step gives a checksum that decoders reject.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be extended
        // with ones and disturb the upper 24 bits.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The PNG with its header declaring `width` x `height`.
QByteArray pngDeclaring(QByteArray png, quint32 width, quint32 height)
{
    // PNG stores numbers high byte first, so the shifts run 24, 16, 8, 0. The picture was passed
    // by value, so the caller's bytes stay unchanged.
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put32(16, width);
    put32(20, height);
    // Has to come after both sizes are written. The header chunk's type starts at byte 12 and its
    // 13 data bytes end at 28, so the checksum covers 17 bytes and sits at 29. With the old
    // checksum the file would be refused as corrupt, whatever size it declares.
    put32(29, pngCrc(png.mid(12, 17)));
    return png;
}

}  // namespace

// A picture whose header declares far more pixels than its data could hold is refused from its
// header, before memory is taken for the picture: the refusal names the sizes, where a decode
// would have stopped at the data's end with another message. A JPEG as a file and as a page's
// strip, and a PNG.
TEST(PictureFile, APictureWhoseDataCannotHoldItsDeclaredSizeIsRefusedFromItsHeader)
{
    TempDir dir;
    QByteArray jpeg = fixtures::jpegBytes(fixtures::solid(Qt::blue, {64, 48}));
    // Finds the baseline frame header. After the two marker bytes come a two-byte length and one
    // byte of precision, so the height is at offset 5 and the width at 7, each high byte first.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    const auto declare = [&](QByteArray stream, int width, int height) {
        stream[sof + 5] = char(height >> 8);
        stream[sof + 6] = char(height);
        stream[sof + 7] = char(width >> 8);
        stream[sof + 8] = char(width);
        return stream;
    };
    // 65500 x 2290 is 149,995,000 pixels, just under the limit of 150 million, so the refusal has
    // to come from the lack of data and not from the size alone. The width is written as FF DC and
    // the height as 08 F2.
    const QByteArray bomb = declare(jpeg, 65500, 2290);
    ASSERT_LT(bomb.size(), 1000);
    fixtures::writeFile(dir.path("bomb.jpg"), bomb);
    fixtures::writeJpegPages(dir.path("bomb.tif"), {jpeg});
    {
        // The page and its strip both declare the size; the strip's data stays that of 64 x 48.
        TIFF* tif = TIFFOpen(QFile::encodeName(dir.path("bomb.tif")).constData(), "r+");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 65500);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2290);
        // Keeps the page a single strip at its new height, matching the one strip the file really
        // holds.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2290);
        TIFFRewriteDirectory(tif);
        TIFFClose(tif);
        // The offset is looked up after the directory has been rewritten and the file closed, so
        // it describes the file as it now stands.
        const uint64_t offset = [&] {
            TIFF* t = TIFFOpen(QFile::encodeName(dir.path("bomb.tif")).constData(), "r");
            const uint64_t o = TIFFGetStrileOffset(t, 0);
            TIFFClose(t);
            return o;
        }();
        QFile file(dir.path("bomb.tif"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(qint64(offset)));
        // Writes the altered stream only up to the last byte of the width, at sof + 8. The
        // replacement is as long as what it covers, so the rest of the strip stays in place.
        file.write(bomb.left(sof + 9));
    }
    QBuffer pngBuffer;
    ASSERT_TRUE(fixtures::solid(Qt::blue, {64, 48}).save(&pngBuffer, "PNG"));
    fixtures::writeFile(dir.path("bomb.png"), pngDeclaring(pngBuffer.data(), 65500, 2290));
    // Confirms that Qt accepts the altered header and reports the declared size, which means the
    // new checksum is right and the refusal below is not caused by a broken chunk.
    ASSERT_EQ(QImageReader(dir.path("bomb.png")).size(), QSize(65500, 2290));
    for (const char* name : {"bomb.jpg", "bomb.tif", "bomb.png"}) {
        SCOPED_TRACE(name);
        try {
            const PictureFile file(dir.path(name));
            file.readPage(1);
            ADD_FAILURE() << "no error";
        } catch (const ImageError& error) {
            EXPECT_EQ(error.kind(), ImageError::Kind::Unreadable);
            // Only the start and end of the text are compared, because the number of bytes between
            // them depends on how the encoder stored the picture.
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("The picture data is incomplete: "))) << qPrintable(error.message());
            EXPECT_TRUE(error.text().endsWith(QStringLiteral(" bytes cannot hold a picture of 65500 x 2290 pixels")))
                << qPrintable(error.message());
        }
    }
    // The same data declaring its own size reads.
    fixtures::writeFile(dir.path("sound.jpg"), declare(jpeg, 64, 48));
    EXPECT_EQ(PictureFile(dir.path("sound.jpg")).readPage(1).size(), QSize(64, 48));
    fixtures::writeFile(dir.path("sound.png"), pngDeclaring(pngBuffer.data(), 64, 48));
    EXPECT_EQ(PictureFile(dir.path("sound.png")).readPage(1).size(), QSize(64, 48));
}
