/*
 * Turns a chosen Zoom menu item, a pick in the zoom box or a start zoom into a call on the
 * window's picture view. Run looks the item up in two tables, percentages first and then fits,
 * before comparing it with the single items. Menu bundles the tick group and the zoom box afresh
 * for each command, so the object holds nothing but the window's pointers and callbacks, which
 * must be set before a command runs.
 */
#include "album/pages/ZoomCommands.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "album/pictures/PictureDisplay.h"
#include "album/pictures/frm_Dlg.h"

namespace {

using A = AlbumMenuActions;

const std::pair<MenuItem, int> kPresets[] = {{&A::mnu25, 25},   {&A::mnu50, 50},   {&A::mnu75, 75},
                                             {&A::mnu100, 100}, {&A::mnu200, 200}, {&A::mnu400, 400}};
// Best fit has the code 0, so a lookup has to be tested with >= 0; a plain truth test would miss
// it.
const std::pair<MenuItem, int> kFits[] = {{&A::mnuBestFit, 0}, {&A::mnuFitWidth, 1}, {&A::mnuFitHeight, 2}, {&A::mnuActual, 3}};

// The value of `item` in a table; -1 for none.
template <typename Table>
int valueOf(const Table& table, MenuItem item)
{
    const auto it = std::find_if(std::begin(table), std::end(table), [item](const auto& e) { return e.first == item; });
    return it == std::end(table) ? -1 : it->second;
}

}  // namespace

ZoomCommands::ZoomCommands(Window window) : w(std::move(window)) {}

const std::array<MenuItem, 14>& ZoomCommands::Items()
{
    // Static, because callers receive a reference that must stay valid after the return.
    static const std::array<MenuItem, 14> items = {&A::mnu25,      &A::mnu50,          &A::mnu75,       &A::mnu100,
                                                   &A::mnu200,     &A::mnu400,         &A::mnuBestFit,  &A::mnuFitWidth,
                                                   &A::mnuFitHeight, &A::mnuActual,    &A::mnuZoomIn,   &A::mnuZoomOut,
                                                   &A::mnuZoomToSelection, &A::mnuCustom};
    return items;
}

ZoomMenu ZoomCommands::Menu() const
{
    ZoomMenu m;
    m.items = w.items;
    m.cboZoom = w.cboZoom;
    return m;
}

void ZoomCommands::Run(MenuItem item)
{
    imaging::ImageEditView& view = *w.view;
    const bool hasPage = w.hasPage();
    const ZoomMenu menu = Menu();
    // For example, mnu75 finds 75 here and goes to Zoom_Preset, while mnuFitWidth gets -1 here and
    // then 1 from kFits.
    if (const int percent = valueOf(kPresets, item); percent >= 0) {
        Zoom_Preset(view, menu, percent, hasPage);
    } else if (const int fit = valueOf(kFits, item); fit >= 0) {
        Zoom_Fit(view, menu, fit, hasPage);
    } else if (item == &A::mnuZoomIn || item == &A::mnuZoomOut) {
        const QString status = item == &A::mnuZoomIn ? Zoom_In(view, menu, hasPage) : Zoom_Out(view, menu, hasPage);
        // An empty status leaves the panel's present text standing.
        if (!status.isEmpty())
            w.setComments(status);
    } else if (item == &A::mnuZoomToSelection) {
        Zoom_To_Selection(view, menu, w.selectionDrawn(), hasPage);
    } else if (item == &A::mnuCustom && hasPage) {
        frm_Dlg dialog(view, w.dialogParent);
        dialog.exec();
        // Runs however the dialog was closed, since the result of exec is not consulted.
        menu.showZoom(view);
    }
}

void ZoomCommands::Box_Pick(int index)
{
    Zoom_Box_Pick(*w.view, Menu(), index, w.hasPage());
}

void ZoomCommands::Show_At_Start_Zoom(short zoomType, short zoomVal)
{
    ::Show_Picture_At_Start_Zoom(*w.view, Menu(), zoomType, zoomVal);
}
