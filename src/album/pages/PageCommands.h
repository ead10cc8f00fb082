#pragma once

// The album window's page commands: add, modify and delete a page, and save or cancel the page
// being added or modified, inside the page's transaction (PageEdit). The window owns one instance,
// wires the page buttons to it, and shows pages through its PageRecordsPane.

#include <functional>

#include <QString>

#include "album/pages/DetailFrame.h"
#include "album/pages/PageRecords.h"
#include "album/session/AlbumSession.h"
#include "album/session/Outcome.h"

class PageRecordsPane;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace imaging {
class ImageAdmin;
class ImageEditView;
class ThumbnailStrip;
}

class PageCommands {
public:
    // What the commands need of the window.
    struct Window {
        AlbumSession* session = nullptr;
        PageRecordsPane* pages = nullptr;
        imaging::ImageEditView* ImgEdit1 = nullptr;
        imaging::ThumbnailStrip* ImgThumbnail1 = nullptr;
        imaging::ImageAdmin* ImgAdmin1 = nullptr;
        QPlainTextEdit* Txt_AlbumTitle = nullptr;
        DetailFrame* FrameDetails = nullptr;
        DetailFrame* FramePicDetails = nullptr;
        std::function<void()> enterPageEditMode;
        std::function<void()> enterBrowseMode;
        // A new page: the picture toolbar for it, and nothing to edit or zoom until its first picture.
        std::function<void()> enterNewPageState;
        std::function<bool()> readAttachmentInfo;
        std::function<void()> showPictureDetails;
    };
    explicit PageCommands(Window window);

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

    AlbumSession& Session() { return *w.session; }
    PageEdit& Page() { return w.session->Page(); }
    PageList& Pages() { return w.session->Pages(); }
    QLineEdit* Txt_Title() const { return w.FrameDetails->Title(); }
    QLabel* Lbl_Date() const { return w.FrameDetails->Date(); }
    QPlainTextEdit* Txt_Remarks() const { return w.FrameDetails->Remarks(); }
    QLineEdit* Txt_PicTitle() const { return w.FramePicDetails->Title(); }
    QPlainTextEdit* Txt_PicRemarks() const { return w.FramePicDetails->Remarks(); }

    Window w;
};
