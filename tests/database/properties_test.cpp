/*
 * Checks how property rows travel between a database and the program's settings in both
 * directions. A load reads the rows of an open album into an AlbumProperties value and into
 * globals, or the rows of gdbMain into globals alone. Tests change rows with direct SQL first,
 * then load, so a failure points at the load and not at the writer. Writes go through
 * Set_Application_Property and are read back from the table, and the title dialog is driven by a
 * handler registered before it opens. The globals are shared by both loads, so the order of loads
 * decides which value remains.
 */
#include "AlbumFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"

namespace {

class PropertyStore : public AlbumTest {
protected:
    // The colour targets set by the tests are lambdas that hold references to locals of the test
    // body. Those locals are gone once the body returns, so the target has to be emptied here or a
    // later main load could call into a dead stack frame.
    ~PropertyStore() override
    {
        album.Close();
        gdbMain.Close();
        setBackColorTarget({});
    }

    // Makes an album and opens it into `album`.
    void openAlbum(const QString& name)
    {
        // Only one album is held at a time. The file is created just when it is absent, so opening
        // the same name twice in a test gives back the rows as that test left them.
        album.Close();
        if (!QFileInfo::exists(file(name + ".mdb")))
            makeAlbum(name);
        album = open(name + ".mdb");
    }

    // Load_Application_Properties takes no database argument, so a test must call this first to
    // put a fresh main database with its default rows into gdbMain.
    void openMain()
    {
        gdbMain = dao::DefaultWorkspace().CreateDatabase(file("Album.mdb"), Password);
        Make_Main_Database_Tables(gdbMain);
    }

    // Values bind in the order of the question marks, so the key comes last although it is the
    // second parameter here. An UPDATE that matches no row changes nothing and raises no error, so
    // a misspelt key would leave the defaults in place.
    static void setRow(dao::Database& db, const QString& key, const QVariant& valueLong, const QVariant& valueString)
    {
        db.Execute("UPDATE application_property SET value_long = ?, value_string = ? WHERE property_name = ?",
                   {valueLong, valueString, key});
    }
    static void setText(dao::Database& db, const QString& key, const QString& text)
    {
        db.Execute("UPDATE application_property SET value_string = ? WHERE property_name = ?", {text, key});
    }
    static void setLong(dao::Database& db, const QString& key, const QVariant& value)
    {
        db.Execute("UPDATE application_property SET value_long = ? WHERE property_name = ?", {value, key});
    }
    // A column name cannot be bound as a parameter, so it is put into the SQL text. Should a key
    // have two rows, the lowest rowid wins.
    static QVariant stored(dao::Database& db, const QString& key, const char* column)
    {
        return db.Scalar(QString("SELECT %1 FROM application_property WHERE property_name = ? ORDER BY rowid LIMIT 1")
                             .arg(column),
                         {key});
    }
    static int rows(dao::Database& db) { return db.Scalar("SELECT count(*) FROM application_property").toInt(); }

    dao::Database album;
    AlbumProperties settings;  // the settings of the album loaded last
};

}  // namespace

// The expected values come from the default rows of a new album. The date width is not a row of
// its own here but follows the format: "mm/dd/yyyy" gives 1000, while other tests get 1200 and
// 2100 from longer formats.
TEST_F(PropertyStore, ANewAlbumLoadsTheDefaults)
{
    openAlbum("Holidays");
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    EXPECT_EQ(settings.showPage, "true");
    EXPECT_EQ(settings.thumbWidthPixel, 82);
    EXPECT_EQ(settings.thumbAspectRatio, 1.0f);
    EXPECT_EQ(settings.thumbBgcolor, 12615808);
    EXPECT_EQ(settings.lineMoverHYcord, 3500);
    EXPECT_EQ(gstrAlbumDate_Format, "mm/dd/yyyy");
    EXPECT_EQ(gintAlbumDate_Width, 1000);
    EXPECT_FALSE(settings.albumRequiresReadPWD);
    EXPECT_EQ(gintWrite_Up_Format, 1);
    EXPECT_EQ(gstrDir_Path, Default_Dir_Path());  // nothing exists at "c:\"
}

// Both albums load into the same settings and globals. The load has to put back a default for a
// key without a row, or the password and flag of the first album would apply to the second.
TEST_F(PropertyStore, AMissingRowNeverKeepsTheValueOfAnAlbumLoadedBefore)
{
    const char* keys[] = {"AlbumOwnerPWD", "AlbumReadPWD", "AlbumRequiresReadPWD", "Date_Format", "AlbumTitle", "Layout"};
    openAlbum("Secret");
    setText(album, "AlbumOwnerPWD", Hash_Password("owner"));
    setText(album, "AlbumReadPWD", "plain-view");
    setText(album, "AlbumRequiresReadPWD", "True");
    setText(album, "Date_Format", "dd/mm/yyyy");
    setText(album, "AlbumTitle", "Secret things");
    setLong(album, "Layout", 5);
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    // Proves that the first load really took the values; otherwise the checks after the second
    // load would pass without showing a reset.
    EXPECT_EQ(settings.albumReadPWD, "plain-view");
    EXPECT_TRUE(settings.albumRequiresReadPWD);

    openAlbum("Open");
    for (const char* key : keys)
        album.Execute("DELETE FROM application_property WHERE property_name = ?", {key});
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    EXPECT_EQ(settings.albumOwnerPWD, "");
    EXPECT_EQ(settings.albumReadPWD, "");
    EXPECT_FALSE(settings.albumRequiresReadPWD);
    EXPECT_EQ(gstrAlbumDate_Format, "mm/dd/yyyy");
    EXPECT_EQ(gintAlbumDate_Width, 1000);
    EXPECT_EQ(settings.albumTitle, "");
    EXPECT_EQ(settings.layout, 2);
}

// Both values overwrite the row, though a key reads just one of them; the other is filler.
struct BadRowCase {
    const char* key;
    QVariant valueLong;
    QVariant valueString;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of the struct. Failures
// then name the key.
void PrintTo(const BadRowCase& c, std::ostream* os)
{
    *os << c.key;
}

class AlbumBadRow : public PropertyStore, public ::testing::WithParamInterface<BadRowCase> {};

// A failed load is not rolled back: the date format from the earlier row stays applied. The title
// is compared with "after" and not with "before", because a load may already have reset it to
// empty when it meets the bad row.
TEST_P(AlbumBadRow, StopsTheLoadAfterTheRowsBefore)
{
    openAlbum("Holidays");
    setText(album, "Date_Format", "dd/mm/yyyy");  // an earlier row
    setRow(album, GetParam().key, GetParam().valueLong, GetParam().valueString);
    setText(album, "AlbumTitle", "after");  // the last row
    settings.albumTitle = "before";
    EXPECT_FALSE(Load_Album_Properties(album, settings));
    EXPECT_EQ(gstrAlbumDate_Format, "dd/mm/yyyy");
    EXPECT_NE(settings.albumTitle, "after");
}

// An empty text and "yes" are no flag values, and Null is no number. 40000 fits the column, which
// also holds 12615808, so it is the load that refuses it.
INSTANTIATE_TEST_SUITE_P(Rows, AlbumBadRow,
                         ::testing::Values(BadRowCase{"AlbumRequiresWritePWD", 0, ""},
                                           BadRowCase{"AlbumRequiresReadPWD", 0, "yes"},
                                           BadRowCase{"Thumb_Width_Pixel", 40000, ""},
                                           BadRowCase{"Print_Format", QVariant(), ""}));

// The text "-1" counts as true and "0" as false, beside the two words in any case. The ASSERT ends
// the test on a failed load, so a flag left from the previous round is not compared.
TEST_F(PropertyStore, PasswordFlagsReadAsBooleansInAnyCaseOrAsNumbers)
{
    openAlbum("Holidays");
    for (const auto& [text, flag] : {std::pair{"TRUE", true}, {"false", false}, {"-1", true}, {"0", false}}) {
        setText(album, "AlbumRequiresWritePWD", text);
        ASSERT_TRUE(Load_Album_Properties(album, settings)) << text;
        EXPECT_EQ(settings.albumRequiresWritePWD, flag) << text;
    }
}

// Some rows may be missing, but none at all is a failure. A closed database gives the same false
// and no exception.
TEST_F(PropertyStore, AnAlbumWithoutRowsFailsToLoad)
{
    openAlbum("Holidays");
    album.Execute("DELETE FROM application_property");
    EXPECT_FALSE(Load_Album_Properties(album, settings));
    album.Close();
    EXPECT_FALSE(Load_Album_Properties(album, settings));
}

// The colour must arrive twice, in the global and at the registered target, so the target is set
// before the load.
TEST_F(PropertyStore, MainLoadFillsTheMainKeysAndTheBackColour)
{
    openMain();
    qint32 applied = 0;
    setBackColorTarget([&](qint32 colour) { applied = colour; });
    setText(gdbMain, "Client_fname", "Ann");
    setText(gdbMain, "Date_Format", "dd mmm, yyyy");
    setLong(gdbMain, "Start_Zoom_Val", 150);
    settings.albumTitle = "untouched";
    Load_Application_Properties();
    EXPECT_EQ(glngBack_Color, -2147483644);
    EXPECT_EQ(applied, -2147483644);
    EXPECT_EQ(gstrClient_fname, "Ann");
    EXPECT_EQ(gstrDate_Format, "dd mmm, yyyy");
    EXPECT_EQ(gintDate_Width, 1200);
    EXPECT_EQ(gintStart_Zoom_Val, 150);
    EXPECT_EQ(settings.albumTitle, "untouched");  // an album key
}

// The limit lies between 9, which becomes 500, and 10, which is kept. Zero and negative values
// take the same path.
TEST_F(PropertyStore, MaxRecordsBelowTenLoadsAs500)
{
    openMain();
    for (const auto& [storedValue, loaded] : {std::pair{9, 500}, {0, 500}, {-5, 500}, {10, 10}, {2000, 2000}}) {
        setLong(gdbMain, "MAX_RECORDS", storedValue);
        Load_Application_Properties();
        EXPECT_EQ(glngMAX_RECORDS, loaded) << storedValue;
    }
}

// SQL finds 'back_color' and 'Back_Color' alike, but the load matches keys exactly. The 77 is
// neither the default nor the stored 5, so it shows that nothing was assigned.
TEST_F(PropertyStore, AKeyInAnotherCaseIsSkippedByTheLoad)
{
    openMain();
    gdbMain.Execute("UPDATE application_property SET property_name = 'back_color', value_long = 5 "
                    "WHERE property_name = 'Back_Color'");
    glngBack_Color = 77;
    bool applied = false;
    setBackColorTarget([&](qint32) { applied = true; });
    Load_Application_Properties();
    EXPECT_EQ(glngBack_Color, 77);
    EXPECT_FALSE(applied);
}

// The row is the same for both loads; only the directory on disk disappears between them.
TEST_F(PropertyStore, DirPathFallsBackWhenNothingIsThere)
{
    openMain();
    QDir().mkdir(file("pictures"));
    setText(gdbMain, "Dir_Path", file("pictures"));
    Load_Application_Properties();
    EXPECT_EQ(gstrDir_Path, file("pictures"));
    QDir().rmdir(file("pictures"));
    Load_Application_Properties();
    EXPECT_EQ(gstrDir_Path, Default_Dir_Path());
}

// Write_Up_Format has one global for both databases, so the album's default 1 replaces the 0
// loaded before. Date formats have separate globals and survive each other.
TEST_F(PropertyStore, AnAlbumReplacesTheSharedKeysButNotTheApplicationDateFormat)
{
    openMain();
    setText(gdbMain, "Date_Format", "dddd, mmm d yyyy");
    setLong(gdbMain, "Write_Up_Format", 0);
    Load_Application_Properties();
    EXPECT_EQ(gintWrite_Up_Format, 0);
    openAlbum("Holidays");
    setText(album, "Date_Format", "dd/mm/yyyy");
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    EXPECT_EQ(gintWrite_Up_Format, 1);
    EXPECT_EQ(gstrDate_Format, "dddd, mmm d yyyy");
    EXPECT_EQ(gintDate_Width, 2100);
    EXPECT_EQ(gstrAlbumDate_Format, "dd/mm/yyyy");
}

// The key picks the column and the conversion: a bool becomes the text "True", and the text "12"
// becomes the number 12. The count of 73 shows that rows were updated, not added.
TEST_F(PropertyStore, WritesTheOneExistingRowInTheKeysColumn)
{
    openAlbum("Holidays");
    EXPECT_TRUE(Set_Application_Property("AlbumRequiresReadPWD", true, album));
    EXPECT_EQ(stored(album, "AlbumRequiresReadPWD", "value_string").toString(), "True");
    EXPECT_TRUE(Set_Application_Property("Layout", "12", album));
    EXPECT_EQ(stored(album, "Layout", "value_long").toInt(), 12);
    EXPECT_TRUE(Set_Application_Property("Thumb_Bgcolor", 255, album));
    EXPECT_TRUE(Set_Application_Property("AlbumTitle", "Summer", album));
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    EXPECT_TRUE(settings.albumRequiresReadPWD);
    EXPECT_EQ(settings.layout, 12);
    EXPECT_EQ(settings.thumbBgcolor, 255);
    EXPECT_EQ(settings.albumTitle, "Summer");
    EXPECT_EQ(rows(album), 73);
}

struct RefusedWriteCase {
    const char* key;
    QVariant value;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os)
{
    *os << c.key;
}

class RefusedWrite : public PropertyStore, public ::testing::WithParamInterface<RefusedWriteCase> {};

// A write that stores nothing says so, and leaves the row and the table as they were.
TEST_P(RefusedWrite, ReportsFalseAndChangesNothing)
{
    openAlbum("Holidays");
    // Gives the Currency case a known key without a row. The table then holds 73 - 1 = 72 rows,
    // and a write that inserted one would show as 73.
    album.Execute("DELETE FROM application_property WHERE property_name = 'Currency'");
    const QVariant title = stored(album, "AlbumTitle", "value_string");
    const QVariant layout = stored(album, "Layout", "value_long");
    EXPECT_FALSE(Set_Application_Property(GetParam().key, GetParam().value, album));
    EXPECT_EQ(stored(album, "AlbumTitle", "value_string"), title);
    EXPECT_EQ(stored(album, "Layout", "value_long"), layout);
    EXPECT_EQ(rows(album), 72);
}

// 300 characters exceed the 250 that value_string takes. 4294967296 is 2^32, which would turn into
// 0 if it were cut to 32 bits instead of refused.
INSTANTIATE_TEST_SUITE_P(Writes, RefusedWrite,
                         ::testing::Values(RefusedWriteCase{"Currency", "EUR"},           // no row
                                           RefusedWriteCase{"NoSuchKey", "x"},            // no row, no key
                                           RefusedWriteCase{"albumtitle", "Summer"},      // key in another case
                                           RefusedWriteCase{"AlbumTitle", QString(300, 'x')},
                                           RefusedWriteCase{"Layout", "abc"},
                                           RefusedWriteCase{"Layout", 4294967296.0}));

TEST_F(PropertyStore, AWriteToAClosedDatabaseIsReported)
{
    dao::Database closed;
    EXPECT_FALSE(Set_Application_Property("AlbumTitle", "Summer", closed));
}

// Key names are not unique in the table, only property_cd is. Number 76 is the default title row
// and 100 a free number. The load goes through the rows in order and the later one overwrites, so
// here a successful write is not what the next load shows.
TEST_F(PropertyStore, WithTwoRowsOfAKeyTheWriteChangesTheFirstAndTheLoadKeepsTheLast)
{
    openAlbum("Holidays");
    album.Execute("INSERT INTO Application_Property (property_cd, property_name, value_long, value_string, "
                     "value_single) VALUES (100, 'AlbumTitle', 0, 'second', 0.0)");
    EXPECT_TRUE(Set_Application_Property("AlbumTitle", "first", album));
    EXPECT_EQ(album.Scalar("SELECT value_string FROM Application_Property WHERE property_cd = 76").toString(), "first");
    EXPECT_EQ(album.Scalar("SELECT value_string FROM Application_Property WHERE property_cd = 100").toString(), "second");
    ASSERT_TRUE(Load_Album_Properties(album, settings));
    EXPECT_EQ(settings.albumTitle, "second");
}

// The dialog blocks its caller, so the handler must be registered before each call. "Old" lives
// only in memory, while the row is still empty.
TEST_F(PropertyStore, AskAlbumTitleStoresWhatWasEntered)
{
    openAlbum("Holidays");
    settings.albumTitle = "Old";
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<FrmInput*>(w);
        QTest::keyClicks(box->TxtInput, "Summer 2004");
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(Ask_Album_Title(album, settings), "Summer 2004");
    EXPECT_EQ(settings.albumTitle, "Summer 2004");
    EXPECT_EQ(stored(album, "AlbumTitle", "value_string").toString(), "Summer 2004");
    EXPECT_EQ(sharedInput().Caption(), "Album Title");
    EXPECT_EQ(sharedInput().MaxLength(), 50);

    // OK on an empty box is an answer, unlike Cancel: it clears the stored title.
    onNextModal([](QWidget* w) { QTest::mouseClick(qobject_cast<FrmInput*>(w)->cmdOk, Qt::LeftButton); });
    EXPECT_EQ(Ask_Album_Title(album, settings), "");
    EXPECT_EQ(stored(album, "AlbumTitle", "value_string").toString(), "");
}

TEST_F(PropertyStore, AskAlbumTitleKeepsTheOldTitleAfterCancelOrAFailedWrite)
{
    openAlbum("Holidays");
    settings.albumTitle = "Old";
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<FrmInput*>(w);
        QTest::keyClicks(box->TxtInput, "New");
        QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Ask_Album_Title(album, settings), "Old");
    EXPECT_EQ(stored(album, "AlbumTitle", "value_string").toString(), "");

    // Closing the album makes the write fail after OK. The title in memory must then stay "Old" as
    // well, so that it does not claim something the table never received.
    album.Close();
    onNextModal([](QWidget* w) {
        auto* box = qobject_cast<FrmInput*>(w);
        QTest::keyClicks(box->TxtInput, "New");
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    ScriptedMessages boxes;
    EXPECT_EQ(Ask_Album_Title(album, settings), "Old");
    EXPECT_EQ(settings.albumTitle, "Old");
    EXPECT_EQ(boxes.prompts(), QStringList{"The setting could not be saved; it stays as it was."});
}
