/*
 * Deletes the shown picture of a page or moves it one place, by editing a duplicate of the page's
 * temp TIFF and switching over to it. Both commands go through Change_Page_Tiff, which duplicates
 * the file, has the imaging layer edit the duplicate, and lets Load_Controls point the view, the
 * admin control and the thumbnails at it. The commands adjust the picture table after that has
 * succeeded, so its numbers keep matching the pages of the file.
 */
#include "album/pictures/PictureOrder.h"

#include <unistd.h>

#include <QFile>
#include <QtDebug>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureSources.h"
#include "album/session/PageEdit.h"
#include "core/FileOperations.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

QString g_failStep;

const QString kShiftFailed = QStringLiteral("Cannot shift this picture ..... ");

// An injected failure fires once.
void failAt(const char* step)
{
    if (g_failStep.isEmpty() || g_failStep != QLatin1String(step))
        return;
    // Cleared before the throw, because the way back in Change_Page_Tiff runs Load_Controls again
    // and would otherwise fail at the same step.
    g_failStep.clear();
    throw imaging::ImageError(imaging::ImageError::Kind::WriteFailed, QStringLiteral("Injected failure"),
                                  QLatin1String(step));
}

// A second name for the file's present content. A hard link costs no copy, and the page
// operations replace the new name's file by rename, so the original stays as it is.
void duplicateFile(const QString& from, const QString& to)
{
    // link() refuses a name that already exists, and so does QFile::copy, so the target is removed
    // first.
    Delete_File(to);
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return;
    if (!QFile::copy(from, to))
        throw imaging::ImageError(imaging::ImageError::Kind::WriteFailed, QStringLiteral("The page could not be copied"),
                                  to);
}

}  // namespace

short Shift_Target(short direction, short current, short count)
{
    // Pictures count from 1, which leaves 0 free to mean no move; it also answers a current
    // picture outside 1 to count and an unknown direction. Of 3 pictures, 2 goes to 1 or 3, while
    // 3 with direction 1 gives 0.
    if (current < 1 || current > count)
        return 0;
    if (direction == 0)
        return current > 1 ? short(current - 1) : short(0);
    if (direction == 1)
        return current < count ? short(current + 1) : short(0);
    return 0;
}

void PictureOrder::Inject_Failure(const QString& step) { g_failStep = step; }

PictureOrder::PictureOrder(PageEdit& edit, SourceControls controls, PictureSourceWindow& window,
                           std::function<void()> showAtStartZoom)
    : page(edit), c(controls), w(window), m_showAtStartZoom(std::move(showAtStartZoom))
{
}

void PictureOrder::Load_Controls(const QString& tiff, short picture)
{
    // The new file is read before the view lets go of the shown picture and its unsaved edits.
    if (const imaging::PictureFile probe(tiff); picture < 1 || picture > probe.pageCount())
        throw imaging::ImageError(imaging::ImageError::Kind::BadArgument, QStringLiteral("No such picture"), tiff, picture);
    failAt("reload");
    imaging::ImageEditView& view = c.ImgEdit1;
    view.ClearDisplay();
    view.SetImage({});
    view.SetImage(tiff);
    // Here the view is already on the new file, whereas "reload" fails while it is still on the
    // old one, so the two steps lead to different ways back.
    failAt("reload-view");
    c.ImgAdmin1.SetImage(tiff);
    c.ImgThumbnail1.SetImage(tiff);
    if (w.mintColorDepth() > 8)
        view.SetImagePalette(3);
    view.SetPage(picture);
    page.Set_Picture_Count(short(view.PageCount()));
    c.ImgThumbnail1.ClearThumbSelection();
    c.ImgThumbnail1.SetThumbSelected(picture, true);
}

bool PictureOrder::Change_Page_Tiff(const std::function<void(const QString& tiff)>& change, short showPage)
{
    HourglassPointer hourglass;
    const QString old = page.Temp_Tiff_File();
    const short oldPage = short(c.ImgEdit1.Page());
    QString extension = QStringLiteral("tif");
    const QString changed = Get_Temp_File_Name(extension, page.Temp_Dir());
    const QString shownBefore = c.ImgEdit1.Image();
    try {
        duplicateFile(old, changed);
        change(changed);
        Load_Controls(changed, showPage);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Page pictures not changed:" << e.what();
        Delete_File(changed);
        // A view still on the old file keeps the shown picture with its unsaved edits.
        if (c.ImgEdit1.Image() != shownBefore || c.ImgEdit1.Page() != oldPage) {
            // Loading the old file may fail as well; it is caught here so that the caller still
            // gets false and not an exception.
            try {
                Load_Controls(old, oldPage);
            } catch (const std::exception& again) {
                qWarning().noquote() << "Page pictures not shown again:" << again.what();
            }
        }
        return false;
    }
    // The page names the new file before the old one is deleted, so it does not point at a missing
    // file in between.
    page.Set_Temp_Tiff_File(changed);
    Delete_File(old);
    return true;
}

bool PictureOrder::Delete_Current_Picture()
{
    imaging::ImageEditView& view = c.ImgEdit1;
    const short p = short(view.Page());
    const short n = short(view.PageCount());
    if (view.Image().isEmpty() || p < 1 || n < 2)
        return false;
    // The pictures behind p move up by one, so number p then names the follower: of 4 pictures,
    // deleting 2 shows 2 (formerly 3), and deleting 4 shows 3.
    const short next = p == n ? short(p - 1) : p;
    if (!Change_Page_Tiff([p](const QString& tiff) { imaging::deletePages(tiff, p, 1); }, next))
        return false;
    page.Set_Pictures_Changed(true);
    return true;
}

void PictureOrder::mnuDeletePicture_Click()
{
    imaging::ImageEditView& view = c.ImgEdit1;
    if (view.Image().isEmpty())
        return;
    // Read before the deletion, since afterwards the view stands on a neighbour while the table
    // needs the number that was removed.
    const short p = short(view.Page());
    if (page.Picture_Count() < 2) {
        Msg_Box(QStringLiteral("At least one picture required !"), 64, QStringLiteral("DELETE THIS PICTURE"), 0, true);
        return;
    }
    if (Msg_Box(QStringLiteral("Are You Sure?"), 4, QStringLiteral("DELETE CURRENT PICTURE"), 2, true) != msgbox::Yes)
        return;
    if (!Delete_Current_Picture()) {
        Msg_Box(QStringLiteral("Delete failed !"), 48, QStringLiteral("DELETE CURRENT PICTURE"), 2, true);
        m_showAtStartZoom();
        w.Show_Picture_Details();
        return;
    }
    m_showAtStartZoom();
    SetPageDetailsAfterDelete(page.Details(), {}, p);
    w.Show_Picture_Details();
}

// Load_Controls clears the view, so pending edits must be committed before the file is rewritten;
// if the commit fails, nothing is moved.
void PictureOrder::ShiftPicture(short direction)
{
    imaging::ImageEditView& view = c.ImgEdit1;
    if (view.Image().isEmpty() || page.Picture_Count() < 2)
        return;
    const short p = short(view.Page());
    const short q = Shift_Target(direction, p, page.Picture_Count());
    if (q == 0)
        return;
    // Unsaved marks, rotation and details of the shown picture go with it.
    if (!w.Commit_Picture_Changes() ||
        !Change_Page_Tiff([p, q](const QString& tiff) { imaging::movePage(tiff, p, q); }, q)) {
        Msg_Box(kShiftFailed, 64, QStringLiteral("SHIFTING PICTURES"), 0, true);
        return;
    }
    // The two pictures are neighbours, so exchanging their numbers matches movePage: with p 2 and
    // q 3, the former 3 becomes 2.
    Swap_Picture_Numbers(page.Details(), p, q);
    page.Set_Pictures_Changed(true);
    m_showAtStartZoom();
    w.Show_Picture_Details();
}
