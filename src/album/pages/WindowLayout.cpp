/*
 * Works out where the album window's controls, splitter lines and pane borders go, as plain
 * numbers in twips that the window applies afterwards. Arrange_Window is the full pass: it sets
 * the metrics, then places the header, the pane area, the panes, their fields and the borders,
 * each step reading boxes placed before it. The splitter lines are both input and output: their
 * positions divide the panes, and their ends are redrawn to fit the view. During a drag
 * Arrange_Layout runs alone on the metrics of the last full pass, and the Splitter_Pointer and
 * Clamp_Splitter functions answer the mouse from the same values.
 */
#include "album/pages/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

bool showsPicture(View v) { return v == View::OnePicture || v == View::PictureAndThumbnail; }

void setLine(Line& line, double x1, double y1, double x2, double y2)
{
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
}

// Applies the lower floors only, moving both ends so that a line stays straight. The upper limits
// belong to the Clamp_Splitter functions.
void raiseSplitters(AlbumWindowControls& c)
{
    if (c.LineMoverV.x1 < kSplitterFloorX)
        c.LineMoverV.x1 = c.LineMoverV.x2 = kSplitterFloorX;
    if (c.LineMoverH.y1 < kSplitterFloorY)
        c.LineMoverH.y1 = c.LineMoverH.y2 = kSplitterFloorY;
}

// The pane area and the values both layouts place from.
struct Frame {
    // M is the pane margin, B the border gap, C the top of the content, X and Y the splitter
    // positions, and PL, PT, PW and PH the pane area's left, top, width and height.
    double M, B, C, X, Y, PL, PT, PW, PH;
    double PR() const { return PL + PW; }
    double PB() const { return PT + PH; }
    // Half the margin and a border gap lie on each side of a splitter: with X 3000, M 20 and B 30,
    // panes end at 2960 and start again at 3040.
    double beforeX() const { return X - M / 2 - B; }  // edge of a pane left of the vertical splitter
    double afterX() const { return X + M / 2 + B; }
    double aboveY() const { return Y - M / 2 - B; }
    double belowY() const { return Y + M / 2 + B; }
};

// Reads the album title's box and the splitters as they are now, so call it only after the title
// is placed and the splitters are raised.
Frame frameOf(const LayoutMetrics& m, const AlbumWindowControls& c)
{
    Frame f;
    f.M = m.mintPaneMargin;
    f.B = m.mintBorderGap;
    f.C = contentTop(m, c);
    f.X = c.LineMoverV.x1;
    f.Y = c.LineMoverH.y1;
    f.PL = m.mintPaneLeft;
    f.PT = m.mintPaneTop;
    f.PW = m.mintPaneWidth;
    f.PH = m.mintPaneHeight;
    return f;
}

// Leaves the heights alone; Arrange_Picture_Details_Rows has set them before.
void placeStrip(AlbumWindowControls& c, double left, double top, double width)
{
    c.FramePicDetails.left = left;
    c.FramePicDetails.top = top;
    c.FramePicDetails.width = width;
    c.Rich_PicDetails.left = 1;
    c.Rich_PicDetails.top = 1;
    c.Rich_PicDetails.width = width;
}

// The picture starts at the strip's bottom.
void placePicture(AlbumWindowControls& c, double left, double width, double height)
{
    // Call placeStrip first, because the picture's top is read from the strip's box.
    c.ImgEdit1.left = left;
    c.ImgEdit1.top = c.FramePicDetails.bottom();
    c.ImgEdit1.width = width;
    c.ImgEdit1.height = height;
}

void placeBetween(Box& box, double left, double right, double top, double bottom)
{
    box.left = left;
    box.top = top;
    box.width = right - left;
    box.height = bottom - top;
}

// The order left, top, right, bottom matters: the constructor gives the first two the highlight
// colour and the last two the shadow colour.
void frameLines(std::array<Line, 4>& lines, double left, double top, double right, double bottom)
{
    setLine(lines[0], left, top, left, bottom);
    setLine(lines[1], left, top, right, top);
    setLine(lines[2], right, top, right, bottom);
    setLine(lines[3], left, bottom, right, bottom);
}

void showLines(std::array<Line, 4>& lines, bool visible)
{
    for (Line& l : lines)
        l.visible = visible;
}

void colorLines(std::array<Line, 4>& lines, qint32 color)
{
    for (Line& l : lines)
        l.color = color;
}

qint32 whole(double v) { return qint32(roundTwips(v)); }

}  // namespace

AlbumWindowControls::AlbumWindowControls()
{
    // These two sizes are not set by the layout but feed it: the height spaces the rows of the
    // picture details, the width their columns.
    Txt_PicTitle.height = 300;
    Label_PicTitle.width = 1350;
    LineMoverV.visible = LineMoverH.visible = false;
    for (auto* lines : {&LineBorderImg, &LineBorderThumb, &LineBorderFrm}) {
        for (int i = 0; i < 4; ++i)
            (*lines)[size_t(i)].color = i < 2 ? kBorderHighlight : kBorderShadow;
    }
}

// In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
double roundTwips(double value) { return std::nearbyint(value); }

void Clamp_Thumb_Size(short& widthPixel, short& heightPixel)
{
    widthPixel = std::clamp<short>(widthPixel, 50, 500);
    heightPixel = std::clamp<short>(heightPixel, 50, 500);
}

double contentTop(const LayoutMetrics& m, const AlbumWindowControls& c)
{
    return c.Txt_AlbumTitle.top + c.Txt_AlbumTitle.height + m.mintPaneMargin + m.mintBorderGap;
}

void Arrange_Window(const LayoutInputs& in, LayoutMetrics& m, AlbumWindowControls& c)
{
    // Provisional only; Draw_Pane_Borders decides each border's visibility at the end of the pass.
    for (auto* lines : {&c.LineBorderImg, &c.LineBorderThumb, &c.LineBorderFrm})
        showLines(*lines, true);

    // The metrics come first because everything below, contentTop and frameOf included, reads
    // them.
    m.mintGap = 20;
    m.mintPaneMargin = 20;
    m.mintBorderGap = whole(2 * in.borderWidth);
    const double M = m.mintPaneMargin;
    const double B = m.mintBorderGap;

    // Header band: page toolbar at the origin, zoom box and picture toolbar at the right edge.
    c.Toolbar1.top = in.scaleTop;
    c.Toolbar1.left = in.scaleLeft;
    c.Toolbar1.width = in.toolbar1ButtonWidth * in.pageButtonCount + in.pageSeparatorCount * in.toolbar1SeparatorWidth;
    c.Toolbar1.height = in.toolbar1ButtonHeight + 20;
    const double T = c.Toolbar1.height;

    c.cboZoom.width = in.largeScreen ? 1000 : 800;
    // Centres the zoom box in the height of the page toolbar.
    c.cboZoom.top = c.Toolbar1.top + (T - c.cboZoom.height) / 2;
    c.cboZoom.left = in.scaleWidth - c.cboZoom.width;
    c.cboZoom.visible = true;

    c.Txt_AlbumTitle.top = c.Toolbar1.top + T + B;
    c.Txt_AlbumTitle.left = in.scaleLeft + M;
    c.Txt_AlbumTitle.width = in.scaleWidth - c.cboZoom.width - 2.5 * M;
    c.Txt_AlbumTitle.height = 300;

    c.Label_Cord.top = c.Toolbar1.top + T + M + B;
    c.Label_Cord.width = c.cboZoom.width;
    c.Label_Cord.left = in.scaleWidth - c.Label_Cord.width;

    c.Toolbar2.top = c.Txt_AlbumTitle.top;
    c.Toolbar2.width = c.cboZoom.width;
    c.Toolbar2.left = in.scaleWidth - c.Toolbar2.width;
    // Two buttons to a row and one row to spare: 6 buttons give 6 / 2 + 1 = 4 button heights.
    c.Toolbar2.height = in.toolbar2ButtonHeight * (in.pictureButtonCount / 2 + 1);
    c.Toolbar2.visible = in.showToolbar2;

    // Has to run before the panes are placed, since both layouts take the strip's height from
    // here.
    Arrange_Picture_Details_Rows(m, c);

    // Raised before X and Y are read below, so that the pane area and the lines agree.
    raiseSplitters(c);

    if (in.layout == 1 || in.layout == 2) {
        // The panes end at the picture toolbar when it shows, otherwise at the window's right
        // edge.
        const double R = in.showToolbar2 ? c.Toolbar2.left : in.scaleWidth;
        const double X = c.LineMoverV.x1;
        const double Y = c.LineMoverH.y1;
        // In layout 1 the pane area lies below the horizontal splitter across the window; in
        // layout 2 it lies right of the vertical splitter, from the content's top down.
        const double PL = in.layout == 1 ? M + B : X + M / 2 + B;
        const double PT = in.layout == 1 ? Y + M / 2 + B : contentTop(m, c);
        m.mintPaneLeft = whole(PL);
        m.mintPaneTop = whole(PT);
        // Uses the rounded left, so the right edge comes out as planned: with R 12000, left 50, M
        // 20 and B 30 the width is 11900 and the area ends at 11950.
        m.mintPaneWidth = whole(R - m.mintPaneLeft - M - B);
        // Never lower than 100, however small the window.
        m.mintPaneHeight = whole(std::max(100.0, in.scaleHeight - m.mintPaneTop - M - B));
        Arrange_Layout(in, m, c);
    }

    // Hidden but still in use: their positions keep dividing the panes, and the lines show only
    // during a drag.
    c.LineMoverV.visible = false;
    c.LineMoverH.visible = false;

    // View::None changes no visibility, so the panes stay as they were.
    switch (in.view) {
    case View::OnePicture:
        c.ImgThumbnail1.visible = false;
        c.ImgEdit1.visible = c.FramePicDetails.visible = true;
        break;
    case View::Thumbnail:
        c.ImgEdit1.visible = c.FramePicDetails.visible = false;
        c.ImgThumbnail1.visible = true;
        c.ImgThumbnail1_Refresh = true;
        break;
    case View::PictureAndThumbnail:
        c.ImgThumbnail1.visible = true;
        c.ImgThumbnail1_Refresh = true;
        c.ImgEdit1.visible = c.FramePicDetails.visible = true;
        break;
    case View::None:
        break;
    }

    // The order counts: the picture's date takes its width from the page's date, and the borders
    // are drawn round the final boxes.
    Arrange_Page_Details(in, m, c);
    Arrange_Picture_Details_Columns(m, c);
    Draw_Pane_Borders(in, m, c);
}

// Any other layout number moves nothing.
void Arrange_Layout(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c)
{
    if (in.layout == 1)
        Arrange_Layout_1(in, m, c);
    else if (in.layout == 2)
        Arrange_Layout_2(in, m, c);
}

// Picture below the horizontal splitter at full width; above it the page details on the left and
// the thumbnails on the right of the vertical splitter.
void Arrange_Layout_1(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c)
{
    raiseSplitters(c);
    const Frame f = frameOf(m, c);
    const double stripH = c.FramePicDetails.height;

    // The vertical line stops above a picture, which spans the whole width, and otherwise runs to
    // the bottom.
    setLine(c.LineMoverV, f.X, f.C, f.X, showsPicture(in.view) ? f.aboveY() : f.PB());
    setLine(c.LineMoverH, f.M + f.B, f.Y, f.PR(), f.Y);

    switch (in.view) {
    case View::OnePicture:
        if (in.showDetails) {
            placeStrip(c, f.PL, f.PT, f.PW - f.M / 2);
            placePicture(c, f.PL, f.PW, f.PH - stripH);
        } else {
            // Without page details nothing stands above the picture, so strip and picture start at
            // the content's top instead of the pane area's, and the height is measured up from the
            // same bottom edge.
            placeStrip(c, f.PL, f.C, f.PW - f.M / 2);
            placePicture(c, f.PL, f.PW, f.PB() - c.FramePicDetails.bottom());
        }
        break;
    case View::Thumbnail:
        // The thumbnails keep right of the vertical splitter only while the details need the left
        // side.
        if (in.showDetails)
            placeBetween(c.ImgThumbnail1, f.afterX(), f.PR(), f.C, f.PB());
        else
            placeBetween(c.ImgThumbnail1, f.PL, f.PR(), f.C, f.PB());
        break;
    case View::PictureAndThumbnail:
        placeStrip(c, f.PL, f.PT, f.PW - f.M / 2);
        // The picture starts `stripH` below PT, so this height ends it exactly at the pane area's
        // bottom.
        placePicture(c, f.PL, f.PW, f.PH - stripH);
        placeBetween(c.ImgThumbnail1, in.showDetails ? f.afterX() : f.PL, f.PR(), f.C, f.aboveY());
        break;
    case View::None:
        break;
    }
}

// Picture right of the vertical splitter at full height; on its left the page details above and
// the thumbnails below the horizontal splitter.
void Arrange_Layout_2(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c)
{
    raiseSplitters(c);
    const Frame f = frameOf(m, c);
    const double stripH = c.FramePicDetails.height;

    setLine(c.LineMoverV, f.X, f.C, f.X, f.PB());
    // Mirrors layout 1: here the horizontal line stops short of the picture.
    setLine(c.LineMoverH, f.M + f.B, f.Y, showsPicture(in.view) ? f.beforeX() : f.PR(), f.Y);

    switch (in.view) {
    case View::OnePicture:
        if (in.showDetails) {
            placeStrip(c, f.PL, f.C, f.PW);
            placePicture(c, f.PL, f.PW, f.PB() - c.FramePicDetails.bottom());
        } else {
            // With no details beside it, a lone picture also takes the left column, while its
            // right edge stays where it was.
            const double left = f.M + f.B;
            placeStrip(c, left, f.C, f.PR() - left);
            placePicture(c, left, f.PR() - left, f.PB() - c.FramePicDetails.bottom());
        }
        break;
    case View::Thumbnail:
        // Without a picture the thumbnails take the full width, below the splitter if the details
        // show and from the content's top if not.
        placeBetween(c.ImgThumbnail1, f.M + f.B, f.PR(), in.showDetails ? f.belowY() : f.C, f.PB());
        break;
    case View::PictureAndThumbnail:
        placeStrip(c, f.PL, f.PT, f.PW);
        placePicture(c, f.PL, f.PW, f.PH - stripH);
        placeBetween(c.ImgThumbnail1, f.M + f.B, f.beforeX(), in.showDetails ? f.belowY() : f.C, f.PB());
        break;
    case View::None:
        break;
    }
}

void Arrange_Picture_Details_Rows(const LayoutMetrics& m, AlbumWindowControls& c)
{
    const double G = m.mintGap;
    c.Label_PicTitle.top = 70;
    c.Txt_PicTitle.top = c.Label_PicDate.top = c.Lbl_PicDate.top = c.Label_PicTitle.top;
    c.Label_PicRemarks.top = c.Txt_PicTitle.top + c.Txt_PicTitle.height + G;
    c.Txt_PicRemarks.top = c.Label_PicRemarks.top;
    c.Txt_PicRemarks.height = 2 * c.Txt_PicTitle.height;
    // With a title height of 300 and a gap of 20, the remarks start at 70 + 300 + 20 = 390, are
    // 600 high, and the strip becomes 390 + 600 + 100 = 1090.
    c.FramePicDetails.height = c.Txt_PicRemarks.top + c.Txt_PicRemarks.height + 5 * G;
    c.Rich_PicDetails.top = 1;
    c.Rich_PicDetails.left = 1;
    c.Rich_PicDetails.height = c.FramePicDetails.height;
}

void Arrange_Page_Details(const LayoutInputs& in, LayoutMetrics& m, AlbumWindowControls& c)
{
    const double G = m.mintGap;
    const Frame f = frameOf(m, c);
    Box& pane = c.FrameDetails;
    pane.top = f.C;
    pane.left = f.M + f.B;

    // Sized whether or not it shows.
    double right = pane.right(), bottom = pane.bottom();
    // With another layout number, or View::None, the pane keeps its former width and height.
    bool sized = in.layout == 1 || in.layout == 2;
    // The details get the space the view leaves free: one picture leaves the band above it in
    // layout 1 and the column beside it in layout 2, thumbnails alone the reverse, and both
    // together only the upper left corner.
    switch (in.view) {
    case View::OnePicture:
        right = in.layout == 1 ? f.PR() : f.beforeX();
        bottom = in.layout == 1 ? f.aboveY() : f.PB();
        break;
    case View::Thumbnail:
        right = in.layout == 1 ? f.beforeX() : f.PR();
        bottom = in.layout == 1 ? f.PB() : f.aboveY();
        break;
    case View::PictureAndThumbnail:
        right = f.beforeX();
        bottom = f.aboveY();
        break;
    case View::None:
        sized = false;
        break;
    }
    if (sized) {
        pane.width = right - pane.left;
        pane.height = bottom - pane.top;
    }
    pane.visible = in.showDetails;
    c.Rich_Details = {1, 1, pane.width, pane.height, c.Rich_Details.visible};

    c.Label_Title.top = 70;
    c.Label_Title.left = 50;
    c.Label_Title.width = 900;

    c.Txt_Title.top = c.Label_Title.top;
    c.Txt_Title.left = c.Label_Title.left + c.Label_Title.width + G;
    c.Txt_Title_MaxLength = 80;
    // At most 100 twips for each of the 80 characters: in a pane 5000 wide the title gets 5000 -
    // 970 - 50 = 3980, and it stops growing at 8000.
    c.Txt_Title.width = std::min(pane.width - c.Txt_Title.left - c.Label_Title.left, c.Txt_Title_MaxLength * 100.0);
    c.Txt_Title.height = 250;

    // The least splitter positions a drag may reach, leaving room for the fields: the height is
    // the pane's top + 70 + 1500 + 100 with a gap of 20. They are known only once the title is
    // placed.
    m.mlngMinSplitterY = qint32(roundTwips(pane.top + c.Txt_Title.top + 6 * c.Txt_Title.height + 5 * G));
    // With the pane's left at 50 this is 50 + 970 + 1600 + 50 = 2670.
    m.mlngMinSplitterX = qint32(roundTwips(pane.left + c.Txt_Title.left + 1600 + c.Label_Title.left));

    c.Label_Date.top = c.Txt_Title.top + c.Txt_Title.height + 1.5 * G;
    c.Label_Date.left = c.Label_Title.left;
    c.Label_Date.width = c.Label_Title.width;

    c.Lbl_Date.top = c.Label_Date.top;
    c.Lbl_Date.left = c.Label_Date.left + c.Label_Date.width + G;
    c.Lbl_Date.width = std::min(pane.width - c.Lbl_Date.left - c.Label_Title.left, double(in.albumDateWidth));

    c.Label_Remarks.top = c.Label_Date.top + c.Txt_Title.height + 1.5 * G;
    c.Label_Remarks.left = c.Label_Title.left;

    c.Txt_Remarks.top = c.Label_Remarks.top + c.Label_Remarks.height + G;
    c.Txt_Remarks.left = c.Label_Title.left;
    c.Txt_Remarks_MaxLength = 250;
    c.Txt_Remarks.width = pane.width - 2 * c.Txt_Remarks.left;
    // Takes what is left of the pane, then holds it between 3.5 title heights (875) and 2000: a
    // rest of 2250 becomes 2000.
    double h = (pane.height - c.Txt_Remarks.top) - 2.5 * G;
    if (h < 3.5 * c.Txt_Title.height)
        h = 3.5 * c.Txt_Title.height;
    if (h > 2000)
        h = 2000;
    c.Txt_Remarks.height = h;
}

void Arrange_Picture_Details_Columns(const LayoutMetrics& m, AlbumWindowControls& c)
{
    const double G = m.mintGap;
    // The wider label sets the column, so that the title and remarks boxes start at the same left
    // edge.
    const double w = std::max(c.Label_PicTitle.width, c.Label_PicRemarks.width);

    c.Label_PicTitle.left = 50;
    c.Txt_PicTitle.left = 50 + w + G;
    c.Txt_PicTitle_MaxLength = 80;
    c.Txt_PicTitle.width = 2000;

    c.Label_PicDate.left = c.Txt_PicTitle.left + c.Txt_PicTitle.width + 3 * G;
    c.Lbl_PicDate.left = c.Label_PicDate.left + c.Label_PicDate.width + G;
    // Needs Arrange_Page_Details to have run, or the width is that of the previous layout.
    c.Lbl_PicDate.width = c.Lbl_Date.width;

    c.Label_PicRemarks.left = c.Label_PicTitle.left;
    c.Txt_PicRemarks.left = c.Label_PicRemarks.left + w + G;
    c.Txt_PicRemarks_MaxLength = 250;
    // Follows the strip's width, which the layout functions set earlier in the pass.
    c.Txt_PicRemarks.width = c.FramePicDetails.width - c.Txt_PicRemarks.left - 10 * G;
}

// Frames each visible pane just outside its box. The lines of a hidden pane keep their old ends,
// and a pane still visible under View::None keeps its border.
void Draw_Pane_Borders(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c)
{
    const double B = m.mintBorderGap;

    if (c.ImgEdit1.visible)
        frameLines(c.LineBorderImg, c.ImgEdit1.left - B, c.FramePicDetails.top - B / 2, c.ImgEdit1.right() + B / 2,
                   c.ImgEdit1.bottom() + B / 2);
    showLines(c.LineBorderImg, c.ImgEdit1.visible || showsPicture(in.view));

    const Box& t = c.ImgThumbnail1;
    if (t.visible)
        frameLines(c.LineBorderThumb, t.left - B, t.top - B / 2, t.right() + B, t.bottom() + B / 2);
    showLines(c.LineBorderThumb,
              t.visible || in.view == View::Thumbnail || in.view == View::PictureAndThumbnail);

    const Box& d = c.FrameDetails;
    if (d.visible)
        frameLines(c.LineBorderFrm, d.left - B, d.top - B, d.right() + B, d.bottom() + B);
    showLines(c.LineBorderFrm, d.visible || in.showDetails);

    Color_Pane_Borders(in, c);
}

// Paints the borders of visible panes in the background colour, replacing the highlight and shadow
// of the constructor; those of hidden panes keep their colour.
void Color_Pane_Borders(const LayoutInputs& in, AlbumWindowControls& c)
{
    if (c.ImgEdit1.visible)
        colorLines(c.LineBorderImg, in.backColor);
    if (c.ImgThumbnail1.visible)
        colorLines(c.LineBorderThumb, in.backColor);
    if (c.FrameDetails.visible)
        colorLines(c.LineBorderFrm, in.backColor);
}

int Splitter_Pointer(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c, double x, double y)
{
    if (in.layout == 1)
        return Splitter_Pointer_Layout_1(in, m, c, x, y);
    if (in.layout == 2)
        return Splitter_Pointer_Layout_2(in, m, c, x, y);
    return kPointerDefault;
}

// A band is live only where its splitter parts two panes on show. The vertical one needs the
// details beside the thumbnails and, when a picture shows too, ends above it.
int Splitter_Pointer_Layout_1(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c,
                              double x, double y)
{
    const double M = m.mintPaneMargin, B = m.mintBorderGap;
    const double X = c.LineMoverV.x1;
    const double top = m.mintPaneTop;
    if (X - M / 2 <= x && x <= X + M / 2 && in.showDetails
        && (in.view == View::Thumbnail || (in.view == View::PictureAndThumbnail && y < top - B)))
        return kPointerSizeWE;
    // The pane area's top is Y + M / 2 + B, so this is the margin round the splitter: with Y 4000,
    // M 20 and B 30 the top is 4040 and the band runs from 3990 to 4010.
    if (top - B - M <= y && y <= top - B
        && ((in.view == View::OnePicture && in.showDetails) || in.view == View::PictureAndThumbnail))
        return kPointerSizeNS;
    return kPointerDefault;
}

// The same rule turned round: the vertical band lies left of the pane area, and the horizontal one
// is found from the thumbnails' top, which sits just below the splitter while the details show.
int Splitter_Pointer_Layout_2(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c,
                              double x, double y)
{
    const double M = m.mintPaneMargin, B = m.mintBorderGap;
    const double left = m.mintPaneLeft;
    if (left - B - M <= x && x <= left - B
        && ((in.view == View::OnePicture && in.showDetails) || in.view == View::PictureAndThumbnail))
        return kPointerSizeWE;
    const double T = c.ImgThumbnail1.top;
    // With a picture on show, `left - 2 * B - M` is the right edge of the left column, so the band
    // ends where the thumbnails do.
    if (T - M - B <= y && y <= T - B && in.showDetails
        && (in.view == View::Thumbnail || (in.view == View::PictureAndThumbnail && x < left - 2 * B - M)))
        return kPointerSizeNS;
    return kPointerDefault;
}

double Clamp_Splitter_X(qint32 layout, double x, qint32 minSplitterX, double scaleWidth)
{
    // Layout 2 keeps 3800 on the right for the picture, layout 1 twice the minimum: with a width
    // of 12000 and a minimum of 2670 the upper limits are 8200 and 6660.
    const double upper = scaleWidth - (layout == 2 ? 3800.0 : 2.0 * minSplitterX);
    // Tested first, so the minimum wins in a window too narrow for both limits.
    if (x < minSplitterX)
        return minSplitterX;
    if (x > upper)
        return upper;
    return x;
}

double Clamp_Splitter_Y(qint32 layout, double y, qint32 minSplitterY, double scaleHeight)
{
    // Layout 1 keeps 3500 below the line for the picture, layout 2 the minimum again for the
    // thumbnails: a height of 9000 and a minimum of 2600 give 5500 and 6400. The minimum wins here
    // too.
    const double upper = scaleHeight - (layout == 2 ? double(minSplitterY) : 3500.0);
    if (y < minSplitterY)
        return minSplitterY;
    if (y > upper)
        return upper;
    return y;
}

}  // namespace layout
