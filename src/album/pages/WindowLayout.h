#pragma once

// The album window's layout in twips: where the header band, the three panes, the fields inside
// the two detail panes, the splitter lines and the pane borders go, from the window's size and
// view settings. Pure functions over plain values; the window reads its controls into
// `AlbumWindowControls`, runs a pass and applies the result (converting to pixels at the end).

#include <array>

#include <QtGlobal>

namespace layout {

// The ticked item of mnuOnePage, mnuThumbnail, mnuPageThumbnail (at most one is ticked).
enum class View { None, OnePicture, Thumbnail, PictureAndThumbnail };

// A control's place (Left, Top, Width, Height) in twips and whether it shows.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// A line control: its two ends in twips, whether it shows, and its classic colour value.
struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
    qint32 color = 0;
};

// The design colours of the border lines: highlight for the left and top edge, shadow for the
// right and bottom edge.
constexpr qint32 kBorderHighlight = qint32(0x80000014u);
constexpr qint32 kBorderShadow = qint32(0x80000010u);

// Every control the layout reads or places, by the window's names. Children of FrameDetails and
// FramePicDetails are relative to their pane. Sizes the platform decides (toolbar buttons, the
// zoom box's height, auto-sized captions) are read from here as they are.
struct AlbumWindowControls {
    Box Toolbar1, cboZoom, Txt_AlbumTitle, Label_Cord, Toolbar2;
    Box ImgEdit1, ImgThumbnail1, FrameDetails, FramePicDetails;
    Box Label_Title, Txt_Title, Label_Date, Lbl_Date, Label_Remarks, Txt_Remarks, Rich_Details;
    Box Label_PicTitle, Txt_PicTitle, Label_PicDate, Lbl_PicDate, Label_PicRemarks, Txt_PicRemarks,
        Rich_PicDetails;
    int Txt_Title_MaxLength = 0, Txt_Remarks_MaxLength = 0;
    int Txt_PicTitle_MaxLength = 0, Txt_PicRemarks_MaxLength = 0;
    bool ImgThumbnail1_Refresh = false;  // the thumbnails were told to refresh
    Line LineMoverV, LineMoverH;
    std::array<Line, 4> LineBorderImg, LineBorderThumb, LineBorderFrm;  // left, top, right, bottom

    AlbumWindowControls();
};

// What the window knows besides its controls.
struct LayoutInputs {
    double scaleLeft = 0, scaleTop = 0, scaleWidth = 0, scaleHeight = 0;
    qint32 layout = 2;  // the album's Layout
    View view = View::PictureAndThumbnail;
    bool showDetails = true;   // mblnShowDetails
    bool showToolbar2 = true;  // mblnShowToolbar2
    bool largeScreen = false;  // gblnLargeScreen
    double borderWidth = 2;    // LineBorderImg(0).BorderWidth
    double toolbar1ButtonWidth = 0, toolbar1ButtonHeight = 0, toolbar1SeparatorWidth = 0;
    double toolbar2ButtonHeight = 0;
    int pageButtonCount = 0, pageSeparatorCount = 0, pictureButtonCount = 0;
    short albumDateWidth = 2000;  // gintAlbumDate_Width
    qint32 backColor = 0;         // the window's BackColor
};

// The metrics a pass leaves for the splitters and the next pass. 32-bit, so windows wider or
// taller than 32767 twips are laid out like any other.
struct LayoutMetrics {
    qint32 mintGap = 20;
    qint32 mintPaneMargin = 20;
    qint32 mintBorderGap = 4;
    qint32 mintPaneLeft = 0, mintPaneTop = 0, mintPaneWidth = 0, mintPaneHeight = 0;
    qint32 mlngMinSplitterX = 3400;
    qint32 mlngMinSplitterY = 3000;
};

// The splitters never rest left of or above these.
constexpr double kSplitterFloorX = 3400;
constexpr double kSplitterFloorY = 3000;

// Whole twips, ties to the even value.
double roundTwips(double value);

// Thumbnail size limits in pixels, applied to the mirrors before they reach the control.
void Clamp_Thumb_Size(short& widthPixel, short& heightPixel);

// The content top C: below the album title box.
double contentTop(const LayoutMetrics& m, const AlbumWindowControls& c);

// The full pass, in the window's order. Thumbnail settings are the window's (Clamp_Thumb_Size).
void Arrange_Window(const LayoutInputs& in, LayoutMetrics& m, AlbumWindowControls& c);
// Splitter lines and panes of one layout from the pane area of the last full pass; also run on
// every mouse move of a drag. A layout other than 1 or 2 moves nothing.
void Arrange_Layout(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c);
void Arrange_Layout_1(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c);
void Arrange_Layout_2(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c);
void Arrange_Picture_Details_Rows(const LayoutMetrics& m, AlbumWindowControls& c);
void Arrange_Page_Details(const LayoutInputs& in, LayoutMetrics& m, AlbumWindowControls& c);
void Arrange_Picture_Details_Columns(const LayoutMetrics& m, AlbumWindowControls& c);
// Border lines around the visible panes, then Color_Pane_Borders.
void Draw_Pane_Borders(const LayoutInputs& in, const LayoutMetrics& m, AlbumWindowControls& c);
void Color_Pane_Borders(const LayoutInputs& in, AlbumWindowControls& c);

// Pointer values of the window over its surface.
constexpr int kPointerDefault = 0, kPointerSizeNS = 7, kPointerSizeWE = 9;

// The pointer over the window's surface at (x, y): west-east on the live vertical band,
// north-south on the live horizontal band, else default. Layouts other than 1 or 2 give default.
int Splitter_Pointer(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c, double x,
                     double y);
int Splitter_Pointer_Layout_1(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c,
                              double x, double y);
int Splitter_Pointer_Layout_2(const LayoutInputs& in, const LayoutMetrics& m, const AlbumWindowControls& c,
                              double x, double y);

// Drag limits: the lower limit wins first, then the upper one (ScaleWidth - 3800 in layout 2,
// ScaleWidth - 2 x minimum in layout 1; ScaleHeight - minimum in layout 2, ScaleHeight - 3500
// in layout 1).
double Clamp_Splitter_X(qint32 layout, double x, qint32 minSplitterX, double scaleWidth);
double Clamp_Splitter_Y(qint32 layout, double y, qint32 minSplitterY, double scaleHeight);

}  // namespace layout
