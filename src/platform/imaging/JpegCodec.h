#pragma once

// JPEG streams through libjpeg: inspect one, decode one at a reduced DCT scale, encode a picture,
// and rewrite a progressive stream as baseline without touching its coefficients.
// Internal to the imaging layer; the libjpeg headers stay in the .cpp.

#include <memory>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/imaging/PictureTurn.h"

namespace imaging::jpeg {

// What a JPEG file holds, read from its headers alone.
struct StreamInfo {
    int width = 0;
    int height = 0;
    int components = 0;
    bool sequential = false;  // baseline or extended sequential, Huffman coded, 8 bits
    bool ycbcr = false;       // three components stored as YCbCr
    int lumaH = 1, lumaV = 1; // luma sampling factors when both chroma components are 1x1, else 0
    double xDpi = 0, yDpi = 0;// 0 = not given
    int orientation = 1;      // EXIF orientation, 1 to 8
    qsizetype end = 0;        // length of the stream through its EOI marker
};

// The colour space of the stored samples, as the TIFF page says (Auto: as the stream says).
enum class Stored { Auto, YCbCr, Rgb, Gray };

// Reads the headers and checks the stream runs to its EOI marker; throws ImageError otherwise.
StreamInfo inspect(const QByteArray& data, const QString& file);

// A stream a TIFF page can hold as it is: sequential Huffman, 8 bits, gray or YCbCr with chroma
// at 1x1 and luma sampling that TIFF allows (1, 2 or 4, vertical at most horizontal).
bool tiffHoldsAsIs(const StreamInfo& info);

// A libjpeg scale numerator (of 8: 1, 2, 4 or 8) that gives at least `scale` of the full size.
int scaleNumerator(double scale);

// Decodes JPEG streams that may share a tables-only stream (a TIFF page's strips or tiles).
// Damaged data throws ImageError. Colour pictures come out as RGB32, gray ones as Grayscale8.
class Decoder {
public:
    Decoder(const QByteArray& tables, Stored stored, int scaleNum, const QString& file, int page);
    ~Decoder();
    Decoder(Decoder&&) noexcept;
    Decoder& operator=(Decoder&&) = delete;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // A stream larger than `size` (the strip or tile its tags declare) is refused before decoding.
    void setLimit(QSize size);
    // Reads the stream's header alone: throws as decode() does, a stream over the limit included,
    // or one too short for its size. `stream` may be the first part of a stream of `whole` bytes.
    void checkHeader(const QByteArray& stream, qint64 whole = -1);
    QImage decode(const QByteArray& stream);
    // Only the pixels of `area` (at the decoder's scale); `area` becomes the part's place, a few
    // columns wider where blocks begin. The rows below it are not decoded, so damage there goes
    // unseen. A null image when the stream's output is not `whole` pixels.
    QImage decodePart(const QByteArray& stream, QSize whole, QRect& area);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A complete stream: quality 1 to 100, colour as YCbCr 4:2:0, gray as one component.
QByteArray encode(const QImage& image, int quality);

// The same picture as a sequential Huffman stream, coefficients unchanged (no second encoding).
QByteArray toSequential(const QByteArray& data, const QString& file);

// The picture turned by moving its DCT blocks (no second encoding), or nullopt where that cannot
// be done exactly (a side that is not a whole number of blocks) or, `forTiff`, gives a stream a
// TIFF page cannot hold (a turned 4:2:2 photo becomes 4:4:0). `turn` is from the stored picture;
// an EXIF orientation inside is set to 1. Damaged data throws ImageError.
std::optional<QByteArray> turnLosslessly(const QByteArray& stream, PictureTurn turn, const QString& file = {},
                                         bool forTiff = true);

}  // namespace imaging::jpeg
