// Once an album is known to be damaged nothing more is written to its file, whatever the answer
// to the repair question: No leaves it byte for byte as it was.

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "AlbumWindowFixture.h"
#include "platform/imaging/TiffFixtures.h"

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

struct DamagedCloseCase {
    const char* name;
    int answer;
};

class DamagedAlbumClose : public AlbumWindowTest, public ::testing::WithParamInterface<DamagedCloseCase> {
protected:
    // An album of one page whose picture spans pages of the file of its own; one byte flipped in
    // one of them. The damage shows when the page is shown.
    void makeDamagedAlbum()
    {
        makeAlbum({});
        path = made.Name();
        made.Execute("INSERT INTO Pictures (Cd, Name) VALUES ('000001', 'Beach')");
        const qint64 row = made.LastInsertRowId();
        QSet<qint64> roots;
        for (dao::Recordset rs = made.OpenRecordset("SELECT rootpage FROM sqlite_master", {}, true); !rs.EOF(); rs.MoveNext())
            roots.insert(rs.Field("rootpage").toLongLong());
        made.Close();
        const QByteArray before = contentsOf(path);
        made = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
        const QImage noisy = fixtures::noise({200, 150}, 11);
        imaging::PageTiffWriter writer(temp.path("noisy.tif"));
        writer.addImage(noisy);
        writer.commit();
        Read_File_To_Field(made, "Pictures", "Picture_Tiff", row, temp.path("noisy.tif"));
        made.Close();
        QByteArray after = contentsOf(path);
        std::vector<qint64> written;
        for (qint64 p = 2; p <= after.size() / 4096; ++p)
            if (!roots.contains(p) && after.mid((p - 1) * 4096, 4096) != before.mid((p - 1) * 4096, 4096))
                written.push_back(p);
        ASSERT_GT(written.size(), 4u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = (written[written.size() / 2] - 1) * 4096 + 1500;
        f.seek(at);
        char byte = 0;
        ASSERT_TRUE(f.getChar(&byte));
        f.seek(at);
        ASSERT_TRUE(f.putChar(char(byte ^ 0x01)));
        f.close();
        made = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
        ASSERT_TRUE(Load_Album_Properties(made, settings));
    }

    QString path;
};

TEST_P(DamagedAlbumClose, StoresNothingInTheFile)
{
    makeDamagedAlbum();
    gstrDir_Path = temp.path("pictures") + "/";  // a folder the user picked pictures from before
    const QByteArray before = contentsOf(path);
    const QString key = std::exchange(gstrDBPassword, Password);

    messages.then(GetParam().answer).then(1).then(1);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 5000));
    gstrDBPassword = key;

    ASSERT_GE(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("This album is damaged and cannot be read: "));
    EXPECT_FALSE(albumHeld());
    if (GetParam().answer != msgbox::Yes) {
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_TRUE(contentsOf(path) == before);
        return;
    }
    // Repaired: the settings are the album's own, not the ones the window had.
    dao::Database repaired = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
    EXPECT_EQ(repaired.Scalar("SELECT value_string FROM application_property WHERE property_name = 'Dir_Path'").toString(),
              "c:\\");
}

INSTANTIATE_TEST_SUITE_P(Answers, DamagedAlbumClose,
                         ::testing::Values(DamagedCloseCase{"no", msgbox::No}, DamagedCloseCase{"yes", msgbox::Yes}),
                         [](const auto& info) { return std::string(info.param.name); });
