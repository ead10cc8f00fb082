/*
 * Puts a database interface over one SQLite connection. SQL text is compiled into Statement
 * objects, QVariant values go in through bindValue and come out through columnValue, and SQLite's
 * result codes are turned by check, fail and engineNumber into Error exceptions. Database methods
 * that need the connection take it from live(), which throws once it is closed. Execute with
 * several statements and WriteBlob work inside a savepoint, so that they take effect as a whole or
 * not at all. A check of the file may still be pending after opening; FinishCheck waits for it and
 * WhenChecked tells when it has ended.
 */
#include "platform/database/Dao.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/database/DaoPrivate.h"

namespace dao {

Error::Error(int number, const QString& text, const QString& where)
    : std::runtime_error(QStringLiteral("%1: %2%3")
                             .arg(number)
                             .arg(text, where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where))
                             .toStdString()),
      m_number(number), m_text(text), m_where(where)
{
}

QString toIsoText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

// The first ten characters are the yyyy-MM-dd part, so the text of a stored date with time gives
// its date too. Text that does not parse gives an invalid date.
QDate dateOfIsoText(const QString& stored) { return QDate::fromString(stored.left(10), Qt::ISODate); }

QString toIsoText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString databaseFileName(const QString& name)
{
    // Whatever follows the last dot counts as a suffix: "album" becomes "album.mdb", but
    // "my.album" stays as it is.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".mdb") : name;
}

namespace detail {

namespace {

// A CHECK failure names its constraint ("CHECK constraint failed: zl_Name"); a zero-length rule is
// told apart by its name.
bool isZeroLengthRule(const QString& message)
{
    // Without a colon the position is -1, and mid(0) then compares the whole message.
    const int colon = message.lastIndexOf(u':');
    const QString name = message.mid(colon + 1).trimmed();
    return name.startsWith(QLatin1String(err::ZeroLengthPrefix), Qt::CaseInsensitive);
}

// A table with foreign keys of its own is the child side of a relation.
bool hasForeignKeys(sqlite3* db, const QString& table)
{
    if (table.isEmpty())
        return false;
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = "PRAGMA foreign_key_list(" + quoteName(table).toUtf8() + ")";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    const bool any = sqlite3_step(raw) == SQLITE_ROW;
    sqlite3_finalize(raw);
    return any;
}

}  // namespace

int engineNumber(sqlite3* db, int rc, const QString& message, Op op, const QString& table)
{
    // A restricting relation raises its failure from a trigger program: same meaning.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT && message.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        rc = SQLITE_CONSTRAINT_FOREIGNKEY;
    // These cases are extended result codes, so the connection has to report them. With primary
    // codes alone a duplicate key would reach the second switch as SQLITE_CONSTRAINT and come out
    // as err::ValidationRule.
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return err::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return err::FieldRequired;
    case SQLITE_CONSTRAINT_CHECK:
        return isZeroLengthRule(message) ? err::ZeroLength : err::ValidationRule;
    // An update can break a relation from either side; a table with foreign keys of its own is
    // taken as the child. With an empty table name hasForeignKeys is false, and the answer is
    // RelatedRecordsExist.
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // Inserting or changing a child row needs its parent; deleting or changing a parent
        // that children still name is refused.
        if (op == Op::Insert || (op == Op::Update && hasForeignKeys(db, table)))
            return err::RelatedRecordRequired;
        return err::RelatedRecordsExist;
    default:
        break;
    }
    // The low byte is the primary code, so extended variants without a case above fall into their
    // family: SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT: return err::ValidationRule;
    case SQLITE_FULL: return err::DiskFull;
    case SQLITE_NOTADB: return err::NotDatabase;
    case SQLITE_CORRUPT: return err::Corrupt;
    case SQLITE_BUSY: return err::InUse;
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return err::CannotOpen;
    case SQLITE_IOERR: return err::DiskError;
    // SQLite uses this one code for many mistakes in a statement, so only the message text tells
    // them apart. A column name that cannot be resolved is reported as a parameter that was not
    // supplied.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return err::TableNotFound;
        if (message.contains(QLatin1String("already exists")))
            return err::TableExists;
        if (message.startsWith(QLatin1String("no such column")))
            return err::TooFewParameters;
        if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))
            || message.startsWith(QLatin1String("unrecognized token")))
            return err::SyntaxError;
        return err::Unknown;
    case SQLITE_RANGE: return err::InvalidArgument;
    default: return err::Unknown;
    }
}

void fail(sqlite3* db, int rc, const QString& where, Op op, const QString& table)
{
    // SQLITE_AUTH means that the authorizer refused the statement. If refusedFor has an Error to
    // explain the refusal, that one is thrown instead of the bare code.
    if ((rc & 0xFF) == SQLITE_AUTH)
        if (std::optional<Error> damage = refusedFor(db))
            throw *damage;
    // The message is copied before engineNumber runs, because hasForeignKeys prepares a statement
    // of its own and would overwrite the connection's last error. When the connection has recorded
    // no error, the general text for the code is used.
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    if (message.isEmpty() || message == QLatin1String("not an error"))
        message = QString::fromUtf8(sqlite3_errstr(rc));
    throw Error(engineNumber(db, rc, message, op, table), message, where);
}

void check(sqlite3* db, int rc, const QString& where, Op op, const QString& table)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(db, rc, where, op, table);
}

Op statementOp(const QString& sql, QString* table)
{
    // The pattern is anchored at the start, so a statement opening with WITH gives Op::Other and
    // leaves the table name untouched. REPLACE counts as an insert. For "INSERT OR REPLACE INTO
    // [My Table]" the second capture is "[My Table]", ten characters, and mid(1, 8) strips the
    // brackets.
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*(INSERT|REPLACE|UPDATE|DELETE)\b(?:\s+OR\s+\w+)?(?:\s+INTO|\s+FROM)?\s+("[^"]+"|\[[^\]]+\]|`[^`]+`|[\w.]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        return Op::Other;
    if (table) {
        QString name = m.captured(2);
        if (name.size() > 1 && QStringLiteral("\"[`").contains(name[0]))
            name = name.mid(1, name.size() - 2);
        *table = name;
    }
    const QString verb = m.captured(1).toUpper();
    return verb == QLatin1String("UPDATE") ? Op::Update : verb == QLatin1String("DELETE") ? Op::Delete : Op::Insert;
}

QString quoteName(const QString& name)
{
    QString quoted = name;
    // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

bool prepares(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    // Compiles without running, so it shows whether the tables and columns named in the SQL exist,
    // without changing data.
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr);
    sqlite3_finalize(raw);
    return rc == SQLITE_OK;
}

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // SQLite's copy of the message can be freed at once, since check reads the text from the
    // connection itself.
    sqlite3_free(message);
    check(db, rc, QString::fromUtf8(sql));
}

void Statement::Finalize::operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    m_stmt.reset(raw);
    check(db, rc, sql);
}

Statement::Statement(sqlite3* db, const QByteArray& utf8, const char** tail) : m_db(db)
{
    sqlite3_stmt* raw = nullptr;
    // The start is saved because prepare moves *tail to just past the statement it compiled, which
    // is where the next call continues. Text holding nothing but blanks or comments compiles to a
    // null statement without an error.
    const char* start = *tail;
    const int length = int(utf8.constData() + utf8.size() - start);
    const int rc = sqlite3_prepare_v2(db, start, length, &raw, tail);
    m_stmt.reset(raw);
    m_sql = QString::fromUtf8(start, int(*tail - start)).trimmed();
    check(db, rc, m_sql.isEmpty() ? QString::fromUtf8(start, length) : m_sql);
}

Statement::~Statement() = default;

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt.get()); }

void Statement::bind(int index, const QVariant& value) { bindValue(m_db, m_stmt.get(), index, value, m_sql); }

void Statement::bindAll(const QVariantList& values, int offset)
{
    const int count = parameterCount();
    // SQLite numbers parameters from 1, the list from 0. Parameters beyond the end of the list
    // stay unbound and read as Null; surplus values are ignored here.
    for (int i = 0; i < count && offset + i < values.size(); ++i)
        bind(i + 1, values[offset + i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    // The statement text is examined only after a failure, to tell which side of a relation was
    // violated and on which table.
    if (rc != SQLITE_DONE) {
        QString table;
        const Op op = statementOp(m_sql, &table);
        fail(m_db, rc, m_sql, op, table);
    }
    return false;
}

void Statement::reset()
{
    // sqlite3_reset repeats the error of the last step, which step has already thrown, so its
    // result is ignored. It also keeps the bound values, hence the separate clearing.
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt.get()); }

QVariant Statement::column(int i) const { return columnValue(m_stmt.get(), i); }

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value, const QString& where)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // The engine's Booleans: true is -1.
            rc = sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
            // SQLite integers are signed 64-bit. A larger value, from 9223372036854775808 upwards,
            // is stored as a floating-point number and can lose its last digits.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                rc = sqlite3_bind_double(stmt, index, value.toDouble());
            else
                rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // An empty array binds the zero-length value, not Null.
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                                 : sqlite3_bind_blob64(stmt, index, bytes.constData(), quint64(bytes.size()),
                                                       SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // The UTF-8 bytes are a temporary that ends with this statement, so SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            rc = sqlite3_bind_text(stmt, index, toIsoText(value.toDate()).toUtf8().constData(), -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(stmt, index, toIsoText(value.toDateTime()).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        // Types without a case of their own are stored as the text that toString gives.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), quint64(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    check(db, rc, where);
}

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    // One look-up of the column; the value is read at once, on this thread, before the next step.
    sqlite3_value* value = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(value)) {
    // Integers come back as 64-bit values whatever was bound: a Boolean true returns as -1, not as
    // a bool.
    case SQLITE_INTEGER: return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, because the fetch may convert the value to
        // UTF-8 and change its length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(text, sqlite3_value_bytes(value));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(value);
        return QByteArray(static_cast<const char*>(data), sqlite3_value_bytes(value));
    }
    default: return QVariant();
    }
}

}  // namespace detail

using namespace detail;

// ---- Database -------------------------------------------------------------------------------

Database::Database() noexcept = default;
Database::Database(std::unique_ptr<DatabaseImpl> impl) : d(std::move(impl)) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&& other) noexcept
{
    // Closing comes first so that this object's old connection ends before the other is taken
    // over. Without the self-check, assigning an object to itself would close it.
    if (this != &other) {
        Close();
        d = std::move(other.d);
    }
    return *this;
}
Database::~Database() { Close(); }

bool Database::IsOpen() const noexcept { return d && d->db; }

QString Database::Name() const { return d ? d->path : QString(); }

Workspace* Database::Owner() const noexcept { return d && d->db ? d->workspace : nullptr; }

void Database::Close() noexcept
{
    if (d)
        d->close();
    // Dropping the implementation makes a second Close harmless, and live() throws from then on.
    d.reset();
}

sqlite3* Database::Handle() const noexcept { return d ? d->db : nullptr; }

void Database::FinishCheck()
{
    if (!d || !d->later)
        return;
    // Blocks until the pending check has ended. On failure d->later stays in place, so each
    // further call throws the same error; on success the authorizer is removed before d->later is
    // dropped.
    d->later->join();
    if (d->later->failure)
        throw *d->later->failure;
    sqlite3_set_authorizer(d->db, nullptr, nullptr);
    d->later.reset();
}

void Database::WhenChecked(std::function<void()> notify)
{
    // With a check pending the callback is handed on to it; otherwise it runs right here, before
    // WhenChecked returns.
    if (d && d->later)
        d->later->whenEnded(std::move(notify));
    else if (notify)
        notify();
}

namespace {

sqlite3* live(const std::unique_ptr<DatabaseImpl>& d)
{
    if (!d || !d->db)
        throw Error(err::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return d->db;
}

}  // namespace

void Database::Execute(const QString& sql, const QVariantList& params)
{
    sqlite3* db = live(d);
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    const char* end = utf8.constData() + utf8.size();
    // A trailing semicolon or blank does not count as another statement, so "DELETE FROM a;" runs
    // without a savepoint. A trailing comment does count, and compiles to an empty statement that
    // the loop skips.
    const auto onlyBlanksLeft = [&](const char* p) {
        return std::all_of(p, end, [](char c) { return c == ';' || QChar::isSpace(uchar(c)); });
    };
    // Compiled before the savepoint is opened, so a syntax error in the first statement leaves
    // nothing to undo.
    Statement first(db, utf8, &tail);
    const bool many = !onlyBlanksLeft(tail);
    // Several statements run as one: a savepoint undoes the earlier ones when a later one fails.
    if (many)
        exec(db, "SAVEPOINT dao_execute");
    try {
        qint64 changes = 0;
        int offset = 0;
        // The statement lives in the scope of the loop, so it is finalized before the savepoint is
        // released or rolled back.
        for (Statement stmt = std::move(first);;) {
            if (!stmt.isEmpty()) {
                stmt.bindAll(params, offset);
                // The statements share one parameter list: if the first has two placeholders it
                // takes params[0] and params[1], and the second begins at params[2].
                offset += stmt.parameterCount();
                while (stmt.step()) {
                }
                changes += sqlite3_changes(db);
            }
            if (onlyBlanksLeft(tail))
                break;
            stmt = Statement(db, utf8, &tail);
        }
        if (many)
            exec(db, "RELEASE dao_execute");
        d->changes = changes;
    } catch (...) {
        if (many) {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so the RELEASE is needed
            // as well. Both bypass exec() so that a failure here cannot replace the original
            // exception.
            sqlite3_exec(db, "ROLLBACK TO dao_execute", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE dao_execute", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

qint64 Database::RecordsAffected() const { return d ? d->changes : 0; }

quint64 Database::ContentStamp() const
{
    // The engine's data version moves with other connections' commits, the change count with
    // this connection's writes.
    sqlite3* db = live(d);
    sqlite3_stmt* stmt = nullptr;
    quint64 version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        version = quint64(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    // The data version fills the upper half and the change count the lower: version 2 with 5
    // changes gives 2 * 4294967296 + 5 = 8589934597. Compare stamps for equality only, and only
    // from the same connection, since data versions of different connections are unrelated.
    return (version << 32) ^ quint64(quint32(sqlite3_total_changes(db)));
}

qint64 Database::LastInsertRowId() const { return sqlite3_last_insert_rowid(live(d)); }

QVariant Database::Scalar(const QString& sql, const QVariantList& params)
{
    Statement stmt(live(d), sql);
    stmt.bindAll(params);
    // No row and a Null in the first column both give an empty QVariant, so a caller cannot tell
    // them apart.
    return stmt.step() ? stmt.column(0) : QVariant();
}

QStringList Database::TableNames() const
{
    // The seven-character prefix "sqlite_" marks SQLite's internal tables. Sorting is by character
    // code, so capitals come before small letters.
    Statement stmt(live(d), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"));
    QStringList names;
    while (stmt.step())
        names << stmt.column(0).toString();
    return names;
}

bool Database::TableExists(const QString& table) const
{
    // NOCASE folds only the ASCII letters; names that differ in the case of an accented letter
    // count as different.
    Statement stmt(live(d), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    stmt.bind(1, table);
    return stmt.step();
}

bool Database::CheckClean()
{
    sqlite3* db = live(d);
    try {
        Statement integrity(db, QStringLiteral("PRAGMA integrity_check"));
        // A sound file answers with the single row "ok"; any other text is a finding. The foreign
        // key check below returns a row for each violation, so a single row already means failure.
        // Errors while checking also give false, but a closed database throws, as live() is called
        // outside the try.
        if (!integrity.step() || integrity.column(0).toString() != QLatin1String("ok"))
            return false;
        Statement keys(db, QStringLiteral("PRAGMA foreign_key_check"));
        return !keys.step();
    } catch (const Error&) {
        return false;
    }
}

// ---- Long binary ----------------------------------------------------------------------------

namespace {

struct BlobClose {
    void operator()(sqlite3_blob* b) const noexcept { sqlite3_blob_close(b); }
};
using BlobHandle = std::unique_ptr<sqlite3_blob, BlobClose>;

// Room for a value being written stays in memory up to a quarter of the machine's memory (at
// least 96 MiB): within it every page of the value is written to the file once.
qint64 blobCacheLimitKiB()
{
    static const qint64 limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
        // Dividing the page count first keeps the product small. With 2097152 pages of 4096 bytes,
        // which is 8 GiB, this gives 524288 * 4 = 2097152 KiB, or 2 GiB. If sysconf fails, the
        // result is 0 and the lower bound of 98304 KiB applies.
        const qint64 quarterKiB = pages > 0 && size > 0 ? qint64(pages) / 4 * (size / 1024) : 0;
        return std::max<qint64>(quarterKiB, 96 * 1024);
    }();
    return limit;
}

// Grows a connection's page cache to hold a value of `size` bytes (within the limit) while it lives.
class CacheGrowth {
public:
    CacheGrowth(sqlite3* db, qint64 size) : m_db(db)
    {
        Statement read(db, QStringLiteral("PRAGMA cache_size"));
        m_old = read.step() ? read.column(0).toLongLong() : -2000;
        // SQLite reads a negative cache_size as KiB and a positive one as a number of pages,
        // counted here as 4 KiB each.
        const qint64 oldKiB = m_old < 0 ? -m_old : m_old * 4;
        // The value's size plus an eighth and 1 MiB of headroom: 80 MiB ask for 81920 + 10240 +
        // 1024 = 93184 KiB. If the cache is already that large, m_db becomes null and the
        // destructor restores nothing.
        const qint64 wantKiB = std::min(size / 1024 + size / 8192 + 1024, blobCacheLimitKiB());
        if (wantKiB > oldKiB)
            set(-wantKiB);
        else
            m_db = nullptr;
    }
    ~CacheGrowth()
    {
        if (m_db)
            set(m_old);
    }
    CacheGrowth(const CacheGrowth&) = delete;
    CacheGrowth& operator=(const CacheGrowth&) = delete;

private:
    void set(qint64 value) noexcept
    {
        const QByteArray sql = "PRAGMA cache_size = " + QByteArray::number(value);
        // The result is ignored because the cache size affects speed, not the stored data.
        sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3* m_db;
    qint64 m_old = 0;
};

QString blobWhere(const QString& table, const QString& column, qint64 rowid)
{
    return QStringLiteral("%1.%2 row %3").arg(table, column).arg(rowid);
}

}  // namespace

qint64 Database::BlobSize(const QString& table, const QString& column, qint64 rowid)
{
    Statement stmt(live(d), QStringLiteral("SELECT length(%1) FROM %2 WHERE rowid = ?").arg(quoteName(column), quoteName(table)));
    stmt.bind(1, rowid);
    if (!stmt.step())
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record."), blobWhere(table, column, rowid));
    return stmt.column(0).toLongLong();  // Null gives 0
}

void Database::ReadBlob(const QString& table, const QString& column, qint64 rowid,
                        const std::function<void(const char* data, int size)>& sink, int chunk)
{
    sqlite3* db = live(d);
    // BlobSize throws when the row is missing. A Null or empty value ends here without a call of
    // the sink, which also matters because sqlite3_blob_open refuses a Null.
    if (BlobSize(table, column, rowid) == 0)
        return;
    sqlite3_blob* raw = nullptr;
    const int rc = sqlite3_blob_open(db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 0, &raw);
    BlobHandle blob(raw);
    check(db, rc, blobWhere(table, column, rowid));
    const int size = sqlite3_blob_bytes(blob.get());
    // At least one byte, so that a chunk of 0 or less still moves forward. A value of 10 bytes
    // with a chunk of 4 reaches the sink as 4, 4 and 2 bytes; the buffer is reused, so the sink
    // must use or copy the data during the call.
    std::vector<char> buffer(size_t(std::max(1, std::min(chunk, size))));
    for (int offset = 0; offset < size;) {
        const int n = std::min(int(buffer.size()), size - offset);
        check(db, sqlite3_blob_read(blob.get(), buffer.data(), n, offset), blobWhere(table, column, rowid));
        sink(buffer.data(), n);
        offset += n;
    }
    // A page of the value that fails its check is handed back as zeros the first time, and only
    // the next read through it fails: the last byte is read once more to find out.
    char last = 0;
    // By now the sink has received the whole value, so its data may be relied on only once
    // ReadBlob has returned without throwing.
    if (sqlite3_blob_read(blob.get(), &last, 1, size - 1) != SQLITE_OK)
        throw Error(err::Corrupt, QStringLiteral("The database is damaged: a page of a stored value failed its check."),
                    blobWhere(table, column, rowid));
}

void Database::WriteBlob(const QString& table, const QString& column, qint64 rowid, qint64 size,
                         const std::function<int(char* data, int size)>& source, int chunk)
{
    sqlite3* db = live(d);
    const QString where = blobWhere(table, column, rowid);
    // The incremental blob calls take int offsets and lengths, which bounds the size; a chunk of 0
    // would give an empty buffer.
    if (size < 0 || size > std::numeric_limits<int>::max() || chunk <= 0)
        throw Error(err::InvalidArgument, QStringLiteral("Invalid argument."), where);
    // A blob write passes no authorizer: it waits for the check left for later itself.
    if (d->later && !d->later->awaitForWrite())
        throw refusedFor(db).value_or(Error(err::Corrupt, QStringLiteral("The database is damaged."), where));
    // The zero-filled value is made first and its pages then overwritten: while they stay in the
    // page cache that costs nothing extra, once they spill every page is written twice and read
    // back. So the cache grows to hold the value for the write, within its bound, and shrinks again
    // afterwards (the pages written stay until the transaction ends or they spill).
    const CacheGrowth growth(db, size);
    // All or nothing: a failing source leaves the field as it was.
    exec(db, "SAVEPOINT dao_blob");
    try {
        // A blob write cannot change the length of a value, so the field is first given exactly
        // the final size in zeros.
        Statement update(db, QStringLiteral("UPDATE %1 SET %2 = zeroblob(?) WHERE rowid = ?").arg(quoteName(table), quoteName(column)));
        update.bind(1, size);
        update.bind(2, rowid);
        update.step();
        // No changed row means that the rowid does not exist; the throw passes through the
        // rollback below.
        if (sqlite3_changes(db) != 1)
            throw Error(err::NoCurrentRecord, QStringLiteral("No current record."), where);
        if (size > 0) {
            sqlite3_blob* raw = nullptr;
            const int rc = sqlite3_blob_open(db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 1, &raw);
            // The handle closes at the end of this block, before the savepoint is released.
            BlobHandle blob(raw);
            check(db, rc, where);
            std::vector<char> buffer(size_t(std::min<qint64>(chunk, size)));
            for (qint64 offset = 0; offset < size;) {
                const int want = int(std::min<qint64>(qint64(buffer.size()), size - offset));
                // The source may deliver less than it is asked for: with 10 bytes and a chunk of
                // 4, a first answer of 3 is followed by requests for 4 and then 3. Zero, a
                // negative count or more than was asked for aborts the write.
                const int got = source(buffer.data(), want);
                if (got <= 0 || got > want)
                    throw Error(err::InvalidArgument, QStringLiteral("The data ended before its stated size."), where);
                check(db, sqlite3_blob_write(blob.get(), buffer.data(), got, int(offset)), where);
                offset += got;
            }
        }
        exec(db, "RELEASE dao_blob");
    } catch (...) {
        // The rollback brings back the old value, and the RELEASE then removes the savepoint that
        // ROLLBACK TO leaves open. The cache shrinks afterwards, when growth goes out of scope.
        sqlite3_exec(db, "ROLLBACK TO dao_blob", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE dao_blob", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace dao
