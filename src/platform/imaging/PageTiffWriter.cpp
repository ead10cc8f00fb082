/*
 * Builds a multi-picture TIFF in two phases. The adding methods check each page and queue a
 * function for it, and commit() runs the queue in order against a hidden partial file, then
 * renames that file over the target. A page goes in by one of three routes: its stored strips or
 * tiles copied raw, a JPEG stream written as a single strip, or pixels encoded by writeImage.
 * Failed writes travel as WriteFailure up to commit(), which adds the file and page and throws
 * ImageError. A TiffDocument given to copyPage must stay alive until commit() has run, because its
 * data may be read only then.
 */
#include "platform/imaging/PageTiffWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QUuid>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/TiffSupport.h"

namespace imaging {

using Kind = ImageError::Kind;

namespace {

// Used for whatever writeImage encodes as JPEG, which includes JPEG files that addPage can neither
// keep nor rewrite as sequential.
constexpr int kEditedJpegQuality = 95;
// Stands in when a picture gives no resolution, or one that is zero or negative.
constexpr double kDefaultDpi = 72.0;

// Knows neither file nor page, since the helpers below are not told them; commit() catches it and
// supplies both.
struct WriteFailure {
    QString text;
    int system;  // errno right after the failed call
};

// Every libtiff call that writes passes through here.
void check(int ok, const char* what)
{
    if (!ok) {
        // Saved before the text is built, because an allocation there may change errno.
        const int system = errno;
        throw WriteFailure{QString::fromLatin1(what), system};
    }
}

// ---- Raw copy of one page, like tiffcp's tag list, with the strips or tiles as stored.

template <typename T>
void copyScalar(TIFF* in, TIFF* out, ttag_t tag)
{
    // TIFFGetField writes through an untyped pointer, so T must be exactly the type libtiff uses
    // for the tag. A tag the source does not have is left unset in the copy.
    T value{};
    if (TIFFGetField(in, tag, &value))
        TIFFSetField(out, tag, value);
}

// libtiff hands the value out through a float pointer but takes it back as a double, since floats
// are promoted in a variadic call.
void copyFloat(TIFF* in, TIFF* out, ttag_t tag)
{
    float value = 0;
    if (TIFFGetField(in, tag, &value))
        TIFFSetField(out, tag, double(value));
}

// The pointer still belongs to the input handle; libtiff makes its own copy when the tag is set.
void copyText(TIFF* in, TIFF* out, ttag_t tag)
{
    const char* value = nullptr;
    if (TIFFGetField(in, tag, &value) && value)
        TIFFSetField(out, tag, value);
}

// These tags carry two 16-bit values that have to be read and set in one call.
void copyPair(TIFF* in, TIFF* out, ttag_t tag)
{
    uint16_t a = 0, b = 0;
    if (TIFFGetField(in, tag, &a, &b))
        TIFFSetField(out, tag, a, b);
}

void copyBytes(TIFF* in, TIFF* out, ttag_t tag)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(in, tag, &count, &data) && data && count > 0)
        TIFFSetField(out, tag, count, data);
}

// No count is passed because the tag itself fixes it, for example 2 floats for the white point and
// 6 for the primary chromaticities.
void copyFloats(TIFF* in, TIFF* out, ttag_t tag)
{
    float* values = nullptr;
    if (TIFFGetField(in, tag, &values) && values)
        TIFFSetField(out, tag, values);
}

// Call this after compression, sample width and sample count are set on `out`: libtiff knows codec
// tags such as Predictor or JPEGTables only once the codec is chosen. Results are not checked, so
// a tag the output does not accept is dropped and the page is still copied.
void copyTags(TIFF* in, TIFF* out)
{
    for (ttag_t tag : {TIFFTAG_FILLORDER, TIFFTAG_RESOLUTIONUNIT, TIFFTAG_THRESHHOLDING, TIFFTAG_MINSAMPLEVALUE,
                       TIFFTAG_MAXSAMPLEVALUE, TIFFTAG_INKSET, TIFFTAG_PREDICTOR, TIFFTAG_YCBCRPOSITIONING,
                       TIFFTAG_SAMPLEFORMAT, TIFFTAG_CLEANFAXDATA, TIFFTAG_ORIENTATION})
        copyScalar<uint16_t>(in, out, tag);
    for (ttag_t tag : {TIFFTAG_GROUP3OPTIONS, TIFFTAG_GROUP4OPTIONS})
        copyScalar<uint32_t>(in, out, tag);
    for (ttag_t tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION, TIFFTAG_XPOSITION, TIFFTAG_YPOSITION})
        copyFloat(in, out, tag);
    for (ttag_t tag : {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL, TIFFTAG_PAGENAME,
                       TIFFTAG_SOFTWARE, TIFFTAG_DATETIME, TIFFTAG_ARTIST, TIFFTAG_HOSTCOMPUTER, TIFFTAG_COPYRIGHT})
        copyText(in, out, tag);
    for (ttag_t tag : {TIFFTAG_YCBCRSUBSAMPLING, TIFFTAG_HALFTONEHINTS})
        copyPair(in, out, tag);
    // JPEGTables matters most here: raw JPEG strips may leave their tables out, and could not be
    // decoded in the copy without this tag.
    for (ttag_t tag : {TIFFTAG_JPEGTABLES, TIFFTAG_ICCPROFILE, TIFFTAG_XMLPACKET, TIFFTAG_PHOTOSHOP})
        copyBytes(in, out, tag);
    for (ttag_t tag : {TIFFTAG_REFERENCEBLACKWHITE, TIFFTAG_WHITEPOINT, TIFFTAG_PRIMARYCHROMATICITIES,
                       TIFFTAG_YCBCRCOEFFICIENTS})
        copyFloats(in, out, tag);
    // libtiff refuses more extra samples than the page has samples per pixel, so that count must
    // already be set on `out`.
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    if (TIFFGetField(in, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0)
        TIFFSetField(out, TIFFTAG_EXTRASAMPLES, extraCount, extra);
    // libtiff takes the length of the three arrays from the output's bits per sample, 256 entries
    // each for 8 bits, so a wrong or unset width would copy the wrong amount.
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue))
        TIFFSetField(out, TIFFTAG_COLORMAP, red, green, blue);
}

// copyTags leaves the marks tag alone, so a copied page has just the marks passed here, and empty
// bytes leave it with none.
void setMarks(TIFF* out, const QByteArray& marks)
{
    if (!marks.isEmpty())
        check(TIFFSetField(out, detail::kMarksTag, uint32_t(marks.size()), marks.constData()), "marks");
}

// `index` counts from 0. Both numbers are 16-bit in the file, so they stop at 65535; without the
// limit, index 70000 would wrap round to 4464.
void setPageTags(TIFF* out, int index, int total)
{
    TIFFSetField(out, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(out, TIFFTAG_PAGENUMBER, uint16_t(qMin(index, 65535)), uint16_t(qMin(total, 65535)));
}

// `buffer` is kept from page to page, so each strip is one read into memory already in use and one write.
void copyRawPage(TIFF* in, TIFF* out, const QByteArray& marks, int orientation, int index, int total, QByteArray& buffer)
{
    // An `orientation` of 0 keeps the source's tag. The strips are never decoded, so every tag
    // that describes their layout has to match the source.
    uint32_t width = 0, height = 0;
    uint16_t bps = 1, spp = 1, compression = COMPRESSION_NONE, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(in, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(in, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(in, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(in, TIFFTAG_PLANARCONFIG, &planar);
    // Photometric has no default in libtiff, so a page without it gets one from its sample count:
    // three or more samples are taken as RGB, fewer as bilevel or grey with 0 as white.
    if (!TIFFGetField(in, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;

    // These come before copyTags, which depends on them, and before any data, since libtiff fixes
    // the layout once writing has begun.
    check(TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width), "width");
    check(TIFFSetField(out, TIFFTAG_IMAGELENGTH, height), "height");
    check(TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, bps), "bits per sample");
    check(TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, spp), "samples per pixel");
    check(TIFFSetField(out, TIFFTAG_COMPRESSION, compression), "compression");
    check(TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric), "photometric");
    check(TIFFSetField(out, TIFFTAG_PLANARCONFIG, planar), "planar configuration");
    const bool tiled = TIFFIsTiled(in);
    if (tiled) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(in, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(in, TIFFTAG_TILELENGTH, &th);
        check(TIFFSetField(out, TIFFTAG_TILEWIDTH, tw), "tile width");
        check(TIFFSetField(out, TIFFTAG_TILELENGTH, th), "tile length");
    } else {
        uint32_t rps = 0;
        // When the tag is missing, the default is the largest 32-bit number, which means the whole
        // picture in one strip.
        TIFFGetFieldDefaulted(in, TIFFTAG_ROWSPERSTRIP, &rps);
        check(TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rps), "rows per strip");
    }
    copyTags(in, out);
    // Must follow copyTags, which has just copied the source's own orientation; the later value
    // wins.
    if (orientation != 0)
        check(TIFFSetField(out, TIFFTAG_ORIENTATION, uint16_t(orientation)), "orientation");
    setPageTags(out, index, total);
    setMarks(out, marks);

    // With separate planes this count covers the strips or tiles of every plane, so one loop
    // copies them all.
    const uint32_t count = tiled ? TIFFNumberOfTiles(in) : TIFFNumberOfStrips(in);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t size = TIFFGetStrileByteCount(in, i);
        if (size > uint64_t(1) << 31)
            throw ImageError(Kind::TooLarge, QStringLiteral("A strip of the picture is too large"));
        // The buffer only grows. After a larger strip it holds old bytes past `size`, which is why
        // the write below passes `got` and not the buffer's size.
        if (buffer.size() < qsizetype(size))
            buffer.resize(qsizetype(size));
        const tmsize_t got = tiled ? TIFFReadRawTile(in, i, buffer.data(), tmsize_t(size))
                                   : TIFFReadRawStrip(in, i, buffer.data(), tmsize_t(size));
        // Catches both a short read and the -1 of a failed one. The error names no file here; the
        // function queued by copyPage adds the source path and page.
        if (got != tmsize_t(size))
            throw ImageError(Kind::Unreadable, QStringLiteral("The picture data is incomplete"));
        const tmsize_t put = tiled ? TIFFWriteRawTile(out, i, buffer.data(), got) : TIFFWriteRawStrip(out, i, buffer.data(), got);
        check(put == got, "picture data");
    }
}

// ---- Encoding pixels.

double dpiOf(const QImage& image, bool x)
{
    const int perMetre = x ? image.dotsPerMeterX() : image.dotsPerMeterY();
    if (perMetre <= 0)
        return kDefaultDpi;
    // Dots per metre are whole numbers: 75 dpi comes back as 75.006; give the round value.
    const double dpi = perMetre * 0.0254;
    // 11811 dots per metre give 299.9994 and become 300, while 3000 give 76.2, which is too far
    // from a whole number and stays.
    return std::abs(dpi - std::round(dpi)) < 0.05 ? std::round(dpi) : dpi;
}

void setResolution(TIFF* out, double xDpi, double yDpi)
{
    TIFFSetField(out, TIFFTAG_XRESOLUTION, xDpi > 0 ? xDpi : kDefaultDpi);
    TIFFSetField(out, TIFFTAG_YRESOLUTION, yDpi > 0 ? yDpi : kDefaultDpi);
    TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// Writes rows of `rowBytes` bytes from `row(i)` in strips of about 256 KiB.
template <typename RowFn>
void writeStrips(TIFF* out, int height, qsizetype rowBytes, RowFn row)
{
    // At least one row, at most the whole picture. For 3000-byte rows this gives 262144 / 3000 =
    // 87 rows, so a picture 1000 rows high takes 11 full strips and a last one of 43 rows.
    const int rowsPerStrip = int(qBound<qsizetype>(1, qsizetype(256 * 1024) / qMax<qsizetype>(rowBytes, 1), qsizetype(height)));
    check(TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip)), "rows per strip");
    QByteArray strip;
    uint32_t index = 0;
    for (int y = 0; y < height; y += rowsPerStrip, ++index) {
        const int rows = qMin(rowsPerStrip, height - y);
        strip.resize(rowBytes * rows);
        // Rows are copied one by one because QImage pads its scan lines to 4 bytes and TIFF rows
        // are packed. It also lets `row` return the same buffer on each call, as the 16-bit RGB
        // case does.
        for (int r = 0; r < rows; ++r)
            std::memcpy(strip.data() + r * rowBytes, row(y + r), size_t(rowBytes));
        check(TIFFWriteEncodedStrip(out, index, strip.data(), strip.size()) >= 0, "picture data");
    }
}

void setBasics(TIFF* out, const QImage& image, uint16_t bps, uint16_t spp, uint16_t compression, uint16_t photometric)
{
    check(TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(image.width())), "width");
    check(TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(image.height())), "height");
    check(TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, bps), "bits per sample");
    check(TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, spp), "samples per pixel");
    check(TIFFSetField(out, TIFFTAG_COMPRESSION, compression), "compression");
    check(TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric), "photometric");
    check(TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "planar configuration");
    setResolution(out, dpiOf(image, true), dpiOf(image, false));
}

bool isBlackAndWhite(const QImage& image)
{
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        return true;
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 2)
        return false;
    // Alpha is forced to opaque so that only the colours are compared. Either order of the two
    // entries counts, since writeImage maps them to its own order.
    const QRgb a = image.color(0) | 0xFF000000, b = image.color(1) | 0xFF000000;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    return (a == black && b == white) || (a == white && b == black);
}

QImage flattened(const QImage& image, QImage::Format format)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(format);
    // The resolution is carried over by hand because a new QImage does not have the source's, and
    // setBasics reads it from the result.
    QImage out(image.size(), format);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// Stores the stream as one strip as high as the picture, with tags that repeat what `info` says.
// For each axis a positive dpi argument wins, then the stream's own value, then the default in
// setResolution.
void writeJpegStream(TIFF* out, const QByteArray& data, const jpeg::StreamInfo& info, double xDpi, double yDpi)
{
    const bool colour = info.components == 3;
    check(TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(info.width)), "width");
    check(TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(info.height)), "height");
    check(TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8), "bits per sample");
    check(TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, uint16_t(info.components)), "samples per pixel");
    check(TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_JPEG), "compression");
    check(TIFFSetField(out, TIFFTAG_PHOTOMETRIC, colour ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK), "photometric");
    check(TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "planar configuration");
    // TIFF assumes 2 by 2 subsampling when this tag is missing, so a stream with full-size colour
    // has to state 1 by 1.
    if (colour)
        check(TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, uint16_t(info.lumaH), uint16_t(info.lumaV)), "subsampling");
    check(TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, uint32_t(info.height)), "rows per strip");
    TIFFSetField(out, TIFFTAG_ORIENTATION, uint16_t(info.orientation));
    setResolution(out, xDpi > 0 ? xDpi : info.xDpi, yDpi > 0 ? yDpi : info.yDpi);
    // Stops at `info.end`, so any bytes of `data` after it stay out of the page.
    check(TIFFWriteRawStrip(out, 0, const_cast<char*>(data.constData()), tmsize_t(info.end)) == tmsize_t(info.end),
          "picture data");
}

// Asks whether the stream would fit if it were sequential. All other conditions still count, so
// true means that rewriting it as sequential is enough.
bool transcodable(const jpeg::StreamInfo& info)
{
    jpeg::StreamInfo asSequential = info;
    asSequential.sequential = true;
    return jpeg::tiffHoldsAsIs(asSequential);
}

// Picks the first layout that fits, from the narrowest samples to the widest use of colour. JPEG
// is used only when asked for; any other encoding value ends in Group 4 or Deflate, which lose
// nothing of the samples given to them. No orientation tag is written, so the pixels must already
// be the right way up.
void writeImage(TIFF* out, const QImage& source, Encoding encoding)
{
    if (source.isNull())
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture to store"));
    if (encoding == Encoding::Jpeg) {
        const QByteArray data = jpeg::encode(flattened(source, QImage::Format_RGB32), kEditedJpegQuality);
        // The new stream is inspected because the tags must state the size and subsampling the
        // encoder really used.
        jpeg::StreamInfo info = jpeg::inspect(data, {});
        writeJpegStream(out, data, info, dpiOf(source, true), dpiOf(source, false));
        return;
    }
    if (isBlackAndWhite(source)) {
        // The colour table makes bit 0 white and bit 1 black, which is what min-is-white means,
        // whatever order the source used.
        const QImage image = source.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
        setBasics(out, image, 1, 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
        // Packed row length: 10 pixels need 2 bytes, while the QImage scan line takes 4.
        const qsizetype rowBytes = (image.width() + 7) / 8;
        check(TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, uint32_t(image.height())), "rows per strip");
        QByteArray all(rowBytes * image.height(), Qt::Uninitialized);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(all.data() + y * rowBytes, image.constScanLine(y), size_t(rowBytes));
        check(TIFFWriteEncodedStrip(out, 0, all.data(), all.size()) >= 0, "picture data");
        return;
    }
    const QImage::Format f = source.format();
    if (f == QImage::Format_Grayscale16) {
        setBasics(out, source, 16, 1, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_MINISBLACK);
        // The predictor belongs to the Deflate codec, so it can be set only after setBasics has
        // chosen the compression.
        TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        writeStrips(out, source.height(), qsizetype(source.width()) * 2, [&](int y) { return source.constScanLine(y); });
        return;
    }
    // An indexed picture with a grey table needs no colour map: the conversion turns its indices
    // into grey values.
    if (f == QImage::Format_Grayscale8 || (f == QImage::Format_Indexed8 && source.isGrayscale() && !source.hasAlphaChannel())) {
        const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
        setBasics(out, image, 8, 1, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        writeStrips(out, image.height(), image.width(), [&](int y) { return image.constScanLine(y); });
        return;
    }
    if (f == QImage::Format_Indexed8 && !source.hasAlphaChannel()) {
        setBasics(out, source, 8, 1, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_PALETTE);
        // An 8-bit palette page needs all 256 entries, so unused ones stay 0. Map values are
        // 16-bit, and the factor 257 spreads 0 to 255 over the full range: 255 becomes 65535.
        std::vector<uint16_t> red(256, 0), green(256, 0), blue(256, 0);
        for (int i = 0; i < source.colorCount(); ++i) {
            red[size_t(i)] = uint16_t(qRed(source.color(i)) * 257);
            green[size_t(i)] = uint16_t(qGreen(source.color(i)) * 257);
            blue[size_t(i)] = uint16_t(qBlue(source.color(i)) * 257);
        }
        check(TIFFSetField(out, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()), "colour map");
        writeStrips(out, source.height(), source.width(), [&](int y) { return source.constScanLine(y); });
        return;
    }
    // The 10-bit formats have a depth of 32, so the depth test alone would miss them and they
    // would be cut to 8 bits per channel below.
    const bool deep = source.depth() == 64 || f == QImage::Format_RGB30 || f == QImage::Format_A2RGB30_Premultiplied ||
                      f == QImage::Format_BGR30 || f == QImage::Format_A2BGR30_Premultiplied;
    if (deep) {
        const QImage rgbx = flattened(source, QImage::Format_RGBX64);
        setBasics(out, rgbx, 16, 3, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB);
        TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // One row reused for all lines. RGBX64 has four 16-bit values per pixel and the fourth is
        // dropped, so pixel 1 moves from values 4 to 6 of the source to 3 to 5 here.
        std::vector<uint16_t> row(size_t(rgbx.width()) * 3);
        writeStrips(out, rgbx.height(), qsizetype(rgbx.width()) * 6, [&](int y) {
            const auto* p = reinterpret_cast<const uint16_t*>(rgbx.constScanLine(y));
            for (int x = 0; x < rgbx.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] = p[x * 4 + c];
            return reinterpret_cast<const uchar*>(row.data());
        });
        return;
    }
    const QImage rgb = flattened(source, QImage::Format_RGB888);
    setBasics(out, rgb, 8, 3, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    writeStrips(out, rgb.height(), qsizetype(rgb.width()) * 3, [&](int y) { return rgb.constScanLine(y); });
}

}  // namespace

// An empty target is accepted and pages can be queued, but commit() then throws. The path is made
// absolute so that a later change of working directory does not move the target.
PageTiffWriter::PageTiffWriter(const QString& target) : m_target(target.isEmpty() ? QString() : QFileInfo(target).absoluteFilePath())
{
    if (m_target.isEmpty())
        return;
    const QFileInfo info(m_target);
    // In the target's own directory, because rename() cannot cross file systems. The random part
    // keeps two writers of the same target from using one partial file.
    m_partial = info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName(),
                                                                       QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

// After a successful commit() the name is empty, so nothing is removed.
PageTiffWriter::~PageTiffWriter()
{
    if (!m_partial.isEmpty())
        QFile::remove(m_partial);
}

// Checks the page now but copies its data in commit(). Without `marks` or `orientation` the stored
// ones are kept.
void PageTiffWriter::copyPage(const TiffDocument& source, int page, std::optional<MarkList> marks,
                              std::optional<int> orientation)
{
    if (orientation && (*orientation < 1 || *orientation > 8))
        throw ImageError(Kind::BadArgument, QStringLiteral("Orientation %1 is not one of 1 to 8").arg(*orientation),
                         source.path(), page);
    const PageInfo info = source.pageInfo(page);  // checks the page exists now, not at commit
    if (!TIFFIsCODECConfigured(uint16_t(info.compression)))
        throw ImageError(Kind::Unsupported,
                         QStringLiteral("The picture's compression (%1) cannot be read").arg(info.compression),
                         source.path(), page);
    source.checkPage(page);  // size, data inside the file, JPEG streams that agree with the tags
    TIFF* in = source.handleAt(page);
    // Adds the stored sizes to the estimate from which commit() chooses between classic TIFF and
    // BigTIFF.
    const uint32_t n = info.tiled ? TIFFNumberOfTiles(in) : TIFFNumberOfStrips(in);
    for (uint32_t i = 0; i < n; ++i)
        m_estimatedBytes += qint64(TIFFGetStrileByteCount(in, i));

    // Old-style JPEG and wide samples of the other byte order cannot be copied raw: decode them.
    const bool byteOrderMatters = info.bitsPerSample > 8 && TIFFIsByteSwapped(in) && info.compression != COMPRESSION_JPEG;
    // The new file uses this machine's byte order, so a raw 16-bit sample 0x0102 from the other
    // order would read as 0x0201. JPEG data is a byte stream and has no such order.
    if (info.compression == COMPRESSION_OJPEG || byteOrderMatters) {
        QImage image = source.readPage(page);  // shown as stored; turned as the new tag would show it
        // A page added as pixels has no orientation tag, so the turn goes into the pixels: first
        // undo the stored orientation, then apply the new one. If both are 6, the two steps cancel
        // out and the picture stays as shown.
        if (orientation)
            image = PictureTurn::fromOrientation(info.orientation).inverse().then(PictureTurn::fromOrientation(*orientation)).applied(image);
        MarkList keep = marks ? *marks : source.marks(page);
        addImage(image, keep, Encoding::Auto);
        return;
    }
    const QByteArray stored = marks ? encodeMarks(*marks) : source.rawMarks(page);
    // Holds `source` by reference, and the buffer is the one shared by all raw copies of this
    // writer. The handle is asked for again at write time, since a TIFF handle has only one
    // current directory.
    m_pages.push_back([&source, page, stored, turned = orientation.value_or(0), buffer = m_copyBuffer](TIFF* out, int index,
                                                                                                      int total) {
        try {
            copyRawPage(source.handleAt(page), out, stored, turned, index, total, *buffer);
        } catch (const ImageError& error) {
            // Names the source page; commit() keeps a file and page that are already set and would
            // otherwise report the target.
            throw ImageError(error.kind(), error.text(), source.path(), page);
        }
    });
}

// TIFF pages are copied by copyPage. A JPEG file takes the first way that works: stream as it is,
// stream rewritten as sequential, or pixels encoded again. Other types are stored from their
// pixels without JPEG.
void PageTiffWriter::addPage(const PictureFile& source, int page)
{
    if (const TiffDocument* tiff = source.tiff()) {
        copyPage(*tiff, page);
        return;
    }
    if (source.type() == FileType::Jpeg) {
        const QByteArray& data = source.jpegData();
        jpeg::StreamInfo info = jpeg::inspect(data, source.path());
        if (jpeg::tiffHoldsAsIs(info)) {
            m_estimatedBytes += data.size();
            // The stream is captured by value, so unlike in copyPage the source may be gone by the
            // time of commit().
            m_pages.push_back([data, info](TIFF* out, int index, int total) {
                writeJpegStream(out, data, info, 0, 0);
                setPageTags(out, index, total);
            });
            return;
        }
        if (transcodable(info)) {
            const QByteArray sequential = jpeg::toSequential(data, source.path());
            jpeg::StreamInfo again = jpeg::inspect(sequential, source.path());
            // Taken from the original stream, so the page is shown the same way whatever the
            // rewritten stream says about orientation.
            again.orientation = info.orientation;
            m_estimatedBytes += sequential.size();
            m_pages.push_back([sequential, again](TIFF* out, int index, int total) {
                writeJpegStream(out, sequential, again, 0, 0);
                setPageTags(out, index, total);
            });
            return;
        }
        addImage(source.readPage(page), {}, Encoding::Jpeg);
        return;
    }
    addImage(source.readPage(page), {}, Encoding::Auto);
}

// Keeps its own QImage and encodes the marks at once; the pixels are encoded only in commit().
void PageTiffWriter::addImage(const QImage& image, const MarkList& marks, Encoding encoding)
{
    if (image.isNull())
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture to store"));
    // This is the size before compression, so the estimate is usually too high, which at worst
    // selects BigTIFF earlier than needed.
    m_estimatedBytes += image.sizeInBytes();
    const QByteArray stored = encodeMarks(marks);
    m_pages.push_back([image, stored, encoding](TIFF* out, int index, int total) {
        writeImage(out, image, encoding);
        setPageTags(out, index, total);
        setMarks(out, stored);
    });
}

void PageTiffWriter::addJpegStream(const QByteArray& stream, const MarkList& marks, double xDpi, double yDpi)
{
    jpeg::StreamInfo info = jpeg::inspect(stream, m_target);
    // The tag will say upright whatever the stream itself states, so the caller must pass blocks
    // that already stand as they should be shown.
    info.orientation = 1;
    if (!jpeg::tiffHoldsAsIs(info))
        throw ImageError(Kind::Unsupported, QStringLiteral("A TIFF page cannot hold this JPEG stream as it is"), m_target);
    m_estimatedBytes += stream.size();
    const QByteArray stored = encodeMarks(marks);
    m_pages.push_back([stream, info, stored, xDpi, yDpi](TIFF* out, int index, int total) {
        writeJpegStream(out, stream, info, xDpi, yDpi);
        setPageTags(out, index, total);
        setMarks(out, stored);
    });
}

// The target is not touched before the final rename, so a failure at any earlier step leaves it as
// it was. A second call after success throws, because the partial name has been cleared.
void PageTiffWriter::commit()
{
    if (m_pages.empty())
        throw ImageError(Kind::BadArgument, QStringLiteral("A page TIFF needs at least one picture"), m_target);
    if (m_partial.isEmpty())
        throw ImageError(Kind::WriteFailed, QStringLiteral("There is no file to write"), m_target);
    // Classic TIFF offsets end at 4 GiB; a larger album page is written as BigTIFF.
    detail::TiffHandle out;
    try {
        // The switch comes at an estimate of 3 GiB, which leaves 1 GiB of room for tags, marks and
        // data that turns out larger than estimated.
        out = detail::TiffHandle::createNew(m_partial, m_estimatedBytes > (qint64(3) << 30) ? "w8" : "w");
    } catch (...) {
        m_partial.clear();  // nothing of ours stands at that name
        throw;
    }
    try {
        const int total = int(m_pages.size());
        for (int i = 0; i < total; ++i) {
            try {
                // Each function fills the current directory; TIFFWriteDirectory then finishes it
                // and starts an empty one for the next page.
                m_pages[size_t(i)](out.get(), i, total);
                check(TIFFWriteDirectory(out.get()), "directory");
            } catch (const WriteFailure& failure) {
                // libtiff's own message and error number are preferred, as they tell more than the
                // name of the step; those in `failure` are the fallback.
                const QString detail = out.lastError();
                const int system = out.lastSystemError() ? out.lastSystemError() : failure.system;
                throw ImageError(Kind::WriteFailed,
                                 QStringLiteral("The new file could not be written (%1)").arg(detail.isEmpty() ? failure.text : detail),
                                 m_target, i + 1, system);
            } catch (const ImageError& error) {
                // A page of 0 means none was given, so the error gets the position in the new
                // file, counted from 1.
                throw ImageError(error.kind(), error.text(), error.file().isEmpty() ? m_target : error.file(),
                                 error.page() ? error.page() : i + 1, error.systemError());
            }
        }
        // Closed inside the try, so that an error thrown while closing still removes the partial
        // file and stops the rename.
        out.close();
        *m_copyBuffer = QByteArray();
    } catch (...) {
        *m_copyBuffer = QByteArray();
        QFile::remove(m_partial);
        throw;
    }
    // A file replaced keeps its permissions.
    struct stat replaced {};
    // Where no target exists yet, stat fails and the new file keeps the mode it was created with.
    // The mask also carries over the setuid, setgid and sticky bits. Doing this before the rename
    // means the target never shows up with other permissions.
    if (::stat(QFile::encodeName(m_target).constData(), &replaced) == 0 &&
        ::chmod(QFile::encodeName(m_partial).constData(), replaced.st_mode & 07777) != 0) {
        // Saved first, because removing the file may change errno.
        const int system = errno;
        QFile::remove(m_partial);
        throw ImageError(Kind::WriteFailed,
                         QStringLiteral("The new file could not take the old one's permissions: ") +
                             QString::fromLocal8Bit(std::strerror(system)),
                         m_target, 0, system);
    }
    // Within one file system rename() replaces the target in one step, so another process opening
    // it finds either the old file or the complete new one.
    if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int system = errno;
        QFile::remove(m_partial);
        throw ImageError(Kind::WriteFailed,
                         QStringLiteral("The new file could not replace the old one: ") + QString::fromLocal8Bit(std::strerror(system)),
                         m_target, 0, system);
    }
    m_partial.clear();
}

}  // namespace imaging
