#pragma once

// Page records of an open album: new page and picture keys, the copy of a page's TIFF into a temp
// file, the page save (page row, page TIFF, picture rows, album title) and the page delete.
// Procedures over the album database; the album window passes its PageEdit and what its boxes
// hold, and reports through their results. The save runs inside the page's transaction; the
// delete runs in its own.

#include <QDate>
#include <QSet>
#include <QString>

#include "album/session/Outcome.h"

class PageDetails;
class PageEdit;

namespace dao {
class Database;
class Recordset;
}

// Next page key: the largest numeric key of `Pictures` plus one ("Blank" counts 0), padded with
// "0" to six characters; a longer number stays unpadded (and the save refuses it). "" when no key
// can be made.
QString New_Page_Cd(dao::Database& album);

// Next picture key: the largest numeric key of `Pictures_Orignal` plus one, with a blank in the
// place of the sign (" 14"). "" past 32767 or when no key can be made.
QString New_Picture_Cd(dao::Database& album);

// Where a page's image copy ended.
enum class PageImageCopy {
    NoRow,   // the page has no row: nothing was made
    Failed,  // the copy did not complete: no file is left behind
    Damaged, // the page cannot be read from the album file: no file is left behind
    Copied,  // `file` names the complete copy
};

// Copies `Picture_Tiff` of the page into a new temp file of the folder (Get_Temp_File_Name),
// 30000 bytes at a time.
PageImageCopy Copy_Page_Image(dao::Database& album, const QString& pageKey, const QString& tempDir, QString& file);

// The page's picture cannot be read back from the album without an engine error: after a copy
// that the reader could not open, this tells a damaged album from a picture the reader refuses.
bool Page_Image_Damaged(dao::Database& album, const QString& pageKey);

// Whether a new picture's own file is stored with it, by the album's `Save_Option`: 0 always,
// 1 never, 2 asks. A blank path or one that names no ordinary file is never stored.
bool Ask_Save_Original(const QString& file, short saveOption);
// Ask_Save_Original for each new picture of the table, in row order: the rows whose own file is
// to be stored. The save asks this before it writes anything.
QSet<short> Ask_Save_Originals(const PageDetails& details, short saveOption);

// What a failed save tells the user once its transaction is rolled back; no text for a failure
// told nowhere.
struct SaveNotice {
    QString text;
    QString caption;
};
// Shows the notice as an error box, if it has a text.
void Show_Save_Notice(const SaveNotice& notice);

// What the album window's boxes hold of the page being saved; the rest is in its PageEdit.
struct PageFields {
    bool adding = false;       // `gintDB_Mode` 0: a new row, else the current row is edited
    QString title;             // `Txt_Title`; empty stores Null
    QString remarks;           // `Txt_Remarks`; empty stores Null
    QDate date;                // `mdtPageDate` when `Lbl_Date` shows one; invalid stores Null
    QSet<short> keepSources;   // rows whose own file is stored (Ask_Save_Originals)
    QString albumTitle;        // `Txt_AlbumTitle`
};

// The image write rule: the page TIFF is stored for a new page, a replaced image, changed
// pictures or edits in the view (`PageEdit::Image_Modified`), and never when the page's image
// could not be read.
bool Writes_Page_Image(const PageEdit& page, const PageFields& fields);

// Writes the page (`Save_Page`): the page row through `pages`, the page TIFF under the write rule,
// the attachment when it changed, the picture rows, the album title. Asks nothing and shows
// nothing: it fails at the first failing step with the message for it in `notice` (an attachment
// that cannot be stored fails without one); what was written stays for the page's transaction to
// roll back.
Outcome Save_Page(dao::Database& album, dao::Recordset& pages, const PageEdit& page, const PageFields& fields,
                  SaveNotice& notice);

// Writes the page row alone: a new row with `Cd` when adding, else the current row. Throws.
void Write_Page_Row(dao::Recordset& pages, const QString& pageKey, const PageFields& fields);

// Replaces `Picture_Tiff` of the page with the file's bytes (`Set_Record_Picture` without the
// rule). False when the page has no row; throws on a failed transfer.
bool Store_Page_Image(dao::Database& album, const QString& pageKey, const QString& file);

// Applies the per-picture table to `Pictures_Orignal` (`Set_Record_Pictures_Orignal`): deleted
// stored rows go, new rows get keys from New_Picture_Cd one after the other, stored rows are
// updated. Dates in the table are ISO text. A new row in `keepSources` stores its source file.
// Throws at the first failure.
void Write_Picture_Rows(dao::Database& album, const PageDetails& details, const QString& pageKey,
                        const QSet<short>& keepSources);

// Deletes the page row, its picture rows and its attachment row in a transaction of its own
// (on `gwsMain`), committed at once. A failure rolls it back, says so and returns false.
bool Delete_Page_Rows(dao::Database& album, const QString& pageKey);

// The numeric value of a page key: its leading digits, 0 for "" or "Blank".
long Page_Key_Value(const QString& pageKey);
