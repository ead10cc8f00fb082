#pragma once

// The album window's View menu: one picture, thumbnails or both, the page-details pane, the
// picture toolbar and the page layout. Each command ticks its items among the window's `items`,
// sets the album's settings and the window's flags and lays the window out again through `arrange`
// once its choice is stored in the open album (`album`), so the album opens the same way next time.

#include <functional>

#include "album/pages/WindowLayout.h"
#include "album/pictures/AlbumMenuActions.h"
#include "core/AlbumProperties.h"

namespace dao {
class Database;
}

// The view the ticks of mnuOnePage, mnuThumbnail and mnuPageThumbnail show.
layout::View Current_View(const AlbumMenuActions& items);
// The view a stored Show_Page / Show_Thumb pair opens with (compared in lower case).
layout::View View_Of_Settings(const QString& showPage, const QString& showThumb);
// Ticks the one item of the view (none for View::None).
void Tick_View(const AlbumMenuActions& items, layout::View view);

// Each command below first stores its choice; when the album cannot store it, a message says
// so, the ticks show the setting as it was, nothing else changes and the result is false.

// mnuOnePage, mnuThumbnail, mnuPageThumbnail: Show_Page and Show_Thumb, then ticks, settings, layout.
bool Choose_View(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, layout::View view,
                 const std::function<void()>& arrange);
// mnuDetails: stores Show_Details, flips `mblnShowDetails` (which its tick always shows) and the
// tick, lays out, repaints.
bool Toggle_Details(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                    bool& mblnShowDetails,
                    const std::function<void()>& arrange, const std::function<void()>& repaintPicture);
// mnuToolbar: hides the picture toolbar when it is meant to show (`mblnShowToolbar2`, which the
// item's tick always shows) or does show, else shows it; stores Show_Toolbar2, lays out, repaints.
bool Toggle_Toolbar(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                    bool toolbar2Visible, bool& mblnShowToolbar2,
                    const std::function<void()>& arrange, const std::function<void()>& repaintPicture);
// mnuPageLayout1, mnuPageLayout2: stores Layout, lays out, then ticks.
bool Choose_Layout(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, qint32 layoutNumber,
                   const std::function<void()>& arrange);
