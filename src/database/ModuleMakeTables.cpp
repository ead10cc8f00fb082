/*
 * Builds the SQL for the tables of album and main databases and runs it on an open database or on
 * a file opened for the purpose. Column lists pass through createTable and columnSql into CREATE
 * TABLE statements; each statement list keeps its indexes and reserved row behind the table they
 * need. The table makers run these lists and turn an exception into false, while
 * Make_Main_Database_Tables and Restore_Lost_Rows let it through to the caller. Create_Database
 * runs the five makers on one connection to a temporary file, then renames it. AddressBook has to
 * come before Pictures, which refers to it.
 */
#include "database/ModuleMakeTables.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "core/FileOperations.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "database/MainDatabase.h"
#include "database/ModuleDBMaintenance.h"
#include "platform/database/Dao.h"
#include "platform/ui/Events.h"

namespace {

enum class Type { Text, Integer, Long, Single, Date, LongBinary };

// Filled by position: {"title", Type::Text, 20, false, true} is an optional text of up to 20
// characters that accepts ''. The name goes into the SQL unquoted, so it must be a plain
// identifier.
struct ColumnSpec {
    const char* name;
    Type type;
    // Needed for every text column: left at 0, the rule becomes length <= 0 and refuses any text
    // but the empty one.
    int size = 0;             // characters, for text
    bool required = false;    // NOT NULL
    bool emptyText = false;   // the zero-length text is allowed
};

// Each rule is a named constraint, so a refusal names its column: "zl_" marks the zero-length
// rule (the engine reports it as such), "vr_" the size, range or type rule.
QString columnSql(const ColumnSpec& c, bool key)
{
    const QString n = QString::fromLatin1(c.name);
    // The rules below let NULL pass, so this clause alone refuses it.
    const QString notNull = c.required ? QStringLiteral(" NOT NULL") : QString();
    // An INTEGER key would be the row number, which fills in a Null key instead of refusing it.
    const QString integerType = key ? QStringLiteral(" INT") : QStringLiteral(" INTEGER");
    // test.arg(n) puts the column name into the test first; the outer call then fills both markers
    // in one pass and does not scan the inserted test again. For Page this gives CONSTRAINT
    // vr_Page CHECK (Page IS NULL OR (...)).
    auto rule = [&n](const QString& test) {
        return QStringLiteral(" CONSTRAINT vr_%1 CHECK (%1 IS NULL OR (%2))").arg(n, test.arg(n));
    };
    switch (c.type) {
    case Type::Text: {
        // An empty text satisfies the size rule, so it needs this one to be refused. NULL still
        // passes, because NULL <> '' is NULL and a CHECK fails only on a false result.
        const QString zeroLength = c.emptyText ? QString() : QStringLiteral(" CONSTRAINT zl_%1 CHECK (%1 <> '')").arg(n);
        // NOCASE also governs keys and references on the column: 'blank' clashes with 'Blank' as a
        // Cd.
        return QStringLiteral("%1 TEXT COLLATE NOCASE%2%3%4")
            .arg(n, notNull, rule(QStringLiteral("typeof(%1) = 'text' AND length(%1) <= ") + QString::number(c.size)),
                 zeroLength);
    }
    // The engine checks a value before it converts it to the column's type: a whole number may
    // still arrive as a real, and a real as an integer.
    case Type::Integer:
        // 12.0 equals its cast and passes, 12.5 is cast to 12 and fails, 32768 fails on the range.
        return n + integerType + notNull
               + rule(QStringLiteral("typeof(%1) IN ('integer', 'real') AND %1 = CAST(%1 AS INTEGER) "
                                     "AND %1 BETWEEN -32768 AND 32767"));
    case Type::Long:
        return n + integerType + notNull
               + rule(QStringLiteral("typeof(%1) IN ('integer', 'real') AND %1 = CAST(%1 AS INTEGER) "
                                     "AND %1 BETWEEN -2147483648 AND 2147483647"));
    // The bounds are the largest finite 32-bit float, so 1e39 is refused. REAL holds 8 bytes: the
    // range is limited, not the precision.
    case Type::Single:
        return n + QStringLiteral(" REAL") + notNull
               + rule(QStringLiteral("typeof(%1) IN ('integer', 'real') "
                                     "AND %1 BETWEEN -3.4028234663852886e38 AND 3.4028234663852886e38"));
    // '2023-02-30' becomes a day number that reads back as '2023-03-02', so it differs and is
    // refused. Text that is no date gives NULL; IS turns that into false, whereas = would give
    // NULL and let the CHECK pass. In '2024-05-06T10:30' the time test sees '10:30'.
    case Type::Date:
        // ISO text: a real calendar day (it survives the round trip through a day number),
        // optionally followed by a time of day.
        return n + QStringLiteral(" DATE") + notNull
               + rule(QStringLiteral("typeof(%1) = 'text' AND date(julianday(substr(%1, 1, 10))) IS substr(%1, 1, 10) "
                                     "AND (length(%1) = 10 OR (substr(%1, 11, 1) IN ('T', ' ') "
                                     "AND time(substr(%1, 12)) IS NOT NULL))"));
    case Type::LongBinary:
        return n + QStringLiteral(" BLOB") + notNull;
    }
    // A Type without a case ends here with an empty definition, which would leave a gap between
    // commas in the CREATE TABLE. A new value needs its own case above.
    return {};
}

// Columns come first and table constraints after them, as the engine's grammar demands.
QString createTable(const QString& table, std::initializer_list<ColumnSpec> columns, const QStringList& constraints)
{
    QStringList parts;
    for (const ColumnSpec& c : columns) {
        const QString keyClause = QStringLiteral("PRIMARY KEY (%1)").arg(QLatin1String(c.name));
        // The key is recognised by the end of the constraint's text, so a constraint must close
        // with exactly "PRIMARY KEY (property_cd)", same spacing and case, for that column to get
        // INT.
        const bool key = std::any_of(constraints.begin(), constraints.end(),
                                     [&keyClause](const QString& k) { return k.endsWith(keyClause); });
        parts << columnSql(c, key);
    }
    parts << constraints;
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table, parts.join(QStringLiteral(",\n  ")));
}

// Lists pages without reading their images: a page row keeps its image before its title, so a
// list read from the table itself would pass over every image.
QString pageListIndexSql()
{
    // Holds every column of Pictures except Picture_Tiff, so a list of the others can be answered
    // from the index alone. A column added to the list must be added here too. IF NOT EXISTS lets
    // the statement serve new and existing albums.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Pictures_List ON Pictures (Cd, Name, picture_Date, Patient_cd, Remarks)");
}

// Expects a table without these keys: a property_cd already present breaks the primary key and the
// exception goes to the caller. Values are bound, but the table name is pasted into the SQL.
void insertDefaultProperties(dao::Database& db, const QString& table)
{
    for (const PropertyRow& row : Property_Rows())
        db.Execute(QStringLiteral("INSERT INTO %1 (property_cd, property_name, value_long, value_string, value_single) "
                                  "VALUES (?, ?, ?, ?, 0.0)")
                       .arg(table),
                   {row.property_cd, QString::fromLatin1(row.property_name), row.value_long,
                    QString::fromLatin1(row.value_string)});
}

// Stops at the first statement that throws. It opens no transaction, so the statements before it
// keep their effect.
bool runAll(dao::Database& db, const QStringList& statements)
{
    try {
        for (const QString& sql : statements)
            db.Execute(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a maker on the file, opened exclusively; the file closes when it returns.
bool onFile(const QString& folder, const QString& fileName, const QString& password,
            bool (*maker)(dao::Database&))
{
    dao::Database db;
    // Open_Database shows its own message for a failure, so false is passed on without another.
    if (!Open_Database(folder, fileName, password, db))
        return false;
    return maker(db);
}

}  // namespace

// The name is a parameter because albums and main databases spell it differently. property_name
// may be NULL, which Restore_Lost_Rows takes as the sign of a row whose values were lost.
QStringList Application_Property_Statements(const QString& tableName)
{
    return {createTable(tableName,
                        {{"property_cd", Type::Long, 0, true},
                         {"property_name", Type::Text, 50},
                         {"value_long", Type::Long},
                         {"value_string", Type::Text, 250, false, true},
                         {"value_single", Type::Single}},
                        {QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY (property_cd)")})};
}

// Columns without the last flag, such as Company, State and URL, refuse '' but accept NULL, so an
// empty entry must be written there as NULL. City or Zip take either. fName must hold at least one
// character.
QStringList AddressBook_Statements()
{
    return {createTable(QStringLiteral("AddressBook"),
                        {{"Cd", Type::Text, 6, true},
                         {"title", Type::Text, 20, false, true},
                         {"fName", Type::Text, 50, true},
                         {"lName", Type::Text, 50, false, true},
                         {"Company", Type::Text, 50},
                         {"address", Type::Text, 100, false, true},
                         {"address2", Type::Text, 100, false, true},
                         {"City", Type::Text, 50, false, true},
                         {"Zip", Type::Text, 12, false, true},
                         {"Country", Type::Text, 50, false, true},
                         {"State", Type::Text, 50},
                         {"BirthDay", Type::Date},
                         {"Anniversary", Type::Date},
                         {"ReminderDays", Type::Integer},
                         {"URL", Type::Text, 50},
                         {"tel_residence", Type::Text, 30, false, true},
                         {"fax_residence", Type::Text, 30, false, true},
                         {"tel_office", Type::Text, 30, false, true},
                         {"fax_office", Type::Text, 30, false, true},
                         {"Email", Type::Text, 50, false, true},
                         {"Mobile", Type::Text, 30, false, true},
                         {"remarks", Type::Text, 250, false, true}},
                        {QStringLiteral("CONSTRAINT PAddressBook PRIMARY KEY (Cd)")})};
}

// Patient_cd may be NULL, and a NULL is not checked against AddressBook; that is how the reserved
// 'Blank' row goes in while there are no contacts. A changed contact Cd is carried into its pages.
QStringList Pictures_Statements()
{
    return {createTable(QStringLiteral("Pictures"),
                        {{"Cd", Type::Text, 6, true},
                         {"Picture_Tiff", Type::LongBinary},
                         {"Name", Type::Text, 80, false, true},
                         {"picture_Date", Type::Date},
                         {"Patient_cd", Type::Text, 6},
                         {"Remarks", Type::Text, 250, false, true}},
                        {QStringLiteral("CONSTRAINT pk_Pictures PRIMARY KEY (Cd)"),
                         // Checked at once: a contact that a page names cannot be deleted.
                         QStringLiteral("CONSTRAINT fk_Pictures_AddressBook FOREIGN KEY (Patient_cd) "
                                        "REFERENCES AddressBook (Cd) ON UPDATE CASCADE ON DELETE NO ACTION")}),
            QStringLiteral("CREATE INDEX idx_pictures_Pateint_cd ON Pictures (Patient_cd)"),
            pageListIndexSql(),
            QStringLiteral("INSERT INTO Pictures (Cd, Name) VALUES ('Blank', 'ZZZZZZZZZZZZZZ')")};
}

// Picture_cd names a row of Pictures, but without a foreign key, so the engine accepts a picture
// whose page is gone. Restore_Lost_Rows looks for such rows. The reserved row leaves Picture_cd
// NULL and is passed over there.
QStringList Pictures_Orignal_Statements()
{
    return {createTable(QStringLiteral("Pictures_Orignal"),
                        {{"Cd", Type::Text, 6, true},
                         {"Picture", Type::LongBinary},
                         {"Picture_cd", Type::Text, 6},
                         {"Page", Type::Long},
                         {"sourceFile", Type::Text, 180},
                         {"title", Type::Text, 100},
                         {"remarks", Type::Text, 250},
                         {"picDate", Type::Date}},
                        {QStringLiteral("CONSTRAINT pk_Pictures_Orignal PRIMARY KEY (Cd)")}),
            QStringLiteral("CREATE INDEX idx_Pictures_Orignal_Picture_cd ON Pictures_Orignal (Picture_cd)"),
            QStringLiteral("INSERT INTO Pictures_Orignal (Cd, Page) VALUES ('Blank', 1)")};
}

// Picture_cd is itself the key, so a page has at most one row here. DocType is required, which is
// why the reserved row sets it.
QStringList WriteUp_Statements()
{
    return {createTable(QStringLiteral("WriteUp"),
                        {{"writeUp", Type::LongBinary},
                         {"Picture_cd", Type::Text, 6, true},
                         {"DocType", Type::Long, 0, true},
                         {"SourceFile", Type::Text, 50}},
                        {QStringLiteral("CONSTRAINT pk_WriteUp PRIMARY KEY (Picture_cd)")}),
            QStringLiteral("INSERT INTO WriteUp (Picture_cd, DocType) VALUES ('Blank', 1)")};
}

// The names must stay as the statement lists above spell them.
QStringList Album_Page_Tables()
{
    return {QStringLiteral("Pictures"), QStringLiteral("Pictures_Orignal"), QStringLiteral("WriteUp")};
}

// An index that already exists counts as success; a missing Pictures table gives false.
bool Ensure_Page_List_Index(dao::Database& album)
{
    return runAll(album, {pageListIndexSql()});
}

// Opens no transaction, so changes made before an exception stay unless the caller holds one. A
// second run finds nothing left to restore and returns zeros.
RestoredRows Restore_Lost_Rows(dao::Database& db)
{
    RestoredRows restored;
    QString table;
    // Compared without case to find either spelling; the stored one is then used in the
    // statements.
    for (const QString& name : db.TableNames())
        if (name.compare(QLatin1String("Application_Property"), Qt::CaseInsensitive) == 0)
            table = name;
    if (table.isEmpty()) {
        table = QStringLiteral("Application_Property");
        for (const QString& sql : Application_Property_Statements(table))
            db.Execute(sql);
    }
    // For a row with its key alone, the DELETE frees the key, the count is 0 and the default goes
    // in, counted once. A row with a name is kept with its values.
    for (const PropertyRow& row : Property_Rows()) {
        // A row whose values were lost (its key alone came back) takes the defaults as well.
        db.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE property_cd = ? AND property_name IS NULL").arg(table), {row.property_cd});
        if (db.Scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE property_cd = ?").arg(table), {row.property_cd}).toInt())
            continue;
        db.Execute(QStringLiteral("INSERT INTO \"%1\" (property_cd, property_name, value_long, value_string, value_single) "
                                  "VALUES (?, ?, ?, ?, 0.0)")
                       .arg(table),
                   {row.property_cd, QString::fromLatin1(row.property_name), row.value_long,
                    QString::fromLatin1(row.value_string)});
        ++restored.properties;
    }
    // A main database has neither table and keeps pages at 0.
    if (db.TableExists(QStringLiteral("Pictures")) && db.TableExists(QStringLiteral("Pictures_Orignal"))) {
        // DISTINCT because pictures can share a page: three pictures naming the lost page '000012'
        // give one new row, so pages is 1. The new row has only its Cd; its other columns are
        // NULL.
        db.Execute(QStringLiteral("INSERT INTO Pictures (Cd) SELECT DISTINCT o.Picture_cd FROM Pictures_Orignal o "
                                  "WHERE o.Picture_cd IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Pictures p WHERE p.Cd = o.Picture_cd)"));
        // Read before any other statement runs, since it belongs to the last one.
        restored.pages = int(db.RecordsAffected());
    }
    return restored;
}

// When the defaults fail, the table remains, so a second call on the same database fails at CREATE
// TABLE.
bool Make_Table_Application_Property(dao::Database& db)
{
    if (!runAll(db, Application_Property_Statements(QStringLiteral("Application_Property"))))
        return false;
    try {
        insertDefaultProperties(db, QStringLiteral("Application_Property"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Make_Table_AddressBook(dao::Database& db) { return runAll(db, AddressBook_Statements()); }
bool Make_Table_Pictures(dao::Database& db) { return runAll(db, Pictures_Statements()); }
bool Make_Table_Pictures_Orignal(dao::Database& db) { return runAll(db, Pictures_Orignal_Statements()); }
bool Make_Table_WriteUp(dao::Database& db) { return runAll(db, WriteUp_Statements()); }

bool Make_Table_Application_Property(const QString& folder, const QString& fileName, const QString& password)
{
    // The parameter type of onFile picks the overload that takes an open database.
    return onFile(folder, fileName, password, &Make_Table_Application_Property);
}

bool Make_Table_AddressBook(const QString& folder, const QString& fileName, const QString& password)
{
    return onFile(folder, fileName, password, &Make_Table_AddressBook);
}

bool Make_Table_Pictures(const QString& folder, const QString& fileName, const QString& password)
{
    return onFile(folder, fileName, password, &Make_Table_Pictures);
}

bool Make_Table_Pictures_Orignal(const QString& folder, const QString& fileName, const QString& password)
{
    return onFile(folder, fileName, password, &Make_Table_Pictures_Orignal);
}

bool Make_Table_WriteUp(const QString& folder, const QString& fileName, const QString& password)
{
    return onFile(folder, fileName, password, &Make_Table_WriteUp);
}

// A main database gets properties and contacts but no page tables. Nothing is caught here, so a
// failure reaches the caller as an exception.
void Make_Main_Database_Tables(dao::Database& db)
{
    for (const QString& sql : Application_Property_Statements(QStringLiteral("application_property")))
        db.Execute(sql);
    insertDefaultProperties(db, QStringLiteral("application_property"));
    for (const QString& sql : AddressBook_Statements())
        db.Execute(sql);
}

// The extension comes without its dot: "Trip" and "mdb" give Trip.mdb. A refused name, a taken
// name or a pending transaction returns false before any file or message appears.
bool Create_Database(const QString& albumName, const QString& extension, const QString& folder,
                     const QString& password)
{
    if (!Is_Plain_File_Name(albumName) || !Is_Plain_File_Name(extension))
        return false;
    const QString fileName = albumName + u'.' + extension;
    const QString target = QDir(folder).filePath(fileName);
    // exists() follows a link and reports false when its destination is missing, so the link
    // itself is tested as well.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;  // never replaced: the caller picks another name
    // A new file joins a pending transaction of the workspace and would lose its tables when it
    // closes before that transaction ends.
    if (dao::DefaultWorkspace().InTransaction())
        return false;
    ui::DoEvents();

    // Built under a hidden name that the album list never shows, renamed when complete.
    const QString tempName = QStringLiteral(".%1.creating-%2").arg(fileName, QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString temp = QDir(folder).filePath(tempName);
    auto discard = [&temp] { QFile::remove(temp); };
    try {
        Msg_Box(Path_Message(QStringLiteral("Creating New Database At: "), target), 64, QStringLiteral("CREATE DATABASE"), 0, true);
        HourglassPointer hourglass;
        // Declared outside the inner block to outlive db, whose end closes the file before it is
        // renamed.
        bool made = false;
        {
            // One open for all five makers: each open derives the key again, which is slow.
            dao::Database db = dao::DefaultWorkspace().CreateDatabase(temp, password);
            // The first failure skips the remaining makers.
            made = Make_Table_Application_Property(db) && Make_Table_AddressBook(db) && Make_Table_Pictures(db)
                   && Make_Table_Pictures_Orignal(db) && Make_Table_WriteUp(db);
        }
        if (!made || !Rename_File(temp, target)) {
            discard();
            return false;
        }
        ui::DoEvents();
    } catch (const std::exception&) {
        // db was already destroyed on the way here, so the temporary file is closed when it is
        // removed.
        discard();
        return false;
    }
    Msg_Box(QStringLiteral("New Database Created!"), 64, QStringLiteral("CREATE DATABASE"), 0, true);
    ui::DoEvents();
    return true;
}
