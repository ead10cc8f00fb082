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

namespace {

// Indexed by Orientation - 1: where the stored first row and first column are shown.
constexpr PictureTurn kOrientations[8] = {
    {0, false},  // 1 top, left
    {2, true},   // 2 top, right: mirrored left to right
    {2, false},  // 3 bottom, right
    {0, true},   // 4 bottom, left: mirrored top to bottom
    {1, true},   // 5 left, top: transposed
    {1, false},  // 6 right, top: a quarter clockwise
    {3, true},   // 7 right, bottom: transposed the other way
    {3, false},  // 8 left, bottom: a quarter anticlockwise
};

}  // namespace

PictureTurn PictureTurn::fromOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 8 ? kOrientations[orientation - 1] : PictureTurn();
}

int PictureTurn::orientation() const
{
    for (int i = 0; i < 8; ++i)
        if (kOrientations[i] == *this)
            return i + 1;
    return 1;
}

QImage PictureTurn::applied(const QImage& image) const
{
    QImage out = flipped ? image.mirrored(false, true) : image;
    if (quarters != 0)
        out = out.transformed(QTransform().rotate(90.0 * quarters));
    return out;
}

}  // namespace imaging
