// Pictures from elsewhere whose numbers lie: each is refused with a message or read safely, and
// nothing is allocated from a size the file merely declares. Each reproducer is built here.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;
using fixtures::FixturePage;

namespace {

// One directory entry of a hand-made TIFF: a value that fits in the entry itself.
struct Entry {
    uint16_t tag;
    uint16_t type;  // 3 SHORT, 4 LONG, 16 LONG8
    uint64_t value;
};

template <typename T>
void put(QByteArray& out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// A one-page little-endian TIFF (BigTIFF when `big`), its directory followed by `data`; an entry
// whose value is ~0 is given the data's offset.
QByteArray handTiff(bool big, std::vector<Entry> entries, const QByteArray& data)
{
    QByteArray out;
    const uint64_t ifd = big ? 16 : 8;
    const uint64_t entrySize = big ? 20 : 12;
    const uint64_t dataAt = ifd + (big ? 8 : 2) + entries.size() * entrySize + (big ? 8 : 4);
    if (big) {
        out.append("II", 2);
        put<uint16_t>(out, 43);
        put<uint16_t>(out, 8);
        put<uint16_t>(out, 0);
        put<uint64_t>(out, ifd);
        put<uint64_t>(out, entries.size());
    } else {
        out.append("II", 2);
        put<uint16_t>(out, 42);
        put<uint32_t>(out, uint32_t(ifd));
        put<uint16_t>(out, uint16_t(entries.size()));
    }
    for (Entry& e : entries) {
        const uint64_t value = e.value == ~uint64_t(0) ? dataAt : e.value;
        put<uint16_t>(out, e.tag);
        put<uint16_t>(out, e.type);
        if (big) {
            put<uint64_t>(out, 1);
            put<uint64_t>(out, value);
        } else {
            put<uint32_t>(out, 1);
            put<uint32_t>(out, uint32_t(value));
        }
    }
    if (big)
        put<uint64_t>(out, 0);
    else
        put<uint32_t>(out, 0);
    return out + data;
}

// A 40 x 30 gray JPEG page of one strip holding `strip`, which declares `count` bytes.
QByteArray grayJpegPage(bool big, const QByteArray& strip, uint64_t count)
{
    const uint16_t longType = big ? 16 : 4;
    return handTiff(big,
                    {{TIFFTAG_IMAGEWIDTH, 3, 40},
                     {TIFFTAG_IMAGELENGTH, 3, 30},
                     {TIFFTAG_BITSPERSAMPLE, 3, 8},
                     {TIFFTAG_COMPRESSION, 3, COMPRESSION_JPEG},
                     {TIFFTAG_PHOTOMETRIC, 3, PHOTOMETRIC_MINISBLACK},
                     {TIFFTAG_STRIPOFFSETS, longType, ~uint64_t(0)},
                     {TIFFTAG_SAMPLESPERPIXEL, 3, 1},
                     {TIFFTAG_ROWSPERSTRIP, 3, 30},
                     {TIFFTAG_STRIPBYTECOUNTS, longType, count}},
                    strip);
}

QByteArray grayJpeg(QSize size)
{
    return fixtures::jpegBytes(fixtures::solid(Qt::gray, size).convertToFormat(QImage::Format_Grayscale8));
}

// The error a call throws (a default error when it throws none).
template <typename F>
ImageError errorOf(F&& call)
{
    try {
        call();
    } catch (const ImageError& error) {
        return error;
    }
    return ImageError(ImageError::Kind::BadArgument, QStringLiteral("no error"));
}

}  // namespace

TEST(Hostile, AnExifOffsetThatWrapsIsIgnoredAndThePictureInserts)
{
    TempDir dir;
    QByteArray exif("Exif\0\0II*\0\xFF\xFF\xFF\xFF", 14);
    exif += QByteArray(8, '\0');
    QByteArray segment("\xFF\xE1", 2);
    put<uint16_t>(segment, 0);  // replaced by the big-endian length below
    qToBigEndian<uint16_t>(uint16_t(exif.size() + 2), segment.data() + 2);
    QByteArray jpeg = fixtures::jpegBytes(fixtures::solid(Qt::red));
    jpeg.insert(2, segment + exif);
    fixtures::writeFile(dir.path("wrap.jpg"), jpeg);

    const PictureFile file(dir.path("wrap.jpg"));
    EXPECT_EQ(file.pageInfo(1).orientation, 1);
    EXPECT_TRUE(fixtures::near(fixtures::centre(file.readPage(1)), Qt::red));
    appendPages(dir.path("page.tif"), dir.path("wrap.jpg"), 1, 1);
    EXPECT_EQ(pageCountOf(dir.path("page.tif")), 1);
}

TEST(Hostile, AStripLargerThanTheFileIsRefusedBeforeAnythingIsAllocated)
{
    TempDir dir;
    const QString path = dir.path("huge-strip.tif");
    fixtures::writeFile(path, grayJpegPage(true, grayJpeg({40, 30}), uint64_t(1) << 50));

    const TiffDocument doc(path);
    for (const auto& call : std::vector<std::function<void()>>{[&] { doc.readPage(1); },
                                                                [&] { doc.readPage(1, 0.1); },
                                                                [&] { doc.rawData(1); }}) {
        const ImageError error = errorOf(call);
        EXPECT_EQ(error.kind(), ImageError::Kind::Unreadable) << qPrintable(error.message());
        EXPECT_TRUE(error.text().contains(QStringLiteral("outside the file"))) << qPrintable(error.message());
    }
    EXPECT_EQ(errorOf([&] { appendPages(dir.path("page.tif"), path, 1, 1); }).kind(), ImageError::Kind::Unreadable);
    EXPECT_FALSE(QFileInfo::exists(dir.path("page.tif")));

    // The thumbnail strip, on a timer of the event loop, says why instead of ending the program.
    ThumbnailStrip strip;
    strip.SetImage(path);
    QTest::qWaitFor([&strip] { return !strip.item(0)->toolTip().isEmpty(); }, 120000);
    EXPECT_TRUE(strip.item(0)->toolTip().contains(QStringLiteral("outside the file"))) << qPrintable(strip.item(0)->toolTip());
}

TEST(Hostile, AJpegStreamLargerThanItsTagsIsRefusedOnReadingAndOnInsert)
{
    TempDir dir;
    // Tags say 40 x 30; the stream inside says 30000 x 30000.
    QByteArray stream = grayJpeg({16, 16});
    const qsizetype sof = stream.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian<uint16_t>(30000, stream.data() + sof + 5);
    qToBigEndian<uint16_t>(30000, stream.data() + sof + 7);
    const QString path = dir.path("lying.tif");
    fixtures::writeFile(path, grayJpegPage(false, stream, uint64_t(stream.size())));
    ASSERT_LT(QFileInfo(path).size(), 1000);

    QElapsedTimer clock;
    clock.start();
    for (double scale : {1.0, 0.125}) {
        const ImageError error = errorOf([&] { PictureFile(path).readPage(1, scale); });
        EXPECT_EQ(error.kind(), ImageError::Kind::Unreadable) << qPrintable(error.message());
        EXPECT_TRUE(error.text().contains(QStringLiteral("does not match"))) << qPrintable(error.message());
    }
    const ImageError insert = errorOf([&] { appendPages(dir.path("page.tif"), path, 1, 1); });
    EXPECT_TRUE(insert.text().contains(QStringLiteral("does not match"))) << qPrintable(insert.message());
    EXPECT_FALSE(QFileInfo::exists(dir.path("page.tif")));
    EXPECT_LT(clock.elapsed(), 120000);  // refused from the header, before any decoding
}

// The header of each stored stream is checked on insert wherever it ends: in the first bytes of a
// long stream, or after segments that fill more than those bytes.
TEST(Hostile, AJpegHeaderIsCheckedOnInsertWhereverItEnds)
{
    const auto comments = [](int count) {
        QByteArray segments;
        for (int i = 0; i < count; ++i) {
            segments.append("\xFF\xFE", 2);
            QByteArray length(2, '\0');
            qToBigEndian<uint16_t>(60002, length.data());
            segments.append(length).append(QByteArray(60000, 'c'));
        }
        return segments;
    };
    const struct {
        const char* name;
        int commentSegments;  // each 60 KB, before the frame header
        int trailingBytes;    // after the end of the picture, inside the strip
        bool lying;           // the frame header says 30000 x 30000
    } cases[] = {
        {"header first, long strip", 0, 200000, false},
        {"header after 120 KB", 2, 0, false},
        {"lying header first, long strip", 0, 200000, true},
        {"lying header after 120 KB", 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        QByteArray stream = grayJpeg({40, 30});
        if (c.lying) {
            const qsizetype sof = stream.indexOf(QByteArray("\xFF\xC0", 2));
            ASSERT_GT(sof, 0);
            qToBigEndian<uint16_t>(30000, stream.data() + sof + 5);
            qToBigEndian<uint16_t>(30000, stream.data() + sof + 7);
        }
        stream.insert(2, comments(c.commentSegments));
        stream.append(QByteArray(c.trailingBytes, '\0'));
        const QString path = dir.path("page.tif");
        fixtures::writeFile(path, grayJpegPage(false, stream, uint64_t(stream.size())));
        if (c.lying) {
            const ImageError insert = errorOf([&] { appendPages(dir.path("album.tif"), path, 1, 1); });
            EXPECT_TRUE(insert.text().contains(QStringLiteral("does not match"))) << qPrintable(insert.message());
            EXPECT_FALSE(QFileInfo::exists(dir.path("album.tif")));
        } else {
            // What the reader makes of the page decides: stored as it is, or refused in its words.
            QString readerSays;
            try {
                PictureFile(path).readPage(1);
            } catch (const ImageError& e) {
                readerSays = e.text();
            }
            if (readerSays.isEmpty()) {
                appendPages(dir.path("album.tif"), path, 1, 1);
                EXPECT_EQ(TiffDocument(dir.path("album.tif")).rawData(1), QList<QByteArray>{stream});
            } else {
                EXPECT_EQ(errorOf([&] { appendPages(dir.path("album.tif"), path, 1, 1); }).text(), readerSays);
                EXPECT_FALSE(QFileInfo::exists(dir.path("album.tif")));
            }
        }
    }
}

TEST(Hostile, AnAbsurdResolutionCountsAsNone)
{
    TempDir dir;
    const QString path = dir.path("dpi.tif");
    for (double dpi : {1e30, 1e-30}) {
        SCOPED_TRACE(dpi);
        FixturePage page;
        page.dpi = dpi;
        fixtures::writeTiff(path, {page});
        const PictureFile file(path);
        EXPECT_TRUE(file.pageInfo(1).dpi.isEmpty());
        const QImage image = file.readPage(1);
        EXPECT_EQ(image.dotsPerMeterX(), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX());
    }
}
