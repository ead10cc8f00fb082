#include "platform/imaging/PictureFile.h"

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

QByteArray readHead(const QString& path, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(n);
}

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

// Copies `part` into `out` at (x, y), clipped; both of one format.
void blit(QImage& out, const QImage& part, int x, int y)
{
    const int bpp = out.depth() / 8;
    const int w = qMin(part.width(), out.width() - x);
    for (int row = 0; row < part.height() && y + row < out.height(); ++row)
        std::memcpy(out.scanLine(y + row) + x * bpp, part.constScanLine(row), size_t(w) * size_t(bpp));
}

}  // namespace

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

FileType fileTypeOf(const QString& path)
{
    const QByteArray head = readHead(path, 8);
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
    if (head.startsWith("\xD0\xCF\x11\xE0") || QFileInfo(path).suffix().compare(QStringLiteral("awd"), Qt::CaseInsensitive) == 0)
        return FileType::Awd;
    return FileType::Unknown;
}

// ---------------------------------------------------------------------------------------------
// TiffDocument

struct TiffDocument::Impl {
    mutable TiffHandle handle;
    int pages = 0;
    mutable int current = -1;

    TIFF* tif() const { return handle.get(); }
    QString path() const { return handle.path(); }

    [[noreturn]] void fail(Kind kind, const QString& text, int page) const
    {
        const QString detail = handle.lastError();
        throw ImageError(kind, detail.isEmpty() ? text : text + QStringLiteral(": ") + detail, path(), page);
    }

    TIFF* select(int page) const
    {
        if (page < 1 || page > pages)
            throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(page), path(), page);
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
};

TiffDocument::TiffDocument(const QString& path) : d(std::make_unique<Impl>())
{
    // A header whose first directory offset is 0 holds no picture; say so before libtiff fails.
    const QByteArray head = readHead(path, 8);
    if (head.size() == 8 && (head.startsWith("II*") || head.startsWith("MM")) && head.mid(4, 4) == QByteArray(4, '\0'))
        throw ImageError(Kind::NoPictures, QStringLiteral("The TIFF file holds no pictures"), path);
    d->handle = TiffHandle(path, "r");
    d->current = 1;
    const tdir_t n = TIFFNumberOfDirectories(d->tif());
    d->pages = int(n);
    if (d->pages < 1)
        throw ImageError(Kind::NoPictures, QStringLiteral("The TIFF file holds no pictures"), path);
}

TiffDocument::TiffDocument(TiffDocument&&) noexcept = default;
TiffDocument& TiffDocument::operator=(TiffDocument&&) noexcept = default;
TiffDocument::~TiffDocument() = default;

QString TiffDocument::path() const { return d->path(); }
int TiffDocument::pageCount() const { return d->pages; }
tiff* TiffDocument::handleAt(int page) const { return d->select(page); }

PageInfo TiffDocument::pageInfo(int page) const
{
    TIFF* tif = d->select(page);
    PageInfo info;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    info.size = QSize(int(qMin<uint32_t>(w, INT_MAX)), int(qMin<uint32_t>(h, INT_MAX)));
    uint16_t v = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &v);
    info.bitsPerSample = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &v);
    info.samplesPerPixel = v;
    v = 0;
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
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        if (unit != RESUNIT_NONE && xres > 0 && yres > 0)
            info.dpi = QSizeF(xres * perInch, yres * perInch);
    }
    return info;
}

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
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t n = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    QList<QByteArray> out;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t size = TIFFGetStrileByteCount(tif, i);
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        const tmsize_t got = tiled ? TIFFReadRawTile(tif, i, data.data(), tmsize_t(size))
                                   : TIFFReadRawStrip(tif, i, data.data(), tmsize_t(size));
        if (got != tmsize_t(size))
            d->fail(Kind::Unreadable, QStringLiteral("The picture data is incomplete"), page);
        out.append(data);
    }
    return out;
}

namespace {

bool jpegPage(const PageInfo& info, TIFF* tif)
{
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool layout = info.samplesPerPixel == 1 || (info.samplesPerPixel == 3 && planar == PLANARCONFIG_CONTIG);
    const bool colour = (info.samplesPerPixel == 3 && (info.photometric == PHOTOMETRIC_YCBCR || info.photometric == PHOTOMETRIC_RGB)) ||
                        (info.samplesPerPixel == 1 && info.photometric == PHOTOMETRIC_MINISBLACK);
    return info.compression == COMPRESSION_JPEG && info.bitsPerSample == 8 && layout && colour;
}

}  // namespace

QImage TiffDocument::readPage(int page, double scale) const
{
    TIFF* tif = d->select(page);
    const PageInfo info = pageInfo(page);
    checkSize(info.size, path(), page);
    if (!TIFFIsCODECConfigured(uint16_t(info.compression)))
        throw ImageError(Kind::Unsupported, QStringLiteral("The picture's compression (%1) cannot be read").arg(info.compression),
                         path(), page);
    QImage image;
    if (jpegPage(info, tif)) {
        // Decode the stored JPEG streams ourselves, at the reduced scale libjpeg offers.
        uint32_t count = 0;
        void* tablesData = nullptr;
        QByteArray tables;
        if (TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &tablesData) && tablesData && count > 4)
            tables = QByteArray(static_cast<const char*>(tablesData), qsizetype(count));
        const jpeg::Stored stored = info.photometric == PHOTOMETRIC_YCBCR ? jpeg::Stored::YCbCr
                                    : info.photometric == PHOTOMETRIC_RGB ? jpeg::Stored::Rgb
                                                                           : jpeg::Stored::Gray;
        const int m = jpeg::scaleNumerator(scale);
        jpeg::Decoder decoder(tables, stored, m, path(), page);
        const QList<QByteArray> parts = rawData(page);
        const int outW = int((qint64(info.size.width()) * m + 7) / 8);
        const int outH = int((qint64(info.size.height()) * m + 7) / 8);
        if (info.tiled) {
            uint32_t tw = 0, th = 0;
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
            const int across = int((uint32_t(info.size.width()) + tw - 1) / tw);
            for (int t = 0; t < parts.size(); ++t) {
                const QImage part = decoder.decode(parts[t]);
                if (image.isNull())
                    image = QImage(outW, outH, part.format());
                blit(image, part, int(qint64(t % across) * tw * m / 8), int(qint64(t / across) * th * m / 8));
            }
        } else if (parts.size() == 1) {
            image = decoder.decode(parts.front());  // one stream for the whole page: no copy
        } else {
            int y = 0;
            for (const QByteArray& strip : parts) {
                if (y >= outH)
                    break;
                const QImage part = decoder.decode(strip);
                if (image.isNull())
                    image = QImage(outW, outH, part.format());
                blit(image, part, 0, y);
                y += part.height();
            }
        }
        if (image.isNull())
            throw ImageError(Kind::Unreadable, QStringLiteral("The picture holds no data"), path(), page);
        if (image.format() == QImage::Format_Grayscale8 && info.photometric != PHOTOMETRIC_MINISBLACK)
            image = image.convertToFormat(QImage::Format_RGB32);
    } else if (info.bilevel() && !info.tiled &&
               (info.photometric == PHOTOMETRIC_MINISWHITE || info.photometric == PHOTOMETRIC_MINISBLACK)) {
        // One bit per pixel stays one bit per pixel: a scanned page costs little memory.
        image = QImage(info.size, QImage::Format_Mono);
        if (image.isNull())
            throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), path(), page);
        const bool whiteIsZero = info.photometric == PHOTOMETRIC_MINISWHITE;
        image.setColorTable({whiteIsZero ? qRgb(255, 255, 255) : qRgb(0, 0, 0), whiteIsZero ? qRgb(0, 0, 0) : qRgb(255, 255, 255)});
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
        rps = qMin<uint32_t>(qMax<uint32_t>(rps, 1), uint32_t(info.size.height()));
        const tmsize_t rowBytes = (info.size.width() + 7) / 8;
        QByteArray buffer(qsizetype(TIFFStripSize(tif)), Qt::Uninitialized);
        const uint32_t strips = TIFFNumberOfStrips(tif);
        for (uint32_t s = 0; s < strips; ++s) {
            const tmsize_t got = TIFFReadEncodedStrip(tif, s, buffer.data(), buffer.size());
            if (got < 0)
                d->fail(Kind::Unreadable, QStringLiteral("The picture data is damaged"), page);
            const int first = int(s * rps);
            for (int row = 0; row < int(rps) && first + row < info.size.height(); ++row)
                std::memcpy(image.scanLine(first + row), buffer.constData() + row * rowBytes, size_t(rowBytes));
        }
    } else {
        // Everything else through libtiff's RGBA reader, orientation applied by us afterwards.
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message))
            throw ImageError(Kind::Unsupported, QString::fromLocal8Bit(message), path(), page);
        TIFFRGBAImage rgba;
        if (!TIFFRGBAImageBegin(&rgba, tif, 0, message))
            throw ImageError(Kind::Unsupported, QString::fromLocal8Bit(message), path(), page);
        rgba.req_orientation = rgba.orientation;  // rows as stored, top first: no flips here
        const bool alpha = rgba.alpha != 0;
        image = QImage(info.size, alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
        if (image.isNull()) {
            TIFFRGBAImageEnd(&rgba);
            throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), path(), page);
        }
        const int ok = TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(image.bits()), uint32_t(info.size.width()),
                                        uint32_t(info.size.height()));
        TIFFRGBAImageEnd(&rgba);
        if (!ok)
            d->fail(Kind::Unreadable, QStringLiteral("The picture data is damaged"), page);
        image = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    if (info.dpi.width() > 0) {
        image.setDotsPerMeterX(int(info.dpi.width() / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(info.dpi.height() / 0.0254 + 0.5));
    }
    return applyOrientation(image, info.orientation);
}

// ---------------------------------------------------------------------------------------------
// PictureFile

struct PictureFile::Impl {
    QString path;
    FileType type = FileType::Unknown;
    std::optional<TiffDocument> tiff;
    QByteArray jpeg;
    jpeg::StreamInfo jpegInfo;
    PageInfo single;
};

PictureFile::PictureFile(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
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
        checkSize(d->single.size, path, 1);
        const QImage::Format format = reader.imageFormat();
        d->single.bitsPerSample = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ? 1 : 8;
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

MarkList PictureFile::marks(int page) const { return d->tiff ? d->tiff->marks(page) : MarkList{}; }

QImage PictureFile::readPage(int page, double scale) const
{
    if (d->tiff)
        return d->tiff->readPage(page, scale);
    pageInfo(page);
    if (d->type == FileType::Jpeg) {
        jpeg::Decoder decoder({}, jpeg::Stored::Auto, jpeg::scaleNumerator(scale), d->path, 1);
        QImage image = decoder.decode(d->jpeg);
        if (d->jpegInfo.xDpi > 0) {
            image.setDotsPerMeterX(int(d->jpegInfo.xDpi / 0.0254 + 0.5));
            image.setDotsPerMeterY(int(d->jpegInfo.yDpi / 0.0254 + 0.5));
        }
        return applyOrientation(image, d->jpegInfo.orientation);
    }
    QImageReader reader(d->path);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image))
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture cannot be read: ") + reader.errorString(), d->path, 1);
    return image;
}

}  // namespace imaging
