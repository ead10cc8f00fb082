/*
 * Checks wildcard matching on plain strings first, then the directory listing and the single-name
 * lookup on real files in a temporary directory. Both kinds of search ignore case, and the
 * directory searches return bare names as they are spelled on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ui/FileSearch.h"
#include "support/TempDir.h"

namespace {

TEST(FileSearch, PatternsMatchLikeTheClassicDirectorySearch)
{
    // A name without a dot counts as having an empty extension, so "readme" matches "*.*",
    // "readme.*" and "*.", while "readme.txt" fails "*.".
    const struct { const char* name; const char* pattern; bool matches; } cases[] = {
        {"Holidays.mdb", "*.mdb", true},
        {"HOLIDAYS.MDB", "*.mdb", true},
        {"Holidays.mdb.bak", "*.mdb", false},
        {"a.tif", "?.tif", true},
        {"ab.tif", "?.tif", false},
        {"readme", "*.*", true},
        {"readme.txt", "*.*", true},
        {"readme", "readme.*", true},
        {"readme", "*.", true},
        {"readme.txt", "*.", false},
        {"start.wav", "start.wav", true},
        {"Start.WAV", "start.wav", true},
        {"start.wav", "*t*r*.w?v", true},
        {"start.wav", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileSearch, DirListsNormalFilesOnly)
{
    TempDir dir;
    for (const char* name : {"b.mdb", "A.MDB", ".hidden.mdb", "c.mdb.bak", "notes.txt"}) {
        QFile f(dir.path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The folder's name fits "*.mdb", so only its being a directory can keep it out of the
    // results.
    QDir(dir.path()).mkdir("folder.mdb");

    EXPECT_EQ(ui::Dir(dir.path(), "*.mdb"), QStringList({"A.MDB", "b.mdb"}));
    EXPECT_EQ(ui::Dir(dir.path(), "*.doc"), QStringList());
    EXPECT_EQ(ui::Dir(dir.path("missing"), "*.mdb"), QStringList());
    EXPECT_EQ(ui::findFileNoCase(dir.path(), "a.mdb"), "A.MDB");
    // The lookup takes a literal name, so a wildcard finds nothing even though two files would
    // match it.
    EXPECT_EQ(ui::findFileNoCase(dir.path(), "*.mdb"), "");
    EXPECT_EQ(ui::findFileNoCase(dir.path(), "folder.mdb"), "");
    EXPECT_EQ(ui::findFileNoCase(dir.path(), ".hidden.mdb"), "");
    EXPECT_EQ(ui::findFileNoCase(dir.path(), "../b.mdb"), "");
}

}  // namespace
