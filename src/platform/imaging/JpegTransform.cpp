// Lossless turns of a JPEG stream through TurboJPEG's transform, which moves the DCT blocks.

#include <memory>

#include <turbojpeg.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/JpegCodec.h"

namespace imaging::jpeg {

namespace {

struct TjCloser {
    void operator()(void* handle) const noexcept { tjDestroy(handle); }
};

int transformOf(PictureTurn turn)
{
    static const int plain[4] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    // A flip first: flip, then turned a quarter, half or three quarters clockwise.
    static const int afterFlip[4] = {TJXOP_VFLIP, TJXOP_TRANSPOSE, TJXOP_HFLIP, TJXOP_TRANSVERSE};
    return turn.flipped ? afterFlip[turn.quarters % 4] : plain[turn.quarters % 4];
}

quint16 big16(const QByteArray& d, qsizetype at) { return quint16(quint8(d[at]) << 8 | quint8(d[at + 1])); }

// Sets the Orientation of the stream's EXIF block to 1 in place: the blocks were moved, so the
// picture now stands as it is shown. Anything malformed is left alone.
void markUpright(QByteArray& stream)
{
    qsizetype at = 2;
    while (at + 4 <= stream.size() && quint8(stream[at]) == 0xFF) {
        const int marker = quint8(stream[at + 1]);
        const qsizetype length = big16(stream, at + 2);
        if (marker == 0xDA || marker == 0xD9 || length < 2 || at + 2 + length > stream.size())
            return;
        const qsizetype tiff = at + 10, end = at + 2 + length;
        if (marker == 0xE1 && length >= 22 && stream.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            const bool little = stream[tiff] == 'I';
            const auto get16 = [&](qsizetype p) {
                return little ? quint16(quint8(stream[p]) | quint8(stream[p + 1]) << 8) : big16(stream, p);
            };
            const qint64 ifd = little ? qint64(quint8(stream[tiff + 4])) | quint8(stream[tiff + 5]) << 8 |
                                            quint8(stream[tiff + 6]) << 16 | qint64(quint8(stream[tiff + 7])) << 24
                                      : qint64(quint8(stream[tiff + 4])) << 24 | quint8(stream[tiff + 5]) << 16 |
                                            quint8(stream[tiff + 6]) << 8 | quint8(stream[tiff + 7]);
            if (tiff + ifd + 2 > end)
                return;
            const int count = get16(tiff + ifd);
            for (int i = 0; i < count; ++i) {
                const qsizetype entry = tiff + ifd + 2 + qsizetype(i) * 12;
                if (entry + 12 > end)
                    return;
                if (get16(entry) == 0x0112 && get16(entry + 2) == 3) {  // SHORT
                    stream[entry + 8] = char(little ? 1 : 0);
                    stream[entry + 9] = char(little ? 0 : 1);
                    return;
                }
            }
        }
        at = end;
    }
}

}  // namespace

std::optional<QByteArray> turnLosslessly(const QByteArray& stream, PictureTurn turn, const QString& file, bool forTiff)
{
    const StreamInfo before = inspect(stream, file);
    if (turn.isNone()) {
        QByteArray same = stream.left(before.end);
        if (before.orientation != 1)
            markUpright(same);
        return inspect(same, file).orientation == 1 ? std::optional<QByteArray>(same) : std::nullopt;
    }
    // A quarter turn swaps the sampling factors; TIFF holds no taller-than-wide chroma blocks.
    if (forTiff && turn.swapsSides() && before.components == 3 && before.lumaH != before.lumaV)
        return std::nullopt;
    std::unique_ptr<void, TjCloser> handle(tjInitTransform());
    if (!handle)
        throw ImageError(ImageError::Kind::Unsupported, QStringLiteral("The JPEG transformer could not be started"), file);
    tjtransform transform{};
    transform.op = transformOf(turn);
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int rc = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(stream.constData()),
                               static_cast<unsigned long>(before.end), 1, &out, &outSize, &transform, 0);
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(out, &tjFree);
    if (rc != 0)
        return std::nullopt;  // not a whole number of blocks, or data the transformer refuses: encode again
    QByteArray turned(reinterpret_cast<const char*>(out), qsizetype(outSize));
    if (before.orientation != 1)
        markUpright(turned);
    const StreamInfo after = inspect(turned, file);
    if (after.orientation != 1 || (forTiff && !tiffHoldsAsIs(after)))
        return std::nullopt;  // an EXIF turn that could not be cleared would turn it twice
    return turned;
}

}  // namespace imaging::jpeg
