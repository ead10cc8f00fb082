#pragma once

// The splash's arrangement in twips, from the sizes of its texts; converted to pixels by the window.

#include <QRectF>
#include <QSizeF>

namespace splash {

constexpr double Spacing = 100;
constexpr double StartHeight = 4300;
constexpr double Width = 1.4 * StartHeight;  // 6020

struct Input {
    double insideWidth = Width;
    QSizeF title;    // the product name at its font
    QSizeF version;
    QSizeF platform;
    double noticeLineHeight = 0;  // the notice's height: all its wrapped lines
    double barHeight = 0;
};

// Rectangles of the labels and the bar are inside the frame; the frame is inside the window.
struct Layout {
    QRectF frame, title, shadow, version, platform, notice, bar;
    double windowHeight = 0;
};

Layout arrange(const Input& in);

// The screen counts as large from 10000 twips across.
bool isLargeScreen(double screenWidthTwips);

// The closing clock: seconds shown after a tick of `intervalMs`, and whether the splash closes.
struct Clock {
    int seconds = 0;
    int intervalMs = 1000;
    // One tick: returns true when the splash closes now.
    bool tick();
    // Input closes the splash only after the first tick.
    bool inputCloses() const { return seconds > 0; }
};

}  // namespace splash
