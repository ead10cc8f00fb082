// An album whose page or picture cannot be read closes with a message and the offer to repair
// it; it never shows less than it holds without saying so. (Damage to the page list itself is
// found when the file opens.)

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include "AlbumWindowFixture.h"
#include "platform/imaging/ImageEditView.h"

namespace {

// Overwrites the middle of page `page` (from 1) of the album file, or the whole page with zeros.
void damagePage(const QString& path, qint64 page, bool zeroed = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * 4096 + (zeroed ? 0 : 1000)));
    f.write(zeroed ? QByteArray(4096, '\0') : QByteArray(200, 'x'));
}

// The database key the program opens albums with, for one test.
struct KeyInUse {
    explicit KeyInUse(const QString& key) : old(std::exchange(gstrDBPassword, key)) {}
    ~KeyInUse() { gstrDBPassword = old; }
    QString old;
};

}  // namespace

// Where the damage lies: a long value of the page, in the middle of its pages (the engine fails
// reading it) or on its last page (the engine hands back zeros without an error), garbled or
// zeroed.
struct DamagedValue {
    const char* name;
    const char* table;
    bool lastPage;
    bool zeroed = false;
};

class DamagedPictureTest : public AlbumWindowTest, public ::testing::WithParamInterface<DamagedValue> {
protected:
    // An album of one page, "Beach", whose long value in the table has a damaged page of its own in
    // the file: the file opens, the value cannot be read.
    void makeDamagedAlbum()
    {
        makeAlbum({});
        path = made.Name();
        made.Execute("INSERT INTO Pictures (Cd, Name, Remarks) VALUES ('000001', 'Beach', 'Sand')");
        const qint64 page = made.LastInsertRowId();
        const bool ofPage = QLatin1String(GetParam().table) == QLatin1String("Pictures");
        if (!ofPage) {
            Read_File_To_Field(made, "Pictures", "Picture_Tiff", page, makeTiff(1));
            made.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page, title) VALUES ('1', '000001', 1, 'Dune')");
        }
        const QByteArray before = contents();
        if (ofPage)
            Read_File_To_Field(made, "Pictures", "Picture_Tiff", page, noisyTiff());
        else
            Read_File_To_Field(made, "Pictures_Orignal", "Picture", made.LastInsertRowId(), noisyTiff());
        QSet<qint64> roots;
        for (dao::Recordset rs = made.OpenRecordset("SELECT rootpage FROM sqlite_master", {}, true); !rs.EOF(); rs.MoveNext())
            roots.insert(rs.Field("rootpage").toLongLong());
        made.Close();
        // The pages the value was written to, but no tree page: the value's own pages.
        const QByteArray after = contents();
        std::vector<qint64> written;
        for (qint64 p = 2; p <= after.size() / 4096; ++p)
            if (!roots.contains(p) && after.mid((p - 1) * 4096, 4096) != before.mid((p - 1) * 4096, 4096))
                written.push_back(p);
        ASSERT_GT(written.size(), 4u);
        damagePage(path, GetParam().lastPage ? written.back() : written[written.size() / 2], GetParam().zeroed);
        made = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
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

TEST_P(DamagedPictureTest, ClosesTheAlbumAndOffersTheRepair)
{
    makeDamagedAlbum();

    const KeyInUse key(Password);
    messages.then(msgbox::Yes).then(1).then(1);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 120000));

    ASSERT_EQ(messages.asked.size(), 3u);
    EXPECT_EQ(messages.asked[0].prompt, "This album is damaged and cannot be read: " + path + "\n\nRepair it now?");
    EXPECT_EQ(messages.asked[0].caption, "LOADING ALBUM");
    EXPECT_EQ(messages.asked[1].prompt, "Repairing Database: " + path);
    EXPECT_TRUE(messages.asked[2].prompt.contains(" Repaired !")) << messages.asked[2].prompt.toStdString();
    EXPECT_FALSE(albumHeld());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path + ".bak"));
    dao::Database repaired = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password);
    EXPECT_TRUE(repaired.CheckClean());
    // The page itself is kept. (Values stored past a last page the engine hands back as zeros
    // come back as zeros: the copy cannot tell them from stored ones.)
    if (!GetParam().lastPage)
        EXPECT_EQ(repaired.Scalar("SELECT Name FROM Pictures WHERE Cd = '000001'").toString(), "Beach");
    EXPECT_EQ(repaired.Scalar("SELECT count(*) FROM Pictures WHERE Cd = '000001'").toInt(), 1);
}

TEST_P(DamagedPictureTest, LeftUnrepairedTheAlbumIsOnlyClosed)
{
    makeDamagedAlbum();

    messages.then(msgbox::No);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 120000));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("This album is damaged"));
    EXPECT_FALSE(albumHeld());
    EXPECT_FALSE(QFileInfo::exists(path + ".bak"));
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedPictureTest,
                         ::testing::Values(DamagedValue{"pagePicture", "Pictures", false},
                                           DamagedValue{"pagePictureEnd", "Pictures", true},
                                           DamagedValue{"pagePictureEndZeroed", "Pictures", true, true},
                                           DamagedValue{"pagePictureZeroed", "Pictures", false, true},
                                           DamagedValue{"pictureDetails", "Pictures_Orignal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture the reader refuses is said so; it is neither shown as the page's picture nor taken
// for damage, and the album stays open.
TEST_F(AlbumWindowTest, APagePictureTheReaderRefusesIsReportedNotShown)
{
    makeAlbum({});
    album().Execute("INSERT INTO Pictures (Cd, Name, Picture_Tiff) VALUES ('000001', 'Beach', ?)",
                     {QByteArray("II*\0not a picture at all")});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("This page's picture cannot be shown.")) << messages.asked[0].prompt.toStdString();
    EXPECT_EQ(w->Txt_Title()->text(), "Beach");
    EXPECT_TRUE(w->Page().Image_Missing());
    EXPECT_TRUE(w->Page().Temp_Tiff_File().isEmpty());
    EXPECT_TRUE(w->Controls().ImgEdit1->Image().isEmpty());
    EXPECT_TRUE(QDir(gstrTempFolder).entryList(QDir::Files).isEmpty());
}

// An album opened as the album manager opens it has its page tables checked while its first page
// is shown: damage found there closes the window with the same message and offer, when the page
// list meets it or else once the check has ended, and nothing is written to the file.
struct DamagedTree {
    const char* name;
    const char* object;  // whose root page is damaged
    int answer;
    bool pageShown;      // page 1 is shown before the check ends
};

class DamagedPageTableTest : public AlbumWindowTest, public ::testing::WithParamInterface<DamagedTree> {};

TEST_P(DamagedPageTableTest, FoundWhileTheFirstPageIsShownClosesTheWindowBeforeAnyWrite)
{
    makeAlbum({});
    const QString path = made.Name();
    for (int page = 1; page <= 120; ++page) {
        const QString key = QStringLiteral("%1").arg(page, 6, 10, QLatin1Char('0'));
        made.Execute("INSERT INTO Pictures (Cd, Name, Remarks) VALUES (?, ?, ?)", {key, QStringLiteral("Page %1").arg(page), QString(200, 'r')});
        if (page > 1)  // page 1, shown first, has no picture rows to read
            made.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page, title, Remarks) VALUES (?, ?, 1, 'Dune', ?)",
                             {QString::number(page), key, QString(200, 'p')});
    }
    const qint64 root = made.Scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {GetParam().object}).toLongLong();
    made.Close();
    damagePage(path, root);
    const auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    made = dao::DefaultWorkspace().OpenDatabase(path, true, false, Password, Album_Page_Tables());

    const KeyInUse key(Password);
    messages.then(GetParam().answer).then(1).then(1);
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
    QStringList shown;
    ASSERT_NE(Frm_Pictures_Tif::instance(), nullptr);
    QObject::connect(&Frm_Pictures_Tif::instance()->Page(), &PageEdit::keyChanged, [&](const QString& k) { shown << k; });
    EXPECT_TRUE(QTest::qWaitFor([] { return Frm_Pictures_Tif::instance() == nullptr; }, 120000));
    EXPECT_EQ(shown.contains("000001"), GetParam().pageShown) << shown.join(',').toStdString();
    ASSERT_GE(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "This album is damaged and cannot be read: " + path + "\n\nRepair it now?");
    EXPECT_FALSE(albumHeld());
    if (GetParam().answer == msgbox::Yes) {
        EXPECT_TRUE(QFileInfo::exists(path + ".bak"));
        EXPECT_TRUE(dao::DefaultWorkspace().OpenDatabase(path, true, false, Password).CheckClean());
    } else {
        EXPECT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(contents(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Roots, DamagedPageTableTest,
                         ::testing::Values(DamagedTree{"pageTableLeftAlone", "Pictures", msgbox::No, true},
                                           DamagedTree{"pageListIndexRepaired", "idx_Pictures_List", msgbox::Yes, false},
                                           // not read to show page 1: only the check finds it
                                           DamagedTree{"pictureTableLeftAlone", "Pictures_Orignal", msgbox::No, true}),
                         [](const auto& info) { return std::string(info.param.name); });
