/*
 * Carries out the View menu's choices in a fixed order: store in the album, tick the items, update
 * the settings and flags, then call the window back to lay out. The ticks are also state, since
 * Current_View reads the view from them, so they must be right before the layout runs. When the
 * store fails, the ticks are set again from the values still in force.
 */
#include "album/pages/ViewCommands.h"

#include <QAction>

#include "core/Properties.h"
#include "core/moduleConstants.h"

using layout::View;

namespace {

using A = AlbumMenuActions;

// An item the window did not supply counts as not ticked.
bool ticked(const AlbumMenuActions& items, MenuItem item)
{
    const QAction* a = items.*item;
    return a && a->isChecked();
}

void tick(const AlbumMenuActions& items, MenuItem item, bool on)
{
    // A QAction holds a tick only while it is checkable, hence this order.
    if (QAction* a = items.*item) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// Callbacks are optional; an empty one is skipped.
void run(const std::function<void()>& f)
{
    if (f)
        f();
}

bool store(dao::Database& album, const Settings& settings)
{
    return Store_Settings(settings, album, QStringLiteral("VIEW"));
}

}  // namespace

// The first ticked item in this order wins if several are ticked.
View Current_View(const AlbumMenuActions& items)
{
    if (ticked(items, &A::mnuOnePage))
        return View::OnePicture;
    if (ticked(items, &A::mnuThumbnail))
        return View::Thumbnail;
    if (ticked(items, &A::mnuPageThumbnail))
        return View::PictureAndThumbnail;
    return View::None;
}

View View_Of_Settings(const QString& showPage, const QString& showThumb)
{
    // Any text but "true" in some letter case, the empty text included, counts as off.
    const bool page = showPage.toLower() == QLatin1String("true");
    const bool thumb = showThumb.toLower() == QLatin1String("true");
    if (page && thumb)
        return View::PictureAndThumbnail;
    if (page)
        return View::OnePicture;
    if (thumb)
        return View::Thumbnail;
    return View::None;
}

void Tick_View(const AlbumMenuActions& items, View view)
{
    tick(items, &A::mnuOnePage, view == View::OnePicture);
    tick(items, &A::mnuThumbnail, view == View::Thumbnail);
    tick(items, &A::mnuPageThumbnail, view == View::PictureAndThumbnail);
}

bool Choose_View(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, View view,
                 const std::function<void()>& arrange)
{
    if (view == View::None)
        return false;
    // Thumbnail gives page "false" and thumb "true", OnePicture the reverse, and
    // PictureAndThumbnail "true" for both; View_Of_Settings reads the pairs back the same way.
    const QString page = flag(view != View::Thumbnail), thumb = flag(view != View::OnePicture);
    if (!store(album, {{QStringLiteral("Show_Page"), page}, {QStringLiteral("Show_Thumb"), thumb}})) {
        // A click on a checkable item has already changed its tick, so the ticks are derived again
        // from the unchanged settings.
        Tick_View(items, View_Of_Settings(settings.showPage, settings.showThumb));
        return false;
    }
    Tick_View(items, view);  // the layout reads the ticks
    settings.showPage = page;
    settings.showThumb = thumb;
    run(arrange);
    return true;
}

bool Toggle_Details(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                    bool& mblnShowDetails,
                    const std::function<void()>& arrange,
                    const std::function<void()>& repaintPicture)
{
    // The flag and the tick go together.
    const bool on = !mblnShowDetails;
    if (!store(album, {{QStringLiteral("Show_Details"), flag(on)}})) {
        tick(items, &A::mnuDetails, mblnShowDetails);
        return false;
    }
    tick(items, &A::mnuDetails, on);
    settings.showDetails = flag(on);
    // Set before the callbacks run, so that they find the new state.
    mblnShowDetails = on;
    run(arrange);
    run(repaintPicture);
    return true;
}

bool Toggle_Toolbar(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                    bool toolbar2Visible, bool& mblnShowToolbar2,
                    const std::function<void()>& arrange, const std::function<void()>& repaintPicture)
{
    // Either sign of the toolbar makes this a hide: with the flag false but the toolbar visible,
    // `on` is false. It shows only when both are false.
    const bool on = !(mblnShowToolbar2 || toolbar2Visible);
    if (!store(album, {{QStringLiteral("Show_Toolbar2"), flag(on)}})) {
        tick(items, &A::mnuToolbar, mblnShowToolbar2);
        return false;
    }
    tick(items, &A::mnuToolbar, on);
    settings.showToolbar2 = flag(on);
    mblnShowToolbar2 = on;
    run(arrange);
    run(repaintPicture);
    return true;
}

bool Choose_Layout(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, qint32 layoutNumber,
                   const std::function<void()>& arrange)
{
    if (store(album, {{QStringLiteral("Layout"), layoutNumber}})) {
        settings.layout = layoutNumber;
        run(arrange);
    }
    // Runs after success and failure alike; `settings.layout` holds the new number or the old one,
    // so the ticks follow what is in force.
    tick(items, &A::mnuPageLayout1, settings.layout == 1);
    tick(items, &A::mnuPageLayout2, settings.layout == 2);
    return settings.layout == layoutNumber;
}
