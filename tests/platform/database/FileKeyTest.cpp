/*
 * Checks how a password becomes the key of a database file, from the bare derivation up to opening
 * real files. The parameterised test compares pbkdf2Sha1 with fixed vectors or with OpenSSL's
 * result. The next test looks at rawFileKey, which either passes a password through or derives a
 * key from it and the first bytes of the file. The last one creates files through the SQLite C
 * interface alone and opens them through a Workspace, so both sides must arrive at the same key.
 */
#include <openssl/evp.h>
#include <sqlite3.h>

#include "DaoFixture.h"
#include "platform/database/FileKey.h"
#include "support/TestCrypto.h"

using namespace dao;

namespace {

// One derivation to check. An empty `expected` means that the test has OpenSSL compute the answer,
// and the length of `expected` also sets how many key bytes are asked for.
struct KeyCase {
    const char* name;
    QByteArray password, salt;
    int iterations;
    QByteArray expected;  // hex
};

// The published PBKDF2-HMAC-SHA1 test vectors, and a password longer than the hash's block.
const KeyCase kKeyCases[] = {
    {"one", "password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"two", "password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"many", "password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"twoBlocks", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {"nulBytes", QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    {"longPassword", QByteArray(100, 'p'), "0123456789abcdef", 3, {}},  // against the library's own
    {"fileKeyRounds", "Test-Pass-1", "0123456789abcdef", 64000, {}},
    {"fourBlocks", "password", "salt", 5, {}},
};

class FileKeyDerivation : public ::testing::TestWithParam<KeyCase> {};

}  // namespace

TEST_P(FileKeyDerivation, GivesTheStandardKey)
{
    const KeyCase& c = GetParam();
    QByteArray expected = QByteArray::fromHex(c.expected);
    if (expected.isEmpty()) {
        // SHA-1 yields 20 bytes a block, so 70 bytes need three full blocks and 10 bytes of a
        // fourth, and 32 bytes need one block and 12 bytes of a second. Both lengths test that the
        // last block is cut off correctly.
        expected.resize(QByteArray(c.name) == "fourBlocks" ? 70 : 32);
        PKCS5_PBKDF2_HMAC_SHA1(c.password.constData(), int(c.password.size()), reinterpret_cast<const unsigned char*>(c.salt.constData()),
                               int(c.salt.size()), c.iterations, int(expected.size()), reinterpret_cast<unsigned char*>(expected.data()));
    }
    // The buffer must already have its full size, because the derivation writes through a bare
    // pointer and is told the length separately.
    QByteArray key(expected.size(), '\0');
    detail::pbkdf2Sha1(c.password, c.salt, c.iterations, reinterpret_cast<unsigned char*>(key.data()), int(key.size()));
    EXPECT_EQ(key.toHex(), expected.toHex());
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Vectors, FileKeyDerivation, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A password already in the engine's raw-key form is the key itself, as the engine has always
// taken it; any other password is derived with the file's salt.
TEST_F(DaoTest, APasswordInTheRawKeyFormStaysTheKeyItself)
{
    // The form is x, a quote, 64 hex digits for a 32-byte key, and a closing quote: 67 characters
    // together.
    const QString raw = QStringLiteral("x'") + QString(64, QLatin1Char('a')) + QStringLiteral("'");
    ws.CreateDatabase(path("raw.mdb"), raw).Execute("CREATE TABLE t (x)");
    EXPECT_EQ(ws.OpenDatabase(path("raw.mdb"), true, false, raw).Scalar("SELECT count(*) FROM sqlite_master").toInt(), 1);
    QFile file(path("raw.mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first 16 bytes of an encrypted file are its salt, stored unencrypted.
    const QByteArray head = file.read(16);
    EXPECT_EQ(detail::rawFileKey(raw.toUtf8(), head, 1), raw.toUtf8());
    const QByteArray derived = detail::rawFileKey("Test-Pass-1", head, 1);
    // A derived key takes the same raw form: 2 characters in front, 64 digits and 1 quote make 67.
    EXPECT_TRUE(derived.startsWith("x'") && derived.endsWith('\'') && derived.size() == 67) << derived.constData();
    // The same password with another salt must give another key, which shows that the salt really
    // enters the derivation.
    EXPECT_NE(derived, detail::rawFileKey("Test-Pass-1", QByteArray(16, 'z'), 1));
}

// Every password opens a file that the engine keyed with it, as the engine itself reads it: the
// raw-key forms by the engine's rule (its last character is not looked at), all else derived.
TEST_F(DaoTest, EveryPasswordOpensAFileTheEngineKeyedWithIt)
{
    const ProgramCrypto programCost;
    const QByteArray hex64 = QByteArray(32, '\x5a').toHex(), hex96 = QByteArray(48, '\xc3').toHex();
    // The raw forms are told apart by length and digits: 67 characters with a key, 99 with key and
    // salt. The last three cases just miss the form, with 66 characters, with 68, and with a 'g'
    // as the 64th digit, and so must be derived like plain text.
    const struct {
        const char* name;
        QByteArray password;
    } cases[] = {
        {"plain", "Test-Pass-1"},
        {"accented", "p\xc3\xa4ssw\xc3\xb6rd \xe2\x82\xac"},
        {"long", QByteArray(100, 'p')},
        {"rawKey", "x'" + hex64 + "'"},
        {"rawKeyCapitals", "X'" + hex64.toUpper() + "'"},
        {"rawKeyWithoutClosingQuote", "x'" + hex64 + "Z"},
        {"rawKeyAndSalt", "x'" + hex96 + "'"},
        {"rawKeyAndSaltWithoutClosingQuote", "x'" + hex96 + "-"},
        {"tooShortForRaw", "x'" + hex64},
        {"tooLongForRaw", "x'" + hex64 + "''"},
        {"notHex", "x'" + hex64.left(63) + "g'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        sqlite3* plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        // The key has to be set before the first statement that touches the file. The page size
        // comes next, ahead of CREATE TABLE, because that statement writes the first pages.
        EXPECT_EQ(sqlite3_key(plain, c.password.constData(), int(c.password.size())), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(plain, "PRAGMA cipher_page_size = 4096; CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
        // The creating connection is closed before the file is opened again, so the second open
        // has to work from what is on disk.
        sqlite3_close_v2(plain);
        dao::Workspace own;
        // Starts at 0 so that an open that throws cannot pass the count check below.
        int tables = 0;
        EXPECT_EQ(errorOf([&] {
                      tables = own.OpenDatabase(file, true, false, QString::fromUtf8(c.password))
                                   .Scalar("SELECT count(*) FROM sqlite_master")
                                   .toInt();
                  }),
                  0);
        EXPECT_EQ(tables, 1);
    }
}
