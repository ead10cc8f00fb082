// The album window's layout in twips: the header band, the panes of both layouts in every view,
// the fields of the detail panes, the pane borders, the splitter bands and their drag limits.

#include <gtest/gtest.h>

#include <ostream>

#include "album/pages/SplitterDrag.h"
#include "album/pages/WindowLayout.h"

using namespace layout;

namespace layout {
// Checks the window's geometry on plain structs, with no window open: a Pass holds inputs, metrics
// and controls, run() arranges them, and the tests compare boxes and lines with figures worked out
// by hand. The pointer and drag tests arrange first, since they need the positions this leaves
// behind. Controls keep their state between runs, which shows what a second pass changes. In the
// figures, panes keep 14 from a splitter line and 24 from the window's edge. This printer stands
// in the namespace of Box so that the test library finds it by argument-dependent lookup.
inline void PrintTo(const Box& b, std::ostream* os)
{
    *os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << (b.visible ? "" : ", hidden")
        << ")";
}
}  // namespace layout

namespace {

struct Rect4 {
    double left, top, width, height;
};

::testing::AssertionResult placedAt(const Box& b, Rect4 r)
{
    // Exact comparison works because the figures compared here are whole twips, which a double
    // holds exactly.
    if (b.left == r.left && b.top == r.top && b.width == r.width && b.height == r.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placed at (" << b.left << ", " << b.top << ", " << b.width << " x "
                                         << b.height << "), expected (" << r.left << ", " << r.top << ", "
                                         << r.width << " x " << r.height << ")";
}

// The window of the worked example: 12000 x 8000 twips, page toolbar 350 high (T), picture
// toolbar hidden, splitters at X 4000 and Y 4200. C = T + 328 = 678.
constexpr double T = 350;
// The title box starts 4 below the toolbar and is 300 high, and 24 more lead to the panes: 350 + 4
// + 300 + 24 = 678.
constexpr double C = T + 328;

LayoutInputs exampleInputs()
{
    LayoutInputs in;
    in.scaleWidth = 12000;
    in.scaleHeight = 8000;
    in.layout = 2;
    in.view = View::PictureAndThumbnail;
    in.showDetails = true;
    in.showToolbar2 = false;
    in.largeScreen = false;
    in.toolbar1ButtonWidth = 345;
    // The toolbar is 20 higher than its buttons, so this gives it the height T.
    in.toolbar1ButtonHeight = T - 20;
    in.toolbar1SeparatorWidth = 120;
    in.toolbar2ButtonHeight = 330;
    in.pageButtonCount = 20;
    in.pageSeparatorCount = 4;
    in.pictureButtonCount = 11;
    in.albumDateWidth = 1300;
    in.backColor = 0x00C0C0C0;
    return in;
}

// Sets the sizes and lines that the expected figures build on. Label sizes flow into later
// positions: the remarks box, for one, starts at 630 + 195 + 20 = 845, below its label.
AlbumWindowControls exampleControls()
{
    AlbumWindowControls c;
    c.cboZoom.height = 315;
    c.Label_Remarks.height = 195;
    c.Label_PicRemarks.width = 1500;
    c.Label_PicDate.width = 400;
    c.LineMoverV.x1 = c.LineMoverV.x2 = 4000;
    c.LineMoverH.y1 = c.LineMoverH.y2 = 4200;
    return c;
}

// run() can be called again after an input was changed; it then starts from the boxes and lines of
// the run before.
struct Pass {
    LayoutInputs in = exampleInputs();
    LayoutMetrics m;
    AlbumWindowControls c = exampleControls();
    void run() { Arrange_Window(in, m, c); }
};

}  // namespace

// With the splitter at 4000 the left panes end at 3986 and the right ones start at 4014, which
// leaves 11976 - 4014 = 7962 for the picture. In the same way the details end at 4186 and the
// thumbnails start at 4214, either side of 4200.
TEST(WindowLayout, WorkedExampleOfLayoutTwo)
{
    Pass p;
    p.run();
    const AlbumWindowControls& c = p.c;
    EXPECT_TRUE(placedAt(c.Txt_AlbumTitle, {20, T + 4, 11150, 300}));
    EXPECT_EQ(c.cboZoom.width, 800);
    EXPECT_EQ(c.cboZoom.left, 11200);
    EXPECT_EQ(c.Label_Cord.width, 800);
    EXPECT_EQ(c.Label_Cord.left, 11200);
    EXPECT_EQ(contentTop(p.m, c), C);
    EXPECT_EQ(p.m.mintPaneLeft, 4014);
    EXPECT_EQ(p.m.mintPaneTop, C);
    EXPECT_EQ(p.m.mintPaneWidth, 7962);
    EXPECT_EQ(p.m.mintPaneHeight, 7648 - T);
    EXPECT_TRUE(placedAt(c.FrameDetails, {24, C, 3962, 3858 - T}));
    EXPECT_TRUE(placedAt(c.ImgThumbnail1, {24, 4214, 3962, 3762}));
    EXPECT_EQ(c.FramePicDetails.left, 4014);
    EXPECT_EQ(c.FramePicDetails.width, 7962);
    EXPECT_EQ(c.ImgEdit1.left, 4014);
    EXPECT_EQ(c.ImgEdit1.width, 7962);
    // The picture hangs directly below the strip, so a higher strip takes its space from the
    // picture while the lower edge stays.
    EXPECT_EQ(c.ImgEdit1.top, c.FramePicDetails.bottom());
    EXPECT_EQ(c.ImgEdit1.bottom(), 7976);
    EXPECT_TRUE(c.ImgEdit1.visible && c.FramePicDetails.visible && c.ImgThumbnail1.visible && c.FrameDetails.visible);
    EXPECT_FALSE(c.Toolbar2.visible);
}

TEST(WindowLayout, HeaderBandFollowsTheToolbarsAndScreenSize)
{
    Pass p;
    p.in.showToolbar2 = true;
    p.run();
    EXPECT_TRUE(placedAt(p.c.Toolbar1, {0, 0, 20 * 345 + 4 * 120, T}));
    EXPECT_EQ(p.c.cboZoom.top, (T - 315) / 2);
    EXPECT_TRUE(p.c.cboZoom.visible);
    // Six rows of 330 hold the eleven buttons when two stand side by side.
    EXPECT_TRUE(placedAt(p.c.Toolbar2, {11200, T + 4, 800, 330 * 6}));
    EXPECT_TRUE(p.c.Toolbar2.visible);
    EXPECT_EQ(p.c.Label_Cord.top, T + 24);
    // The picture toolbar takes the right edge of the pane area.
    EXPECT_EQ(p.m.mintPaneWidth, 7162);
    // The pane area now ends 24 before the toolbar, at 11176 and not at 11976, so it is 800
    // narrower than in the worked example.
    EXPECT_EQ(p.c.ImgEdit1.right(), 11200 - 24);

    // The right-hand column grows from 800 to 1000, and the title box follows its left edge,
    // keeping the gap of 30.
    p.in.largeScreen = true;
    p.run();
    EXPECT_EQ(p.c.cboZoom.width, 1000);
    EXPECT_EQ(p.c.Label_Cord.width, 1000);
    EXPECT_EQ(p.c.Toolbar2.width, 1000);
    EXPECT_EQ(p.c.cboZoom.left - p.c.Txt_AlbumTitle.right(), 30);
}

// The floors are 3400 and 3000, and both ends of a line are raised together. The pane figures,
// 3414 and 3014, would fail if the panes were placed from the old positions.
TEST(WindowLayout, SplittersAreRaisedToTheirFloorBeforeAnythingIsPlaced)
{
    Pass p;
    p.c.LineMoverV.x1 = p.c.LineMoverV.x2 = 3050;
    p.c.LineMoverH.y1 = p.c.LineMoverH.y2 = 2000;
    p.run();
    EXPECT_EQ(p.c.LineMoverV.x1, 3400);
    EXPECT_EQ(p.c.LineMoverV.x2, 3400);
    EXPECT_EQ(p.c.LineMoverH.y1, 3000);
    EXPECT_EQ(p.c.LineMoverH.y2, 3000);
    EXPECT_EQ(p.m.mintPaneLeft, 3414);
    EXPECT_EQ(p.c.ImgThumbnail1.top, 3014);
    EXPECT_FALSE(p.c.LineMoverV.visible);
    EXPECT_FALSE(p.c.LineMoverH.visible);
}

// The room left is 700 - 678 - 24 = -2, so the height falls back to its floor of 100.
TEST(WindowLayout, PaneAreaKeepsAtLeastOneHundredTwipsInAShortWindow)
{
    Pass p;
    p.in.scaleHeight = 700;
    p.run();
    EXPECT_EQ(p.m.mintPaneHeight, 100);
    EXPECT_EQ(p.c.ImgEdit1.bottom(), C + 100);  // past the window's bottom
}

// 57600 does not fit a signed 16-bit number, whose largest value is 32767; kept in one, it would
// wrap round to -7936.
TEST(WindowLayout, AWindowBeyondSixteenBitsIsLaidOutLikeAnyOther)
{
    Pass p;
    p.in.scaleWidth = 57600;  // 3840 pixels at 96 dots per inch
    p.in.scaleHeight = 32400;
    p.run();
    EXPECT_EQ(p.m.mintPaneWidth, 57600 - 4014 - 24);
    EXPECT_EQ(p.m.mintPaneHeight, 32400 - C - 24);
    EXPECT_EQ(p.c.ImgEdit1.right(), 57600 - 24);
    EXPECT_EQ(p.c.ImgThumbnail1.bottom(), 32400 - 24);
}

// With both panes on show, one splitter stops 14 short of the other. In layout 1 the vertical line
// ends at 4186, above the horizontal one at 4200, which runs on to 11976; in layout 2 the
// horizontal line ends at 3986 and the vertical one runs down to 7976.
TEST(WindowLayout, SplitterLinesSpanTheirPanes)
{
    struct Case {
        qint32 layout;
        View view;
        double vBottom, hRight;
    } cases[] = {
        {1, View::PictureAndThumbnail, 4186, 11976}, {1, View::Thumbnail, 7976, 11976},
        {1, View::OnePicture, 4186, 11976},          {2, View::PictureAndThumbnail, 7976, 3986},
        {2, View::Thumbnail, 7976, 11976},           {2, View::OnePicture, 7976, 3986},
    };
    for (const Case& k : cases) {
        Pass p;
        p.in.layout = k.layout;
        p.in.view = k.view;
        p.run();
        SCOPED_TRACE(testing::Message() << "layout " << k.layout << " view " << int(k.view));
        EXPECT_EQ(p.c.LineMoverV.x1, 4000);
        EXPECT_EQ(p.c.LineMoverV.y1, C);
        EXPECT_EQ(p.c.LineMoverV.y2, k.vBottom);
        EXPECT_EQ(p.c.LineMoverH.y1, 4200);
        EXPECT_EQ(p.c.LineMoverH.x1, 24);
        EXPECT_EQ(p.c.LineMoverH.x2, k.hRight);
    }
}

// Every layout, view and details switch in the example window. A pane the view does not place
// keeps where it was (the marker box).
TEST(WindowLayout, PanesOfEveryLayoutAndView)
{
    // No row places a pane at these small numbers, so a pane still holding them was not touched.
    const Rect4 marker{1, 2, 3, 4};
    const Rect4 unmoved = marker;
    // The first row shows the sums: the strip starts at 4200 + 14 = 4214, the picture 1090 lower
    // at 5304, and it ends at 7976, which makes 2672. With the details off, a neighbouring pane
    // may take their space, as in the second row, where the strip moves up to C; the frame itself
    // is still given a place.
    struct Case {
        qint32 layout;
        View view;
        bool details;
        Rect4 strip;  // FramePicDetails: height is always 1090
        Rect4 picture, thumbs, frame;
    } cases[] = {
        {1, View::OnePicture, true, {24, 4214, 11942, 1090}, {24, 5304, 11952, 2672}, unmoved, {24, C, 11952, 3508}},
        {1, View::OnePicture, false, {24, C, 11942, 1090}, {24, C + 1090, 11952, 6208}, unmoved, {24, C, 11952, 3508}},
        {1, View::Thumbnail, true, unmoved, unmoved, {4014, C, 7962, 7298}, {24, C, 3962, 7298}},
        {1, View::Thumbnail, false, unmoved, unmoved, {24, C, 11952, 7298}, {24, C, 3962, 7298}},
        {1, View::PictureAndThumbnail, true, {24, 4214, 11942, 1090}, {24, 5304, 11952, 2672}, {4014, C, 7962, 3508},
         {24, C, 3962, 3508}},
        {1, View::PictureAndThumbnail, false, {24, 4214, 11942, 1090}, {24, 5304, 11952, 2672}, {24, C, 11952, 3508},
         {24, C, 3962, 3508}},
        {2, View::OnePicture, true, {4014, C, 7962, 1090}, {4014, C + 1090, 7962, 6208}, unmoved, {24, C, 3962, 7298}},
        {2, View::OnePicture, false, {24, C, 11952, 1090}, {24, C + 1090, 11952, 6208}, unmoved, {24, C, 3962, 7298}},
        {2, View::Thumbnail, true, unmoved, unmoved, {24, 4214, 11952, 3762}, {24, C, 11952, 3508}},
        {2, View::Thumbnail, false, unmoved, unmoved, {24, C, 11952, 7298}, {24, C, 11952, 3508}},
        {2, View::PictureAndThumbnail, true, {4014, C, 7962, 1090}, {4014, C + 1090, 7962, 6208},
         {24, 4214, 3962, 3762}, {24, C, 3962, 3508}},
        {2, View::PictureAndThumbnail, false, {4014, C, 7962, 1090}, {4014, C + 1090, 7962, 6208},
         {24, C, 3962, 7298}, {24, C, 3962, 3508}},
    };
    for (const Case& k : cases) {
        Pass p;
        p.in.layout = k.layout;
        p.in.view = k.view;
        p.in.showDetails = k.details;
        // Marked before the run. FrameDetails is left out because it is placed in every row, even
        // when it is hidden.
        for (Box* b : {&p.c.FramePicDetails, &p.c.ImgEdit1, &p.c.ImgThumbnail1})
            *b = {marker.left, marker.top, marker.width, marker.height};
        p.run();
        SCOPED_TRACE(testing::Message() << "layout " << k.layout << " view " << int(k.view) << " details "
                                        << k.details);
        // The height is not compared with the marker's, because the strip gets its 1090 even when
        // it is not placed.
        if (k.strip.left == marker.left) {
            EXPECT_EQ(p.c.FramePicDetails.left, marker.left);
            EXPECT_EQ(p.c.FramePicDetails.top, marker.top);
            EXPECT_EQ(p.c.FramePicDetails.width, marker.width);
        } else {
            EXPECT_TRUE(placedAt(p.c.FramePicDetails, k.strip));
            EXPECT_EQ(p.c.Rich_PicDetails.width, k.strip.width);
        }
        EXPECT_TRUE(placedAt(p.c.ImgEdit1, k.picture));
        EXPECT_TRUE(placedAt(p.c.ImgThumbnail1, k.thumbs));
        EXPECT_TRUE(placedAt(p.c.FrameDetails, k.frame));
        EXPECT_EQ(p.c.FrameDetails.visible, k.details);
        EXPECT_EQ(p.c.ImgEdit1.visible, k.view != View::Thumbnail);
        EXPECT_EQ(p.c.FramePicDetails.visible, k.view != View::Thumbnail);
        EXPECT_EQ(p.c.ImgThumbnail1.visible, k.view != View::OnePicture);
        EXPECT_EQ(p.c.ImgThumbnail1_Refresh, k.view != View::OnePicture);
    }
}

// Layouts 3 and 0 are unknown, and the third row has a known layout but no view. The opposite
// visible flags set below show, for the missing view, that visibility is left alone as well.
TEST(WindowLayout, NoViewOrAnUnknownLayoutLeavesThePanesWhereTheyWere)
{
    struct Case {
        qint32 layout;
        View view;
    } cases[] = {{3, View::PictureAndThumbnail}, {0, View::OnePicture}, {2, View::None}};
    for (const Case& k : cases) {
        Pass p;
        p.in.layout = k.layout;
        p.in.view = k.view;
        p.c.ImgEdit1 = {1, 2, 3, 4, false};
        p.c.ImgThumbnail1 = {5, 6, 7, 8, true};
        p.c.FrameDetails = {9, 10, 11, 12, true};
        p.run();
        SCOPED_TRACE(testing::Message() << "layout " << k.layout << " view " << int(k.view));
        EXPECT_TRUE(placedAt(p.c.ImgEdit1, {1, 2, 3, 4}));
        EXPECT_TRUE(placedAt(p.c.ImgThumbnail1, {5, 6, 7, 8}));
        EXPECT_EQ(p.c.FrameDetails.width, 11);  // moved to the content top, size kept
        EXPECT_EQ(p.c.FrameDetails.height, 12);
        if (k.view == View::None) {
            EXPECT_FALSE(p.c.ImgEdit1.visible);
            EXPECT_TRUE(p.c.ImgThumbnail1.visible);
        }
        // The header band still runs.
        EXPECT_EQ(p.c.cboZoom.left, 11200);
    }
}

TEST(WindowLayout, PageDetailFieldsAndSplitterMinimums)
{
    struct Case {
        qint32 layout;
        View view;
        double titleWidth, dateWidth, remarksHeight;
    } cases[] = {
        // A wide pane: the title stops at 80 characters, the date at its format's width.
        {1, View::OnePicture, 8000, 1300, 2000},
        // A narrow one: both end 50 before the pane's right edge.
        {2, View::PictureAndThumbnail, 3962 - 1020, 1300, 2000},
    };
    for (const Case& k : cases) {
        Pass p;
        p.in.layout = k.layout;
        p.in.view = k.view;
        p.run();
        SCOPED_TRACE(testing::Message() << "layout " << k.layout);
        const AlbumWindowControls& c = p.c;
        // Passing the label's own height back leaves that one value unchecked.
        EXPECT_TRUE(placedAt(c.Label_Title, {50, 70, 900, c.Label_Title.height}));
        EXPECT_TRUE(placedAt(c.Txt_Title, {970, 70, k.titleWidth, 250}));
        EXPECT_EQ(c.Txt_Title_MaxLength, 80);
        EXPECT_EQ(c.Label_Date.top, 350);
        EXPECT_EQ(c.Lbl_Date.top, 350);
        EXPECT_EQ(c.Lbl_Date.left, 970);
        EXPECT_EQ(c.Lbl_Date.width, k.dateWidth);
        EXPECT_EQ(c.Label_Remarks.top, 630);
        // The pane is 3508 high in both rows, which would leave 3508 - 845 - 50 = 2613 for the
        // remarks; the expected 2000 is the upper limit.
        EXPECT_TRUE(placedAt(c.Txt_Remarks, {50, 845, c.FrameDetails.width - 100, k.remarksHeight}));
        EXPECT_EQ(c.Txt_Remarks_MaxLength, 250);
        EXPECT_TRUE(placedAt(c.Rich_Details, {1, 1, c.FrameDetails.width, c.FrameDetails.height}));
        EXPECT_EQ(p.m.mlngMinSplitterX, 2644);
        EXPECT_EQ(p.m.mlngMinSplitterY, C + 1670);
    }
}

TEST(WindowLayout, DetailFieldsStayWithinTheirLimitsInSmallPanes)
{
    // Splitters at their floor: a pane 3362 wide and 2308 high.
    Pass p;
    // Wider than the room in the pane, so the date label is cut to 3362 - 970 - 50 = 2342 instead
    // of taking its format's width.
    p.in.albumDateWidth = 3000;
    p.c.LineMoverH.y1 = p.c.LineMoverH.y2 = 3000;
    p.c.LineMoverV.x1 = p.c.LineMoverV.x2 = 3400;
    p.run();
    EXPECT_EQ(p.c.FrameDetails.width, 3362);
    EXPECT_EQ(p.c.FrameDetails.height, 2308);
    // This is 1413, between the floor of 875 and the limit of 2000, so here the pane decides the
    // height.
    EXPECT_EQ(p.c.Txt_Remarks.height, 2308 - 845 - 50);
    // The date label keeps on its right the margin Label_Title keeps on its left; the picture's
    // date label copies it.
    EXPECT_EQ(p.c.Lbl_Date.width, 3362 - 970 - 50);
    EXPECT_EQ(p.c.Lbl_PicDate.width, 3362 - 970 - 50);

    // A tall header leaves a pane 1158 high: the remarks box keeps its 875 floor.
    p.in.toolbar1ButtonHeight = 1480;
    // The toolbar is now 1500 high and the panes start at 1828, which leaves 2986 - 1828 = 1158.
    // Without the floor the remarks box would get 263.
    p.run();
    EXPECT_EQ(p.c.FrameDetails.height, 1158);
    EXPECT_EQ(p.c.Txt_Remarks.height, 875);
}

// Columns follow from the caption width of 1500: the boxes start at 50 + 1500 + 20 = 1570, the
// date caption at 1570 + 2000 + 60 = 3630 and the date at 3630 + 400 + 20 = 4050.
TEST(WindowLayout, PictureDetailStripRowsAndColumns)
{
    Pass p;
    p.run();
    const AlbumWindowControls& c = p.c;
    EXPECT_EQ(c.FramePicDetails.height, 1090);
    EXPECT_EQ(c.Rich_PicDetails.height, 1090);
    EXPECT_EQ(c.Label_PicTitle.top, 70);
    EXPECT_EQ(c.Txt_PicTitle.top, 70);
    EXPECT_EQ(c.Label_PicDate.top, 70);
    EXPECT_EQ(c.Lbl_PicDate.top, 70);
    EXPECT_EQ(c.Label_PicRemarks.top, 390);
    EXPECT_TRUE(placedAt(c.Txt_PicRemarks, {50 + 1500 + 20, 390, 7962 - 1570 - 200, 600}));
    // The wider of the two captions sets the column of the boxes.
    EXPECT_TRUE(placedAt(c.Txt_PicTitle, {1570, 70, 2000, 300}));
    EXPECT_EQ(c.Label_PicDate.left, 1570 + 2000 + 60);
    EXPECT_EQ(c.Lbl_PicDate.left, 3630 + 400 + 20);
    EXPECT_EQ(c.Lbl_PicDate.width, c.Lbl_Date.width);
    EXPECT_EQ(c.Txt_PicTitle_MaxLength, 80);
    EXPECT_EQ(c.Txt_PicRemarks_MaxLength, 250);
}

// Width and height are limited each on its own, so the proportions may change: 40 x 600 becomes 50
// x 500. The limits themselves pass unchanged.
TEST(WindowLayout, ThumbnailSizeIsKeptWithinFiftyAndFiveHundredPixels)
{
    struct Case {
        short w, h, wantW, wantH;
    } cases[] = {{30, 700, 50, 500}, {40, 600, 50, 500}, {82, 50, 82, 50}, {501, 49, 500, 50}, {500, 500, 500, 500}};
    for (const Case& k : cases) {
        short w = k.w, h = k.h;
        Clamp_Thumb_Size(w, h);
        EXPECT_EQ(w, k.wantW) << k.w << "x" << k.h;
        EXPECT_EQ(h, k.wantH) << k.w << "x" << k.h;
    }
}

// The border lines lie just outside the pane, at distances that differ from pane to pane: around
// the picture 4 on the left and 2 on the other sides, around the details 4 on all four, around the
// thumbnails 4 at the sides and 2 above and below.
TEST(WindowLayout, BordersFrameTheVisiblePanesInTheWindowColour)
{
    Pass p;
    p.in.view = View::OnePicture;
    // Coordinates set beforehand show whether the border of a hidden pane is recalculated; after
    // this run they must still be there.
    p.c.LineBorderThumb[0] = {1, 2, 3, 4, true, kBorderHighlight};
    p.run();
    const auto& img = p.c.LineBorderImg;
    // left, top, right, bottom around the strip and the picture below it
    EXPECT_EQ(img[0].x1, 4010);
    EXPECT_EQ(img[0].y1, C - 2);
    EXPECT_EQ(img[0].y2, 7978);
    EXPECT_EQ(img[1].y1, C - 2);
    EXPECT_EQ(img[1].x2, 11978);
    EXPECT_EQ(img[2].x1, 11978);
    EXPECT_EQ(img[3].y1, 7978);
    for (const Line& l : img) {
        EXPECT_TRUE(l.visible);
        EXPECT_EQ(l.color, p.in.backColor);
    }
    const auto& frm = p.c.LineBorderFrm;
    EXPECT_EQ(frm[0].x1, 20);
    EXPECT_EQ(frm[1].y1, C - 4);
    EXPECT_EQ(frm[2].x1, 3990);
    EXPECT_EQ(frm[3].y1, 7976 + 4);
    // The hidden thumbnails keep their old border, hidden, in the design colours.
    EXPECT_EQ(p.c.LineBorderThumb[0].x1, 1);
    EXPECT_EQ(p.c.LineBorderThumb[0].color, kBorderHighlight);
    EXPECT_EQ(p.c.LineBorderThumb[2].color, kBorderShadow);
    for (const Line& l : p.c.LineBorderThumb)
        EXPECT_FALSE(l.visible);

    // The same controls are arranged again, and img still refers to them, so the last check sees
    // the picture's border after this second run.
    p.in.view = View::Thumbnail;
    p.run();
    const auto& th = p.c.LineBorderThumb;
    EXPECT_EQ(th[0].x1, 24 - 4);
    EXPECT_EQ(th[1].y1, 4214 - 2);  // thumbnails below the page details
    EXPECT_EQ(th[2].x1, 11976 + 4);
    EXPECT_EQ(th[3].y1, 7976 + 2);
    EXPECT_TRUE(th[0].visible);
    EXPECT_FALSE(img[0].visible);
}

// Both edges of a band count as inside, and a band answers only while its splitter divides two
// panes on show. Bands also have ends: in layout 1 the vertical one still answers at y 4200 but
// not at 4210, where the horizontal one takes over, and in layout 2 the horizontal band ends
// between x 3985 and 3986.
TEST(WindowLayout, SplitterBandsByLayoutAndView)
{
    // The example window: the vertical band is 3990..4010, the horizontal band 4190..4210.
    struct Case {
        qint32 layout;
        View view;
        bool details;
        double x, y;
        int pointer;
    } cases[] = {
        {1, View::OnePicture, true, 4000, 1000, kPointerDefault},
        {1, View::OnePicture, true, 6000, 4200, kPointerSizeNS},
        {1, View::OnePicture, false, 6000, 4200, kPointerDefault},
        {1, View::Thumbnail, true, 4000, 1000, kPointerSizeWE},
        {1, View::Thumbnail, true, 6000, 4200, kPointerDefault},
        {1, View::Thumbnail, false, 4000, 1000, kPointerDefault},
        {1, View::PictureAndThumbnail, true, 3990, 1000, kPointerSizeWE},
        {1, View::PictureAndThumbnail, true, 4010, 1000, kPointerSizeWE},
        {1, View::PictureAndThumbnail, true, 3989, 1000, kPointerDefault},
        {1, View::PictureAndThumbnail, true, 4011, 1000, kPointerDefault},
        {1, View::PictureAndThumbnail, true, 4000, 4200, kPointerSizeWE},  // west-east is tested first
        {1, View::PictureAndThumbnail, true, 4000, 4210, kPointerSizeNS},
        {1, View::PictureAndThumbnail, true, 6000, 4189, kPointerDefault},
        {1, View::PictureAndThumbnail, true, 6000, 4211, kPointerDefault},
        {1, View::PictureAndThumbnail, false, 4000, 1000, kPointerDefault},
        {1, View::PictureAndThumbnail, false, 6000, 4200, kPointerSizeNS},
        {2, View::OnePicture, true, 4000, 6000, kPointerSizeWE},
        {2, View::OnePicture, false, 4000, 6000, kPointerDefault},
        {2, View::Thumbnail, true, 4000, 6000, kPointerDefault},
        {2, View::Thumbnail, true, 1000, 4200, kPointerSizeNS},
        {2, View::Thumbnail, false, 1000, 4200, kPointerDefault},
        {2, View::PictureAndThumbnail, true, 4000, 6000, kPointerSizeWE},
        {2, View::PictureAndThumbnail, true, 1000, 4190, kPointerSizeNS},
        {2, View::PictureAndThumbnail, true, 3985, 4200, kPointerSizeNS},
        {2, View::PictureAndThumbnail, true, 3986, 4200, kPointerDefault},
        {2, View::PictureAndThumbnail, false, 1000, 4200, kPointerDefault},
        {3, View::PictureAndThumbnail, true, 4000, 6000, kPointerDefault},
    };
    for (const Case& k : cases) {
        Pass p;
        p.in.layout = k.layout;
        p.in.view = k.view;
        p.in.showDetails = k.details;
        p.run();
        EXPECT_EQ(Splitter_Pointer(p.in, p.m, p.c, k.x, k.y), k.pointer)
            << "layout " << k.layout << " view " << int(k.view) << " details " << k.details << " at " << k.x << ","
            << k.y;
    }
}

// The upper limit is the scale minus a reserve: 3800 for X and 2800 for Y in layout 2, 5288 and
// 3500 in layout 1. The upper limit is tried first: at a scale of 7000 it is 1712, below the
// minimum of 2644, so 3000 gives 1712 while 1000 gives 2644.
TEST(WindowLayout, SplitterDragLimits)
{
    struct Case {
        qint32 layout;
        double scale;
        qint32 minimum;
        double to, want;
        bool vertical;
    } cases[] = {
        {2, 9000, 2644, 6000, 5200, true}, {2, 9000, 2644, 1000, 2644, true}, {1, 9000, 2644, 5000, 3712, true},
        {1, 9000, 2644, 1000, 2644, true}, {1, 7000, 2644, 3000, 1712, true}, {1, 7000, 2644, 1000, 2644, true},
        {1, 8000, 2800, 9000, 4500, false}, {1, 8000, 2800, 1000, 2800, false}, {2, 8000, 2800, 9000, 5200, false},
        {2, 8000, 2800, 1000, 2800, false}, {2, 8000, 2800, 4000, 4000, false},
    };
    for (const Case& k : cases) {
        const double got = k.vertical ? Clamp_Splitter_X(k.layout, k.to, k.minimum, k.scale)
                                      : Clamp_Splitter_Y(k.layout, k.to, k.minimum, k.scale);
        EXPECT_EQ(got, k.want) << "layout " << k.layout << (k.vertical ? " X " : " Y ") << k.to;
    }
}

// A press on a band starts the drag and hides the panes, each move limits the line and arranges
// the panes unseen, and the release returns true to say that a new arrangement is due. The test
// then calls run() itself, as MouseUp gets no inputs or metrics to arrange with.
TEST(SplitterDrag, DraggingMovesTheLineBehindHiddenPanesAndEndsWithARelayout)
{
    Pass p;
    p.run();
    SplitterDrag drag;
    int pointer = kPointerDefault;
    // Mode 4 is browsing. The point lies on the vertical band, and the new pointer shape comes
    // back through the last argument.
    drag.MouseDown(4, Qt::LeftButton, 4000, 6000, p.in, p.m, p.c, pointer);
    ASSERT_TRUE(drag.dragging());
    EXPECT_EQ(pointer, kPointerSizeWE);
    EXPECT_TRUE(p.c.LineMoverV.visible);
    EXPECT_FALSE(p.c.ImgEdit1.visible || p.c.FramePicDetails.visible || p.c.ImgThumbnail1.visible
                 || p.c.FrameDetails.visible);

    // At y 300 the mouse is above the panes and off the band; once a drag runs, its x is followed
    // anyway.
    drag.MouseMove(4, 6000, 300, p.in, p.m, p.c, pointer);
    EXPECT_EQ(p.c.LineMoverV.x1, 6000);
    EXPECT_EQ(p.c.LineMoverV.x2, 6000);
    EXPECT_EQ(p.c.ImgThumbnail1.right(), 5986);  // placed behind the line as it moves
    drag.MouseMove(4, 11000, 300, p.in, p.m, p.c, pointer);
    EXPECT_EQ(p.c.LineMoverV.x1, 8200);  // 12000 - 3800
    drag.MouseMove(4, 1000, 300, p.in, p.m, p.c, pointer);
    EXPECT_EQ(p.c.LineMoverV.x1, 3400);  // the minimum 2644, raised to the floor
    // The fraction stays below one half, so the stored position further down is 5000.
    drag.MouseMove(4, 5000.4, 300, p.in, p.m, p.c, pointer);

    EXPECT_TRUE(drag.MouseUp(4, Qt::LeftButton, p.c, pointer));
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(pointer, kPointerDefault);
    EXPECT_FALSE(p.c.LineMoverV.visible);
    p.run();
    EXPECT_TRUE(p.c.ImgEdit1.visible && p.c.ImgThumbnail1.visible && p.c.FrameDetails.visible);
    EXPECT_EQ(p.m.mintPaneLeft, 5014);
    EXPECT_EQ(splitterX(p.c), 5000);
    EXPECT_EQ(splitterY(p.c), 4200);
}

// Only y matters here: the mouse also moves from x 6000 to 7000, yet the vertical line keeps its
// 4000. Its lower end is recalculated, because it stops 14 above the horizontal line.
TEST(SplitterDrag, HorizontalDragInLayoutOne)
{
    Pass p;
    p.in.layout = 1;
    p.run();
    SplitterDrag drag;
    int pointer = kPointerDefault;
    drag.MouseDown(4, Qt::LeftButton, 6000, 4200, p.in, p.m, p.c, pointer);
    ASSERT_TRUE(drag.dragging());
    EXPECT_EQ(pointer, kPointerSizeNS);
    EXPECT_TRUE(p.c.LineMoverH.visible);
    drag.MouseMove(4, 7000, 7000, p.in, p.m, p.c, pointer);
    EXPECT_EQ(p.c.LineMoverH.y1, 4500);  // 8000 - 3500
    EXPECT_EQ(p.c.LineMoverV.y2, 4500 - 14);  // the other line follows
    EXPECT_EQ(p.c.LineMoverV.x1, 4000);
}

// Each row breaks one condition for a drag: the mode in the first three, the button in the fourth,
// the place in the last.
TEST(SplitterDrag, OnlyTheLeftButtonWhileBrowsingStartsADrag)
{
    struct Case {
        short mode;
        Qt::MouseButton button;
        double x, y;
    } cases[] = {
        {0, Qt::LeftButton, 4000, 6000}, {1, Qt::LeftButton, 4000, 6000}, {5, Qt::LeftButton, 4000, 6000},
        {4, Qt::RightButton, 4000, 6000}, {4, Qt::LeftButton, 6000, 6000},  // off any band
    };
    for (const Case& k : cases) {
        Pass p;
        p.run();
        SplitterDrag drag;
        int pointer = 11;
        drag.MouseDown(k.mode, k.button, k.x, k.y, p.in, p.m, p.c, pointer);
        EXPECT_FALSE(drag.dragging()) << "mode " << k.mode << " button " << int(k.button);
        EXPECT_TRUE(p.c.ImgEdit1.visible);
        EXPECT_FALSE(p.c.LineMoverV.visible);
        // Outside browsing the pointer does not follow the bands either.
        drag.MouseMove(k.mode, 4000, 6000, p.in, p.m, p.c, pointer);
        // The two rows in mode 4 start no drag but still get the sizing shape when the mouse
        // passes over the band.
        EXPECT_EQ(pointer, k.mode == 4 ? kPointerSizeWE : 11);
    }
}

// A drag begun with the left button is ended by the right one as well, so the line and the hidden
// panes do not stay in the dragging state until a left release.
TEST(SplitterDrag, AnyButtonReleaseEndsTheDragAndBringsThePanesBack)
{
    Pass p;
    p.run();
    SplitterDrag drag;
    int pointer = kPointerDefault;
    drag.MouseDown(4, Qt::LeftButton, 4000, 6000, p.in, p.m, p.c, pointer);
    drag.MouseMove(4, 6000, 6000, p.in, p.m, p.c, pointer);
    EXPECT_TRUE(drag.MouseUp(4, Qt::RightButton, p.c, pointer));
    EXPECT_FALSE(drag.dragging());
    EXPECT_FALSE(p.c.LineMoverV.visible);
    EXPECT_EQ(pointer, kPointerDefault);

    // A right click off a drag does nothing more; a left click re-lays out and stores again.
    EXPECT_FALSE(drag.MouseUp(4, Qt::RightButton, p.c, pointer));
    EXPECT_TRUE(drag.MouseUp(4, Qt::LeftButton, p.c, pointer));
    // Outside browsing nothing happens at all.
    pointer = 9;
    // In mode 1 even a left release asks for no new arrangement.
    EXPECT_FALSE(drag.MouseUp(1, Qt::LeftButton, p.c, pointer));
    EXPECT_EQ(pointer, 9);
}

// Halves go to the even neighbour: 4000.5 becomes 4000 and 4001.5 becomes 4002, where rounding
// halves up would give 4001 for the first. Other fractions go to the nearest number.
TEST(SplitterDrag, StoredPositionsRoundToEven)
{
    AlbumWindowControls c;
    struct Case {
        double at;
        qint32 want;
    } cases[] = {{4000.5, 4000}, {4001.5, 4002}, {4000.4, 4000}, {4000.6, 4001}};
    for (const Case& k : cases) {
        // One end of each line is set, and the expected results follow from x1 and y1 alone.
        c.LineMoverV.x1 = k.at;
        c.LineMoverH.y1 = k.at;
        EXPECT_EQ(splitterX(c), k.want) << k.at;
        EXPECT_EQ(splitterY(c), k.want) << k.at;
    }
}
