// An album whose page or picture cannot be read closes with a message and the offer to repair
// it; it never shows less than it holds without saying so. (Damage to the page list itself is
// found when the file opens.)

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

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

class DamagedPictureTest : public AlbumWindowTest {
protected:
    // An album of one page whose 3-picture TIFF has a damaged page of its own in the file: the
    // file opens, the page's picture cannot be read.
    void makeDamagedAlbum()
    {
        makeAlbum({});
        path = gdbAlbum.Name();
        const QByteArray before = contents();
        gdbAlbum.Execute("INSERT INTO Pictures (Cd, Name, Remarks) VALUES ('000001', 'Beach', 'Sand')");
        Read_File_To_Field(gdbAlbum, "Pictures", "Picture_Tiff", gdbAlbum.LastInsertRowId(), noisyTiff());
        QSet<qint64> roots;
        for (dao::Recordset rs = gdbAlbum.OpenRecordset("SELECT rootpage FROM sqlite_master", {}, true); !rs.EOF(); rs.MoveNext())
            roots.insert(rs.Field("rootpage").toLongLong());
        gdbAlbum.Close();
        // The pages the picture was written to, but no tree page: its value's own pages.
        const QByteArray after = contents();
        std::vector<qint64> written;
        for (qint64 page = 2; page <= after.size() / 4096; ++page)
            if (!roots.contains(page) && after.mid((page - 1) * 4096, 4096) != before.mid((page - 1) * 4096, 4096))
                written.push_back(page);
        ASSERT_GT(written.size(), 4u);
        damagePage(path, written[written.size() / 2]);
        gdbAlbum = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
    }

    QByteArray contents() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A picture that does not compress: its TIFF takes many pages of the file.
    QString noisyTiff()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
        const QString file = temp.path("noisy.tif");
        imaging::PageTiffWriter writer(file);
        writer.addImage(image);
        writer.commit();
        return file;
    }

    QString path;
};

TEST_F(DamagedPictureTest, ClosesTheAlbumAndOffersTheRepair)
{
    makeDamagedAlbum();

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

TEST_F(DamagedPictureTest, LeftUnrepairedTheAlbumIsOnlyClosed)
{
    makeDamagedAlbum();

    messages.then(msgbox::No);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session()));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 5000));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("This album is damaged"));
    EXPECT_FALSE(gdbAlbum.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}
