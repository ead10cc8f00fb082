/*
 * Wraps libjpeg's C interface in exceptions and owning objects. The library reports trouble
 * through the ErrorManager hooks: fatal errors throw at once, while warnings about lost data set a
 * flag that throwIfDamaged turns into an exception later. Decoder keeps one decompressor for many
 * streams, so shared tables stay loaded; a decode goes through readHeader, start and rows, and
 * ends with the decompressor finished or aborted, ready for the next stream. The free functions
 * that need a codec create their own and leave its clean-up to guards.
 */
#include "platform/imaging/JpegCodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/imaging/ImageError.h"

namespace imaging::jpeg {

namespace {

using Kind = ImageError::Kind;

// libjpeg reports fatal errors by throwing through its frames (built with unwind tables on
// Debian); warnings that mean the data is cut or garbled are collected and thrown afterwards.
struct ErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast that
    // pointer to ErrorManager to reach the fields behind it.
    jpeg_error_mgr pub;
    QString file;
    int page = 0;
    // Set together with `warning`; Decoder clears it before it reads another stream, or one bad
    // strip would condemn the next.
    bool damaged = false;
    QString warning;
};

// Copies the message, file and page into the exception before unwinding starts, since unwinding
// may destroy the codec that the message is formatted from.
[[noreturn]] void throwFrom(j_common_ptr cinfo, Kind kind)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    char buffer[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buffer);
    throw ImageError(kind, QString::fromLocal8Bit(buffer), err->file, err->page);
}

// libjpeg requires that error_exit does not return, which the throw guarantees. Codes for a
// feature that the library or its colour conversion cannot handle become Unsupported; the rest
// count as unreadable data.
void errorExit(j_common_ptr cinfo)
{
    const int code = cinfo->err->msg_code;
    const bool unsupported = code == JERR_BAD_PRECISION || code == JERR_NOT_COMPILED || code == JERR_BAD_IN_COLORSPACE ||
                             code == JERR_CONVERSION_NOTIMPL;
    throwFrom(cinfo, unsupported ? Kind::Unsupported : Kind::Unreadable);
}

// libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped. After a
// warning the library carries on with whatever it can make up, so the codes that mean lost or
// disordered data are remembered here; others are just counted.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL ||
        code == JWRN_BOGUS_PROGRESSION) {
        // The first warning is the one kept, as later ones may merely follow from it.
        if (!err->damaged) {
            char buffer[JMSG_LENGTH_MAX];
            (*cinfo->err->format_message)(cinfo, buffer);
            err->warning = QString::fromLocal8Bit(buffer);
        }
        err->damaged = true;
    }
    cinfo->err->num_warnings++;
}

// Replaces the default hooks of jpeg_std_error, whose error_exit ends the process. Call it before
// creating the codec, because creation can already report an error.
void setUpErrors(ErrorManager& err, const QString& file, int page)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.file = file;
    err.page = page;
}

void throwIfDamaged(const ErrorManager& err)
{
    if (err.damaged)
        throw ImageError(Kind::Unreadable, QStringLiteral("The picture data is damaged or incomplete: ") + err.warning,
                         err.file, err.page);
}

// Declare it after the ErrorManager and after jpeg_create_decompress: locals are destroyed in
// reverse, so the codec goes while its error hooks still exist.
struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

// `buffer` receives the memory that jpeg_mem_dest takes with malloc, hence free() and not delete.
// libjpeg leaves that memory to its caller, so destroying the codec does not release it.
struct CompressGuard {
    jpeg_compress_struct* cinfo;
    unsigned char* buffer = nullptr;
    ~CompressGuard()
    {
        jpeg_destroy_compress(cinfo);
        free(buffer);
    }
};

const auto* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }

// The bytes 12 01 give 0x0112 when `little`, and so do 01 12 when not.
quint16 read16(const unsigned char* p, bool little) { return little ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]); }
quint32 read32(const unsigned char* p, bool little)
{
    // The top byte is made unsigned before its shift: 0x80 or more moved up 24 bits does not fit a
    // signed int.
    return little ? quint32(p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24)
                  : quint32(quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

// The Orientation tag of an EXIF block ("Exif\0\0" then a little TIFF structure); 1 when absent.
int exifOrientation(const unsigned char* data, unsigned length)
{
    // Six bytes of prefix and eight of TIFF header are the least that the reads below need.
    if (length < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* tiff = data + 6;
    const quint64 size = length - 6;  // 64-bit sums below: offsets from the file never wrap
    const bool little = tiff[0] == 'I';
    // Offsets count from the TIFF header, not from the start of the block. A directory at 8 has
    // its count at 8, its first entry at 10 and its second at 22.
    const quint64 ifd = read32(tiff + 4, little);
    if (ifd + 2 > size)
        return 1;
    const unsigned count = read16(tiff + ifd, little);
    for (quint64 i = 0; i < count; ++i) {
        const quint64 entry = ifd + 2 + i * 12;
        // A directory that claims more entries than the block holds is searched as far as whole
        // entries go.
        if (entry + 12 > size)
            break;
        if (read16(tiff + entry, little) == 0x0112) {
            // The value follows two bytes of tag, two of type and four of count; a 16-bit value
            // fills the first half of its field in either byte order.
            const int value = read16(tiff + entry + 8, little);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// Offset just past the last EOI marker, or 0 when there is none after `from`.
qsizetype endOfStream(const QByteArray& data, qsizetype from)
{
    // Searching from the back finds the main picture's marker rather than that of a thumbnail in
    // the header, and `from` rejects the thumbnail's when it is the last one left. With `from` 600
    // and a marker at 9000 the result is 9002, which leaves out bytes trailing the stream.
    const qsizetype at = data.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    return at >= from ? at + 2 : 0;
}

// Huffman coding spends at least one bit on each block of each component: a stream whose data
// after its header is shorter than that cannot hold the picture its header declares, and is
// refused before any memory is taken for the picture. (Arithmetic coding has no such floor.)
void checkDataSuffices(const jpeg_decompress_struct& cinfo, qint64 available, const QString& file, int page)
{
    if (cinfo.arith_code)
        return;
    // A 1600 x 1200 picture in 4:2:0 has 200 x 150 luma blocks and twice 100 x 75 chroma blocks,
    // 45000 in all, so fewer than 5625 bytes are refused.
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    if (available < blocks / 8)
        throw ImageError(Kind::Unreadable,
                         QStringLiteral("The picture data is incomplete: %1 bytes cannot hold a picture of %2 x %3 pixels")
                             .arg(available)
                             .arg(cinfo.image_width)
                             .arg(cinfo.image_height),
                         file, page);
}

// Four ink bytes a pixel become one RGB32 pixel in place: each colour is what its ink and the
// black leave of the paper's white.
void inkToRgb(unsigned char* row, int width, bool inverted)
{
    // Working in place is possible because both kinds of pixel take four bytes and the inks are
    // read before the result is stored over them.
    auto* out = reinterpret_cast<QRgb*>(row);
    for (int x = 0; x < width; ++x) {
        const unsigned char* p = row + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Adding 127 rounds to the nearest value. Inks c 100 and k 55, not inverted, become 155
        // and 200; 155 * 200 + 127 is 31127, which gives red 122.
        out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

// libjpeg infers the colour space from markers and component ids, which may mislead for a strip
// inside a TIFF; what the caller states wins over that guess.
J_COLOR_SPACE storedSpace(Stored stored, J_COLOR_SPACE guessed)
{
    switch (stored) {
    case Stored::YCbCr: return JCS_YCbCr;
    case Stored::Rgb: return JCS_RGB;
    case Stored::Gray: return JCS_GRAYSCALE;
    case Stored::Auto: break;
    }
    return guessed;
}

}  // namespace

// Luma 2x1 or 2x2 passes and 1x2 does not. The 0 that inspect() stores for other chroma layouts
// fails `allowed`, so those are refused as well. With a single component the sampling factors play
// no part.
bool tiffHoldsAsIs(const StreamInfo& info)
{
    if (info.components == 1)
        return info.sequential;
    const auto allowed = [](int f) { return f == 1 || f == 2 || f == 4; };
    return info.sequential && info.components == 3 && info.ycbcr && allowed(info.lumaH) && allowed(info.lumaV) &&
           info.lumaV <= info.lumaH;
}

// A scale of 0.3 needs 2.4 eighths and gets 4; 0.6 needs 4.8 and gets 8. The small tolerance keeps
// a 0.25 that came out a hair too large at 2 instead of doubling the decoding work. Scales above 1
// end at 8, full size.
int scaleNumerator(double scale)
{
    // Eighths that libjpeg-turbo decodes with SIMD; the others run several times slower.
    for (int m : {1, 2, 4})
        if (m >= scale * 8.0 - 1e-9)
            return m;
    return 8;
}

StreamInfo inspect(const QByteArray& data, const QString& file)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    setUpErrors(err, file, 0);
    cinfo.err = &err.pub;
    jpeg_create_decompress(&cinfo);
    DecompressGuard guard{&cinfo};
    jpeg_mem_src(&cinfo, bytes(data), static_cast<unsigned long>(data.size()));
    // Must precede jpeg_read_header, which otherwise skips APP1 blocks and leaves marker_list
    // without them.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        throw ImageError(Kind::Unreadable, QStringLiteral("The file holds no JPEG picture"), file);
    // A header with missing data may raise no more than a warning, so this comes before its fields
    // and the count of unread bytes are used.
    throwIfDamaged(err);
    checkDataSuffices(cinfo, qint64(cinfo.src->bytes_in_buffer), file, 0);

    StreamInfo info;
    info.width = int(cinfo.image_width);
    info.height = int(cinfo.image_height);
    info.components = cinfo.num_components;
    // Both coding flags and the precision count: tiffHoldsAsIs relies on this one field to exclude
    // progressive, arithmetic and non-8-bit streams.
    info.sequential = !cinfo.progressive_mode && !cinfo.arith_code && cinfo.data_precision == 8;
    info.ycbcr = cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_YCbCr;
    // A 4:2:0 picture has luma 2x2 beside chroma 1x1, giving 2 and 2. A single component keeps the
    // default 1 and 1.
    if (cinfo.num_components == 3 && cinfo.comp_info[1].h_samp_factor == 1 && cinfo.comp_info[1].v_samp_factor == 1 &&
        cinfo.comp_info[2].h_samp_factor == 1 && cinfo.comp_info[2].v_samp_factor == 1) {
        info.lumaH = cinfo.comp_info[0].h_samp_factor;
        info.lumaV = cinfo.comp_info[0].v_samp_factor;
    } else if (cinfo.num_components != 1) {
        info.lumaH = info.lumaV = 0;
    }
    // Unit 1 is dots per inch and 2 dots per centimetre, so 118 per centimetre becomes 299.72.
    // Unit 0 gives just a pixel aspect ratio, and the resolution stays 0.
    if (cinfo.saw_JFIF_marker && (cinfo.density_unit == 1 || cinfo.density_unit == 2) && cinfo.X_density > 0 &&
        cinfo.Y_density > 0) {
        const double perInch = cinfo.density_unit == 2 ? 2.54 : 1.0;
        info.xDpi = cinfo.X_density * perInch;
        info.yDpi = cinfo.Y_density * perInch;
    }
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1)
            info.orientation = exifOrientation(m->data, m->data_length);

    // The scan starts where the header reader stopped; a whole stream ends with EOI after it.
    const qsizetype scan = data.size() - qsizetype(cinfo.src->bytes_in_buffer);
    info.end = endOfStream(data, scan);
    if (info.end == 0)
        throw ImageError(Kind::Unreadable, QStringLiteral("The JPEG file is incomplete (it has no end marker)"), file);
    return info;
}

// Stays at one heap address for life: cinfo holds a pointer to err.pub, so moving a Decoder may
// pass on the pointer to this struct but not relocate its contents.
struct Decoder::Impl {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Stored stored;
    int scaleNum;
    QByteArray tables;
    // Invalid until setLimit() is called, which readHeader takes as no limit.
    QSize limit;
    bool created = false;

    // Ink values come out (CMYK and YCCK streams) and become RGB here, row by row.
    bool ink = false;
    bool inverted = false;  // Adobe's CMYK, stored as 255 minus the ink

    // Reads the header and starts decompressing at the decoder's scale; true for a gray picture.
    bool start(const QByteArray& stream);
    // The next `height` rows of output, `width` pixels each.
    QImage rows(bool gray, int width, int height);

    // Reads the stream's header into cinfo and checks its size against the limit and against the
    // data that follows it (`whole` bytes in all, when `stream` holds only its first part).
    void readHeader(const QByteArray& stream, qint64 whole = -1)
    {
        jpeg_mem_src(&cinfo, bytes(stream), static_cast<unsigned long>(stream.size()));
        if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
            throw ImageError(Kind::Unreadable, QStringLiteral("A strip holds no JPEG picture"), err.file, err.page);
        // A stream smaller than the limit passes here.
        if (limit.isValid() && (cinfo.image_width > unsigned(limit.width()) || cinfo.image_height > unsigned(limit.height())))
            throw ImageError(Kind::Unreadable,
                             QStringLiteral("The picture data does not match its size (%1 x %2 pixels where %3 x %4 are declared)")
                                 .arg(cinfo.image_width)
                                 .arg(cinfo.image_height)
                                 .arg(limit.width())
                                 .arg(limit.height()),
                             err.file, err.page);
        const qint64 after = qint64(cinfo.src->bytes_in_buffer);
        // The header's length is what was consumed, stream.size() - after. With 4096 of 100000
        // bytes given and 3500 unread, the header took 596, so 99404 remain for the picture.
        checkDataSuffices(cinfo, whole < 0 ? after : whole - (stream.size() - after), err.file, err.page);
    }
};

Decoder::Decoder(const QByteArray& tables, Stored stored, int scaleNum, const QString& file, int page)
    : d(std::make_unique<Impl>())
{
    setUpErrors(d->err, file, page);
    d->cinfo.err = &d->err.pub;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->stored = stored;
    d->scaleNum = scaleNum;
    d->tables = tables;
    if (!tables.isEmpty()) {
        try {
            jpeg_mem_src(&d->cinfo, bytes(d->tables), static_cast<unsigned long>(d->tables.size()));
            // FALSE accepts a stream that has tables but no picture. The tables stay in cinfo
            // across later headers and aborts, so abbreviated strips can use them.
            jpeg_read_header(&d->cinfo, FALSE);
        } catch (...) {
            // A constructor that throws gets no destructor call, and Impl does not destroy cinfo
            // itself, so the codec is released here.
            jpeg_destroy_decompress(&d->cinfo);
            d->created = false;
            throw;
        }
    }
}

Decoder::Decoder(Decoder&&) noexcept = default;

Decoder::~Decoder()
{
    // `d` is null once the Decoder has been moved from.
    if (d && d->created)
        jpeg_destroy_decompress(&d->cinfo);
}

void Decoder::setLimit(QSize size) { d->limit = size; }

// Aborting on both paths returns the codec to idle but keeps its tables, so a decode or another
// check can follow.
void Decoder::checkHeader(const QByteArray& stream, qint64 whole)
{
    d->err.damaged = false;
    try {
        d->readHeader(stream, whole);
        throwIfDamaged(d->err);
    } catch (...) {
        jpeg_abort_decompress(&d->cinfo);
        throw;
    }
    jpeg_abort_decompress(&d->cinfo);
}

bool Decoder::Impl::start(const QByteArray& stream)
{
    readHeader(stream);
    // Has to happen between reading the header and jpeg_start_decompress, which picks the colour
    // conversion from it.
    cinfo.jpeg_color_space = storedSpace(stored, cinfo.jpeg_color_space);
    const bool gray = cinfo.num_components == 1;
    ink = cinfo.num_components == 4 && (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK);
    inverted = ink && cinfo.saw_Adobe_marker;
    if (!gray && cinfo.num_components != 3 && !ink)
        throw ImageError(Kind::Unsupported, QStringLiteral("JPEG pictures of %1 components cannot be shown").arg(cinfo.num_components),
                         err.file, err.page);
    // libjpeg turns YCCK into CMYK but neither into RGB, so ink pictures leave it as CMYK and
    // rows() finishes the job. BGRX is the byte order of a QRgb on a little-endian machine, which
    // lets libjpeg write straight into the image.
    cinfo.out_color_space = gray ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_EXT_BGRX;
    // Output sides are rounded up: 1001 pixels at 2/8 become 251. The final size is known once
    // jpeg_start_decompress has run.
    cinfo.scale_num = unsigned(scaleNum);
    cinfo.scale_denom = 8;
    if (scaleNum < 8) {
        // A reduced picture for the screen: the fast paths cost nothing visible there.
        cinfo.do_fancy_upsampling = FALSE;
        cinfo.dct_method = JDCT_IFAST;
    } else {
        cinfo.do_fancy_upsampling = TRUE;
        cinfo.dct_method = JDCT_ISLOW;
    }
    jpeg_start_decompress(&cinfo);
    return gray;
}

// Needs a started codec, and `width` equal to cinfo.output_width, because libjpeg writes whole
// output lines into the image.
QImage Decoder::Impl::rows(bool gray, int width, int height)
{
    QImage image(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        throw ImageError(Kind::TooLarge, QStringLiteral("Not enough memory for the picture"), err.file, err.page);
    // Not 0 when decodePart has skipped rows; subtracting it makes image rows count from the top
    // of the part.
    const JDIMENSION first = cinfo.output_scanline;
    const JDIMENSION end = first + JDIMENSION(height);
    // Up to four rows are offered per call. The next batch is placed by output_scanline, so a call
    // that returns fewer rows is simply continued.
    while (cinfo.output_scanline < end) {
        JSAMPROW rows[4];
        int n = 0;
        for (; n < 4 && cinfo.output_scanline + unsigned(n) < end; ++n)
            rows[n] = image.scanLine(int(cinfo.output_scanline - first) + n);
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n));
        // No progress would otherwise mean looping for good.
        if (got == 0)
            throw ImageError(Kind::Unreadable, QStringLiteral("The picture data is damaged"), err.file, err.page);
        if (ink)
            for (JDIMENSION r = 0; r < got; ++r)
                inkToRgb(rows[r], int(cinfo.output_width), inverted);
    }
    return image;
}

QImage Decoder::decode(const QByteArray& stream)
{
    jpeg_decompress_struct& cinfo = d->cinfo;
    d->err.damaged = false;
    try {
        const bool gray = d->start(stream);
        QImage image = d->rows(gray, int(cinfo.output_width), int(cinfo.output_height));
        // Finishing reads on to the end marker and can raise further warnings, so the damage check
        // has to come after it.
        jpeg_finish_decompress(&cinfo);
        throwIfDamaged(d->err);
        return image;
    } catch (...) {
        jpeg_abort_decompress(&cinfo);
        throw;
    }
}

QImage Decoder::decodePart(const QByteArray& stream, QSize whole, QRect& area)
{
    jpeg_decompress_struct& cinfo = d->cinfo;
    d->err.damaged = false;
    try {
        const bool gray = d->start(stream);
        // Here `area` is left as the caller gave it, and the codec is idle again.
        if (QSize(int(cinfo.output_width), int(cinfo.output_height)) != whole) {
            jpeg_abort_decompress(&cinfo);
            return {};
        }
        const QRect want = area.intersected(QRect(0, 0, int(cinfo.output_width), int(cinfo.output_height)));
        if (want.isEmpty())
            throw ImageError(Kind::BadArgument, QStringLiteral("The part asked for lies outside the picture"), d->err.file,
                             d->err.page);
        // Columns are cropped from a block's start. A cropped side's outer column is smoothed
        // without its neighbour, so a margin is decoded there and left out.
        constexpr int margin = 2;
        const int outW = int(cinfo.output_width);
        const QRect widened = want.adjusted(-margin, 0, margin, 0).intersected(QRect(0, 0, outW, int(cinfo.output_height)));
        JDIMENSION x = JDIMENSION(widened.x()), width = JDIMENSION(widened.width());
        // jpeg_crop_scanline moves x left to a block boundary, widens `width` to match and changes
        // cinfo.output_width. It is allowed only after the start and before rows are read or
        // skipped.
        if (width < cinfo.output_width)
            jpeg_crop_scanline(&cinfo, &x, &width);
        if (want.y() > 0 && jpeg_skip_scanlines(&cinfo, JDIMENSION(want.y())) != JDIMENSION(want.y()))
            throw ImageError(Kind::Unreadable, QStringLiteral("The picture data is damaged"), d->err.file, d->err.page);
        QImage image = d->rows(gray, int(cinfo.output_width), want.height());
        // jpeg_finish_decompress would raise an error while rows remain unread; an abort does not.
        jpeg_abort_decompress(&cinfo);  // the rows below are not wanted
        throwIfDamaged(d->err);
        // The margin is cut off where a side was really cropped, not at the picture's own edge.
        // Asking for columns 100 to 299 of 1000 with 16-pixel units widens to 98 to 301 and
        // decodes from 96, 206 columns; 98 to 299 are kept, so `area` is 202 wide.
        const int left = int(x) > 0 ? int(x) + margin : 0;
        const int right = int(x + cinfo.output_width) < outW ? int(x + cinfo.output_width) - margin : outW;
        area = QRect(left, want.y(), right - left, want.height());
        if (area.width() == image.width())
            return image;
        // The columns kept, sharing the decoded pixels.
        const uchar* first = image.constBits() + qsizetype(left - int(x)) * (image.depth() / 8);
        // The returned image points into the decoded pixels. The heap copy shares them and is
        // deleted by the clean-up function, so they outlive the local `image`.
        return QImage(first, area.width(), area.height(), image.bytesPerLine(), image.format(),
                      [](void* kept) { delete static_cast<QImage*>(kept); }, new QImage(image));
    } catch (...) {
        jpeg_abort_decompress(&cinfo);
        throw;
    }
}

QByteArray encode(const QImage& source, int quality)
{
    // isGrayscale() also catches colour formats whose pixels are all gray; they are then stored as
    // one component instead of three.
    const bool gray = source.format() == QImage::Format_Grayscale8 || source.format() == QImage::Format_Mono ||
                      source.format() == QImage::Format_MonoLSB || source.isGrayscale();
    const QImage image = source.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    jpeg_compress_struct cinfo;
    ErrorManager err;
    setUpErrors(err, {}, 0);
    cinfo.err = &err.pub;
    jpeg_create_compress(&cinfo);
    CompressGuard guard{&cinfo};
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &guard.buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = gray ? 1 : 4;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    // Derives the stored colour space and sampling from in_color_space, so the fields above come
    // first and the adjustments after.
    jpeg_set_defaults(&cinfo);
    // TRUE limits quantisation values to 255, which baseline JPEG requires at low qualities too.
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, but the compressor just reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied before the guard frees the buffer; jpeg_finish_compress has set its
    // final address and size.
    return QByteArray(reinterpret_cast<const char*>(guard.buffer), qsizetype(size));
}

QByteArray toSequential(const QByteArray& data, const QString& file)
{
    jpeg_decompress_struct in;
    ErrorManager inErr;
    setUpErrors(inErr, file, 0);
    in.err = &inErr.pub;
    jpeg_create_decompress(&in);
    DecompressGuard inGuard{&in};
    jpeg_mem_src(&in, bytes(data), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&in, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&in, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&in, TRUE);
    // Undoes the entropy coding alone: without an inverse DCT or new quantisation there is no
    // rounding loss. The whole stream is read here, so the damage check that follows covers it.
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    throwIfDamaged(inErr);

    jpeg_compress_struct out;
    ErrorManager outErr;
    setUpErrors(outErr, file, 0);
    out.err = &outErr.pub;
    jpeg_create_compress(&out);
    CompressGuard outGuard{&out};
    unsigned long size = 0;
    jpeg_mem_dest(&out, &outGuard.buffer, &size);
    // Takes over size, sampling and quantisation tables, but not the progressive scan script,
    // which is what makes the output sequential.
    jpeg_copy_critical_parameters(&in, &out);
    out.optimize_coding = TRUE;
    // Saved markers can be written only after this call and before the finish, so they land ahead
    // of the picture data.
    jpeg_write_coefficients(&out, coefficients);
    for (jpeg_saved_marker_ptr m = in.marker_list; m; m = m->next)
        jpeg_write_marker(&out, m->marker, m->data, m->data_length);
    jpeg_finish_compress(&out);
    // The coefficient arrays belong to `in` and are read while `out` finishes, so `in` has to be
    // finished second.
    jpeg_finish_decompress(&in);
    return QByteArray(reinterpret_cast<const char*>(outGuard.buffer), qsizetype(size));
}

}  // namespace imaging::jpeg
