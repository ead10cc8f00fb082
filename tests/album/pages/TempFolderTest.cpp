// The album window's temp folder is its own: nothing standing in it or in its place is written
// through, changed or deleted.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AlbumWindowFixture.h"
#include "platform/imaging/ImageEditView.h"

namespace {

// A file of someone's outside the temp folder, as it was.
struct Outside {
    QString path;
    QByteArray bytes;
    QFile::Permissions mode;

    bool changed() const
    {
        QFile f(path);
        const QFileInfo info(path);
        return !f.open(QIODevice::ReadOnly) || f.readAll() != bytes || (info.permissions() & 0x7077) != (mode & 0x7077);
    }
};

int changedOf(const std::vector<Outside>& files)
{
    return int(std::count_if(files.begin(), files.end(), [](const Outside& f) { return f.changed(); }));
}

// The number in a temp name "…/tempN.tif".
int tempNumber(const QString& path)
{
    return path.mid(path.lastIndexOf("temp") + 4).section('.', 0, 0).toInt();
}

}  // namespace

// Links put at the names the window takes next, to files elsewhere (read-only ones among them):
// paging through the album writes none of them, and closing it changes none of their modes.
TEST_F(AlbumWindowTest, LinksAtTheTempNamesUsedNextAreNeverWrittenThrough)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 2}, {"000003", "Lake", "", "", 3},
               {"000004", "Town", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString folder = w->Page().Temp_Dir();
    QString tif = QStringLiteral("tif");
    const int next = tempNumber(Get_Temp_File_Name(tif, folder)) + 1;
    const QFile::Permissions modes[] = {QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, QFile::ReadOwner,
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther};
    QDir().mkdir(temp.path("elsewhere"));
    std::vector<Outside> outside;
    for (int i = 0; i < 40; ++i) {
        Outside f{temp.path(QStringLiteral("elsewhere/file%1").arg(i)), QByteArray("kept ") + QByteArray::number(i), modes[i % 3]};
        QFile out(f.path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        ASSERT_TRUE(QFile::setPermissions(f.path, f.mode));
        ASSERT_TRUE(QFile::link(f.path, folder + QStringLiteral("/temp%1.tif").arg(next + i)));
        outside.push_back(f);
    }

    for (int i = 0; i < 3; ++i)
        clickPage(w, "Next7");
    EXPECT_EQ(w->Txt_Title()->text(), "Town");
    EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), 1);
    EXPECT_TRUE(QFileInfo(w->Controls().ImgEdit1->Image()).isFile());
    EXPECT_FALSE(QFileInfo(w->Controls().ImgEdit1->Image()).isSymLink());
    EXPECT_EQ(changedOf(outside), 0);

    w->mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(changedOf(outside), 0);
}

// The temp folder moved away and a link to another folder put in its place while the album is
// open: the window neither writes into that folder nor deletes anything in it when it closes.
TEST_F(AlbumWindowTest, AFolderPutInTheTempFoldersPlaceIsNeverFollowed)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString folder = w->Page().Temp_Dir();
    ASSERT_TRUE(QDir().rename(folder, temp.path("moved")));
    const QString other = temp.path("other");
    QDir().mkdir(other);
    std::vector<Outside> theirs;
    for (const char* name : {"a.tif", "b.txt", "c.jpg", "d.doc", "e.gif"}) {
        Outside f{other + "/" + name, QByteArray("theirs ") + name, QFile::ReadOwner | QFile::WriteOwner};
        QFile out(f.path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        ASSERT_TRUE(QFile::setPermissions(f.path, f.mode));
        theirs.push_back(f);
    }
    ASSERT_TRUE(QFile::link(other, folder));

    clickPage(w, "Next7");
    EXPECT_EQ(w->Txt_Title()->text(), "Hills");
    w->mnuExit_Click();
    QCoreApplication::processEvents();

    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(albumHeld());
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5);
    EXPECT_EQ(changedOf(theirs), 0);
    EXPECT_TRUE(QFileInfo(folder).isSymLink());
    // What the window made was cleared where its folder went.
    EXPECT_EQ(QDir(temp.path("moved")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
