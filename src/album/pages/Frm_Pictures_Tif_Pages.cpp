// The album window's page records: the page list and its query, showing a page with its image,
// and the page commands (add, modify, delete, move, save or cancel inside the page's
// transaction). The work on the album itself is done by PageRecords and PageSearch.

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecords.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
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

QString textOf(const dao::Recordset& rs, const char* field)
{
    const QVariant v = rs.Field(QLatin1String(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

void Frm_Pictures_Tif::registerPageCommands() {}

// ---- The page list ---------------------------------------------------------------------------

void Frm_Pictures_Tif::Set_Base_Query()
{
    mstrQuerySelect = Query_Select();
    mstrQueryFrom = Query_From();
}

bool Frm_Pictures_Tif::Load_All_Pages()
{
    mstrQuery = PageQuery();
    return Run_Page_Search(true, true);
}

PageSearchCriteria Frm_Pictures_Tif::Search_Criteria() const
{
    return {Txt_Title->text(), Txt_Remarks->toPlainText(), Txt_PicTitle->text(), Txt_PicRemarks->toPlainText()};
}

void Frm_Pictures_Tif::Set_Search_Order()
{
    mstrOrderBy = Search_Order_Clause(glngOrder_By, mstrOrderBy);
}

void Frm_Pictures_Tif::Reopen_Page_List()
{
    if (mrsPages)
        mrsPages->Close();
    mrsPages.reset();
    mrsPages = Open_Page_List(gdbAlbum, mstrQuery, mstrOrderBy);
}

bool Frm_Pictures_Tif::Run_Page_Search(bool repeat, bool firstRun)
{
    try {
        if (!firstRun && mrsPages) {
            mrsPages->Close();
            mrsPages.reset();
        }
        const PageQuery query = repeat ? mstrQuery : Build_Search_Query(Search_Criteria());
        Set_Search_Order();
        mrsPages = Open_Page_List(gdbAlbum, query, mstrOrderBy);
        if (mrsPages->RecordCount() > 0 || firstRun) {
            mstrQuery = query;
            mstrLoadedPageCd.clear();
            Move_To_Page(0);
            return true;
        }
        // Nothing found: the criteria go with the page display, so browse mode shows no page
        // made of typed criteria.
        Clear_Page_Display();
        mvarBookmark.clear();
        Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                QStringLiteral("SEARCHING FOR PAGES"), 0, true);
        Enter_Browse_Mode();
        return true;
    } catch (const dao::Error& e) {
        if (e.number() == dao::err::NoCurrentRecord && !firstRun)
            Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                    QStringLiteral("SEARCHING FOR PAGES"), 0, true);
        return false;
    } catch (...) {
        return false;
    }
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
    try {
        ImgEdit1->setEnabled(true);
        mintPageCommand = 1;
        if (!mrsPages || mrsPages->RecordCount() == 0)
            return;
        switch (direction) {
        case 0:
            mrsPages->MoveFirst();
            setPanel("Comments", QStringLiteral("First Page"));
            break;
        case 1:
            mrsPages->MovePrevious();
            if (mrsPages->BOF()) {
                Move_To_Page(0);
                break;
            }
            setPanel("Comments", QStringLiteral("Previous Page"));
            break;
        case 2:
            mrsPages->MoveNext();
            if (mrsPages->EOF()) {
                Move_To_Page(3);
                break;
            }
            setPanel("Comments", QStringLiteral("Next Page"));
            break;
        case 3:
            mrsPages->MoveLast();
            setPanel("Comments", QStringLiteral("Last Page"));
            break;
        default: break;
        }
        Show_Page_Record(false);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Add_New_Page()
{
    try {
        mblnImageReplaced = true;
        gintWriteUpDocType = -1;
        Begin_Transaction();
        Clear_Page_Display();
        gintDB_Mode = 0;
        gstrPicture_Cd = New_Page_Cd(gdbAlbum);
        ImgEdit1->ClearDisplay();
        ImgEdit1->SetImage({});
        if (!ImgThumbnail1->Image().isEmpty())
            ImgThumbnail1->SetImage({});
        ImgAdmin1.SetImage({});
        mblnNoPictureYet = true;
        mintPictureCount = 0;
        Enter_Page_Edit_Mode();
        Set_Picture_Toolbar_State(albumwin::cmdstate::NewPage);
        gstrWriteUpFile.clear();
        mblnWriteUpChanged = false;
        gblnHasWriteUp = false;
        setPanel("Comments", QStringLiteral("Add A New Page"));
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Modify_Page()
{
    try {
        if (Page_Key_Value(gstrPicture_Cd) < 1)
            return;
        mblnImageReplaced = false;
        gblnHasWriteUp = Read_Attachment_Info();
        Begin_Transaction();
        gintDB_Mode = 1;
        Enter_Page_Edit_Mode();
        mblnWriteUpChanged = false;
        setPanel("Comments", QStringLiteral("Modifying this page"));
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Delete_Page()
{
    try {
        if (Page_Key_Value(gstrPicture_Cd) < 1 || !mrsPages)
            return;
        if (Msg_Box(QStringLiteral("Are you sure?"), 4, QStringLiteral("DELETING CURRENT PAGE"), 2, true) == msgbox::No)
            return;
        const QString deleted = gstrPicture_Cd;
        mrsPages->MoveNext();
        const bool wasLast = mrsPages->EOF();
        const QString nextKey = wasLast ? QString() : textOf(*mrsPages, "cd");
        mrsPages->Close();
        mrsPages.reset();

        // A failed delete rolls back and says so; the page list comes back with the page in it.
        const bool removed = Delete_Page_Rows(gdbAlbum, deleted);
        Reopen_Page_List();
        if (mrsPages->RecordCount() == 0) {
            Clear_Page_Display();
            mvarBookmark.clear();
            setPanel("Comments", QStringLiteral("Page deleted!"));
            return;
        }
        if (!removed)
            mrsPages->FindFirst(QStringLiteral("cd"), deleted);
        else if (wasLast)
            mrsPages->MoveLast();
        else
            mrsPages->FindFirst(QStringLiteral("cd"), nextKey);
        Show_Page_Record(true);
    } catch (const dao::Error& e) {
        if (e.number() == dao::err::NoCurrentRecord)
            Move_To_Page(1);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Save_Or_Cancel_Page(short action)
{
    try {
        bool saved = false;
        if (action == 0) {
            if (ImgEdit1->Image().isEmpty())
                return;
            saved = Save_Page();
            if (saved) {
                setPanel("Comments", QStringLiteral("Saved"));
                Commit_Transaction();
            } else {
                gstrPicture_Cd = mstrLoadedPageCd;
                Rollback_Transaction(true);
                setPanel("Comments", QStringLiteral("Operation Failed!"));
            }
        } else if (action == 1) {
            Rollback_Transaction(true);
            setPanel("Comments", QStringLiteral("Operation Cancelled!"));
        }
        if (mrsPages)
            mrsPages->Close();
        mrsPages.reset();
        if (saved && gintDB_Mode == 0)
            mstrQuery.Add_Page(gstrPicture_Cd);
        mrsPages = Open_Page_List(gdbAlbum, mstrQuery, mstrOrderBy);
        // After a cancelled add the page is not in the album: the page shown before comes back.
        if (!mrsPages->FindFirst(QStringLiteral("cd"), gstrPicture_Cd) && !mstrLoadedPageCd.isEmpty())
            mrsPages->FindFirst(QStringLiteral("cd"), mstrLoadedPageCd);
        if (!saved) {
            Show_Page_Record(true);
        } else {
            // The image on show is the saved page's own.
            mstrLoadedPageCd = gstrPicture_Cd;
            if (!mrsPages->EOF() && !mrsPages->BOF())
                mvarBookmark = mrsPages->Bookmark();
        }
        gblnHasWriteUp = Read_Attachment_Info();
        Populate_pageDetails(mstrPageDetails, gdbAlbum, gstrPicture_Cd);
        Show_Picture_Details();
        mblnWriteUpChanged = false;
        Enter_Browse_Mode();
        mblnPicturesChanged = false;
        mblnNoPictureYet = false;
        gstrWriteUpFile.clear();
    } catch (...) {
        gstrWriteUpFile.clear();
        mblnNoPictureYet = false;
        Enter_Browse_Mode();
    }
}

// ---- Saving ----------------------------------------------------------------------------------

bool Frm_Pictures_Tif::Save_Page()
{
    if (!mrsPages)
        return false;
    // A modify writes the row of the page being modified, wherever the list stands.
    if (gintDB_Mode != 0 && (mrsPages->EOF() || mrsPages->BOF() || textOf(*mrsPages, "cd") != gstrPicture_Cd)
        && !mrsPages->FindFirst(QStringLiteral("cd"), gstrPicture_Cd)) {
        Msg_Box(QStringLiteral("An error occured while saving this page!"), 16, QStringLiteral("SAVING CHANGES"), 0, true);
        return false;
    }
    PageSaveRequest r;
    r.adding = gintDB_Mode == 0;
    r.pageKey = gstrPicture_Cd;
    r.title = Txt_Title->text();
    r.remarks = Txt_Remarks->toPlainText();
    r.date = Lbl_Date->text().isEmpty() ? QDate() : mdtPageDate.date();
    r.writeImage = ImgEdit1->ImageModified() || mblnImageReplaced || gintDB_Mode == 0 || mblnPicturesChanged;
    r.tempTiffFile = mstrTempTiffFile;
    r.saveViewEdits = [this] {
        if (ImgEdit1->ImageModified())
            ImgEdit1->Save();
    };
    r.writeUpChanged = mblnWriteUpChanged;
    r.writeUpFile = gstrWriteUpFile;
    r.storeAttachment = [this](const QString& file) { return Store_Attachment(file); };
    r.commitPictureChanges = [this] {
        bool imageModified = false, detailsChanged = false;
        if (!Commit_Picture_Changes(mstrPageDetails, *ImgEdit1, gintDB_Mode, mintCurrentPicture, Txt_PicTitle->text(),
                                    mstrPicDate, Txt_PicRemarks->toPlainText(), mblnPicturesChanged, imageModified,
                                    detailsChanged))
            return false;
        // The boxes belong to the picture on show, whatever the last refresh of the details knew.
        mintCurrentPicture = short(ImgEdit1->Page());
        return Store_Picture_Details(mstrPageDetails, mintCurrentPicture, Txt_PicTitle->text(), mstrPicDate,
                                     Txt_PicRemarks->toPlainText());
    };
    r.details = &mstrPageDetails;
    r.saveOption = gintSave_Option;
    r.albumTitle = Txt_AlbumTitle->toPlainText();
    if (!::Save_Page(gdbAlbum, *mrsPages, r))
        return false;
    gstrAlbumTitle = r.albumTitle;
    return true;
}

// ---- Showing a page --------------------------------------------------------------------------

void Frm_Pictures_Tif::Show_Page_Record(bool forceReload)
{
    try {
        if (!mrsPages || mrsPages->EOF() || mrsPages->BOF()) {
            Clear_Page_Display();
            return;
        }
        Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
        mblnPicturesChanged = false;
        ImgEdit1->setEnabled(true);
        gstrPicture_Cd = textOf(*mrsPages, "cd");
        if (Page_Key_Value(gstrPicture_Cd) < 1) {
            Clear_Page_Display();
            mstrLoadedPageCd = gstrPicture_Cd;
            return;
        }
        Txt_Title->setText(textOf(*mrsPages, "Name"));
        const QString date = textOf(*mrsPages, "picture_Date");
        const QDate day = dao::dateOfIsoText(date);
        if (!day.isValid()) {
            mdtPageDate = Today_Date();
            Lbl_Date->clear();
        } else {
            mdtPageDate = QDateTime(day, QTime(0, 0));
            Lbl_Date->setText(Format_Album_Date(mdtPageDate));
        }
        Txt_Remarks->setPlainText(textOf(*mrsPages, "Remarks"));
        Set_Page_Caption();

        if ((mstrLoadedPageCd != gstrPicture_Cd && mintPageCommand == 1) || mblnReloadImage || forceReload) {
            mblnReloadImage = false;
            Get_Record_Picture();
            mstrLoadedPageCd = gstrPicture_Cd;
        }

        mvarBookmark = mrsPages->Bookmark();
        mrsPages->MoveFirst();
        mrsPages->MoveLast();
        mrsPages->SetBookmark(mvarBookmark);
        gblnHasWriteUp = Read_Attachment_Info();
        setPanel("Records", QStringLiteral("Page: %1/%2 ").arg(mrsPages->AbsolutePosition() + 1).arg(mrsPages->RecordCount()));
        Populate_pageDetails(mstrPageDetails, gdbAlbum, gstrPicture_Cd);
        Show_Picture_Details();
        Enter_Browse_Mode();
        Set_Annotation_Menu_State(albumwin::cmdstate::NewPage);
        ImgEdit1->setEnabled(true);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Get_Record_Picture()
{
    HourglassPointer hourglass;
    QString file;
    const PageImageCopy copy = Copy_Page_Image(gdbAlbum, gstrPicture_Cd, mstrTempDir, file);
    if (copy == PageImageCopy::NoRow)
        return;
    // The picture pane shows unless the view is thumbnails alone.
    if (!Menu_Item(QStringLiteral("mnuThumbnail"))->isChecked())
        ImgEdit1->setVisible(true);
    const QString old = mstrTempTiffFile;
    if (copy == PageImageCopy::Failed) {
        // Nothing of another page stays on show, and no later save can store a file that does
        // not hold this page.
        mstrTempTiffFile.clear();
        try {
            ImgEdit1->ClearDisplay();
            ImgEdit1->SetImage({});
            ImgThumbnail1->SetImage({});
            ImgAdmin1.SetImage({});
        } catch (...) {
        }
        mintPictureCount = 0;
        Kill_File(old);
        return;
    }
    mstrTempTiffFile = file;
    Display_Image_File(false, mstrTempTiffFile);
    Kill_File(old);
    Show_Picture_Summary();
}

void Frm_Pictures_Tif::Clear_Page_Display()
{
    Txt_Title->clear();
    gstrPicture_Cd.clear();
    Lbl_Date->clear();
    Txt_Remarks->clear();
    try {
        ImgEdit1->ClearDisplay();
        ImgEdit1->SetImage(QString());
        ImgThumbnail1->SetImage(QString());
    } catch (...) {
    }
    for (const char* panel : {"Comments", "Records", "Others", "Files"})
        setPanel(panel, QString());
    Txt_PicTitle->clear();
    Txt_PicRemarks->clear();
    Lbl_PicDate->clear();
    mstrPicDate.clear();
    mstrPageDetails.clear();
    mintCurrentPicture = 0;
}

void Frm_Pictures_Tif::Set_Page_Caption()
{
    QString caption = mstrBaseCaption;
    if (!Lbl_Date->text().isEmpty())
        caption += QStringLiteral(" Dated: ") + Lbl_Date->text();
    setWindowTitle(caption);
}

void Frm_Pictures_Tif::Show_Album_Title()
{
    try {
        Txt_AlbumTitle->setPlainText(gstrAlbumTitle);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Show_Page_Summary()
{
    try {
        Show_Rich_Details(Rich_Details, Txt_Title->text(), Lbl_Date->text(), Txt_Remarks->toPlainText(), 8);
    } catch (...) {
    }
}
