#include "platform/database/Dao.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include "platform/database/DaoPrivate.h"

namespace dao {

using namespace detail;

namespace detail {

// The values a query gave for its rows, packed one row after another in blocks that never move:
// per column a tag, then the integer or real as is, or the length and the engine's own bytes
// (UTF-8 text stays UTF-8). A row is decoded only where one of its fields is asked for.
class PackedRows {
public:
    enum Tag : unsigned char { Null, Integer, Real, ShortText, Text, ShortBlob, Blob, LeftInFile };

    PackedRows() = default;
    PackedRows(const PackedRows&) = delete;
    PackedRows& operator=(const PackedRows&) = delete;
    ~PackedRows()
    {
        for (char* block : m_blocks)
            giveBack(block);
        for (char* block : m_large)
            delete[] block;
    }

    // Room for `size` bytes of one row; the row's first byte stays where it is.
    char* reserve(size_t size)
    {
        if (size > BlockBytes) {
            m_large.reserve(m_large.size() + 1);
            m_large.push_back(new char[size]);
            return m_large.back();
        }
        if (size > m_left) {
            m_blocks.reserve(m_blocks.size() + 1);
            m_blocks.push_back(take());
            m_next = m_blocks.back();
            m_left = BlockBytes;
        }
        char* at = m_next;
        m_next += size;
        m_left -= size;
        return at;
    }

    // The value of column `c` of a packed row.
    static QVariant value(const char* row, int c)
    {
        for (int i = 0; i < c; ++i)
            row = skip(row);
        return decode(row);
    }

    // Every value of a packed row into `values`, noting the columns left in the file.
    static void unpack(const char* row, int count, QVariantList& values, std::vector<int>& leftInFile)
    {
        for (int c = 0; c < count; ++c) {
            if (Tag(*row) == LeftInFile)
                leftInFile.push_back(c);
            values[c] = decode(row);
            row = skip(row);
        }
    }

    static bool leftInFile(const char* row, int c)
    {
        for (int i = 0; i < c; ++i)
            row = skip(row);
        return Tag(*row) == LeftInFile;
    }

private:
    static constexpr size_t BlockBytes = 64 * 1024;
    static constexpr size_t KeptBlocks = 64;  // 4 MiB, for lists read again and again (each search or sort)

    // Blocks of closed lists are kept for the next one rather than handed back to the system and
    // touched afresh.
    struct Pool {
        std::mutex mutex;
        std::vector<char*> blocks;
    };
    static Pool& pool()
    {
        static Pool* kept = new Pool;  // never destroyed: a list may close during exit
        return *kept;
    }
    static char* take()
    {
        Pool& p = pool();
        {
            const std::lock_guard<std::mutex> lock(p.mutex);
            if (!p.blocks.empty()) {
                char* block = p.blocks.back();
                p.blocks.pop_back();
                return block;
            }
        }
        return new char[BlockBytes];
    }
    static void giveBack(char* block)
    {
        Pool& p = pool();
        {
            const std::lock_guard<std::mutex> lock(p.mutex);
            if (p.blocks.size() < KeptBlocks) {
                p.blocks.push_back(block);
                return;
            }
        }
        delete[] block;
    }

    static size_t length(const char* at, Tag tag, const char** data)
    {
        if (tag == ShortText || tag == ShortBlob) {
            *data = at + 1;
            return static_cast<unsigned char>(*at);
        }
        quint32 n = 0;
        std::memcpy(&n, at, sizeof n);
        *data = at + sizeof n;
        return n;
    }

    static const char* skip(const char* at)
    {
        const Tag tag = Tag(*at++);
        const char* data = nullptr;
        switch (tag) {
        case Integer:
        case Real: return at + 8;
        case ShortText:
        case Text:
        case ShortBlob:
        case Blob: {
            const size_t n = length(at, tag, &data);
            return data + n;
        }
        default: return at;
        }
    }

    static QVariant decode(const char* at)
    {
        const Tag tag = Tag(*at++);
        const char* data = nullptr;
        switch (tag) {
        case Integer: {
            qint64 n = 0;
            std::memcpy(&n, at, sizeof n);
            return qlonglong(n);
        }
        case Real: {
            double x = 0;
            std::memcpy(&x, at, sizeof x);
            return x;
        }
        case ShortText:
        case Text: {
            const size_t n = length(at, tag, &data);
            return QString::fromUtf8(data, qsizetype(n));
        }
        case ShortBlob:
        case Blob: {
            const size_t n = length(at, tag, &data);
            return n == 0 ? QByteArray() : QByteArray(data, qsizetype(n));  // as the engine gives an empty blob
        }
        default: return QVariant();
        }
    }

    std::vector<char*> m_blocks;  // BlockBytes each
    std::vector<char*> m_large;   // one row each
    char* m_next = nullptr;
    size_t m_left = 0;
};

struct RecordsetImpl {
    struct Column {
        QString name;    // as the query names it
        QString origin;  // the base table's column, empty for an expression
    };
    // A row's values once read from the table or decoded for an edit.
    struct Values {
        QVariantList values;
        std::vector<int> lazy;  // columns whose large binary value is read when asked for
    };
    struct Row {
        qint64 rowid = 0;
        const char* packed = nullptr;   // the values the query gave, when it kept them
        std::unique_ptr<Values> read;   // none yet: the packed values stand, or only the row id is known
        bool deleted = false;
    };
    enum class Mode { None, Editing, Adding };

    DatabaseImpl* db = nullptr;
    QString sql;
    QString table;  // empty: read-only
    std::vector<Column> columns;
    QHash<QString, int> byName;  // lower-case name -> column
    std::deque<Row> rows;  // grows without moving the rows already read
    qsizetype pos = -1;  // -1 before the first row, rows.size() after the last
    Mode mode = Mode::None;
    QVariantList buffer;
    std::vector<bool> dirty;
    bool noMatch = false;
    qsizetype lastModified = -1;
    std::optional<Statement> reader;  // reads a row's base-table columns by row id
    PackedRows packed;
    int packedColumns = 0;      // the first columns of a row kept packed; the others are read on use
    QString keyIndex;           // with one packed column, the key: the index the others are read through
    std::optional<Statement> keyReader;

    ~RecordsetImpl()
    {
        if (db) {
            auto& list = db->recordsets;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    }
};

void detachRecordset(RecordsetImpl* rs) noexcept
{
    rs->reader.reset();  // finalized before its connection closes
    rs->keyReader.reset();
    rs->db = nullptr;
}

}  // namespace detail

namespace {

// Binary values above this size stay in the file until a field asks for them, as the engine's
// dynasets do: a recordset over a table of pictures must not hold every picture.
constexpr int LazyBytes = 1 << 20;

// A binary value left in the file until a field asks for it.
bool leftInFile(const RecordsetImpl& rs, int c, qsizetype bytes)
{
    return bytes > LazyBytes && !rs.columns[size_t(c)].origin.isEmpty();
}

// Stores a value read for a row, leaving a large binary one behind when it can be read again.
void keep(const RecordsetImpl& rs, RecordsetImpl::Values& row, int c, QVariant value)
{
    row.lazy.erase(std::remove(row.lazy.begin(), row.lazy.end(), c), row.lazy.end());
    if (value.typeId() == QMetaType::QByteArray && leftInFile(rs, c, value.toByteArray().size())) {
        row.lazy.push_back(c);
        value = QVariant();
    }
    row.values[c] = std::move(value);
}

// Packs the first `count` columns of the statement's current row.
const char* pack(RecordsetImpl& rs, sqlite3_stmt* stmt, int count)
{
    struct Cell {
        PackedRows::Tag tag;
        const void* data;  // text or blob bytes
        int bytes;
        char number[8];    // integer or real
    };
    Cell cells[16];
    std::vector<Cell> many;
    Cell* cell = cells;
    if (count > 16) {
        many.resize(size_t(count));
        cell = many.data();
    }
    size_t size = size_t(count);  // the tags
    for (int i = 0; i < count; ++i) {
        sqlite3_value* value = sqlite3_column_value(stmt, i);
        Cell& c = cell[i];
        c.data = nullptr;
        c.bytes = 0;
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: {
            c.tag = PackedRows::Integer;
            const qint64 n = sqlite3_value_int64(value);
            std::memcpy(c.number, &n, 8);
            size += 8;
            break;
        }
        case SQLITE_FLOAT: {
            c.tag = PackedRows::Real;
            const double x = sqlite3_value_double(value);
            std::memcpy(c.number, &x, 8);
            size += 8;
            break;
        }
        case SQLITE_TEXT:
            c.data = sqlite3_value_text(value);
            c.bytes = sqlite3_value_bytes(value);
            c.tag = c.bytes < 256 ? PackedRows::ShortText : PackedRows::Text;
            size += (c.bytes < 256 ? 1 : 4) + size_t(c.bytes);
            break;
        case SQLITE_BLOB:
            c.data = sqlite3_value_blob(value);
            c.bytes = sqlite3_value_bytes(value);
            if (leftInFile(rs, i, c.bytes)) {
                c.tag = PackedRows::LeftInFile;
            } else {
                c.tag = c.bytes < 256 ? PackedRows::ShortBlob : PackedRows::Blob;
                size += (c.bytes < 256 ? 1 : 4) + size_t(c.bytes);
            }
            break;
        default: c.tag = PackedRows::Null; break;
        }
    }
    char* const row = rs.packed.reserve(size);
    char* at = row;
    for (int i = 0; i < count; ++i) {
        const Cell& c = cell[i];
        *at++ = char(c.tag);
        switch (c.tag) {
        case PackedRows::Integer:
        case PackedRows::Real:
            std::memcpy(at, c.number, 8);
            at += 8;
            break;
        case PackedRows::ShortText:
        case PackedRows::ShortBlob:
        case PackedRows::Text:
        case PackedRows::Blob:
            if (c.bytes < 256) {
                *at++ = char(static_cast<unsigned char>(c.bytes));
            } else {
                const auto n = quint32(c.bytes);
                std::memcpy(at, &n, 4);
                at += 4;
            }
            if (c.bytes > 0)
                std::memcpy(at, c.data, size_t(c.bytes));
            at += c.bytes;
            break;
        default: break;
        }
    }
    return row;
}

Error noCurrentRecord() { return Error(err::NoCurrentRecord, QStringLiteral("No current record.")); }

// A light scan of the statement outside quotes and brackets: the words at the top level, and
// whether an aggregate is called there.
struct SqlShape {
    QStringList topWords;
    bool aggregate = false;
    bool select = false;
    qsizetype from = -1;  // the top-level FROM: a column can be added before it
};

SqlShape scan(const QString& sql)
{
    static const QSet<QString> aggregates{QStringLiteral("COUNT"), QStringLiteral("MAX"), QStringLiteral("MIN"),
                                          QStringLiteral("SUM"), QStringLiteral("AVG"), QStringLiteral("TOTAL"),
                                          QStringLiteral("GROUP_CONCAT")};
    SqlShape shape;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            i = sql.indexOf(close, i + 1);
            i = i < 0 ? n : i + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            i = sql.indexOf(u'\n', i);
            i = i < 0 ? n : i + 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i = sql.indexOf(QLatin1String("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            const QString word = sql.mid(i, j - i).toUpper();
            if (depth == 0) {
                shape.topWords << word;
                if (shape.topWords.size() == 1)
                    shape.select = word == QLatin1String("SELECT");
                if (word == QLatin1String("FROM") && shape.from < 0)
                    shape.from = i;
                qsizetype k = j;
                while (k < n && sql[k].isSpace())
                    ++k;
                if (k < n && sql[k] == u'(' && aggregates.contains(word))
                    shape.aggregate = true;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return shape;
}

// The base table when the query reads one table through plain columns, else empty.
// The one main-database table the first `columns` columns come from, or empty.
QString baseTable(sqlite3_stmt* stmt, int columns)
{
    QString table;
    for (int i = 0; i < columns; ++i) {
        const char* t = sqlite3_column_table_name(stmt, i);
        if (!t)
            continue;
        const QString name = QString::fromUtf8(t);
        const char* schema = sqlite3_column_database_name(stmt, i);
        if (qstrcmp(schema, "main") != 0 || (!table.isEmpty() && table.compare(name, Qt::CaseInsensitive) != 0))
            return {};
        table = name;
    }
    return table;
}

// The statement, or none where the text does not prepare (the caller then prepares another form).
std::optional<Statement> preparedOrNone(sqlite3* db, const QString& sql)
{
    try {
        return Statement(db, sql);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool: return true;
        default: return false;
        }
    };
    if (numeric(a) && numeric(b)) {
        const auto value = [](const QVariant& v) { return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble(); };
        return value(a) == value(b);
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

}  // namespace

Recordset Database::OpenRecordset(const QString& sql, const QVariantList& params, bool keepValues)
{
    return open(sql, params, keepValues ? Keep::Values : Keep::RowIds, {});
}

Recordset Database::OpenKeyedRecordset(const QString& sql, const QVariantList& params, const QString& index)
{
    return open(sql, params, Keep::Key, index);
}

Recordset Database::open(const QString& sql, const QVariantList& params, Keep keep, const QString& index)
{
    if (!d || !d->db)
        throw Error(err::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    sqlite3* db = d->db;
    auto rs = std::make_unique<RecordsetImpl>();
    rs->sql = sql;

    // Row ids come from a last column added to a single-table query (so that ORDER BY 1 still
    // means the first column asked for); any other query is read-only.
    std::optional<Statement> stmt;
    const SqlShape shape = scan(sql);
    const bool plain = shape.select && shape.from > 0 && !shape.aggregate
        && std::none_of(shape.topWords.begin(), shape.topWords.end(), [](const QString& w) {
               return w == QLatin1String("DISTINCT") || w == QLatin1String("GROUP") || w == QLatin1String("UNION")
                   || w == QLatin1String("INTERSECT") || w == QLatin1String("EXCEPT") || w == QLatin1String("JOIN");
           });
    if (plain) {
        // Prepared once where it can be: with the row id added, the original only where that
        // does not prepare or the columns do not come from one table.
        QString withRowid = sql;
        withRowid.insert(shape.from, QLatin1String(", rowid AS dao_rowid_ "));
        if (std::optional<Statement> keyed = preparedOrNone(db, withRowid)) {
            const QString table = baseTable(keyed->get(), keyed->columnCount() - 1);
            if (!table.isEmpty()) {
                stmt = std::move(keyed);
                rs->table = table;
            }
        }
    }
    if (!stmt)
        stmt.emplace(db, sql);
    stmt->bindAll(params);

    const int count = stmt->columnCount() - (rs->table.isEmpty() ? 0 : 1);  // the row id is last
    for (int i = 0; i < count; ++i) {
        RecordsetImpl::Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(stmt->get(), i));
        if (!rs->table.isEmpty() && sqlite3_column_table_name(stmt->get(), i))
            column.origin = QString::fromUtf8(sqlite3_column_origin_name(stmt->get(), i));
        rs->columns.push_back(column);
    }
    // Keep the first column of each name.
    rs->byName.clear();
    for (int i = int(rs->columns.size()) - 1; i >= 0; --i)
        rs->byName.insert(rs->columns[size_t(i)].name.toLower(), i);

    // A query of base-table columns alone keeps only the row ids: the values are read when a
    // row is first used, so a long list opens at the cost of its keys.
    const bool baseColumns = !rs->table.isEmpty()
        && std::all_of(rs->columns.begin(), rs->columns.end(), [](const auto& c) { return !c.origin.isEmpty(); });
    if (!baseColumns || keep == Keep::Values)
        rs->packedColumns = count;
    else if (keep == Keep::Key && count > 0) {
        rs->packedColumns = 1;
        rs->keyIndex = index;
    }
    const bool keyed = count < stmt->columnCount();
    while (stmt->step()) {
        RecordsetImpl::Row row;
        row.rowid = keyed ? sqlite3_column_int64(stmt->get(), count) : 0;
        if (rs->packedColumns > 0)
            row.packed = pack(*rs, stmt->get(), rs->packedColumns);
        rs->rows.push_back(std::move(row));
    }
    rs->pos = rs->rows.empty() ? -1 : 0;
    rs->db = d.get();
    d->recordsets.push_back(rs.get());
    return Recordset(std::move(rs));
}

// ---- Recordset ------------------------------------------------------------------------------

Recordset::Recordset() noexcept = default;
Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

namespace {

RecordsetImpl& open(const std::unique_ptr<RecordsetImpl>& d)
{
    if (!d || !d->db)
        throw Error(err::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

bool live(const RecordsetImpl& rs, qsizetype i) { return i >= 0 && i < qsizetype(rs.rows.size()) && !rs.rows[size_t(i)].deleted; }

bool anyLive(const RecordsetImpl& rs)
{
    return std::any_of(rs.rows.begin(), rs.rows.end(), [](const auto& r) { return !r.deleted; });
}

// The current row, which must exist and not be deleted.
RecordsetImpl::Row& current(RecordsetImpl& rs)
{
    if (rs.pos < 0 || rs.pos >= qsizetype(rs.rows.size()))
        throw noCurrentRecord();
    if (rs.rows[size_t(rs.pos)].deleted)
        throw Error(err::RecordDeleted, QStringLiteral("Record is deleted."));
    return rs.rows[size_t(rs.pos)];
}

int column(const RecordsetImpl& rs, const QString& name)
{
    const auto it = rs.byName.constFind(name.toLower());
    if (it == rs.byName.constEnd())
        throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    return it.value();
}

void requireUpdatable(const RecordsetImpl& rs)
{
    if (rs.table.isEmpty())
        throw Error(err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."), rs.sql);
}

void leaveEdit(RecordsetImpl& rs)
{
    rs.mode = RecordsetImpl::Mode::None;
    rs.buffer.clear();
    rs.dirty.clear();
}

// The row's values as a list, made from its packed values (the others null) when it has none yet.
RecordsetImpl::Values& unpacked(const RecordsetImpl& rs, RecordsetImpl::Row& row)
{
    if (!row.read) {
        auto values = std::make_unique<RecordsetImpl::Values>();
        values->values = QVariantList(qsizetype(rs.columns.size()));
        if (row.packed)
            PackedRows::unpack(row.packed, rs.packedColumns, values->values, values->lazy);
        row.read = std::move(values);
    }
    return *row.read;
}

// Reads the stored values of the base-table columns back into a row.
void refresh(RecordsetImpl& rs, RecordsetImpl::Row& row)
{
    RecordsetImpl::Values& values = unpacked(rs, row);
    std::vector<int> indexes;
    for (size_t i = 0; i < rs.columns.size(); ++i)
        if (!rs.columns[i].origin.isEmpty())
            indexes.push_back(int(i));
    if (indexes.empty())
        return;
    if (!rs.reader) {
        QStringList names;
        for (int i : indexes)
            names << quoteName(rs.columns[size_t(i)].origin);
        rs.reader.emplace(rs.db->db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(names.join(u','), quoteName(rs.table)));
    }
    Statement& read = *rs.reader;
    read.reset();
    read.bind(1, row.rowid);
    if (read.step())
        for (size_t k = 0; k < indexes.size(); ++k)
            keep(rs, values, indexes[k], read.column(int(k)));
    read.reset();
}

// First use of a row that kept its key: the other fields come from the key's index, which holds
// them all, where it still exists; from the table otherwise.
void readByKey(RecordsetImpl& rs, RecordsetImpl::Row& row)
{
    if (!rs.keyReader && !rs.keyIndex.isEmpty()) {
        QStringList names;
        for (const auto& c : rs.columns)
            names << quoteName(c.origin);
        rs.keyReader = preparedOrNone(rs.db->db, QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 WHERE %4 = ? AND rowid = ?")
                                                     .arg(names.join(u','), quoteName(rs.table), quoteName(rs.keyIndex),
                                                          quoteName(rs.columns.front().origin)));
        if (!rs.keyReader)
            rs.keyIndex.clear();
    }
    RecordsetImpl::Values& values = unpacked(rs, row);
    if (!rs.keyReader || values.values.front().isNull()) {
        refresh(rs, row);
        return;
    }
    Statement& read = *rs.keyReader;
    read.reset();
    read.bind(1, values.values.front());
    read.bind(2, row.rowid);
    if (read.step())
        for (int c = 1; c < int(rs.columns.size()); ++c)
            keep(rs, values, c, read.column(c));
    read.reset();
}

// The row's values, read on its first use when it kept only its id or its key.
const RecordsetImpl::Values& loaded(RecordsetImpl& rs, RecordsetImpl::Row& row)
{
    if (!row.read) {
        if (row.packed && rs.packedColumns == int(rs.columns.size()))
            return unpacked(rs, row);
        if (row.packed)
            readByKey(rs, row);
        else
            refresh(rs, row);
    }
    return *row.read;
}

// A field's stored value, read from the file when it was left there.
QVariant stored(RecordsetImpl& rs, RecordsetImpl::Row& row, int c)
{
    bool inFile = false;
    if (!row.read && row.packed && c < rs.packedColumns) {
        // Decoded alone: a list whose rows are only looked at keeps them packed.
        inFile = PackedRows::leftInFile(row.packed, c);
        if (!inFile)
            return PackedRows::value(row.packed, c);
    } else {
        const RecordsetImpl::Values& values = loaded(rs, row);
        inFile = std::find(values.lazy.begin(), values.lazy.end(), c) != values.lazy.end();
        if (!inFile)
            return values.values[c];
    }
    Statement read(rs.db->db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                  .arg(quoteName(rs.columns[size_t(c)].origin), quoteName(rs.table)));
    read.bind(1, row.rowid);
    return read.step() ? read.column(0) : QVariant();
}

// The column that is an alias of the row id (a lone INTEGER PRIMARY KEY), if any.
QString rowidAlias(sqlite3* db, const QString& table)
{
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
    QString alias;
    int keys = 0;
    while (info.step()) {
        if (info.column(5).toInt() > 0) {
            ++keys;
            if (info.column(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                alias = info.column(1).toString();
        }
    }
    return keys == 1 ? alias : QString();
}

}  // namespace

bool Recordset::BOF() const
{
    const RecordsetImpl& rs = open(d);
    return rs.pos < 0 || !anyLive(rs);
}

bool Recordset::EOF() const
{
    const RecordsetImpl& rs = open(d);
    return rs.pos >= qsizetype(rs.rows.size()) || !anyLive(rs);
}

void Recordset::MoveFirst()
{
    RecordsetImpl& rs = open(d);
    const auto it = std::find_if(rs.rows.begin(), rs.rows.end(), [](const auto& r) { return !r.deleted; });
    if (it == rs.rows.end())
        throw noCurrentRecord();
    leaveEdit(rs);
    rs.pos = it - rs.rows.begin();
}

void Recordset::MoveLast()
{
    RecordsetImpl& rs = open(d);
    qsizetype i = qsizetype(rs.rows.size()) - 1;
    while (i >= 0 && rs.rows[size_t(i)].deleted)
        --i;
    if (i < 0)
        throw noCurrentRecord();
    leaveEdit(rs);
    rs.pos = i;
}

void Recordset::MoveNext()
{
    RecordsetImpl& rs = open(d);
    if (rs.pos >= qsizetype(rs.rows.size()) || !anyLive(rs))
        throw noCurrentRecord();
    leaveEdit(rs);
    do
        ++rs.pos;
    while (rs.pos < qsizetype(rs.rows.size()) && rs.rows[size_t(rs.pos)].deleted);
}

void Recordset::MovePrevious()
{
    RecordsetImpl& rs = open(d);
    if (rs.pos < 0 || !anyLive(rs))
        throw noCurrentRecord();
    leaveEdit(rs);
    do
        --rs.pos;
    while (rs.pos >= 0 && rs.rows[size_t(rs.pos)].deleted);
}

int Recordset::RecordCount() const
{
    const RecordsetImpl& rs = open(d);
    return int(std::count_if(rs.rows.begin(), rs.rows.end(), [](const auto& r) { return !r.deleted; }));
}

int Recordset::AbsolutePosition() const
{
    const RecordsetImpl& rs = open(d);
    if (!live(rs, rs.pos))
        return -1;
    return int(std::count_if(rs.rows.begin(), rs.rows.begin() + rs.pos, [](const auto& r) { return !r.deleted; }));
}

void Recordset::SetAbsolutePosition(int position)
{
    RecordsetImpl& rs = open(d);
    int seen = 0;
    for (size_t i = 0; i < rs.rows.size(); ++i) {
        if (rs.rows[i].deleted)
            continue;
        if (seen++ == position) {
            leaveEdit(rs);
            rs.pos = qsizetype(i);
            return;
        }
    }
    throw Error(err::InvalidArgument, QStringLiteral("Invalid argument."), QString::number(position));
}

QByteArray Recordset::Bookmark() const
{
    const RecordsetImpl& rs = open(d);
    current(const_cast<RecordsetImpl&>(rs));
    return QByteArray::number(rs.pos);
}

void Recordset::SetBookmark(const QByteArray& bookmark)
{
    RecordsetImpl& rs = open(d);
    bool ok = false;
    const qsizetype i = bookmark.toLongLong(&ok);
    if (!ok || i < 0 || i >= qsizetype(rs.rows.size()))
        throw Error(err::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    if (rs.rows[size_t(i)].deleted)
        throw Error(err::RecordDeleted, QStringLiteral("Record is deleted."));
    leaveEdit(rs);
    rs.pos = i;
}

QByteArray Recordset::LastModified() const
{
    const RecordsetImpl& rs = open(d);
    if (!live(rs, rs.lastModified))
        throw noCurrentRecord();
    return QByteArray::number(rs.lastModified);
}

bool Recordset::Updatable() const { return !open(d).table.isEmpty(); }

bool Recordset::FindFirst(const QString& field, const QVariant& value)
{
    const int c = column(open(d), field);
    return FindFirst([&](const Recordset& r) { return sameValue(stored(*r.d, r.d->rows[size_t(r.d->pos)], c), value); });
}

bool Recordset::FindFirst(const std::function<bool(const Recordset&)>& match)
{
    RecordsetImpl& rs = open(d);
    const qsizetype start = rs.pos;
    const RecordsetImpl::Mode mode = rs.mode;
    rs.mode = RecordsetImpl::Mode::None;  // the matcher sees stored values
    for (size_t i = 0; i < rs.rows.size(); ++i) {
        if (rs.rows[i].deleted)
            continue;
        rs.pos = qsizetype(i);
        if (match(*this)) {
            leaveEdit(rs);
            rs.noMatch = false;
            return true;
        }
    }
    rs.pos = start;
    rs.mode = mode;
    rs.noMatch = true;
    return false;
}

bool Recordset::NoMatch() const { return open(d).noMatch; }

QStringList Recordset::FieldNames() const
{
    QStringList names;
    for (const auto& c : open(d).columns)
        names << c.name;
    return names;
}

QVariant Recordset::Field(const QString& name) const
{
    RecordsetImpl& rs = const_cast<RecordsetImpl&>(open(d));
    const int c = column(rs, name);
    if (rs.mode == RecordsetImpl::Mode::Adding || (rs.mode == RecordsetImpl::Mode::Editing && rs.dirty[size_t(c)]))
        return rs.buffer[c];
    return stored(rs, current(rs), c);
}

void Recordset::SetField(const QString& name, const QVariant& value)
{
    RecordsetImpl& rs = open(d);
    const int c = column(rs, name);
    if (rs.mode == RecordsetImpl::Mode::None)
        throw Error(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."), name);
    if (rs.columns[size_t(c)].origin.isEmpty())
        throw Error(err::FieldNotUpdatable, QStringLiteral("Field cannot be updated."), name);
    // The same base column may appear twice under two names: keep them alike.
    for (size_t i = 0; i < rs.columns.size(); ++i)
        if (rs.columns[i].origin.compare(rs.columns[size_t(c)].origin, Qt::CaseInsensitive) == 0) {
            rs.buffer[qsizetype(i)] = value;
            rs.dirty[i] = true;
        }
}

void Recordset::AddNew()
{
    RecordsetImpl& rs = open(d);
    requireUpdatable(rs);
    rs.mode = RecordsetImpl::Mode::Adding;
    rs.buffer = QVariantList(qsizetype(rs.columns.size()));
    rs.dirty.assign(rs.columns.size(), false);
}

void Recordset::Edit()
{
    RecordsetImpl& rs = open(d);
    requireUpdatable(rs);
    const RecordsetImpl::Values& row = loaded(rs, current(rs));
    rs.mode = RecordsetImpl::Mode::Editing;
    rs.buffer = row.values;
    rs.dirty.assign(rs.columns.size(), false);
}

void Recordset::Update()
{
    RecordsetImpl& rs = open(d);
    if (rs.mode == RecordsetImpl::Mode::None)
        throw Error(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."), rs.sql);
    sqlite3* db = rs.db->db;
    QStringList names;
    QVariantList values;
    QSet<QString> seen;
    for (size_t i = 0; i < rs.columns.size(); ++i) {
        const QString origin = rs.columns[i].origin;
        if (rs.dirty[i] && !seen.contains(origin.toLower())) {
            seen.insert(origin.toLower());
            names << quoteName(origin);
            values << rs.buffer[qsizetype(i)];
        }
    }
    const QString table = quoteName(rs.table);
    if (rs.mode == RecordsetImpl::Mode::Adding) {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u','), QString(QStringLiteral("?,")).repeated(names.size()).chopped(1));
        Statement insert(db, sql);
        insert.bindAll(values);
        insert.step();
        RecordsetImpl::Row row;
        row.rowid = sqlite3_last_insert_rowid(db);
        refresh(rs, row);
        rs.rows.push_back(std::move(row));
        rs.lastModified = qsizetype(rs.rows.size()) - 1;
    } else {
        RecordsetImpl::Row& row = current(rs);
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            Statement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(u',')));
            values << row.rowid;
            update.bindAll(values);
            update.step();
            if (sqlite3_changes(db) == 0)
                throw Error(err::RecordDeleted, QStringLiteral("Record is deleted."), rs.sql);
            const QString alias = rowidAlias(db, rs.table);
            if (!alias.isEmpty() && seen.contains(alias.toLower()))
                for (size_t i = 0; i < rs.columns.size(); ++i)
                    if (rs.columns[i].origin.compare(alias, Qt::CaseInsensitive) == 0)
                        row.rowid = rs.buffer[qsizetype(i)].toLongLong();
        }
        refresh(rs, row);
        rs.lastModified = rs.pos;
    }
    leaveEdit(rs);
}

void Recordset::CancelUpdate()
{
    RecordsetImpl& rs = open(d);
    if (rs.mode == RecordsetImpl::Mode::None)
        throw Error(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."), rs.sql);
    leaveEdit(rs);
}

void Recordset::Delete()
{
    RecordsetImpl& rs = open(d);
    requireUpdatable(rs);
    RecordsetImpl::Row& row = current(rs);
    Statement del(rs.db->db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(rs.table)));
    del.bind(1, row.rowid);
    del.step();
    leaveEdit(rs);
    row.deleted = true;
}

void Recordset::Close() noexcept { d.reset(); }

}  // namespace dao
