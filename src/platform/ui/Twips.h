#pragma once

// Twips (1440 to the inch) to pixels and back, with the screen's logical DPI:
// 15 twips per pixel at 96 DPI. Callers compute geometry in twips and convert at the end.

#include <QRect>
#include <QSize>

namespace ui {

constexpr double TwipsPerInch = 1440.0;

// Twips per pixel of the primary screen (Screen.TwipsPerPixelX/Y); 15 when there is no screen.
double twipsPerPixelX();
double twipsPerPixelY();

// Pure conversions at a given DPI, rounded to the nearest pixel or twip.
int twipsToPixels(double twips, double dpi);
int pixelsToTwips(double pixels, double dpi);

// Conversions at the primary screen's logical DPI.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
int pixelsToTwipsX(double pixels);
int pixelsToTwipsY(double pixels);
QSize twipsToPixels(const QSize& twips);
// Converts the edges, not the size, so that rectangles that share an edge in twips still share it.
QRect twipsToPixels(const QRect& twips);
// The same for a rectangle given by its left, top, width and height in twips.
inline QRect twipsToPixels(int left, int top, int width, int height)
{
    return twipsToPixels(QRect(left, top, width, height));
}

}  // namespace ui
