/*
 * Keeps the table of picture rows in step with the page TIFF while pictures are inserted, deleted,
 * moved and edited. One query fills it; after that, rows are found by the text in their number
 * cell rather than by position, because a swap exchanges numbers without moving rows and a
 * deletion leaves its row in place. A commit compares the shown title, date and remarks with the
 * picture's row, saves the image first and then the texts, and reports through flags what it
 * found. The overload for a page copies the page's state into locals, runs the same commit and
 * writes the state back.
 */
#include "album/pictures/PageDetails.h"

#include "album/session/PageEdit.h"

#include <QApplication>
#include <QCursor>

#include "core/LogFailure.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageEditView.h"

namespace {

QString text(const dao::Recordset& rs, const char* field)
{
    const QVariant v = rs.Field(QString::fromLatin1(field));
    // Missing and null columns both become an empty string, so later comparisons need no case of
    // their own for null.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool editing(short mode) { return mode == 0 || mode == 1; }

// The hourglass for as long as it lives.
struct Hourglass {
    // Qt stacks override cursors, so each set needs exactly one restore; tying the pair to a scope
    // keeps that true when an exception leaves it.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void Populate_pageDetails(PageDetails& details, dao::Database& album, const QString& pageKey)
{
    details.clear();
    try {
        // Rows keyed 'Blank' come back as well, and the exact key test below drops them unless
        // pageKey is itself Blank.
        dao::Recordset rs = album.OpenRecordset(
            QStringLiteral("SELECT * FROM Pictures_Orignal WHERE Picture_cd IN (?, 'Blank') ORDER BY Page"), {pageKey});
        while (!rs.EOF()) {
            // The IN compares without case; only the page's own key, exactly, counts.
            if (text(rs, "Picture_Cd") == pageKey) {
                const QString page = text(rs, "page");
                // The page number goes into two columns: PageRead keeps the number as read, while
                // Number is the one that inserts, deletes and swaps rewrite.
                details.append({text(rs, "cd"), text(rs, "Picture_Cd"), page, text(rs, "SourceFile"), page,
                                text(rs, "Title"), text(rs, "picDate"), text(rs, "Remarks")});
            }
            rs.MoveNext();
        }
    } catch (const dao::Error&) {
        throw;  // the album's own failure: its caller offers the repair
    } catch (const std::exception& e) {
        Log_Failure("Page details: picture rows not read", e);  // keeps the rows read so far
    }
}

short Find_Picture_Row(const PageDetails& details, short picture, short count, bool append, short picturesInFile)
{
    // Freshly grown rows have no number yet, so a search would miss them and the position is
    // computed from the end instead. Two pictures appended to a page of three give picture 4,
    // count 2 and 5 in the file: 4 + 2 - 1 = 5, and a table grown to 5 rows yields row 5 - 2 + 1 =
    // 4. Rows of deleted pictures raise Count() and so are allowed for.
    if (append && picture + count - 1 == picturesInFile)
        return short(details.Count() - count + 1);
    for (short r = 1; r <= details.Count(); ++r) {
        // An empty number converts to 0 with ok false, so ok keeps such a row from passing as
        // picture 0. Deleted rows convert to -1 and never match a real picture number.
        bool ok = false;
        if (details.cell(r, PageDetails::Number).toInt(&ok) == picture && ok)
            return r;
    }
    return -1;
}

void SetPageDetailsAfterInsert(PageDetails& details, const QString& pageKey, const QString& strSourceFile,
                               short intCurrentPage, short intNPicturesInserted, bool append, short picturesInFile)
{
    const short p = intCurrentPage, n = intNPicturesInserted;
    if (n < 1)
        return;
    const short oldCount = details.Count();
    // Growing comes before the lookup because the append rule counts back from the enlarged table.
    details.grow(n);
    // The lookup must also precede the renumbering below, which turns the row numbered p into p +
    // n. Inserting 2 pictures at 2 into rows 1, 2, 3 finds a = 2; the numbers become 1, 4, 5, the
    // last two rows shift to 4 and 5, and rows 2 and 3 are filled with numbers 2 and 3.
    short a = Find_Picture_Row(details, p, n, append, picturesInFile);
    // With no row numbered p the new rows go to the top of the table; their numbers are still
    // right, as they come from p and not from the position.
    if (a < 1)
        a = 1;
    for (short r = 1; r <= oldCount; ++r) {
        const QString number = details.cell(r, PageDetails::Number);
        if (number != kDeletedPicture && number.toInt() >= p)
            details.setCell(r, PageDetails::Number, QString::number(number.toInt() + n));
    }
    // Copying runs from the last row down so that no row is overwritten before it has been moved.
    // After an append a is oldCount + 1 and nothing moves.
    for (short r = oldCount; r >= a; --r)
        details.row(short(r + n)) = details.row(r);
    for (short i = a; i < a + n; ++i) {
        PageDetails::Row& row = details.row(i);
        // Clears what the shift left behind; the empty Key and PageRead then set an inserted row
        // apart from one read from the database.
        row = {};
        row[PageDetails::PageKey] = pageKey;
        row[PageDetails::SourceFile] = n == 1 ? strSourceFile : QString();
        row[PageDetails::Number] = QString::number(p + (i - a));
    }
}

void SetPageDetailsAfterDelete(PageDetails& details, const QString&, short intCurrentPage)
{
    for (short r = 1; r <= details.Count(); ++r) {
        const QString number = details.cell(r, PageDetails::Number);
        if (number == kDeletedPicture)
            continue;
        // Deleting picture 2 of 1, 2, 3 leaves 1, -1, 2. Each row takes one branch only, so the
        // row just lowered from 3 to 2 is not marked as deleted too.
        const int value = number.toInt();
        if (value > intCurrentPage)
            details.setCell(r, PageDetails::Number, QString::number(value - 1));
        else if (value == intCurrentPage)
            details.setCell(r, PageDetails::Number, kDeletedPicture);
    }
}

void SetPageDetailsAfterInsertOrDelete(PageDetails& details, const QString& pageKey, const QString& strSourceFile,
                                       short intCurrentPage, bool blnInsertedNotDeleted, short intNPicturesInserted,
                                       bool append, short picturesInFile)
{
    if (blnInsertedNotDeleted)
        SetPageDetailsAfterInsert(details, pageKey, strSourceFile, intCurrentPage, intNPicturesInserted, append,
                                  picturesInFile);
    else
        SetPageDetailsAfterDelete(details, strSourceFile, intCurrentPage);
}

void Swap_Picture_Numbers(PageDetails& details, short p, short q)
{
    // Both rows are found before either is written. Otherwise the second search could meet the row
    // that had just received q, and the numbers would not be exchanged.
    const short rowP = Find_Picture_Row(details, p, 1);
    const short rowQ = Find_Picture_Row(details, q, 1);
    if (rowP > 0)
        details.setCell(rowP, PageDetails::Number, QString::number(q));
    if (rowQ > 0)
        details.setCell(rowQ, PageDetails::Number, QString::number(p));
}

bool Store_Picture_Details(PageDetails& details, short currentPicture, const QString& title, const QString& date,
                           const QString& remarks)
{
    const short r = Find_Picture_Row(details, currentPicture, 1);
    if (r > 0) {
        details.setCell(r, PageDetails::Title, title);
        details.setCell(r, PageDetails::Date, date);
        details.setCell(r, PageDetails::Remarks, remarks);
    }
    return true;
}

bool Picture_Details_Changed(const PageDetails& details, short mode, short currentPicture, const QString& title,
                             const QString& date, const QString& remarks)
{
    if (!editing(mode))
        return false;
    const short r = Find_Picture_Row(details, currentPicture, 1);
    // Without a row there is nowhere to store the details, so they do not count as changed.
    if (r < 1)
        return false;
    // The date is compared as text, so it must arrive in the same form as the table's or it counts
    // as a change.
    return title != details.cell(r, PageDetails::Title) || date != details.cell(r, PageDetails::Date) ||
           remarks != details.cell(r, PageDetails::Remarks);
}

bool Picture_Image_Modified(short mode, const imaging::ImageEditView& view)
{
    return editing(mode) && view.ImageModified();
}

bool Save_Picture_In_Place(imaging::ImageEditView& view, bool& picturesChanged)
{
    try {
        Hourglass hourglass;
        view.Save();  // the view then shows the file as saved, without decoding a turned page again
        // Set only once Save has returned; a failed save leaves the flag as it was.
        picturesChanged = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Commit_Picture_Changes(PageDetails& details, imaging::ImageEditView& view, short mode, short& currentPicture,
                            const QString& title, const QString& date, const QString& remarks, bool& picturesChanged,
                            bool& imageModified, bool& detailsChanged)
{
    // Outside adding and modifying this succeeds without touching any of the output flags, so the
    // caller must have given them values beforehand.
    if (!editing(mode))
        return true;
    detailsChanged = Picture_Details_Changed(details, mode, currentPicture, title, date, remarks);
    imageModified = Picture_Image_Modified(mode, view);
    currentPicture = short(view.Page());
    // A failed image save ends the commit before the texts reach the table, though currentPicture
    // and both found flags are already set.
    if (imageModified && !Save_Picture_In_Place(view, picturesChanged))
        return false;
    if (detailsChanged && !Store_Picture_Details(details, currentPicture, title, date, remarks))
        return false;
    return true;
}

bool Commit_Picture_Changes(PageEdit& page, imaging::ImageEditView& view, short mode, const QString& title,
                            const QString& remarks, bool& imageModified, bool& detailsChanged)
{
    short current = page.Current_Picture();
    bool changed = page.Pictures_Changed();
    const bool committed = Commit_Picture_Changes(page.Details(), view, mode, current, title, page.Pic_Date(), remarks,
                                                  changed, imageModified, detailsChanged);
    // Written back whether or not the commit succeeded, because the current picture may have
    // changed before the failure.
    page.Set_Current_Picture(current);
    page.Set_Pictures_Changed(changed);
    return committed;
}
