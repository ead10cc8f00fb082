#pragma once

// The album window's picture pane: the picture view (`ImgEdit1`), its thumbnails
// (`ImgThumbnail1`) and the picture details (`FramePicDetails`) of the page on show. It loads a
// page's picture file, shows the current picture's details and summary and the status bar's
// picture panels, moves between the page's pictures (Picture menu, thumbnails, the large picture)
// and shifts them, and follows the view's edits. It alone works the view, its thumbnails and the
// image admin for the page side: the page records and commands ask it to show, clear, read ahead
// and commit before a save. The window owns one instance and connects the Picture menu's moves
// and the view's signals to it.

#include <functional>

#include <QObject>
#include <QString>

#include "album/pictures/AlbumMenuActions.h"
#include "album/pictures/PictureOrder.h"

class AlbumSession;
class DetailFrame;
class PageEdit;
class QLineEdit;
class QWidget;
class ZoomCommands;

namespace imaging {
class ImageAdmin;
class ImageEditView;
class ThumbnailStrip;
}  // namespace imaging

class PicturePane : public QObject {
    Q_OBJECT
public:
    // What the pane needs of the window.
    struct Window {
        QWidget* window = nullptr;  // enabled again once a picture file is loaded; parent of dialogs
        imaging::ImageEditView* ImgEdit1 = nullptr;
        imaging::ThumbnailStrip* ImgThumbnail1 = nullptr;
        imaging::ImageAdmin* ImgAdmin1 = nullptr;
        DetailFrame* FramePicDetails = nullptr;
        QLineEdit* Txt_Title = nullptr;  // the page's title, shown over the large picture
        const AlbumMenuActions* items = nullptr;
        ZoomCommands* zoom = nullptr;
        std::function<short()> colorDepth;        // the screen's colour depth, read at load
        std::function<void()> pictureShown;       // a picture's details are about to show
        std::function<PictureOrder()> order;      // the page's picture order over the window's routines
    };
    // Answers the page's View_Edited from the view until it goes.
    PicturePane(AlbumSession& session, Window window);
    ~PicturePane() override;

    // ---- The view, for the page side ----------------------------------------------------------
    // A picture is loaded in the view.
    bool Has_Picture() const;
    // The pictures of the file in the view (0 for none).
    int Picture_Pages() const;
    bool Annotations_Shown() const;
    // The view holds marks, or one is selected.
    bool Has_Marks() const;
    void Delete_Selected_Marks();
    // A text being typed into a mark is kept (before any command).
    void Commit_Text();
    // No annotation tool chosen.
    void Select_No_Tool();
    // Shown at full size, as when editing begins: no gray scaling.
    void Show_Unscaled();
    // Paints the view again: `Repaint_Shown` when a picture is displayed, `Repaint_Pages` when
    // its file has pictures.
    void Repaint_Shown();
    void Repaint_Pages();
    void Set_Zoom(int percent);
    void Enable_View();
    // Shows the view unless the window shows thumbnails alone.
    void Show_View();
    bool View_Shown() const;
    // Nothing in the view and the thumbnails; `Release_Picture` frees the image admin's too.
    void Clear_View();
    void Release_Picture();
    // Reads `file` ahead at the start zoom, for the page Next or Previous would show.
    void Read_Ahead(const QString& file);
    // The shown page's picture stays decoded under its new name `file`, for a move back to it.
    void Keep_Shown_As_Read_Ahead(const QString& file);
    // Before a page save: the shown picture's boxes into the page's table and the view's edits
    // into the temp TIFF, then, when `writesImage` (asked once the boxes are in) says the page's
    // image is written, edits the view still holds. Says which step failed.
    enum class SaveStep { Done, Details, Image };
    SaveStep Commit_For_Save(const std::function<bool()>& writesImage);

    // ---- Showing pictures ------------------------------------------------------------------
    // Loads the page's picture file into the view and the thumbnails; false (with the reader's
    // `reason`) when it cannot be shown.
    bool Display_Image_File(bool fixedScale, const QString& path, QString* reason = nullptr);
    // The current picture's details, the status bar's picture panels and the picture moves.
    void Show_Picture_Details();
    void Show_Picture_Summary();
    // After an edit of the shown picture: its size in the status bar and, while the page is
    // edited, its thumbnail; while browsing the status bar says a turn is a view only.
    void Show_Edited_Picture();
    // The view was edited: Show_Edited_Picture once the burst (an undo of several) is over.
    void Picture_Edited();

    // ---- Moving between pictures --------------------------------------------------------------
    void NavigatePictures(short direction);  // 1 previous, 2 next
    // The Picture menu's moves and a thumbnail click.
    void Move_To_Picture(int move, int clicked = 0);
    void ImgThumbnail1_Click(int thumbNumber);
    void ShiftPicture(short direction);  // 0 up, 1 down
    // The Expand button's large picture.
    void Show_Big_Picture();

    // ---- The picture details ----------------------------------------------------------------
    void Lbl_PicDate_Click();
    // The picture's date caption in the album's date format, just changed from `previousFormat`.
    void Reformat_Picture_Date(const QString& previousFormat);
    // The boxes and the view's edits of the shown picture into the page; false after a failure.
    bool Commit_Picture_Changes();
    void Clear_Picture_Fields();
    // The picture title and remarks boxes, as typed (a search's criteria).
    QString Picture_Title() const;
    QString Picture_Remarks() const;

signals:
    // The view painted the picture it shows.
    void painted();

private:
    void Show_Picture_At_Start_Zoom();
    // Adding or modifying: the session's record mode 0 or 1.
    bool Editing() const;

    AlbumSession& session;
    PageEdit& page;
    Window w;
    bool m_editShownQueued = false;
};
