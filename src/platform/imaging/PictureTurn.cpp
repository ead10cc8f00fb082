#include "platform/imaging/PictureTurn.h"

#include <QTransform>

namespace imaging {

PictureTurn PictureTurn::then(PictureTurn next) const
{
    PictureTurn out = *this;
    // A flip after q quarter turns equals -q quarter turns after a flip.
    if (next.flipped) {
        out.quarters = (4 - out.quarters) % 4;
        out.flipped = !out.flipped;
    }
    out.quarters = (out.quarters + next.quarters) % 4;
    return out;
}

QImage PictureTurn::applied(const QImage& image) const
{
    QImage out = flipped ? image.mirrored(false, true) : image;
    if (quarters != 0)
        out = out.transformed(QTransform().rotate(90.0 * quarters));
    return out;
}

}  // namespace imaging
