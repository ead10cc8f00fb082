#pragma once

// The database layer: workspaces, databases and recordsets over SQLCipher, with the
// engine error numbers the program tests. Every value reaches SQL as a bound parameter.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include <QByteArray>
#include <QString>
#include <vector>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

// Recordset::EOF keeps the engine's name, so the C library's EOF macro gives way here
// (std::char_traits<char>::eof() is the same value).
#undef EOF

namespace dao {

// Engine error numbers that callers tell apart.
namespace err {
constexpr int InUse = 3045;                // file already in use
constexpr int ExclusiveElsewhere = 3356;   // opened exclusively by another user
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int NotValidPassword = 3031;
constexpr int Corrupt = 3049;              // damaged, needs repair
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int UpdateWithoutEdit = 3020;
constexpr int CannotOpen = 3051;           // locked or read-only file, no permission
constexpr int RelatedRecordsExist = 3200;
constexpr int RelatedRecordRequired = 3201;
constexpr int DatabaseExists = 3204;
constexpr int ItemNotFound = 3265;         // field name not in the collection
constexpr int FieldRequired = 3314;
constexpr int ZeroLength = 3315;
constexpr int ValidationRule = 3317;       // CHECK failed: range or size
constexpr int NotDatabase = 3343;          // unrecognised database format
constexpr int Unknown = 3000;
constexpr int InvalidArgument = 3001;
constexpr int TableExists = 3010;
constexpr int ReadOnly = 3027;             // recordset or database cannot be updated
constexpr int NoTransaction = 3034;        // commit or rollback without BeginTrans
constexpr int DiskError = 3043;
constexpr int TooFewParameters = 3061;     // a name in the statement is no column or parameter
constexpr int InvalidBookmark = 3159;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int ObjectInvalid = 3420;        // operation on a closed database or recordset
// A CHECK constraint whose name starts with this prefix is a zero-length rule and fails with
// ZeroLength (e.g. "CONSTRAINT zl_Name CHECK (Name <> '')"); every other failing CHECK gives
// ValidationRule. SQLite gives a column's later CHECKs the name of the last CONSTRAINT clause
// before them, so write the zero-length rule last on its column or name the other CHECKs too.
inline constexpr const char* ZeroLengthPrefix = "zl_";
}  // namespace err

// One failure of the engine: its number, the library's own text, and the file or statement concerned.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& text, const QString& where = {});
    int number() const noexcept { return m_number; }
    QString text() const { return m_text; }
    QString where() const { return m_where; }

private:
    int m_number;
    QString m_text;
    QString m_where;
};

class Database;
class Recordset;
class Workspace;

namespace detail {
struct DatabaseImpl;
struct RecordsetImpl;
}

// Dates are stored as ISO-8601 text ("yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss").
QString toIsoText(const QDate& date);
QString toIsoText(const QDateTime& dateTime);
// The day of stored ISO text (its first ten characters); an invalid date for any other text.
QDate dateOfIsoText(const QString& stored);

// An open database file. Movable, not copyable; an empty Database is "none" and every
// operation on it throws. A recordset must not outlive its database.
class Database {
public:
    Database() noexcept;
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    bool IsOpen() const noexcept;
    explicit operator bool() const noexcept { return IsOpen(); }
    QString Name() const;  // the full path of the file
    void Close() noexcept;
    // The workspace that opened this database; none once closed.
    Workspace* Owner() const noexcept;

    // Runs one statement whole or not at all (the engine's fail-on-error option).
    void Execute(const QString& sql, const QVariantList& params = {});
    qint64 RecordsAffected() const;
    qint64 LastInsertRowId() const;
    QVariant Scalar(const QString& sql, const QVariantList& params = {});
    // The rows of a query of one table's columns keep only their ids, and read their values from
    // the table on first use; with `keepValues` they keep the values the query gives (an index
    // that covers the query then spares reading the table's rows at all).
    Recordset OpenRecordset(const QString& sql, const QVariantList& params = {}, bool keepValues = false);
    // A long list of one table's columns whose first column is a key: the rows keep their key, and
    // on first use read their other fields by it through `index`, an index that begins with the key
    // and holds every field asked for (the table's rows, and anything stored in them before those
    // fields, are never read). Without that index the fields come from the table.
    Recordset OpenKeyedRecordset(const QString& sql, const QVariantList& params, const QString& index);

    // Changes whenever the file's contents may have changed since it was last taken: a write
    // through this connection (rolled back or not) or a commit through another.
    quint64 ContentStamp() const;

    QStringList TableNames() const;
    bool TableExists(const QString& table) const;
    // PRAGMA integrity_check and foreign_key_check both clean.
    bool CheckClean();

    // Long binary, streamed through the incremental blob API in chunks: memory stays bounded.
    qint64 BlobSize(const QString& table, const QString& column, qint64 rowid);
    void ReadBlob(const QString& table, const QString& column, qint64 rowid,
                  const std::function<void(const char* data, int size)>& sink, int chunk = 30000);
    // Sets the field to `size` bytes pulled from `source` (which fills up to the asked count and returns it).
    void WriteBlob(const QString& table, const QString& column, qint64 rowid, qint64 size,
                   const std::function<int(char* data, int size)>& source, int chunk = 30000);

    sqlite3* Handle() const noexcept;  // for measurements and the blob layer only

    // Waits for the check of the tables an open left for later (OpenDatabase's `checkLater`) and
    // throws what it met: Corrupt for damage, on every call once it has. Returns at once when no
    // check is left.
    void FinishCheck();
    // Runs `notify` once that check has ended, on a thread of the check (at once, here, when no
    // check is left); never once the database has closed. FinishCheck then says what it met.
    void WhenChecked(std::function<void()> notify);

private:
    friend class Workspace;
    friend class Recordset;
    enum class Keep { RowIds, Values, Key };
    Recordset open(const QString& sql, const QVariantList& params, Keep keep, const QString& index);
    explicit Database(std::unique_ptr<detail::DatabaseImpl> impl);
    std::unique_ptr<detail::DatabaseImpl> d;
};

// Rows of one query, materialised with the row ids of their base table, so that Edit, Update,
// AddNew and Delete write through to that table. Fields are found by name in any case; Null is
// an invalid QVariant.
class Recordset {
public:
    Recordset() noexcept;
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    bool BOF() const;
    bool EOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    int AbsolutePosition() const;  // -1 with no current record
    void SetAbsolutePosition(int position);
    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;  // bookmark of the row last added or changed by Update
    bool Updatable() const;           // false over a join, an aggregate or a compound query

    // Moves to the first row whose field equals the value (text compares without regard to case).
    bool FindFirst(const QString& field, const QVariant& value);
    bool FindFirst(const std::function<bool(const Recordset&)>& match);
    bool NoMatch() const;

    QStringList FieldNames() const;
    QVariant Field(const QString& name) const;
    QVariant operator[](const QString& name) const { return Field(name); }
    void SetField(const QString& name, const QVariant& value);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Close() noexcept;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::RecordsetImpl> impl);
    std::unique_ptr<detail::RecordsetImpl> d;
};

// What a repair recovered of one table.
struct TableRepair {
    QString table;
    qint64 known = 0;      // rows the damaged file showed it held (the table's own pages or its indexes)
    qint64 recovered = 0;  // rows in the new file
    qint64 partial = 0;    // of those, rows kept with a value that could not be read left empty
};

// What a repair recovered.
struct RepairReport {
    qint64 rowsRecovered = 0;  // rows in the new file
    qint64 rowsRefused = 0;    // rows read but refused by the table's rules
    qint64 rowsRemoved = 0;    // rows whose related row was lost and whose reference cannot be cleared
    bool complete = true;      // every row was read and kept as it was
    std::vector<TableRepair> tables;
};

// Holds every open database of the program; a transaction begun here begins on every open
// database, and one opened while it is pending begins at once. Transactions are never nested.
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Read-write and exclusive: a second opener fails at once with InUse.
    // A name without extension means name + ".mdb".
    // Failures: FileNotFound (no file); InUse (held by another connection or process); NotDatabase
    // (empty, shorter than one page, or plain unencrypted SQLite); Corrupt (not whole pages, pages
    // missing, damaged schema; damage further in shows as Corrupt when it is read);
    // NotValidPassword (the first page does not decrypt with the password: a wrong password, or a
    // damaged first page, which SQLCipher cannot tell apart); CannotOpen (no permission, read-only).
    // The pages of the tables named in `checkLater` (and of their indexes) are checked after the
    // open has returned, on a thread of their own, while the database is used: until that check
    // has ended a write through the database waits for it, and fails as Corrupt if it met damage;
    // FinishCheck() waits for it and says what it met. Reads do not wait.
    Database OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString& password,
                          const QStringList& checkLater = {});
    // Refuses an existing file; builds under a temporary name and renames on success.
    Database CreateDatabase(const QString& name, const QString& password);
    // Copies source into a new target (refused when it exists); the source stays as it was.
    void CompactDatabase(const QString& source, const QString& target, const QString& password);
    // Rebuilds a damaged file from every row that can still be read, keeping the original
    // beside it as ".bak"; throws unless the result opens and checks clean (integrity and
    // foreign keys). A missing file, a wrong password, a file in use or one from which no row
    // can be read is not repaired (Corrupt for the last) and stays as it was.
    RepairReport RepairDatabase(const QString& name, const QString& password);

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const noexcept;
    // Counts the transactions begun here: tells one pending transaction from a later one.
    quint64 TransactionNumber() const noexcept;
    // The file (its literal path) is open in one of this workspace's databases. Such a file is never opened by other
    // means in this process: closing any descriptor of it drops the engine's locks on it.
    bool Holds(const QString& name) const;

private:
    friend class Database;
    friend struct detail::DatabaseImpl;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Workspace 0 of the engine: the program's shared workspace.
Workspace& DefaultWorkspace();

// Adds ".mdb" to a name without extension.
QString databaseFileName(const QString& name);

// How a file's key is derived from its password. Programs keep Standard, the library's own count;
// a test program takes Fastest, the fewest iterations the library allows, for its throwaway files.
// A file opens only with the derivation it was made with.
enum class KeyDerivation { Standard, Fastest };
void setKeyDerivation(KeyDerivation derivation) noexcept;
KeyDerivation keyDerivation() noexcept;

}  // namespace dao
