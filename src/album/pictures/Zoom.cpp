/*
 * Changes the picture view first and afterwards copies the resulting zoom into the zoom box and
 * the menu ticks. That order matters, because `showZoom` and `step` read the zoom back from the
 * view and nothing here remembers it. `ZoomMenu` turns percentages and fit codes into menu items,
 * which the free functions then hand to `tickOnly`. The menu commands log a std::exception and
 * drop the steps that remained, while `Apply_Start_Zoom` lets it pass to its caller.
 */
#include "album/pictures/Zoom.h"

#include <cmath>

#include <QAction>
#include <QComboBox>

#include "album/pictures/AlbumMenuActions.h"
#include "album/session/Outcome.h"
#include "platform/imaging/ImageEditView.h"

QList<QAction*> ZoomMenu::tickGroup() const
{
    QList<QAction*> group;
    if (!items)
        return group;
    for (QAction* a : {items->mnuFitHeight, items->mnuFitWidth, items->mnuBestFit, items->mnuActual, items->mnu25,
                       items->mnu50, items->mnu75, items->mnu100, items->mnu200, items->mnu400})
        if (a)
            group << a;
    return group;
}

QAction* ZoomMenu::presetItem(int percent) const
{
    if (!items)
        return nullptr;
    switch (percent) {
    case 25: return items->mnu25;
    case 50: return items->mnu50;
    case 75: return items->mnu75;
    case 100: return items->mnu100;
    case 200: return items->mnu200;
    case 400: return items->mnu400;
    default: return nullptr;
    }
}

QAction* ZoomMenu::fitItem(int code) const
{
    if (!items)
        return nullptr;
    switch (code) {
    case 0: return items->mnuBestFit;
    case 1: return items->mnuFitWidth;
    case 2: return items->mnuFitHeight;
    case 3: return items->mnuActual;
    default: return nullptr;
    }
}

// Unticking comes first because `item` normally belongs to the group and would lose its tick
// otherwise. With nullptr the whole group ends unticked, which is how a zoom without a menu item
// is shown.
void ZoomMenu::tickOnly(QAction* item) const
{
    for (QAction* a : tickGroup())
        a->setChecked(false);
    if (item)
        item->setChecked(true);
}

void ZoomMenu::showZoom(const imaging::ImageEditView& view) const
{
    if (cboZoom)
        cboZoom->setEditText(Zoom_Text(view.Zoom()));
}

// Rounds down, so 133.6 reads "133%" and 99.99 reads "99%".
QString Zoom_Text(double zoom) { return QString::number(qint64(std::floor(zoom))) + QStringLiteral("%"); }

// The pass through float drops the tiny error of the double product: 100 * 1.1 is slightly above
// 110 in double and becomes exactly 110. The same narrowing on the way out brings 110 back to 100,
// so the floor in `Zoom_Text` does not show 99%.
double Zoom_In_Value(double zoom) { return double(float(zoom * kZoomStep)); }
double Zoom_Out_Value(double zoom) { return double(float(zoom / kZoomStep)); }

void Zoom_Preset(imaging::ImageEditView& view, const ZoomMenu& menu, int percent, bool hasPage)
{
    if (!hasPage)
        return;
    try {
        view.SetZoom(percent);
        view.Refresh();
        menu.showZoom(view);
        menu.tickOnly(menu.presetItem(percent));
    } catch (const std::exception& e) {
        Log_Failure("Zoom_Preset", e);
    }
}

void Zoom_Fit(imaging::ImageEditView& view, const ZoomMenu& menu, int code, bool hasPage)
{
    if (!hasPage)
        return;
    try {
        view.FitTo(code);
        view.Refresh();
        // Read after the fit, since the percentage is a result of `FitTo` and not known from the
        // code.
        menu.showZoom(view);
        menu.tickOnly(menu.fitItem(code));
    } catch (const std::exception& e) {
        Log_Failure("Zoom_Fit", e);
    }
}

namespace {

QString step(imaging::ImageEditView& view, const ZoomMenu& menu, bool in)
{
    QString status;
    const double next = in ? Zoom_In_Value(view.Zoom()) : Zoom_Out_Value(view.Zoom());
    // The limits differ at the edge: a step landing on 6554 is refused, one landing on exactly 2
    // is taken. From 5900 a step gives 6490 and goes through; from 6000 it gives 6600 and the view
    // stays at 6000.
    if (in && next >= kMaxZoom) {
        status = QStringLiteral("At maximum zoom");
    } else if (!in && next < kMinZoom) {
        status = QStringLiteral("At minimum zoom");
    } else {
        view.SetZoom(next);
        view.Refresh();
    }
    menu.showZoom(view);
    // A step clears the tick even when it lands on a preset such as 100.
    menu.tickOnly(nullptr);
    return status;
}

}  // namespace

QString Zoom_In(imaging::ImageEditView& view, const ZoomMenu& menu, bool hasPage)
{
    if (!hasPage)
        return {};
    try {
        return step(view, menu, true);
    } catch (const std::exception& e) {
        Log_Failure("Zoom_In", e);
        return {};
    }
}

QString Zoom_Out(imaging::ImageEditView& view, const ZoomMenu& menu, bool hasPage)
{
    if (!hasPage)
        return {};
    try {
        return step(view, menu, false);
    } catch (const std::exception& e) {
        Log_Failure("Zoom_Out", e);
        return {};
    }
}

void Zoom_To_Selection(imaging::ImageEditView& view, const ZoomMenu& menu, bool selectionDrawn, bool hasPage)
{
    if (!hasPage)
        return;
    try {
        if (selectionDrawn)
            view.ZoomToSelection();
        menu.showZoom(view);
        menu.tickOnly(nullptr);
    } catch (const std::exception& e) {
        Log_Failure("Zoom_To_Selection", e);
    }
}

void Zoom_Box_Pick(imaging::ImageEditView& view, const ZoomMenu& menu, int listIndex, bool hasPage)
{
    if (!hasPage || listIndex < 0 || !menu.cboZoom || listIndex >= menu.cboZoom->count())
        return;
    // Matches by caption and not by position, so the list may be reordered freely. A caption other
    // than the six presets, such as "110%", does nothing.
    const QString text = menu.cboZoom->itemText(listIndex);
    for (int percent : {25, 50, 75, 100, 200, 400})
        if (text == QString::number(percent) + QStringLiteral("%")) {
            Zoom_Preset(view, menu, percent, hasPage);
            return;
        }
}

int Start_Zoom_Percent(short zoomVal)
{
    // Narrower than the menu: 25 and 400 have preset items but still give 100 here.
    return (zoomVal == 50 || zoomVal == 75 || zoomVal == 100 || zoomVal == 200) ? zoomVal : 100;
}

void Apply_Start_Zoom(imaging::ImageEditView& view, const ZoomMenu& menu, short zoomType, short zoomVal)
{
    // A fit type wins and `zoomVal` is then ignored. Type 4 or -1 with value 75 sets 75 percent;
    // with value 60 it sets 100.
    if (zoomType >= 0 && zoomType <= 3) {
        view.FitTo(zoomType);
        menu.tickOnly(menu.fitItem(zoomType));
        return;
    }
    const int percent = Start_Zoom_Percent(zoomVal);
    view.SetZoom(percent);
    menu.tickOnly(menu.presetItem(percent));
}
