// Page operations on a page TIFF: order, count, resolution and marks; untouched pages copied
// byte for byte; JPEG pictures kept as stored; failures leave the file as it was.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "support/TempDir.h"
#include "TiffFixtures.h"

using namespace imaging;
using fixtures::FixturePage;

namespace {

// Page identity runs through colour here: each fixture page is filled with one of these eight,
// nameOf turns the centre pixel back into the name, and the tests compare lists of names instead
// of pixels. Any two differ by at least 80 in some channel (orange and yellow, in green), far more
// than the 20 nameOf allows for lossy JPEG. A new colour must keep that distance.
const QColor kRed(220, 30, 30), kGreen(30, 200, 40), kBlue(30, 40, 220);
const QColor kYellow(230, 220, 20), kCyan(20, 210, 220), kMagenta(210, 30, 200);
const QColor kOrange(240, 140, 20), kPurple(120, 40, 160);

// The keys must match those of kDpi, because the order test looks up a page's resolution by the
// same name.
const std::map<QString, QColor> kNames = {
    {"red", kRed},     {"green", kGreen},       {"blue", kBlue},     {"yellow", kYellow},
    {"cyan", kCyan},   {"magenta", kMagenta},   {"orange", kOrange}, {"purple", kPurple},
};

// The bilevel check comes first, since the centre of a one-bit picture says nothing about its
// identity. A colour that matches no entry comes back as its "#rrggbb" text, so a failed
// comparison shows what was really read.
QString nameOf(const QImage& image)
{
    if (image.format() == QImage::Format_Mono)
        return QStringLiteral("bilevel");
    for (const auto& [name, colour] : kNames)
        if (fixtures::near(fixtures::centre(image), colour, 20))
            return name;
    return fixtures::centre(image).name();
}

// Opens the file afresh on each call, so the list tells what is on disk after an operation and not
// what some earlier object remembers. Page numbers start at 1.
QStringList order(const QString& path)
{
    const TiffDocument doc(path);
    QStringList out;
    for (int p = 1; p <= doc.pageCount(); ++p)
        out << nameOf(doc.readPage(p));
    return out;
}

// One mark is described by points and the other by a rectangle with text, so both kinds of
// geometry pass through the encoding. The text lets a caller tell one list from another. The note
// must stay second: the round-trip test turns the mark at index 1.
MarkList someMarks(const QString& text)
{
    AnnotationMark line;
    line.kind = MarkKind::StraightLine;
    line.points = {{1, 1}, {20, 30}};
    AnnotationMark note;
    note.kind = MarkKind::TypedText;
    note.rect = QRect(2, 2, 40, 10);
    note.text = text;
    return {line, note};
}

// The directory must stay the first member, because members initialise in declaration order and
// the paths below are built from it. Tests change the files, so each takes an Album of its own.
struct Album {
    TempDir dir;
    QString page = dir.path("page.tif");
    QString other = dir.path("other.tif");
    QString photo = dir.path("orange.jpg");
    QString drawing = dir.path("purple.png");

    Album()
    {
        // The three pages differ in compression, colour layout and resolution, so a page that is
        // re-encoded or given its neighbour's values is noticed. Only red carries marks.
        fixtures::writeTiff(page, {
            {kRed, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_RGB, 8, false, 16, 100, encodeMarks(someMarks("red"))},
            {kGreen, {64, 48}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, false, 16, 200},
            {kBlue, {64, 48}, COMPRESSION_LZW, PHOTOMETRIC_PALETTE, 8, false, 16, 300},
        });
        fixtures::writeTiff(other, {
            {kYellow, {40, 40}, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8, false, 16, 72},
            {kCyan, {40, 40}, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 8, true, 16, 96},
            {kMagenta, {40, 40}, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8, true, 16, 600},
        });
        fixtures::writeFile(photo, fixtures::jpegBytes(fixtures::solid(kOrange, {48, 32})));
        QImage purple = fixtures::solid(kPurple, {30, 20});
        // QImage keeps whole dots per metre: 250 / 0.0254 is 9842.5, stored as 9842, which reads
        // back as 249.99 dpi, well within the 0.5 the order test allows.
        purple.setDotsPerMeterX(int(250 / 0.0254));
        purple.setDotsPerMeterY(int(250 / 0.0254));
        purple.save(drawing);
    }
};

// Looked up by name and not by position, because a page's resolution has to travel with it when it
// is moved or copied to another file.
const std::map<QString, double> kDpi = {{"red", 100}, {"green", 200},  {"blue", 300},   {"yellow", 72},
                                        {"cyan", 96}, {"magenta", 600}, {"orange", 72}, {"purple", 250}};

}  // namespace

// Every case starts from a fresh red, green, blue file, runs one operation and reads the result
// back from disk, so the cases don't depend on their order.
TEST(PageOperations, GiveTheRightOrderCountResolutionAndMarks)
{
    // For insertPages the numbers are the first source page, how many, and the page to insert
    // before: 2, 2, 2 takes cyan and magenta and puts them ahead of green. appendPages and
    // deletePages take a first page and a count. The last number of movePage is the place the page
    // ends up at, so 1 to 3 gives green, blue, red.
    const struct {
        const char* name;
        std::function<void(const Album&)> run;
        QStringList expected;
    } cases[] = {
        {"insert a range before 2", [](const Album& a) { insertPages(a.page, a.other, 2, 2, 2); },
         {"red", "cyan", "magenta", "green", "blue"}},
        {"append one", [](const Album& a) { appendPages(a.page, a.other, 1, 1); }, {"red", "green", "blue", "yellow"}},
        {"insert a jpeg first", [](const Album& a) { insertPages(a.page, a.photo, 1, 1, 1); },
         {"orange", "red", "green", "blue"}},
        {"append a png", [](const Album& a) { appendPages(a.page, a.drawing, 1, 1); }, {"red", "green", "blue", "purple"}},
        {"delete the middle", [](const Album& a) { deletePages(a.page, 2, 1); }, {"red", "blue"}},
        {"delete two", [](const Album& a) { deletePages(a.page, 1, 2); }, {"blue"}},
        {"move first to last", [](const Album& a) { movePage(a.page, 1, 3); }, {"green", "blue", "red"}},
        {"move last to first", [](const Album& a) { movePage(a.page, 3, 1); }, {"blue", "red", "green"}},
        {"insert from itself", [](const Album& a) { insertPages(a.page, a.page, 3, 1, 1); }, {"blue", "red", "green", "blue"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Album album;
        c.run(album);
        EXPECT_EQ(order(album.page), c.expected);
        const TiffDocument doc(album.page);
        // Stops the test on a wrong count, since the loop below uses page numbers to index the
        // expected names.
        ASSERT_EQ(doc.pageCount(), c.expected.size());
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QString name = c.expected[p - 1];
            EXPECT_NEAR(doc.pageInfo(p).dpi.width(), kDpi.at(name), 0.5) << qPrintable(name);
            // Marks must follow the red page wherever it goes, and no other page may pick them up.
            EXPECT_EQ(doc.marks(p), name == "red" ? someMarks("red") : MarkList{}) << qPrintable(name);
        }
        // No working file with ".part" in its name may remain after a successful operation. Hidden
        // files are listed too, so a leading dot would not conceal one.
        EXPECT_EQ(QDir(album.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
    }
}

TEST(PageOperations, CopyUntouchedPagesByteForByte)
{
    Album album;
    // Keyed by colour because the operations below renumber the pages; the value is the page's
    // compressed data exactly as stored, without decoding.
    const auto rawByName = [](const QString& path) {
        const TiffDocument doc(path);
        std::map<QString, QList<QByteArray>> out;
        for (int p = 1; p <= doc.pageCount(); ++p)
            out[nameOf(doc.readPage(p))] = doc.rawData(p);
        return out;
    };
    // Both snapshots have to be taken before the first operation, as album.page is rewritten by
    // each one.
    const auto before = rawByName(album.page);
    const auto sources = rawByName(album.other);
    // The five steps build on each other. Inserting all of the other file before page 2 gives red,
    // yellow, cyan, magenta, green, blue; deleting page 1 drops red; moving page 4 to 1 brings
    // green to the front; replacing page 2 turns yellow into orange; page 3, which gets the marks,
    // is then cyan.
    insertPages(album.page, album.other, 1, 3, 2);
    deletePages(album.page, 1, 1);
    movePage(album.page, 4, 1);
    replacePage(album.page, 2, fixtures::solid(kOrange), {}, Encoding::Jpeg);
    setPageMarks(album.page, 3, someMarks("cyan"));
    EXPECT_EQ(order(album.page), QStringList({"green", "orange", "cyan", "magenta", "blue"}));
    const auto after = rawByName(album.page);
    for (const char* name : {"green", "blue"})
        EXPECT_EQ(after.at(name), before.at(name)) << name;
    // Cyan is compared although its marks were set: changing marks must leave the picture data
    // alone. Magenta shows the same for a page that was only copied from another file.
    for (const char* name : {"cyan", "magenta"})
        EXPECT_EQ(after.at(name), sources.at(name)) << name;
    EXPECT_EQ(TiffDocument(album.page).marks(3), someMarks("cyan"));
}

TEST(PageOperations, StoreEachKindOfPictureTheWayItShould)
{
    TempDir dir;
    const QByteArray baseline = fixtures::jpegBytes(fixtures::solid(kOrange, {64, 48}), 85);
    fixtures::writeFile(dir.path("baseline.jpg"), baseline);
    fixtures::writeFile(dir.path("progressive.jpg"), fixtures::jpegBytes(fixtures::solid(kPurple, {64, 48}), 85, true));
    QImage mono(50, 20, QImage::Format_Mono);
    mono.fill(1);
    mono.save(dir.path("mono.png"));
    fixtures::solid(kCyan).save(dir.path("colour.bmp"));

    const QString page = dir.path("page.tif");
    // The page file does not exist before the first append, so this also covers creating it. The
    // order of the names fixes the page numbers checked below.
    for (const char* name : {"baseline.jpg", "progressive.jpg", "mono.png", "colour.bmp"})
        appendPages(page, dir.path(name), 1, 1);
    const TiffDocument doc(page);
    EXPECT_EQ(doc.pageInfo(1).compression, COMPRESSION_JPEG);
    EXPECT_EQ(doc.rawData(1), QList<QByteArray>{baseline});  // the file's own compressed data
    EXPECT_EQ(doc.pageInfo(2).compression, COMPRESSION_JPEG);
    // Compares exact pixels, which a second lossy compression would be likely to change. The raw
    // bytes are not compared here, as they are for the baseline file.
    EXPECT_EQ(doc.readPage(2), PictureFile(dir.path("progressive.jpg")).readPage(1));  // same coefficients
    EXPECT_EQ(doc.pageInfo(3).compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(doc.pageInfo(4).compression, COMPRESSION_ADOBE_DEFLATE);
    EXPECT_EQ(doc.readPage(4).convertToFormat(QImage::Format_RGB32), fixtures::solid(kCyan));  // lossless

    // libtiff's own reader agrees with the pages as written.
    TIFF* tif = TIFFOpen(QFile::encodeName(page).constData(), "r");
    // Sized for the first page, 64 x 48. With a top-left orientation row 0 is the top one, so
    // index 24 * 64 + 32 = 1568 is the centre pixel.
    std::vector<uint32_t> raster(64 * 48);
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tif, 64, 48, raster.data(), ORIENTATION_TOPLEFT, 0));
    const uint32_t px = raster[24 * 64 + 32];
    EXPECT_TRUE(fixtures::near(QColor(TIFFGetR(px), TIFFGetG(px), TIFFGetB(px)), kOrange));
    TIFFClose(tif);
}

TEST(PageOperations, KeepAlbumOfJpegPhotosWithinFivePercentOfTheFiles)
{
    TempDir dir;
    qint64 total = 0;
    // The factor i + 1 makes the five photos differ, and the varied pattern keeps the JPEG files
    // from shrinking to almost nothing, where the TIFF's own structures would outweigh the five
    // percent.
    for (int i = 0; i < 5; ++i) {
        QImage photo(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * (i + 1)) & 255, (y * 3 + x) & 255, (x ^ y) & 255));
        const QByteArray bytes = fixtures::jpegBytes(photo, 90);
        total += bytes.size();
        const QString file = dir.path(QStringLiteral("p%1.jpg").arg(i));
        fixtures::writeFile(file, bytes);
        appendPages(dir.path("page.tif"), file, 1, 1);
    }
    // All five appends go to the same file, so space left behind by earlier appends would count
    // against the limit as well.
    EXPECT_LE(QFileInfo(dir.path("page.tif")).size(), total * 105 / 100);
}

TEST(PageOperations, LeaveTheFileAsItWasWhenASourcePageFailsHalfway)
{
    Album album;
    // A source whose second page points its strip past the end of the file.
    const QString broken = album.dir.path("broken.tif");
    // Forty rows per strip on a page 40 high makes each page a single strip, so one bad offset
    // spoils the whole second page while the first stays readable.
    fixtures::writeTiff(broken, {{kYellow, {40, 40}, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8, false, 40},
                                 {kCyan, {40, 40}, COMPRESSION_NONE, PHOTOMETRIC_RGB, 8, false, 40}});
    fixtures::pointStripPastEnd(broken, 1);
    const QByteArray before = fixtures::readFile(album.page);
    try {
        // Asks for both pages of the source, so the sound yellow page comes before the one that
        // fails.
        insertPages(album.page, broken, 1, 2, 2);
        ADD_FAILURE() << "no error";
    } catch (const ImageError& error) {
        EXPECT_EQ(error.kind(), ImageError::Kind::Unreadable);
        // The error has to name the source and the page number within it, not the file being
        // changed or the position the page would have taken there.
        EXPECT_EQ(error.file(), broken);
        EXPECT_EQ(error.page(), 2);
    }
    EXPECT_EQ(fixtures::readFile(album.page), before);
    EXPECT_EQ(QDir(album.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);

    // Bad ranges and the last picture are refused before anything is written.
    EXPECT_THROW(insertPages(album.page, album.other, 3, 2, 1), ImageError);
    // The refused requests are, in turn: pages 3 and 4 of a source with three, a position of 5 in
    // a file of three, deleting all three pages, and a source that was never created in this
    // directory.
    EXPECT_THROW(insertPages(album.page, album.other, 1, 1, 5), ImageError);
    EXPECT_THROW(deletePages(album.page, 1, 3), ImageError);
    EXPECT_THROW(insertPages(album.page, album.dir.path("fax.awd"), 1, 1, 1), ImageError);
    EXPECT_EQ(fixtures::readFile(album.page), before);
}

TEST(PageOperations, AFileReplacedKeepsItsPermissions)
{
    Album album;
    const QFile::Permissions modes[] = {QFile::ReadOwner | QFile::WriteOwner,
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther};
    // Each round deletes a page from the same album, three pages becoming two and then one. A
    // third mode would need a fresh album, because deleting the last picture is refused.
    for (const QFile::Permissions mode : modes) {
        ASSERT_TRUE(QFile::setPermissions(album.page, mode));
        deletePages(album.page, 1, 1);
        // The mask keeps the owner, group and other bits. It drops the 0x0700 bits, which Qt fills
        // with the current user's rights and which the modes above don't set.
        EXPECT_EQ(QFileInfo(album.page).permissions() & QFile::Permissions(0x7077), mode);
    }
}

TEST(PageOperations, MarksListsRoundTripAndRefuseALaterVersion)
{
    MarkList back;
    ASSERT_TRUE(decodeMarks(encodeMarks(someMarks("x")), back));
    EXPECT_EQ(back, someMarks("x"));
    MarkList turned = someMarks("x");
    turned[1].quarterTurns = 3;  // a text turned with its picture
    ASSERT_TRUE(decodeMarks(encodeMarks(turned), back));
    EXPECT_EQ(back, turned);
    // No bytes at all counts as a valid, empty list. The variable still holds the turned marks
    // from before, so the decoder has to clear it.
    EXPECT_TRUE(decodeMarks({}, back));
    EXPECT_TRUE(back.isEmpty());
    QByteArray later = encodeMarks(someMarks("x"));
    later.replace("version\x01", "version\x07");  // CBOR: text "version" then unsigned 1
    EXPECT_FALSE(decodeMarks(later, back));
    EXPECT_FALSE(decodeMarks("garbage", back));
}

// A number in a marks list beyond what its field holds (past the signed 64-bit range, or a huge
// floating value) refuses the list; it is never converted.
TEST(PageOperations, MarksWithNumbersOutOfRangeAreRefused)
{
    // Each value is one complete CBOR number: a lead byte for type and width, then the value, high
    // byte first. The lengths are given because a zero byte, as in pastInt, would otherwise end
    // the text early.
    const QByteArray huge("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9);   // unsigned 2^64 - 1
    // CBOR stores a negative number as -1 - n; with n = 2^64 - 2 this is -(2^64 - 1), far below
    // the signed 64-bit range.
    const QByteArray hugeNegative("\x3b\xff\xff\xff\xff\xff\xff\xff\xfe", 9);
    const QByteArray bigDouble("\xfb\x7f\xef\xff\xff\xff\xff\xff\xff", 9);  // the largest double
    const QByteArray pastInt("\x1a\x80\x00\x00\x00", 5);                    // 2^31
    const char* fields[] = {"kind", "width", "size", "color", "turns"};
    for (const QByteArray& number : {huge, hugeNegative, bigDouble, pastInt}) {
        for (const char* field : fields) {
            // Starts from a properly encoded mark and swaps a single field, so the rest stays
            // valid and a refusal can be put down to that field.
            QCborMap mark = QCborValue::fromCbor(encodeMarks(someMarks("x"))).toMap()[QStringLiteral("marks")].toArray().at(0).toMap();
            mark[QString::fromLatin1(field)] = QCborValue::fromCbor(number);
            QCborMap root;
            root[QStringLiteral("version")] = 1;
            root[QStringLiteral("marks")] = QCborArray{mark};
            MarkList back;
            SCOPED_TRACE(field);
            if (QLatin1String(field) == QLatin1String("color") && number == pastInt)
                continue;  // a colour is a 32-bit value
            EXPECT_FALSE(decodeMarks(root.toCborValue().toCbor(), back));
        }
        QCborMap mark = QCborValue::fromCbor(encodeMarks(someMarks("x"))).toMap()[QStringLiteral("marks")].toArray().at(0).toMap();
        // Repeats the check for a coordinate inside the points array, where the number follows a
        // valid 1.
        mark[QStringLiteral("points")] = QCborArray{1, QCborValue::fromCbor(number)};
        QCborMap root;
        root[QStringLiteral("version")] = 1;
        root[QStringLiteral("marks")] = QCborArray{mark};
        MarkList back;
        EXPECT_FALSE(decodeMarks(root.toCborValue().toCbor(), back));
    }
}

// A box whose numbers each fit an int but whose far edges, or margins, would not: the list is
// refused before any edge is computed. A box far off the picture within reach is kept.
TEST(PageOperations, MarksWithBoxesBeyondReachAreRefused)
{
    constexpr qint64 kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // The kept flag marks the two boxes within reach. In the others a single number may be
    // harmless: 16,000,000 and 1,000,000 both fit, but their sum of 17,000,000 is too far, while a
    // box at 8,388,608 with a side of 100 is accepted.
    const struct {
        qint64 x, y, width, height;
        bool kept;
    } cases[] = {
        {kMax, 0, 2, 2, false},           {0, kMax, 2, 2, false},         {kMin, 0, -2, 2, false},
        {0, 0, kMax, 2, false},           {-5, 0, kMax, 2, false},        {10, 10, kMin, kMin, false},
        {16'000'000, 0, 1'000'000, 2, false}, {0, 0, 1 << 25, 1, false},  {1 << 23, -(1 << 23), 100, -100, true},
        {-3, -3, 6, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << ", " << c.height);
        // Holds only a kind and a rectangle, so the kept cases also show that the decoder accepts
        // a mark without its other fields.
        QCborMap mark{{QStringLiteral("kind"), int(MarkKind::HollowRectangle)},
                      {QStringLiteral("rect"), QCborArray{c.x, c.y, c.width, c.height}}};
        QCborMap root{{QStringLiteral("version"), 1}, {QStringLiteral("marks"), QCborArray{mark}}};
        MarkList back;
        ASSERT_EQ(decodeMarks(root.toCborValue().toCbor(), back), c.kept);
        if (!c.kept)
            continue;
        const QRect bounds = markPaintBounds(back.at(0));
        // Normalised first, because one kept box has a height of -100 and its corners are the
        // other way round.
        EXPECT_TRUE(bounds.contains(back.at(0).rect.normalized()));
        MarkList again;
        ASSERT_TRUE(decodeMarks(encodeMarks(back), again));
        EXPECT_EQ(again, back);
    }
    // A wide pen at the edge of the int range: the margins stop at its ends, they never wrap.
    AnnotationMark wide;
    // Built directly, not decoded, so decodeMarks has no chance to refuse it and markPaintBounds
    // must cope alone. The point lies one step inside the right and top ends of the range, so a
    // margin of more than 1 would pass them.
    wide.kind = MarkKind::HighlightLine;
    wide.points = {{int(kMax) - 1, int(kMin) + 1}};
    wide.lineWidth = int(kMax);
    const QRect bounds = markPaintBounds(wide);
    EXPECT_EQ(bounds.right(), kMax);
    EXPECT_EQ(bounds.top(), kMin);
}

// A JPEG stream cut short copies cleanly as stored, but the reader refuses it: so does the insert,
// with the reader's error, and the page TIFF stays as it was.
TEST(PageOperations, InsertRefusesAPictureTheReaderRefuses)
{
    Album album;
    const QByteArray photo = fixtures::jpegBytes(fixtures::detailed({601, 433}));
    // Keeps the first tenth of the stream and closes it with an end-of-image marker, so it ends
    // formally while most of the picture is absent.
    const QByteArray cut = photo.left(photo.size() / 10) + QByteArray("\xFF\xD9", 2);
    const QString jpegFile = album.dir.path("cut.jpg");
    const QString tiffFile = album.dir.path("cut.tif");
    fixtures::writeFile(jpegFile, cut);
    fixtures::writeJpegPages(tiffFile, {cut});
    for (const QString& source : {jpegFile, tiffFile}) {
        SCOPED_TRACE(source.toStdString());
        QString readerSays;
        try {
            PictureFile(source).readPage(1);
        } catch (const ImageError& e) {
            readerSays = e.text();
        }
        // Proves that the reader did refuse the source; without it, two empty texts could be
        // compared further down.
        ASSERT_FALSE(readerSays.isEmpty());
        const QByteArray before = fixtures::readFile(album.page);
        try {
            insertPages(album.page, source, 1, 1, 1);
            ADD_FAILURE() << "no error";
        } catch (const ImageError& e) {
            EXPECT_EQ(e.text(), readerSays);
        }
        EXPECT_EQ(fixtures::readFile(album.page), before);
    }
}
