#pragma once

// Moving the shown picture one place up or down in the page and deleting it. Each change is one
// rewrite of the page's temp TIFF into a new temp file (untouched pictures copied as stored); the
// controls are loaded from it, and only then does it become the page's temp TIFF and the
// per-picture table follow. A failure at any step leaves the old TIFF in place and in the
// controls, the table alone, and says so.
//
// Made by the album window for each command, over the page's PageEdit, the picture controls, its
// PictureSourceWindow (commit and display routines) and its start-zoom display.

#include <functional>

#include <QString>

#include "album/pictures/PictureSources.h"

class PageEdit;

// The picture a move makes of picture `current` of `count`: direction 0 one place up, 1 one
// place down; 0 when the move does nothing (the first picture up, the last one down).
short Shift_Target(short direction, short current, short count);

class PictureOrder {
public:
    PictureOrder(PageEdit& edit, SourceControls controls, PictureSourceWindow& window,
                 std::function<void()> showAtStartZoom);

    // `ShiftPicture`: 0 moves the current picture towards picture 1, 1 towards the last.
    void ShiftPicture(short direction);
    // The Click of `mnuDeletePicture` (and the picture toolbar's "Delete").
    void mnuDeletePicture_Click();
    // Removes the current picture from the page TIFF and selects the picture that followed it
    // (the new last one when the last was removed). The table is the caller's. False after a
    // failure, the TIFF as it was.
    bool Delete_Current_Picture();

    // Fails the named step ("reload": loading the controls after the TIFF was rewritten), for
    // tests of the way back; "" none.
    static void Inject_Failure(const QString& step);

private:
    // Applies `change` to a new copy of the page TIFF, loads the controls from it at `showPage`
    // and makes it the page's temp TIFF. On a failure the old TIFF is back in the controls at the
    // picture shown before, and the result is false.
    bool Change_Page_Tiff(const std::function<void(const QString& tiff)>& change, short showPage);
    void Load_Controls(const QString& tiff, short page);

    PageEdit& page;
    SourceControls c;
    PictureSourceWindow& w;
    std::function<void()> m_showAtStartZoom;
};
