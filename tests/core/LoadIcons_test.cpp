/*
 * Loads pictures from an icons table through Load_Icons and checks the picture list, the bar, the
 * caption colour and how a bad table ends the program. The fixture makes an empty table in a
 * temporary database; a test adds rows, then load() opens Icons_Row_Source and hands the recordset
 * to Load_Icons. Failures show through the end-program hook, which stores the exit code, and
 * through ScriptedMessages, which keeps the box asked for. The splash colours and the hook are
 * globals, set before a load. The last test sends the shipped database down the same path.
 */
#include "core/LoadIcons.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>

#include "core/EndProgram.h"
#include "core/ImageList.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "support/TestCrypto.h"

namespace {

QByteArray png(const QColor& colour, int size = 16)
{
    QPixmap picture(size, size);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

struct IconRow {
    QString cd, name;
    QByteArray picture;
};

// The splash's side of the load: a main database with an `icons` table, the bar and the caption.
class LoadIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The caption's final colour is 255 minus each of these parts, so 200, 100, 50 must end as
        // 55, 155, 205. Three different values also show up a swapped channel.
        gintSplashRed = 200;
        gintSplashGreen = 100;
        gintSplashBlue = 50;
        // The hook keeps a pointer to this fixture, and endedWith stays -1 for as long as the
        // program is not told to end.
        setEndProgramHook([this](int code) { endedWith = code; });
        db = ws.CreateDatabase(temp.path("Album.mdb"), "Test-Pass-1");
        db.Execute("CREATE TABLE icons (cd TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY, Icon BLOB,"
                   " Icon_name TEXT(50) COLLATE NOCASE)");
        // This index is not unique, so the table accepts two names that differ only in case. The
        // RepeatedKey case needs that: the clash has to arise during the load, not at the insert.
        db.Execute("CREATE INDEX idx_icons_icon_name ON icons (Icon_name)");
    }
    // The fixture is destroyed after its test, so the hook that points at it must go first.
    void TearDown() override { setEndProgramHook({}); }

    void addRows(const std::vector<IconRow>& rows)
    {
        for (const IconRow& r : rows)
            db.Execute("INSERT INTO icons (cd, Icon, Icon_name) VALUES (?, ?, ?)", {r.cd, r.picture, r.name});
    }
    void addNumbered(int count)
    {
        // Codes run from 1 and keys from Icon1, so no key repeats, and counts below 2000 are
        // loaded in full.
        for (int i = 1; i <= count; ++i)
            addRows({{QString::number(i), QString("Icon%1").arg(i), png(Qt::gray)}});
    }
    void load(QProgressBar& bar)
    {
        dao::Recordset rows = db.OpenRecordset(Icons_Row_Source);
        Load_Icons(images, rows, &bar, &caption);
    }

    TempDir temp;
    dao::Workspace ws;
    dao::Database db;
    ImageList images;
    QLabel caption{"VORLIQUE"};
    int endedWith = -1;
};

// Code 2000 is left out and 1999 still loads. Earth is expected last although text order would put
// "1999" before "2", so a source sorted on cd as text would fail here.
TEST_F(LoadIcons, AppendsEachPictureUnderItsNameAndSkipsCodesFrom2000)
{
    addRows({{"1", "KVX", png(Qt::red)},
             {"2", "Snapshot", png(Qt::green, 32)},
             {"2000", "Splash", png(Qt::blue)},
             {"1999", "Earth", png(Qt::blue)}});
    QProgressBar bar;
    // Shown first, so that the later isVisible() check proves the load hid the bar; a bar not yet
    // shown would pass without it.
    bar.show();
    load(bar);

    EXPECT_EQ(endedWith, -1);
    EXPECT_EQ(images.Keys(), (QStringList{"KVX", "Snapshot", "Earth"}));
    EXPECT_EQ(images.Picture("KVX").toImage().pixel(3, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(images.Picture("Snapshot").size(), QSize(16, 16));  // the list's picture size
    EXPECT_EQ(images.Picture("Earth").toImage().pixel(3, 3), QColor(Qt::blue).rgb());
    EXPECT_FALSE(bar.isVisible());
    // Three of the four rows count: the maximum leaves out the skipped row.
    EXPECT_EQ(bar.maximum(), 3);
    // The caption ends in the splash's own text colour, the inverse of its back colour.
    EXPECT_EQ(caption.palette().color(QPalette::WindowText), QColor(55, 155, 205));
}

struct ProgressCase {
    int rows;
    QList<int> shown;
};

class LoadProgress : public LoadIcons, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoadProgress, BarMovesAboutTenTimes)
{
    const ProgressCase c = GetParam();
    addNumbered(c.rows);
    QProgressBar bar;
    QSignalSpy spy(&bar, &QProgressBar::valueChanged);
    load(bar);
    QList<int> shown;
    // Values of 0 or less come from setting up or resetting the bar and are not progress steps.
    for (const QList<QVariant>& signal : spy)
        if (signal.first().toInt() > 0)
            shown << signal.first().toInt();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(images.Count(), c.rows);
}

// Both ends are included when the step reaches them: steps(2, 14, 2) gives seven values, 2 to 14.
QList<int> steps(int from, int to, int by)
{
    QList<int> out;
    for (int v = from; v <= to; v += by)
        out << v;
    return out;
}

// The steps match a tenth of the rows, rounded half to even and at least 1. So 5 rows give 0.5 and
// step 1, 15 give 1.5 and step 2, and 25 give 2.5 and step 2. With 25 rows the last value shown is
// 24, since 25 is not a multiple of 2.
INSTANTIATE_TEST_SUITE_P(Rows, LoadProgress,
                         ::testing::Values(ProgressCase{1, {1}}, ProgressCase{5, steps(1, 5, 1)},
                                           ProgressCase{15, steps(2, 14, 2)}, ProgressCase{25, steps(2, 24, 2)},
                                           ProgressCase{100, steps(10, 100, 10)}));

// The text starts at white and moves to the inverse of the back colour. At 10 of 100 a tenth of
// each part is taken off 255: red 25.5 rounds to 26, green 0 leaves 255, blue 100 takes off 10.
// The later calls must leave the bar at 10; 110 is a multiple of the interval, so there the
// maximum alone stops it.
TEST_F(LoadIcons, CaptionFadesWithTheShareOfRowsLoaded)
{
    gintSplashRed = 255;
    gintSplashGreen = 0;
    gintSplashBlue = 100;
    QProgressBar bar;
    bar.setMaximum(100);
    Show_Load_Progress(&bar, 10, 10, &caption);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(caption.palette().color(QPalette::WindowText), QColor(255 - 26, 255, 255 - 10));
    Show_Load_Progress(&bar, 15, 10, &caption);  // not a multiple of the interval
    EXPECT_EQ(bar.value(), 10);
    Show_Load_Progress(&bar, 110, 10, &caption);  // beyond the bar
    EXPECT_EQ(bar.value(), 10);
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
struct BrokenCase {
    const char* name;
    std::vector<IconRow> rows;
};

class BrokenIcons : public LoadIcons, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenIcons, EndTheProgramWithACriticalError)
{
    addRows(GetParam().rows);
    ScriptedMessages messages;
    QProgressBar bar;
    load(bar);
    // This has to stop the test when no box was asked for, because front() on an empty list is
    // undefined.
    ASSERT_EQ(messages.asked.size(), 1u);
    const MessageRequest& box = messages.asked.front();
    EXPECT_EQ(box.prompt, "Critical Error !!");
    EXPECT_EQ(box.buttonOption, 16);
    EXPECT_EQ(box.caption, "LOADING VORLIQUE");
    EXPECT_EQ(box.promptAlignment, 2);
    EXPECT_TRUE(box.makeASound);
    EXPECT_EQ(endedWith, 1);
}

// The first two tables leave no row to load, the third gives one key twice when case is ignored,
// and the fourth holds bytes that are not a picture. All four must end the same way, with one box
// and exit code 1.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenIcons,
    ::testing::Values(BrokenCase{"Empty", {}},
                      BrokenCase{"OnlyCodesFrom2000", {{"2000", "Splash", png(Qt::red)}}},
                      BrokenCase{"RepeatedKey", {{"1", "KVX", png(Qt::red)}, {"2", "kvx", png(Qt::red)}}},
                      BrokenCase{"UnreadablePicture", {{"1", "KVX", QByteArray("not a picture")}}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The main database the build ships: every key the windows ask for loads.
TEST(ShippedIcons, LoadWithEveryKeyTheWindowsAskFor)
{
    const QString shipped = QStringLiteral(VQ_BINARY_DIR "/generated/Album.mdb");
    ASSERT_TRUE(QFile::exists(shipped)) << "build the main_database target first";
    TempDir temp;
    ASSERT_TRUE(QFile::copy(shipped, temp.path("Album.mdb")));
    const QSettings settings(QStringLiteral(VQ_PROGRAM_DIR "/vorlique.conf"), QSettings::IniFormat);
    const QString password = settings.value("Database/Password").toString();
    dao::Workspace ws;
    // The build's tool keys the file as every program does, never at the cost tests use.
    EXPECT_EQ(dao::keyDerivation(), dao::KeyDerivation::Fastest);
    // The password is the right one here, so NotValidPassword can come only from the key
    // derivation. This would fail if the shipped file had been made at the tests' setting.
    try {
        ws.OpenDatabase(temp.path("Album.mdb"), true, false, password);
        ADD_FAILURE() << "the shipped file opened with the tests' key derivation";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::err::NotValidPassword);
    }
    // Must exist before the file is opened again: the same call with the same password was refused
    // without it.
    const ProgramCrypto program;
    dao::Database db = ws.OpenDatabase(temp.path("Album.mdb"), true, false, password);
    int ended = -1;
    // The lambda refers to a local variable, so the hook is cleared right after the load, before
    // any check.
    setEndProgramHook([&](int code) { ended = code; });
    ImageList images;
    QProgressBar bar;
    QLabel caption;
    dao::Recordset rows = db.OpenRecordset(Icons_Row_Source);
    Load_Icons(images, rows, &bar, &caption);
    setEndProgramHook({});

    EXPECT_EQ(ended, -1);
    // Comparing with a count from the same file lets icons be added without changing this test,
    // while the list below fixes the keys that may not disappear.
    EXPECT_EQ(images.Count(), db.Scalar("SELECT count(*) FROM icons WHERE val(cd) < 2000").toInt());
    for (const char* key : {"Snapshot", "W95MBX01", "W95MBX02", "W95MBX03", "W95MBX04", "KVX", "SECUR02B",
                            "Earth", "PHONE01_mouse", "MOUSE01_mouse", "MAIL01B_mouse", "IE_mouse", "Close1",
                            "kvx_print2", "ThumsUp", "ThumsDn", "Add3", "PenTip", "Delete", "First7", "Prev7",
                            "Next7", "Last7", "Binoculr", "Binoculr_Start1", "Binoculr_Cancel1"})
        EXPECT_TRUE(images.Contains(key)) << key;
}

}  // namespace
