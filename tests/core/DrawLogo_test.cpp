/*
 * Draws the logo strip into a picture surface and checks its geometry, font and pixels. The
 * fixture resets the logo defaults, sizes the window and only then creates the surface on it. Each
 * test calls Draw_Logo once and reads the resulting image, comparing the gradient at its top and
 * bottom rows.
 */
#include "core/DrawLogo.h"

#include <gtest/gtest.h>

#include "core/moduleConstants.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Samples the rightmost column and masks off the alpha byte. Expected colours need the same mask,
// because qRgb sets alpha to 255.
QRgb at(PictureBox* box, int y)
{
    return box->Image().pixel(box->width() - 1, y) & 0xFFFFFF;
}

class DrawLogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init_Logo_Defaults();
        window.resize(400, 300);
        surface = New_Logo_Surface(&window);
    }
    QWidget window;
    PictureBox* surface = nullptr;
};

TEST_F(DrawLogo, DefaultsFillTheWindowsLeftEdgeRedToBlue)
{
    Draw_Logo(&window, "ALBUM MANAGER", surface);
    EXPECT_EQ(surface->geometry(), QRect(0, 0, ui::twipsToPixelsX(320), 300));
    EXPECT_EQ(surface->font().pointSize(), 12);
    EXPECT_EQ(surface->font().family(), QFont("Arial").family());
    EXPECT_EQ(at(surface, 299), qRgb(255, 0, 0) & 0xFFFFFF);
    // The bottom row is compared exactly, but the top only within a tolerance, as the last
    // gradient step may stop just short of pure blue.
    EXPECT_GT(qBlue(at(surface, 0)), 240);
    EXPECT_LT(qRed(at(surface, 0)), 15);
}

TEST_F(DrawLogo, GivenPlaceSizeFontAndColoursWin)
{
    // Twips per pixel, so the arguments come back as whole pixels: top 10, left 20, height 200.
    // The width stays in twips.
    const int twips = ui::pixelsToTwipsY(1);
    Draw_Logo(&window, "PERSONAL INFO", surface, 10 * twips, 20 * twips, 200 * twips, 350, 10, "none",
              0xFF0000, 255);
    EXPECT_EQ(surface->geometry(), QRect(20, 10, ui::twipsToPixelsX(350), 200));
    EXPECT_EQ(surface->font().pointSize(), 10);
    EXPECT_EQ(surface->font().family(), "none");  // only "None" exactly asks for the default
    EXPECT_EQ(at(surface, 199), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_GT(qRed(at(surface, 0)), 240);
}

TEST_F(DrawLogo, CaptionIsDrawnInTheSurfacesForeColour)
{
    Draw_Logo(&window, "VORLIQUE", surface, -1, -1, -1, -1, -1, "None", 0, 0);
    // Both gradient ends are black, so a pixel brighter than 128 can only belong to the caption.
    int lit = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < surface->width(); ++x)
            lit += qGray(surface->Image().pixel(x, y)) > 128;
    EXPECT_GT(lit, 50);
}

}  // namespace
