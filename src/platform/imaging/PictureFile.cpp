/*
 * Turns picture files into QImages with a PageInfo for each page. PictureFile tells the type by
 * the file's content, hands TIFF files to a TiffDocument, keeps a JPEG file's bytes in memory and
 * leaves the other formats to QImageReader. TiffDocument shares one libtiff handle among its
 * methods: select() moves it to a page, and the Impl helpers then work on whatever directory is
 * selected. Reading a TIFF page checks its size and stored data before pixel memory is taken, then
 * goes through the JPEG decoder, the one-bit reader or libtiff's RGBA reader. Problems are
 * reported as ImageError, and pages count from 1.
 */
#include "platform/imaging/PictureFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/TiffSupport.h"

namespace imaging {

using Kind = ImageError::Kind;
using detail::TiffHandle;

namespace {

// Gives an empty array when the file cannot be opened and fewer than n bytes when it is shorter,
// so callers must test the size or compare with startsWith.
QByteArray readHead(const QString& path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(n);
}

// Run this before any pixel memory is taken for a declared size. An invalid QSize (-1 x -1) counts
// as having no size. The product is formed in 64 bits: 50000 x 50000 pixels would already overflow
// an int.
void checkSize(QSize size, const QString& file, int page)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture has no size"), file, page);
    if (size.width() > detail::kMaxPageSide || size.height() > detail::kMaxPageSide ||
        qint64(size.width()) * size.height() > detail::kMaxPagePixels)
        throw ImageError(Kind::TooLarge,
                         QStringLiteral("The picture is too large to be read (%1 x %2 pixels)")
                             .arg(size.width())
                             .arg(size.height()),
                         file, page);
}

// Every row of a PNG is deflated, and deflate gives at most 1032 bytes from one, each of up to 8
// pixels: a PNG too short for the size its header declares is refused before memory is taken for
// it. (A BMP's run-length codes and a GIF's canvas can cover any number of pixels: no such floor.)
void checkDataSuffices(FileType type, QSize size, qint64 fileSize, const QString& file)
{
    // 1032 * 8 gives 8256 pixels per file byte. A PNG of 1000 bytes can hold at most 8,256,000
    // pixels, so one declaring 3000 x 3000 (9,000,000) is refused. 0 means that the type has no
    // such bound.
    const qint64 perByte = type == FileType::Png ? 1032 * 8 : 0;
    if (perByte > 0 && qint64(size.width()) * size.height() > fileSize * perByte)
        throw ImageError(Kind::Unreadable,
                         QStringLiteral("The picture data is incomplete: %1 bytes cannot hold a picture of %2 x %3 pixels")
                             .arg(fileSize)
                             .arg(size.width())
                             .arg(size.height()),
                         file, 1);
}

// Copies `part` into `out` at (x, y), clipped; a part of another format is converted first.
void blit(QImage& out, const QImage& source, int x, int y)
{
    // The format is matched first because rows are then copied as plain bytes. Both pictures need
    // whole bytes per pixel: at one bit per pixel bpp would be 0 and nothing would be copied.
    const QImage part = source.format() == out.format() ? source : source.convertToFormat(out.format());
    const int bpp = out.depth() / 8;
    // Clips at the right edge here and at the bottom in the loop: a 256 wide tile placed at x =
    // 768 in a 1000 wide picture copies 232 pixels. A part that starts left of or above the
    // picture is dropped whole, not clipped.
    const int w = qMin(part.width(), out.width() - x);
    if (w <= 0 || x < 0 || y < 0)
        return;
    for (int row = 0; row < part.height() && y + row < out.height(); ++row)
        std::memcpy(out.scanLine(y + row) + x * bpp, part.constScanLine(row), size_t(w) * size_t(bpp));
}

// A resolution a picture may carry: finite and within what any device has; else none.
bool plausibleDpi(double dpi) { return std::isfinite(dpi) && dpi >= 1.0 && dpi <= 100000.0; }

// Sets both directions or neither, so a picture never gets one stored value beside one default.
// 300 dpi becomes 300 / 0.0254 = 11811 dots per metre after rounding.
void setDpi(QImage& image, QSizeF dpi)
{
    if (plausibleDpi(dpi.width()) && plausibleDpi(dpi.height())) {
        image.setDotsPerMeterX(int(dpi.width() / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi.height() / 0.0254 + 0.5));
    }
}

}  // namespace

// Takes the TIFF and EXIF orientation values and gives the upright picture. 5 to 8 exchange width
// and height; 5 and 7 turn first and mirror second, and the order matters: a quarter turn
// clockwise followed by a left-right mirror moves pixel (x, y) to (y, x), which is what 5 asks
// for. 1 and values out of range return the picture as it is.
QImage applyOrientation(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

// Goes by the first bytes, not the file name, so a TIFF named .jpg still opens as TIFF. A file
// that cannot be read gives an empty head, matches none of the signatures and ends as Unknown
// unless its suffix is awd.
FileType fileTypeOf(const QString& path)
{
    const QByteArray head = readHead(path, 8);
    // The lengths are spelled out because these signatures contain a zero byte: as a plain C
    // string "MM\0*" would end after MM and match far too much. The forms with + are BigTIFF.
    if (head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4)) || head.startsWith(QByteArray("II+\0", 4)) ||
        head.startsWith(QByteArray("MM\0+", 4)))
        return FileType::Tiff;
    if (head.startsWith("\xFF\xD8\xFF"))
        return FileType::Jpeg;
    if (head.startsWith("BM"))
        return FileType::Bmp;
    if (head.startsWith("GIF8"))
        return FileType::Gif;
    if (head.startsWith("\x89PNG"))
        return FileType::Png;
    // The suffix is consulted last, after the signatures of the readable types, so a TIFF that
    // merely carries the name .awd is still read. A file matched here gets the AWD message from
    // PictureFile instead of the general one.
    if (head.startsWith("\xD0\xCF\x11\xE0") || QFileInfo(path).suffix().compare(QStringLiteral("awd"), Qt::CaseInsensitive) == 0)
        return FileType::Awd;
    return FileType::Unknown;
}

// ---------------------------------------------------------------------------------------------
// TiffDocument

struct TiffDocument::Impl {
    // Mutable because const methods move the handle to another directory. There is no lock around
    // that, so one document must not be used by two threads at once.
    mutable TiffHandle handle;
    int pages = 0;
    qint64 fileSize = 0;
    // Page the handle stands on, counted from 1; -1 after a failed move, which makes the next
    // select() try again.
    mutable int current = -1;

    TIFF* tif() const { return handle.get(); }
    QString path() const { return handle.path(); }

    // Adds the last error the handle has recorded to the message. select() clears that record when
    // it changes pages, so an error from an earlier page is not blamed on this one.
    [[noreturn]] void fail(Kind kind, const QString& text, int page) const
    {
        const QString detail = handle.lastError();
        throw ImageError(kind, detail.isEmpty() ? text : text + QStringLiteral(": ") + detail, path(), page);
    }

    TIFF* select(int page) const
    {
        // Pages count from 1 here but libtiff directories from 0, hence the page - 1 below. The
        // range is checked first, since page 0 would wrap to a huge directory number.
        if (page < 1 || page > pages)
            throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(page), path(), page);
        // Setting a directory makes libtiff read its tags again, so repeated calls for the same
        // page skip it. Pointers that TIFFGetField gave for the former page are no longer valid
        // after the move, which is why the tag readers return copies.
        if (current != page) {
            handle.clearError();
            if (!TIFFSetDirectory(tif(), tdir_t(page - 1))) {
                current = -1;
                fail(Kind::Unreadable, QStringLiteral("The picture cannot be read"), page);
            }
            current = page;
        }
        return tif();
    }

    // Compressed bytes of strip or tile i of the selected page as stored, or their first `limit`
    // bytes (its place in the file checked beforehand).
    QByteArray rawPart(int page, uint32_t i, uint64_t limit = UINT64_MAX) const
    {
        // Works on the directory already selected; `page` serves the error message alone. The byte
        // count comes from the file and decides how much memory is taken, so
        // detail::checkStoredData must have passed for this page before.
        TIFF* t = tif();
        const uint64_t size = std::min(TIFFGetStrileByteCount(t, i), limit);
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        const tmsize_t got = TIFFIsTiled(t) ? TIFFReadRawTile(t, i, data.data(), tmsize_t(size))
                                            : TIFFReadRawStrip(t, i, data.data(), tmsize_t(size));
        // Both a read error (-1) and a short read end here, so a caller gets exactly the bytes it
        // asked for or an exception.
        if (got != tmsize_t(size))
            fail(Kind::Unreadable, QStringLiteral("The picture data is incomplete"), page);
        return data;
    }

    jpeg::Decoder jpegDecoder(const PageInfo& info, int page, int scaleNum) const;
    QImage readJpeg(const PageInfo& info, int page, double scale) const;
    QImage readBilevel(const PageInfo& info, int page) const;
    QImage readRgba(const PageInfo& info, int page, double scale) const;
};

TiffDocument::TiffDocument(const QString& path) : d(std::make_unique<Impl>())
{
    // A header whose first directory offset is 0 holds no picture; say so before libtiff fails.
    const QByteArray head = readHead(path, 8);
    // Bytes 4 to 7 are the first directory's offset in a classic TIFF. BigTIFF files starting with
    // MM pass the first test too, but there these bytes begin with the offset size 8 and so are
    // not all zero.
    if (head.size() == 8 && (head.startsWith("II*") || head.startsWith("MM")) && head.mid(4, 4) == QByteArray(4, '\0'))
        throw ImageError(Kind::NoPictures, QStringLiteral("The TIFF file holds no pictures"), path);
    // Read, not mapped: a strip is one read into memory already in use, with no fault per page of a mapping.
    d->handle = TiffHandle(path, "rm");
    d->fileSize = QFileInfo(path).size();
    // Opening has already read the first directory, so select(1) need not load it again.
    d->current = 1;
    const tdir_t n = TIFFNumberOfDirectories(d->tif());
    d->pages = int(n);
    if (d->pages < 1)
        throw ImageError(Kind::NoPictures, QStringLiteral("The TIFF file holds no pictures"), path);
}

// Defaulted here and not in the class, because destroying the unique_ptr needs the complete Impl.
// A document that was moved from has no Impl: it may be assigned to or destroyed, but not asked
// for pages.
TiffDocument::TiffDocument(TiffDocument&&) noexcept = default;
TiffDocument& TiffDocument::operator=(TiffDocument&&) noexcept = default;
TiffDocument::~TiffDocument() = default;

QString TiffDocument::path() const { return d->path(); }
int TiffDocument::pageCount() const { return d->pages; }
// The handle stays owned by the document and stands on this page just until a method is called for
// another one. A caller that changes the directory itself makes `current` wrong, and later calls
// would then read the wrong page.
tiff* TiffDocument::handleAt(int page) const { return d->select(page); }

PageInfo TiffDocument::pageInfo(int page) const
{
    TIFF* tif = d->select(page);
    PageInfo info;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // Clamped so that a width or height above INT_MAX does not turn negative. A missing tag leaves
    // 0, which checkSize() refuses later; this method itself does not throw for it.
    info.size = QSize(int(qMin<uint32_t>(w, INT_MAX)), int(qMin<uint32_t>(h, INT_MAX)));
    uint16_t v = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &v);
    info.bitsPerSample = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &v);
    info.samplesPerPixel = v;
    v = 0;
    // Files without the tag do occur: three or more samples are then taken as RGB, fewer as
    // white-is-zero, the usual sense of fax pages. `v` is reset before so that no earlier value
    // shows through.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &v))
        v = info.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    info.photometric = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &v);
    info.compression = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &v);
    info.orientation = v >= 1 && v <= 8 ? v : 1;
    info.tiled = TIFFIsTiled(tif);
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    // Both directions must be present and plausible, else info.dpi keeps its default. 118.11 dots
    // per centimetre times 2.54 gives 300 dpi. With RESUNIT_NONE the numbers express just an
    // aspect ratio, so they are not taken as a resolution.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        if (unit != RESUNIT_NONE && plausibleDpi(xres * perInch) && plausibleDpi(yres * perInch))
            info.dpi = QSizeF(xres * perInch, yres * perInch);
    }
    return info;
}

// Returns a copy, since the memory behind `data` belongs to libtiff and goes away when another
// page is selected. A page without the tag gives an empty array.
QByteArray TiffDocument::rawMarks(int page) const
{
    TIFF* tif = d->select(page);
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(tif, detail::kMarksTag, &count, &data) && data && count > 0)
        return QByteArray(static_cast<const char*>(data), qsizetype(count));
    return {};
}

MarkList TiffDocument::marks(int page) const
{
    MarkList out;
    decodeMarks(rawMarks(page), out);  // a list of a later version shows as none; raw copies keep it
    return out;
}

QByteArray TiffDocument::jpegTables(int page) const
{
    TIFF* tif = d->select(page);
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &data) && data && count > 0)
        return QByteArray(static_cast<const char*>(data), qsizetype(count));
    return {};
}

QList<QByteArray> TiffDocument::rawData(int page) const
{
    TIFF* tif = d->select(page);
    // Comes before the loop because rawPart() takes memory by the byte counts the file declares.
    // The list then holds the whole page compressed, in the order of its strips or tiles.
    detail::checkStoredData(tif, d->fileSize, path(), page);
    const uint32_t n = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    QList<QByteArray> out;
    for (uint32_t i = 0; i < n; ++i)
        out.append(d->rawPart(page, i));
    return out;
}

namespace {

// Decides which pages go to the project's own JPEG decoder: 8 bits, and either one gray sample or
// three interleaved colour samples. Other JPEG pages, such as four-sample CMYK or separate colour
// planes, take the general RGBA path in readPage().
bool jpegPage(const PageInfo& info, TIFF* tif)
{
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool layout = info.samplesPerPixel == 1 || (info.samplesPerPixel == 3 && planar == PLANARCONFIG_CONTIG);
    const bool colour = (info.samplesPerPixel == 3 && (info.photometric == PHOTOMETRIC_YCBCR || info.photometric == PHOTOMETRIC_RGB)) ||
                        (info.samplesPerPixel == 1 && info.photometric == PHOTOMETRIC_MINISBLACK);
    return info.compression == COMPRESSION_JPEG && info.bitsPerSample == 8 && layout && colour;
}

// Rows of a strip or the size of a tile, as the tags declare them.
QSize segmentSize(const PageInfo& info, TIFF* tif)
{
    uint32_t w = uint32_t(info.size.width()), h = 0;
    if (info.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &h);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &h);
    }
    // Without a rows-per-strip tag libtiff reports the largest 32-bit number, meaning one strip
    // for the whole page; on a page of 3300 rows that becomes 3300. A declared 0 stays 0, and
    // jpegDecoder() refuses it.
    h = qMin<uint32_t>(h, uint32_t(info.size.height()));
    return QSize(int(qMin<uint32_t>(w, INT_MAX)), int(h));
}

// Frees what TIFFRGBAImageBegin set up on each way out of readRgba(), exceptions included. Create
// it just after Begin has succeeded, and after the structure it points to, so that it is destroyed
// first.
struct RgbaImageEnd {
    TIFFRGBAImage* rgba;
    ~RgbaImageEnd() { TIFFRGBAImageEnd(rgba); }
};

// Pixels decoded at once on the general path: whole strips or tiles, up to about this much.
constexpr qint64 kChunkBytes = qint64(64) << 20;

}  // namespace

jpeg::Decoder TiffDocument::Impl::jpegDecoder(const PageInfo& info, int page, int scaleNum) const
{
    TIFF* tif = this->tif();
    uint32_t count = 0;
    void* tablesData = nullptr;
    QByteArray tables;
    // A tables stream of 4 bytes holds no more than the start and end markers, so there is nothing
    // in it to load.
    if (TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &tablesData) && tablesData && count > 4)
        tables = QByteArray(static_cast<const char*>(tablesData), qsizetype(count));
    // Takes the colour space from the page's tags. Gray is what remains once jpegPage() has held,
    // so call this for such pages alone.
    const jpeg::Stored stored = info.photometric == PHOTOMETRIC_YCBCR ? jpeg::Stored::YCbCr
                                : info.photometric == PHOTOMETRIC_RGB ? jpeg::Stored::Rgb
                                                                       : jpeg::Stored::Gray;
    const QSize segment = segmentSize(info, tif);
    if (segment.isEmpty())
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture's strips or tiles have no size"), path(), page);
    jpeg::Decoder decoder(tables, stored, scaleNum, path(), page);
    decoder.setLimit(segment);
    return decoder;
}

// Finds damage without decoding pixels: returns quietly when the page passes and throws ImageError
// when it does not. For pages outside jpegPage() the size and the place of the stored data are all
// it looks at.
void TiffDocument::checkPage(int page) const
{
    TIFF* tif = d->select(page);
    const PageInfo info = pageInfo(page);
    checkSize(info.size, path(), page);
    detail::checkStoredData(tif, d->fileSize, path(), page);
    if (!jpegPage(info, tif))
        return;
    jpeg::Decoder decoder = d->jpegDecoder(info, page, 1);
    const uint32_t n = info.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    // A header ends where the picture data begins, mostly within its first bytes: those are read
    // first, and the whole stream only when they do not hold it.
    constexpr uint64_t headBytes = 64 * 1024;
    for (uint32_t i = 0; i < n; ++i) {
        // A strip of 300 KB is first tried with its leading 65,536 bytes, with the true length
        // passed alongside. If that throws, the error is dropped and the whole strip is read and
        // checked below; an error from that second try is the one the caller sees.
        if (const uint64_t whole = TIFFGetStrileByteCount(tif, i); whole > headBytes) {
            try {
                decoder.checkHeader(d->rawPart(page, i, headBytes), qint64(whole));
                continue;
            } catch (const ImageError&) {
            }
        }
        decoder.checkHeader(d->rawPart(page, i));
    }
}

namespace {

// A JPEG page decoded to gray stays gray only where the page itself says gray (black is zero).
QImage inStoredColours(QImage image, const PageInfo& info)
{
    if (image.format() == QImage::Format_Grayscale8 && info.photometric != PHOTOMETRIC_MINISBLACK)
        return image.convertToFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace

QImage TiffDocument::Impl::readJpeg(const PageInfo& info, int page, double scale) const
{
    // The stored JPEG streams are decoded here, at the reduced scale libjpeg offers.
    TIFF* tif = this->tif();
    // The scale becomes a number of eighths, so the result may differ in size from page size times
    // `scale`; callers should take the size from the returned picture.
    const int m = jpeg::scaleNumerator(scale);
    jpeg::Decoder decoder = jpegDecoder(info, page, m);
    const QSize segment = segmentSize(info, tif);
    const uint32_t n = info.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    // Rounds up as libjpeg does: 1001 pixels at 4/8 give (4004 + 7) / 8 = 501. Rounding down would
    // cut off the last column or row.
    const int outW = int((qint64(info.size.width()) * m + 7) / 8);
    const int outH = int((qint64(info.size.height()) * m + 7) / 8);
    QImage image;
    // The first part decides the format of the whole picture, so gray streams give a gray picture
    // at a quarter of the memory; blit() converts later parts that differ.
    const auto place = [&](const QImage& part, int x, int y) {
        if (image.isNull()) {
            image = QImage(outW, outH, part.format());
            if (image.isNull())
                throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), path(), page);
        }
        blit(image, part, x, y);
    };
    if (info.tiled) {
        // Tiles per row, rounded up: a 1000 pixel page with 256 pixel tiles has 4. Tile 5 is then
        // column 1 of row 1, and at 4/8 it starts at x = 256 * 4 / 8 = 128.
        const qint64 across = (qint64(info.size.width()) + segment.width() - 1) / segment.width();
        for (uint32_t t = 0; t < n; ++t)
            place(decoder.decode(rawPart(page, t)), int(qint64(t % across) * segment.width() * m / 8),
                  int(qint64(t / across) * segment.height() * m / 8));
    } else if (n == 1) {
        image = decoder.decode(rawPart(page, 0));  // one stream for the whole page: no copy
    } else {
        int y = 0;
        for (uint32_t s = 0; s < n && y < outH; ++s) {
            const QImage part = decoder.decode(rawPart(page, s));
            place(part, 0, y);
            // Moves on by the rows actually decoded, not by a computed strip height, so
            // neighbouring strips meet without a gap even when the reduced height of a strip was
            // rounded.
            y += part.height();
        }
    }
    if (image.isNull())
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture holds no data"), path(), page);
    return inStoredColours(std::move(image), info);
}

// An empty result is no error: it means that this page cannot be read in parts and the caller
// should use readPage(). This needs an upright JPEG page in a single strip, because no turn is
// applied to the pixels or to `area`. `area` is passed on by reference, so read it again after the
// call. A bad size or bad stored data still throws.
QImage TiffDocument::readPagePart(int page, QRect& area) const
{
    TIFF* tif = d->select(page);
    const PageInfo info = pageInfo(page);
    checkSize(info.size, path(), page);
    if (info.orientation != 1 || info.tiled || !TIFFIsCODECConfigured(uint16_t(info.compression)) || !jpegPage(info, tif) ||
        TIFFNumberOfStrips(tif) != 1)
        return {};
    detail::checkStoredData(tif, d->fileSize, path(), page);
    jpeg::Decoder decoder = d->jpegDecoder(info, page, 8);
    QImage image = decoder.decodePart(d->rawPart(page, 0), info.size, area);
    if (image.isNull())
        return {};
    image = inStoredColours(std::move(image), info);
    setDpi(image, info.dpi);
    return image;
}

// Takes no scale: the picture comes back in full size whatever scale readPage() was asked for. The
// size must have passed checkSize(), since a width of 0 would make the row length below a zero
// divisor.
QImage TiffDocument::Impl::readBilevel(const PageInfo& info, int page) const
{
    // One bit per pixel stays one bit per pixel: a scanned page costs little memory.
    TIFF* tif = this->tif();
    QImage image(info.size, QImage::Format_Mono);
    if (image.isNull())
        throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), path(), page);
    const bool whiteIsZero = info.photometric == PHOTOMETRIC_MINISWHITE;
    // The stored bits are copied unchanged and the colour table gives them their meaning: bit 0 is
    // white on a white-is-zero page and black otherwise. No bits need flipping.
    image.setColorTable({whiteIsZero ? qRgb(255, 255, 255) : qRgb(0, 0, 0), whiteIsZero ? qRgb(0, 0, 0) : qRgb(255, 255, 255)});
    uint32_t rps = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    rps = qMin<uint32_t>(qMax<uint32_t>(rps, 1), uint32_t(info.size.height()));
    // 2550 pixels take (2550 + 7) / 8 = 319 bytes here, while QImage pads its lines to a multiple
    // of four, 320. The rows therefore have to be copied one at a time.
    const tmsize_t rowBytes = (info.size.width() + 7) / 8;
    QByteArray buffer(qsizetype(qMax<tmsize_t>(TIFFStripSize(tif), 0)), Qt::Uninitialized);
    const uint32_t strips = TIFFNumberOfStrips(tif);
    for (uint32_t s = 0; s < strips; ++s) {
        const tmsize_t got = TIFFReadEncodedStrip(tif, s, buffer.data(), buffer.size());
        if (got < 0)
            fail(Kind::Unreadable, QStringLiteral("The picture data is damaged"), page);
        const qint64 first = qint64(s) * rps;
        // Counts the rows that really arrived, because the last strip is often shorter than the
        // others. The loop also stops at the page height, so surplus strips cannot write past the
        // picture.
        const qint64 rows = qMin<qint64>(rps, got / rowBytes);
        for (qint64 row = 0; row < rows && first + row < info.size.height(); ++row)
            std::memcpy(image.scanLine(int(first + row)), buffer.constData() + row * rowBytes, size_t(rowBytes));
    }
    return image;
}

QImage TiffDocument::Impl::readRgba(const PageInfo& info, int page, double scale) const
{
    // Everything else through libtiff's RGBA reader, strip by strip (or row of tiles by row of
    // tiles) into the picture at the asked scale: memory stays bounded by a few strips.
    TIFF* tif = this->tif();
    const tmsize_t unitBytes = info.tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    if (unitBytes <= 0)
        fail(Kind::Unreadable, QStringLiteral("The picture's layout is damaged"), page);
    // libtiff decodes into a buffer for a whole strip or tile even when a few rows are wanted, so
    // the chunk size below would not bound this memory.
    if (unitBytes > detail::kMaxStripBytes)
        throw ImageError(Kind::TooLarge, QStringLiteral("A strip of the picture is too large to be read"), path(), page);
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        throw ImageError(Kind::Unsupported, QString::fromLocal8Bit(message), path(), page);
    TIFFRGBAImage rgba;
    // The 0 tells libtiff not to stop at the first read error, so a page with a damaged strip can
    // still show its other parts.
    if (!TIFFRGBAImageBegin(&rgba, tif, 0, message))
        throw ImageError(Kind::Unsupported, QString::fromLocal8Bit(message), path(), page);
    RgbaImageEnd end{&rgba};
    rgba.req_orientation = rgba.orientation;  // rows as stored, top first: no flips here
    const bool alpha = rgba.alpha != 0;
    const int w = info.size.width();
    const int h = info.size.height();
    // Whole strips (or rows of tiles) at a time where they are small; a larger strip is read in
    // parts of its rows, each part decoded from the strip's start.
    const qint64 unitRows = qMax(1, segmentSize(info, tif).height());
    const qint64 rowBytes = qint64(w) * 4;
    // Example for 5000 pixels, 20,000 bytes a row: strips of 64 rows take 1,280,000 bytes, 52 of
    // them fit in 64 MiB, so 3328 rows are read at a time. Keeping to whole strips avoids decoding
    // one twice. A strip of 10,000 rows does not fit and is read 3355 rows at a time.
    const qint64 fit = rowBytes * unitRows <= kChunkBytes ? unitRows * (kChunkBytes / (rowBytes * unitRows))
                                                          : qMax<qint64>(1, kChunkBytes / rowBytes);
    const int chunkRows = int(qMin<qint64>(h, fit));
    const bool reduced = scale < 1.0;
    // Rounds up and stays between 1 and the full size: 1001 pixels at 0.25 give 251, and a tiny
    // scale still leaves one pixel. Scales of 1 and above give the page in its own size.
    const QSize outSize = reduced ? QSize(qBound(1, int(std::ceil(w * scale)), w), qBound(1, int(std::ceil(h * scale)), h))
                                  : info.size;
    QImage image(outSize, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // libtiff packs each pixel with red in the lowest byte, which in little-endian memory is the
    // byte order of these formats. blit() converts to the format of `image`.
    QImage chunk(w, chunkRows, alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (image.isNull() || chunk.isNull())
        throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), path(), page);
    for (int row = 0; row < h; row += chunkRows) {
        const int rows = qMin(chunkRows, h - row);
        rgba.row_offset = row;
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(chunk.bits()), uint32_t(w), uint32_t(rows)))
            fail(Kind::Unreadable, QStringLiteral("The picture data is damaged"), page);
        // Wraps the chunk's memory without copying, so it must not outlive this pass: the next one
        // overwrites the pixels. It covers `rows`, as the last chunk may be shorter.
        const QImage part(chunk.constBits(), w, rows, chunk.bytesPerLine(), chunk.format());
        if (!reduced) {
            blit(image, part, 0, row);
            continue;
        }
        // Each band ends where the next begins, so no line is left out or written twice: 1000 rows
        // reduced to 333 in chunks of 300 give bands 0-99, 99-199, 199-299 and 299-333. A chunk
        // too thin to reach a new line is skipped.
        const int y0 = int(qint64(row) * outSize.height() / h);
        const int y1 = int(qint64(row + rows) * outSize.height() / h);
        if (y1 > y0)
            blit(image, part.scaled(outSize.width(), y1 - y0, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0, y0);
    }
    return image;
}

// `scale` is a wish that the three readers treat differently: JPEG pages use eighths, one-bit
// pages ignore it, and the RGBA path follows it closely. The checks come first so that damaged or
// oversized pages fail before memory is taken for their pixels.
QImage TiffDocument::readPage(int page, double scale) const
{
    TIFF* tif = d->select(page);
    const PageInfo info = pageInfo(page);
    checkSize(info.size, path(), page);
    if (!TIFFIsCODECConfigured(uint16_t(info.compression)))
        throw ImageError(Kind::Unsupported, QStringLiteral("The picture's compression (%1) cannot be read").arg(info.compression),
                         path(), page);
    detail::checkStoredData(tif, d->fileSize, path(), page);
    QImage image;
    if (jpegPage(info, tif))
        image = d->readJpeg(info, page, scale);
    else if (info.bilevel() && !info.tiled &&
             (info.photometric == PHOTOMETRIC_MINISWHITE || info.photometric == PHOTOMETRIC_MINISBLACK))
        image = d->readBilevel(info, page);
    else
        image = d->readRgba(info, page, scale);
    // A fax page stored at 204 x 98 dpi with orientation 6 gets 98 x 204.
    setDpi(image, info.orientation >= 5 ? info.dpi.transposed() : info.dpi);  // columns become rows when turned
    return applyOrientation(image, info.orientation);
}

// ---------------------------------------------------------------------------------------------
// PictureFile

struct PictureFile::Impl {
    QString path;
    FileType type = FileType::Unknown;
    // Set for TIFF files alone; the other methods use its presence to choose between the document
    // and the single page below.
    std::optional<TiffDocument> tiff;
    // The complete JPEG file, kept so that readPage() can decode it without opening the file
    // again. The other single-page types are read anew from `path` each time, so their file has to
    // stay in place.
    QByteArray jpeg;
    jpeg::StreamInfo jpegInfo;
    PageInfo single;
};

PictureFile::PictureFile(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    // Asked before the type, because fileTypeOf() cannot tell a missing file from an unknown one
    // and the message would mislead.
    if (!QFileInfo::exists(path))
        throw ImageError(Kind::Unreadable, QStringLiteral("The file does not exist"), path);
    d->type = fileTypeOf(path);
    switch (d->type) {
    case FileType::Tiff:
        d->tiff.emplace(path);
        return;
    case FileType::Awd:
        throw ImageError(Kind::Unsupported,
                         QStringLiteral("AWD files cannot be read by this program. Save the pictures as TIFF in the "
                                        "program that made them, then insert that file"),
                         path);
    case FileType::Unknown:
        throw ImageError(Kind::Unsupported, QStringLiteral("The file is not a picture this program can read"), path);
    case FileType::Jpeg: {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ImageError(Kind::Unreadable, file.errorString(), path);
        d->jpeg = file.readAll();
        d->jpegInfo = jpeg::inspect(d->jpeg, path);
        d->single.size = QSize(d->jpegInfo.width, d->jpegInfo.height);
        d->single.samplesPerPixel = d->jpegInfo.components;
        // Describes the page to callers; readPage() does not decode by it but lets the decoder
        // work out the colours from the stream.
        d->single.photometric = d->jpegInfo.components == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_YCBCR;
        d->single.compression = COMPRESSION_JPEG;
        d->single.orientation = d->jpegInfo.orientation;
        if (d->jpegInfo.xDpi > 0)
            d->single.dpi = QSizeF(d->jpegInfo.xDpi, d->jpegInfo.yDpi);
        checkSize(d->single.size, path, 1);
        return;
    }
    default: {
        QImageReader reader(path);
        if (!reader.canRead())
            throw ImageError(Kind::Unreadable, QStringLiteral("The picture cannot be read: ") + reader.errorString(), path);
        d->single.size = reader.size();
        // A reader that cannot tell the size returns an invalid one, and that is refused here. The
        // header alone has been read so far, so an oversized picture costs no pixel memory.
        checkSize(d->single.size, path, 1);
        checkDataSuffices(d->type, d->single.size, QFileInfo(path).size(), path);
        const QImage::Format format = reader.imageFormat();
        d->single.bitsPerSample = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ? 1 : 8;
        // Bilevel and 8-bit gray count as one sample; everything else, indexed pictures included,
        // is reported as three samples of 8 bits.
        d->single.samplesPerPixel = d->single.bitsPerSample == 1 || format == QImage::Format_Grayscale8 ? 1 : 3;
        d->single.compression = COMPRESSION_NONE;
        return;
    }
    }
}

PictureFile::PictureFile(PictureFile&&) noexcept = default;
PictureFile& PictureFile::operator=(PictureFile&&) noexcept = default;
PictureFile::~PictureFile() = default;

QString PictureFile::path() const { return d->path; }
FileType PictureFile::type() const { return d->type; }
// Null for other types. The document lives inside Impl, so the pointer stays valid when the
// PictureFile is moved, and ends with the object that then owns it.
const TiffDocument* PictureFile::tiff() const { return d->tiff ? &*d->tiff : nullptr; }
const QByteArray& PictureFile::jpegData() const { return d->jpeg; }

int PictureFile::pageCount() const { return d->tiff ? d->tiff->pageCount() : 1; }

PageInfo PictureFile::pageInfo(int page) const
{
    if (d->tiff)
        return d->tiff->pageInfo(page);
    if (page != 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(page), d->path, page);
    return d->single;
}

// An empty picture for files other than TIFF, with the same meaning as in TiffDocument: read the
// whole page instead.
QImage PictureFile::readPagePart(int page, QRect& area) const
{
    return d->tiff ? d->tiff->readPagePart(page, area) : QImage();
}

MarkList PictureFile::marks(int page) const { return d->tiff ? d->tiff->marks(page) : MarkList{}; }

QImage PictureFile::readPage(int page, double scale) const
{
    if (d->tiff)
        return d->tiff->readPage(page, scale);
    // Called for its check alone: it throws when the page is not 1.
    pageInfo(page);
    if (d->type == FileType::Jpeg) {
        jpeg::Decoder decoder({}, jpeg::Stored::Auto, jpeg::scaleNumerator(scale), d->path, 1);
        QImage image = decoder.decode(d->jpeg);
        setDpi(image, d->single.dpi);
        return applyOrientation(image, d->jpegInfo.orientation);
    }
    // These formats come back in full size, as `scale` is not used here. Auto transform applies an
    // orientation stored in the file, which the other paths do through applyOrientation().
    QImageReader reader(d->path);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image))
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture cannot be read: ") + reader.errorString(), d->path, 1);
    return image;
}

}  // namespace imaging
