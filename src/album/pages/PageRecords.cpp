/*
 * Reads, saves and deletes album pages in the tables Pictures, Pictures_Orignal and WriteUp. A
 * save first collects the numbers of the picture rows whose source files are to be kept, then
 * writes the page row, page image, attachment, picture rows and album title in that order,
 * stopping at the first step that fails. The save itself neither begins nor commits a transaction,
 * so its caller must hold one and roll back on failure; deleting a page runs in a transaction of
 * its own. Loading goes the other way, copying the stored image to a temp file and telling a
 * damaged album from other failures.
 */
#include "album/pages/PageRecords.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include <QFileInfo>

#include "album/pages/AlbumDamage.h"
#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/PageDetails.h"
#include "album/session/PageEdit.h"
#include "core/FileOperations.h"
#include "core/Helpers.h"
#include "core/LogFailure.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Transactions.h"
#include "platform/database/Dao.h"
#include "platform/database/SqlFunctions.h"

namespace {

const QString kSaveFailed = QStringLiteral("An error occured while saving this page!");

// The album window's captions of the page's and the pictures' columns; "" for any other.
QString captionOf(const QString& column, std::initializer_list<std::pair<const char*, const char*>> captions)
{
    // Names are compared without regard to case, so "PICTURE_DATE" still finds "Page Date".
    for (const auto& [name, caption] : captions)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(caption);
    return {};
}

// Cd and Patient_Cd have no caption, so a refusal of either is reported with the general message.
QString pageCaption(const QString& column)
{
    return captionOf(column, {{"Name", "Page Title"}, {"picture_Date", "Page Date"}, {"Remarks", "About This Page"}});
}

// The key columns and Page are left out because no box on screen holds them.
QString pictureCaption(const QString& column)
{
    return captionOf(column, {{"title", "Picture Title"},
                              {"picDate", "Picture Date"},
                              {"remarks", "About This Picture"},
                              {"sourceFile", "Picture File"}});
}

// Runs a step of the save; a value that a box's column refuses is put in plain words in `plain`
// (a key the program made keeps the general message).
Outcome saveStep(const char* where, const std::function<void()>& body,
                 QString (*caption)(const QString& column), QString& plain)
{
    // Trap turns an exception into a failed Outcome; the inner handler only adds the wording on
    // the way.
    return Trap(where, [&] {
        try {
            body();
        } catch (const dao::Error& e) {
            // Set when the message builder asks for a column that has a caption. If it stays false
            // the message would name nothing the user can see, and `plain` is left as it was.
            bool named = false;
            const QString message = Field_Rule_Message(e, [&](const QString& column) {
                const QString name = caption(column);
                named = !name.isEmpty();
                return name;
            });
            if (named)
                plain = message;
            // Rethrown so that the step still counts as failed; swallowing it here would let the
            // save go on to the next write.
            throw;
        }
    });
}

// An empty box is stored as NULL and not as an empty string.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant trimmedOrNull(const QString& text) { return textOrNull(text.trimmed()); }

// The largest numeric key of the table plus one; nullopt when there is none.
std::optional<qint64> nextKeyNumber(dao::Database& album, const QString& sql)
{
    // The statement adds the one itself, and MAX over no rows is NULL, which the next test turns
    // into nullopt.
    const QVariant v = album.Scalar(sql);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The cast drops any fraction: a largest key of 11.5 gives 12.5 from the query and 12 here.
    return qint64(d);
}

// A picture date of the table as the database keeps it. The table holds ISO text; a date in
// another form that still reads as a date is kept, anything else is left out rather than
// making the page unsaveable.
QVariant pictureDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate date = dao::dateOfIsoText(t);
    if (!date.isValid()) {
        // A text with a time of day is tried first and gives up its date part; failing that, the
        // text is read as a date alone.
        const QDateTime dt = QDateTime::fromString(t, Qt::TextDate);
        date = dt.isValid() ? dt.date() : QDate::fromString(t, Qt::TextDate);
    }
    return date.isValid() ? QVariant(date) : QVariant();
}

}  // namespace

// Turns a page key into a number, so that "000012" becomes 12; callers treat a value below 1 as no
// page.
long Page_Key_Value(const QString& pageKey)
{
    const QVariant v = dao::basicVal(pageKey);
    return long(v.toDouble());
}

// An empty string means that no key could be made, whether the query failed or the number does not
// fit 32 bits.
QString New_Page_Cd(dao::Database& album)
{
    try {
        const auto next = nextKeyNumber(album, QStringLiteral("SELECT MAX(VAL(Cd)) + 1 FROM Pictures"));
        if (!next || *next < std::numeric_limits<qint32>::min() || *next > std::numeric_limits<qint32>::max())
            return {};
        // The key is text of at least six digits: a highest key of 41 gives 42, stored as
        // "000042".
        return Pad_Left(QString::number(*next), QStringLiteral("0"), 6);
    } catch (const std::exception&) {
        return {};
    }
}

QString New_Picture_Cd(dao::Database& album)
{
    try {
        const auto next = nextKeyNumber(album, QStringLiteral("SELECT MAX(VAL(Cd)) + 1 FROM Pictures_Orignal"));
        // Picture keys are held to the 16-bit range, so 32767 is the last one that can be made and
        // 32768 gives an empty string.
        if (!next || *next < -32768 || *next > 32767)
            return {};
        // A number that is not negative gets a leading space in the place of the sign, so 17
        // becomes " 17". The space is part of the stored key, and a lookup by Cd must include it.
        return *next < 0 ? QString::number(*next) : QStringLiteral(" ") + QString::number(*next);
    } catch (const std::exception&) {
        return {};
    }
}

PageImageCopy Copy_Page_Image(dao::Database& album, const QString& pageKey, const QString& tempDir, QString& file)
{
    // Cleared first, so the caller finds a file name here only when the result is Copied.
    file.clear();
    qint64 rowid = 0;
    try {
        // Only the row id and the image's length are fetched; the image itself is written to the
        // file further down without passing through this recordset.
        dao::Recordset rs = album.OpenRecordset(
            QStringLiteral("SELECT rowid AS id, length(Picture_Tiff) AS size FROM Pictures WHERE Cd = ?"), {pageKey});
        if (rs.EOF())
            return PageImageCopy::NoRow;
        // A NULL image has a NULL length, which reads as 0 and ends here too.
        if (rs.Field(QStringLiteral("size")).toLongLong() <= 0)
            return PageImageCopy::Failed;  // a page without an image shows none
        rowid = rs.Field(QStringLiteral("id")).toLongLong();
    } catch (const dao::Error& e) {
        // Damage is reported apart from other database errors, so the caller can tell a broken
        // album from a read that merely failed.
        return Is_Album_Damage(e.number()) ? PageImageCopy::Damaged : PageImageCopy::Failed;
    } catch (const std::exception&) {
        return PageImageCopy::Failed;
    }
    QString extension = QStringLiteral("tif");
    const QString name = Get_Temp_File_Name(extension, tempDir);
    if (!Write_Field_To_File(album, QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid, name)) {
        // The partial file is already gone. Reading the picture once more tells a damaged album
        // from a temp folder that could not take the copy.
        try {
            // The bytes are thrown away, since what counts is whether reading them raises a damage
            // error. If the read succeeds, the fault lay in writing the copy, and the result is
            // Failed.
            album.ReadBlob(QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid, [](const char*, int) {});
        } catch (const dao::Error& e) {
            if (Is_Album_Damage(e.number()))
                return PageImageCopy::Damaged;
        }
        return PageImageCopy::Failed;
    }
    file = name;
    return PageImageCopy::Copied;
}

// Reads the image through once and reports whether the database raised an error. A page without a
// row is not damaged: the blob read is skipped and the result is false.
bool Page_Image_Damaged(dao::Database& album, const QString& pageKey)
{
    try {
        const QVariant rowid = album.Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = ?"), {pageKey});
        if (rowid.isValid() && !rowid.isNull())
            album.ReadBlob(QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid.toLongLong(), [](const char*, int) {});
        // The value read whole; a page that failed its check before leaves the engine failing now.
        album.Scalar(QStringLiteral("SELECT count(*) FROM Pictures WHERE Cd = ?"), {pageKey});
        return false;
    } catch (const dao::Error&) {
        return true;
    }
}

bool Ask_Save_Original(const QString& file, short saveOption)
{
    // A blank or missing file is turned down before the option is looked at, so the user is not
    // asked about a file that cannot be stored.
    if (file.trimmed().isEmpty() || !File_Exists(file))
        return false;
    // 0 keeps the file without asking, 2 asks, and any other option keeps nothing.
    switch (saveOption) {
    case 0: return true;
    case 2:
        return Msg_Box(Path_Message(QStringLiteral("Do you want to Save "), file, QStringLiteral(" in its orignal format too?")), 4,
                       QStringLiteral("ALSO SAVE FILE IN DB IN IT'S ORIGNAL FORMAT"), 0, true) == msgbox::Yes;
    default: return false;
    }
}

// The set holds row numbers counted from 1, the same count Write_Picture_Rows uses, so rows must
// not be added, removed or moved between the two calls.
QSet<short> Ask_Save_Originals(const PageDetails& details, short saveOption)
{
    QSet<short> keep;
    for (short i = 1; i <= details.Count(); ++i) {
        const PageDetails::Row& row = details.row(i);
        // A page number of -1 marks a row the user has deleted; it stays in the table so that a
        // stored picture can be removed at the save.
        const bool deleted = dao::basicVal(row[PageDetails::Number]).toDouble() == -1;
        // A row with a key is already in the album and its source was settled when it was added.
        // The question stands last in the condition, so it is asked for new rows alone.
        if (!deleted && row[PageDetails::Key].isEmpty() && Ask_Save_Original(row[PageDetails::SourceFile].trimmed(), saveOption))
            keep.insert(i);
    }
    return keep;
}

void Show_Save_Notice(const SaveNotice& notice)
{
    // A notice without text shows no box, so a step can fail without a message from here.
    if (!notice.text.isEmpty())
        Msg_Box(notice.text, 16, notice.caption, 0, true);
}

void Write_Page_Row(dao::Recordset& pages, const QString& pageKey, const PageFields& fields)
{
    if (fields.adding) {
        pages.AddNew();
        pages.SetField(QStringLiteral("Cd"), pageKey);
    } else {
        // Edit changes the row the recordset stands on, so the caller must have moved it to this
        // page first; `pageKey` is used for a new row only.
        pages.Edit();
    }
    pages.SetField(QStringLiteral("Name"), textOrNull(fields.title));
    pages.SetField(QStringLiteral("picture_Date"), fields.date.isValid() ? QVariant(fields.date) : QVariant());
    // Written as NULL on every save, so modifying a page also clears a value the row held before.
    pages.SetField(QStringLiteral("Patient_Cd"), QVariant());
    pages.SetField(QStringLiteral("Remarks"), textOrNull(fields.remarks));
    try {
        pages.Update();
    } catch (const std::exception&) {
        // Takes the recordset out of its add or edit state, so that a second try at saving starts
        // clean; the exception then goes on to the caller.
        pages.CancelUpdate();  // the caller reports the failure
        throw;
    }
}

bool Store_Page_Image(dao::Database& album, const QString& pageKey, const QString& file)
{
    // The image is attached by row id, so the page's row must already be written, which is why
    // Save_Page calls Write_Page_Row first.
    const QVariant id = album.Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = ?"), {pageKey});
    if (!id.isValid() || id.isNull())
        return false;
    Read_File_To_Field(album, QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), id.toLongLong(), file);
    return true;
}

void Write_Picture_Rows(dao::Database& album, const PageDetails& details, const QString& pageKey,
                        const QSet<short>& keepSources)
{
    const short count = details.Count();
    for (short i = 1; i <= count; ++i) {
        const PageDetails::Row& row = details.row(i);
        const bool deleted = dao::basicVal(row[PageDetails::Number]).toDouble() == -1;
        const QString key = row[PageDetails::Key];
        const bool stored = !key.isEmpty();
        const QVariant page = dao::basicVal(row[PageDetails::Number]).toLongLong();
        if (deleted) {
            // A row deleted before it was ever stored has no key and needs no statement; a stored
            // one is removed by its key.
            if (stored)
                album.Execute(QStringLiteral("DELETE FROM Pictures_Orignal WHERE Cd = ?"), {key});
            continue;
        }
        const QVariant title = trimmedOrNull(row[PageDetails::Title]);
        const QVariant date = pictureDate(row[PageDetails::Date]);
        const QVariant remarks = trimmedOrNull(row[PageDetails::Remarks]);
        if (stored) {
            // The source file name and stored original are not in this statement, so editing a
            // picture's title or date leaves them as they are.
            album.Execute(QStringLiteral("UPDATE Pictures_Orignal SET Page = ?, Title = ?, Remarks = ?, picDate = ? "
                                         "WHERE Cd = ?"),
                          {page, title, remarks, date, key});
            continue;
        }
        // The key is made inside the loop because each one depends on the insert before it. With a
        // highest key of 17, two new rows get " 18" and " 19"; asking for both before inserting
        // would give " 18" twice.
        const QString newKey = New_Picture_Cd(album);
        // Throwing ends the whole step, so the rows already written in this loop depend on the
        // caller's rollback.
        if (newKey.isEmpty())
            throw dao::Error(dao::err::ValidationRule, QStringLiteral("No picture key can be made."));
        const QString source = row[PageDetails::SourceFile].trimmed();
        const bool keepSource = keepSources.contains(i);
        // The source name is stored only together with the file's content; otherwise SourceFile is
        // NULL.
        album.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, picDate, Remarks, "
                                     "SourceFile) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {newKey, pageKey, page, title, date, remarks, keepSource ? textOrNull(source) : QVariant()});
        // The row id is that of the insert just above, so no other insert may come between the
        // two.
        if (keepSource)
            Read_File_To_Field(album, QStringLiteral("Pictures_Orignal"), QStringLiteral("Picture"),
                               album.LastInsertRowId(), source);
    }
}

bool Writes_Page_Image(const PageEdit& page, const PageFields& fields)
{
    // The stored image could not be read and nothing has taken its place, so it is left untouched
    // and the page's details are saved alone.
    if (page.Image_Missing() && !page.Image_Replaced())
        return false;
    // A new page needs its image whatever its state; a modified page writes it only after a
    // change, so correcting a title does not store the whole image again.
    return fields.adding || page.Image_Modified();
}

Outcome Save_Page(dao::Database& album, dao::Recordset& pages, const PageEdit& page, const PageFields& fields,
                  SaveNotice& notice)
{
    // Shows the wait pointer until the function returns, by whichever path.
    HourglassPointer hourglass;
    const QString& key = page.Key();
    // Drops a message left over from an earlier attempt.
    notice = {};
    // A value that breaks its column's rule is named; any other failure gets the general message.
    QString plain;
    // `plain` is captured by reference, so the text a step puts there later is the one used; while
    // it is empty the general message stands in.
    const auto failed = [&plain, &notice](const QString& caption, const char* step) {
        notice = {plain.isEmpty() ? kSaveFailed : plain, caption};
        return Outcome::Failed(QString::fromLatin1(step));
    };
    if (!saveStep("Write_Page_Row", [&] { Write_Page_Row(pages, key, fields); }, &pageCaption, plain))
        return failed(QStringLiteral("SAVING CHANGES"), "page row");

    if (Writes_Page_Image(page, fields)) {
        bool stored = false;
        // Two failures are told apart here: an exception makes Trap fail, while a missing page row
        // leaves `stored` false and is caught by the next test.
        if (!Trap("Store_Page_Image", [&] { stored = Store_Page_Image(album, key, page.Temp_Tiff_File()); }))
            return failed(QStringLiteral("SAVING THIS PAGE TO THE DATABASE"), "page image");
        if (!stored)
            return Outcome::Failed(QStringLiteral("page image"));
    }

    // The attachment is stored only when it was changed and its file is still there; in other
    // cases the condition stops early and the save goes on.
    if (page.WriteUp_Changed() && File_Exists(page.WriteUp_File())
        && !Store_Attachment(album, key, page.WriteUp_Doc_Type(), page.WriteUp_File()))
        return Outcome::Failed(QStringLiteral("attachment"));

    // This runs after the page row, whose key goes into Picture_Cd of each new picture row.
    if (!saveStep("Write_Picture_Rows", [&] {
            Write_Picture_Rows(album, page.Details(), key, fields.keepSources);
        }, &pictureCaption, plain))
        return failed(QStringLiteral("SAVING INDIVIDUAL PICTURES TO DATABASE"), "picture rows");

    // A title that was not stored is no saved page either.
    if (!Set_Application_Property(QStringLiteral("AlbumTitle"), fields.albumTitle, album)) {
        // A title over the length limit is named as the cause; any other failure of the property
        // keeps the general message.
        if (fields.albumTitle.size() > kPropertyTextLength)
            plain = Field_Too_Long_Message(QStringLiteral("Album Title"));
        return failed(QStringLiteral("SAVING CHANGES"), "album title");
    }
    return Outcome::Ok();
}

bool Delete_Page_Rows(dao::Database& album, const QString& pageKey)
{
    // The page row, its pictures and its write-up go together or not at all, so no picture or
    // write-up is left pointing to a page that is gone.
    try {
        Begin_Transaction();
        album.Execute(QStringLiteral("DELETE FROM Pictures WHERE Cd = ?"), {pageKey});
        album.Execute(QStringLiteral("DELETE FROM Pictures_Orignal WHERE Picture_Cd = ?"), {pageKey});
        album.Execute(QStringLiteral("DELETE FROM WriteUp WHERE Picture_Cd = ?"), {pageKey});
        Commit_Transaction();
        return true;
    } catch (const std::exception&) {
        // The rollback has its own handler because it may throw as well; that failure is logged
        // and the user is still told about the delete.
        try {
            Rollback_Transaction(true);
        } catch (const std::exception& e) {
            Log_Failure("Page delete not rolled back", e);
        }
        // Shown after the rollback, so the transaction is not held open while the box waits for an
        // answer.
        Msg_Box(QStringLiteral("An error occured while deleting this page!"), 16,
                QStringLiteral("DELETING CURRENT PAGE"), 0, true);
        // Tells Delete_Page that the page is still there, so that it can return to it in the
        // reopened list.
        return false;
    }
}
