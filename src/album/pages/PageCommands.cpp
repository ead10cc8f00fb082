// The album window's page commands: add, modify, delete, and save or cancel inside the page's
// transaction. The work on the album itself is done by PageRecords.

#include "album/pages/PageCommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "album/pages/PageRecordsPane.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/ModulePictureOperations.h"
#include "album/session/PageNavigation.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"

namespace {

void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

const QString kSaveFailed = QStringLiteral("An error occured while saving this page!");
const QString kImageMissing =
    QStringLiteral("This page's picture could not be read. Save its details without changing the picture?");
const QString kCommitFailed =
    QStringLiteral("The page could not be saved, and nothing of it was stored. Save it again or cancel.");
const QString kOtherEditPending =
    QStringLiteral("Another window has changes that are not saved yet. Save or cancel them there, then try again.");

QString textOf(const dao::Recordset& rs, const char* field)
{
    const QVariant v = rs.Field(QLatin1String(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

PageCommands::PageCommands(Shared shared, Window window) : PagePart(std::move(shared)), w(std::move(window)) {}

void PageCommands::Add_New_Page()
{
    Guard("Add_New_Page", [&] {
        // A refused add leaves the page on show as it was.
        if (!Begin_Page_Transaction(QStringLiteral("ADDING A NEW PAGE")))
            return;
        Page().Set_Image_Replaced(true);
        Page().Set_Image_Missing(false);
        Page().Set_WriteUp_Doc_Type(-1);
        w.pages->Clear_Page_Display();
        Session().Set_Mode(dbmode::Add);
        Page().Set_Key(New_Page_Cd(Session().Database()));
        Pictures().Release_Picture();
        Page().Set_No_Picture_Yet(true);
        Page().Set_Picture_Count(0);
        w.enterPageEditMode();
        // Nothing to edit or zoom until the first picture is placed (Show_Picture_Details).
        w.enterNewPageState();
        Page().Set_WriteUp_File({});
        Page().Set_WriteUp_Changed(false);
        Page().Set_Has_WriteUp(false);
        setPanel("Comments", QStringLiteral("Add A New Page"));
    });
}

void PageCommands::Modify_Page()
{
    Guard("Modify_Page", [&] {
        if (Page_Key_Value(Page().Key()) < 1)
            return;
        Page().Set_Image_Replaced(false);
        Attachments().Read_Page_Attachment();
        if (!Begin_Page_Transaction(QStringLiteral("MODIFYING THIS PAGE")))
            return;
        Session().Set_Mode(dbmode::Modify);
        w.enterPageEditMode();
        Page().Set_WriteUp_Changed(false);
        setPanel("Comments", QStringLiteral("Modifying this page"));
    });
}

bool PageCommands::Begin_Page_Transaction(const QString& caption)
{
    try {
        Session().Begin_Page_Edit();
        return true;
    } catch (const dao::Error&) {
        // The page never joins the transaction of another window: the user is told to end it.
        const dao::Workspace* workspace = Session().Database().Owner();
        if (!workspace || !workspace->InTransaction())
            throw;
        Msg_Box(kOtherEditPending, 48, caption, 0, true);
        return false;
    }
}

void PageCommands::Delete_Page()
{
    try {
        if (Page_Key_Value(Page().Key()) < 1 || !Pages().mrsPages)
            return;
        if (Msg_Box(QStringLiteral("Are you sure?"), 4, QStringLiteral("DELETING CURRENT PAGE"), 2, true) != msgbox::Yes)
            return;
        const QString deleted = Page().Key();
        Pages().mrsPages->MoveNext();
        const bool wasLast = Pages().mrsPages->EOF();
        const QString nextKey = wasLast ? QString() : textOf(*Pages().mrsPages, "cd");
        Pages().Close();

        // A failed delete rolls back and says so; the page list comes back with the page in it.
        const bool removed = Delete_Page_Rows(Session().Database(), deleted);
        Pages().Open(Session().Database(), Pages().mstrQuery);
        switch (Page_After_Delete(removed, wasLast, Pages().mrsPages->RecordCount())) {
        case PageAfterDelete::None:
            // The album is empty now: the window shows no page and offers nothing that needs one.
            w.pages->Clear_Page_Display();
            Pages().mvarBookmark.clear();
            p.enterBrowseMode();
            setPanel("Comments", QStringLiteral("Page deleted!"));
            return;
        case PageAfterDelete::Same: Pages().mrsPages->FindFirst(QStringLiteral("cd"), deleted); break;
        case PageAfterDelete::Last: Pages().mrsPages->MoveLast(); break;
        case PageAfterDelete::Next: Pages().mrsPages->FindFirst(QStringLiteral("cd"), nextKey); break;
        }
        w.pages->Show_Page_Record(true);
    } catch (const dao::Error& e) {
        if (e.number() == dao::err::NoCurrentRecord)
            w.pages->Move_To_Page(1);
        else
            Log_Failure("Delete_Page", e.text());
    } catch (const std::exception& e) {
        Log_Failure("Delete_Page", e);
    }
}

void PageCommands::Save_Or_Cancel_Page(short action)
{
    PageEdit& page = Page();
    const Outcome done = Trap("Save_Or_Cancel_Page", [&] {
        bool saved = false;
        if (action == 0) {
            // A new page needs its first picture; a page whose picture could not be read keeps
            // its stored picture and rows, and may save its details without it.
            if (!Pictures().Has_Picture()
                && (!page.Image_Missing() || Session().Mode() != 1
                    || Msg_Box(kImageMissing, 4, QStringLiteral("SAVING CHANGES"), 0, true) != msgbox::Yes))
                return;
            if (!Save_Page()) {
                // Everything was rolled back and the message shown: the edit stays on screen, to
                // be mended and saved again or cancelled, in a transaction of its own again.
                setPanel("Comments", QStringLiteral("Operation Failed!"));
                Session().Begin_Page_Edit();
                return;
            }
            saved = true;  // the page's saved() has put "Saved" in the status bar
        } else if (action == 1) {
            page.Rollback();
            setPanel("Comments", QStringLiteral("Operation Cancelled!"));
        }
        const PageEditEnd end = Page_Edit_End(saved, Session().Mode() == 0, page.Key(), page.Loaded_Page_Cd());
        if (end.addToQuery)
            Pages().mstrQuery.Add_Page(page.Key());
        Pages().Open(Session().Database(), Pages().mstrQuery);
        for (const QString& key : end.find)
            if (Pages().mrsPages->FindFirst(QStringLiteral("cd"), key))
                break;
        if (end.showAgain) {
            w.pages->Show_Page_Record(true);
        } else {
            Page().Set_Loaded_Page_Cd(Page().Key());
            if (!Pages().mrsPages->EOF() && !Pages().mrsPages->BOF())
                Pages().mvarBookmark = Pages().mrsPages->Bookmark();
        }
        Attachments().Read_Page_Attachment();
        if (!w.pages->Read_Page_Details())
            return;
        Pictures().Show_Picture_Details();
        Page().Set_WriteUp_Changed(false);
        p.enterBrowseMode();
        Page().Set_Pictures_Changed(false);
        Page().Set_No_Picture_Yet(false);
        Page().Set_WriteUp_File({});
    });
    if (!done) {
        // The fault is logged; the window goes back to browsing whatever step it stopped at.
        Page().Set_WriteUp_File({});
        Page().Set_No_Picture_Yet(false);
        p.enterBrowseMode();
    }
}

Outcome PageCommands::Save_Page()
{
    PageEdit& page = Page();
    PageFields fields;
    SaveNotice notice;
    Outcome written = Prepare_Page_Save(fields, notice);
    Outcome saved = written;
    if (written) {
        // Every question is asked before the first write.
        fields.keepSources = Ask_Save_Originals(page.Details(), Session().Settings().saveOption);
        dao::Recordset& rows = *Pages().mrsPages;
        saved = page.save([&] { return written = ::Save_Page(Session().Database(), rows, page, fields, notice); });
    }
    if (!saved) {
        // Nothing stays pending while the user is told.
        page.Rollback();
        if (written)
            notice = {kCommitFailed, QStringLiteral("SAVING CHANGES")};
        Show_Save_Notice(notice);
        return saved;
    }
    Session().Settings().albumTitle = fields.albumTitle;
    return saved;
}

Outcome PageCommands::Prepare_Page_Save(PageFields& fields, SaveNotice& notice)
{
    PageEdit& page = Page();
    dao::Recordset* rows = Pages().mrsPages ? &*Pages().mrsPages : nullptr;
    if (!rows)
        return Outcome::Failed(QStringLiteral("no page list"));
    // A modify writes the row of the page being modified, wherever the list stands.
    if (Session().Mode() != 0 && Pages().Current_Key() != page.Key() && !rows->FindFirst(QStringLiteral("cd"), page.Key())) {
        notice = {kSaveFailed, QStringLiteral("SAVING CHANGES")};
        return Outcome::Failed(QStringLiteral("page row"));
    }
    fields.adding = Session().Mode() == 0;
    fields.title = Txt_Title()->text();
    fields.remarks = Txt_Remarks()->toPlainText();
    fields.date = Lbl_Date()->text().isEmpty() ? QDate() : page.Page_Date().date();
    fields.albumTitle = p.Txt_AlbumTitle->toPlainText();

    // The shown picture's boxes go into the table and its edits into the temp TIFF first; edits
    // that cannot reach the TIFF fail the save.
    switch (Pictures().Commit_For_Save([&] { return Writes_Page_Image(page, fields); })) {
    case PicturePane::SaveStep::Details:
        notice = {kSaveFailed, QStringLiteral("SAVING CHANGES")};
        return Outcome::Failed(QStringLiteral("picture changes"));
    case PicturePane::SaveStep::Image:
        notice = {kSaveFailed, QStringLiteral("SAVING THIS PAGE TO THE DATABASE")};
        return Outcome::Failed(QStringLiteral("page image"));
    case PicturePane::SaveStep::Done: break;
    }
    return Outcome::Ok();
}
