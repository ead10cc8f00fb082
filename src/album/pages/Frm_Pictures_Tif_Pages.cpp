// The album window's page side: the page records pane (PageRecordsPane.h) and the page commands
// (PageCommands.h), made and wired here.

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageCommands.h"
#include "album/pages/PageRecordsPane.h"
#include "mainwin/MDI_Project.h"

namespace {

void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

}  // namespace

void Frm_Pictures_Tif::registerPageCommands()
{
    PageRecordsPane::Window pane;
    pane.window = this;
    pane.session = m_session.get();
    pane.ImgEdit1 = ImgEdit1;
    pane.ImgThumbnail1 = ImgThumbnail1;
    pane.ImgAdmin1 = &ImgAdmin1;
    pane.Txt_AlbumTitle = Txt_AlbumTitle;
    pane.FrameDetails = FrameDetails;
    pane.FramePicDetails = FramePicDetails;
    pane.items = &Actions();
    pane.closed = [this] { return m_unloaded; };
    pane.closeAlbumWindow = [this] { Close_Damaged_Album_Window(); };
    pane.enterBrowseMode = [this] { Enter_Browse_Mode(); };
    pane.readAttachmentInfo = [this] { return Read_Attachment_Info(); };
    pane.showPictureDetails = [this] { Show_Picture_Details(); };
    pane.showPictureSummary = [this] { Show_Picture_Summary(); };
    pane.displayImageFile = [this](bool fixedScale, const QString& path, QString* reason) {
        return Display_Image_File(fixedScale, path, reason);
    };
    m_pageRecords = std::make_unique<PageRecordsPane>(std::move(pane));

    PageCommands::Window commands;
    commands.session = m_session.get();
    commands.pages = m_pageRecords.get();
    commands.ImgEdit1 = ImgEdit1;
    commands.ImgThumbnail1 = ImgThumbnail1;
    commands.ImgAdmin1 = &ImgAdmin1;
    commands.Txt_AlbumTitle = Txt_AlbumTitle;
    commands.FrameDetails = FrameDetails;
    commands.FramePicDetails = FramePicDetails;
    commands.enterPageEditMode = [this] { Enter_Page_Edit_Mode(); };
    commands.enterBrowseMode = [this] { Enter_Browse_Mode(); };
    commands.enterNewPageState = [this] {
        Set_Picture_Toolbar_State(albumwin::cmdstate::NewPage);
        applyMenuStates(albumwin::noPictureMenuState());
        m_pictureMenusOff = true;
    };
    commands.readAttachmentInfo = [this] { return Read_Attachment_Info(); };
    commands.showPictureDetails = [this] { Show_Picture_Details(); };
    m_pageCommands = std::make_unique<PageCommands>(std::move(commands));
}

void Frm_Pictures_Tif::listenToPage()
{
    connect(&Page(), &PageEdit::saved, this, [] { setPanel("Comments", QStringLiteral("Saved")); });
}

void Frm_Pictures_Tif::Move_To_Page(short direction)
{
    m_pageRecords->Move_To_Page(direction);
}

void Frm_Pictures_Tif::Save_Or_Cancel_Page(short action)
{
    m_pageCommands->Save_Or_Cancel_Page(action);
}

short Frm_Pictures_Tif::Page_Command() const
{
    return m_pageRecords->Page_Command();
}
