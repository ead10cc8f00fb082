/*
 * Checks the functions and operators added to the engine's SQL, and how values are stored when
 * bound as parameters. The tests run small SELECT statements with parameters through Scalar on a
 * fresh database. VAL and LIKE are also called directly as basicVal and likeMatch, so that the C++
 * functions and their SQL forms are held to the same answers. The last test writes one row per
 * value type and reads the rows back in order.
 */
#include "DaoFixture.h"
#include "platform/database/SqlFunctions.h"

using namespace dao;

namespace {

class FunctionsTest : public DaoTest {
protected:
    void SetUp() override { db = create("f.mdb"); }
    QVariant eval(const char* sql, const QVariantList& params = {}) { return db.Scalar(sql, params); }
    Database db;
};

struct ValCase {
    const char* text;
    QVariant expected;  // qlonglong or double
};

}  // namespace

TEST_F(FunctionsTest, ValReadsTheNumberAtTheStartLikeBasic)
{
    // Blanks are skipped even between digits, and reading stops at the first character that cannot
    // continue the number. A point or an exponent makes the result a double, while "1E" has no
    // exponent digits and stays the integer 1. Hex values of up to four digits are read as signed
    // 16-bit: &HFFFF is 65535 - 65536 = -1, but &H10000 is 65536. Eight digits wrap at 32 bits:
    // &H80000004 is 2147483652 - 4294967296 = -2147483644.
    const ValCase cases[] = {
        {"", qlonglong(0)},
        {"abc", qlonglong(0)},
        {"H00000000", qlonglong(0)},
        {"$5", qlonglong(0)},
        {"  123", qlonglong(123)},
        {"\t\n42", qlonglong(42)},
        {" 1615 198th Street N.E.", qlonglong(1615198)},
        {"12abc", qlonglong(12)},
        {"1,000", qlonglong(1)},
        {"-5", qlonglong(-5)},
        {"- 5", qlonglong(-5)},
        {"+5", qlonglong(5)},
        {"--5", qlonglong(0)},
        {"-2147483644", qlonglong(-2147483644)},
        {"1.5", 1.5},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"1e3", 1000.0},
        {"1D2", 100.0},
        {"2.5E-1x", 0.25},
        {"1E", qlonglong(1)},
        {"&H10", qlonglong(16)},
        {"&hff", qlonglong(255)},
        {"&HFFFF", qlonglong(-1)},
        {"&H10000", qlonglong(65536)},
        {"&H80000004", qlonglong(-2147483644)},
        {"&O17", qlonglong(15)},
        {"&O8", qlonglong(0)},
    };
    for (const ValCase& c : cases) {
        const QVariant got = eval("SELECT VAL(?)", {QString::fromUtf8(c.text)});
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.text;
        EXPECT_EQ(got.toDouble(), c.expected.toDouble()) << c.text;
        EXPECT_EQ(basicVal(QString::fromUtf8(c.text)), got) << c.text;
    }
    EXPECT_TRUE(eval("SELECT VAL(NULL)").isNull());
    // Numbers pass through VAL with their type kept, integer or double, and NULL stays NULL
    // instead of becoming 0.
    EXPECT_EQ(eval("SELECT VAL(7)"), QVariant(qlonglong(7)));
    EXPECT_EQ(eval("SELECT VAL(2.5)"), QVariant(2.5));
}

TEST_F(FunctionsTest, LikeUsesTheEnginePatternsWithoutRegardToCase)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // `*` stands for any run, `?` for one character, `#` for a digit and `[...]` for a set, which
    // `!` negates. `%` and `_` are ordinary characters here, unlike in standard SQL. A `[` without
    // its end matches itself, and an empty `[]` matches nothing at all, so "a[]b" fits "ab". For
    // "*ab" on "aab", the try at the first `a` fails on the second and has to start again one
    // place later. U+212A, the Kelvin sign, folds to `k`.
    const Case cases[] = {
        {"abc", "a*", true},       {"ABC", "a*", true},      {"abc", "*c", true},
        {"aXbXc", "*b*", true},    {"abc", "*d*", false},    {"abc", "a?c", true},
        {"ac", "a?c", false},      {"a1c", "a#c", true},     {"abc", "a#c", false},
        {"b", "[a-c]", true},      {"B", "[a-c]", true},     {"d", "[a-c]", false},
        {"d", "[!a-c]", true},     {"a", "[!a-c]", false},   {"x1", "[xyz]#", true},
        {"*", "[*]", true},        {"x", "[*]", false},      {"a?", "a[?]", true},
        {"a-", "a[-]", true},      {"50%", "50%", true},     {"505", "50%", false},
        {"a_c", "a_c", true},      {"abc", "a_c", false},    {"", "*", true},
        {"", "", true},            {"abc", "", false},       {"[x", "[x", true},
        {"Ünïcode", "ü*", true},   {"ab", "a[]b", true},     {"Smith", "sm*h", true},
        // Scanning ahead after `*` must not skip a place the next character could match.
        {"aab", "*ab", true},      {"abab", "*b*b", true},   {"xyz", "*z", true},
        {"façade", "*Ç*", true},   {"mañana", "*ñ?na", true}, {"\u212Aelvin", "*k*", true},
        {"日本語の写真", "*写真", true}, {"日本語", "*ab*", false}, {"a\xFF\xFE" "b", "a??b", true},
        // A text searched for anywhere: retried after a partial match, cut short at the end, any case.
        {"sssUMMER", "*summer*", true}, {"summe", "*summer*", false}, {"été summer", "*summer*", true},
        {"x\u212A", "*xk*", true},         {"abcé", "*bcé*", true},  {"xab\u212A", "*abk*", true},
        {"ab façade", "*ab*", true},       {"façade ab", "*ab*", true}, {"façade", "*ab*", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match) << c.text << " / " << c.pattern;
        // In SQL the text stands left of LIKE and the pattern right, the same order as the
        // arguments of likeMatch.
        EXPECT_EQ(eval("SELECT ? LIKE ?", {QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)}).toInt(), c.match ? 1 : 0)
            << c.text << " / " << c.pattern;
    }
    // A NULL on either side gives NULL, not 0, so such a row counts as neither a match nor a
    // mismatch.
    EXPECT_TRUE(eval("SELECT NULL LIKE 'a*'").isNull());
    EXPECT_TRUE(eval("SELECT 'a' LIKE NULL").isNull());
}

TEST_F(FunctionsTest, DayAndMonthReadIsoDates)
{
    struct Case {
        QVariant date;
        QVariant day, month;
    };
    // Text may carry a time after the date. A null date and text that is no date both give NULL
    // rather than an error.
    const Case cases[] = {
        {QStringLiteral("2024-03-07"), 7, 3},
        {QStringLiteral("1999-12-31T23:59:00"), 31, 12},
        {QDate(2020, 2, 29), 29, 2},
        {QVariant(), QVariant(), QVariant()},
        {QStringLiteral("junk"), QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant day = eval("SELECT DAY(?)", {c.date});
        const QVariant month = eval("SELECT Month(?)", {c.date});
        // Checked apart from the number, since toInt turns a null into 0 and would hide the
        // difference.
        EXPECT_EQ(day.isNull(), c.day.isNull()) << c.date.toString().toStdString();
        EXPECT_EQ(day.toInt(), c.day.toInt());
        EXPECT_EQ(month.toInt(), c.month.toInt());
    }
}

TEST_F(FunctionsTest, ValuesBindByType)
{
    // The column has no type, so the engine converts nothing and typeof shows exactly how each
    // value was bound.
    db.Execute("CREATE TABLE v (x)");
    const QVariantList values{QVariant(), true, false, 42, qlonglong(1) << 40, 2.5, QStringLiteral("text"),
                              QByteArray("\0\1", 2), QByteArray(), QString(""), QDate(2024, 1, 2),
                              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))};
    for (const QVariant& v : values)
        db.Execute("INSERT INTO v VALUES (?)", {v});
    // The order by rowid is the order of insertion, which lets `types` and `stored` be compared by
    // position with `values`.
    Recordset rs = db.OpenRecordset("SELECT typeof(x) AS t, x FROM v ORDER BY rowid");
    const QStringList expected{"null", "integer", "integer", "integer", "integer", "real", "text",
                               "blob", "blob", "text", "text", "text"};
    QStringList types;
    QVariantList stored;
    for (; !rs.EOF(); rs.MoveNext()) {
        types << rs["t"].toString();
        stored << rs["x"];
    }
    EXPECT_EQ(types, expected);
    // True is stored as -1, as in Basic, so SQL that compares a flag with 1 would not find it.
    EXPECT_EQ(stored[1].toInt(), -1);
    EXPECT_EQ(stored[2].toInt(), 0);
    // 2 to the power 40 does not fit in 32 bits, so this fails if the binding narrows the value.
    EXPECT_EQ(stored[4].toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(stored[7].toByteArray(), QByteArray("\0\1", 2));
    // An empty byte array is still a blob and an empty string still text, as `expected` shows;
    // just the invalid QVariant becomes NULL.
    EXPECT_EQ(stored[8].toByteArray(), QByteArray());
    EXPECT_EQ(stored[10].toString(), "2024-01-02");
    EXPECT_EQ(stored[11].toString(), "2024-01-02T03:04:05");
}
