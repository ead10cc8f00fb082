/*
 * Builds the pictures and files that imaging tests read: plain, patterned and random images, and
 * TIFF, JPEG and GIF data put together from them. TIFF pages go through libtiff, or through the
 * page writer when JPEG streams already exist; both JPEG encoders share one libjpeg routine and
 * differ only in their settings and scan lines. GIF data and the EXIF segment are laid out byte by
 * byte. Pictures depend only on the arguments, so a test can make the same one again to compare.
 * The last helpers move bytes to and from disk and compare colours.
 */
#include "TiffFixtures.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <QFile>
#include <QRandomGenerator>

#include <jpeglib.h>
#include <tiffio.h>

#include "platform/imaging/PageTiffWriter.h"

namespace fixtures {

// A black square of up to 4 by 4 pixels marks the top left corner, so a turn or flip of an
// otherwise plain picture can be told.
QImage solid(const QColor& color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    for (int y = 0; y < 4 && y < size.height(); ++y)
        for (int x = 0; x < 4 && x < size.width(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Every page is first laid out in memory as rows of packed samples, then written as strips or cut
// into tiles. Tags come before pixel data because libtiff fixes the layout at the first write.
void writeTiff(const QString& path, const std::vector<FixturePage>& pages)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    static char marksName[] = "marks";
    // The private tag takes a 32-bit count ahead of its bytes when set. The name is static because
    // libtiff keeps the pointer.
    static const TIFFFieldInfo marksField[] = {
        {65117, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1, marksName}};
    TIFFMergeFieldInfo(tif, marksField, 1);
    for (const FixturePage& page : pages) {
        const int w = page.size.width(), h = page.size.height();
        const bool bilevel = page.bitsPerSample == 1;
        const bool gray = page.photometric == PHOTOMETRIC_MINISBLACK || page.photometric == PHOTOMETRIC_MINISWHITE;
        const bool palette = page.photometric == PHOTOMETRIC_PALETTE;
        const int spp = gray || palette ? 1 : 3;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, page.dpi);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, page.dpi);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // Only the tag is written; the pixels below are laid out the same for every orientation.
        TIFFSetField(tif, TIFFTAG_ORIENTATION, page.orientation);
        if (page.compression == COMPRESSION_JPEG) {
            // These settings belong to the JPEG codec, so they are known only once the compression
            // has been set. The RGB mode lets the rows below stay RGB while libtiff stores YCbCr.
            TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
            if (page.photometric == PHOTOMETRIC_YCBCR)
                TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
        if (!page.marks.isEmpty())
            TIFFSetField(tif, 65117, uint32_t(page.marks.size()), page.marks.constData());
        if (page.tiled) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        } else {
            // A bilevel page is always one strip, whatever rowsPerStrip says.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, bilevel ? h : page.rowsPerStrip);
        }
        // Samples of one pixel, as 16-bit values.
        const QColor c = page.color;
        std::vector<uint16_t> pixel;
        // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535, and 200 becomes
        // 51400, which shifted right by 8 is 200 again. A palette page stores index 1 instead of a
        // colour.
        if (gray)
            pixel = {uint16_t(qGray(c.rgb()) * 257)};
        else if (palette)
            pixel = {1};
        else
            pixel = {uint16_t(c.red() * 257), uint16_t(c.green() * 257), uint16_t(c.blue() * 257)};
        // The map has 256 entries per channel, so palette pages must have 8 bits per sample. Only
        // entry 1 gets the colour; the rest stay black.
        std::vector<uint16_t> red(256, 0), green(256, 0), blue(256, 0);
        if (palette) {
            red[1] = uint16_t(c.red() * 257);
            green[1] = uint16_t(c.green() * 257);
            blue[1] = uint16_t(c.blue() * 257);
            TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        }
        // Bilevel rows round up to whole bytes: 41 pixels take 6.
        const tmsize_t rowBytes = bilevel ? (w + 7) / 8 : tmsize_t(w) * spp * page.bitsPerSample / 8;
        std::vector<uint8_t> image(size_t(rowBytes) * size_t(h), 0);
        for (int y = 0; y < h; ++y) {
            uint8_t* row = image.data() + size_t(y) * size_t(rowBytes);
            if (bilevel) {
                // Bilevel pages show the red value as the height of a black band at the top: 0
                // gives 1 row, 255 gives 32. Pages of different red can so be told apart.
                const bool black = y < c.red() / 8 + 1;
                const bool blackIsOne = page.photometric == PHOTOMETRIC_MINISWHITE;
                // Black is a set bit in MINISWHITE and a clear one in MINISBLACK, so the byte is
                // 0xFF when both flags agree. White rows in MINISBLACK are false on both sides and
                // also get 0xFF.
                std::memset(row, (black == blackIsOne) ? 0xFF : 0x00, size_t(rowBytes));
                continue;
            }
            for (int x = 0; x < w; ++x)
                for (int s = 0; s < spp; ++s) {
                    const uint16_t v = palette ? pixel[0] : pixel[size_t(s)];
                    if (page.bitsPerSample == 16)
                        reinterpret_cast<uint16_t*>(row)[x * spp + s] = v;
                    else
                        row[x * spp + s] = uint8_t(palette ? v : v >> 8);
                }
        }
        if (page.tiled) {
            // Bytes per pixel, so tiled pages need samples of whole bytes.
            const tmsize_t bpp = spp * page.bitsPerSample / 8;
            std::vector<uint8_t> tile(size_t(16 * 16 * bpp), 0);
            for (int ty = 0; ty < h; ty += 16)
                for (int tx = 0; tx < w; tx += 16) {
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x) {
                            // Tiles that reach past the picture repeat its last column and row: at
                            // width 40 the tile starting at 32 fills columns 40 to 47 from column
                            // 39.
                            const int sy = qMin(ty + y, h - 1), sx = qMin(tx + x, w - 1);
                            std::memcpy(&tile[size_t((y * 16 + x) * bpp)], &image[size_t(sy * rowBytes + sx * bpp)], size_t(bpp));
                        }
                    TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
                }
        } else {
            for (int y = 0; y < h; ++y)
                TIFFWriteScanline(tif, image.data() + size_t(y) * size_t(rowBytes), uint32_t(y), 0);
        }
        // Ends this page and starts an empty directory, which is why the tags are set anew for
        // each page.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

// Damages one page of a finished file; directory counts from 0. libtiff only finds the directory,
// and the bytes are then patched directly. This expects a little-endian classic TIFF with 2-byte
// counts and 12-byte entries.
void pointStripPastEnd(const QString& path, int directory)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    TIFFSetDirectory(tif, tdir_t(directory));
    const uint64_t ifd = TIFFCurrentDirOffset(tif);
    TIFFClose(tif);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    QByteArray bytes = file.readAll();
    const int entries = uchar(bytes[qsizetype(ifd)]) | uchar(bytes[qsizetype(ifd) + 1]) << 8;
    for (int e = 0; e < entries; ++e) {
        const qsizetype at = qsizetype(ifd) + 2 + e * 12;
        // The value field starts at byte 8 of an entry. Read as 32 bits it becomes 0x7FFFFF00,
        // about 2 GB. With one strip that is the strip's own offset; with several it is where the
        // list of offsets is sought. Tiled pages use another tag and stay as they are.
        if ((uchar(bytes[at]) | uchar(bytes[at + 1]) << 8) == TIFFTAG_STRIPOFFSETS)
            bytes.replace(at + 8, 4, QByteArray("\x00\xFF\xFF\x7F", 4));
    }
    file.seek(0);
    file.write(bytes);
}

// Each channel wraps at 256 at its own pace, giving sharp edges everywhere. Pixel (10, 20) is
// (130, 200, 210).
QImage detailed(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y * 5) % 256, (x * y + x) % 256));
    return image;
}

// The same seed and size give the same picture. Pixels are drawn row by row, so another width
// shifts the pattern.
QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// Pages are added in list order and committed once, after the last.
void writeJpegPages(const QString& path, const std::vector<QByteArray>& streams)
{
    imaging::PageTiffWriter writer(path);
    for (const QByteArray& stream : streams)
        writer.addJpegStream(stream, {}, 96, 96);
    writer.commit();
}

namespace {

// One JPEG in memory: `setup` chooses the colour space and quality, `rowOf` gives each scan line.
QByteArray compressJpeg(const QImage& image, int components, J_COLOR_SPACE input,
                        const std::function<void(jpeg_compress_struct&)>& setup,
                        const std::function<JSAMPROW(int)>& rowOf)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal libjpeg error, so no failure comes back to
    // the caller.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and may move it as it grows, so
    // pointer and size are read only after compression has finished.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = components;
    cinfo.in_color_space = input;
    jpeg_set_defaults(&cinfo);
    // Runs after the defaults, which depend on the input colour space and would overwrite its
    // choices, and before compression starts, when they are fixed.
    setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // A row need only stay valid until it is written, so callers may reuse one buffer.
        JSAMPROW row = rowOf(int(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    free(buffer);
    return out;
}

}  // namespace

QByteArray jpegBytes(const QImage& source, int quality, bool progressive)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    return compressJpeg(
        image, 3, JCS_RGB,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_quality(&cinfo, quality, TRUE);
            if (progressive)
                jpeg_simple_progression(&cinfo);
        },
        [&](int y) { return const_cast<JSAMPROW>(image.constScanLine(y)); });
}

// Stores a picture as CMYK or YCCK. The input is CMYK either way; libjpeg makes the YCCK
// conversion.
QByteArray inkJpegBytes(const QImage& source, bool ycck, bool adobe)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> row(size_t(image.width()) * 4);
    return compressJpeg(
        image, 4, JCS_CMYK,
        [&](jpeg_compress_struct& cinfo) {
            jpeg_set_colorspace(&cinfo, ycck ? JCS_YCCK : JCS_CMYK);
            // Must follow the colour space call, which turns the marker on for both ink spaces.
            cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
            jpeg_set_quality(&cinfo, 95, TRUE);
        },
        [&](int y) {
            const uchar* rgb = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                // Black takes what the three colours share; the inks make the rest.
                const int r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
                // For (200, 100, 50) black is 55 and white 200, so the inks are 0, 127, 191 and
                // 55. Pure black has white 0, and the checks below avoid dividing by it.
                const int k = 255 - std::max({r, g, b});
                const int white = 255 - k;
                const int ink[4] = {white ? (white - r) * 255 / white : 0, white ? (white - g) * 255 / white : 0,
                                    white ? (white - b) * 255 / white : 0, k};
                // With the marker inks are stored inverted, 255 meaning none: the example becomes
                // 255, 128, 64, 200.
                for (int i = 0; i < 4; ++i)
                    row[size_t(4 * x + i)] = static_cast<unsigned char>(adobe ? 255 - ink[i] : ink[i]);
            }
            return row.data();
        });
}

QByteArray gifBytes(const QColor& color, QSize size)
{
    QByteArray out("GIF89a");
    const auto le16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(size.width());
    le16(size.height());
    out.append(char(0xF7)).append('\0').append('\0');  // global table of 256 colours
    // Entry 0 holds the colour and the others are black; every pixel below is index 0.
    for (int i = 0; i < 256; ++i)
        out.append(char(i ? 0 : color.red())).append(char(i ? 0 : color.green())).append(char(i ? 0 : color.blue()));
    out.append(',');
    le16(0);
    le16(0);
    le16(size.width());
    le16(size.height());
    out.append('\0').append(char(8));
    // 9-bit codes only: a clear code before every 254 literals keeps the code width fixed.
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs codes lowest bit first. Code 256 emits a zero byte and leaves a single 1 bit, which
    // ends up in the next byte. Fewer than 8 bits remain between calls.
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; ++i) {
        // The first literal after a clear adds no table entry; the other 253 fill 258 to 510,
        // short of 512, where codes would grow to 10 bits.
        if (i % 254 == 0)
            put(256);
        put(0);
    }
    put(257);
    if (count > 0)
        data.append(char(bits & 0xFF));
    // Data goes in blocks of at most 255 bytes, each after its length; a zero length ends them.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    out.append('\0').append(';');
    return out;
}

// Puts the EXIF segment straight after the two-byte start marker, ahead of all other segments. The
// orientation must fit one byte.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // The explicit length keeps the zero bytes, at the first of which a plain string would end.
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    exif.append(char(orientation)).append(QByteArray(3, '\0')).append(QByteArray(4, '\0'));
    QByteArray segment("\xFF\xE1");
    // The length counts its own two bytes but not the marker: 32 bytes of data give 34, written
    // high byte first.
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Misses the black corner of a solid picture once either side is at least 8 pixels.
QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// The tolerance is inclusive and holds for each channel alone; alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace fixtures
