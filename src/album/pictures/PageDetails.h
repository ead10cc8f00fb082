#pragma once

// The per-picture table `mstrPageDetails` of the album window: one row of eight text columns per
// picture of the shown page, filled from `Pictures_Orignal`, kept in step with every insert,
// delete and move of the page TIFF, and turned into database rows by the page save.

#include <array>
#include <vector>

#include <QString>

class PageEdit;
namespace dao {
class Database;
}
namespace imaging {
class ImageEditView;
}

// Rows 1 to Count() (`mintPageDetailsCount`). A row is never removed while its page is shown:
// a deleted picture keeps its row with the number "-1".
class PageDetails {
public:
    enum Column { Key = 0, PageKey = 1, PageRead = 2, SourceFile = 3, Number = 4, Title = 5, Date = 6, Remarks = 7 };
    using Row = std::array<QString, 8>;

    short Count() const { return short(m_rows.size()); }
    const Row& row(short r) const { return m_rows.at(size_t(r - 1)); }
    Row& row(short r) { return m_rows.at(size_t(r - 1)); }
    const QString& cell(short r, int column) const { return row(r).at(size_t(column)); }
    void setCell(short r, int column, const QString& value) { row(r).at(size_t(column)) = value; }
    void clear() { m_rows.clear(); }
    void append(const Row& row) { m_rows.push_back(row); }
    // Grows by empty rows at the end.
    void grow(short n) { m_rows.resize(m_rows.size() + size_t(n)); }

private:
    std::vector<Row> m_rows;
};

// The number "-1" that marks a deleted picture.
inline const QString kDeletedPicture = QStringLiteral("-1");

// Refills the table with the rows of `Pictures_Orignal` of the page, in the order of `Page`.
// The engine's failure is thrown (the album cannot be read); any other stops it and keeps the
// rows read so far.
void Populate_pageDetails(PageDetails& details, dao::Database& album, const QString& pageKey);

// Row of picture `picture`: the first row whose number is that picture; with `append` set and the
// `count` pictures appended at the end of a file of `picturesInFile`, the first of the rows added
// for them. -1 when there is none.
short Find_Picture_Row(const PageDetails& details, short picture, short count, bool append = false,
                       short picturesInFile = 0);

// After `intNPicturesInserted` pictures were inserted so that the first has number
// `intCurrentPage`, or after picture `intCurrentPage` was deleted. `append` is `mblnAppend` and
// `picturesInFile` the count of pictures now in the page TIFF (for the append rule).
void SetPageDetailsAfterInsertOrDelete(PageDetails& details, const QString& pageKey, const QString& strSourceFile,
                                       short intCurrentPage, bool blnInsertedNotDeleted, short intNPicturesInserted,
                                       bool append, short picturesInFile);
void SetPageDetailsAfterInsert(PageDetails& details, const QString& pageKey, const QString& strSourceFile,
                               short intCurrentPage, short intNPicturesInserted, bool append, short picturesInFile);
void SetPageDetailsAfterDelete(PageDetails& details, const QString& strSourceFile, short intCurrentPage);
// After a move: the rows numbered `p` and `q` exchange their numbers.
void Swap_Picture_Numbers(PageDetails& details, short p, short q);

// Stores the shown picture's title, date and remarks into its row; a picture without a row
// changes nothing. True unless it failed.
bool Store_Picture_Details(PageDetails& details, short currentPicture, const QString& title, const QString& date,
                           const QString& remarks);
// Whether the shown details differ from the picture's row; false unless adding (0) or modifying (1).
bool Picture_Details_Changed(const PageDetails& details, short mode, short currentPicture, const QString& title,
                             const QString& date, const QString& remarks);
// Whether the view holds unsaved edits that a commit should save: adding or modifying, whatever
// the number of pictures.
bool Picture_Image_Modified(short mode, const imaging::ImageEditView& view);
// Saves the view's edits into its page TIFF and shows the file again; sets `picturesChanged`.
// False on failure, without a message.
bool Save_Picture_In_Place(imaging::ImageEditView& view, bool& picturesChanged);

// The commit before another picture is shown. `currentPicture` (`mintCurrentPicture`) takes the
// view's picture; `imageModified` and `detailsChanged` tell the caller what was found.
bool Commit_Picture_Changes(PageDetails& details, imaging::ImageEditView& view, short mode, short& currentPicture,
                            const QString& title, const QString& date, const QString& remarks, bool& picturesChanged,
                            bool& imageModified, bool& detailsChanged);
// As above on the page's table, current picture, picture date and pictures-changed flag.
bool Commit_Picture_Changes(PageEdit& page, imaging::ImageEditView& view, short mode, const QString& title,
                            const QString& remarks, bool& imageModified, bool& detailsChanged);
