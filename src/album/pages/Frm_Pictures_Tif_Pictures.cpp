// The picture side of the album window as far as the page side needs it: showing a page's
// picture file, the current picture's details, moving between pictures, the annotation tool
// commands and the page's attachment state.

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/pages/ZoomCommands.h"
#include "album/pictures/PictureDisplay.h"
#include "album/pictures/PictureFileDialogs.h"
#include "album/pictures/PictureOrder.h"
#include "album/pictures/PictureOutput.h"
#include "album/pictures/Zoom.h"
#include "album/pictures/frm_Dlg_BigPicture.h"
#include "album/pictures/frm_Dlg_StartZoom.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/Sound.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/moduleConstants.h"
#include "core/MsgBox.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// A turn made while browsing is a view: it is kept only through Modify and a save.
const QString kViewOnlyTurn = QStringLiteral("Turned for viewing only: Modify the page to keep the turn.");

void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

// What the annotation commands need of the album window, answered by the window itself.
class AlbumAnnotationWindow : public AnnotationWindow {
public:
    explicit AlbumAnnotationWindow(Frm_Pictures_Tif& window) : f(window) {}

    imaging::ImageEditView& ImgEdit1() override { return *f.Controls().ImgEdit1; }
    imaging::ImageAdmin& ImgAdmin1() override { return *f.Controls().ImgAdmin1; }
    imaging::ThumbnailStrip& ImgThumbnail1() override { return *f.Controls().ImgThumbnail1; }
    QLabel* Label_Cord() override { return f.Controls().Label_Cord; }
    const AlbumMenuActions& Actions() override { return f.Actions(); }
    QAction* Picture_Button(const QString& key) override { return f.Toolbars().Picture_Button(key); }
    long Page_Key_Value() override { return ::Page_Key_Value(f.Page().Key()); }
    void Mark_Pictures_Changed() override { f.Page().Set_Pictures_Changed(true); }

private:
    Frm_Pictures_Tif& f;
};

QIcon imageListIcon(const QString& key)
{
    MDI_Project* main = MDI_Project::instance();
    return main && main->ImageList_Toolbar().Contains(key) ? main->ImageList_Toolbar().Icon(key) : QIcon();
}

// The file dialogs of the main window and the printer dialog over this window.
OutputDialogs outputDialogs(QWidget* window, dao::Database& album)
{
    OutputDialogs d;
    const auto files = [&album] {
        return PictureFileDialogs(MDI_Project::instance()->CommonDialog1(), gstrAppPath, gstrTempFolder, album);
    };
    if (MDI_Project::instance()) {
        d.saveImage = [files](short kind, short& type) { return files().Save_Image_Dialog(kind, type, gstrDir_Path); };
        d.saveOriginal = [files](const QString& source) {
            return files().Save_Original_Picture_Dialog(source, gstrDir_Path);
        };
    }
    d.choosePrinter = [window](QPrinter& printer, int count) { return Choose_Printer(printer, count, window); };
    d.lastPrinter = Use_Last_Printer;
    return d;
}

}  // namespace

ZoomMenu Frm_Pictures_Tif::Zoom_Menu() const
{
    return m_zoom->Menu();
}

void Frm_Pictures_Tif::registerPictureCommands()
{
    using A = AlbumMenuActions;
    const AlbumMenuActions& items = Actions();
    const auto output = [this] {
        PageOutput page{this,
                        ImgEdit1,
                        &ImgAdmin1,
                        &Page().Details(),
                        &Session().Database(),
                        Page_Key_Value(gstrPicture_Cd) >= 1,
                        gintPrint_Format,
                        [](const QString& text) { setPanel("Comments", text); },
                        imageListIcon};
        return PictureOutput(page, outputDialogs(this, Session().Database()));
    };
    Set_Menu_Command(items.mnuSaveAs, [output] { output().Save_Page_To_Disk(1); });
    Set_Menu_Command(items.mnuSavePictureOrignal, [output] { output().Save_Picture_To_Disk(); });
    Set_Menu_Command(items.mnuPrintPage, [output] { output().Print_Page_Pictures(); });
    Set_Menu_Command(items.mnuPrintThisPicture, [output] { output().Print_This_Picture(); });
    Set_Menu_Command(items.mnuFirst, [this] { Move_To_Picture(int(PictureMove::First)); });
    Set_Menu_Command(items.mnuLast, [this] { Move_To_Picture(int(PictureMove::Last)); });
    Set_Menu_Command(items.mnuPrevious, [this] { NavigatePictures(1); });
    Set_Menu_Command(items.mnuNext, [this] { NavigatePictures(2); });
    m_annotationWindow = std::make_unique<AlbumAnnotationWindow>(*this);
    m_annotation = std::make_unique<AnnotationCommands>(*m_annotationWindow);
    for (short tool = 0; tool <= 9; ++tool)
        Set_Menu_Command(items.*AnnotationCommands::Tool_Item(tool), [this, tool] { Select_Annotation_Tool(tool); });
    const std::pair<MenuItem, void (AnnotationCommands::*)()> commands[] = {
        {&A::mnuStamp, &AnnotationCommands::mnuStamp_Click},
        {&A::mnuShowTools, &AnnotationCommands::mnuShowTools_Click},
        {&A::mnuHideAnnotation, &AnnotationCommands::mnuHideAnnotation_Click},
        {&A::mnuBurnIn, &AnnotationCommands::mnuBurnIn_Click},
        {&A::mnuUndo, &AnnotationCommands::mnuUndo_Click},
        {&A::mnuRedo, &AnnotationCommands::mnuRedo_Click},
        {&A::mnuCut, &AnnotationCommands::mnuCut_Click},
        {&A::mnuCopy, &AnnotationCommands::mnuCopy_Click},
        {&A::mnuPaste, &AnnotationCommands::mnuPaste_Click},
        {&A::mnuDelete, &AnnotationCommands::mnuDelete_Click},
        {&A::mnuProperties, &AnnotationCommands::mnuProperties_Click},
        {&A::mnuCopyPage, &AnnotationCommands::mnuCopyPage_Click},
        {&A::mnuLeft, &AnnotationCommands::mnuLeft_Click},
        {&A::mnuRight, &AnnotationCommands::mnuRight_Click},
        {&A::mnuFlip, &AnnotationCommands::mnuFlip_Click},
        {&A::mnuScaleToGray, &AnnotationCommands::mnuScaleToGray_Click},
    };
    for (const auto& [item, handler] : commands)
        Set_Menu_Command(items.*item, [this, handler = handler] { (m_annotation.get()->*handler)(); });
    Set_Menu_Command(items.mnuConvert, [this] { m_annotation->mnuConvert_Click(gintStart_Zoom_Type); });
    connect(ImgEdit1, &imaging::ImageEditView::EditFailed, this,
            [this](const QString& message) { Msg_Box(message, 48, QStringLiteral("ANNOTATION"), 0, true); });
    Set_Menu_Command(items.mnuDeletePicture, [this] {
        PictureOrder(Page(), Source_Controls(), *m_sourceWindow, [this] { Show_Picture_At_Start_Zoom(); })
            .mnuDeletePicture_Click();
    });
    ZoomCommands::Window zoom;
    zoom.view = ImgEdit1;
    zoom.items = &items;
    zoom.cboZoom = cboZoom;
    zoom.dialogParent = this;
    zoom.hasPage = [this] { return Page_Key_Value(Page().Key()) >= 1; };
    zoom.selectionDrawn = [this] { return Annotation().State().mblnSelectionDrawn; };
    zoom.setComments = [](const QString& text) { setPanel("Comments", text); };
    m_zoom = std::make_unique<ZoomCommands>(std::move(zoom));
    for (MenuItem item : ZoomCommands::Items())
        Set_Menu_Command(items.*item, [this, item] { m_zoom->Run(item); });
    Set_Menu_Command(items.mnuStartZoom, [this] {
        frm_Dlg_StartZoom dialog(gintStart_Zoom_Type, gintStart_Zoom_Val, gdbMain, this);
        dialog.exec();
    });
    connect(cboZoom, &QComboBox::activated, this, [this](int index) {
        m_zoom->Box_Pick(index);
    });
    connect(ImgThumbnail1, &imaging::ThumbnailStrip::Click, this, &Frm_Pictures_Tif::ImgThumbnail1_Click);
    // Edits come in bursts (an undo of several); the panels and the thumbnail follow once.
    connect(ImgEdit1, &imaging::ImageEditView::Edited, this, [this] {
        if (std::exchange(m_editShownQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            m_editShownQueued = false;
            Show_Edited_Picture();
        });
    });
}

void Frm_Pictures_Tif::Show_Big_Picture()
{
    BigPictureOwner owner{ImgEdit1, Txt_Title(), Txt_PicTitle(), Lbl_PicDate(), Txt_PicRemarks(),
                          [this](short direction) { NavigatePictures(direction); },
                          [] { return MDI_Project::instance() ? MDI_Project::instance()->PanelText("Files") : QString(); },
                          imageListIcon};
    frm_Dlg_BigPicture view(owner, this);
    view.exec();
}

void Frm_Pictures_Tif::Show_Edited_Picture()
{
    Guard("Show_Edited_Picture", [&] {
        if (ImgEdit1->Image().isEmpty() || !ImgEdit1->ImageDisplayed())
            return;
        setPanel("Others", Picture_Panel_Texts(Page().Current_Picture(), Page().Picture_Count(), ImgEdit1->ImageWidth(),
                                               ImgEdit1->ImageHeight(), QString(), false, QString())
                               .others);
        if (gintDB_Mode == 0 || gintDB_Mode == 1) {
            // What the page save will keep: a turn made while browsing included.
            if (MDI_Project* main = MDI_Project::instance(); main && main->PanelText("Comments") == kViewOnlyTurn)
                setPanel("Comments", QString());
            ImgThumbnail1->SetThumbnail(ImgEdit1->Page(),
                                        ImgEdit1->RenderThumbnail({ImgThumbnail1->ThumbWidth(), ImgThumbnail1->ThumbHeight()}));
        } else if (ImgEdit1->ImageModified())
            setPanel("Comments", kViewOnlyTurn);
    });
}

// ---- Zoom --------------------------------------------------------------------------------

void Frm_Pictures_Tif::Show_Picture_At_Start_Zoom()
{
    m_zoom->Show_At_Start_Zoom(gintStart_Zoom_Type, gintStart_Zoom_Val);
}

// ---- Showing pictures --------------------------------------------------------------------

bool Frm_Pictures_Tif::Display_Image_File(bool fixedScale, const QString& path, QString* reason)
{
    return Trap("Display_Image_File", [&] {
        if (path.isEmpty() && ImgEdit1->Image().isEmpty())
            return false;
        PictureControls controls;
        controls.ImgEdit1 = ImgEdit1;
        controls.ImgThumbnail1 = ImgThumbnail1;
        controls.ImgAdmin1 = &ImgAdmin1;
        controls.mnuFirst = Actions().mnuFirst;
        controls.mnuPrevious = Actions().mnuPrevious;
        controls.mnuNext = Actions().mnuNext;
        controls.mnuLast = Actions().mnuLast;
        controls.zoom = Zoom_Menu();
        short count = Page().Picture_Count();
        const bool shown = ::Display_Image_File(controls, fixedScale, path, gintStart_Zoom_Type, gintStart_Zoom_Val,
                                                mintColorDepth, count, reason);
        Page().Set_Picture_Count(count);
        setEnabled(true);
        return shown;
    }).ok();
}

void Frm_Pictures_Tif::Show_Picture_Details()
{
    Guard("Show_Picture_Details", [&] {
        if (ImgEdit1->Image().isEmpty()) {
            for (const char* panel : {"Files", "Others", "Cords"})
                setPanel(panel, QString());
            return;
        }
        if (std::exchange(m_pictureMenusOff, false) && (gintDB_Mode == 0 || gintDB_Mode == 1)) {
            // A new page's first picture: its edit commands are offered from now on.
            Set_Edit_Menu_State(albumwin::cmdstate::Edit);
            Set_Annotation_Menu_State(albumwin::cmdstate::Edit);
            Set_Zoom_Menu_State(true);
        }
        Page().Set_Current_Picture(short(std::max(1, ImgEdit1->Page())));
        const short row = Find_Picture_Row(Page().Details(), Page().Current_Picture(), 1);
        const QString source = row > 0 ? Page().Details().cell(row, PageDetails::SourceFile) : QString();
        const PicturePanelTexts texts =
            Picture_Panel_Texts(Page().Current_Picture(), Page().Picture_Count(), ImgEdit1->ImageWidth(), ImgEdit1->ImageHeight(),
                                source, Page().Has_WriteUp(), Page().WriteUp_Source_File());
        if (!Page().Inserting()) {
            // A picture without a row of its own shows empty details.
            const auto cell = [&](int column) { return row > 0 ? Page().Details().cell(row, column) : QString(); };
            Txt_PicTitle()->setText(cell(PageDetails::Title));
            Txt_PicRemarks()->setPlainText(cell(PageDetails::Remarks));
            const QString date = cell(PageDetails::Date);
            Page().Set_Pic_Date(date.size() < 2 ? QString() : date);
            Lbl_PicDate()->setText(Picture_Date_Caption(date));
        }
        if (MDI_Project* main = MDI_Project::instance(); main && main->PanelText("Comments") == kViewOnlyTurn)
            setPanel("Comments", QString());
        setPanel("Files", texts.files);
        setPanel("Others", texts.others);
        setPanel("Cords", row > 0 ? texts.cords : QString());
        setPanel("WriteUp", texts.writeUp);
        // The picture moves follow the picture count in every mode, as the page's pictures change.
        const AlbumMenuActions& items = Actions();
        for (QAction* move : {items.mnuFirst, items.mnuPrevious, items.mnuNext, items.mnuLast})
            move->setEnabled(ImgEdit1->PageCount() > 1);
        Zoom_Menu().showZoom(*ImgEdit1);
        // Every picture is shown with its marks; the view and the tick agree.
        if (!ImgEdit1->AnnotationsShown()) {
            ImgEdit1->ShowAnnotationGroup();
            items.mnuBurnIn->setEnabled(gintDB_Mode == 0 || gintDB_Mode == 1);
        }
        items.mnuHideAnnotation->setChecked(false);
        Show_Picture_Summary();
    });
}

void Frm_Pictures_Tif::Show_Picture_Summary()
{
    Guard("Show_Picture_Summary", [&] {
        Show_Rich_Details(Rich_PicDetails(), Txt_PicTitle()->text(), Lbl_PicDate()->text(),
                          Txt_PicRemarks()->toPlainText(), 8);
    });
}

void Frm_Pictures_Tif::NavigatePictures(short direction)
{
    Move_To_Picture(int(Move_Of_Direction(direction)));
}

void Frm_Pictures_Tif::ImgThumbnail1_Click(int thumbNumber)
{
    Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
    if (thumbNumber <= 0)
        return;
    Move_To_Picture(-1, thumbNumber);
}

// Every move: commit the shown picture, then show the target at the default zoom. A move of -1
// goes to the clicked thumbnail.
void Frm_Pictures_Tif::Move_To_Picture(int move, int clicked)
{
    Guard("Move_To_Picture", [&] {
        if (ImgEdit1->Image().isEmpty())
            return;
        ImgEdit1->CommitText();
        bool imageModified = false, detailsChanged = false;
        if (!Commit_Picture_Changes(Page(), *ImgEdit1, gintDB_Mode, Txt_PicTitle()->text(), Txt_PicRemarks()->toPlainText(),
                                    imageModified, detailsChanged))
            return;
        if (move >= 0)
            Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
        const int target = move < 0 ? clicked
                                    : Picture_Move_Target(PictureMove(move), ImgEdit1->Page(), Page().Picture_Count(),
                                                          ImgEdit1->PageCount());
        if (target >= 1 && target <= ImgEdit1->PageCount()) {
            ImgEdit1->SetPage(target);
            Show_Picture_At_Start_Zoom();
            ImgThumbnail1->ClearThumbSelection();
            ImgThumbnail1->SetThumbSelected(target, true);
        }
        Show_Picture_Details();
    });
}

void Frm_Pictures_Tif::ShiftPicture(short direction)
{
    PictureOrder(Page(), Source_Controls(), *m_sourceWindow, [this] { Show_Picture_At_Start_Zoom(); }).ShiftPicture(direction);
}

void Frm_Pictures_Tif::Select_Annotation_Tool(short tool)
{
    m_annotation->Choose_Tool(tool);
}

void Frm_Pictures_Tif::Show_Tool_Box()
{
    m_annotation->mnuShowTools_Click();
}

void Frm_Pictures_Tif::Delete_Selected_Annotations()
{
    ImgEdit1->DeleteSelectedAnnotations();
}
