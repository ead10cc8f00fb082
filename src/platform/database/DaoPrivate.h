#pragma once

// Internals shared by the database layer's sources: statement wrapper, value binding and the one
// mapping from SQLite result codes to engine error numbers. Not for callers outside this folder.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/database/Dao.h"

struct sqlite3_stmt;

namespace dao::detail {

// What a failing statement was doing: decides between the two foreign-key numbers.
enum class Op { Other, Insert, Update, Delete };

// Engine number for a SQLite (extended) result code and its message.
int engineNumber(sqlite3* db, int rc, const QString& message, Op op, const QString& table);
[[noreturn]] void fail(sqlite3* db, int rc, const QString& where, Op op = Op::Other, const QString& table = {});
// Every SQLite return code passes through here; SQLITE_OK, SQLITE_ROW and SQLITE_DONE pass.
void check(sqlite3* db, int rc, const QString& where, Op op = Op::Other, const QString& table = {});

// The kind and target table of a data statement ("UPDATE t SET ..." gives Update and "t").
Op statementOp(const QString& sql, QString* table = nullptr);

QString quoteName(const QString& name);

// One prepared statement, finalized on destruction.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    Statement(sqlite3* db, const QByteArray& utf8, const char** tail);  // one statement of many
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    ~Statement();

    bool isEmpty() const noexcept { return m_stmt == nullptr; }
    sqlite3_stmt* get() const noexcept { return m_stmt.get(); }
    int parameterCount() const;
    void bind(int index, const QVariant& value);  // index from 1
    void bindAll(const QVariantList& values, int offset = 0);
    bool step();  // true with a row
    void reset();
    int columnCount() const;
    QVariant column(int i) const;
    QString sql() const { return m_sql; }

private:
    struct Finalize { void operator()(sqlite3_stmt* s) const noexcept; };
    sqlite3* m_db;
    QString m_sql;
    std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
};

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value, const QString& where);
QVariant columnValue(sqlite3_stmt* stmt, int i);

// Runs SQL text without parameters (pragmas, BEGIN/COMMIT).
void exec(sqlite3* db, const char* sql);

// The walk of the trees an open left for later: it runs on threads of their own, each through a
// read-only connection of its own, while the database's connection goes on being used. A write
// through the database waits for it first (an authorizer on the connection), and is refused when
// it met damage.
struct LaterCheck {
    std::vector<std::thread> threads;
    std::vector<sqlite3*> readers;   // one for each thread, closed by join()
    sqlite3* owner = nullptr;        // the database's connection
    std::atomic<bool> stopping{false};
    std::mutex mutex;                // guards `failure`, `running` and `onEnded` while the threads run
    std::optional<Error> failure;    // what the walk met first; read only after join()
    int running = 0;                 // threads still walking
    std::function<void()> onEnded;   // run by the last thread to end, unless stopped

    ~LaterCheck();
    void join() noexcept;            // waits for the walk (at once when it has ended)
    void stop() noexcept;            // cuts the walk short, between walks or inside one, and waits for it
    // For a write: waits for the walk; false (the refusal noted for the connection) when it met damage.
    bool awaitForWrite() noexcept;
    // Runs `notify` once the walk has ended: on the last thread to end, or here when it has.
    void whenEnded(std::function<void()> notify);
};

// The failure of a database's walk, once a write was refused for it: the refused statement
// throws it instead of the engine's "not authorized".
std::optional<Error> refusedFor(sqlite3* db);

struct DatabaseImpl {
    sqlite3* db = nullptr;
    QString path;
    Workspace* workspace = nullptr;
    qint64 changes = 0;
    std::vector<RecordsetImpl*> recordsets;
    std::unique_ptr<LaterCheck> later;  // a walk still to be waited for

    ~DatabaseImpl();
    void close() noexcept;
};

// True when the SQL prepares (a table or column exists); nothing runs.
bool prepares(sqlite3* db, const QString& sql);

// Cuts a recordset off its closing database: every later use throws ObjectInvalid.
void detachRecordset(RecordsetImpl* rs) noexcept;

// Registers VAL, DAY, MONTH, YEAR and the pattern-matching `like` on a connection.
void registerFunctions(sqlite3* db);

}  // namespace dao::detail
