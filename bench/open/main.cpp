// Benchmark of opening an album of 10,000 pages (--pages N) with up to 3 pictures each. The open
// reads every table and index page once (not the pages of long values); the baseline is the same
// open without that walk: the key, the settings and the first reads of the header and schema, made
// through the SQLite API. A long value keeps in its row a part whose size depends on the value's
// length alone, so values of one to two pages give rows as large as those of real pictures while
// the file stays small. PRAGMA quick_check, which reads everything, is timed once for comparison.
// A second row opens as the album manager does for the album window, the page tables' check left
// to a thread of its own, against the same baseline; a third as the album manager's click reads an
// album's details (open, settings, close), target 100 ms. The album is kept beside this program
// (build/bench/open/fixture-N) between runs.
// Pairs alternate which side runs first; min and median of the per-pair ratio are printed.
//   build/bench/open/bench_open [--pages N] [--pairs N]

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "common/Pairs.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"

namespace {

const QString kPassword = QStringLiteral("bench-pass");

struct Quiet : MessageSink {
    int answer(const MessageRequest&) override { return msgbox::OK; }
};

QString pageKey(int page) { return QStringLiteral("%1").arg(page, 6, 10, QLatin1Char('0')); }

void makeAlbum(const QString& dir, int pages)
{
    Quiet quiet;
    setMessageSink(&quiet);
    if (!Create_Database(QStringLiteral("Bench"), QStringLiteral("mdb"), dir, kPassword))
        std::abort();
    dao::Workspace ws;
    dao::Database db = ws.OpenDatabase(QDir(dir).filePath(QStringLiteral("Bench.mdb")), true, false, kPassword);
    QRandomGenerator random(42);
    const auto value = [&] { return QByteArray(int(4100 + random.bounded(4000)), 'p'); };
    ws.BeginTrans();
    int original = 0;
    for (int page = 1; page <= pages; ++page) {
        db.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Picture_Tiff, Name, picture_Date, Remarks) VALUES (?, ?, ?, ?, ?)"),
                   {pageKey(page), value(), QStringLiteral("Page %1").arg(page), QStringLiteral("2024-05-01"),
                    QStringLiteral("Remarks of page %1").arg(page)});
        const int pictures = 1 + int(random.bounded(3));
        for (int p = 1; p <= pictures; ++p)
            db.Execute(QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Picture, Picture_cd, Page, title) VALUES (?, ?, ?, ?, ?)"),
                       {pageKey(++original), value(), pageKey(page), p, QStringLiteral("Picture %1").arg(p)});
    }
    ws.CommitTrans();
    setMessageSink(nullptr);
}

// The open without the page walk, as the engine is set up for every open.
void bareOpen(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    const QByteArray key = kPassword.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    for (const char* sql : {"PRAGMA cipher_page_size = 4096", "PRAGMA page_size = 4096", "PRAGMA foreign_keys = ON",
                            "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA user_version",
                            "SELECT count(*) FROM sqlite_master", "PRAGMA page_count", "BEGIN EXCLUSIVE", "COMMIT"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    sqlite3_close_v2(db);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char* name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int pages = option("--pages", 10000);
    // The album is kept beside this program between runs: a large one takes a while to make.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/fixture-%1").arg(pages);
    const QString album = QDir(dir).filePath(QStringLiteral("Bench.mdb"));
    const QString made = QDir(dir).filePath(QStringLiteral("made"));
    if (!QFileInfo::exists(made)) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        makeAlbum(dir, pages);
        QFile(made).open(QIODevice::WriteOnly);
    }
    std::printf("album of %d pages, %lld MB\n", pages, QFileInfo(album).size() >> 20);

    dao::Workspace ws;
    const auto ours = [&] { ws.OpenDatabase(album, true, false, kPassword).Close(); };
    const auto base = [&] { bareOpen(album); };
    ours();  // the file in the system's cache for both sides
    // The walk reads every row's page of the two picture tables; the bound is the open's cost
    // staying within a few times that of the engine's own open (key derivation included).
    const bench::PairResult r = bench::runPairs(option("--pairs", 11), ours, base);
    bench::report("open with the page check", r, 6.0);
    std::printf("the check's own cost: %.1f ms (median of ours less median of the baseline)\n",
                bench::PairResult::medianOf(r.ours) - bench::PairResult::medianOf(r.base));

    // As the album manager opens an album for its window: the page tables' pages are checked on a
    // thread of their own after the open returns. Timed until the open returns, and until the
    // check has ended.
    std::vector<double> checked;
    const auto later = [&] {
        dao::Database db;
        QElapsedTimer clock;
        clock.start();
        db = ws.OpenDatabase(album, true, false, kPassword, Album_Page_Tables());
        const double opened = clock.nsecsElapsed() / 1e6;
        db.FinishCheck();
        checked.push_back(clock.nsecsElapsed() / 1e6);
        return opened;
    };
    const bench::PairResult l = bench::runTimedPairs(option("--pairs", 11), later, [&] { return bench::msOf(base); });
    bench::report("open with the page tables checked after it returns", l, 1.2);
    std::printf("    until that check has ended: median %.1f ms\n", bench::PairResult::medianOf(checked));

    // As the album manager's click reads an album's details: opened with the page tables left for
    // later, the settings read, closed again (the check stopped). Target: at most 100 ms.
    std::vector<double> clicks;
    const bench::PairResult c = bench::runTimedPairs(
        option("--pairs", 11),
        [&] {
            const double ms = bench::msOf([&] {
                dao::Database db = ws.OpenDatabase(album, true, false, kPassword, Album_Page_Tables());
                AlbumProperties settings;
                if (!Load_Album_Properties(db, settings))
                    std::abort();
            });
            clicks.push_back(ms);
            return ms;
        },
        [&] { return bench::msOf(base); });
    bench::report("the album manager's click (open, settings, close), against the engine's open", c, 99);
    std::sort(clicks.begin(), clicks.end());
    std::printf("    the click: min %.1f ms / median %.1f ms (target <= 100 ms) %s\n", clicks.front(),
                bench::PairResult::medianOf(clicks), bench::PairResult::medianOf(clicks) <= 100 ? "met" : "NOT MET");

    const double quick = bench::msOf([&] {
        dao::Database db = ws.OpenDatabase(album, true, false, kPassword);
        if (db.Scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            std::abort();
    });
    std::printf("for comparison, an open followed by PRAGMA quick_check: %.1f ms\n", quick);
    return 0;
}
