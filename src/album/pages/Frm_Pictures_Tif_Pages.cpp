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
    // Dereferences m_session, m_pictures and m_attachments, so all three must be made before this
    // runs.
    PagePart::Shared shared{*m_session, *m_pictures, *m_attachments, FrameDetails, Txt_AlbumTitle,
                            [this] { Enter_Browse_Mode(); }};

    PageRecordsPane::Window pane;
    pane.window = this;
    pane.closed = [this] { return m_unloaded; };
    pane.closeAlbumWindow = [this] { Close_Damaged_Album_Window(); };
    // The pane is made first because the page commands take a pointer to it. It gets a copy of
    // shared, which is moved away only at the last use.
    m_pageRecords = std::make_unique<PageRecordsPane>(shared, std::move(pane));

    PageCommands::Window commands;
    commands.pages = m_pageRecords.get();
    commands.enterPageEditMode = [this] { Enter_Page_Edit_Mode(); };
    commands.enterNewPageState = [this] {
        Set_Picture_Toolbar_State(albumwin::cmdstate::NewPage);
        applyMenuStates(albumwin::noPictureMenuState());
        // Stays set until Enter_Browse_Mode clears it.
        m_pictureMenusOff = true;
    };
    m_pageCommands = std::make_unique<PageCommands>(std::move(shared), std::move(commands));
}

void Frm_Pictures_Tif::listenToPage()
{
    // With this as the context object, the connection ends when the window is destroyed.
    connect(&Page(), &PageEdit::saved, this, [] { setPanel("Comments", QStringLiteral("Saved")); });
}

void Frm_Pictures_Tif::Move_To_Page(short direction)
{
    // 0 is the first page, 1 the previous, 2 the next and 3 the last, as the page buttons pass
    // them.
    m_pageRecords->Move_To_Page(direction);
}

void Frm_Pictures_Tif::Save_Or_Cancel_Page(short action)
{
    // ThumsUp sends 0 and ThumsDn sends 1.
    m_pageCommands->Save_Or_Cancel_Page(action);
}

short Frm_Pictures_Tif::Page_Command() const
{
    return m_pageRecords->Page_Command();
}
