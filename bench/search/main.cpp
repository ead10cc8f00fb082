// Page search on an album of 10,000 pages (VQ_BENCH_PAGES overrides), three pictures a page, as
// the album window runs it (the page list query with the program's own pattern function),
// against the same query on a copy of the file through a bare connection with the engine's
// built-in LIKE and the equivalent "%...%" pattern. Searches a picture title, a page title and a
// remark; each in pairs that alternate which side runs first. VQ_BENCH_ONLY=<word> runs the cases
// whose name has that word.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "album/session/PageSearch.h"
#include "common/Pairs.h"
#include "core/MsgBox.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"

namespace {

const QString kPassword = QStringLiteral("bench-pass");

// Answers each message request with OK at once, so a message raised while the album is made or
// opened can't stall an unattended run.
struct Quiet : MessageSink {
    int answer(const MessageRequest&) override { return msgbox::OK; }
};

// Lets through the three SQLite codes that mean success (OK, ROW, DONE); on anything else it
// prints the connection's own error text after `what` and ends the process with exit code 1.
void must(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Quiet quiet;
    setMessageSink(&quiet);
    // A value that isn't a number reads as 0, which makes an album without pages.
    const int pages = qEnvironmentVariableIsSet("VQ_BENCH_PAGES") ? qEnvironmentVariableIntValue("VQ_BENCH_PAGES") : 10000;
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_search.XXXXXX")));
    const auto path = [&](const QString& name) { return QDir(dir.path()).filePath(name); };

    std::printf("Making an album of %d pages...\n", pages);
    gwsMain = &dao::DefaultWorkspace();
    if (!Create_Database(QStringLiteral("Bench"), QStringLiteral("mdb"), dir.path(), kPassword))
        return 1;
    {
        dao::Database album = gwsMain->OpenDatabase(path("Bench.mdb"), true, false, kPassword);
        const QByteArray tiff(2048, 'x');
        // One transaction around all the inserts, 40,000 of them at 10,000 pages; outside it
        // SQLite would commit each one by itself.
        gwsMain->BeginTrans();
        for (int p = 1; p <= pages; ++p) {
            // Padded to six digits, so page 42 is "000042" and the keys sort as text in page
            // order.
            const QString key = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
            album.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Name, Remarks, Picture_Tiff) VALUES (?, ?, ?, ?)"),
                          {key, QStringLiteral("Page %1 of the summer"), QStringLiteral("Remarks on page %1, façade").arg(p),
                           tiff});
            // Picture keys run on across the pages: page 1 has 1 to 3, page 2 has 4 to 6, so none
            // repeats.
            for (int k = 1; k <= 3; ++k)
                album.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {QString::number((p - 1) * 3 + k), key, k, QStringLiteral("Picture %1-%2").arg(p).arg(k),
                               QStringLiteral("remarks of %1").arg(p)});
        }
        gwsMain->CommitTrans();
        // Made before the copy below, so both files carry the same index.
        Ensure_Page_List_Index(album);
        album.Close();
    }
    // Copied while no connection has the album open, so the copy holds the whole committed
    // content. A file of its own also keeps the baseline's exclusive lock off the album.
    QFile::copy(path("Bench.mdb"), path("Baseline.mdb"));
    dao::Database album = gwsMain->OpenDatabase(path("Bench.mdb"), true, false, kPassword);

    sqlite3* raw = nullptr;
    must(sqlite3_open_v2(path("Baseline.mdb").toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), raw,
         "open");  // the album's connections leave out the connection mutex too
    const QByteArray key = kPassword.toUtf8();
    // The key must be set before anything reads the file, and the cipher page size below after the
    // key but still before the first read.
    must(sqlite3_key(raw, key.constData(), int(key.size())), raw, "key");
    for (const char* sql : {"PRAGMA cipher_page_size = 4096", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA foreign_keys = ON"})
        must(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), raw, sql);

    struct Case {
        const char* what;
        PageSearchCriteria criteria;
    };
    // With 10,000 pages these look for "Picture 5000-2", which one page has, "summer", which is in
    // every page's name, and "page 3333,", where the comma marks the end of the number.
    const Case cases[] = {
        {"search on a picture title", {{}, {}, QStringLiteral("Picture %1-2").arg(pages / 2), {}}},
        {"search on a page title", {QStringLiteral("summer"), {}, {}, {}}},
        {"search on page remarks", {{}, QStringLiteral("page %1,").arg(pages / 3), {}, {}}},
    };
    bool met = true;
    const QString only = qEnvironmentVariable("VQ_BENCH_ONLY");  // a word of one case's name, for profiling
    for (const Case& c : cases) {
        // The match is case-sensitive: "title" runs the first two cases, "remarks" the last. A
        // word found in no name runs nothing and still exits with 0.
        if (!only.isEmpty() && !QString::fromLatin1(c.what).contains(only))
            continue;
        const PageQuery query = Build_Search_Query(c.criteria);
        const QString order = Search_Order_Clause(0, {});
        const QByteArray sql = (query.Sql() + order).toUtf8();
        int ours = -1, base = -1;
        const auto runOurs = [&] {
            dao::Recordset list = Open_Page_List(album, query, order);
            ours = list.RecordCount();
        };
        const auto runBase = [&] {
            sqlite3_stmt* stmt = nullptr;
            must(sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr), raw, "prepare");
            int i = 1;
            for (const QVariant& param : query.Params()) {
                // The built-in LIKE knows % where the program's patterns use *, so "*summer*"
                // becomes "%summer%". SQLite copies the text at the bind, as `like` ends with this
                // iteration.
                const QByteArray like = param.toString().replace(u'*', u'%').toUtf8();
                sqlite3_bind_text(stmt, i++, like.constData(), int(like.size()), SQLITE_TRANSIENT);
            }
            base = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ++base;
            sqlite3_finalize(stmt);
        };
        // Steps the same SQL on the album's own connection with the * patterns unchanged and
        // without a Recordset, which separates the cost of matching from that of building the page
        // list.
        const auto runFunctionOnly = [&] {
            sqlite3_stmt* stmt = nullptr;
            must(sqlite3_prepare_v2(album.Handle(), sql.constData(), -1, &stmt, nullptr), album.Handle(), "prepare");
            int i = 1;
            for (const QVariant& param : query.Params()) {
                const QByteArray like = param.toString().toUtf8();
                sqlite3_bind_text(stmt, i++, like.constData(), int(like.size()), SQLITE_TRANSIENT);
            }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
        };
        // Printed for information: the result of this report isn't used, so it can't change the
        // exit code.
        if (qEnvironmentVariableIsSet("VQ_BENCH_DETAIL"))
            bench::report("    (our pattern function, bare steps)", bench::runPairs(9, runFunctionOnly, runBase), 99);
        // One untimed run of each side fills the caches and sets both counts, which must agree
        // before the times are worth comparing.
        runOurs();  // both warm
        runBase();
        if (ours != base) {
            std::fprintf(stderr, "%s: %d pages found, the baseline found %d\n", c.what, ours, base);
            return 1;
        }
        std::printf("%s finds %d page(s)\n", c.what, ours);
        // The report stands before `&& met` so that a case is still measured and printed after an
        // earlier one missed its limit.
        met = bench::report(c.what, bench::runPairs(9, runOurs, runBase), 1.5) && met;
    }
    sqlite3_close(raw);
    album.Close();
    // Exit code 2 means a ratio limit was missed; 1 is kept for failed setup, an SQLite error or
    // differing counts.
    return met ? 0 : 2;
}
