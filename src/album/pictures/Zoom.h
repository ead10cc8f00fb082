#pragma once

// The zoom of the album window's picture: the Zoom menu's presets, fits and steps, zoom to
// selection, the zoom box, and the default zoom applied whenever a picture is shown. The zoom
// lives in the picture view; the menu ticks and the zoom box only show it. The window owns the
// actions and the box and passes them here.

#include <QList>
#include <QString>

class QAction;
class QComboBox;
struct AlbumMenuActions;

namespace imaging {
class ImageEditView;
}

// Limits and step of the zoom, in percent.
constexpr double kZoomStep = 1.1;
constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 6554;

// The Zoom menu's tick group and the zoom box, from the window's menu items. Missing items are
// skipped.
struct ZoomMenu {
    const AlbumMenuActions* items = nullptr;
    QComboBox* cboZoom = nullptr;

    QList<QAction*> tickGroup() const;
    // The preset item of a percentage (25 to 400), or nullptr.
    QAction* presetItem(int percent) const;
    // The fit item of a fit code (0 best fit, 1 width, 2 height, 3 actual size), or nullptr.
    QAction* fitItem(int code) const;
    // Unticks the group, then ticks `item` when given.
    void tickOnly(QAction* item) const;
    // The zoom box shows the view's zoom.
    void showZoom(const imaging::ImageEditView& view) const;
};

// The whole-number part of the zoom followed by "%".
QString Zoom_Text(double zoom);

// The zoom a step in or out would give (single precision, as the view takes it).
double Zoom_In_Value(double zoom);
double Zoom_Out_Value(double zoom);

// The commands of the Zoom menu, the zoom box and the zoom buttons. Each does nothing while no
// page is shown (`hasPage` false) and ends silently when the view fails.
void Zoom_Preset(imaging::ImageEditView& view, const ZoomMenu& menu, int percent, bool hasPage);
void Zoom_Fit(imaging::ImageEditView& view, const ZoomMenu& menu, int code, bool hasPage);
// Return the text for the status panel "Comments": "At maximum zoom" / "At minimum zoom" when
// refused, else "".
QString Zoom_In(imaging::ImageEditView& view, const ZoomMenu& menu, bool hasPage);
QString Zoom_Out(imaging::ImageEditView& view, const ZoomMenu& menu, bool hasPage);
void Zoom_To_Selection(imaging::ImageEditView& view, const ZoomMenu& menu, bool selectionDrawn, bool hasPage);
// A pick in the zoom box: its item's text runs the preset of that caption.
void Zoom_Box_Pick(imaging::ImageEditView& view, const ZoomMenu& menu, int listIndex, bool hasPage);

// The percentage a start zoom value stands for: 50, 75, 100 or 200, anything else 100.
int Start_Zoom_Percent(short zoomVal);
// Sets the default zoom (`Start_Zoom_Type`, `Start_Zoom_Val`) on the view and ticks its item,
// without drawing: 0 to 3 a fit, otherwise 50, 75, 100 or 200 percent, and 100 for any other value.
void Apply_Start_Zoom(imaging::ImageEditView& view, const ZoomMenu& menu, short zoomType, short zoomVal);
