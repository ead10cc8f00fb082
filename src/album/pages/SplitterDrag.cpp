/*
 * Turns mouse presses, moves and releases into a drag of one of the two splitter lines. The press
 * reads the band under the mouse into the window's `pointer`, and while the drag lasts that value
 * alone says which line moves, so the window has to hand it back unchanged with each event. The
 * release resets the pointer and reports whether a new layout is due.
 */
#include "album/pages/SplitterDrag.h"

#include "core/Properties.h"

namespace layout {

namespace {
constexpr short kBrowsing = 4;
}

void SplitterDrag::MouseDown(short mode, Qt::MouseButton button, double x, double y, const LayoutInputs& in,
                             const LayoutMetrics& m, AlbumWindowControls& c, int& pointer)
{
    if (mode != kBrowsing || button != Qt::LeftButton || (in.layout != 1 && in.layout != 2))
        return;
    pointer = Splitter_Pointer(in, m, c, x, y);
    if (pointer == kPointerSizeWE)
        c.LineMoverV.visible = true;
    else if (pointer == kPointerSizeNS)
        c.LineMoverH.visible = true;
    else
        return;
    // Only the dotted line moves while dragging.
    c.ImgEdit1.visible = c.FramePicDetails.visible = c.ImgThumbnail1.visible = c.FrameDetails.visible = false;
    mblnDragging = true;
}

void SplitterDrag::MouseMove(short mode, double x, double y, const LayoutInputs& in, const LayoutMetrics& m,
                             AlbumWindowControls& c, int& pointer)
{
    if (mode != kBrowsing || (in.layout != 1 && in.layout != 2))
        return;
    if (!mblnDragging) {
        pointer = Splitter_Pointer(in, m, c, x, y);
        return;
    }
    // The band is not tested again during a drag, so the mouse may leave it without the line being
    // dropped or the axis changing.
    if (pointer == kPointerSizeWE)
        c.LineMoverV.x1 = c.LineMoverV.x2 = Clamp_Splitter_X(in.layout, x, m.mlngMinSplitterX, in.scaleWidth);
    else if (pointer == kPointerSizeNS)
        c.LineMoverH.y1 = c.LineMoverH.y2 = Clamp_Splitter_Y(in.layout, y, m.mlngMinSplitterY, in.scaleHeight);
    // Places the hidden panes from the moved line but with the pane area of the last
    // Arrange_Window; only the layout after the release recomputes that area.
    Arrange_Layout(in, m, c);
}

bool SplitterDrag::MouseUp(short mode, Qt::MouseButton button, AlbumWindowControls& c, int& pointer)
{
    if (mode != kBrowsing)
        return false;
    pointer = kPointerDefault;
    const bool endedDrag = mblnDragging;
    mblnDragging = false;
    // Another button may end a drag too; the panes must come back either way.
    if (button != Qt::LeftButton && !endedDrag)
        return false;
    // Only the lines are hidden here. The panes hidden by MouseDown come back when the caller acts
    // on the true result.
    c.LineMoverV.visible = c.LineMoverH.visible = false;
    return true;
}

qint32 splitterX(const AlbumWindowControls& c) { return qint32(roundTwips(c.LineMoverV.x1)); }
qint32 splitterY(const AlbumWindowControls& c) { return qint32(roundTwips(c.LineMoverH.y1)); }

bool Store_Splitter_Positions(qint32 x, qint32 y, dao::Database& album)
{
    return Store_Settings({{QStringLiteral("LineMover_Xcord"), x}, {QStringLiteral("LineMoverH_Ycord"), y}}, album,
                          QStringLiteral("VIEW"));
}

}  // namespace layout
