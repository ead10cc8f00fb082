/*
 * Pins down the tables that a new album and a new main database are created with. One group of
 * tests reads SQLite's own catalogue for names, column order, types and constraint text. Another
 * runs single INSERT statements and compares the resulting error number with the expected one, so
 * the rules are shown to hold in the database itself and not only in the code above it. The rest
 * compares the rows present from the start, the relation between contacts and pages, and the
 * password check on opening.
 */
#include "AlbumFixture.h"

#include <QDate>

#include "database/MainDatabase.h"

namespace {

// GoogleTest builds a new fixture for each test, and SetUp makes and opens a new album in it.
// Tests can therefore insert the same keys, such as '1' or '000001', without meeting rows of
// another test.
class Schema : public AlbumTest {
protected:
    void SetUp() override
    {
        makeAlbum("Holidays");
        db = open("Holidays.mdb");
    }

    QStringList columns(const QString& table)
    {
        QStringList out;
        auto rs = db.OpenRecordset(QString("PRAGMA table_info(%1)").arg(table));
        for (; !rs.EOF(); rs.MoveNext())
            out << rs["name"].toString() + ":" + rs["type"].toString();
        return out;
    }

    // The inner query sorts before the names are joined, so the result can be compared as a list.
    // Names that begin with "sqlite_" are left out, since SQLite creates such entries itself, for
    // instance the automatic indexes behind text primary keys.
    QStringList namesOf(const QString& type)
    {
        const QString names = db.Scalar("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                        "WHERE type = ? AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name)",
                                        {type})
                                  .toString();
        // Joining no rows gives Null, which reads as an empty string. Splitting that would produce
        // a list with one empty name, so a type without entries has to be caught first.
        return names.isEmpty() ? QStringList() : names.split(',');
    }

    // SQLite keeps the text of the CREATE statement, and this is where constraint names can be
    // read.
    QString tableSql(const QString& table)
    {
        return db.Scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).toString();
    }

    // Returns 0 when the statement is accepted, otherwise the error number that the database layer
    // raised.
    int errorOfInsert(const QString& sql, const QVariantList& params = {})
    {
        return errorOf([&] { db.Execute(sql, params); });
    }

    dao::Database db;
};

}  // namespace

// The spelling of "Orignal" and "Pateint" is part of the schema. Queries and these lists must use
// it as it stands.
TEST_F(Schema, HoldsTheFiveTablesAndNoStoredQuery)
{
    EXPECT_EQ(namesOf("table"),
              QStringList({"AddressBook", "Application_Property", "Pictures", "Pictures_Orignal", "WriteUp"}));
    EXPECT_TRUE(namesOf("view").isEmpty());
    EXPECT_TRUE(namesOf("trigger").isEmpty());
    EXPECT_EQ(namesOf("index"), QStringList({"idx_Pictures_List", "idx_Pictures_Orignal_Picture_cd", "idx_pictures_Pateint_cd"}));
}

// The type INT of property_cd differs from INTEGER on purpose of behaviour: in SQLite a single
// INTEGER primary key becomes the rowid and is filled in when omitted. With INT the number must be
// given, which the case "property without a number" relies on. A column added in the middle of a
// table also fails here, as the order is compared.
TEST_F(Schema, ColumnsInCreationOrderWithTheirTypes)
{
    EXPECT_EQ(columns("Application_Property"),
              QStringList({"property_cd:INT", "property_name:TEXT", "value_long:INTEGER", "value_string:TEXT",
                           "value_single:REAL"}));
    EXPECT_EQ(columns("Pictures"), QStringList({"Cd:TEXT", "Picture_Tiff:BLOB", "Name:TEXT", "picture_Date:DATE",
                                                "Patient_cd:TEXT", "Remarks:TEXT"}));
    EXPECT_EQ(columns("Pictures_Orignal"),
              QStringList({"Cd:TEXT", "Picture:BLOB", "Picture_cd:TEXT", "Page:INTEGER", "sourceFile:TEXT",
                           "title:TEXT", "remarks:TEXT", "picDate:DATE"}));
    EXPECT_EQ(columns("WriteUp"),
              QStringList({"writeUp:BLOB", "Picture_cd:TEXT", "DocType:INTEGER", "SourceFile:TEXT"}));
    EXPECT_EQ(columns("AddressBook"),
              QStringList({"Cd:TEXT", "title:TEXT", "fName:TEXT", "lName:TEXT", "Company:TEXT", "address:TEXT",
                           "address2:TEXT", "City:TEXT", "Zip:TEXT", "Country:TEXT", "State:TEXT", "BirthDay:DATE",
                           "Anniversary:DATE", "ReminderDays:INTEGER", "URL:TEXT", "tel_residence:TEXT",
                           "fax_residence:TEXT", "tel_office:TEXT", "fax_office:TEXT", "Email:TEXT", "Mobile:TEXT",
                           "remarks:TEXT"}));
}

// These are plain, case-sensitive text searches in the stored CREATE statements, so even a changed
// space or letter case in the definition makes them fail.
TEST_F(Schema, KeysAndTheRelationCarryTheirNames)
{
    EXPECT_TRUE(tableSql("Application_Property").contains("CONSTRAINT PrimaryKey PRIMARY KEY (property_cd)"));
    EXPECT_TRUE(tableSql("AddressBook").contains("CONSTRAINT PAddressBook PRIMARY KEY (Cd)"));
    EXPECT_TRUE(tableSql("Pictures").contains("CONSTRAINT pk_Pictures PRIMARY KEY (Cd)"));
    EXPECT_TRUE(tableSql("Pictures").contains("CONSTRAINT fk_Pictures_AddressBook FOREIGN KEY (Patient_cd)"));
    EXPECT_TRUE(tableSql("Pictures_Orignal").contains("CONSTRAINT pk_Pictures_Orignal PRIMARY KEY (Cd)"));
    EXPECT_TRUE(tableSql("WriteUp").contains("CONSTRAINT pk_WriteUp PRIMARY KEY (Picture_cd)"));
}

// Three tables start with one row under the key "Blank". Together the checks cover every column of
// these rows: what has no value must be Null and not empty text, which several of the columns
// would refuse anyway. Code that counts or lists pages has to allow for this row.
TEST_F(Schema, ReservedRowsAndNoContacts)
{
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook").toInt(), 0);
    auto page = db.OpenRecordset("SELECT * FROM Pictures");
    ASSERT_EQ(page.RecordCount(), 1);
    EXPECT_EQ(page["Cd"].toString(), "Blank");
    EXPECT_EQ(page["Name"].toString(), "ZZZZZZZZZZZZZZ");
    for (const char* column : {"Picture_Tiff", "picture_Date", "Patient_cd", "Remarks"})
        EXPECT_TRUE(page[column].isNull()) << column;
    auto picture = db.OpenRecordset("SELECT * FROM Pictures_Orignal");
    ASSERT_EQ(picture.RecordCount(), 1);
    EXPECT_EQ(picture["Cd"].toString(), "Blank");
    EXPECT_EQ(picture["Page"].toInt(), 1);
    for (const char* column : {"Picture", "Picture_cd", "sourceFile", "title", "remarks", "picDate"})
        EXPECT_TRUE(picture[column].isNull()) << column;
    auto writeUp = db.OpenRecordset("SELECT * FROM WriteUp");
    ASSERT_EQ(writeUp.RecordCount(), 1);
    EXPECT_EQ(writeUp["Picture_cd"].toString(), "Blank");
    EXPECT_EQ(writeUp["DocType"].toInt(), 1);
    EXPECT_TRUE(writeUp["writeUp"].isNull());
    EXPECT_TRUE(writeUp["SourceFile"].isNull());
}

// The first text names the case in failure output, the second is the complete statement to run.
struct RuleCase {
    const char* what;
    const char* sql;
    int error;  // 0: accepted
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

// Joins the album fixture with the parameter, so each case runs its single statement against an
// untouched album.
class ColumnRules : public Schema, public ::testing::WithParamInterface<RuleCase> {};

// Each case expects one exact error number, so a row refused for the wrong reason also fails. A
// statement should break no more than one rule, or the outcome would depend on which one is
// checked first.
TEST_P(ColumnRules, TheEngineHoldsEveryColumnRule)
{
    EXPECT_EQ(errorOfInsert(GetParam().sql), GetParam().error) << GetParam().what;
}

// Many cases sit at the edge of a rule: 32767 days pass and 32768 do not, a title of 80 passes and
// one of 81 does not. The SQL call printf('%.81c', 'x') builds a text of 81 letters. 2147483648 is
// 2^31, one more than a signed 32-bit number holds. Whole reals count as integers, so 5.0 is taken
// and 5.5 refused. A page needs an existing contact, but a picture may name an unknown page,
// because no relation guards that column. Keys differing only in case collide, as 'BLANK' does
// with 'Blank'.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColumnRules,
    ::testing::Values(
        // AddressBook: Cd and fName required and never empty, other columns may be Null
        RuleCase{"contact with Cd and fName only", "INSERT INTO AddressBook (Cd, fName) VALUES ('1', 'Ann')", 0},
        RuleCase{"contact without fName", "INSERT INTO AddressBook (Cd) VALUES ('1')", dao::err::FieldRequired},
        RuleCase{"contact with empty fName", "INSERT INTO AddressBook (Cd, fName) VALUES ('1', '')", dao::err::ZeroLength},
        RuleCase{"contact without Cd", "INSERT INTO AddressBook (fName) VALUES ('Ann')", dao::err::FieldRequired},
        RuleCase{"contact key of 7", "INSERT INTO AddressBook (Cd, fName) VALUES ('1234567', 'Ann')", dao::err::ValidationRule},
        RuleCase{"empty lName allowed", "INSERT INTO AddressBook (Cd, fName, lName, title, remarks) VALUES ('1', 'A', '', '', '')", 0},
        RuleCase{"empty Company refused", "INSERT INTO AddressBook (Cd, fName, Company) VALUES ('1', 'A', '')", dao::err::ZeroLength},
        RuleCase{"empty State refused", "INSERT INTO AddressBook (Cd, fName, State) VALUES ('1', 'A', '')", dao::err::ZeroLength},
        RuleCase{"empty URL refused", "INSERT INTO AddressBook (Cd, fName, URL) VALUES ('1', 'A', '')", dao::err::ZeroLength},
        RuleCase{"reminder days 16-bit", "INSERT INTO AddressBook (Cd, fName, ReminderDays) VALUES ('1', 'A', 32767)", 0},
        RuleCase{"reminder days past 16-bit", "INSERT INTO AddressBook (Cd, fName, ReminderDays) VALUES ('1', 'A', 32768)", dao::err::ValidationRule},
        RuleCase{"birthday as ISO date", "INSERT INTO AddressBook (Cd, fName, BirthDay) VALUES ('1', 'A', '1970-02-28')", 0},
        RuleCase{"birthday not a day", "INSERT INTO AddressBook (Cd, fName, BirthDay) VALUES ('1', 'A', '1970-02-30')", dao::err::ValidationRule},
        RuleCase{"birthday as other text", "INSERT INTO AddressBook (Cd, fName, BirthDay) VALUES ('1', 'A', '02/28/1970')", dao::err::ValidationRule},
        RuleCase{"remarks of 251", "INSERT INTO AddressBook (Cd, fName, remarks) VALUES ('1', 'A', printf('%.251c', 'x'))", dao::err::ValidationRule},
        // Pictures
        RuleCase{"page with empty title and remarks", "INSERT INTO Pictures (Cd, Name, Remarks) VALUES ('000001', '', '')", 0},
        RuleCase{"page title of 80", "INSERT INTO Pictures (Cd, Name) VALUES ('000001', printf('%.80c', 'x'))", 0},
        RuleCase{"page title of 81", "INSERT INTO Pictures (Cd, Name) VALUES ('000001', printf('%.81c', 'x'))", dao::err::ValidationRule},
        RuleCase{"page with empty contact key", "INSERT INTO Pictures (Cd, Patient_cd) VALUES ('000001', '')", dao::err::ZeroLength},
        RuleCase{"page with unknown contact", "INSERT INTO Pictures (Cd, Patient_cd) VALUES ('000001', '9')", dao::err::RelatedRecordRequired},
        RuleCase{"second reserved page in other case", "INSERT INTO Pictures (Cd) VALUES ('BLANK')", dao::err::DuplicateKey},
        RuleCase{"page date with time", "INSERT INTO Pictures (Cd, picture_Date) VALUES ('000001', '2004-03-09T10:20:30')", 0},
        // Pictures_Orignal: no column takes the empty text
        RuleCase{"picture with empty title", "INSERT INTO Pictures_Orignal (Cd, title) VALUES ('1', '')", dao::err::ZeroLength},
        RuleCase{"picture with empty remarks", "INSERT INTO Pictures_Orignal (Cd, remarks) VALUES ('1', '')", dao::err::ZeroLength},
        RuleCase{"picture with empty source", "INSERT INTO Pictures_Orignal (Cd, sourceFile) VALUES ('1', '')", dao::err::ZeroLength},
        RuleCase{"picture with empty page key", "INSERT INTO Pictures_Orignal (Cd, Picture_cd) VALUES ('1', '')", dao::err::ZeroLength},
        RuleCase{"picture path of 181", "INSERT INTO Pictures_Orignal (Cd, sourceFile) VALUES ('1', printf('%.181c', 'x'))", dao::err::ValidationRule},
        RuleCase{"picture page past 32-bit", "INSERT INTO Pictures_Orignal (Cd, Page) VALUES ('1', 2147483648)", dao::err::ValidationRule},
        RuleCase{"picture page as text", "INSERT INTO Pictures_Orignal (Cd, Page) VALUES ('1', 'two')", dao::err::ValidationRule},
        RuleCase{"picture of an unknown page", "INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page) VALUES ('1', '000099', 1)", 0},
        // WriteUp
        RuleCase{"second attachment of a page", "INSERT INTO WriteUp (Picture_cd, DocType) VALUES ('blank', 0)", dao::err::DuplicateKey},
        RuleCase{"attachment without type", "INSERT INTO WriteUp (Picture_cd) VALUES ('000001')", dao::err::FieldRequired},
        RuleCase{"attachment with empty source", "INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000001', 1, '')", dao::err::ZeroLength},
        RuleCase{"attachment source of 51", "INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000001', 1, printf('%.51c', 'x'))", dao::err::ValidationRule},
        // Application_Property
        RuleCase{"property with a taken number", "INSERT INTO Application_Property (property_cd, property_name) VALUES (1, 'X')", dao::err::DuplicateKey},
        RuleCase{"property with a taken key", "INSERT INTO Application_Property (property_cd, property_name) VALUES (100, 'Back_Color')", 0},
        RuleCase{"property with an empty key", "INSERT INTO Application_Property (property_cd, property_name) VALUES (100, '')", dao::err::ZeroLength},
        RuleCase{"property value of 251", "INSERT INTO Application_Property (property_cd, value_string) VALUES (100, printf('%.251c', 'x'))", dao::err::ValidationRule},
        RuleCase{"property long as text", "INSERT INTO Application_Property (property_cd, value_long) VALUES (100, 'abc')", dao::err::ValidationRule},
        RuleCase{"property without a number", "INSERT INTO Application_Property (property_name) VALUES ('X')", dao::err::FieldRequired},
        RuleCase{"property long as a whole real", "INSERT INTO Application_Property (property_cd, value_long) VALUES (100.0, 5.0)", 0},
        RuleCase{"property long with a fraction", "INSERT INTO Application_Property (property_cd, value_long) VALUES (100, 5.5)", dao::err::ValidationRule},
        RuleCase{"reminder days as a whole real", "INSERT INTO AddressBook (Cd, fName, ReminderDays) VALUES ('1', 'A', 7.0)", 0},
        RuleCase{"property single as the integer 0", "INSERT INTO Application_Property (property_cd, value_single) VALUES (100, 0)", 0},
        RuleCase{"property single at its largest", "INSERT INTO Application_Property (property_cd, value_single) VALUES (100, -3.4e38)", 0},
        RuleCase{"property single past its range", "INSERT INTO Application_Property (property_cd, value_single) VALUES (100, 3.5e38)", dao::err::ValidationRule},
        RuleCase{"property single as text", "INSERT INTO Application_Property (property_cd, value_single) VALUES (100, '1.5')", dao::err::ValidationRule}));

// Renaming contact '7' to '8' must carry over to page '000001', whose Patient_cd then reads '8'.
// Deleting that contact is refused as long as the page refers to it, and the count of 1 confirms
// that it is still there.
TEST_F(Schema, TheRelationCascadesKeyChangesAndRestrictsDeletes)
{
    db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES ('7', 'Ann')");
    db.Execute("INSERT INTO Pictures (Cd, Patient_cd) VALUES ('000001', '7')");
    // A Null contact key is exempt from the relation, so a page can exist without a contact.
    db.Execute("INSERT INTO Pictures (Cd, Patient_cd) VALUES ('000002', NULL)");
    db.Execute("UPDATE AddressBook SET Cd = '8' WHERE Cd = '7'");
    EXPECT_EQ(db.Scalar("SELECT Patient_cd FROM Pictures WHERE Cd = '000001'").toString(), "8");
    EXPECT_EQ(errorOf([&] { db.Execute("DELETE FROM AddressBook WHERE Cd = '8'"); }), dao::err::RelatedRecordsExist);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook").toInt(), 1);
}

// The reserved page is stored as "Blank" and the key as "Back_Color", yet other spellings find
// them. Comparisons made in C++ are exact unless told otherwise, so a key found by SQL may still
// differ from the constant it is compared with.
TEST_F(Schema, TextComparesAndSortsWithoutRegardToCase)
{
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Pictures WHERE Cd = 'BLANK'").toInt(), 1);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property WHERE property_name = 'back_color'").toInt(), 1);
}

TEST_F(Schema, DefaultPropertiesAreThe73RowsWithTheirValues)
{
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property").toInt(), 73);
    // An equal count of distinct names shows that no key occurs twice among the defaults, although
    // the table itself would allow it.
    EXPECT_EQ(db.Scalar("SELECT count(DISTINCT property_name) FROM Application_Property").toInt(), 73);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property WHERE value_single = 0.0 "
                        "AND property_name IS NOT NULL AND value_long IS NOT NULL AND value_string IS NOT NULL")
                  .toInt(),
              73);
    // The numbers have gaps: of the nine asked for, 16, 34, 35 and 77 are absent. A property's
    // number can therefore not be derived from its position, and a new row must not assume that
    // the count of rows is the next free number.
    EXPECT_EQ(db.Scalar("SELECT group_concat(property_cd) FROM (SELECT property_cd FROM Application_Property "
                        "WHERE property_cd IN (15, 16, 17, 33, 34, 35, 36, 76, 77) ORDER BY property_cd)")
                  .toString(),
              "15,17,33,36,76");
    // A selection of the 73 rows, each with its key, number, long value and text. Both value
    // columns are listed even where a key uses one, since the unused one has a fixed filler too,
    // such as "blank" beside the colours.
    const struct {
        const char* key;
        int cd;
        qint64 valueLong;
        const char* valueString;
    } rows[] = {
        {"Back_Color", 1, -2147483644, "blank"},         {"Fore_Color", 2, -2147483641, "blank"},
        {"Text_Fore_Color_Browse_Mode", 10, -2147483640, "blank"},
        {"Date_Format", 15, 0, "mm/dd/yyyy"},            {"Client_fname", 17, 0, ""},
        {"Client_Check_Password", 32, 0, "false"},       {"Client_Password", 33, 0, ""},
        {"Detail_Hi", 36, 0, ""},                         {"EnableSoundFX", 39, 0, "true"},
        {"Currency", 40, 0, "$"},                         {"Thumb_Aspect_Ratio_Name", 43, 0, "Square"},
        {"Thumb_Bgcolor", 46, 12615808, ""},              {"Thumb_Caption_Color", 47, 0, ""},
        {"LineMover_Xcord", 53, 3050, ""},                {"Dir_Path", 60, 0, "c:\\"},
        {"MDI_Top", 62, -60, ""},                         {"MDI_Left", 63, -60, ""},
        {"MAX_RECORDS", 66, 500, ""},                     {"ScanFileType", 70, 6, ""},
        {"AlbumRequiresReadPWD", 73, 0, "False"},        {"AlbumRequiresWritePWD", 75, 0, "False"},
        {"AlbumTitle", 76, 0, ""},
    };
    for (const auto& r : rows) {
        auto rs = db.OpenRecordset("SELECT * FROM Application_Property WHERE property_name = ?", {r.key});
        // Stops before the fields are read, because a missing row leaves the recordset without a
        // current record.
        ASSERT_FALSE(rs.EOF()) << r.key;
        EXPECT_EQ(rs["property_cd"].toInt(), r.cd) << r.key;
        EXPECT_EQ(rs["value_long"].toLongLong(), r.valueLong) << r.key;
        // A Null also reads as an empty string, and Qt treats the two as equal, so this comparison
        // alone cannot tell them apart.
        EXPECT_EQ(rs["value_string"].toString(), QString(r.valueString)) << r.key;
        EXPECT_FALSE(rs["value_string"].isNull()) << r.key;  // empty text, not Null
    }
}

// SetUp has already opened the album, so it is closed first to make the password count on a new
// opening. Without a second argument the fixture's open uses the right password, and the 0 shows
// that the refused attempt did not keep the file from opening.
TEST_F(Schema, TheAlbumOpensOnlyWithTheDatabasePassword)
{
    db.Close();
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb", "wrong"); }), dao::err::NotValidPassword);
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb"); }), 0);
}

// Works on its own directory and workspace and leaves gdbMain alone, since the function fills
// whichever database it is given. Locals are destroyed in reverse order, so the database goes
// before the workspace and the directory that holds its file; keep the declarations in this order.
TEST(MainDatabaseTables, PropertiesWithEveryDefaultRowAndAnEmptyAddressBook)
{
    TempDir t;
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(t.path("Album.mdb"), "Test-Pass-1");
    Make_Main_Database_Tables(db);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM application_property").toInt(), 73);
    EXPECT_EQ(db.Scalar("SELECT value_long FROM application_property WHERE property_name = 'MDI_Width'").toInt(), 12120);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook").toInt(), 0);
    // Field names are available even from an empty result, so the 22 columns can be counted
    // without a contact. It is the same number that the album's AddressBook has.
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM AddressBook").FieldNames().size(), 22);
    EXPECT_TRUE(db.TableExists("application_property"));
    // Page tables belong to albums only; the main database shares just the properties and the
    // address book with them.
    EXPECT_FALSE(db.TableExists("Pictures"));
}
