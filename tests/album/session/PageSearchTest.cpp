// The page list: the search criteria, their patterns as bound parameters, the three orders and
// the pages added since the last search.

#include "album/session/PageSearch.h"

#include <sqlite3.h>

#include "album/pages/PagesFixture.h"

namespace {

class PageSearch : public PagesTest {
protected:
    PageSearch()
    {
        addPage("000001", "Beach day", "sunny", QDate(2002, 5, 1));
        addPage("000002", " Mountains", "O'Hara's trip", QDate(2001, 1, 1));
        addPage("000003", "beach night", {}, QDate(2001, 1, 1));
        addPage("000004", {}, "100% fun");
        addPicture(" 1", "000001", 1, "Sand castle", "tall");
        addPicture(" 2", "000002", 1, "Sand", "flat");
        addPicture(" 3", "000002", 2, "Rock", "tall");
        addPicture(" 4", "000003", 1, {}, "dark");
    }

    QStringList found(const PageQuery& query, qint32 order = 0)
    {
        QStringList keys;
        dao::Recordset rs = Open_Page_List(album, query, Search_Order_Clause(order, {}));
        for (; !rs.EOF(); rs.MoveNext())
            keys << rs.Field("Cd").toString();
        return keys;
    }
};

TEST_F(PageSearch, CriteriaFindThePagesThatMeetThemAll)
{
    const struct {
        PageSearchCriteria criteria;
        QStringList pages;
    } cases[] = {
        {{}, {"000001", "000002", "000003", "000004"}},
        {{"beach"}, {"000001", "000003"}},                      // any case
        {{" Mount"}, {"000002"}},                               // the leading blank counts
        {{" beach"}, {}},
        {{"Beach", "sun"}, {"000001"}},                         // AND of the boxes
        {{{}, "O'Hara"}, {"000002"}},                           // a quote is a character
        {{"b*h"}, {"000001", "000003"}},                        // typed wildcards keep their meaning
        {{{}, "100%"}, {"000004"}},                             // % is no wildcard here
        {{{}, {}, "  sand  "}, {"000001", "000002"}},           // picture boxes are trimmed
        {{{}, {}, "   "}, {"000001", "000002"}},                // blanks alone: any picture with a title
        {{{}, {}, "Sand", "tall"}, {"000001"}},                 // both on the same picture
        {{{}, {}, {}, "dark"}, {"000003"}},
        {{"zzz"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(Build_Search_Query(c.criteria)), c.pages)
            << c.criteria.title.toStdString() << "/" << c.criteria.remarks.toStdString() << "/"
            << c.criteria.picTitle.toStdString() << "/" << c.criteria.picRemarks.toStdString();
}

TEST_F(PageSearch, TypedTextNeverReachesTheStatement)
{
    const PageQuery query = Build_Search_Query({"x' OR 1=1 --", "a", "b", "c"});
    EXPECT_FALSE(query.Sql().contains("1=1"));
    EXPECT_EQ(query.Params().size(), 4);
    EXPECT_TRUE(found(query).isEmpty());
}

TEST_F(PageSearch, ThreeOrders)
{
    const struct {
        qint32 order;
        QStringList pages;
    } cases[] = {
        {0, {"000001", "000002", "000003", "000004"}},
        {1, {"000004", "000002", "000001", "000003"}},  // Null title first, then by title
        {2, {"000004", "000002", "000003", "000001"}},  // Null date first; same date by title
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(PageQuery(), c.order), c.pages) << c.order;
    EXPECT_EQ(Search_Order_Clause(7, " ORDER BY p.Name,p.Picture_date,p.Cd "), " ORDER BY p.Name,p.Picture_date,p.Cd ");
}

TEST_F(PageSearch, TheListIsUpdatableAndLeavesOutTheReservedRow)
{
    dao::Recordset rs = Open_Page_List(album, PageQuery(), Search_Order_Clause(0, {}));
    EXPECT_TRUE(rs.Updatable());
    EXPECT_EQ(rs.RecordCount(), 4);
    QStringList names = rs.FieldNames().mid(0, 5);
    for (QString& n : names)
        n = n.toLower();
    EXPECT_EQ(names, QStringList({"cd", "name", "picture_date", "patient_cd", "remarks"}));
}

// A page's fields lie after its picture in the table: finding a page and reading its fields come
// from the list's index, without reading through the pictures of the pages before it.
TEST_F(PageSearch, FindingAPageAndReadingItsFieldsNeverReadsThePictures)
{
    album.Execute("UPDATE Pictures SET Picture_Tiff = zeroblob(1048576) WHERE Cd <> 'Blank'");
    album.Close();
    album = gwsMain->OpenDatabase(temp.path("Holidays.mdb"), true, false, Password);
    dao::Recordset rs = Open_Page_List(album, PageQuery(), Search_Order_Clause(0, {}));
    int misses = 0, highwater = 0;
    sqlite3_db_status(album.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 1);
    ASSERT_TRUE(rs.FindFirst("cd", "000004"));
    EXPECT_EQ(rs.Field("Remarks").toString(), "100% fun");
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("Name").toString(), "Beach day");
    sqlite3_db_status(album.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 0);
    EXPECT_LT(misses, 16);  // each picture fills 256 pages
}

TEST_F(PageSearch, PagesAddedSinceASearchStayInItsListWithoutTheQueryGrowing)
{
    PageQuery query = Build_Search_Query({"beach"});
    const QString sql = [&] {
        query.Add_Page("000004");
        return query.Sql();
    }();
    EXPECT_EQ(found(query), QStringList({"000001", "000003", "000004"}));
    for (int i = 5; i < 400; ++i) {
        const QString key = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        addPage(key, "other");
        query.Add_Page(key);
    }
    EXPECT_EQ(query.Sql(), sql);
    EXPECT_EQ(found(query).size(), 3 + 395);
}

TEST_F(PageSearch, AListWithoutCriteriaNeedsNoAddedPages)
{
    PageQuery all;
    all.Add_Page("000004");
    EXPECT_TRUE(all.addedPages().isEmpty());
    EXPECT_EQ(all.Sql(), Query_Select() + Query_From());
}

}  // namespace
