// The album window's picture sources: the window's side of PictureSources (its dialogs and page
// routines) and the menu commands that run them.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/PageDetails.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/scan/ImageScan.h"

namespace {

// What PictureSources needs of the album window, answered by the window itself.
class AlbumSourceWindow : public PictureSourceWindow {
public:
    // Holds a reference to the window and no state of its own, so the window must outlive it.
    explicit AlbumSourceWindow(Frm_Pictures_Tif& window) : f(window) {}

    QWidget* Window() override { return &f; }
    dao::Database& Album() override { return f.Session().Database(); }
    AlbumProperties& Settings() override { return f.Session().Settings(); }
    short mintColorDepth() override { return f.Color_Depth(); }

    // Picture changes are committed by the pane, and its result is passed back unchanged for the
    // caller to act on.
    bool Commit_Picture_Changes() override { return f.Pictures().Commit_Picture_Changes(); }
    void Enable_Blank_Page_Commands() override { f.Enable_Blank_Page_Commands(); }
    void Enter_Page_Edit_Mode() override { f.Enter_Page_Edit_Mode(); }
    // The window's routine takes a short, so the action is narrowed here; the values in use, 0 for
    // save and 1 for cancel, fit.
    void Save_Or_Cancel_Page(int action) override { f.Save_Or_Cancel_Page(short(action)); }
    void Show_Picture_Details() override { f.Pictures().Show_Picture_Details(); }
    bool Display_Image_File(bool at100, const QString& file) override { return f.Pictures().Display_Image_File(at100, file); }
    // The pane's zoom is set first, then the menu command is run as if it had been picked, so its
    // handler works on a view already at 100.
    void Zoom_100() override
    {
        f.Pictures().Set_Zoom(100);
        f.Run_Menu_Command(f.Actions().mnu100);
    }
    void Clear_Picture_Fields() override { f.Pictures().Clear_Picture_Fields(); }
    std::optional<QString> Show_Open(const QString& title, const QString& filter, const QString& folder) override
    {
        // Without a main window there is no dialog to show, and the caller gets nullopt in place
        // of a file name.
        MDI_Project* main = MDI_Project::instance();
        return main ? main->CommonDialog1().ShowOpen(title, filter, folder) : std::nullopt;
    }
    void Set_Status_Panel(const QString& key, const QString& text) override
    {
        if (MDI_Project* main = MDI_Project::instance())
            main->SetPanelText(key, text);
    }

private:
    Frm_Pictures_Tif& f;
};

}  // namespace

// The order matters: Source_Controls dereferences ImgScan1, so the scanner must exist before
// m_sources is built, and m_sources also needs the finished m_sourceWindow.
void Frm_Pictures_Tif::registerSourceCommands()
{
    // The window is the Qt parent and deletes the scanner with itself, so nothing else may own it.
    ImgScan1 = new scan::ImageScan(this);
    ImgScan1->setObjectName(QStringLiteral("ImgScan1"));
    m_sourceWindow = std::make_unique<AlbumSourceWindow>(*this);
    m_sources = std::make_unique<PictureSources>(Page(), Source_Controls(), *m_sourceWindow);

    Set_Menu_Command(Actions().mnuInsertPicture, [this] { m_sources->mnuInsertPicture_Click(); });
    Set_Menu_Command(Actions().mnuAppendPicture, [this] { m_sources->mnuAppendPicture_Click(); });
    Set_Menu_Command(Actions().mnuLoadPicture, [this] { m_sources->mnuLoadPicture_Click(); });
    Set_Menu_Command(Actions().mnuNewBlankPicture, [this] { m_sources->mnuNewBlankPicture_Click(); });
    Set_Menu_Command(Actions().mnuScan, [this] { m_sources->mnuScan_Click(); });
    Set_Menu_Command(Actions().mnuSelectScanner, [this] { m_sources->mnuSelectScanner_Click(); });
    // Both marks are set from the setting after the click is handled, not from the type asked for,
    // so they show the type in force even if the request was not taken. With 6 in the setting Jpg
    // is checked and Bmp cleared; with 3 it is the reverse, and any other value clears both.
    auto scanFileType = [this](short type) {
        m_sources->mnuScanFileType_Click(type);
        Actions().mnuScanFileType_Jpg->setChecked(Session().Settings().scanFileType == 6);
        Actions().mnuScanFileType_Bmp->setChecked(Session().Settings().scanFileType == 3);
    };
    Set_Menu_Command(Actions().mnuScanFileType_Jpg, [scanFileType] { scanFileType(6); });
    Set_Menu_Command(Actions().mnuScanFileType_Bmp, [scanFileType] { scanFileType(3); });
}

// The view, thumbnail strip and scanner are dereferenced here, so all three must have been created
// before the first call.
SourceControls Frm_Pictures_Tif::Source_Controls()
{
    return {*ImgEdit1, *ImgThumbnail1, ImgAdmin1, *ImgScan1};
}

// Works only after registerSourceCommands has created m_sources.
void Frm_Pictures_Tif::Load_Page_Image_File()
{
    m_sources->Load_Page_Image_File();
}
