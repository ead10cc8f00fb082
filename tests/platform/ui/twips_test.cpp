/*
 * Checks conversion between twips and pixels, first at stated resolutions, then at the resolution
 * of the primary screen, and last for whole rectangles.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/Twips.h"

namespace {

TEST(Twips, ConvertAtTheGivenDpi)
{
    // Results round to the nearest pixel: at 96 dpi, 7 twips are 0.47 pixels and give 0, while 8
    // are 0.53 and give 1.
    const struct { double twips; double dpi; int pixels; } cases[] = {
        {1440, 96, 96}, {15, 96, 1}, {855, 96, 57}, {330, 96, 22}, {3845, 96, 256},
        {1440, 120, 120}, {12, 120, 1}, {1440, 144, 144}, {7, 96, 0}, {8, 96, 1}, {-15, 96, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
        // Only whole pixels convert back exactly. At 96 dpi a pixel is 15 twips, so 855 is checked
        // both ways and 8 is not.
        if (int(c.twips) % int(ui::TwipsPerInch / c.dpi) == 0)
            EXPECT_EQ(ui::pixelsToTwips(c.pixels, c.dpi), c.twips) << c.pixels << " at " << c.dpi;
    }
}

TEST(Twips, ScreenConversionUsesTheLogicalDpi)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_DOUBLE_EQ(ui::twipsPerPixelX(), 1440.0 / dpi);
    EXPECT_EQ(ui::twipsToPixelsX(1440), qRound(dpi));
    EXPECT_EQ(ui::pixelsToTwipsX(qRound(dpi)), 1440);
}

TEST(Twips, RectanglesThatShareAnEdgeInTwipsShareItInPixels)
{
    // The figures below hold only at 96 dpi.
    ASSERT_DOUBLE_EQ(ui::twipsPerPixelX(), 15.0);
    // At 15 twips per pixel a 100-twip box at 2888 would be 193 + 7 pixels by its size, one past
    // the frame's edge at 2988 (199 pixels).
    const QRect frame(110, 120, 2878, 915);
    // The left edge is derived from the frame so that both right edges lie at 2988 twips.
    const QRect cancel(frame.x() + frame.width() - 100, 1135, 100, 330);
    EXPECT_EQ(ui::twipsToPixels(cancel).right(), ui::twipsToPixels(frame).right());
}

}  // namespace
