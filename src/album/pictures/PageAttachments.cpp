/*
 * Manages the attachment of the current page: its row in the WriteUp table, its working file on
 * disk, and the fields of PageEdit that describe both. New and attached files go through
 * Take_Working_File, which stores them at once and then marks the page's attachment as changed.
 * Opening or saving to disk goes the other way, through Extract_WriteUp, unless an edit already
 * has a working file, which then takes precedence. Reading the row's details clears the working
 * file's path, so a caller that needs the path must keep it first.
 */
#include "album/pictures/PageAttachments.h"

#include <QFile>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/ModuleWriteUp.h"
#include "album/session/PageEdit.h"
#include "core/AlbumProperties.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/LogFailure.h"
#include "core/MsgBox.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "platform/database/SaveWhole.h"
#include "platform/database/SqlFunctions.h"

namespace {

const QString kWriteUp = QStringLiteral("WriteUp");
const QString kSaveCaption = QStringLiteral("SAVE THIS PAGE'S ATTACHMENT TO DISK");
const QString kAttachmentCaption = QStringLiteral("PAGE ATTACHMENT");

// In these two modes a working file belongs to the edit and may be written to; in the others an
// attachment is opened read-only.
bool isEditing(short mode)
{
    return mode == 0 || mode == 1;
}

// Anything but a document is worded as Notepad, so callers rule out unknown kinds first.
QString kindWord(short kind)
{
    return kind == writeup::Document ? QStringLiteral("Word") : QStringLiteral("Notepad");
}

// A savepoint on the album: released by `keep`, rolled back otherwise, so a store that fails
// half-way leaves the page's old row in place.
class Savepoint {
public:
    // A savepoint, unlike BEGIN, also works inside a transaction that is already open. If this
    // statement throws, the object never exists and its destructor does not run.
    explicit Savepoint(dao::Database& db) : m_db(db) { m_db.Execute(QStringLiteral("SAVEPOINT store_attachment")); }
    ~Savepoint()
    {
        if (m_open) {
            try {
                // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE
                // after it is needed to end it. Exceptions are caught here because a destructor
                // must not let them out.
                m_db.Execute(QStringLiteral("ROLLBACK TO store_attachment"));
                m_db.Execute(QStringLiteral("RELEASE store_attachment"));
            } catch (const std::exception&) {
                // The engine rolled the statement back already; nothing more can be undone here.
                Log_Failure("Attachment store: savepoint not rolled back", std::current_exception());
            }
        }
    }
    // A copy would end the same savepoint a second time.
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void keep()
    {
        m_db.Execute(QStringLiteral("RELEASE store_attachment"));
        // Cleared after the release has succeeded, so a release that throws still leads to the
        // rollback.
        m_open = false;
    }

private:
    dao::Database& m_db;
    bool m_open = true;
};

}  // namespace

QString Attachment_Initial_Text(short kind, const QString& title, const QDateTime& date, const QString& remarks)
{
    // The single CR for a document becomes a paragraph break in Rtf_Document. Title "Trip" and
    // remarks "Sunny" give "Title: Trip", the date line and "Sunny" as three paragraphs. A kind
    // that is neither gets no line ends.
    const QString end = kind == writeup::Document ? QStringLiteral("\r")
                        : kind == writeup::Text   ? QStringLiteral("\r\n")
                                                  : QString();
    // A page without a valid date gets today's date.
    const QString shown = Format_Album_Date(date.isValid() ? date : Today_Date());
    return QStringLiteral("Title: ") + title + end + QStringLiteral("Date: ") + shown + end + remarks;
}

PageAttachments::PageAttachments(PageEdit& edit, AttachmentWindow& window, dao::Database& album,
                                 AlbumProperties& settings)
    : page(edit), w(window), m_album(album), m_settings(settings)
{
}

bool PageAttachments::pageStored() const
{
    return dao::basicVal(page.Key()).toDouble() >= 1;
}

void PageAttachments::Run_Attachment_Action(short action)
{
    // The results of the actions are dropped here. Code 2 has no case and, like any other value,
    // does nothing.
    switch (action) {
    case 0: New_Attachment(); break;
    case 1: Open_Attachment(); break;
    case 3: Attach_File(); break;
    default: break;
    }
}

bool PageAttachments::Read_Attachment_Info()
{
    // Cleared before anything can fail, so an early return does not leave the names of a
    // previously read page behind.
    page.Set_WriteUp_File({});
    page.Set_WriteUp_Source_File({});
    try {
        if (!m_album.IsOpen() || page.Key().isEmpty())
            return false;
        // Asks just whether the content is null, so a large attachment is not loaded to learn that
        // it exists.
        dao::Recordset rs = m_album.OpenRecordset(
            QStringLiteral("SELECT DocType, SourceFile, writeUp IS NOT NULL AS HasWriteUp FROM WriteUp WHERE Picture_cd = ?"),
            {page.Key()});
        if (rs.EOF())
            return false;
        if (!rs.Field(QStringLiteral("HasWriteUp")).toBool()) {
            // A row without content counts as no attachment, and -1 matches neither kind, so
            // Open_WriteUp would open nothing for it.
            page.Set_WriteUp_Doc_Type(-1);
            return false;
        }
        page.Set_WriteUp_Doc_Type(short(rs.Field(QStringLiteral("DocType")).toInt()));
        page.Set_WriteUp_Source_File(rs.Field(QStringLiteral("SourceFile")).toString());
        return true;
    } catch (const std::exception&) {
        // A database error looks the same to the caller as a page without an attachment.
        return false;
    }
}

bool PageAttachments::Read_Page_Attachment()
{
    const bool present = Read_Attachment_Info();
    page.Set_Has_WriteUp(present);
    return present;
}

bool PageAttachments::Read_For_Mail()
{
    const bool present = Read_Page_Attachment();
    // Works out where the attachment would lie in the temp folder; nothing is extracted here, so
    // the path alone does not prove that the file exists.
    page.Set_WriteUp_File(present ? Attachment_Temp_Path(page.Temp_Dir(), page.WriteUp_Source_File()) : QString());
    return present;
}

const QString& PageAttachments::WriteUp_File() const
{
    return page.WriteUp_File();
}

// Exceptions pass to the caller, and a page without a row is no error.
void PageAttachments::deleteRow()
{
    m_album.Execute(QStringLiteral("DELETE FROM WriteUp WHERE Picture_cd = ?"), {page.Key()});
}

bool Store_Attachment(dao::Database& album, const QString& pageKey, short docType, const QString& file)
{
    try {
        // Checked before the old row is touched, so a missing file does not cost the page its
        // stored attachment.
        if (dao::basicVal(pageKey).toDouble() < 1 || !File_Exists(file))
            return false;
        Savepoint savepoint(album);
        // Deleting before inserting leaves the page with one row, whether or not it had an
        // attachment before.
        album.Execute(QStringLiteral("DELETE FROM WriteUp WHERE Picture_cd = ?"), {pageKey});
        // The name the attachment is extracted under again; the column holds at most 50 characters.
        album.Execute(QStringLiteral("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES (?, ?, ?)"),
                      {pageKey, docType, Get_File_Name_Part(file)});
        // The insert left the content empty, and the row's id is asked for at once, before another
        // insert could change it. If the file cannot be read, the exception destroys the savepoint
        // on its way out, which brings the old row back before the handler returns false.
        Read_File_To_Field(album, kWriteUp, QStringLiteral("writeUp"), album.LastInsertRowId(), file);
        savepoint.keep();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PageAttachments::Store_Attachment(const QString& file)
{
    // The leading colons pick the free function, which the member of the same name would otherwise
    // hide. The kind comes from the page, so it must be set before this call.
    return ::Store_Attachment(m_album, page.Key(), page.WriteUp_Doc_Type(), file);
}

bool PageAttachments::Delete_Attachment(bool ask)
{
    if (!pageStored())
        return false;
    if (ask && Msg_Box(QStringLiteral("Are you sure?"), 4, QStringLiteral("DELETING PAGE ATTACHMENT"), 2, true) != msgbox::Yes)
        return false;
    try {
        // Deleted before the page's fields are changed, so a failure leaves them still describing
        // the existing attachment.
        deleteRow();
    } catch (const std::exception&) {
        return false;
    }
    // The working file goes with the row, so the page save does not store it again.
    page.Set_WriteUp_File({});
    page.Set_WriteUp_Changed(false);
    page.Set_Has_WriteUp(false);
    w.Show_Attachment_Buttons(false);
    return true;
}

bool PageAttachments::Take_Working_File(const QString& path, short kind, const QString& prompt, const QString& caption)
{
    // Must come first, because Store_Attachment reads the kind from the page. It stays set even
    // when the store fails, while the file fields below change only on success.
    page.Set_WriteUp_Doc_Type(kind);
    if (!Store_Attachment(path))
        return false;
    page.Set_WriteUp_File(path);
    page.Set_WriteUp_Source_File(Get_File_Name_Part(path));
    page.Set_WriteUp_Changed(true);
    page.Set_Has_WriteUp(true);
    // Completes the progress text that the caller put there before its work.
    w.Set_Comments(w.Comments() + QStringLiteral("...Done."));
    w.Show_Attachment_Buttons(true);
    // Shown last, when the page and its buttons already reflect the new attachment.
    Msg_Box(prompt, 64, caption, 0, true);
    return true;
}

bool PageAttachments::New_Attachment()
{
    w.Set_Comments(QStringLiteral("Creating a new attachment .."));
    page.Set_WriteUp_File({});
    // Read once, so that the name, the content and the stored kind agree. An unknown format ends
    // here, before an attachment number is used up.
    const short kind = gintWrite_Up_Format;
    if (kind != writeup::Document && kind != writeup::Text)
        return false;
    const QString path = Get_Next_Attachment_File_Name(kind, page.Temp_Dir(), m_settings.numberOfWriteUps, m_album);
    if (path.isEmpty())
        return false;
    const QString text = Attachment_Initial_Text(kind, w.Page_Title(), w.Page_Date(), w.Page_Remarks());
    // Passing true lets a read-only file left under the same name be replaced.
    const bool written = kind == writeup::Document ? Write_Word_Document(path, text, true) : Write_Text_File(path, text, true);
    // The attachment is stored only if the file was written; otherwise the number is spent but no
    // row changes.
    return written &&
           Take_Working_File(path, kind,
                             QStringLiteral("A new '") + kindWord(kind) + QStringLiteral("' attachment has been created for this page."),
                             QStringLiteral("ADDING AN ATTACHMENT"));
}

bool PageAttachments::Attach_File()
{
    w.Set_Comments(QStringLiteral("Attaching a file .."));
    page.Set_WriteUp_File({});
    const QString path = w.File_Dialogs().Attach_File_Dialog({}, gstrDir_Path, gintWrite_Up_Format);
    // A path of four characters or fewer, the empty one included, counts as no choice; "a.txt" has
    // five.
    if (path.size() <= 4)
        return false;
    // The file says what it is; the chosen format only decides for a file that cannot be read.
    const short kind = Attachment_Kind_Of(path, gintWrite_Up_Format);
    // Guards against the fallback, the one result of Attachment_Kind_Of that can be neither kind.
    if (kind != writeup::Document && kind != writeup::Text)
        return false;
    // The chosen file itself becomes the working file, with no copy made in the temp folder, so
    // later openings during this edit use the user's own file.
    return Take_Working_File(path, kind, QStringLiteral("A '") + kindWord(kind) + QStringLiteral("' file has been attached to this page."),
                             QStringLiteral("ATTACHING A FILE TO THIS PAGE"));
}

bool PageAttachments::Open_Attachment()
{
    w.Set_Comments(QStringLiteral("Opening Notepad attachment.."));
    const bool editing = isEditing(w.Record_Mode());
    // The working file of this edit is opened again as it is.
    // The desktop's answer comes later; a file it could not open is named then.
    const auto said = [](const QString& problem) {
        // The callback captures nothing, so it can still run after this object is gone.
        if (!problem.isEmpty())
            Msg_Box(problem, 48, QStringLiteral("PAGE ATTACHMENT"), 0, true);
    };
    // Extracting again would overwrite what the user has changed in the working file since the
    // last opening, so that file is used directly.
    if (editing && File_Exists(page.WriteUp_File()))
        return Open_WriteUp(page.WriteUp_File(), 0, page.WriteUp_Doc_Type(), page.Temp_Dir(), nullptr, said);
    // Extraction does not read the kind, so the one used below must already be on the page from an
    // earlier read.
    const QString path = Extract_WriteUp({}, page.Key(), false);
    if (path.size() <= 4 || !Open_WriteUp(path, editing ? 0 : 1, page.WriteUp_Doc_Type(), page.Temp_Dir(), nullptr, said))
        return false;
    if (editing) {
        page.Set_WriteUp_File(path);
        // The outside program does not report its edits, so the attachment is marked as changed as
        // soon as it is opened for editing.
        page.Set_WriteUp_Changed(true);
    }
    return true;
}

bool PageAttachments::Extract_Attachment()
{
    // Saving to disk while editing keeps the edit's working file, and saves what it holds.
    const QString working = isEditing(w.Record_Mode()) && File_Exists(page.WriteUp_File()) ? page.WriteUp_File() : QString();
    if (!pageStored())
        return false;
    const bool present = Read_Attachment_Info();
    // Reading the details has just cleared this path. The copy taken at the top is put back before
    // any return, or the edit would lose its working file.
    page.Set_WriteUp_File(working);
    if (!present)
        return false;
    const QString path = w.File_Dialogs().Save_Attachment_Dialog(page.WriteUp_Source_File(), gstrDir_Path);
    if (path.size() <= 4)
        return false;
    if (!working.isEmpty()) {
        const QString reason = platform::saveWhole(path, [&](const QString& part) {
            // QFile::copy does not overwrite, so anything already at the part name has to go
            // first.
            QFile::remove(part);
            return QFile::copy(working, part);
        });
        if (!reason.isEmpty())
            Tell_Write_Failed(path, reason, kSaveCaption);
        return reason.isEmpty();
    }
    // Passing true for keepPath writes to the chosen place and leaves the page's working file path
    // alone. A failure has been shown to the user by then and comes back as an empty path.
    return Extract_WriteUp(path, page.Key(), true).size() > 4;
}

QString PageAttachments::Extract_WriteUp(const QString& path, const QString& pageKey, bool keepPath)
{
    try {
        if (dao::basicVal(pageKey).toDouble() < 1)
            return {};
        dao::Recordset rs = m_album.OpenRecordset(
            QStringLiteral("SELECT rowid AS RowKey, SourceFile FROM WriteUp WHERE Picture_cd = ?"), {pageKey});
        if (rs.EOF())
            return {};
        const qint64 rowid = rs.Field(QStringLiteral("RowKey")).toLongLong();
        QString target = path;
        // With keepPath and a path of at least five characters after trimming, that path is the
        // target. Otherwise the stored name decides: "plan.doc" goes to the temp folder, while a
        // stored name under five characters, such as "a.c", yields nothing.
        if (!keepPath || path.trimmed().size() < 5) {
            // Forgotten before the extraction, so a failure does not leave the page pointing at an
            // older file.
            page.Set_WriteUp_File({});
            const QString source = rs.Field(QStringLiteral("SourceFile")).toString();
            if (source.trimmed().size() < 5)
                return {};
            target = Attachment_Temp_Path(page.Temp_Dir(), source);
            if (target.isEmpty())
                return {};
        }
        // An empty reason means the file is complete. The field is written to a part file first,
        // so a failed copy does not reach an existing target.
        const QString reason = platform::saveWhole(target, [&](const QString& part) {
            return Write_Field_To_File(m_album, kWriteUp, QStringLiteral("writeUp"), rowid, part);
        });
        if (!reason.isEmpty()) {
            // The user is told here, so callers need not show the failure again; the caption tells
            // a chosen destination from a temp copy.
            Tell_Write_Failed(target, reason, keepPath ? kSaveCaption : kAttachmentCaption);
            return {};
        }
        // Only a copy in the temp folder becomes the page's working file, not one saved for the
        // user.
        if (!keepPath)
            page.Set_WriteUp_File(target);
        return target;
    } catch (const std::exception&) {
        return {};
    }
}
