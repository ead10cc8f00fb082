/*
 * Converts between twips and pixels, separately for each axis because the two DPI values can
 * differ. The axis functions read the primary screen's DPI on each call, so results follow a
 * change of screen.
 */
#include "platform/ui/Twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace ui {
namespace {

double screenDpiX()
{
    // The cast gives null without a GUI application, and then 96 DPI is used.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double screenDpiY()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

double twipsPerPixelX() { return TwipsPerInch / screenDpiX(); }
double twipsPerPixelY() { return TwipsPerInch / screenDpiY(); }

// lround() takes halves away from zero: at 120 DPI, 18 twips are 1.5 pixels and become 2, and -18
// becomes -2.
int twipsToPixels(double twips, double dpi) { return int(std::lround(twips * dpi / TwipsPerInch)); }
int pixelsToTwips(double pixels, double dpi) { return int(std::lround(pixels * TwipsPerInch / dpi)); }

int twipsToPixelsX(double twips) { return twipsToPixels(twips, screenDpiX()); }
int twipsToPixelsY(double twips) { return twipsToPixels(twips, screenDpiY()); }
int pixelsToTwipsX(double pixels) { return pixelsToTwips(pixels, screenDpiX()); }
int pixelsToTwipsY(double pixels) { return pixelsToTwips(pixels, screenDpiY()); }

QSize twipsToPixels(const QSize& twips)
{
    return {twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height())};
}

QRect twipsToPixels(const QRect& twips)
{
    const int left = twipsToPixelsX(twips.x());
    const int top = twipsToPixelsY(twips.y());
    // At 96 DPI, x 20 and width 20 give edges 1 and 3, so the width is 2; converting the width
    // alone would give 1. Adding as double avoids int overflow.
    const int right = twipsToPixelsX(double(twips.x()) + twips.width());
    const int bottom = twipsToPixelsY(double(twips.y()) + twips.height());
    return {left, top, right - left, bottom - top};
}

}  // namespace ui
