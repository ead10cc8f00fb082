#pragma once

// What the album window's page parts (PageRecordsPane, PageCommands) share: the open album and
// its page, the page detail pane, the album title, the picture pane they ask for everything
// done to the picture view, and the two window steps they end with.

#include <functional>

#include "album/pages/DetailFrame.h"
#include "album/session/AlbumSession.h"

class PicturePane;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class PagePart {
public:
    struct Shared {
        AlbumSession* session = nullptr;
        PicturePane* pictures = nullptr;
        DetailFrame* FrameDetails = nullptr;
        QPlainTextEdit* Txt_AlbumTitle = nullptr;
        std::function<void()> enterBrowseMode;    // record mode and enabling: the window's
        std::function<bool()> readAttachmentInfo; // the attachment part's, with the page's flag
    };

protected:
    explicit PagePart(Shared shared) : p(std::move(shared)) {}

    AlbumSession& Session() const { return *p.session; }
    PageEdit& Page() const { return p.session->Page(); }
    PageList& Pages() const { return p.session->Pages(); }
    PicturePane& Pictures() const { return *p.pictures; }
    QLineEdit* Txt_Title() const { return p.FrameDetails->Title(); }
    QLabel* Lbl_Date() const { return p.FrameDetails->Date(); }
    QPlainTextEdit* Txt_Remarks() const { return p.FrameDetails->Remarks(); }

    Shared p;
};
