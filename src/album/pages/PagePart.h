#pragma once

// What the album window's page parts (PageRecordsPane, PageCommands) share: the open album and
// its page, the page detail pane, the album title, the picture pane they ask for everything
// done to the picture view, the page's attachment part, and the window's step back to browsing.

#include <functional>

#include "album/pages/DetailFrame.h"
#include "album/session/AlbumSession.h"

class PageAttachments;
class PicturePane;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class PagePart {
public:
    // The window's, which outlive the parts.
    struct Shared {
        AlbumSession& session;
        PicturePane& pictures;
        PageAttachments& attachments;
        DetailFrame* FrameDetails = nullptr;
        QPlainTextEdit* Txt_AlbumTitle = nullptr;
        std::function<void()> enterBrowseMode;  // record mode and enabling: the window's
    };

protected:
    explicit PagePart(Shared shared) : p(std::move(shared)) {}

    AlbumSession& Session() const { return p.session; }
    PageEdit& Page() const { return p.session.Page(); }
    PageList& Pages() const { return p.session.Pages(); }
    PicturePane& Pictures() const { return p.pictures; }
    PageAttachments& Attachments() const { return p.attachments; }
    QLineEdit* Txt_Title() const { return p.FrameDetails->Title(); }
    QLabel* Lbl_Date() const { return p.FrameDetails->Date(); }
    QPlainTextEdit* Txt_Remarks() const { return p.FrameDetails->Remarks(); }

    Shared p;
};
