#pragma once

// The album window's page decisions, without widgets: where a page move lands in the page list,
// and which page is shown once an add or a modify has ended or a page was deleted. The window
// only carries them out on its page list.

#include <QString>
#include <QStringList>

// Where a page move lands: `position` is the page to show (0-based in the list), `comment` the
// status bar's text for it. An empty list shows nothing (`show` false).
struct PageMove {
    bool show = false;
    int position = -1;
    QString comment;
};

// `direction` 0 first, 1 previous, 2 next, 3 last, in a list of `count` pages that stands at
// `current` (-1 for no page). Previous at the first page and next at the last one stay there; with
// no page current, previous shows the first page and next the last. Another direction shows the
// current page again.
PageMove Page_Move(short direction, int current, int count);

// The page shown once an add or a modify has ended: the list is opened again and the first of
// `find` that is in it becomes current.
struct PageEditEnd {
    bool addToQuery = false;  // a saved new page joins the list's query
    QStringList find;         // the edited page, then the page on show before it
    bool showAgain = false;   // the page is shown afresh, image and all; a saved page stays on show
};

// `saved` false after a cancel or a failed save; `adding` for a new page; `key` the edited page and
// `loadedKey` the page whose image was on show before.
PageEditEnd Page_Edit_End(bool saved, bool adding, const QString& key, const QString& loadedKey);

// The page shown after a delete, in the page list opened again.
enum class PageAfterDelete {
    None,     // the album has no pages left: the display is cleared
    Same,     // the delete failed: the page is shown again
    Next,     // the page that followed the deleted one
    Last,     // the deleted page was the last one: the new last page
};

PageAfterDelete Page_After_Delete(bool removed, bool wasLast, int remaining);
