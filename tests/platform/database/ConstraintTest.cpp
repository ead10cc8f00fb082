/*
 * Runs SQL statements against a small schema and checks the error number, text and row state that
 * come back. SetUp builds the schema anew for each test with one AddressBook row, '1', and one
 * picture, '000001', that refers to it, and the tests count on these two rows being there.
 * Failures travel as dao::Error: errorOf from the fixture turns them into a number, while one test
 * catches the error itself to look at its texts. The last two tests check the data afterwards, for
 * a cascaded key and for a group of statements that must be undone together.
 */
#include "DaoFixture.h"

using namespace dao;

namespace {

// A cut-down album: sizes, required and zero-length rules, 16-bit range, a named index and
// the relation with cascading update and restricted delete.
const char* const Schema[] = {
    "CREATE TABLE AddressBook ("
    " Cd TEXT NOT NULL COLLATE NOCASE CHECK (length(Cd) <= 6) CONSTRAINT zl_Cd CHECK (Cd <> ''),"
    " fName TEXT NOT NULL COLLATE NOCASE CONSTRAINT size_fName CHECK (length(fName) <= 50)"
    "   CONSTRAINT zl_fName CHECK (fName <> ''),"
    " CONSTRAINT PAddressBook PRIMARY KEY (Cd))",
    "CREATE TABLE Pictures ("
    " Cd TEXT NOT NULL COLLATE NOCASE CONSTRAINT pk_Pictures PRIMARY KEY CHECK (length(Cd) <= 6),"
    " Name TEXT COLLATE NOCASE CHECK (length(Name) <= 80),"
    " Patient_cd TEXT COLLATE NOCASE CONSTRAINT zl_Patient_cd CHECK (Patient_cd <> '')"
    "   CONSTRAINT fk_Pictures_AddressBook REFERENCES AddressBook (Cd) ON UPDATE CASCADE ON DELETE RESTRICT,"
    " Zoom INTEGER CHECK (Zoom BETWEEN -32768 AND 32767))",
    "CREATE INDEX idx_pictures_Pateint_cd ON Pictures (Patient_cd)",
};

class ConstraintTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = create("c.mdb");
        for (const char* sql : Schema)
            db.Execute(sql);
        // The parent row has to come first: the picture below names '1' as its Patient_cd, and the
        // relation refuses a value without a match in AddressBook.
        db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES ('1', 'Ann')");
        db.Execute("INSERT INTO Pictures (Cd, Patient_cd) VALUES ('000001', '1')");
    }
    Database db;
};

}  // namespace

TEST_F(ConstraintTest, FailuresMapToEngineNumbers)
{
    struct Case {
        const char* sql;
        QVariantList params;
        int expected;
    };
    // The cases share one database, and each is refused, so '2' can be used again and again
    // without becoming a duplicate. Two kinds of number come from CHECK rules: an empty string
    // breaks a zl_ constraint and gives ZeroLength, while 81 characters against 80, 7 against 6,
    // or 40000 against 32767 give ValidationRule.
    const Case cases[] = {
        {"INSERT INTO AddressBook (Cd, fName) VALUES (?, 'x')", {"1"}, err::DuplicateKey},
        {"INSERT INTO Pictures (Cd) VALUES (?)", {"000001"}, err::DuplicateKey},
        {"INSERT INTO AddressBook (Cd, fName) VALUES ('2', ?)", {QVariant()}, err::FieldRequired},
        {"INSERT INTO AddressBook (Cd, fName) VALUES ('2', ?)", {""}, err::ZeroLength},
        {"INSERT INTO Pictures (Cd, Patient_cd) VALUES ('2', ?)", {""}, err::ZeroLength},
        {"INSERT INTO Pictures (Cd, Name) VALUES ('2', ?)", {QString(81, u'n')}, err::ValidationRule},
        {"INSERT INTO AddressBook (Cd, fName) VALUES (?, 'x')", {"1234567"}, err::ValidationRule},
        {"INSERT INTO Pictures (Cd, Zoom) VALUES ('2', ?)", {40000}, err::ValidationRule},
        {"INSERT INTO Pictures (Cd, Patient_cd) VALUES ('2', ?)", {"nobody"}, err::RelatedRecordRequired},
        {"UPDATE Pictures SET Patient_cd = ? WHERE Cd = '000001'", {"nobody"}, err::RelatedRecordRequired},
        {"DELETE FROM AddressBook WHERE Cd = ?", {"1"}, err::RelatedRecordsExist},
        {"SELECT * FROM NoSuchTable", {}, err::TableNotFound},
        {"SELEKT 1", {}, err::SyntaxError},
        {"CREATE TABLE Pictures (x)", {}, err::TableExists},
    };
    for (const Case& c : cases) {
        // errorOf returns 0 for a statement that goes through, so a rule that is no longer
        // enforced fails here as well.
        EXPECT_EQ(errorOf([&] { db.Execute(c.sql, c.params); }), c.expected) << c.sql;
    }
    // The boundaries themselves are accepted.
    db.Execute("INSERT INTO Pictures (Cd, Name, Zoom, Patient_cd) VALUES ('2', ?, -32768, NULL)", {QString(80, u'n')});
    // Six characters is the longest Cd allowed. No expectation is needed, since an Error thrown
    // here would end the test as failed.
    db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES ('123456', 'x')");
}

TEST_F(ConstraintTest, ErrorCarriesLibraryTextAndStatement)
{
    try {
        db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES ('1', 'x')");
        // Without this an insert that was wrongly accepted would let the test pass; FAIL leaves
        // the test at once and is not caught below.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
        EXPECT_TRUE(e.text().contains("UNIQUE constraint failed")) << e.text().toStdString();
        EXPECT_TRUE(e.where().startsWith("INSERT INTO AddressBook"));
    }
}

TEST_F(ConstraintTest, ChangedKeyCascadesIntoPagesAndCaseDoesNotMatter)
{
    db.Execute("UPDATE AddressBook SET Cd = '9' WHERE Cd = '1'");
    // No WHERE is needed, as SetUp made a single picture. Its Patient_cd was '1' and must have
    // followed the parent to '9'.
    EXPECT_EQ(db.Scalar("SELECT Patient_cd FROM Pictures").toString(), "9");
    // Table and column names are written in another case than in the schema. The next line tests
    // values instead: 'ANN' finds 'Ann' through the NOCASE collation of fName.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM pictures WHERE name IS NULL AND CD = '000001'").toInt(), 1);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook WHERE fName = 'ANN'").toInt(), 1);
}

TEST_F(ConstraintTest, SeveralStatementsRunWholeOrNotAtAll)
{
    // The parameters are dealt out over the statements in order: "5" goes to the first and "1" to
    // the second, which collides with the row from SetUp. The first insert must then be undone
    // too, so the count stays 1.
    EXPECT_EQ(errorOf([&] {
                  db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES (?, 'x'); "
                             "INSERT INTO AddressBook (Cd, fName) VALUES (?, 'y');",
                             {"5", "1"});
              }),
              err::DuplicateKey);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM AddressBook").toInt(), 1);
    // The first statement takes one parameter and the second takes two. Key '5' is free again only
    // because the failed group above left nothing behind.
    db.Execute("INSERT INTO AddressBook (Cd, fName) VALUES (?, 'x'); UPDATE AddressBook SET fName = ? WHERE Cd = ?;",
               {"5", "z", "1"});
    EXPECT_EQ(db.Scalar("SELECT fName FROM AddressBook WHERE Cd = '1'").toString(), "z");
    // One inserted row plus one updated row: the count covers the whole group, not just its last
    // statement.
    EXPECT_EQ(db.RecordsAffected(), 2);
}
