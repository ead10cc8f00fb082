// The album window's page records: the page list and its query, showing a page, and the page
// commands. This is the plain first version: it lists, shows and moves through pages and
// starts and ends an add or a modify inside the page's transaction.

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FormControls.h"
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

QString orderByClause(qint32 orderBy)
{
    switch (orderBy) {
    case 1: return QStringLiteral(" ORDER BY p.Name,p.Picture_date,p.Cd ");
    case 2: return QStringLiteral(" ORDER BY p.Picture_date,p.Name,p.Cd ");
    default: return QStringLiteral(" ORDER BY p.Cd,p.Name,p.Picture_date ");
    }
}

}  // namespace

void Frm_Pictures_Tif::registerPageCommands() {}

void Frm_Pictures_Tif::Set_Base_Query()
{
    mstrQuerySelect = QStringLiteral("SELECT p.Cd,p.Name,p.Picture_date,p.Patient_Cd,p.Remarks ");
    mstrQueryFrom = QStringLiteral(" FROM Pictures p  ") + QStringLiteral(" WHERE p.Cd <> '") + QStringLiteral("Blank")
                    + QStringLiteral("' ");
}

bool Frm_Pictures_Tif::Load_All_Pages()
{
    try {
        mstrQuery = mstrQuerySelect + mstrQueryFrom;
        return Run_Page_Search(true, true);
    } catch (...) {
        return false;
    }
}

bool Frm_Pictures_Tif::Run_Page_Search(bool useSavedQuery, bool firstRun)
{
    try {
        if (!firstRun && mrsPages)
            mrsPages->Close();
        mstrOrderBy = orderByClause(glngOrder_By);
        mrsPages = gdbAlbum.OpenRecordset(mstrQuery + mstrOrderBy);
        if (mrsPages->RecordCount() > 0) {
            Move_To_Page(0);
            return true;
        }
        Clear_Page_Display();
        Enter_Browse_Mode();
        return true;
    } catch (...) {
        return false;
    }
}

void Frm_Pictures_Tif::Cancel_Search()
{
    mstrQuery = mstrQuerySelect + mstrQueryFrom;
    Run_Page_Search(true, false);
}

void Frm_Pictures_Tif::Move_To_Page(short direction)
{
    try {
        mintPageCommand = 1;
        if (!mrsPages || mrsPages->RecordCount() == 0)
            return;
        static const char* const texts[] = {"First Page", "Previous Page", "Next Page", "Last Page"};
        switch (direction) {
        case 0: mrsPages->MoveFirst(); break;
        case 1:
            mrsPages->MovePrevious();
            if (mrsPages->BOF())
                mrsPages->MoveFirst();
            break;
        case 2:
            mrsPages->MoveNext();
            if (mrsPages->EOF())
                mrsPages->MoveLast();
            break;
        case 3: mrsPages->MoveLast(); break;
        default: return;
        }
        setPanel("Comments", QLatin1String(texts[direction]));
        Show_Page_Record(false);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Add_New_Page()
{
    try {
        Begin_Transaction();
        gintDB_Mode = 0;
        Clear_Page_Display();
        mblnImageReplaced = true;
        mblnNoPictureYet = true;
        mblnWriteUpChanged = false;
        mintPictureCount = 0;
        gstrWriteUpFile.clear();
        gintWriteUpDocType = -1;
        gblnHasWriteUp = false;
        setPanel("Comments", QStringLiteral("New Page"));
        Enter_Page_Edit_Mode();
        Set_Picture_Toolbar_State(albumwin::cmdstate::NewPage);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Modify_Page()
{
    try {
        if (gstrPicture_Cd.toInt() < 1)
            return;
        Begin_Transaction();
        gintDB_Mode = 1;
        mblnImageReplaced = false;
        mblnWriteUpChanged = false;
        setPanel("Comments", QStringLiteral("Modify Page"));
        Enter_Page_Edit_Mode();
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Delete_Page() {}

void Frm_Pictures_Tif::Save_Or_Cancel_Page(short cancel)
{
    try {
        if (cancel == 1) {
            Rollback_Transaction(true);
            setPanel("Comments", QStringLiteral("Operation Cancelled!"));
        } else {
            Commit_Transaction();
        }
        mblnNoPictureYet = false;
        mblnPicturesChanged = false;
        mblnWriteUpChanged = false;
        if (mrsPages && mrsPages->RecordCount() > 0 && !mvarBookmark.isEmpty()) {
            mrsPages->SetBookmark(mvarBookmark);
            Show_Page_Record(true);
        } else {
            Clear_Page_Display();
            Enter_Browse_Mode();
        }
    } catch (...) {
        Enter_Browse_Mode();
    }
}

void Frm_Pictures_Tif::Show_Page_Record(bool forceReload)
{
    try {
        if (!mrsPages || mrsPages->EOF() || mrsPages->BOF())
            return;
        const QString key = mrsPages->Field(QStringLiteral("Cd")).toString();
        gstrPicture_Cd = key;
        mvarBookmark = mrsPages->Bookmark();
        Txt_Title->setText(mrsPages->Field(QStringLiteral("Name")).toString());
        Txt_Remarks->setPlainText(mrsPages->Field(QStringLiteral("Remarks")).toString());
        const QVariant date = mrsPages->Field(QStringLiteral("Picture_date"));
        mdtPageDate = date.isValid() ? QDateTime(QDate::fromString(date.toString().left(10), Qt::ISODate), QTime(0, 0))
                                     : Today_Date();
        Lbl_Date->setText(date.isValid() ? Format_Album_Date(mdtPageDate) : QString());
        Set_Page_Caption();

        if (forceReload || mblnReloadImage || key != mstrLoadedPageCd) {
            QString extension = QStringLiteral("tif");
            const QString file = Get_Temp_File_Name(extension, mstrTempDir);
            const QVariant rowid =
                gdbAlbum.Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = ?"), {key});
            const bool copied = rowid.isValid() && gdbAlbum.BlobSize("Pictures", "Picture_Tiff", rowid.toLongLong()) > 0
                                && Write_Field_To_File(gdbAlbum, "Pictures", "Picture_Tiff", rowid.toLongLong(), file);
            mstrTempTiffFile = copied ? file : QString();
            Display_Image_File(false, mstrTempTiffFile);
            mstrLoadedPageCd = key;
            mblnReloadImage = false;
        }
        setPanel("Records", QStringLiteral("Page: ") + QString::number(mrsPages->AbsolutePosition() + 1) + "/"
                                + QString::number(mrsPages->RecordCount()) + " ");
        Populate_pageDetails(mstrPageDetails, gdbAlbum, gstrPicture_Cd);
        mintCurrentPicture = mstrPageDetails.Count() > 0 ? 1 : 0;
        Show_Picture_Details();
        gblnHasWriteUp = Read_Attachment_Info();
        mblnPicturesChanged = false;
        Enter_Browse_Mode();
        Set_Annotation_Menu_State(albumwin::cmdstate::NewPage);
        ImgEdit1->setEnabled(true);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Clear_Page_Display()
{
    Txt_Title->clear();
    Txt_Remarks->clear();
    Lbl_Date->clear();
    Txt_PicTitle->clear();
    Txt_PicRemarks->clear();
    Lbl_PicDate->clear();
    mstrPicDate.clear();
    Rich_Details->clear();
    Rich_PicDetails->clear();
    try {
        ImgEdit1->SetImage(QString());
        ImgEdit1->ClearDisplay();
        ImgThumbnail1->SetImage(QString());
    } catch (...) {
    }
    mstrTempTiffFile.clear();
    mstrLoadedPageCd.clear();
    mstrPageDetails.clear();
    mintCurrentPicture = 0;
    gstrPicture_Cd.clear();
    if (auto* m = MDI_Project::instance())
        m->Clear_StatusBar();
}

void Frm_Pictures_Tif::Set_Page_Caption()
{
    QString caption = mstrBaseCaption;
    if (!Txt_Title->text().isEmpty())
        caption += QStringLiteral(" - ") + Txt_Title->text();
    setWindowTitle(caption);
}

void Frm_Pictures_Tif::Show_Album_Title()
{
    Txt_AlbumTitle->setPlainText(gstrAlbumTitle);
    setBackColor(Txt_AlbumTitle, glngBack_Color);
}

void Frm_Pictures_Tif::Show_Page_Summary()
{
    Show_Rich_Details(Rich_Details, Txt_Title->text(), Lbl_Date->text(), Txt_Remarks->toPlainText(), 10);
}
