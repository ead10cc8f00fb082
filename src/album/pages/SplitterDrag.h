#pragma once

// Dragging the album window's splitters with the mouse over the window's surface. Works on the
// layout's values: the window passes its mouse events in, then applies the controls, the
// pointer and, when told, lays itself out again and stores the positions.

#include <Qt>

#include "album/pages/WindowLayout.h"

namespace dao {
class Database;
}

namespace layout {

class SplitterDrag {
public:
    bool dragging() const { return mblnDragging; }

    // Left button while browsing (mode 4) on a live band: shows that splitter line, hides the
    // panes and starts the drag. `pointer` is the window's pointer value, set by the band rule.
    void MouseDown(short mode, Qt::MouseButton button, double x, double y, const LayoutInputs& in,
                   const LayoutMetrics& m, AlbumWindowControls& c, int& pointer);
    // While dragging, moves the line within its limits and places the panes behind it; otherwise
    // sets the pointer for the band under it.
    void MouseMove(short mode, double x, double y, const LayoutInputs& in, const LayoutMetrics& m,
                   AlbumWindowControls& c, int& pointer);
    // Ends the drag. True when the window must be laid out again and the positions stored: a
    // left-button release while browsing, and any release that ends a drag.
    bool MouseUp(short mode, Qt::MouseButton button, AlbumWindowControls& c, int& pointer);

private:
    bool mblnDragging = false;
};

// The splitter positions in whole twips (ties to even), as stored.
qint32 splitterX(const AlbumWindowControls& c);
qint32 splitterY(const AlbumWindowControls& c);

// Stores "LineMover_Xcord" and "LineMoverH_Ycord" in the album, both or neither; when they cannot
// be stored a message says so and the result is false.
bool Store_Splitter_Positions(qint32 x, qint32 y, dao::Database& album);

}  // namespace layout
