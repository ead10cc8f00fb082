#include "platform/database/Dao.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <sqlite3.h>

#include "platform/database/DaoPrivate.h"
#include "platform/database/FileKey.h"
#include "platform/database/FileRename.h"
#include "platform/database/PageCheckVfs.h"

// How an open tells its failures apart (SQLCipher cannot separate a wrong key from a damaged first
// page: the first page's authentication code is the only test of the key):
//   no file                                               -> FileNotFound (3024)
//   in use by another connection or process               -> InUse (3045)
//   empty, shorter than one page, or a plain (unencrypted)
//   SQLite file                                           -> NotDatabase (3343)
//   length not a whole number of 4096-byte pages, fewer
//   pages than the header counts, or a damaged schema     -> Corrupt (3049)
//   first page fails to decrypt with the key              -> NotValidPassword (3031): a wrong
//                                                            password, or a damaged first page
// Damage further in surfaces when it is read, as Corrupt (3049).

namespace dao {

using namespace detail;

namespace {

constexpr int PageSize = 4096;
const QByteArray PlainHeader("SQLite format 3\0", 16);

struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

enum class OpenMode { Existing, Fresh, Salvage };

std::atomic<KeyDerivation> gKeyDerivation{KeyDerivation::Standard};

std::mutex gRefusedMutex;
std::map<sqlite3*, Error> gRefused;  // by connection: the damage its writes were refused for

void throwOpen(int number, const QString& text, const QString& path) { throw Error(number, text, path); }

// Classifies the file before SQLite sees it (see the table above). Gives the file's first bytes.
QByteArray checkFileShape(const QString& path, OpenMode mode)
{
    const QFileInfo info(path);
    if (!info.exists())
        throwOpen(err::FileNotFound, QStringLiteral("Could not find file."), path);
    if (mode == OpenMode::Fresh)
        return {};
    if (!info.isFile())
        throwOpen(err::NotDatabase, QStringLiteral("Unrecognized database format."), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwOpen(err::CannotOpen, file.errorString(), path);
    const QByteArray head = file.read(16);
    const qint64 size = file.size();
    if (size < PageSize || head == PlainHeader)
        throwOpen(err::NotDatabase, QStringLiteral("Unrecognized database format."), path);
    if (size % PageSize != 0 && mode != OpenMode::Salvage)
        throwOpen(err::Corrupt, QStringLiteral("The database is damaged: its length is not a whole number of pages."), path);
    return head;
}

int cipherMajorVersion(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    int major = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
        major = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))).split('.').value(0).toInt();
    sqlite3_finalize(raw);
    return major;
}

// The rounds of the key derivation: the library's own count (asked once), or for Fastest one.
int keyRounds()
{
    if (keyDerivation() == KeyDerivation::Fastest)
        return 1;
    static const int standard = [] {
        int rounds = 64000;  // the version 3 file format's count, should the library not say
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK && sqlite3_key(db, "x", 1) == SQLITE_OK) {
            if (cipherMajorVersion(db) >= 4)
                sqlite3_exec(db, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr);
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA kdf_iter", -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW &&
                sqlite3_column_int(raw, 0) > 0)
                rounds = sqlite3_column_int(raw, 0);
            sqlite3_finalize(raw);
        }
        sqlite3_close_v2(db);
        return rounds;
    }();
    return standard;
}

// The text a connection is keyed with. For an existing file (its first bytes `head` given) that is
// the raw key derived here from the password and the file's salt: the key the library would
// derive, derived once for every connection of the open. The caller wipes it.
QByteArray keyText(const QString& password, const QByteArray& head)
{
    QByteArray key = password.toUtf8();
    if (key.isEmpty() || head.size() < 16)
        return key;
    QByteArray raw;
    try {
        raw = rawFileKey(key, head, keyRounds());
    } catch (...) {
        wipe(key);
        throw;
    }
    wipe(key);
    return raw;
}

// Keys a connection and sets what every open sets: the file format and the engine's functions.
void configure(sqlite3* db, const QByteArray& key, const QString& path)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 0);
    check(db, sqlite3_key(db, key.constData(), int(key.size())), path);
    if (cipherMajorVersion(db) >= 4)
        exec(db, "PRAGMA cipher_compatibility = 3");
    if (keyDerivation() == KeyDerivation::Fastest)
        exec(db, "PRAGMA kdf_iter = 1");
    exec(db, "PRAGMA cipher_page_size = 4096");
    exec(db, "PRAGMA page_size = 4096");
    exec(db, "PRAGMA foreign_keys = ON");
    registerFunctions(db);
}

// The statements that read every page of every table and index once, but not the overflow pages
// of long values: a table's rows are counted by their keys through its own tree (a plain count
// would take the smallest index), an index's by a column it holds. A damaged root or interior page thus shows at the open, never as a shorter list later;
// long values are checked as they are read.
struct TreeWalk {
    QString table, sql;
};

std::vector<TreeWalk> treeWalks(sqlite3* db)
{
    std::vector<TreeWalk> walks;
    Statement trees(db, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') "
                                       "AND rootpage > 0 ORDER BY rowid"));
    while (trees.step()) {
        const QString name = trees.column(2).toString();
        const QString table = quoteName(name);
        if (trees.column(0).toString() == QLatin1String("table")) {
            walks.push_back({name, QStringLiteral("SELECT count(rowid) FROM %1 NOT INDEXED").arg(table)});
            continue;
        }
        const QString index = trees.column(1).toString();
        Statement columns(db, QStringLiteral("PRAGMA index_info(%1)").arg(quoteName(index)));
        if (columns.step() && !columns.column(2).isNull())
            // The order is what lets the engine scan the whole index when its rows are not
            // much smaller than the table's.
            walks.push_back({name, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2 INDEXED BY %3 ORDER BY %1)")
                                       .arg(quoteName(columns.column(2).toString()), table, quoteName(index))});
    }
    return walks;
}

// Runs the walks. The schema was read: a walk that fails met damage. (The engine reports a page
// that fails its authentication code as a general error, or as damage once the zeroed page is
// seen.) A walk the engine cannot plan is left out: it reads nothing.
void walkTrees(sqlite3* db, const QStringList& walks, const QString& path)
{
    for (const QString& walk : walks) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, walk.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throwOpen(err::InUse, QStringLiteral("The file is already in use."), path);
            break;
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
            fail(db, rc, path);
            break;
        default:
            throwOpen(err::Corrupt, QStringLiteral("The database is damaged: ") + QString::fromUtf8(sqlite3_errmsg(db)), path);
        }
    }
}

// The walks of the tables an open leaves for later.
struct LaterWalks {
    QStringList tables;  // asked for by the opener
    QStringList walks;   // found in the file
    QByteArray key;      // the connection's key text, for the walk's own connections

    ~LaterWalks() { wipe(key); }
};

// First reads: the header page alone, then the schema, then (for an existing file) every table
// and index, those of the tables in `later` left to it. The kind of failure says what the file is.
void probe(sqlite3* db, const QString& path, OpenMode mode, LaterWalks* later = nullptr)
{
    const auto run = [&](const char* sql, int notDbNumber) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
        sqlite3_finalize(raw);
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            return;
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throwOpen(err::InUse, QStringLiteral("The file is already in use."), path);
            break;
        case SQLITE_NOTADB:
            throwOpen(notDbNumber,
                      notDbNumber == err::NotValidPassword ? QStringLiteral("Not a valid password.") : message, path);
            break;
        case SQLITE_CORRUPT:
            throwOpen(err::Corrupt, message, path);
            break;
        default:
            fail(db, rc, path);
        }
    };
    run("PRAGMA user_version", err::NotValidPassword);
    run("SELECT count(*) FROM sqlite_master", err::Corrupt);
    if (mode != OpenMode::Existing)
        return;
    sqlite3_stmt* raw = nullptr;
    qint64 pages = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
        pages = sqlite3_column_int64(raw, 0);
    sqlite3_finalize(raw);
    if (pages * PageSize > QFileInfo(path).size())
        throwOpen(err::Corrupt, QStringLiteral("The database is damaged: pages are missing."), path);
    std::vector<TreeWalk> walks;
    try {
        walks = treeWalks(db);
    } catch (const Error& e) {
        throwOpen(err::Corrupt, e.text(), path);
    }
    QStringList now;
    for (TreeWalk& walk : walks) {
        if (later && later->tables.contains(walk.table, Qt::CaseInsensitive))
            later->walks << walk.sql;
        else
            now << walk.sql;
    }
    walkTrees(db, now, path);
}

Connection connect(const QString& path, const QString& password, bool exclusive, bool readOnly, OpenMode mode,
                   LaterWalks* later = nullptr)
{
    const QByteArray head = checkFileShape(path, mode);
    QByteArray key = keyText(password, head);
    struct Wipe {
        QByteArray& key;
        ~Wipe() { wipe(key); }
    } wiped{key};
    sqlite3* raw = nullptr;
    // Never creates. A connection is used by one thread at a time (the program's own), so the
    // engine's per-call connection mutex is left out.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        throwOpen(err::CannotOpen, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)), path);
    if (!readOnly && sqlite3_db_readonly(db.get(), "main") == 1)
        throwOpen(err::CannotOpen, QStringLiteral("The file is read-only."), path);
    configure(db.get(), key, path);
    if (mode == OpenMode::Salvage)
        exec(db.get(), "PRAGMA writable_schema = ON");  // a damaged schema entry is passed over, not fatal
    if (exclusive)
        exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
    probe(db.get(), path, mode, later);
    if (later && !later->walks.isEmpty())
        later->key = key;  // a copy, wiped by the walk
    if (exclusive && !readOnly) {
        // Take the write lock now and keep it: a second opener fails at once.
        const int begin = sqlite3_exec(db.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if ((begin & 0xFF) == SQLITE_BUSY || (begin & 0xFF) == SQLITE_LOCKED)
            throwOpen(err::InUse, QStringLiteral("The file is already in use."), path);
        check(db.get(), begin, path);
        exec(db.get(), "COMMIT");
    }
    return db;
}

QString absolutePath(const QString& name) { return QFileInfo(databaseFileName(name)).absoluteFilePath(); }


// A new database file under a temporary name beside `finalPath`, removed unless kept.
class TempDatabase {
public:
    explicit TempDatabase(const QString& finalPath)
    {
        const QFileInfo info(finalPath);
        QTemporaryFile file(info.absoluteDir().filePath(QStringLiteral(".~%1.XXXXXX").arg(info.fileName())));
        file.setAutoRemove(false);
        if (!file.open())
            throw Error(err::CannotOpen, file.errorString(), finalPath);
        m_path = file.fileName();
    }
    ~TempDatabase()
    {
        if (!m_kept) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
    }
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    QString path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

Connection createFile(const QString& path, const QString& password)
{
    Connection db = connect(path, password, true, false, OpenMode::Fresh);
    // An empty file is written only when something is stored: mark it so it has its header page.
    exec(db.get(), "PRAGMA application_id = 1448174660");  // "VQDD"
    return db;
}

QStringList columnNames(sqlite3_stmt* stmt, int from)
{
    QStringList names;
    for (int i = from; i < sqlite3_column_count(stmt); ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    return names;
}

// What a copy read and wrote. Under salvage a failed read or a refused row is counted, not thrown.
struct CopyTally {
    bool salvage = false;
    qint64 rows = 0;       // rows written into the new file
    qint64 refused = 0;    // rows read but refused by the new file
    bool damaged = false;  // a stretch of the source could not be read
    std::map<QString, TableRepair> tables;  // under salvage, by table
};

// Reads rows from `sql` (first column the row number, the others `columns`) until it ends or fails,
// keeping each value by row and column. False when it failed.
bool readByRow(sqlite3* db, const QString& sql, const QStringList& columns, std::map<qint64, std::map<QString, QVariant>>& rows)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return true;  // nothing to read this way
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto& row = rows[sqlite3_column_int64(raw, 0)];
        for (int i = 0; i < columns.size(); ++i)
            row.emplace(columns.at(i), columnValue(raw, i + 1));
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE;
}

// The rows of a damaged table that the row-order copy could not read: their numbers from the
// table's own pages and from every index (which also hold copies of some of their values), then
// each value read alone from the row. A value that cannot be read comes from an index when one
// holds it, else stays empty; the row is kept when the table's rules take it.
void salvageRows(sqlite3* src, sqlite3* dst, const QString& table, const std::set<qint64>& copied,
                 const QStringList& columns, const QString& insertSql, CopyTally& tally)
{
    const QString name = quoteName(table);
    std::map<qint64, std::map<QString, QVariant>> known;
    readByRow(src, QStringLiteral("SELECT rowid FROM %1 NOT INDEXED").arg(name), {}, known);
    {
        Statement indexes(src, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"));
        indexes.bind(1, table);
        while (indexes.step()) {
            const QString index = indexes.column(0).toString();
            QStringList held;
            Statement info(src, QStringLiteral("PRAGMA index_info(%1)").arg(quoteName(index)));
            while (info.step())
                if (!info.column(2).isNull())
                    held << info.column(2).toString();
            if (held.isEmpty())
                continue;
            QStringList quoted;
            for (const QString& column : held)
                quoted << quoteName(column);
            readByRow(src, QStringLiteral("SELECT rowid, %1 FROM %2 INDEXED BY %3 ORDER BY %4")
                               .arg(quoted.join(u','), name, quoteName(index), quoted.first()),
                      held, known);
        }
    }
    TableRepair& repair = tally.tables[table];
    qint64 knownRows = qint64(copied.size());
    Statement write(dst, insertSql);
    for (const auto& [rowid, fromIndexes] : known) {
        if (copied.count(rowid))
            continue;
        ++knownRows;
        write.bind(1, rowid);
        bool whole = true;
        for (int i = 0; i < columns.size(); ++i) {
            sqlite3_stmt* one = nullptr;
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quoteName(columns.at(i)), name);
            bool read = false;
            if (sqlite3_prepare_v2(src, sql.toUtf8().constData(), -1, &one, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(one, 1, rowid);
                if (sqlite3_step(one) == SQLITE_ROW) {
                    check(dst, sqlite3_bind_value(write.get(), i + 2, sqlite3_column_value(one, 0)), insertSql);
                    read = true;
                }
            }
            sqlite3_finalize(one);
            if (read)
                continue;
            whole = false;
            const auto held = fromIndexes.find(columns.at(i));
            bindValue(dst, write.get(), i + 2, held != fromIndexes.end() ? held->second : QVariant(), insertSql);
        }
        const int rc = sqlite3_step(write.get());
        sqlite3_reset(write.get());
        sqlite3_clear_bindings(write.get());
        if (rc == SQLITE_DONE) {
            ++tally.rows;
            if (!whole)
                ++repair.partial;
        } else {
            ++tally.refused;
        }
    }
    repair.known = std::max(repair.known, knownRows);
}

// Copies rows of one table. Under salvage an unreadable stretch is stepped over by row number,
// further each time it is hit again; the rows just past it that the step jumped over are then read
// downwards from the first row found, until the damage. A refused row is passed over.
void copyRows(sqlite3* src, sqlite3* dst, const QString& table, CopyTally& tally)
{
    const QString name = quoteName(table);
    const bool hasRowid = prepares(src, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(name));
    const QString select = hasRowid ? QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(name)
                                    : QStringLiteral("SELECT * FROM %1").arg(name);
    const QString backwards = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? AND rowid < ? ORDER BY rowid DESC").arg(name);
    const int first = hasRowid ? 1 : 0;
    std::optional<Statement> write;
    QString insertSql;
    std::set<qint64> written;  // under salvage: the rows read whole, by number
    bool hit = false;         // under salvage: this table's pages could not all be read
    // Copies the rows `read` gives until it ends (SQLITE_DONE) or fails (its code).
    const auto copyFrom = [&](Statement& read, const std::function<void(qint64)>& copied) {
        if (!write) {
            QStringList quoted;
            for (const QString& column : columnNames(read.get(), first))
                quoted << quoteName(column);
            insertSql = QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4)")
                            .arg(name, hasRowid ? QStringLiteral("rowid, ") : QString(), quoted.join(u','),
                                 QString(QStringLiteral("?,")).repeated(quoted.size() + first).chopped(1));
            write.emplace(dst, insertSql);
        }
        int rc;
        while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(read.get()); ++i)
                check(dst, sqlite3_bind_value(write->get(), i + 1, sqlite3_column_value(read.get(), i)), insertSql);
            const int wrc = sqlite3_step(write->get());
            sqlite3_reset(write->get());
            if (wrc == SQLITE_DONE) {
                ++tally.rows;
                if (tally.salvage && hasRowid)
                    written.insert(sqlite3_column_int64(read.get(), 0));
            } else if (tally.salvage) {
                ++tally.refused;
                if (hasRowid)
                    written.insert(sqlite3_column_int64(read.get(), 0));  // read whole: not salvaged again
            }
            else
                fail(dst, wrc, insertSql, Op::Insert, table);
            if (copied)
                copied(sqlite3_column_int64(read.get(), 0));
        }
        return rc;
    };

    constexpr qint64 none = std::numeric_limits<qint64>::min();
    qint64 good = none;  // the last row copied in order
    qint64 from = none;  // rows after this one are read next
    qint64 skip = 0;
    const auto salvageRest = [&] {
        if (!tally.salvage)
            return;
        TableRepair& repair = tally.tables[table];
        repair.table = table;
        repair.known = std::max(repair.known, qint64(written.size()));
        if (!hit || !hasRowid)
            return;
        QStringList columns;
        Statement info(src, QStringLiteral("PRAGMA table_info(%1)").arg(name));
        while (info.step())
            columns << info.column(1).toString();
        QStringList quoted;
        for (const QString& column : columns)
            quoted << quoteName(column);
        const QString sql = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?%3)")
                                .arg(name, quoted.join(u','), QString(QStringLiteral(",?")).repeated(quoted.size()));
        if (prepares(dst, QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(name)))
            salvageRows(src, dst, table, written, columns, sql, tally);
    };
    for (;;) {
        Statement read(src, select);
        if (hasRowid)
            read.bind(1, from);
        bool jumped = skip != 0;
        const int rc = copyFrom(read, [&](qint64 rowid) {
            if (jumped && rowid - 1 > good) {
                jumped = false;
                Statement back(src, backwards);
                back.bind(1, good);
                back.bind(2, rowid);
                if (copyFrom(back, {}) != SQLITE_DONE)
                    tally.damaged = hit = true;
            }
            jumped = false;
            good = from = rowid;
            skip = 0;
        });
        if (rc == SQLITE_DONE)
            break;
        if (!tally.salvage)
            fail(src, rc, select);
        tally.damaged = true;
        hit = true;
        if (!hasRowid)
            break;  // no key to step over the damage with: the rows read so far are kept
        if (from < 0) {
            from = 0;  // row numbers the engine gives start at 1
            continue;
        }
        if (skip > std::numeric_limits<qint64>::max() / 2)
            break;  // the steps have passed every row number there can be
        skip = skip ? skip * 2 : 1;
        if (from > std::numeric_limits<qint64>::max() - skip)
            break;
        from += skip;
    }
    salvageRest();
}

// Rebuilds every object of `src` in the empty `dst`: tables and indexes, rows, then views and
// triggers. Under salvage the schema is read as far as it can be and an object that cannot be
// made again is passed over.
void copyDatabase(sqlite3* src, sqlite3* dst, CopyTally& tally)
{
    struct Object { QString type, name, sql; };
    std::vector<Object> objects;
    {
        Statement schema(src, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                             "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
        try {
            while (schema.step())
                objects.push_back({schema.column(0).toString(), schema.column(1).toString(), schema.column(2).toString()});
        } catch (const Error&) {
            if (!tally.salvage)
                throw;
            tally.damaged = true;
        }
    }
    const auto make = [&](const Object& o) {
        try {
            Statement(dst, o.sql).step();
            return true;
        } catch (const Error&) {
            if (!tally.salvage)
                throw;
            tally.damaged = true;
            return false;
        }
    };
    exec(dst, "PRAGMA foreign_keys = OFF");
    exec(dst, "BEGIN");
    try {
        QStringList tables;
        for (const Object& o : objects)
            if (o.type == QLatin1String("table") && make(o))
                tables << o.name;
        for (const QString& table : tables)
            copyRows(src, dst, table, tally);
        // Indexes after the rows: a unique index refuses nothing the table held.
        for (const Object& o : objects)
            if (o.type != QLatin1String("table"))
                make(o);
        if (prepares(src, QStringLiteral("SELECT 1 FROM sqlite_sequence LIMIT 0")) &&
            prepares(dst, QStringLiteral("SELECT 1 FROM sqlite_sequence LIMIT 0"))) {
            Statement(dst, QStringLiteral("DELETE FROM sqlite_sequence")).step();
            CopyTally sequence{tally.salvage};
            copyRows(src, dst, QStringLiteral("sqlite_sequence"), sequence);
        }
        for (const char* pragma : {"user_version", "application_id"}) {
            Statement read(src, QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
            if (read.step())
                exec(dst, QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(pragma)).arg(read.column(0).toLongLong()).toUtf8().constData());
        }
        exec(dst, "COMMIT");
    } catch (...) {
        sqlite3_exec(dst, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    exec(dst, "PRAGMA foreign_keys = ON");
}

// Rows of a salvaged copy whose related row was lost: a reference that may be Null is cleared,
// a row that needs it goes. Returns the number of rows removed.
qint64 settleReferences(sqlite3* db)
{
    exec(db, "PRAGMA foreign_keys = OFF");  // a row that goes may orphan others: the next pass sees them
    qint64 removed = 0;
    for (int pass = 0; pass < 8; ++pass) {
        struct Violation { QString table; qint64 rowid; int fk; };
        std::vector<Violation> found;
        {
            Statement check(db, QStringLiteral("PRAGMA foreign_key_check"));
            while (check.step())
                if (!check.column(1).isNull())
                    found.push_back({check.column(0).toString(), check.column(1).toLongLong(), check.column(3).toInt()});
        }
        if (found.empty())
            break;
        for (const Violation& v : found) {
            QStringList columns;
            Statement list(db, QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoteName(v.table)));
            while (list.step())
                if (list.column(0).toInt() == v.fk)
                    columns << quoteName(list.column(3).toString()) + QStringLiteral(" = NULL");
            const QString table = quoteName(v.table);
            if (sqlite3_exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = %3").arg(table, columns.join(u',')).arg(v.rowid).toUtf8().constData(),
                             nullptr, nullptr, nullptr) != SQLITE_OK) {
                Statement(db, QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(table).arg(v.rowid)).step();
                ++removed;
            }
        }
    }
    exec(db, "PRAGMA foreign_keys = ON");
    return removed;
}

// integrity_check and foreign_key_check both clean.
bool checksClean(sqlite3* db)
{
    try {
        Statement integrity(db, QStringLiteral("PRAGMA integrity_check"));
        if (!integrity.step() || integrity.column(0).toString() != QLatin1String("ok") || integrity.step())
            return false;
        Statement keys(db, QStringLiteral("PRAGMA foreign_key_check"));
        return !keys.step();
    } catch (const Error&) {
        return false;
    }
}

QString backupName(const QString& path)
{
    QString candidate = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".%1.bak").arg(n);
    return candidate;
}

// A pragma that only reads, whatever its argument: an argument names a table or index, a count,
// or a setting of this connection alone.
bool readingPragma(const char* name, const char* value)
{
    static const QStringList reading{QStringLiteral("table_info"),      QStringLiteral("table_xinfo"),
                                     QStringLiteral("index_info"),      QStringLiteral("index_xinfo"),
                                     QStringLiteral("index_list"),      QStringLiteral("foreign_key_list"),
                                     QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
                                     QStringLiteral("quick_check"),     QStringLiteral("cache_size"),
                                     QStringLiteral("foreign_keys")};
    // Settings and counts asked for without a value: they act only when given one.
    static const QStringList asking{QStringLiteral("data_version"),  QStringLiteral("page_count"),
                                    QStringLiteral("page_size"),     QStringLiteral("user_version"),
                                    QStringLiteral("application_id"), QStringLiteral("schema_version"),
                                    QStringLiteral("journal_mode"),  QStringLiteral("locking_mode"),
                                    QStringLiteral("synchronous"),   QStringLiteral("freelist_count"),
                                    QStringLiteral("encoding"),      QStringLiteral("auto_vacuum"),
                                    QStringLiteral("database_list"), QStringLiteral("cipher_version"),
                                    QStringLiteral("max_page_count")};
    const QString pragma = QString::fromUtf8(name);
    return reading.contains(pragma, Qt::CaseInsensitive) || (!value && asking.contains(pragma, Qt::CaseInsensitive));
}

// Until the walk left for later has ended, a statement that writes (or may) waits for it, and
// is refused when it met damage. Reading statements and pragmas go on at once.
int guardWrites(void* arg, int action, const char* first, const char* second, const char*, const char*)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        if (readingPragma(first, second))
            return SQLITE_OK;
        break;
    default: break;
    }
    return static_cast<LaterCheck*>(arg)->awaitForWrite() ? SQLITE_OK : SQLITE_DENY;
}

// A connection of the walk: read-only and without locks, which is sound because the file does
// not change under it: the database's connection holds the file and writes nothing before the
// walk has ended, and nobody else can open it meanwhile. It is opened through the engine, whose
// file layer keeps the database connection's locks when this one closes.
sqlite3* openReader(const QString& path, const QByteArray& key)
{
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    uri += "?immutable=1";
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        throwOpen(err::CannotOpen, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)), path);
    configure(db.get(), key, path);
    return db.release();
}

}  // namespace

namespace detail {

LaterCheck::~LaterCheck() { stop(); }

void LaterCheck::join() noexcept
{
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
    threads.clear();
    for (sqlite3* reader : readers)
        sqlite3_close_v2(reader);
    readers.clear();
}

void LaterCheck::stop() noexcept
{
    // Seen by each thread between walks, and by the engine inside a walk (its progress handler).
    stopping = true;
    join();
}

bool LaterCheck::awaitForWrite() noexcept
{
    join();
    if (!failure)
        return true;
    const std::lock_guard<std::mutex> lock(gRefusedMutex);
    gRefused.insert_or_assign(owner, *failure);
    return false;
}

void LaterCheck::whenEnded(std::function<void()> notify)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (running > 0) {
            onEnded = std::move(notify);
            return;
        }
    }
    if (notify)
        notify();
}

std::optional<Error> refusedFor(sqlite3* db)
{
    const std::lock_guard<std::mutex> lock(gRefusedMutex);
    const auto found = gRefused.find(db);
    if (found == gRefused.end())
        return std::nullopt;
    return found->second;
}

}  // namespace detail

namespace {

}  // namespace

// ---- Workspace ------------------------------------------------------------------------------

struct Workspace::Impl {
    std::vector<DatabaseImpl*> open;
    bool inTransaction = false;
    quint64 transactionNumber = 0;
};

Workspace::Workspace() : d(std::make_unique<Impl>()) { useCheckedPages(); }

Workspace::~Workspace()
{
    for (DatabaseImpl* db : d->open)
        db->workspace = nullptr;
}

Workspace& DefaultWorkspace()
{
    static Workspace workspace;
    return workspace;
}

void setKeyDerivation(KeyDerivation derivation) noexcept { gKeyDerivation = derivation; }

KeyDerivation keyDerivation() noexcept { return gKeyDerivation; }

Database Workspace::OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString& password,
                                 const QStringList& checkLater)
{
    const QString path = absolutePath(name);
    if (Holds(path))
        throwOpen(err::InUse, QStringLiteral("The file is already in use."), path);
    // The check's own connections read the file without locks: only an exclusive open keeps it
    // as it is meanwhile.
    if (!checkLater.isEmpty() && !exclusive)
        throw Error(err::InvalidArgument, QStringLiteral("A check left for later needs an exclusive open."), path);
    LaterWalks later{checkLater, {}, {}};
    Connection db = connect(path, password, exclusive, readOnly, OpenMode::Existing, &later);
    if (d->inTransaction)
        exec(db.get(), "BEGIN");
    auto impl = std::make_unique<DatabaseImpl>();
    if (!later.walks.isEmpty()) {
        // The walks are shared out as threads come to them: the largest tables' trees take most
        // of the time, and go side by side.
        auto check = std::make_unique<LaterCheck>();
        const int threads = int(std::min<qsizetype>(3, later.walks.size()));
        for (int i = 0; i < threads; ++i) {
            check->readers.push_back(openReader(path, later.key));
            // A walk being stopped ends within a few thousand steps of the engine.
            sqlite3_progress_handler(
                check->readers.back(), 1000, [](void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; },
                &check->stopping);
        }
        wipe(later.key);
        check->owner = db.get();
        check->running = threads;
        sqlite3_set_authorizer(db.get(), &guardWrites, check.get());
        auto next = std::make_shared<std::atomic<int>>(0);
        for (sqlite3* reader : check->readers)
            check->threads.emplace_back([state = check.get(), reader, next, walks = later.walks, path] {
                for (int i; !state->stopping && (i = next->fetch_add(1)) < walks.size();) {
                    try {
                        walkTrees(reader, {walks.at(i)}, path);
                        continue;
                    } catch (const Error& e) {
                        const std::lock_guard<std::mutex> lock(state->mutex);
                        if (!state->failure && !state->stopping)
                            state->failure = e;
                    } catch (const std::exception& e) {
                        const std::lock_guard<std::mutex> lock(state->mutex);
                        if (!state->failure && !state->stopping)
                            state->failure = Error(err::Unknown, QString::fromLocal8Bit(e.what()), path);
                    }
                    next->store(int(walks.size()));  // the rest need not be walked
                }
                std::function<void()> notify;
                {
                    const std::lock_guard<std::mutex> lock(state->mutex);
                    if (--state->running == 0 && !state->stopping)
                        notify = std::move(state->onEnded);
                }
                if (notify)
                    notify();
            });
        impl->later = std::move(check);
    }
    impl->db = db.release();
    impl->path = path;
    impl->workspace = this;
    d->open.push_back(impl.get());
    return Database(std::move(impl));
}

Database Workspace::CreateDatabase(const QString& name, const QString& password)
{
    const QString path = absolutePath(name);
    if (QFileInfo::exists(path))
        throw Error(err::DatabaseExists, QStringLiteral("Database already exists."), path);
    // A journal left without its file belongs to no database: the engine would play it into this one.
    QFile::remove(path + QStringLiteral("-journal"));
    {
        TempDatabase temp(path);
        createFile(temp.path(), password).reset();
        if (!platform::renameNoReplace(temp.path(), path)) {
            if (errno == EEXIST)
                throw Error(err::DatabaseExists, QStringLiteral("Database already exists."), path);
            throw Error(err::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)), path);
        }
        temp.keep();
    }
    return OpenDatabase(path, true, false, password);
}

void Workspace::CompactDatabase(const QString& source, const QString& target, const QString& password)
{
    const QString from = absolutePath(source);
    const QString to = absolutePath(target);
    if (Holds(from))
        throwOpen(err::InUse, QStringLiteral("The file is already in use."), from);
    if (QFileInfo::exists(to))
        throw Error(err::DatabaseExists, QStringLiteral("Database already exists."), to);
    Connection src = connect(from, password, true, false, OpenMode::Existing);
    TempDatabase temp(to);
    {
        Connection dst = createFile(temp.path(), password);
        CopyTally tally;
        copyDatabase(src.get(), dst.get(), tally);
    }
    src.reset();
    if (!platform::renameNoReplace(temp.path(), to)) {
        if (errno == EEXIST)
            throw Error(err::DatabaseExists, QStringLiteral("Database already exists."), to);
        throw Error(err::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)), to);
    }
    temp.keep();
}

RepairReport Workspace::RepairDatabase(const QString& name, const QString& password)
{
    const QString path = absolutePath(name);
    // A missing file, a wrong password or a file in use throw from here: nothing is touched.
    Connection src = connect(path, password, true, false, OpenMode::Salvage);
    TempDatabase temp(path);
    CopyTally tally{true};
    RepairReport report;
    {
        Connection dst = createFile(temp.path(), password);
        copyDatabase(src.get(), dst.get(), tally);
        report.rowsRemoved = settleReferences(dst.get());
        for (auto& [table, repair] : tally.tables) {
            Statement count(dst.get(), QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table)));
            repair.recovered = count.step() ? count.column(0).toLongLong() : 0;
            repair.known = std::max(repair.known, repair.recovered);
            report.tables.push_back(repair);
        }
    }
    src.reset();
    report.rowsRecovered = tally.rows - report.rowsRemoved;
    report.rowsRefused = tally.refused;
    report.complete = !tally.damaged && tally.refused == 0 && report.rowsRemoved == 0;
    for (const TableRepair& repair : report.tables)
        report.complete = report.complete && repair.partial == 0 && repair.known == repair.recovered;
    if (report.rowsRecovered <= 0 && !report.complete)
        throw Error(err::Corrupt, QStringLiteral("Nothing could be recovered from the damaged file."), path);
    {
        Connection check = connect(temp.path(), password, true, false, OpenMode::Existing);
        if (!checksClean(check.get()))
            throw Error(err::Corrupt, QStringLiteral("The repaired database does not check clean."), path);
    }
    const QString backup = backupName(path);
    if (!platform::renameNoReplace(path, backup))
        throw Error(err::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)), path);
    // The damaged file's journal belongs to it, not to the new file.
    platform::renameNoReplace(path + QStringLiteral("-journal"), backup + QStringLiteral("-journal"));
    if (!platform::renameNoReplace(temp.path(), path)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        platform::renameNoReplace(backup, path);
        platform::renameNoReplace(backup + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
        throw Error(err::CannotOpen, reason, path);
    }
    temp.keep();
    return report;
}

void Workspace::BeginTrans()
{
    if (d->inTransaction)
        throw Error(err::Unknown, QStringLiteral("A transaction is already pending."));
    std::vector<DatabaseImpl*> begun;
    try {
        for (DatabaseImpl* db : d->open) {
            exec(db->db, "BEGIN");
            begun.push_back(db);
        }
    } catch (...) {
        for (DatabaseImpl* db : begun)
            sqlite3_exec(db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    d->inTransaction = true;
    ++d->transactionNumber;
}

void Workspace::CommitTrans()
{
    if (!d->inTransaction)
        throw Error(err::NoTransaction, QStringLiteral("Commit without a transaction."));
    d->inTransaction = false;
    std::exception_ptr first;
    // A foreign key still broken fails its file's commit: try those files before any other
    // commits, so such a refusal leaves every file as it was.
    for (DatabaseImpl* db : d->open) {
        int broken = 0, highest = 0;
        if (sqlite3_db_status(db->db, SQLITE_DBSTATUS_DEFERRED_FKS, &broken, &highest, 0) != SQLITE_OK || !broken)
            continue;
        try {
            exec(db->db, "COMMIT");
        } catch (...) {
            first = std::current_exception();
            break;
        }
    }
    if (first) {
        for (DatabaseImpl* db : d->open)
            sqlite3_exec(db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        std::rethrow_exception(first);
    }
    for (DatabaseImpl* db : d->open) {
        try {
            exec(db->db, "COMMIT");
        } catch (...) {
            if (!first)
                first = std::current_exception();
            sqlite3_exec(db->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void Workspace::Rollback()
{
    if (!d->inTransaction)
        throw Error(err::NoTransaction, QStringLiteral("Rollback without a transaction."));
    d->inTransaction = false;
    std::exception_ptr first;
    for (DatabaseImpl* db : d->open) {
        try {
            exec(db->db, "ROLLBACK");
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

bool Workspace::InTransaction() const noexcept { return d->inTransaction; }

quint64 Workspace::TransactionNumber() const noexcept { return d->transactionNumber; }

bool Workspace::Holds(const QString& name) const
{
    struct stat wanted {};
    if (::stat(QFile::encodeName(QFileInfo(name).absoluteFilePath()).constData(), &wanted) != 0)
        return false;
    for (const DatabaseImpl* db : d->open) {
        struct stat held {};
        if (::stat(QFile::encodeName(db->path).constData(), &held) == 0 && held.st_dev == wanted.st_dev
            && held.st_ino == wanted.st_ino)
            return true;
    }
    return false;
}

namespace detail {

DatabaseImpl::~DatabaseImpl() { close(); }

void DatabaseImpl::close() noexcept
{
    for (RecordsetImpl* rs : recordsets)
        detachRecordset(rs);
    recordsets.clear();
    if (workspace) {
        auto& open = workspace->d->open;
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
        workspace = nullptr;
    }
    if (later)
        later->stop();
    if (db) {
        {
            const std::lock_guard<std::mutex> lock(gRefusedMutex);
            gRefused.erase(db);
        }
        sqlite3_close_v2(db);
    }
    db = nullptr;
    later.reset();
}

}  // namespace detail

}  // namespace dao
