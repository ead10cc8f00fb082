#pragma once

// The album window's page commands: add, modify and delete a page, and save or cancel the page
// being added or modified, inside the page's transaction (PageEdit). The window owns one instance
// and wires the page buttons to it; pages are shown through the PageRecordsPane, the picture's
// part of a save is the PicturePane's.

#include <functional>

#include <QString>

#include "album/pages/PagePart.h"
#include "album/pages/PageRecords.h"
#include "album/session/Outcome.h"

class PageRecordsPane;

class PageCommands : private PagePart {
public:
    // What the commands need of the window besides the shared parts: its record-mode steps.
    struct Window {
        PageRecordsPane* pages = nullptr;
        std::function<void()> enterPageEditMode;
        // A new page: the picture toolbar for it, and nothing to edit or zoom until its first picture.
        std::function<void()> enterNewPageState;
    };
    PageCommands(Shared shared, Window window);

    void Add_New_Page();
    void Modify_Page();
    void Delete_Page();
    void Save_Or_Cancel_Page(short action);  // 0 save, 1 cancel

private:
    // Begins the page's transaction for Add or Modify; false, after telling the user under
    // `caption`, while a transaction of another window is pending. Other failures are thrown.
    bool Begin_Page_Transaction(const QString& caption);
    // Saves the page being added or modified: asks its questions, puts the boxes and the view's
    // edits into the page, then the page writes and commits in one call. A failure has rolled
    // everything back, then reported.
    Outcome Save_Page();
    // The save's work before the first write: the page's boxes into `fields`, the shown
    // picture's boxes and edits into the table and the temp TIFF. What failed goes in `notice`.
    Outcome Prepare_Page_Save(PageFields& fields, SaveNotice& notice);

    Window w;
};
