/*
 * Places the splash's texts, bar and frame in twips and times its closing, with no widgets
 * involved. Each rectangle in arrange hangs below the one before it, so the order of the
 * assignments matters.
 */
#include "mainwin/SplashLayout.h"

namespace splash {

Layout arrange(const Input& in)
{
    Layout l;
    const double frameWidth = in.insideWidth - 2 * Spacing;
    l.title = QRectF(QPointF((frameWidth - in.title.width()) / 2, 3 * Spacing), in.title);
    l.shadow = l.title.translated(35, 35);
    l.version = QRectF(QPointF(l.shadow.left(), l.shadow.bottom() + Spacing / 2), in.version);
    l.platform = QRectF(QPointF(l.shadow.left(), l.version.bottom() + 2 * Spacing), in.platform);
    const double noticeLeft = l.shadow.left();
    l.notice = QRectF(noticeLeft, l.platform.bottom() + 4 * Spacing, frameWidth - noticeLeft - 3 * Spacing,
                      in.noticeLineHeight);
    l.frame = QRectF(Spacing, Spacing, frameWidth, l.notice.bottom() + 3 * Spacing);
    l.windowHeight = l.frame.top() + l.frame.height() + 2 * Spacing;
    l.bar = QRectF(1, l.frame.height() - in.barHeight, l.frame.width(), in.barHeight);
    return l;
}

bool isLargeScreen(double screenWidthTwips)
{
    return screenWidthTwips >= 10000;
}

bool Clock::tick()
{
    // The first tick makes seconds 1 and stretches the interval to 5000 ms; the second adds 5,
    // giving 6, and returns true.
    seconds += intervalMs / 1000;
    intervalMs = 5000;
    return seconds >= 5;
}

}  // namespace splash
