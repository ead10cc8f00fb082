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

}  // namespace

std::optional<QByteArray> turnLosslessly(const QByteArray& stream, PictureTurn turn, const QString& file)
{
    const StreamInfo before = inspect(stream, file);
    if (turn.isNone())
        return stream.left(before.end);
    // A quarter turn swaps the sampling factors; TIFF holds no taller-than-wide chroma blocks.
    if (turn.swapsSides() && before.components == 3 && before.lumaH != before.lumaV)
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
    const StreamInfo after = inspect(turned, file);
    if (!tiffHoldsAsIs(after))
        return std::nullopt;
    return turned;
}

}  // namespace imaging::jpeg
