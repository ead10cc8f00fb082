/*
 * Builds the SQL text of the page list and its matching parameter values, then opens both as one
 * keyed recordset. PageQuery holds the criteria and the pages added since the search; Sql() and
 * Params() derive their results from those two fields. Placeholders are filled by position, so a
 * condition changed in one of them has to change in the other, at the same place in the order. The
 * order clause stays outside the query and is appended on opening.
 */
#include "album/session/PageSearch.h"

#include "platform/database/Dao.h"

namespace {

QString contains(const QString& text) { return QStringLiteral("*") + text + QStringLiteral("*"); }

bool hasCriteria(const PageSearchCriteria& c)
{
    return !c.title.isEmpty() || !c.remarks.isEmpty() || !c.picTitle.isEmpty() || !c.picRemarks.isEmpty();
}

// The pages added since the search, as one text "|key|key|" matched by position.
QString addedList(const QStringList& keys) { return QStringLiteral("|") + keys.join(u'|') + QStringLiteral("|"); }

}  // namespace

QString Query_Select() { return QStringLiteral("SELECT p.Cd,p.Name,p.Picture_date,p.Patient_Cd,p.Remarks "); }

// The WHERE is already present, so Sql() can attach its conditions with AND.
QString Query_From() { return QStringLiteral(" FROM Pictures p  WHERE p.Cd <> 'Blank' "); }

void PageQuery::Add_Page(const QString& pageKey)
{
    // Without criteria the key is dropped; an empty or repeated key is ignored too.
    if (hasCriteria(m_criteria) && !pageKey.isEmpty() && !m_added.contains(pageKey))
        m_added << pageKey;
}

QString PageQuery::Sql() const
{
    QStringList conditions;
    if (!m_criteria.title.isEmpty())
        conditions << QStringLiteral("p.Name LIKE ?");
    if (!m_criteria.remarks.isEmpty())
        conditions << QStringLiteral("p.Remarks LIKE ?");
    // Both picture conditions share one subquery, so a single picture must match title and remarks
    // together.
    if (!m_criteria.picTitle.isEmpty() || !m_criteria.picRemarks.isEmpty()) {
        QStringList picture;
        if (!m_criteria.picTitle.isEmpty())
            picture << QStringLiteral("po.title LIKE ?");
        if (!m_criteria.picRemarks.isEmpty())
            picture << QStringLiteral("po.remarks LIKE ?");
        conditions << QStringLiteral("p.Cd IN (SELECT po.Picture_cd FROM Pictures_Orignal po WHERE ")
                          + picture.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }
    QString sql = Query_Select() + Query_From();
    if (conditions.isEmpty())
        return sql;
    QString narrowed = conditions.join(QStringLiteral(" AND "));
    // The inner brackets keep the criteria together before OR, and the outer ones added below keep
    // the reserved row excluded for added pages too. The bars around the key stop A1 from matching
    // inside "|A12|".
    if (!m_added.isEmpty())
        narrowed = QStringLiteral("(") + narrowed + QStringLiteral(") OR instr(?, '|' || p.Cd || '|') > 0");
    return sql + QStringLiteral("AND (") + narrowed + QStringLiteral(") ");
}

QVariantList PageQuery::Params() const
{
    QVariantList params;
    if (!m_criteria.title.isEmpty())
        params << contains(m_criteria.title);
    if (!m_criteria.remarks.isEmpty())
        params << contains(m_criteria.remarks);
    // Emptiness is tested before trimming, as in Sql(): a box with two blanks still gets its
    // placeholder and sends "**".
    if (!m_criteria.picTitle.isEmpty())
        params << contains(m_criteria.picTitle.trimmed());
    if (!m_criteria.picRemarks.isEmpty())
        params << contains(m_criteria.picRemarks.trimmed());
    // Comes last because Sql() puts the instr placeholder after the criteria.
    if (hasCriteria(m_criteria) && !m_added.isEmpty())
        params << addedList(m_added);
    return params;
}

PageQuery Build_Search_Query(const PageSearchCriteria& criteria)
{
    return PageQuery(criteria);
}

QString Search_Order_Clause(qint32 orderBy, const QString& current)
{
    switch (orderBy) {
    case 0: return QStringLiteral(" ORDER BY p.Cd,p.Name,p.Picture_date ");
    case 1: return QStringLiteral(" ORDER BY p.Name,p.Picture_date,p.Cd ");
    case 2: return QStringLiteral(" ORDER BY p.Picture_date,p.Name,p.Cd ");
    default: return current;
    }
}

dao::Recordset Open_Page_List(dao::Database& album, const PageQuery& query, const QString& orderBy)
{
    // The list's index holds every field of a page but its picture: the rows keep their key and
    // read the other fields through it, so showing a page never reads the fields stored after the
    // picture in the table.
    return album.OpenKeyedRecordset(query.Sql() + orderBy, query.Params(), QStringLiteral("idx_Pictures_List"));
}
