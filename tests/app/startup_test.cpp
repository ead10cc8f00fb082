/*
 * Checks the steps that come before the main database is opened: finding the parent folder,
 * choosing and filling the program folder, and reading the database password. These work on paths
 * and small files in temporary folders, with plain text in place of a real database or executable.
 * The last two tests look at the build tree itself, so they need a finished build.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>

#include "app/Startup.h"
#include "support/TempDir.h"

namespace {

// Creates missing parent folders first. `extra` is added to the permissions the new file already
// has, as for the executable bit below.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions extra = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (extra)
        f.setPermissions(f.permissions() | extra);
}

// A missing file and an empty one both give an empty array, so comparing with non-empty text also
// proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

struct ParentCase {
    const char* path;
    const char* parent;
};

// googletest finds this overload by argument lookup and names a failing case by its path instead
// of dumping its bytes.
void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.path; }

class ParentFolder : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ParentFolder, DropsTheLastComponentAndKeepsTheSeparator)
{
    EXPECT_EQ(startup::Get_Parent_Folder(GetParam().path), QString(GetParam().parent));
}

// A trailing separator does not count as a component: "/opt/prog/app/" gives "/opt/prog/", just
// like the path without it. The root and a name without a separator have no parent and give an
// empty string.
INSTANTIATE_TEST_SUITE_P(Paths, ParentFolder,
                         ::testing::Values(ParentCase{"/opt/prog/app", "/opt/prog/"},
                                           ParentCase{"/opt/prog/app/", "/opt/prog/"},
                                           ParentCase{"/app", "/"},       // albums folder lands in the root
                                           ParentCase{"/", ""},
                                           ParentCase{"noseparator", ""}));

TEST(ProgramFolder, IsTheExecutablesFolderWhenItHoldsTheMainDatabaseAndIsWritable)
{
    TempDir t;
    writeFile(t.path("exe/Album.mdb"), "db");
    EXPECT_EQ(startup::resolveProgramFolder(t.path("exe"), t.path("data")), t.path("exe"));
    // The data folder must not even be created when the executable's folder can be used.
    EXPECT_FALSE(QFileInfo::exists(t.path("data")));
}

TEST(ProgramFolder, IsSeededIntoTheDataFolderWithoutReplacingAnything)
{
    TempDir t;
    // An executable's folder without the main database is an installed copy, not a program folder.
    writeFile(t.path("installed/vorlique.conf"), "[Database]\nPassword=x\n");
    writeFile(t.path("installed/sounds/online.wav"), "RIFF");
    // Unlike the other two files this one is executable; it must not appear in the data folder.
    writeFile(t.path("installed/vorlique"), "ELF", QFile::ExeOwner);
    writeFile(t.path("data/vorlique.conf"), "[Database]\nPassword=mine\n");

    EXPECT_EQ(startup::resolveProgramFolder(t.path("installed"), t.path("data")), t.path("data"));
    EXPECT_EQ(readFile(t.path("data/sounds/online.wav")), "RIFF");
    // The user's own settings survive, although the installed copy has a file of the same name.
    EXPECT_EQ(readFile(t.path("data/vorlique.conf")), "[Database]\nPassword=mine\n");
    EXPECT_FALSE(QFileInfo::exists(t.path("data/vorlique")));
    // Others may neither read nor write the copied file.
    EXPECT_EQ(QFileInfo(t.path("data/sounds/online.wav")).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

// Goes through three states: no file, a file without the key, and a complete one. Only the last
// returns true and gives a password to compare.
TEST(DatabasePassword, IsReadFromTheSettingsFileAndMissingValuesAreReported)
{
    TempDir t;
    QString password;
    EXPECT_FALSE(startup::readDatabasePassword(t.path(), password));
    writeFile(t.path("vorlique.conf"), "[Database]\n");
    EXPECT_FALSE(startup::readDatabasePassword(t.path(), password));
    writeFile(t.path("vorlique.conf"), "[Database]\nPassword=Abc-1234567\n");
    ASSERT_TRUE(startup::readDatabasePassword(t.path(), password));
    EXPECT_EQ(password, "Abc-1234567");
}

TEST(SettingsFile, EveryCopyTheBuildLeavesIsTheOwnersAlone)
{
    const QString laidOut = QStringLiteral(VQ_PROGRAM_DIR "/vorlique.conf");
    // The loop below passes when it finds nothing, so the copy the build lays out is required
    // first.
    ASSERT_TRUE(QFileInfo::exists(laidOut));
    QDirIterator it(QStringLiteral(VQ_BINARY_DIR), {"vorlique.conf"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(QFile::permissions(path) & others) << path.toStdString();
    }
}

// The build's cache is readable by all: the database password the build wrote is not in it.
TEST(SettingsFile, TheBuildsCacheHoldsNoDatabasePassword)
{
    QFile conf(QStringLiteral(VQ_PROGRAM_DIR "/vorlique.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    QByteArray password;
    // "Password=" is nine characters long, so mid(9) leaves the value.
    for (const QByteArray& line : conf.readAll().split('\n'))
        if (line.startsWith("Password="))
            password = line.mid(9).trimmed();
    // With an empty password the last check would search for "=" at a line's end, which any empty
    // cache entry contains.
    ASSERT_FALSE(password.isEmpty());
    QFile cache(QStringLiteral(VQ_BINARY_DIR "/CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray text = cache.readAll();
    // Cache entries have the form NAME:TYPE=VALUE, so the colon finds the entry whatever its type.
    // The next check finds the password as the whole value of an entry under any name.
    EXPECT_FALSE(text.contains("VQ_DEFAULT_DB_PASSWORD:"));
    EXPECT_FALSE(text.contains("=" + password + "\n"));
}
