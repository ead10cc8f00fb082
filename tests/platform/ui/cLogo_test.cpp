/*
 * Checks the colour gradient and the upward caption that a logo paints into a picture box, by
 * reading single pixels back from the box's image. Most gradient tests go through one helper that
 * sizes the box, sets both colours and draws. The box needs its size before anything is painted,
 * since the image takes its size from it. Painting happens on Draw, and also when a colour changes
 * while a box is attached, which is why one test sets the colour first and attaches the box
 * afterwards.
 */
#include "platform/ui/cLogo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "platform/ui/OleColor.h"

namespace {

// Red sits in the low byte and blue in the high one (0xFF0000), the reverse of QRgb; plain() takes
// the channels by name to avoid mixing them up.
constexpr qint32 kRed = 255;
constexpr qint32 kBlue = 16711680;

QRgb at(const PictureBox& box, int y, int x = 5)
{
    // The mask drops the alpha byte, so only the colour is compared.
    return box.Image().pixel(x, y) & 0xFFFFFF;
}

QRgb plain(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

// Draws a captionless strip of the given height, red at the bottom, blue at the top.
void drawStrip(PictureBox& box, int height, qint32 start = kRed, qint32 end = kBlue)
{
    box.resize(20, height);
    cLogo logo;
    logo.setStartColor(start);
    logo.setEndColor(end);
    logo.setDrawingObject(&box);
    logo.Draw();
}

struct BandCase {
    int height;
    int bandHeight;
};

class LogoBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(LogoBands, TwoLowestBandsTakeTheStartColourThenTheGradientClimbs)
{
    const auto [H, b] = GetParam();
    PictureBox box;
    drawStrip(box, H);
    // With 383 rows and bands of two, these are rows 379 to 382.
    for (int y = H - 2 * b; y < H; ++y)
        EXPECT_EQ(at(box, y), plain(255, 0, 0)) << "row " << y;
    // The third band holds the colour b/H of the way to blue.
    const int red = int(std::nearbyint(255 - double(b) / H * 255));
    // The lowest row of the third band. For 100 rows and bands of one it is row 97: red is 252.45,
    // rounded to 252, and blue is 3.
    EXPECT_EQ(at(box, H - 2 * b - 1), plain(red, 0, 255 - red));
    // The top band comes close to blue without reaching it.
    EXPECT_NE(at(box, 0), plain(0, 0, 255));
    // With 100 rows the top band is 98 hundredths of the way, a blue of about 250.
    EXPECT_GT(qBlue(at(box, 0)), 240);
}

// The band heights fit height / 255 rounded, but at least 1: 382 / 255 is 1.498 and gives 1, 383 /
// 255 is 1.502 and gives 2.
INSTANTIATE_TEST_SUITE_P(Heights, LogoBands,
                         ::testing::Values(BandCase{100, 1}, BandCase{382, 1}, BandCase{383, 2},
                                           BandCase{510, 2}));

TEST(Logo, StripOf510PixelsShows255BandsOfTwoRows)
{
    PictureBox box;
    drawStrip(box, 510);
    // 255 bands; the two lowest share the start colour, so 254 colours follow one another.
    int colours = 1;
    // Walks upward, comparing each row with the one below. Rows 508 and 509 form a band, so a new
    // colour can only begin on an odd row, the first being 505 above the two red bands.
    for (int y = 508; y >= 0; --y)
        if (at(box, y) != at(box, y + 1)) {
            ++colours;
            EXPECT_EQ(y % 2, 1) << "band edge inside a band at row " << y;
        }
    EXPECT_EQ(colours, 254);
    EXPECT_EQ(at(box, 0), plain(2, 0, 253));  // 253 x 2 / 510 of the way
}

TEST(Logo, EqualColoursGiveAPlainStrip)
{
    PictureBox box;
    drawStrip(box, 200, 0x00FF00, 0x00FF00);
    for (int y = 0; y < 200; y += 7)
        EXPECT_EQ(at(box, y), plain(0, 255, 0));
}

TEST(Logo, SystemColourIsTranslatedWhenSet)
{
    PictureBox box;
    // Both ends are the same system colour, so any row shows what it was translated to.
    drawStrip(box, 100, olecolor::ButtonFace, olecolor::ButtonFace);
    EXPECT_EQ(at(box, 50), QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
}

TEST(Logo, NewInstanceStartsBlackToButtonFace)
{
    cLogo logo;
    EXPECT_EQ(logo.StartColor(), 0);
    EXPECT_EQ(logo.EndColor(), olecolor::ButtonFace);
}

TEST(Logo, ChangedColourRedrawsAtOnceAndTheSameColourDoesNothing)
{
    PictureBox box;
    box.resize(20, 100);
    cLogo logo;
    logo.setStartColor(kRed);
    logo.setDrawingObject(&box);

    // White marks the surface: it stays if the same colour is set again, and gives way to green
    // without a call to Draw.
    box.Image().fill(Qt::white);
    logo.setStartColor(kRed);
    EXPECT_EQ(at(box, 99), plain(255, 255, 255));

    logo.setStartColor(0x00FF00);
    EXPECT_EQ(at(box, 99), plain(0, 255, 0));
}

TEST(Logo, CaptionRunsUpwardAlongTheLeftEdgeFromSixteenPixelsAboveTheBottom)
{
    PictureBox box;
    QFont font("Arial");
    font.setPointSize(12);
    font.setBold(true);
    box.setFont(font);
    box.SetForeColor(Qt::white);
    box.resize(24, 400);
    cLogo logo;
    // Black at both ends, so every bright pixel found below belongs to the white caption.
    logo.setStartColor(0);
    logo.setEndColor(0);
    logo.setCaption("ALBUM MANAGER");
    logo.setDrawingObject(&box);
    logo.Draw();

    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 24; ++x)
            if (qGray(box.Image().pixel(x, y)) > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no caption drawn";
    // The lowest bright row must be one of 379 to 384, which leaves a little room for blank space
    // before the first letter.
    EXPECT_LE(maxY, 400 - 16);
    EXPECT_GT(maxY, 400 - 16 - 6);
    EXPECT_GT(maxY - minY, 100);   // long along the strip
    EXPECT_LE(maxX - minX, 16);    // one line across it
}

TEST(Logo, SurfaceWithNoHeightGetsNothing)
{
    PictureBox box;
    box.resize(20, 0);
    cLogo logo;
    logo.setCaption("X");
    logo.setDrawingObject(&box);
    logo.Draw();
    EXPECT_TRUE(box.Image().isNull());
}

TEST(Logo, CaptionFontOfArial12BoldIs16PixelsHighAt96Dpi)
{
    QFont font("Arial");
    font.setPointSize(12);
    font.setBold(true);
    const QFont f = cLogo::Get_Log_Font(font, 96);
    // 12 points x 96 / 72 is 16 pixels.
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(f.weight(), QFont::Bold);
}

TEST(PictureBoxSurface, KeepsItsDrawingWhenResized)
{
    PictureBox box;
    box.resize(10, 10);
    box.Image().fill(Qt::red);
    box.resize(20, 20);
    EXPECT_EQ(box.Image().size(), QSize(20, 20));
    EXPECT_EQ(box.Image().pixel(5, 5) & 0xFFFFFF, plain(255, 0, 0));
}

}  // namespace
