#pragma once

// A quarter turn or flip of a picture, and any sequence of them, as one of the eight ways a
// rectangle can lie: first mirrored top to bottom (or not), then turned clockwise in quarters.
// Kept as a value so a turned JPEG page can be transformed once, from its stored data.

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace imaging {

struct PictureTurn {
    int quarters = 0;     // clockwise quarter turns, 0 to 3, applied after the flip
    bool flipped = false; // mirrored top to bottom first

    static PictureTurn left() { return {3, false}; }
    static PictureTurn right() { return {1, false}; }
    static PictureTurn flip() { return {0, true}; }
    // The turn from the stored picture to the one shown for a TIFF Orientation value (1 to 8;
    // anything else counts as 1), and back.
    static PictureTurn fromOrientation(int orientation);
    int orientation() const;

    bool isNone() const { return quarters == 0 && !flipped; }
    bool swapsSides() const { return quarters % 2 == 1; }
    QSize applied(QSize size) const { return swapsSides() ? size.transposed() : size; }
    // This turn followed by `next`.
    PictureTurn then(PictureTurn next) const;
    // The turn that undoes this one.
    PictureTurn inverse() const { return flipped ? *this : PictureTurn{(4 - quarters) % 4, false}; }
    QImage applied(const QImage& image) const;

    friend bool operator==(const PictureTurn&, const PictureTurn&) = default;
};

// A JPEG page's data turned ahead of saving (prepareTurn), so the save only writes it.
struct PreparedTurn {
    QByteArray source;                 // the page's stream it was made from
    PictureTurn turn;                  // from the picture as stored (its Orientation not applied)
    std::optional<QByteArray> turned;  // none: the blocks cannot move exactly
};

}  // namespace imaging
