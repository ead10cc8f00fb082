/*
 * Exercises the file helpers on real files: name and path checks, deleting, listing, attributes,
 * renaming, numbered open files and private work folders. Tests that touch the disk build their
 * files in a TempDir of their own, call one helper and then look at the disk as well as the return
 * value, since true can also mean there was nothing to do. LockHolder plays another program that
 * holds a file. The private folder tests depend on order: a folder is first made by
 * Make_Private_Folder or Make_New_Private_Folder, and the clearing and removing calls then work on
 * it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/FileOperations.h"
#include "platform/database/Dao.h"
#include "support/LockHolder.h"
#include "support/TempDir.h"

namespace {

// Permissions are set after the write, because a file that is already read-only could not be
// opened for writing. Setting them outright also makes the mode independent of the process's
// umask.
void touch(const QString& path, QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QFile::setPermissions(path, perms);
}

// Hidden files are counted too, so a leftover dot file cannot go unnoticed. Folders are not
// counted, and the pattern ignores case, as QDir does by default.
int countFiles(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden).size();
}

}  // namespace

struct NameCase {
    const char* name;
    bool plain;
};

class PlainName : public ::testing::TestWithParam<NameCase> {};

// ".." is refused as a whole name, but two dots inside a name are allowed, so "Trip..2024" passes.
// A leading dot and letters outside ASCII are allowed as well.
TEST_P(PlainName, RefusesSeparatorsParentWildcardsAndControlCharacters)
{
    EXPECT_EQ(Is_Plain_File_Name(QString::fromUtf8(GetParam().name)), GetParam().plain) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, PlainName,
                         ::testing::Values(NameCase{"Holidays", true}, NameCase{"My.Trip 2004", true},
                                           NameCase{"Été", true}, NameCase{"", false}, NameCase{"a/b", false},
                                           NameCase{"a\\b", false}, NameCase{"..", false},
                                           NameCase{"Trip..2024", true}, NameCase{".hidden", true},
                                           NameCase{".", false}, NameCase{"c:trip", false},
                                           NameCase{"a\"b", false}, NameCase{"a<b>", false}, NameCase{"a|b", false},
                                           NameCase{"a*", false}, NameCase{"a?", false}, NameCase{"[a]", false},
                                           NameCase{"tab\there", false}, NameCase{"bell\x07", false}));

// Kept apart from the table because its names are C strings, which would end at the NUL and arrive
// as plain "a".
TEST(PlainNameRule, RefusesTheNulCharacter)
{
    EXPECT_FALSE(Is_Plain_File_Name(QString("a") + QChar(0) + "b"));
}

// "user/link/a" is inside because the link leads to prog, and "prog/../user/a" is outside although
// its text starts with the folder. "prog2/a" shows that a bare prefix test is not enough. Paths
// that do not exist yet, such as "prog/new/sub/", are judged as well.
TEST(InsideFolder, ResolvesParentStepsAndLinksBeforeComparing)
{
    TempDir t;
    QDir().mkpath(t.path("prog/VorliqueTemp"));
    QDir().mkpath(t.path("user"));
    QFile::link(t.path("prog"), t.path("user/link"));
    const struct {
        const char* path;
        bool inside;
    } cases[] = {{"prog", true},           {"prog/", true},        {"prog/VorliqueTemp/a.jpg", true},
                 {"prog/new/sub/", true},  {"user/link/a", true},  {"user/../prog/x", true},
                 {"prog2/a", false},       {"user/a.jpg", false},  {"prog/../user/a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Is_Inside_Folder(t.path(c.path), t.path("prog")), c.inside) << c.path;
    // An empty folder name contains nothing, so a missing setting cannot make every path count as
    // inside.
    EXPECT_FALSE(Is_Inside_Folder(t.path("prog"), ""));
}

// True does not mean the name is free: a hidden file is left alone and still gives true.
TEST(DeleteFile, MissingOrHiddenFileIsNothingToDelete)
{
    TempDir t;
    touch(t.path(".hidden.tif"));
    EXPECT_TRUE(Delete_File(t.path("missing.tif")));
    EXPECT_TRUE(Delete_File(t.path(".hidden.tif")));
    EXPECT_TRUE(QFileInfo::exists(t.path(".hidden.tif")));
}

TEST(DeleteFile, ClearsReadOnlyAndDeletes)
{
    TempDir t;
    touch(t.path("ro.tif"), QFile::ReadOwner);
    // Confirms the file really starts as read-only, so the deletion below has an attribute to
    // clear.
    EXPECT_EQ(Get_File_Attributes(t.path("ro.tif")), fileattr::ReadOnly);
    EXPECT_TRUE(Delete_File(t.path("ro.tif")));
    EXPECT_FALSE(QFileInfo::exists(t.path("ro.tif")));
}

// The file is both read-only and held by another holder. Clearing the attribute is not enough, and
// the result has to say that the file stayed.
TEST(DeleteFile, ReportsAFileItCouldNotRemove)
{
    TempDir t;
    touch(t.path("a.tif"), QFile::ReadOwner);
    LockHolder other(t.path("a.tif"));
    EXPECT_FALSE(Delete_File(t.path("a.tif")));
    EXPECT_TRUE(QFileInfo::exists(t.path("a.tif")));
}

// A star is taken as part of the name, so "*.mdb" matches no file and nothing is deleted. An empty
// path gives true, but a missing file gives false, where Delete_File gives true.
TEST(KillFile, DeletesOneLiteralPathOnly)
{
    TempDir t;
    touch(t.path("a.mdb"));
    touch(t.path("b.mdb"));
    EXPECT_TRUE(Kill_File(""));
    EXPECT_FALSE(Kill_File(t.path("*.mdb")));
    EXPECT_FALSE(Kill_File(t.path("missing.mdb")));
    EXPECT_EQ(countFiles(t.path(), "*.mdb"), 2);
    EXPECT_TRUE(Kill_File(t.path("a.mdb")));
    EXPECT_EQ(countFiles(t.path(), "*.mdb"), 1);
}

TEST(KillFile, RefusesAFileAnotherProgramHoldsOpen)
{
    TempDir t;
    touch(t.path("album.mdb"));
    LockHolder other(t.path("album.mdb"));
    EXPECT_TRUE(File_In_Use(t.path("album.mdb")));
    EXPECT_FALSE(Kill_File(t.path("album.mdb")));
    EXPECT_TRUE(QFileInfo::exists(t.path("album.mdb")));
}

// POSIX record locks are dropped when a process closes any descriptor of the file, so a check that
// opens and closes the album could release the lock of the database open here. The lock is
// therefore looked at again after File_In_Use and Kill_File, and the last statement shows that the
// database can still be written.
TEST(KillFile, AnAlbumOpenHereStaysOpenAndLocked)
{
    TempDir t;
    const QString path = t.path("album.mdb");
    dao::Database db = dao::DefaultWorkspace().CreateDatabase(path, QStringLiteral("pw"));
    ASSERT_TRUE(LockedForOtherProcesses(path));
    EXPECT_TRUE(File_In_Use(path));
    EXPECT_FALSE(Kill_File(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(LockedForOtherProcesses(path));
    db.Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
}

// One call removes up to 20 files of a type, so 25 leave 5 and the second call takes the rest. A
// caller who needs the folder empty may have to call again. The extension is matched without case,
// so note.TXT goes, while a png is not among the types cleared.
TEST(ClearTempFolder, RemovesTwentyOfATypePerCall)
{
    TempDir t;
    for (int i = 0; i < 25; ++i)
        touch(t.path(QString("p%1.tif").arg(i, 2, 10, QChar('0'))));
    touch(t.path("keep.png"));
    touch(t.path("note.TXT"));
    EXPECT_TRUE(Clear_Temp_Folder(t.path()));
    EXPECT_EQ(countFiles(t.path(), "*.tif"), 5);
    EXPECT_FALSE(QFileInfo::exists(t.path("note.TXT")));
    EXPECT_TRUE(Clear_Temp_Folder(t.path()));
    EXPECT_EQ(countFiles(t.path(), "*.tif"), 0);
    EXPECT_TRUE(QFileInfo::exists(t.path("keep.png")));
    EXPECT_TRUE(QDir(t.path()).exists());
}

TEST(ClearTempFolder, AFileThatCannotGoDoesNotStopTheOthersAndIsReported)
{
    TempDir t;
    touch(t.path("a.tif"));
    touch(t.path("b.tif"));
    touch(t.path("c.tif"));
    LockHolder other(t.path("a.tif"));
    EXPECT_FALSE(Clear_Temp_Folder(t.path()));
    EXPECT_TRUE(QFileInfo::exists(t.path("a.tif")));
    EXPECT_FALSE(QFileInfo::exists(t.path("b.tif")));
    EXPECT_FALSE(QFileInfo::exists(t.path("c.tif")));
}

// An empty argument gives false and not the true of "nothing to delete", so a missing setting is
// noticed.
TEST(DeleteFilesOfType, EmptyFolderOrExtensionIsRefused)
{
    TempDir t;
    EXPECT_FALSE(Delete_Files_Of_Type("", "tif"));
    EXPECT_FALSE(Delete_Files_Of_Type(t.path(), ""));
}

TEST(ListFiles, MatchesWithoutRegardToCaseAndSkipsHiddenFilesAndFolders)
{
    TempDir t;
    touch(t.path("Trip.mdb"));
    touch(t.path("home.MDB"));
    touch(t.path(".Trip.mdb.creating-1"));
    touch(t.path(".x.mdb"));
    touch(t.path("notes.txt"));
    QDir().mkdir(t.path("folder.mdb"));
    // The list and the count are used for both calls: the second, which matches nothing, must
    // empty the list and set the count to 0.
    QStringList files;
    short count = -1;
    ASSERT_TRUE(List_Files(t.path(), "*.mdb", files, count));
    EXPECT_EQ(count, 2);
    // The order ignores case as well; by character code "Trip.mdb" would come before "home.MDB".
    EXPECT_EQ(files, QStringList({"home.MDB", "Trip.mdb"}));
    ASSERT_TRUE(List_Files(t.path(), "*.doc", files, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(files.isEmpty());
}

// Hidden files and folders count as not existing, so false does not promise that the name is free.
// A path of blanks is false, and a star is not expanded.
TEST(FileExists, NormalFilesAtTheLiteralPath)
{
    TempDir t;
    touch(t.path("a.tif"));
    touch(t.path(".b.tif"));
    QDir().mkdir(t.path("dir"));
    EXPECT_TRUE(File_Exists(t.path("a.tif")));
    EXPECT_FALSE(File_Exists("   "));
    EXPECT_FALSE(File_Exists(t.path(".b.tif")));
    EXPECT_FALSE(File_Exists(t.path("dir")));
    EXPECT_FALSE(File_Exists(t.path("*.tif")));
}

// With mask set, the expected results are those of ANDing the value with the attributes the file
// has: 61 keeps a read-only bit that is there (1 & 61 = 1), and 1 adds nothing to a writable file
// (0 & 1 = 0). Without mask, 1 sets the bit and 0 clears it. A refused value must leave the file
// as it was.
struct AttrCase {
    short value;
    bool mask;
    bool startReadOnly;
    bool result;
    bool endReadOnly;
};

class FileAttributes : public ::testing::TestWithParam<AttrCase> {};

TEST_P(FileAttributes, SetsWhatThePlatformHas)
{
    const AttrCase c = GetParam();
    TempDir t;
    touch(t.path("f.txt"), c.startReadOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Set_File_Attributes(t.path("f.txt"), c.value, c.mask), c.result);
    EXPECT_EQ(Get_File_Attributes(t.path("f.txt")) & fileattr::ReadOnly, c.endReadOnly ? 1 : 0);
    QFile::setPermissions(t.path("f.txt"), QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Values, FileAttributes,
                         ::testing::Values(AttrCase{1, false, false, true, true},    // read-only
                                           AttrCase{0, false, true, true, false},    // normal
                                           AttrCase{62, false, true, true, false},   // all but read-only
                                           AttrCase{61, true, true, true, true},     // all but hidden
                                           AttrCase{1, true, false, true, false},    // mask keeps nothing new
                                           AttrCase{3, false, false, false, false},  // not a value
                                           AttrCase{2, false, false, false, false},  // hidden cannot be given
                                           AttrCase{32, false, true, true, false})); // archive means nothing here

TEST(SetFileAttributes, MissingFileIsFalse)
{
    TempDir t;
    EXPECT_FALSE(Set_File_Attributes(t.path("none"), 0, false));
}

// b.mdb gets other content than the "x" that touch writes, so the read afterwards shows which file
// is there. A refused rename must also leave the source in place.
TEST(RenameFile, NeverReplacesAnExistingFile)
{
    TempDir t;
    touch(t.path("a.mdb"));
    QFile b(t.path("b.mdb"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("other");
    b.close();
    EXPECT_FALSE(Rename_File(t.path("a.mdb"), t.path("b.mdb")));
    EXPECT_TRUE(QFileInfo::exists(t.path("a.mdb")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("other"));
    EXPECT_TRUE(Rename_File(t.path("a.mdb"), t.path("c.mdb")));
    EXPECT_FALSE(QFileInfo::exists(t.path("a.mdb")));
}

// One level is made per call: "no/such" fails because "no" is missing. An existing folder also
// gives false, so the result alone does not tell the two apart.
TEST(MakeFolder, FalseWhenItExistsOrTheParentIsMissing)
{
    TempDir t;
    EXPECT_TRUE(Make_Folder(t.path("albums")));
    EXPECT_FALSE(Make_Folder(t.path("albums")));
    EXPECT_FALSE(Make_Folder(t.path("no/such")));
}

TEST(OpenFile, ChoosesAFreeNumberAndWritesOrReads)
{
    TempDir t;
    touch(t.path("text.txt"));
    short number = 0;
    // A number of 0 asks for a free one, which comes back through the argument. The folder is
    // joined to the name as it stands, so it has to end with a slash.
    ASSERT_EQ(Open_File(number, 2, "text.txt", t.path() + "/"), 1);
    EXPECT_GT(number, 0);
    // The temporary stream is destroyed at the end of this statement and flushes its text into the
    // file; a stream still alive at Close_File could lose it.
    QTextStream(Open_File_Handle(number)) << "hello";
    Close_File(number);
    short again = 0;
    ASSERT_EQ(Open_File(again, 1, t.path("text.txt"), ""), 1);
    // The file held "x" before, so reading exactly "hello" shows that mode 2 replaces the content.
    EXPECT_EQ(QTextStream(Open_File_Handle(again)).readAll(), "hello");
    // A number other than 0 asks for that very number, and it is refused while a file is open
    // under it.
    short taken = again;
    EXPECT_EQ(Open_File(taken, 1, t.path("text.txt"), ""), 0);  // number already open
    Close_File(again);
    short missing = 0;
    EXPECT_EQ(Open_File(missing, 1, "nope.txt", t.path() + "/none/"), 0);
}

namespace {

// QFileInfo also reports what the current user may do, as bits of their own. Masking them out
// leaves the owner, group and other bits, which can be compared with a plain mode.
QFile::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                            | QFile::WriteOther | QFile::ExeOther);
}

const QFile::Permissions OwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

TEST(PrivateFolder, IsMadeForTheOwnerAlone)
{
    TempDir t;
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    EXPECT_EQ(modeOf(t.path("work")), OwnerFolder);
}

// Making a folder private also works on one that exists: rights of group and others are taken from
// the folder and from the files already in it, so page.tif ends as read and write for the owner.
TEST(PrivateFolder, AnOpenFolderLeftBeforeIsClosedWithItsFiles)
{
    TempDir t;
    QDir().mkdir(t.path("work"));
    QFile::setPermissions(t.path("work"), OwnerFolder | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup);
    touch(t.path("work/page.tif"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    EXPECT_EQ(modeOf(t.path("work")), OwnerFolder);
    EXPECT_EQ(modeOf(t.path("work/page.tif")), QFile::ReadOwner | QFile::WriteOwner);
}

// The last check shows the mode was not changed through the link: had it been followed,
// "elsewhere" would now have the owner's mode alone.
TEST(PrivateFolder, ALinkOrAFileInItsPlaceIsNotUsedNorRemoved)
{
    TempDir t;
    QDir().mkdir(t.path("elsewhere"));
    touch(t.path("elsewhere/keep.txt"));
    QFile::link(t.path("elsewhere"), t.path("work"));
    touch(t.path("plain"));
    EXPECT_FALSE(Make_Private_Folder(t.path("work")));
    EXPECT_FALSE(Make_Private_Folder(t.path("plain")));
    EXPECT_FALSE(Remove_Private_Folder(t.path("work")));
    EXPECT_TRUE(QFileInfo::exists(t.path("elsewhere/keep.txt")));
    EXPECT_NE(modeOf(t.path("elsewhere")), OwnerFolder);
}

TEST(PrivateFolder, ALeftOverFolderIsRemovedWithEverythingInIt)
{
    TempDir t;
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    touch(t.path("work/page.tif"));
    QDir().mkdir(t.path("work/inner"));
    touch(t.path("work/inner/a.txt"));
    EXPECT_TRUE(Remove_Private_Folder(t.path("work")));
    EXPECT_FALSE(QFileInfo::exists(t.path("work")));
    // Removing a folder that is already gone counts as success, so cleaning up twice does no harm.
    EXPECT_TRUE(Remove_Private_Folder(t.path("work")));
}

// Root may enter and delete in any folder, so file permissions cannot cause the refusal here; it
// has to come from looking at the owner.
TEST(PrivateFolder, AnotherUsersFolderIsNeitherTakenNorEmptied)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    TempDir t;
    QDir().mkdir(t.path("work"));
    touch(t.path("work/theirs.txt"));
    ASSERT_EQ(::chown(QFile::encodeName(t.path("work")).constData(), ::geteuid() + 1000, ::getegid()), 0);
    EXPECT_FALSE(Make_Private_Folder(t.path("work")));
    EXPECT_FALSE(Remove_Private_Folder(t.path("work")));
    EXPECT_TRUE(QFileInfo::exists(t.path("work/theirs.txt")));
}

// Links to a folder stand at two depths, because a recursive removal that entered either one would
// empty "outside". The link to a file shows the same for a single target.
TEST(PrivateFolder, ALinkInsideIsRemovedAndItsTargetKept)
{
    TempDir t;
    QDir().mkdir(t.path("outside"));
    touch(t.path("outside/keep.txt"));
    touch(t.path("alone.txt"));
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    QDir().mkdir(t.path("work/inner"));
    QFile::link(t.path("outside"), t.path("work/folder-link"));
    QFile::link(t.path("outside"), t.path("work/inner/deeper-link"));
    QFile::link(t.path("alone.txt"), t.path("work/file-link.txt"));
    EXPECT_TRUE(Remove_Private_Folder(t.path("work")));
    EXPECT_FALSE(QFileInfo::exists(t.path("work")));
    EXPECT_TRUE(QFileInfo::exists(t.path("outside/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(t.path("alone.txt")));
}

TEST(PrivateFolder, FilesMadeInsideAreTheOwnersAlone)
{
    TempDir t;
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    // touch() is not used because it sets the mode itself and would hide what an ordinary create
    // gives.
    QFile plain(t.path("work/plain.txt"));  // made as any writer makes a file, asking for 0666
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(modeOf(t.path("work/plain.txt")), QFile::ReadOwner | QFile::WriteOwner);
}

// Clearing removes a link as a name: what it points at keeps its content and its mode.
TEST(ClearTempFolder, ALinkGoesAndWhatItPointsAtKeepsItsMode)
{
    TempDir t;
    // Read-only targets matter most: deleting clears the read-only attribute first, and a change
    // of mode made through a link lands on its target.
    const QFile::Permissions modes[] = {QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, QFile::ReadOwner,
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther};
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    for (int i = 0; i < 3; ++i) {
        touch(t.path(QString("target%1").arg(i)), modes[i]);
        ASSERT_TRUE(QFile::link(t.path(QString("target%1").arg(i)), t.path(QString("work/link%1.tif").arg(i))));
    }
    EXPECT_TRUE(Clear_Temp_Folder(t.path("work")));
    EXPECT_EQ(countFiles(t.path("work"), "*"), 0);
    // 0x7077 keeps the owner, group and other bits of Qt's permissions and drops 0x0700, the bits
    // for the current user, which are not part of the file's mode.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QFileInfo(t.path(QString("target%1").arg(i))).permissions() & 0x7077, modes[i] & 0x7077) << i;
    // The same rule for a single deletion, with the target that only its owner may read.
    ASSERT_TRUE(QFile::link(t.path("target1"), t.path("work/one.tif")));
    EXPECT_TRUE(Delete_File(t.path("work/one.tif")));
    EXPECT_EQ(QFileInfo(t.path("target1")).permissions() & 0x7077, modes[1] & 0x7077);
    EXPECT_TRUE(Remove_Private_Folder(t.path("work")));
}

// A private folder moved away and replaced by a link while in use: the link is never followed.
// Clearing and removing work on the folder that was made, wherever it went; the link and the
// files behind it stay.
TEST(PrivateFolder, ALinkPutInItsPlaceIsNeverFollowed)
{
    TempDir t;
    ASSERT_TRUE(Make_Private_Folder(t.path("work")));
    touch(t.path("work/ours.tif"));
    ASSERT_TRUE(QDir().rename(t.path("work"), t.path("moved")));
    QDir().mkdir(t.path("other"));
    touch(t.path("other/theirs.tif"));
    touch(t.path("other/theirs.txt"));
    ASSERT_TRUE(QFile::link(t.path("other"), t.path("work")));

    // "other" has no new.tif, yet the answer is false: through a replaced path no name may be
    // offered for writing.
    EXPECT_FALSE(Is_Unused_Name(t.path("work"), "new.tif"));
    EXPECT_TRUE(Clear_Temp_Folder(t.path("work")));
    // The file went from the moved folder, so the work follows the folder made earlier and not
    // whatever now stands at its path.
    EXPECT_FALSE(QFileInfo::exists(t.path("moved/ours.tif")));
    EXPECT_TRUE(Remove_Private_Folder(t.path("work")));
    EXPECT_TRUE(QFileInfo(t.path("work")).isSymLink());
    // One of these files is a tif and the other a txt, both types that clearing deletes, so they
    // would be gone had the link been followed.
    EXPECT_EQ(countFiles(t.path("other"), "*"), 2);
}

// The new folder's name starts with the wanted name and a dash, so the caller has to use the path
// returned and not the one it asked for. Is_Unused_Name turns false as soon as the file exists. A
// missing parent folder gives an empty string, which has to be tested before the path is used.
TEST(PrivateFolder, ANewOneBesideIsMadeForTheOwnerAloneAndRemoved)
{
    TempDir t;
    touch(t.path("work"));  // not a folder: left alone
    const QString made = Make_New_Private_Folder(t.path("work"));
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made.startsWith(t.path("work-")));
    EXPECT_EQ(modeOf(made), OwnerFolder);
    EXPECT_TRUE(Is_Unused_Name(made, "page.tif"));
    touch(made + "/page.tif");
    EXPECT_FALSE(Is_Unused_Name(made, "page.tif"));
    EXPECT_TRUE(Remove_Private_Folder(made));
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_TRUE(QFileInfo(t.path("work")).isFile());
    EXPECT_EQ(Make_New_Private_Folder(t.path("missing/work")), QString());
}
