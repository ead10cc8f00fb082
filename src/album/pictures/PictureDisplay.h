#pragma once

// Showing the pictures of a page: loading a page TIFF into the picture view, the thumbnails and
// the page administration, showing a picture at the default zoom, the moves between pictures and
// the texts of the status panels for the shown picture. The album window owns the controls and
// passes them here.

#include <QDateTime>
#include <QString>

#include "album/pictures/Zoom.h"

class QAction;

namespace imaging {
class ImageAdmin;
class ImageEditView;
class ThumbnailStrip;
}

// The controls that show a page's pictures. Missing items are skipped.
struct PictureControls {
    imaging::ImageEditView* ImgEdit1 = nullptr;
    imaging::ThumbnailStrip* ImgThumbnail1 = nullptr;
    imaging::ImageAdmin* ImgAdmin1 = nullptr;
    QAction* mnuFirst = nullptr;
    QAction* mnuPrevious = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuLast = nullptr;
    ZoomMenu zoom;
};

// Draws the view's current picture at the default zoom (`Show_Picture_At_Start_Zoom`).
void Show_Picture_At_Start_Zoom(imaging::ImageEditView& view, const ZoomMenu& menu, short zoomType, short zoomVal);

// Loads the file (`Display_Image_File`): picture 1 at 100 % (`fixedScale`) or at the default zoom,
// the same file in the page administration and the thumbnails with thumbnail 1 selected and the
// caption "Pic #", the picture count into `pictureCount`, and the four picture moves enabled only
// for two pictures or more. An empty path shows the view's current file again. False, leaving what
// was done, when a step fails; `reason` then gets the reader's own words.
bool Display_Image_File(const PictureControls& controls, bool fixedScale, const QString& path, short zoomType,
                        short zoomVal, short colorDepth, short& pictureCount, QString* reason = nullptr);

// The picture moves of the Picture menu, the thumbnails and `NavigatePictures`.
enum class PictureMove { First, Previous, Next, Last, Same };

// The picture a move shows, or 0 when it stays where it is (Previous on the first picture, Next
// on the last): then only the details are refreshed.
int Picture_Move_Target(PictureMove move, int current, int pictureCount, int viewPageCount);

// `NavigatePictures` direction: 1 previous, 2 next, anything else the same picture.
PictureMove Move_Of_Direction(short direction);

// Texts of the status panels for the shown picture.
struct PicturePanelTexts {
    QString files;    // "Pic: 2/5 "
    QString others;   // "W=640 : H=480 "
    QString cords;    // "Src=name.jpg " or " "
    QString writeUp;  // "Attach=notes.txt" or ""
};
PicturePanelTexts Picture_Panel_Texts(int current, int pictureCount, int width, int height, const QString& sourceFile,
                                      bool hasWriteUp, const QString& writeUpSourceFile);

// What `Lbl_PicDate` shows for the date text of the per-picture table (ISO "yyyy-MM-dd"): the
// date in the album's format; "" for a text shorter than two characters or no date.
QString Picture_Date_Caption(const QString& dateText);
// The date text of the per-picture table for a picked date ("" for none).
QString Picture_Date_Text(const QDateTime& date);
