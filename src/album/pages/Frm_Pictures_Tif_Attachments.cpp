// The album window's page attachment and page mail: the window's side of PageAttachments and
// the commands of the page toolbar that run them.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "album/pages/AlbumToolbars.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/frm_Dlg_EmailAddress.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"

namespace {

// What PageAttachments needs of the album window, answered by the window itself.
class AlbumAttachmentWindow : public AttachmentWindow {
public:
    // Holds only a reference. The window owns this object through m_attachmentWindow, so the
    // reference lasts as long as the object does.
    explicit AlbumAttachmentWindow(Frm_Pictures_Tif& window) : f(window) {}

    short Record_Mode() override { return f.Session().Mode(); }
    QString Page_Title() override { return f.Txt_Title()->text(); }
    // A caption of one character or none counts as no date and gives a null QDateTime. Otherwise
    // the value comes from the page itself; the caption text is not parsed.
    QDateTime Page_Date() override { return f.Lbl_Date()->text().size() > 1 ? f.Page().Page_Date() : QDateTime(); }
    QString Page_Remarks() override { return f.Txt_Remarks()->toPlainText(); }
    QString Comments() override
    {
        MDI_Project* main = MDI_Project::instance();
        return main ? main->PanelText(QStringLiteral("Comments")) : QString();
    }
    void Set_Comments(const QString& text) override
    {
        if (MDI_Project* main = MDI_Project::instance())
            main->SetPanelText(QStringLiteral("Comments"), text);
    }
    void Show_Attachment_Buttons(bool present) override
    {
        // Has to come before the loop below, so that the loop has the last word on the five
        // buttons it names.
        f.Set_Attachment_Buttons();
        // The status bar names the attachment as soon as it changes, not at the next save.
        if (MDI_Project* main = MDI_Project::instance())
            main->SetPanelText(QStringLiteral("WriteUp"),
                               present ? QStringLiteral("Attach=") + f.Page().WriteUp_Source_File() : QString());
        // With an attachment present, editing and deleting are on and adding and attaching are
        // off; without one it is the reverse. WriteUpExtractName is switched off either way. A key
        // that has no button is skipped.
        const std::pair<const char*, bool> states[] = {{"WriteUpEditName", present},   {"WriteUpAddName", !present},
                                                       {"WriteUpAttach", !present},    {"WriteUpDeleteName", present},
                                                       {"WriteUpExtractName", false}};
        for (const auto& [key, enabled] : states)
            if (QAction* button = f.Toolbars().Page_Button(QLatin1String(key)))
                button->setEnabled(enabled);
    }
    PictureFileDialogs File_Dialogs() override
    {
        return PictureFileDialogs(MDI_Project::instance()->CommonDialog1(), gstrAppPath, f.Page().Temp_Dir(),
                                  f.Session().Database());
    }

private:
    Frm_Pictures_Tif& f;
};

}  // namespace

void Frm_Pictures_Tif::registerAttachmentCommands()
{
    // The adapter comes first because PageAttachments is built on it. registerPageCommands
    // dereferences m_attachments, so this method has to run before that one.
    m_attachmentWindow = std::make_unique<AlbumAttachmentWindow>(*this);
    m_attachments = std::make_unique<PageAttachments>(Page(), *m_attachmentWindow, Session().Database(), Session().Settings());
}

void Frm_Pictures_Tif::Email_This_Page()
{
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    // The title and remarks are taken from the text fields, so typing that is not saved yet goes
    // into the mail too. The call needs its leading :: because name lookup would otherwise stop at
    // this method.
    PageMailSources sources;
    sources.pageKey = Page().Key();
    sources.pageTiff = Page().Temp_Tiff_File();
    sources.tempFolder = Page().Temp_Dir();
    sources.album = &Session().Database();
    // A borrowed pointer: the window keeps the ownership.
    sources.attachments = m_attachments.get();
    sources.send = [main](const MailDraft& mail, std::function<void(bool)> done) { return main->Send_Mail(mail, std::move(done)); };
    ::Email_This_Page(std::move(sources), Page().Details(), Txt_Title()->text(), Txt_Remarks()->toPlainText(),
                      this, [main](const QString& text) { main->SetPanelText(QStringLiteral("Comments"), text); });
}
