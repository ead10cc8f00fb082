/*
 * Loads a page's file into the picture view and passes the view's image on to the administration
 * and the thumbnails, then works out move targets and status texts from plain values. The view
 * comes first because the other controls take their image, decoded picture and page count from it.
 * The move and text functions touch no control, so the caller must apply their results.
 */
#include "album/pictures/PictureDisplay.h"

#include <algorithm>

#include <QAction>
#include <QDateTime>

#include "album/pictures/ModulePictureOperations.h"
#include "core/DatePicker.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

void Show_Picture_At_Start_Zoom(imaging::ImageEditView& view, const ZoomMenu& menu, short zoomType, short zoomVal)
{
    Apply_Start_Zoom(view, menu, zoomType, zoomVal);
    view.Display();
}

bool Display_Image_File(const PictureControls& c, bool fixedScale, const QString& path, short zoomType, short zoomVal,
                        short colorDepth, short& pictureCount, QString* reason)
{
    if (!c.ImgEdit1)
        return false;
    imaging::ImageEditView& view = *c.ImgEdit1;
    const imaging::ImageEditView::ScrollBarsHeld held(view);
    try {
        if (!path.isEmpty()) {
            view.ClearDisplay();
            view.SetImage({});
            view.SetImage(path);
        }
        view.SetPage(1);
        if (fixedScale) {
            view.Display();
            Zoom_Preset(view, c.zoom, 100, true);
        } else {
            Show_Picture_At_Start_Zoom(view, c.zoom, zoomType, zoomVal);
        }
        // Taken from the view and not from path, so that a call with an empty path also gives the
        // other controls the current file.
        if (c.ImgAdmin1)
            c.ImgAdmin1->SetImage(view.Image());
        if (c.ImgThumbnail1) {
            c.ImgThumbnail1->SetImage(view.Image());
            c.ImgThumbnail1->SetDecodedPicture(view.Page(), view.DecodedPicture());  // not decoded twice
            c.ImgThumbnail1->ClearThumbSelection();
            c.ImgThumbnail1->SetThumbSelected(1, true);
            c.ImgThumbnail1->SetThumbCaption(QStringLiteral("Pic #"));
        }
        if (colorDepth > 8)
            view.SetImagePalette(3);
        // Reached only when every earlier step worked; after a failure the caller's count and the
        // four move actions keep their former values.
        pictureCount = short(view.PageCount());
        for (QAction* a : {c.mnuFirst, c.mnuLast, c.mnuNext, c.mnuPrevious})
            if (a)
                a->setEnabled(pictureCount >= 2);
        return true;
    } catch (const std::exception& e) {
        if (reason)
            *reason = QString::fromLocal8Bit(e.what());
        return false;
    }
}

PictureMove Move_Of_Direction(short direction)
{
    switch (direction) {
    case 1: return PictureMove::Previous;
    case 2: return PictureMove::Next;
    default: return PictureMove::Same;
    }
}

int Picture_Move_Target(PictureMove move, int current, int pictureCount, int viewPageCount)
{
    // On picture 5 of 5 Next gives 0, and on picture 1 Previous gives 0. Last depends on the
    // view's own page count and First on no count, so both return a picture number even when it is
    // already shown.
    switch (move) {
    case PictureMove::First: return 1;
    case PictureMove::Last: return viewPageCount;
    case PictureMove::Previous: return current > 1 ? current - 1 : 0;
    case PictureMove::Next: return current < pictureCount ? current + 1 : 0;
    case PictureMove::Same: return current;
    }
    return 0;
}

PicturePanelTexts Picture_Panel_Texts(int current, int pictureCount, int width, int height, const QString& sourceFile,
                                      bool hasWriteUp, const QString& writeUpSourceFile)
{
    PicturePanelTexts t;
    // The total is raised to at least 1, so picture 1 with a count of 0 reads "Pic: 1/1 ".
    t.files = QStringLiteral("Pic: %1/%2 ").arg(current).arg(std::max(pictureCount, 1));
    t.others = QStringLiteral("W=%1 : H=%2 ").arg(width).arg(height);
    t.cords = sourceFile.isEmpty() ? QStringLiteral(" ")
                                   : QStringLiteral("Src=") + Get_File_Name_Part(sourceFile) + QStringLiteral(" ");
    t.writeUp = hasWriteUp ? QStringLiteral("Attach=") + writeUpSourceFile : QString();
    return t;
}

QString Picture_Date_Caption(const QString& dateText)
{
    // The length is tested before trimming, so a lone blank counts as no date.
    if (dateText.size() < 2)
        return {};
    const QDate date = dao::dateOfIsoText(dateText.trimmed());
    // The formatter takes a date with a time, so midnight is added; text that is no ISO date gives
    // an empty caption.
    return date.isValid() ? Format_Album_Date(QDateTime(date, QTime(0, 0))) : QString();
}

QString Picture_Date_Text(const QDateTime& date)
{
    // The time of day is dropped, which leaves the ISO form that Picture_Date_Caption reads back.
    return date.isValid() ? date.date().toString(Qt::ISODate) : QString();
}
