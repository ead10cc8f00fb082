#pragma once

// The page list of the album window: one query on `Pictures` for every page but the reserved
// row, narrowed by the criteria of a search and ordered by the album's `Order_By`. Typed texts
// reach the statement only as bound parameters.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dao {
class Database;
class Recordset;
}

// The four criteria boxes of search mode.
struct PageSearchCriteria {
    QString title;       // `Txt_Title`, taken as typed
    QString remarks;     // `Txt_Remarks`, taken as typed
    QString picTitle;    // `Txt_PicTitle`: a filled box counts, its pattern is trimmed
    QString picRemarks;  // `Txt_PicRemarks`: the same
    bool operator==(const PageSearchCriteria&) const = default;
};

// The page query without its order: the criteria of the last search that found pages, and the
// pages added since, which stay in the list whatever the criteria. Its text does not grow with
// the pages added: they travel as one parameter.
class PageQuery {
public:
    PageQuery() = default;
    explicit PageQuery(PageSearchCriteria criteria) : m_criteria(std::move(criteria)) {}

    const PageSearchCriteria& criteria() const { return m_criteria; }
    const QStringList& addedPages() const { return m_added; }
    // Keeps a saved new page in the list. A query without criteria holds every page already.
    void Add_Page(const QString& pageKey);

    QString Sql() const;
    QVariantList Params() const;

private:
    PageSearchCriteria m_criteria;
    QStringList m_added;
};

// The select list and source of every page query (`mstrQuerySelect`, `mstrQueryFrom`).
QString Query_Select();
QString Query_From();

// The query for the criteria boxes (`Build_Search_Query`). A text box contributes the pattern
// "*" + text + "*": the wildcards a user types keep their meaning, quotes are plain characters.
// A picture box holding blanks alone asks for a picture with any title (or remarks).
PageQuery Build_Search_Query(const PageSearchCriteria& criteria);

// The order clause for `Order_By` 0 (key), 1 (title) or 2 (date); any other value keeps `current`.
QString Search_Order_Clause(qint32 orderBy, const QString& current);

// Makes the index that lists pages without reading their images (once per album file). A page
// row keeps its image before its title, so a list read from the table itself would pass over
// every image. False when it could not be made; the list still works, only slower.
bool Ensure_Page_List_Index(dao::Database& album);

// Opens the query followed by the order clause as an updatable result set (`mrsPages`).
dao::Recordset Open_Page_List(dao::Database& album, const PageQuery& query, const QString& orderBy);
