// The album window's page records: the page list and its query, showing a page with its image,
// and the page commands (add, modify, delete, move, save or cancel inside the page's
// transaction). The work on the album itself is done by PageRecords and PageSearch.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/AlbumDamage.h"
#include "album/pages/PageRecords.h"
#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/Zoom.h"
#include "album/session/PageSearch.h"
#include "album/session/PageNavigation.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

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

void Frm_Pictures_Tif::registerPageCommands() {}

void Frm_Pictures_Tif::listenToPage()
{
    connect(&Page(), &PageEdit::saved, this, [] { setPanel("Comments", QStringLiteral("Saved")); });
}

// ---- The page list ---------------------------------------------------------------------------

void Frm_Pictures_Tif::Set_Base_Query()
{
    // The page list's index is made with the album, or added when it is opened to be changed.
}

bool Frm_Pictures_Tif::Load_All_Pages()
{
    Pages().mstrQuery = PageQuery();
    return Run_Page_Search(true, true);
}

PageSearchCriteria Frm_Pictures_Tif::Search_Criteria() const
{
    return {Txt_Title()->text(), Txt_Remarks()->toPlainText(), Txt_PicTitle()->text(), Txt_PicRemarks()->toPlainText()};
}

void Frm_Pictures_Tif::Set_Search_Order()
{
    Pages().mstrOrderBy = Search_Order_Clause(glngOrder_By, Pages().mstrOrderBy);
}

bool Frm_Pictures_Tif::Run_Page_Search(bool repeat, bool firstRun)
{
    // Album damage closes the album; any other fault is logged and the search fails.
    return Trap("Run_Page_Search", [&] {
        try {
            Session().Database().FinishCheck();  // the page tables' check left by the open
            if (!firstRun)
                Pages().Close();
            const PageQuery query = repeat ? Pages().mstrQuery : Build_Search_Query(Search_Criteria());
            Set_Search_Order();
            Pages().Open(Session().Database(), query);
            if (Pages().mrsPages->RecordCount() > 0 || firstRun) {
                Pages().mstrQuery = query;
                Page().Set_Loaded_Page_Cd({});
                Move_To_Page(0);
                return true;
            }
            // Nothing found: the criteria go with the page display, so browse mode shows no page
            // made of typed criteria.
            Clear_Page_Display();
            Pages().mvarBookmark.clear();
            Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                    QStringLiteral("SEARCHING FOR PAGES"), 0, true);
            Enter_Browse_Mode();
            return true;
        } catch (const dao::Error& e) {
            if (Is_Album_Damage(e.number())) {
                Close_Damaged_Album(Session().Database().Name(), [this] { Close_Album_Window(); });
                return false;
            }
            if (e.number() == dao::err::NoCurrentRecord && !firstRun)
                Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                        QStringLiteral("SEARCHING FOR PAGES"), 0, true);
            else if (e.number() != dao::err::NoCurrentRecord)
                Log_Failure("Run_Page_Search", e.text());
            return false;
        }
    }).ok();
}

void Frm_Pictures_Tif::Cancel_Search()
{
    Clear_Page_Display();
    Run_Page_Search(true, false);
    setPanel("Comments", QStringLiteral("Search Cancelled!"));
}

// ---- Page commands ---------------------------------------------------------------------------

void Frm_Pictures_Tif::Move_To_Page(short direction)
{
    Guard("Move_To_Page", [&] {
        ImgEdit1->setEnabled(true);
        mintPageCommand = 1;
        auto& rows = Pages().mrsPages;
        const PageMove move = Page_Move(direction, rows ? rows->AbsolutePosition() : -1, rows ? rows->RecordCount() : 0);
        if (!move.show)
            return;
        rows->SetAbsolutePosition(move.position);
        if (!move.comment.isEmpty())
            setPanel("Comments", move.comment);
        Show_Page_Record(false);
    });
}

void Frm_Pictures_Tif::Add_New_Page()
{
    Guard("Add_New_Page", [&] {
        // A refused add leaves the page on show as it was.
        if (!Begin_Page_Transaction(QStringLiteral("ADDING A NEW PAGE")))
            return;
        Page().Set_Image_Replaced(true);
        Page().Set_Image_Missing(false);
        Page().Set_WriteUp_Doc_Type(-1);
        Clear_Page_Display();
        Session().Set_Mode(dbmode::Add);
        Page().Set_Key(New_Page_Cd(Session().Database()));
        ImgEdit1->ClearDisplay();
        ImgEdit1->SetImage({});
        if (!ImgThumbnail1->Image().isEmpty())
            ImgThumbnail1->SetImage({});
        ImgAdmin1.SetImage({});
        Page().Set_No_Picture_Yet(true);
        Page().Set_Picture_Count(0);
        Enter_Page_Edit_Mode();
        Set_Picture_Toolbar_State(albumwin::cmdstate::NewPage);
        // Nothing to edit or zoom until the first picture is placed (Show_Picture_Details).
        applyMenuStates(albumwin::noPictureMenuState());
        m_pictureMenusOff = true;
        Page().Set_WriteUp_File({});
        Page().Set_WriteUp_Changed(false);
        Page().Set_Has_WriteUp(false);
        setPanel("Comments", QStringLiteral("Add A New Page"));
    });
}

void Frm_Pictures_Tif::Modify_Page()
{
    Guard("Modify_Page", [&] {
        if (Page_Key_Value(Page().Key()) < 1)
            return;
        Page().Set_Image_Replaced(false);
        Read_Attachment_Info();
        if (!Begin_Page_Transaction(QStringLiteral("MODIFYING THIS PAGE")))
            return;
        Session().Set_Mode(dbmode::Modify);
        Enter_Page_Edit_Mode();
        Page().Set_WriteUp_Changed(false);
        setPanel("Comments", QStringLiteral("Modifying this page"));
    });
}

bool Frm_Pictures_Tif::Begin_Page_Transaction(const QString& caption)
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

void Frm_Pictures_Tif::Delete_Page()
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
            Clear_Page_Display();
            Pages().mvarBookmark.clear();
            Enter_Browse_Mode();
            setPanel("Comments", QStringLiteral("Page deleted!"));
            return;
        case PageAfterDelete::Same: Pages().mrsPages->FindFirst(QStringLiteral("cd"), deleted); break;
        case PageAfterDelete::Last: Pages().mrsPages->MoveLast(); break;
        case PageAfterDelete::Next: Pages().mrsPages->FindFirst(QStringLiteral("cd"), nextKey); break;
        }
        Show_Page_Record(true);
    } catch (const dao::Error& e) {
        if (e.number() == dao::err::NoCurrentRecord)
            Move_To_Page(1);
        else
            Log_Failure("Delete_Page", e.text());
    } catch (const std::exception& e) {
        Log_Failure("Delete_Page", e);
    }
}

void Frm_Pictures_Tif::Save_Or_Cancel_Page(short action)
{
    PageEdit& page = Page();
    const Outcome done = Trap("Save_Or_Cancel_Page", [&] {
        bool saved = false;
        if (action == 0) {
            // A new page needs its first picture; a page whose picture could not be read keeps
            // its stored picture and rows, and may save its details without it.
            if (ImgEdit1->Image().isEmpty()
                && (!page.Image_Missing() || gintDB_Mode != 1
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
        const PageEditEnd end = Page_Edit_End(saved, gintDB_Mode == 0, page.Key(), page.Loaded_Page_Cd());
        if (end.addToQuery)
            Pages().mstrQuery.Add_Page(page.Key());
        Pages().Open(Session().Database(), Pages().mstrQuery);
        for (const QString& key : end.find)
            if (Pages().mrsPages->FindFirst(QStringLiteral("cd"), key))
                break;
        if (end.showAgain) {
            Show_Page_Record(true);
        } else {
            Page().Set_Loaded_Page_Cd(Page().Key());
            if (!Pages().mrsPages->EOF() && !Pages().mrsPages->BOF())
                Pages().mvarBookmark = Pages().mrsPages->Bookmark();
        }
        Read_Attachment_Info();
        if (!Read_Page_Details())
            return;
        Show_Picture_Details();
        Page().Set_WriteUp_Changed(false);
        Enter_Browse_Mode();
        Page().Set_Pictures_Changed(false);
        Page().Set_No_Picture_Yet(false);
        Page().Set_WriteUp_File({});
    });
    if (!done) {
        // The fault is logged; the window goes back to browsing whatever step it stopped at.
        Page().Set_WriteUp_File({});
        Page().Set_No_Picture_Yet(false);
        Enter_Browse_Mode();
    }
}

// ---- Saving ----------------------------------------------------------------------------------

Outcome Frm_Pictures_Tif::Save_Page()
{
    PageEdit& page = Page();
    PageFields fields;
    SaveNotice notice;
    Outcome written = Prepare_Page_Save(fields, notice);
    Outcome saved = written;
    if (written) {
        // Every question is asked before the first write.
        fields.keepSources = Ask_Save_Originals(page.Details(), gintSave_Option);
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
    gstrAlbumTitle = fields.albumTitle;
    return saved;
}

Outcome Frm_Pictures_Tif::Prepare_Page_Save(PageFields& fields, SaveNotice& notice)
{
    PageEdit& page = Page();
    dao::Recordset* rows = Pages().mrsPages ? &*Pages().mrsPages : nullptr;
    if (!rows)
        return Outcome::Failed(QStringLiteral("no page list"));
    // A modify writes the row of the page being modified, wherever the list stands.
    if (gintDB_Mode != 0 && Pages().Current_Key() != page.Key() && !rows->FindFirst(QStringLiteral("cd"), page.Key())) {
        notice = {kSaveFailed, QStringLiteral("SAVING CHANGES")};
        return Outcome::Failed(QStringLiteral("page row"));
    }
    fields.adding = gintDB_Mode == 0;
    fields.title = Txt_Title()->text();
    fields.remarks = Txt_Remarks()->toPlainText();
    fields.date = Lbl_Date()->text().isEmpty() ? QDate() : page.Page_Date().date();
    fields.viewEdited = ImgEdit1->ImageModified();
    fields.albumTitle = Txt_AlbumTitle->toPlainText();

    // The shown picture's boxes go into the table and its edits into the temp TIFF first; edits
    // that cannot reach the TIFF fail the save.
    bool imageModified = false, detailsChanged = false;
    if (!ImgEdit1->Image().isEmpty()) {
        const bool committed = Commit_Picture_Changes(page, *ImgEdit1, gintDB_Mode, Txt_PicTitle()->text(),
                                                      Txt_PicRemarks()->toPlainText(), imageModified, detailsChanged);
        // The boxes belong to the picture on show, whatever the last refresh of the details knew.
        page.Set_Current_Picture(short(ImgEdit1->Page()));
        if (!committed || !Store_Picture_Details(page.Details(), page.Current_Picture(), Txt_PicTitle()->text(),
                                                 page.Pic_Date(), Txt_PicRemarks()->toPlainText())) {
            notice = {kSaveFailed, QStringLiteral("SAVING CHANGES")};
            return Outcome::Failed(QStringLiteral("picture changes"));
        }
        if (Writes_Page_Image(page, fields) && ImgEdit1->ImageModified()
            && !Trap("Save view edits", [this] { ImgEdit1->Save(); })) {
            notice = {kSaveFailed, QStringLiteral("SAVING THIS PAGE TO THE DATABASE")};
            return Outcome::Failed(QStringLiteral("page image"));
        }
    }
    return Outcome::Ok();
}

// ---- Showing a page --------------------------------------------------------------------------

void Frm_Pictures_Tif::Show_Page_Record(bool forceReload)
{
    Guard("Show_Page_Record", [&] {
        // A page row the engine cannot read means a damaged album, as a failed page list does.
        try {
            if (!Pages().mrsPages || Pages().mrsPages->EOF() || Pages().mrsPages->BOF()) {
                Clear_Page_Display();
                return;
            }
            Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
            Page().Set_Pictures_Changed(false);
            ImgEdit1->setEnabled(true);
            Page().Set_Key(textOf(*Pages().mrsPages, "cd"));
            if (Page_Key_Value(Page().Key()) < 1) {
                Clear_Page_Display();
                Page().Set_Loaded_Page_Cd(Page().Key());
                return;
            }
            Txt_Title()->setText(textOf(*Pages().mrsPages, "Name"));
            const QString date = textOf(*Pages().mrsPages, "picture_Date");
            const QDate day = dao::dateOfIsoText(date);
            if (!day.isValid()) {
                Page().Set_Page_Date(Today_Date());
                Lbl_Date()->clear();
            } else {
                Page().Set_Page_Date(QDateTime(day, QTime(0, 0)));
                Lbl_Date()->setText(Format_Album_Date(Page().Page_Date()));
            }
            Txt_Remarks()->setPlainText(textOf(*Pages().mrsPages, "Remarks"));
            Set_Page_Caption();

            if ((Page().Loaded_Page_Cd() != Page().Key() && mintPageCommand == 1) || mblnReloadImage || forceReload) {
                mblnReloadImage = false;
                Get_Record_Picture();
                if (m_unloaded)
                    return;  // the album was damaged and has closed
                Page().Set_Loaded_Page_Cd(Page().Key());
            }

            Pages().mvarBookmark = Pages().mrsPages->Bookmark();
            Pages().mrsPages->MoveFirst();
            Pages().mrsPages->MoveLast();
            Pages().mrsPages->SetBookmark(Pages().mvarBookmark);
            Read_Attachment_Info();
            setPanel("Records", QStringLiteral("Page: %1/%2 ").arg(Pages().mrsPages->AbsolutePosition() + 1).arg(Pages().mrsPages->RecordCount()));
            Populate_pageDetails(Page().Details(), Session().Database(), Page().Key());
            Show_Picture_Details();
            Enter_Browse_Mode();
            Set_Annotation_Menu_State(albumwin::cmdstate::NewPage);
            ImgEdit1->setEnabled(true);
            m_readAheadDue = true;
        } catch (const dao::Error& e) {
            if (!Is_Album_Damage(e.number()))
                throw;
            Close_Damaged_Album(Session().Database().Name(), [this] { Close_Album_Window(); });
        }
    });
}

bool Frm_Pictures_Tif::Read_Page_Details()
{
    try {
        Populate_pageDetails(Page().Details(), Session().Database(), Page().Key());
        return true;
    } catch (const dao::Error& e) {
        if (!Is_Album_Damage(e.number()))
            throw;
        Close_Damaged_Album(Session().Database().Name(), [this] { Close_Album_Window(); });
        return false;
    }
}

void Frm_Pictures_Tif::Get_Record_Picture()
{
    HourglassPointer hourglass;
    QString file;
    const PageImageCopy copy = Take_Read_Ahead(Page().Key(), file)
                                   ? PageImageCopy::Copied
                                   : Copy_Page_Image(Session().Database(), Page().Key(), Page().Temp_Dir(), file);
    if (copy == PageImageCopy::NoRow)
        return;
    if (copy == PageImageCopy::Damaged) {
        Close_Damaged_Album(Session().Database().Name(), [this] { Close_Album_Window(); });
        return;
    }
    // The picture pane shows unless the view is thumbnails alone.
    if (!Actions().mnuThumbnail->isChecked())
        ImgEdit1->setVisible(true);
    const QString old = Page().Temp_Tiff_File();
    QString reason;
    bool shown = copy == PageImageCopy::Copied && Display_Image_File(false, file, &reason);
    if (copy == PageImageCopy::Copied && !shown) {
        // The engine can hand back a damaged page of the file as zeros without an error: the
        // album is asked again before the picture is called one the reader refuses.
        Kill_File(file);
        if (Page_Image_Damaged(Session().Database(), Page().Key())) {
            Close_Damaged_Album(Session().Database().Name(), [this] { Close_Album_Window(); });
            return;
        }
        Msg_Box(Reason_Message(QStringLiteral("This page's picture cannot be shown."), reason), 48,
                QStringLiteral("LOADING PAGE"), 0, true);
    }
    Page().Set_Image_Missing(!shown);
    if (!shown) {
        // Nothing of another page stays on show, and no later save can store a file that does
        // not hold this page.
        Page().Set_Temp_Tiff_File({});
        Guard("Get_Record_Picture", [this] {
            ImgEdit1->ClearDisplay();
            ImgEdit1->SetImage({});
            ImgThumbnail1->SetImage({});
            ImgAdmin1.SetImage({});
        });
        Page().Set_Picture_Count(0);
        Kill_File(old);
        return;
    }
    Page().Set_Temp_Tiff_File(file);
    Kill_File(old);
    Show_Picture_Summary();
}

void Frm_Pictures_Tif::Read_Ahead_Page()
{
    m_readAheadDue = false;
    // Only while browsing (or before the start step lists the pages), with the picture pane shown.
    if (m_unloaded || !m_session || !m_session->Is_Open() || (Pages().mrsPages && gintDB_Mode != 4) || !ImgEdit1->isVisible())
        return;
    try {
        dao::Database& album = Session().Database();
        QString key;
        if (!Pages().mrsPages) {
            // Before the start step: the first page of the whole album, as it will list them.
            const PageQuery all;
            key = album.Scalar(all.Sql() + Search_Order_Clause(glngOrder_By, Pages().mstrOrderBy) + QStringLiteral(" LIMIT 1"),
                               all.Params())
                      .toString();
        } else if (dao::Recordset& rows = *Pages().mrsPages; !rows.EOF() && !rows.BOF()) {
            const QByteArray here = rows.Bookmark();
            rows.MoveNext();
            if (!rows.EOF())
                key = textOf(rows, "cd");
            rows.SetBookmark(here);
        }
        if (Page_Key_Value(key) < 1 || (key == m_pageAhead.key && m_pageAhead.stamp == album.ContentStamp()))
            return;
        Drop_Read_Ahead();
        const quint64 stamp = album.ContentStamp();
        QString file;
        if (Copy_Page_Image(album, key, Page().Temp_Dir(), file) != PageImageCopy::Copied)
            return;  // showing that page reads it again and says what is wrong
        m_pageAhead = {key, file, stamp};
        const bool fit = gintStart_Zoom_Type >= 0 && gintStart_Zoom_Type <= 3;
        ImgEdit1->ReadAhead(file, 1, fit ? gintStart_Zoom_Type : -1, Start_Zoom_Percent(gintStart_Zoom_Val));
    } catch (const std::exception& e) {
        Drop_Read_Ahead();  // nothing read ahead; showing the page reads it as always
        Log_Failure("Read_Ahead_Page", e);
    }
}

bool Frm_Pictures_Tif::Take_Read_Ahead(const QString& pageKey, QString& file)
{
    const bool same = !m_pageAhead.key.isEmpty() && m_pageAhead.key == pageKey && m_session && m_session->Is_Open() &&
                      m_pageAhead.stamp == Session().Database().ContentStamp() && QFileInfo::exists(m_pageAhead.file);
    if (!same) {
        Drop_Read_Ahead();
        return false;
    }
    file = m_pageAhead.file;
    m_pageAhead = {};
    return true;
}

void Frm_Pictures_Tif::Drop_Read_Ahead()
{
    if (!m_pageAhead.file.isEmpty())
        Kill_File(m_pageAhead.file);
    m_pageAhead = {};
}

void Frm_Pictures_Tif::Clear_Page_Display()
{
    Txt_Title()->clear();
    Page().Set_Key({});
    Lbl_Date()->clear();
    Txt_Remarks()->clear();
    Guard("Clear_Page_Display", [this] {
        ImgEdit1->ClearDisplay();
        ImgEdit1->SetImage(QString());
        ImgThumbnail1->SetImage(QString());
    });
    for (const char* panel : {"Comments", "Records", "Others", "Files"})
        setPanel(panel, QString());
    Txt_PicTitle()->clear();
    Txt_PicRemarks()->clear();
    Lbl_PicDate()->clear();
    Page().Set_Pic_Date({});
    Page().Details().clear();
    Page().Set_Current_Picture(0);
}

void Frm_Pictures_Tif::Set_Page_Caption()
{
    QString caption = mstrBaseCaption;
    if (!Lbl_Date()->text().isEmpty())
        caption += QStringLiteral(" Dated: ") + Lbl_Date()->text();
    setWindowTitle(caption);
}

void Frm_Pictures_Tif::Show_Album_Title()
{
    Guard("Show_Album_Title", [&] {
        Txt_AlbumTitle->setPlainText(gstrAlbumTitle);
        // A title longer than the box shows its start, not the line the typing ended on.
        Txt_AlbumTitle->moveCursor(QTextCursor::Start);
        Txt_AlbumTitle->verticalScrollBar()->setValue(0);
        QPalette look = Txt_AlbumTitle->palette();
        look.setColor(QPalette::Base, palette().color(QPalette::Window));
        Txt_AlbumTitle->setPalette(look);
    });
}

void Frm_Pictures_Tif::Show_Page_Summary()
{
    Guard("Show_Page_Summary", [&] {
        Show_Rich_Details(Rich_Details(), Txt_Title()->text(), Lbl_Date()->text(), Txt_Remarks()->toPlainText(), 8);
    });
}
