// The album window's picture commands: the wiring of the picture pane (PicturePane), the zoom
// commands and the annotation commands, the page and picture output commands, and the picture
// steps the page side calls, handed to the pane.

#include <QAction>
#include <QComboBox>
#include <QTimer>

#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/pages/PicturePane.h"
#include "album/pages/ZoomCommands.h"
#include "album/pictures/PictureDisplay.h"
#include "album/pictures/PictureFileDialogs.h"
#include "album/pictures/PictureOrder.h"
#include "album/pictures/PictureOutput.h"
#include "album/pictures/Zoom.h"
#include "album/pictures/frm_Dlg_StartZoom.h"
#include "core/FileOperations.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/moduleConstants.h"
#include "core/MsgBox.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// The text is dropped silently while no main window exists, so the callers below need no check of
// their own.
void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

// What the annotation commands need of the album window, answered by the window itself.
class AlbumAnnotationWindow : public AnnotationWindow {
public:
    // Only a reference is kept, so the window must outlive this adapter; each answer below is
    // fetched from the window at the moment it is asked for.
    explicit AlbumAnnotationWindow(Frm_Pictures_Tif& window) : f(window) {}

    imaging::ImageEditView& ImgEdit1() override { return *f.Controls().ImgEdit1; }
    imaging::ImageAdmin& ImgAdmin1() override { return *f.Controls().ImgAdmin1; }
    imaging::ThumbnailStrip& ImgThumbnail1() override { return *f.Controls().ImgThumbnail1; }
    QLabel* Label_Cord() override { return f.Controls().Label_Cord; }
    const AlbumMenuActions& Actions() override { return f.Actions(); }
    QAction* Picture_Button(const QString& key) override { return f.Toolbars().Picture_Button(key); }
    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which takes no argument, and the call would not compile.
    long Page_Key_Value() override { return ::Page_Key_Value(f.Page().Key()); }
    void Mark_Pictures_Changed() override { f.Page().Set_Pictures_Changed(true); }
    short Record_Mode() override { return f.Session().Mode(); }

private:
    Frm_Pictures_Tif& f;
};

// Gives an empty icon when there is no main window or its image list lacks the key, so a caller
// can use the result unchecked.
QIcon imageListIcon(const QString& key)
{
    MDI_Project* main = MDI_Project::instance();
    return main && main->ImageList_Toolbar().Contains(key) ? main->ImageList_Toolbar().Icon(key) : QIcon();
}

// The file dialogs of the main window and the printer dialog over this window.
OutputDialogs outputDialogs(QWidget* window, dao::Database& album)
{
    // The album is captured by reference in the save callbacks, so the returned dialogs must not
    // be used after the database object is gone.
    OutputDialogs d;
    // The dialogs are built at each call, so a save uses the temp folder and main window of that
    // moment and not those of the wiring.
    const auto files = [&album] {
        return PictureFileDialogs(MDI_Project::instance()->CommonDialog1(), gstrAppPath, gstrTempFolder, album);
    };
    // Without a main window both save callbacks stay empty, while the two printer callbacks below
    // are still set. The lambda above dereferences the main window unchecked and relies on this
    // test.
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

// Handlers reach m_pictures, m_annotation and m_zoom through the window when they run, so they may
// be registered before those objects exist. The objects themselves need their order: the
// annotation window before the annotation commands, and the zoom commands before the picture pane,
// which takes a pointer to them.
void Frm_Pictures_Tif::registerPictureCommands()
{
    using A = AlbumMenuActions;
    const AlbumMenuActions& items = Actions();
    // A new PictureOutput is made for every command, so the page key, print format and database
    // are read at the click. Keeping one instance would freeze the values it was built with, such
    // as whether a page is on show.
    const auto output = [this] {
        PageOutput page{this,
                        ImgEdit1,
                        &ImgAdmin1,
                        &Page().Details(),
                        &Session().Database(),
                        Page_Key_Value(Page().Key()) >= 1,
                        Session().Settings().printFormat,
                        [](const QString& text) { setPanel("Comments", text); },
                        imageListIcon};
        return PictureOutput(page, outputDialogs(this, Session().Database()));
    };
    Set_Menu_Command(items.mnuSaveAs, [output] { output().Save_Page_To_Disk(1); });
    Set_Menu_Command(items.mnuSavePictureOrignal, [output] { output().Save_Picture_To_Disk(); });
    Set_Menu_Command(items.mnuPrintPage, [output] { output().Print_Page_Pictures(); });
    Set_Menu_Command(items.mnuPrintThisPicture, [output] { output().Print_This_Picture(); });
    Set_Menu_Command(items.mnuFirst, [this] { m_pictures->Move_To_Picture(int(PictureMove::First)); });
    Set_Menu_Command(items.mnuLast, [this] { m_pictures->Move_To_Picture(int(PictureMove::Last)); });
    Set_Menu_Command(items.mnuPrevious, [this] { m_pictures->NavigatePictures(1); });
    Set_Menu_Command(items.mnuNext, [this] { m_pictures->NavigatePictures(2); });
    // The commands are constructed from this adapter, so it has to exist first.
    m_annotationWindow = std::make_unique<AlbumAnnotationWindow>(*this);
    m_annotation = std::make_unique<AnnotationCommands>(*m_annotationWindow);
    // The tool number is captured by value, which gives each of the ten menu items its own number
    // from 0 to 9.
    for (short tool = 0; tool <= 9; ++tool)
        Set_Menu_Command(items.*AnnotationCommands::Tool_Item(tool), [this, tool] { m_annotation->Choose_Tool(tool); });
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
    // The init-capture copies the member pointer, because a structured binding cannot be captured
    // by name in every C++ standard; the table is a local and is gone by the time a command runs.
    for (const auto& [item, handler] : commands)
        Set_Menu_Command(items.*item, [this, handler = handler] { (m_annotation.get()->*handler)(); });
    // This command stands outside the table because it takes an argument; the start zoom type is
    // read at the click, so a later change of it is followed.
    Set_Menu_Command(items.mnuConvert, [this] { m_annotation->mnuConvert_Click(gintStart_Zoom_Type); });
    // Built for each use from the current page and controls. It dereferences m_sourceWindow, so
    // registerSourceCommands must have run before this is first called; the callback puts a
    // picture back to the start zoom in force at that time.
    const auto order = [this] {
        return PictureOrder(Page(), Source_Controls(), *m_sourceWindow,
                            [this] { m_zoom->Show_At_Start_Zoom(gintStart_Zoom_Type, gintStart_Zoom_Val); });
    };
    Set_Menu_Command(items.mnuDeletePicture, [order] { order().mnuDeletePicture_Click(); });
    ZoomCommands::Window zoom;
    zoom.view = ImgEdit1;
    zoom.items = &items;
    zoom.cboZoom = cboZoom;
    zoom.dialogParent = this;
    // A key whose value is below 1 counts as no page, the same test the page output uses above.
    zoom.hasPage = [this] { return Page_Key_Value(Page().Key()) >= 1; };
    zoom.selectionDrawn = [this] { return Annotation().State().mblnSelectionDrawn; };
    zoom.setComments = [](const QString& text) { setPanel("Comments", text); };
    m_zoom = std::make_unique<ZoomCommands>(std::move(zoom));
    // The menu items come from ZoomCommands itself, so an item added to its list is wired here
    // without a change.
    for (MenuItem item : ZoomCommands::Items())
        Set_Menu_Command(items.*item, [this, item] { m_zoom->Run(item); });
    Set_Menu_Command(items.mnuStartZoom, [this] {
        // The dialog can live on the stack because exec returns only after it has closed.
        frm_Dlg_StartZoom dialog(gintStart_Zoom_Type, gintStart_Zoom_Val, gdbMain, this);
        dialog.exec();
    });
    // The activated signal comes from a user's pick, also when the same entry is picked again, and
    // not from code that sets the box, so a zoom shown in the box does not start another zoom.
    connect(cboZoom, &QComboBox::activated, this, [this](int index) {
        m_zoom->Box_Pick(index);
    });
    PicturePane::Window pane;
    pane.window = this;
    pane.ImgEdit1 = ImgEdit1;
    pane.ImgThumbnail1 = ImgThumbnail1;
    pane.ImgAdmin1 = &ImgAdmin1;
    pane.FramePicDetails = FramePicDetails;
    pane.Txt_Title = Txt_Title();
    pane.items = &items;
    pane.zoom = m_zoom.get();
    // Handed over as a function so that the pane sees the colour depth of the moment and not the
    // one at wiring time.
    pane.colorDepth = [this] { return mintColorDepth; };
    pane.pictureShown = [this] {
        // The exchange stands first so that the flag is cleared even when the mode test fails.
        // With the flag set in mode 0, the first picture turns the menus on; the second finds the
        // flag false and leaves them alone.
        if (std::exchange(m_pictureMenusOff, false) && (Session().Mode() == 0 || Session().Mode() == 1)) {
            // A new page's first picture: its edit commands are offered from now on.
            Set_Edit_Menu_State(albumwin::cmdstate::Edit);
            Set_Annotation_Menu_State(albumwin::cmdstate::Edit);
            Set_Zoom_Menu_State(true);
        }
    };
    // The pane and the delete command share this factory, so both change the picture order by the
    // same route.
    pane.order = order;
    // The pane comes last because its settings hold the raw m_zoom pointer; replacing m_zoom later
    // would leave the pane with a dangling one.
    m_pictures = std::make_unique<PicturePane>(Session(), std::move(pane));
}
