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

#include "album/pages/ButtonBlock.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/pictures/PictureDisplay.h"
#include "album/pictures/PictureFileDialogs.h"
#include "album/pictures/PictureOrder.h"
#include "album/pictures/PictureOutput.h"
#include "album/pictures/Zoom.h"
#include "album/pictures/frm_Dlg.h"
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

    imaging::ImageEditView& ImgEdit1() override { return *f.ImgEdit1; }
    imaging::ImageAdmin& ImgAdmin1() override { return f.ImgAdmin1; }
    imaging::ThumbnailStrip& ImgThumbnail1() override { return *f.ImgThumbnail1; }
    QLabel* Label_Cord() override { return f.Label_Cord; }
    QAction* Menu_Item(const QString& name) override { return f.Menu_Item(name); }
    QMenu* Menu(const QString& name) override { return f.Menu(name); }
    QAction* Picture_Button(const QString& key) override { return f.Picture_Button(key); }
    long Page_Key_Value() override { return ::Page_Key_Value(f.Page().Key()); }
    short& mintAnnotationTool() override { return f.mintAnnotationTool; }
    bool& mblnSelectionDrawn() override { return f.mblnSelectionDrawn; }
    bool& mblnToolPaletteShown() override { return f.mblnToolPaletteShown; }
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
    ZoomMenu m;
    m.mnuFitHeight = Menu_Item(QStringLiteral("mnuFitHeight"));
    m.mnuFitWidth = Menu_Item(QStringLiteral("mnuFitWidth"));
    m.mnuBestFit = Menu_Item(QStringLiteral("mnuBestFit"));
    m.mnuActual = Menu_Item(QStringLiteral("mnuActual"));
    m.mnu25 = Menu_Item(QStringLiteral("mnu25"));
    m.mnu50 = Menu_Item(QStringLiteral("mnu50"));
    m.mnu75 = Menu_Item(QStringLiteral("mnu75"));
    m.mnu100 = Menu_Item(QStringLiteral("mnu100"));
    m.mnu200 = Menu_Item(QStringLiteral("mnu200"));
    m.mnu400 = Menu_Item(QStringLiteral("mnu400"));
    m.cboZoom = cboZoom;
    return m;
}

void Frm_Pictures_Tif::registerPictureCommands()
{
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
    Set_Menu_Command(QStringLiteral("mnuSaveAs"), [output] { output().Save_Page_To_Disk(1); });
    Set_Menu_Command(QStringLiteral("mnuSavePictureOrignal"), [output] { output().Save_Picture_To_Disk(); });
    Set_Menu_Command(QStringLiteral("mnuPrintPage"), [output] { output().Print_Page_Pictures(); });
    Set_Menu_Command(QStringLiteral("mnuPrintThisPicture"), [output] { output().Print_This_Picture(); });
    Set_Menu_Command(QStringLiteral("mnuFirst"), [this] { Move_To_Picture(int(PictureMove::First)); });
    Set_Menu_Command(QStringLiteral("mnuLast"), [this] { Move_To_Picture(int(PictureMove::Last)); });
    Set_Menu_Command(QStringLiteral("mnuPrevious"), [this] { NavigatePictures(1); });
    Set_Menu_Command(QStringLiteral("mnuNext"), [this] { NavigatePictures(2); });
    m_annotationWindow = std::make_unique<AlbumAnnotationWindow>(*this);
    m_annotation = std::make_unique<AnnotationCommands>(*m_annotationWindow);
    for (short tool = 0; tool <= 9; ++tool)
        Set_Menu_Command(AnnotationCommands::Tool_Item(tool), [this, tool] { Select_Annotation_Tool(tool); });
    const std::pair<const char*, void (AnnotationCommands::*)()> commands[] = {
        {"mnuStamp", &AnnotationCommands::mnuStamp_Click},
        {"mnuShowTools", &AnnotationCommands::mnuShowTools_Click},
        {"mnuHideAnnotation", &AnnotationCommands::mnuHideAnnotation_Click},
        {"mnuBurnIn", &AnnotationCommands::mnuBurnIn_Click},
        {"mnuUndo", &AnnotationCommands::mnuUndo_Click},
        {"mnuRedo", &AnnotationCommands::mnuRedo_Click},
        {"mnuCut", &AnnotationCommands::mnuCut_Click},
        {"mnuCopy", &AnnotationCommands::mnuCopy_Click},
        {"mnuPaste", &AnnotationCommands::mnuPaste_Click},
        {"mnuDelete", &AnnotationCommands::mnuDelete_Click},
        {"mnuProperties", &AnnotationCommands::mnuProperties_Click},
        {"mnuCopyPage", &AnnotationCommands::mnuCopyPage_Click},
        {"mnuLeft", &AnnotationCommands::mnuLeft_Click},
        {"mnuRight", &AnnotationCommands::mnuRight_Click},
        {"mnuFlip", &AnnotationCommands::mnuFlip_Click},
        {"mnuScaleToGray", &AnnotationCommands::mnuScaleToGray_Click},
    };
    for (const auto& [item, handler] : commands)
        Set_Menu_Command(QLatin1String(item), [this, handler = handler] { (m_annotation.get()->*handler)(); });
    Set_Menu_Command(QStringLiteral("mnuConvert"), [this] { m_annotation->mnuConvert_Click(gintStart_Zoom_Type); });
    connect(ImgEdit1, &imaging::ImageEditView::Painted, this, [this] {
        if (!m_readAheadDue)
            return;
        m_readAheadDue = false;
        // Once the paint is done, unless another page is shown by then.
        QTimer::singleShot(0, this, [this, shown = Page().Key()] {
            if (shown == Page().Key())
                Read_Ahead_Page();
        });
    });
    connect(ImgEdit1, &imaging::ImageEditView::EditFailed, this,
            [this](const QString& message) { Msg_Box(message, 48, QStringLiteral("ANNOTATION"), 0, true); });
    Set_Menu_Command(QStringLiteral("mnuDeletePicture"), [this] {
        PictureOrder(Page(), Source_Controls(), *m_sourceWindow, [this] { Show_Picture_At_Start_Zoom(); })
            .mnuDeletePicture_Click();
    });
    Set_Menu_Command(QStringLiteral("frm_Dlg_BigPicture"), [this] {
        BigPictureOwner owner{ImgEdit1, Txt_Title(), Txt_PicTitle(), Lbl_PicDate(), Txt_PicRemarks(),
                              [this](short direction) { NavigatePictures(direction); },
                              [] { return MDI_Project::instance() ? MDI_Project::instance()->PanelText("Files") : QString(); },
                              imageListIcon};
        frm_Dlg_BigPicture view(owner, this);
        view.exec();
    });
    for (const char* item : {"mnu25", "mnu50", "mnu75", "mnu100", "mnu200", "mnu400", "mnuBestFit", "mnuFitWidth",
                             "mnuFitHeight", "mnuActual", "mnuZoomIn", "mnuZoomOut", "mnuZoomToSelection", "mnuCustom"})
        Set_Menu_Command(QLatin1String(item), [this, name = QString::fromLatin1(item)] { Zoom_Command(name); });
    Set_Menu_Command(QStringLiteral("mnuStartZoom"), [this] {
        frm_Dlg_StartZoom dialog(gintStart_Zoom_Type, gintStart_Zoom_Val, gdbMain, this);
        dialog.exec();
    });
    connect(cboZoom, &QComboBox::activated, this, [this](int index) {
        Zoom_Box_Pick(*ImgEdit1, Zoom_Menu(), index, Page_Key_Value(Page().Key()) >= 1);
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

void Frm_Pictures_Tif::Zoom_Command(const QString& item)
{
    const bool hasPage = Page_Key_Value(Page().Key()) >= 1;
    const ZoomMenu menu = Zoom_Menu();
    static const QHash<QString, int> presets = {{"mnu25", 25},   {"mnu50", 50},   {"mnu75", 75},
                                                {"mnu100", 100}, {"mnu200", 200}, {"mnu400", 400}};
    static const QHash<QString, int> fits = {{"mnuBestFit", 0}, {"mnuFitWidth", 1}, {"mnuFitHeight", 2}, {"mnuActual", 3}};
    if (const auto p = presets.constFind(item); p != presets.constEnd()) {
        Zoom_Preset(*ImgEdit1, menu, *p, hasPage);
    } else if (const auto f = fits.constFind(item); f != fits.constEnd()) {
        Zoom_Fit(*ImgEdit1, menu, *f, hasPage);
    } else if (item == QLatin1String("mnuZoomIn") || item == QLatin1String("mnuZoomOut")) {
        const QString status = item == QLatin1String("mnuZoomIn") ? Zoom_In(*ImgEdit1, menu, hasPage)
                                                                  : Zoom_Out(*ImgEdit1, menu, hasPage);
        if (!status.isEmpty())
            setPanel("Comments", status);
    } else if (item == QLatin1String("mnuZoomToSelection")) {
        Zoom_To_Selection(*ImgEdit1, menu, mblnSelectionDrawn, hasPage);
    } else if (item == QLatin1String("mnuCustom") && hasPage) {
        frm_Dlg dialog(*ImgEdit1, this);
        dialog.exec();
        menu.showZoom(*ImgEdit1);
    }
}

void Frm_Pictures_Tif::Show_Picture_At_Start_Zoom()
{
    ::Show_Picture_At_Start_Zoom(*ImgEdit1, Zoom_Menu(), gintStart_Zoom_Type, gintStart_Zoom_Val);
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
        controls.mnuFirst = Menu_Item(QStringLiteral("mnuFirst"));
        controls.mnuPrevious = Menu_Item(QStringLiteral("mnuPrevious"));
        controls.mnuNext = Menu_Item(QStringLiteral("mnuNext"));
        controls.mnuLast = Menu_Item(QStringLiteral("mnuLast"));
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
        for (const char* item : {"mnuFirst", "mnuPrevious", "mnuNext", "mnuLast"})
            if (QAction* move = Menu_Item(QLatin1String(item)))
                move->setEnabled(ImgEdit1->PageCount() > 1);
        Zoom_Menu().showZoom(*ImgEdit1);
        // Every picture is shown with its marks; the view and the tick agree.
        if (!ImgEdit1->AnnotationsShown()) {
            ImgEdit1->ShowAnnotationGroup();
            if (QAction* burnIn = Menu_Item(QStringLiteral("mnuBurnIn")))
                burnIn->setEnabled(gintDB_Mode == 0 || gintDB_Mode == 1);
        }
        if (QAction* hide = Menu_Item(QStringLiteral("mnuHideAnnotation")))
            hide->setChecked(false);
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
