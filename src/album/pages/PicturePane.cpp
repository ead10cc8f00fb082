/*
 * Runs the picture view, the thumbnail strip and the picture detail boxes of the page on show, and
 * carries what is changed in them to the page. Menu moves, thumbnail clicks and moves from the big
 * picture dialog all go through Move_To_Picture, which commits the shown picture before it shows
 * another. The view holds the image and its page number, while the page object from the session
 * holds the current picture, the picture count and the picture's date; Show_Picture_Details brings
 * the two into step and so has to follow each change of picture. The small methods near the top
 * let the page side work the view without reaching its widgets.
 */
#include "album/pages/PicturePane.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "album/pages/AlbumOptions.h"
#include "album/pages/DetailFrame.h"
#include "album/pages/ZoomCommands.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureDisplay.h"
#include "album/pictures/Zoom.h"
#include "album/pictures/frm_Dlg_BigPicture.h"
#include "album/session/AlbumSession.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// A turn made while browsing is a view: it is kept only through Modify and a save.
const QString kViewOnlyTurn = QStringLiteral("Turned for viewing only; Modify to keep it");

// Without a main window the text is simply dropped, so callers need no test of their own.
void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

// Gives an empty icon when there is no main window or its list lacks the key. The big picture
// dialog gets this function to fetch its icons with.
QIcon imageListIcon(const QString& key)
{
    MDI_Project* main = MDI_Project::instance();
    return main && main->ImageList_Toolbar().Contains(key) ? main->ImageList_Toolbar().Icon(key) : QIcon();
}

}  // namespace

// The parameter has been moved from by the time the body runs, so the connections use the member w
// and not window.
PicturePane::PicturePane(AlbumSession& albumSession, Window window)
    : session(albumSession), page(albumSession.Page()), w(std::move(window))
{
    connect(w.ImgEdit1, &imaging::ImageEditView::Painted, this, &PicturePane::painted);
    connect(w.ImgEdit1, &imaging::ImageEditView::Edited, this, &PicturePane::Picture_Edited);
    connect(w.ImgEdit1, &imaging::ImageEditView::EditFailed, this,
            [](const QString& message) { Msg_Box(message, 48, QStringLiteral("ANNOTATION"), 0, true); });
    connect(w.ImgThumbnail1, &imaging::ThumbnailStrip::Click, this, &PicturePane::ImgThumbnail1_Click);
    // Lets the page ask whether the view holds unsaved edits. The callback captures the view's
    // pointer, not the pane.
    page.Set_View_Edits([view = w.ImgEdit1] { return view->ImageModified(); });
}

PicturePane::~PicturePane()
{
    // Takes back the callback given in the constructor. The page belongs to the session, and would
    // otherwise keep a view pointer after this pane has gone.
    page.Set_View_Edits({});
}

// Modes 0 and 1 count as editing. In any other mode a turned picture is treated as a view only,
// and a picked date is not kept.
bool PicturePane::Editing() const
{
    return session.Mode() == 0 || session.Mode() == 1;
}

// ---- The view, for the page side ------------------------------------------------------------

bool PicturePane::Has_Picture() const
{
    return !w.ImgEdit1->Image().isEmpty();
}

void PicturePane::Enable_View()
{
    w.ImgEdit1->setEnabled(true);
}

// While the thumbnail item is ticked nothing happens: the view is not shown, but it is not hidden
// either.
void PicturePane::Show_View()
{
    if (!w.items->mnuThumbnail->isChecked())
        w.ImgEdit1->setVisible(true);
}

int PicturePane::Picture_Pages() const
{
    return w.ImgEdit1->PageCount();
}

bool PicturePane::Annotations_Shown() const
{
    return w.ImgEdit1->AnnotationsShown();
}

bool PicturePane::Has_Marks() const
{
    return w.ImgEdit1->GetAnnotationMarkCount() > 0;
}

void PicturePane::Delete_Selected_Marks()
{
    w.ImgEdit1->DeleteSelectedAnnotations();
}

void PicturePane::Commit_Text()
{
    w.ImgEdit1->CommitText();
}

void PicturePane::Select_No_Tool()
{
    w.ImgEdit1->SelectTool(imaging::ImageEditView::NoTool);
}

void PicturePane::Show_Unscaled()
{
    w.ImgEdit1->SetDisplayScaleAlgorithm(0);
    w.ImgEdit1->Refresh();
}

// Requires an image that is on display, whereas Repaint_Pages asks only for a page count above 0.
void PicturePane::Repaint_Shown()
{
    if (w.ImgEdit1->ImageDisplayed())
        w.ImgEdit1->Refresh();
}

void PicturePane::Repaint_Pages()
{
    if (w.ImgEdit1->PageCount() > 0)
        w.ImgEdit1->Refresh();
}

void PicturePane::Set_Zoom(int percent)
{
    w.ImgEdit1->SetZoom(percent);
}

bool PicturePane::View_Shown() const
{
    return w.ImgEdit1->isVisible();
}

void PicturePane::Clear_View()
{
    w.ImgEdit1->ClearDisplay();
    w.ImgEdit1->SetImage({});
    w.ImgThumbnail1->SetImage({});
}

// Goes a step further than Clear_View: ImgAdmin1 is emptied as well, so none of the three picture
// controls names the file any more.
void PicturePane::Release_Picture()
{
    Clear_View();
    w.ImgAdmin1->SetImage({});
}

void PicturePane::Read_Ahead(const QString& file)
{
    // Start zoom types 0 to 3 are handed on as they are, and any other becomes -1; type 2 stays 2,
    // while type 4 gives -1. The percentage goes along in both cases. The values are those
    // Show_Picture_At_Start_Zoom uses, so the picture is prepared for the zoom it will be shown
    // at.
    const bool fit = gintStart_Zoom_Type >= 0 && gintStart_Zoom_Type <= 3;
    w.ImgEdit1->ReadAhead(file, 1, fit ? gintStart_Zoom_Type : -1, Start_Zoom_Percent(gintStart_Zoom_Val));
}

void PicturePane::Keep_Shown_As_Read_Ahead(const QString& file)
{
    w.ImgEdit1->KeepShownAsReadAhead(file);
}

// The result names the step that failed, or Done. Details come before the image, so a failure
// there leaves the picture file unwritten. With no picture in the view there is nothing to do, and
// that counts as Done.
PicturePane::SaveStep PicturePane::Commit_For_Save(const std::function<bool()>& writesImage)
{
    if (!Has_Picture())
        return SaveStep::Done;
    // The outcome is held back for a moment, because the current picture has to be set from the
    // view even when the commit fails.
    const bool committed = Commit_Picture_Changes();
    // The boxes belong to the picture on show, whatever the last refresh of the details knew.
    page.Set_Current_Picture(short(w.ImgEdit1->Page()));
    // The boxes are stored only after a successful commit; a failed commit and a failed store both
    // report Details.
    const DetailFrame& f = *w.FramePicDetails;
    if (!committed || !Store_Picture_Details(page.Details(), page.Current_Picture(), f.Title()->text(), page.Pic_Date(),
                                             f.Remarks()->toPlainText()))
        return SaveStep::Details;
    // writesImage is asked only at this point, with the details already stored. A view without
    // edits is not saved, and a save that fails reports Image.
    if (writesImage() && w.ImgEdit1->ImageModified() && !Trap("Save view edits", [this] { w.ImgEdit1->Save(); }))
        return SaveStep::Image;
    return SaveStep::Done;
}

// ---- Showing pictures --------------------------------------------------------------------

void PicturePane::Show_Picture_At_Start_Zoom()
{
    w.zoom->Show_At_Start_Zoom(gintStart_Zoom_Type, gintStart_Zoom_Val);
}

bool PicturePane::Display_Image_File(bool fixedScale, const QString& path, QString* reason)
{
    return Trap("Display_Image_File", [&] {
        // An empty path makes sense only while the view already has an image; with neither there
        // is nothing to show.
        if (path.isEmpty() && w.ImgEdit1->Image().isEmpty())
            return false;
        PictureControls controls;
        controls.ImgEdit1 = w.ImgEdit1;
        controls.ImgThumbnail1 = w.ImgThumbnail1;
        controls.ImgAdmin1 = w.ImgAdmin1;
        controls.mnuFirst = w.items->mnuFirst;
        controls.mnuPrevious = w.items->mnuPrevious;
        controls.mnuNext = w.items->mnuNext;
        controls.mnuLast = w.items->mnuLast;
        controls.zoom = w.zoom->Menu();
        // The count goes in with the page's present value and is written back afterwards, whether
        // or not the picture was shown, so the page follows what the display found.
        short count = page.Picture_Count();
        const bool shown = ::Display_Image_File(controls, fixedScale, path, gintStart_Zoom_Type, gintStart_Zoom_Val,
                                                w.colorDepth(), count, reason);
        page.Set_Picture_Count(count);
        w.window->setEnabled(true);
        return shown;
    }).ok();
}

void PicturePane::Show_Picture_Details()
{
    Guard("Show_Picture_Details", [&] {
        imaging::ImageEditView* ImgEdit1 = w.ImgEdit1;
        // With no image only these three panels are emptied; the detail boxes and the other panels
        // stay as they are.
        if (ImgEdit1->Image().isEmpty()) {
            for (const char* panel : {"Files", "Others", "Cords"})
                setPanel(panel, QString());
            return;
        }
        w.pictureShown();
        // The view's page number is raised to at least 1, so a view reporting 0 still stands for
        // the first picture.
        page.Set_Current_Picture(short(std::max(1, ImgEdit1->Page())));
        // A row of 0 or less means that the details have no row for this picture; the uses of row
        // below test for that.
        const short row = Find_Picture_Row(page.Details(), page.Current_Picture(), 1);
        const QString source = row > 0 ? page.Details().cell(row, PageDetails::SourceFile) : QString();
        const PicturePanelTexts texts =
            Picture_Panel_Texts(page.Current_Picture(), page.Picture_Count(), ImgEdit1->ImageWidth(), ImgEdit1->ImageHeight(),
                                source, page.Has_WriteUp(), page.WriteUp_Source_File());
        // While a page is being inserted the boxes are left alone, so this refresh does not
        // overwrite what was typed into them.
        if (!page.Inserting()) {
            // A picture without a row of its own shows empty details.
            const auto cell = [&](int column) { return row > 0 ? page.Details().cell(row, column) : QString(); };
            w.FramePicDetails->Title()->setText(cell(PageDetails::Title));
            w.FramePicDetails->Remarks()->setPlainText(cell(PageDetails::Remarks));
            const QString date = cell(PageDetails::Date);
            // Text shorter than two characters counts as no date, so a single blank is stored as
            // empty.
            page.Set_Pic_Date(date.size() < 2 ? QString() : date);
            w.FramePicDetails->Date()->setText(Picture_Date_Caption(date));
        }
        // The notice spoke of the picture shown before. It is compared first, so that any other
        // text in that panel stays.
        if (MDI_Project* main = MDI_Project::instance(); main && main->PanelText("Comments") == kViewOnlyTurn)
            setPanel("Comments", QString());
        setPanel("Files", texts.files);
        setPanel("Others", texts.others);
        setPanel("Cords", row > 0 ? texts.cords : QString());
        setPanel("WriteUp", texts.writeUp);
        // The picture moves follow the picture count in every mode, as the page's pictures change.
        const AlbumMenuActions& items = *w.items;
        for (QAction* move : {items.mnuFirst, items.mnuPrevious, items.mnuNext, items.mnuLast})
            move->setEnabled(ImgEdit1->PageCount() > 1);
        w.zoom->Menu().showZoom(*ImgEdit1);
        // Every picture is shown with its marks; the view and the tick agree.
        if (!ImgEdit1->AnnotationsShown()) {
            ImgEdit1->ShowAnnotationGroup();
            // Runs only when the marks had been hidden: showing them again makes burning in
            // possible, but just while editing.
            items.mnuBurnIn->setEnabled(Editing());
        }
        items.mnuHideAnnotation->setChecked(false);
        // Comes last because the summary is built from the boxes filled above.
        Show_Picture_Summary();
    });
}

// Reads the boxes and not the stored rows, so text not yet committed appears in the summary too.
void PicturePane::Show_Picture_Summary()
{
    Guard("Show_Picture_Summary", [&] {
        const DetailFrame& f = *w.FramePicDetails;
        Show_Rich_Details(f.Summary(), f.Title()->text(), f.Date()->text(), f.Remarks()->toPlainText(), 8);
    });
}

void PicturePane::Show_Edited_Picture()
{
    Guard("Show_Edited_Picture", [&] {
        imaging::ImageEditView* ImgEdit1 = w.ImgEdit1;
        if (ImgEdit1->Image().isEmpty() || !ImgEdit1->ImageDisplayed())
            return;
        // Only the others text is taken from the result, so the source and the write-up are passed
        // as empty.
        setPanel("Others", Picture_Panel_Texts(page.Current_Picture(), page.Picture_Count(), ImgEdit1->ImageWidth(),
                                               ImgEdit1->ImageHeight(), QString(), false, QString())
                               .others);
        // While editing, the edit will be kept, so the viewing notice goes and the thumbnail is
        // drawn again from the view, at the strip's own size. Otherwise the thumbnail stays as it
        // was and a modified image brings up the notice.
        if (Editing()) {
            // What the page save will keep: a turn made while browsing included.
            if (MDI_Project* main = MDI_Project::instance(); main && main->PanelText("Comments") == kViewOnlyTurn)
                setPanel("Comments", QString());
            w.ImgThumbnail1->SetThumbnail(
                ImgEdit1->Page(), ImgEdit1->RenderThumbnail({w.ImgThumbnail1->ThumbWidth(), w.ImgThumbnail1->ThumbHeight()}));
        } else if (ImgEdit1->ImageModified())
            setPanel("Comments", kViewOnlyTurn);
    });
}

void PicturePane::Picture_Edited()
{
    // Edits come in bursts (an undo of several); the panels and the thumbnail follow once.
    if (std::exchange(m_editShownQueued, true))
        return;
    // A delay of 0 runs the update when control is back in the event loop, after the burst. The
    // window is the timer's context, so the call is dropped if the window goes first.
    QTimer::singleShot(0, w.window, [this] {
        // Cleared before the update, so that an edit arriving while it runs queues another one.
        m_editShownQueued = false;
        Show_Edited_Picture();
    });
}

// ---- Moving between pictures ----------------------------------------------------------------

void PicturePane::NavigatePictures(short direction)
{
    Move_To_Picture(int(Move_Of_Direction(direction)));
}

void PicturePane::ImgThumbnail1_Click(int thumbNumber)
{
    // The sound comes before the test, so a click that names no thumbnail is heard although it
    // moves nowhere.
    Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
    if (thumbNumber <= 0)
        return;
    Move_To_Picture(-1, thumbNumber);
}

// Every move: commit the shown picture, then show the target at the default zoom. A move of -1
// goes to the clicked thumbnail.
void PicturePane::Move_To_Picture(int move, int clicked)
{
    Guard("Move_To_Picture", [&] {
        imaging::ImageEditView* ImgEdit1 = w.ImgEdit1;
        if (ImgEdit1->Image().isEmpty())
            return;
        // Text still being typed into a mark is finished first, so that the commit after it sees
        // it as part of the image.
        ImgEdit1->CommitText();
        // A refused commit ends the move, leaving the picture and the boxes as they are for the
        // user to put right.
        if (!Commit_Picture_Changes())
            return;
        // A thumbnail click has played this sound already, so a move of -1 stays silent here.
        if (move >= 0)
            Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
        const int target = move < 0 ? clicked
                                    : Picture_Move_Target(PictureMove(move), ImgEdit1->Page(), page.Picture_Count(),
                                                          ImgEdit1->PageCount());
        // A target outside the view's pages changes no picture: with 5 pages, 6 is passed over.
        // The details are still refreshed below.
        if (target >= 1 && target <= ImgEdit1->PageCount()) {
            ImgEdit1->SetPage(target);
            Show_Picture_At_Start_Zoom();
            // The old selection is cleared first, leaving the target as the only thumbnail
            // selected.
            w.ImgThumbnail1->ClearThumbSelection();
            w.ImgThumbnail1->SetThumbSelected(target, true);
        }
        Show_Picture_Details();
    });
}

void PicturePane::ShiftPicture(short direction)
{
    w.order().ShiftPicture(direction);
}

void PicturePane::Show_Big_Picture()
{
    // The dialog gets pointers to this window's own widgets and a way to move between pictures, so
    // both work on the same picture and details. exec() returns only when the dialog is closed, so
    // the local owner lasts as long as the dialog needs it.
    BigPictureOwner owner{w.ImgEdit1, w.Txt_Title, w.FramePicDetails->Title(), w.FramePicDetails->Date(),
                          w.FramePicDetails->Remarks(),
                          [this](short direction) { NavigatePictures(direction); },
                          [] { return MDI_Project::instance() ? MDI_Project::instance()->PanelText("Files") : QString(); },
                          imageListIcon};
    frm_Dlg_BigPicture view(owner, w.window);
    view.exec();
}

// ---- The picture details ----------------------------------------------------------------------

void PicturePane::Lbl_PicDate_Click()
{
    QLabel* Lbl_PicDate = w.FramePicDetails->Date();
    // The picker opens at today unless the page holds a date that can be read.
    QDateTime date = Today_Date();
    if (!page.Pic_Date().isEmpty()) {
        const QDate stored = dao::dateOfIsoText(page.Pic_Date());
        if (stored.isValid())
            date = QDateTime(stored, QTime(0, 0));
    }
    // Taken before the picker opens. Outside editing the page's date is left alone; while editing,
    // an emptied label or an invalid date clears it.
    const bool editing = Editing();
    Pick_Date(date, Lbl_PicDate, session.Mode());
    // The picture's date stays a date (ISO text), whatever format the label shows it in.
    if (editing)
        page.Set_Pic_Date(Lbl_PicDate->text().isEmpty() || !date.isValid() ? QString() : dao::toIsoText(date.date()));
}

void PicturePane::Reformat_Picture_Date(const QString& previousFormat)
{
    QLabel* Lbl_PicDate = w.FramePicDetails->Date();
    // A caption of at most one character counts as no date and is left as it is. The new caption
    // is made from the page's date, not from the label's text.
    if (Lbl_PicDate->text().size() > 1) {
        // A date that cannot be read keeps the caption it had.
        const QDateTime picDate = Read_Album_Date(page.Pic_Date(), previousFormat);
        if (picDate.isValid())
            Lbl_PicDate->setText(Format_Album_Date(picDate));
    }
}

// Gathers the boxes and the session's mode for the free function of the same name. The two flags
// it fills are not used here; callers learn only whether they may go on.
bool PicturePane::Commit_Picture_Changes()
{
    bool imageModified = false, detailsChanged = false;
    return ::Commit_Picture_Changes(page, *w.ImgEdit1, session.Mode(), w.FramePicDetails->Title()->text(),
                                    w.FramePicDetails->Remarks()->toPlainText(), imageModified, detailsChanged);
}

QString PicturePane::Picture_Title() const
{
    return w.FramePicDetails->Title()->text();
}

QString PicturePane::Picture_Remarks() const
{
    return w.FramePicDetails->Remarks()->toPlainText();
}

// Empties the boxes only: the picture's date held by the page and its stored details are not
// touched.
void PicturePane::Clear_Picture_Fields()
{
    w.FramePicDetails->Title()->clear();
    w.FramePicDetails->Remarks()->clear();
    w.FramePicDetails->Date()->clear();
}
