#pragma once

// The page attachment of the album window: one word-processor document or text file per page,
// kept whole in the album's `WriteUp` table. New (from the page's title, date and remarks),
// attach an existing file, view or edit, delete, save to disk, and the store that the page
// save runs. New, attach and delete write the row at once, inside the page's transaction.
//
// PageAttachments is the album window's controller for these commands; the window implements
// AttachmentWindow and keeps the one instance. It works on the attachment state of the page's
// PageEdit, counts new attachments in the album's settings (`numberOfWriteUps`) and reads the
// mirrors `gintWrite_Up_Format` and `gstrDir_Path`. Working files live in the album window's
// private temp folder; a stored attachment is written into a folder of its own there, so its
// stored name never leads out of it nor onto the window's own files.

#include <QDateTime>
#include <QString>

#include "album/pictures/PictureFileDialogs.h"

class PageEdit;
struct AlbumProperties;
namespace dao {
class Database;
}

// What the attachment commands need of the album window.
class AttachmentWindow {
public:
    virtual ~AttachmentWindow() = default;

    virtual short Record_Mode() = 0;  // the window's record mode
    virtual QString Page_Title() = 0;
    virtual QDateTime Page_Date() = 0;  // invalid when the page shows no date
    virtual QString Page_Remarks() = 0;
    virtual QString Comments() = 0;  // the status panel "Comments"
    virtual void Set_Comments(const QString& text) = 0;
    // The page toolbar's attachment buttons after new, attach (true) or delete (false): their
    // images for the attachment's kind and their enabling.
    virtual void Show_Attachment_Buttons(bool present) = 0;
    virtual PictureFileDialogs File_Dialogs() = 0;
};

class PageAttachments {
public:
    // `page` (whose temp folder holds the working files), `album` (the session's database) and
    // `settings` (the session's) must not be outlived.
    PageAttachments(PageEdit& page, AttachmentWindow& window, dao::Database& album, AlbumProperties& settings);

    // Toolbar commands: 0 new, 1 view or edit, 3 attach; others do nothing.
    void Run_Attachment_Action(short action);
    bool New_Attachment();
    bool Attach_File();
    bool Open_Attachment();
    bool Delete_Attachment(bool ask);
    bool Extract_Attachment();

    // True when the page has a stored attachment; fills its kind and stored name and clears the
    // working file.
    bool Read_Attachment_Info();
    // The same, and the page's `Has_WriteUp` set from it: as a page is shown or its edit begins or ends.
    bool Read_Page_Attachment();
    // Before a page mail: reads the attachment (also `Has_WriteUp`) and names the file in the temp
    // folder it is written to for the mail; false when the page has none.
    bool Read_For_Mail();
    // The page's working attachment file; "" for none.
    const QString& WriteUp_File() const;
    // Replaces the page's row by the file; false (nothing reported) when that cannot be done.
    bool Store_Attachment(const QString& file);
    // Writes the stored attachment to path (keepPath) or afresh into the temp folder's attachment
    // folder under its stored name (then also the working file); the path written, "" when nothing
    // complete was (a failed write says why in a message).
    QString Extract_WriteUp(const QString& path, const QString& pageKey, bool keepPath);

private:
    bool pageStored() const;
    void deleteRow();
    // Stores a new or attached file of the kind as the page's attachment and makes it the
    // working file (buttons, status and the message box follow); false when it was not stored.
    bool Take_Working_File(const QString& path, short kind, const QString& prompt, const QString& caption);

    PageEdit& page;
    AttachmentWindow& w;
    dao::Database& m_album;
    AlbumProperties& m_settings;
};

// Replaces the page's `WriteUp` row by the file, stored under its name with the kind given;
// false, the old row kept, when the page is not stored, the file is missing or the store fails.
bool Store_Attachment(dao::Database& album, const QString& pageKey, short docType, const QString& file);

// The first text of a new attachment: "Title: ", the title, "Date: ", the date (today when
// there is none) in the album date format, and the remarks, on three lines that end in CR for
// a document (kind 0) and CR LF for a text file (kind 1); no line end for any other kind.
QString Attachment_Initial_Text(short kind, const QString& title, const QDateTime& date, const QString& remarks);
