// An album whose page list cannot be read closes with a message and the offer to repair it;
// it never opens as an empty album.

#include <QFile>
#include <QFileInfo>

#include "AlbumWindowFixture.h"

namespace {

// Overwrites the middle of page `page` (from 1) of the album file.
void damagePage(const QString& path, qint64 page)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * 4096 + 1000));
    f.write(QByteArray(200, 'x'));
}

// The database key the program opens albums with, for one test.
struct KeyInUse {
    explicit KeyInUse(const QString& key) : old(std::exchange(gstrDBPassword, key)) {}
    ~KeyInUse() { gstrDBPassword = old; }
    QString old;
};

}  // namespace

TEST_F(AlbumWindowTest, ADamagedPageListClosesTheAlbumAndOffersTheRepair)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    const QString path = gdbAlbum.Name();
    const qint64 root = gdbAlbum.Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Pictures'").toLongLong();
    gdbAlbum.Close();
    damagePage(path, root);
    gdbAlbum = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);  // the damage lies further in

    const KeyInUse key(Password);
    messages.then(msgbox::Yes).then(1).then(1);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session()));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 5000));

    ASSERT_EQ(messages.asked.size(), 3u);
    EXPECT_EQ(messages.asked[0].prompt, "This album is damaged and cannot be read: " + path + "\n\nRepair it now?");
    EXPECT_EQ(messages.asked[0].caption, "LOADING ALBUM");
    EXPECT_EQ(messages.asked[1].prompt, "Repairing Database: " + path);
    EXPECT_TRUE(messages.asked[2].prompt.startsWith(path + " Repaired !")) << messages.asked[2].prompt.toStdString();
    EXPECT_FALSE(gdbAlbum.IsOpen());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path + ".bak"));
    dao::Database repaired = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
    EXPECT_TRUE(repaired.CheckClean());
}

TEST_F(AlbumWindowTest, ADamagedAlbumLeftUnrepairedIsOnlyClosed)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    const QString path = gdbAlbum.Name();
    const qint64 root = gdbAlbum.Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Pictures'").toLongLong();
    gdbAlbum.Close();
    damagePage(path, root);
    gdbAlbum = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);

    messages.then(msgbox::No);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session()));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 5000));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("This album is damaged"));
    EXPECT_FALSE(gdbAlbum.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}
