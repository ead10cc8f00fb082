// The Options and View commands on a real album file: settings, stored rows that survive closing
// and reopening the album, menu ticks, the storage question, the colour and size dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "album/pages/AlbumMenus.h"
#include "album/pages/AlbumOptions.h"
#include "album/pages/PageRecords.h"
#include "album/pages/ViewCommands.h"
#include "album/pages/frm_Dlg_ThumbSize.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/OleColor.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

using layout::View;

namespace {

// The fixture creates the album with this password and reopen() opens it with the same one, so the
// two uses have to agree.
const QString kPassword = QStringLiteral("Test-Pass-1");

// A window with the album window's menus, its items found by their names.
class MenuWindow : public QWidget {
public:
    MenuWindow() : menus(this) {}
    const AlbumMenuActions& items() const { return menus.Actions(); }
    // findChild searches the whole widget tree by object name and gives null for a name it does
    // not find. The callers dereference the result at once, so a misspelled name crashes the test
    // instead of failing an expectation.
    QAction* operator[](const char* name) const { return findChild<QAction*>(QLatin1String(name)); }
    // The result keeps the order of the names passed in. Comparing it with a one-name list checks
    // two things at once: that item is ticked and the others in its group are not.
    QStringList ticked(std::initializer_list<const char*> names) const
    {
        QStringList out;
        for (const char* n : names)
            if ((*this)[n]->isChecked())
                out << n;
        return out;
    }

private:
    AlbumMenus menus;
};

// Each test gets a fresh directory, album file, menu window and settings. The write-up format and
// the album date format live in globals instead of in settings, so the tests check those through
// the gint and gstr variables.
class AlbumOptions : public ::testing::Test {
protected:
    AlbumOptions()
    {
        {
            ScriptedMessages quiet;
            EXPECT_TRUE(Create_Database("Holiday", "mdb", temp.path(), kPassword));
        }
        reopen();
        // This runs after reopen(), so the format passed is the one in force once the album's
        // properties have been read.
        Fill_Date_Format_Menu(&frm, gstrAlbumDate_Format);
    }
    ~AlbumOptions() override { album.Close(); }

    // Closes the album and opens it again, its properties read afresh into the settings.
    void reopen()
    {
        // The constructor makes the first call, when album has not been opened yet, so Close() has
        // to accept that state.
        album.Close();
        album = dao::DefaultWorkspace().OpenDatabase(temp.path("Holiday.mdb"), true, false, kPassword);
        // A failed ASSERT leaves only this function. The test is marked as failed, but the caller
        // carries on with whatever settings hold at that point.
        ASSERT_TRUE(Load_Album_Properties(album, settings));
    }
    // Reads the row straight from the open album, bypassing settings and the globals, so it shows
    // what was written and not what a mirror holds. The column name is spliced into the text
    // because SQL cannot bind an identifier; the key is bound as a parameter.
    QVariant stored(const QString& key, const char* column)
    {
        return album.Scalar(
            QString("SELECT %1 FROM application_property WHERE property_name = ?").arg(column), {key});
    }

    // Declared first and therefore destroyed last, after the window and the database object that
    // uses a file inside this directory.
    TempDir temp;
    MenuWindow frm;
    dao::Database album;
    AlbumProperties settings;  // the album's, as its session holds them
};

}  // namespace

TEST_F(AlbumOptions, StorageAttachmentAndOrderChoicesAreStoredAndTicked)
{
    // The position of each name is the option number that ticks it: 0 is mnuSaveAll, 1 is
    // mnuSaveTiffOnly, 2 is mnuAskMe. The order list below follows the same rule, with 0 for
    // mnuOrderBYCd.
    const auto storage = {"mnuSaveAll", "mnuSaveTiffOnly", "mnuAskMe"};
    const auto order = {"mnuOrderBYCd", "mnuOrderByName", "mnuOrderByDate"};
    int attachmentButtons = 0;

    Choose_Save_Option(frm.items(), album, settings, 2);
    Choose_Write_Up_Format(frm.items(), album, 0, [&] { ++attachmentButtons; });
    Choose_Order_By(frm.items(), album, settings, 1);
    EXPECT_EQ(frm.ticked(storage), QStringList{"mnuAskMe"});
    EXPECT_EQ(frm.ticked({"mnuWriteDoc", "mnuWriteText"}), QStringList{"mnuWriteDoc"});
    EXPECT_EQ(frm.ticked(order), QStringList{"mnuOrderByName"});
    EXPECT_EQ(attachmentButtons, 1);

    // Loading again overwrites the values the choices left in memory, so the expectations that
    // follow depend on the stored rows.
    reopen();
    EXPECT_EQ(settings.saveOption, 2);
    EXPECT_EQ(gintWrite_Up_Format, 0);
    EXPECT_EQ(settings.orderBy, 1);

    // The second round picks a different value for each setting. A tick left over from the first
    // round would appear as an extra name, and a row that was not updated would load its old
    // number.
    Choose_Save_Option(frm.items(), album, settings, 1);
    // An empty callback is allowed here; the choice must still be stored and ticked.
    Choose_Write_Up_Format(frm.items(), album, 1, {});
    Choose_Order_By(frm.items(), album, settings, 2);
    EXPECT_EQ(frm.ticked(storage), QStringList{"mnuSaveTiffOnly"});
    EXPECT_EQ(frm.ticked({"mnuWriteDoc", "mnuWriteText"}), QStringList{"mnuWriteText"});
    EXPECT_EQ(frm.ticked(order), QStringList{"mnuOrderByDate"});
    reopen();
    EXPECT_EQ(settings.saveOption, 1);
    EXPECT_EQ(gintWrite_Up_Format, 1);
    EXPECT_EQ(settings.orderBy, 2);
    EXPECT_EQ(stored("Order_By", "value_long").toInt(), 2);
}

TEST_F(AlbumOptions, AskSaveOriginalAsksOnlyForAnExistingFileWhenTheOptionSaysSo)
{
    const QString file = temp.path("beach.jpg");
    // The leading dot makes this a hidden file on Unix-like systems. It is created below like the
    // other one, so its refusal comes from being hidden and not from being absent.
    const QString hidden = temp.path(".beach.jpg");
    for (const QString& path : {file, hidden}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Option 0 saves without asking, 1 declines without asking, and 2 leaves it to the answer.
    // Option 3 lies outside that range and declines. A blank path, a missing file, a hidden file
    // or a folder gives false before any question, even under option 2 with Yes waiting as the
    // answer.
    struct Case {
        short option;
        QString path;
        int answer;
        bool want, asked;
    } cases[] = {
        {0, file, 0, true, false},
        {1, file, 0, false, false},
        {2, file, msgbox::Yes, true, true},
        {2, file, msgbox::No, false, true},
        {3, file, 0, false, false},
        {0, "   ", 0, false, false},
        {0, temp.path("gone.jpg"), 0, false, false},
        {2, temp.path("gone.jpg"), msgbox::Yes, false, false},
        {0, hidden, 0, false, false},
        {0, temp.path(), 0, false, false},  // a folder
    };
    for (const Case& k : cases) {
        ScriptedMessages box;
        // An answer is queued for every case, including those that must not ask; the size of
        // box.asked tells whether the question was really put.
        box.then(k.answer);
        EXPECT_EQ(Ask_Save_Original(k.path, k.option), k.want) << k.option << " " << k.path.toStdString();
        // This has to be an ASSERT, because the block below reads asked[0], which does not exist
        // if no question was put.
        ASSERT_EQ(box.asked.size(), k.asked ? 1u : 0u) << k.option << " " << k.path.toStdString();
        if (k.asked) {
            // Both cases that ask use the path in file, so the expected prompt can be built from
            // it. The prompt carries the full path, not just the file name.
            EXPECT_EQ(box.asked[0].prompt, "Do you want to Save " + file + " in its orignal format too?");
            EXPECT_EQ(box.asked[0].buttonOption, 4);
            EXPECT_EQ(box.asked[0].caption, "ALSO SAVE FILE IN DB IN IT'S ORIGNAL FORMAT");
        }
    }
}

TEST_F(AlbumOptions, AlbumDateFormatIsStoredWithItsWidthAndTicked)
{
    const QList<QAction*> items = Date_Format_Menu_Items(&frm);
    // Guards the fixed indexes below. Choices are numbered from 1 while the list counts from 0, so
    // choice 5 is items[4].
    ASSERT_EQ(items.size(), 5);
    ASSERT_TRUE(Choose_Album_Date_Format(&frm, album, 5));
    EXPECT_EQ(gstrAlbumDate_Format, "dddd, mmm d yyyy");
    EXPECT_EQ(gintAlbumDate_Width, Get_Date_Width("dddd, mmm d yyyy"));
    EXPECT_TRUE(items[4]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    // Six is one past the last format: the call is refused and the format chosen before stays in
    // force.
    EXPECT_FALSE(Choose_Album_Date_Format(&frm, album, 6));
    EXPECT_EQ(gstrAlbumDate_Format, "dddd, mmm d yyyy");

    // The application has its own date format beside the album's. Loading an album that stores a
    // different format must leave this one alone.
    const QString appFormat = gstrDate_Format;
    reopen();
    EXPECT_EQ(gstrAlbumDate_Format, "dddd, mmm d yyyy");
    EXPECT_EQ(gstrDate_Format, appFormat);
}

TEST_F(AlbumOptions, DateLabelsFollowTheNewFormat)
{
    // A narrow pane keeps the label short; a wide one gives it the format's width.
    EXPECT_EQ(Album_Date_Label_Width(2100, 3000, 970, 50), 1980);
    // The last three arguments give 3000 - 970 - 50 = 1980. That fits a pane of 2100, but not one
    // of 1000, where the pane's own width is the result.
    EXPECT_EQ(Album_Date_Label_Width(1000, 3000, 970, 50), 1000);
    // A fractional width is allowed: 1980.4 comes out as the whole number 1980.
    EXPECT_EQ(Album_Date_Label_Width(2100, 3000.4, 970, 50), 1980);

    gstrAlbumDate_Format = "dd mmm, yyyy";
    // Midnight, because the formats carry no time of day and the comparison after reading back
    // covers the time as well. Day 9 and month 3 could both be months, so a reader that swapped
    // them would return 3 September and be caught.
    const QDateTime date(QDate(2024, 3, 9), QTime(0, 0));
    EXPECT_EQ(Reformat_Date_Caption("", date), "");  // a page without a date stays without one
    EXPECT_EQ(Reformat_Date_Caption(" ", date), " ");
    EXPECT_EQ(Reformat_Date_Caption("03/09/2024", date), Format_Album_Date(date));

    // A picture's date text, stored or shown in a format, reads back as its date.
    for (const QString& f : {"mm/dd/yyyy", "mmm dd, yyyy", "dd/mm/yyyy", "dd mmm, yyyy", "dddd, mmm d yyyy"}) {
        // Format_Album_Date takes its format from this global while Read_Album_Date is handed one,
        // so both must be given the same f for the round trip to hold.
        gstrAlbumDate_Format = f;
        EXPECT_EQ(Read_Album_Date(Format_Album_Date(date), f), date) << f.toStdString();
    }
    // Year-first text is read correctly even though the format passed is a different one. Text
    // that holds no date, or no text at all, gives an invalid QDateTime.
    EXPECT_EQ(Read_Album_Date("2024-03-09", "mm/dd/yyyy"), date);
    EXPECT_FALSE(Read_Album_Date("soon", "mm/dd/yyyy").isValid());
    EXPECT_FALSE(Read_Album_Date("", "mm/dd/yyyy").isValid());
}

TEST_F(AlbumOptions, ThumbnailColoursTakeBlackAndOnlyCancelKeepsThem)
{
    imaging::ThumbnailStrip thumbs;
    // The rows run in order and each starts from the colour the previous one left, so a Cancel row
    // expects the value stored before it. An OLE colour keeps red in the lowest byte and blue in
    // the third: pure red is 255, pure blue 0xFF0000. Black is 0 and must count as a colour, not
    // as no choice.
    struct Case {
        ThumbColor which;
        std::optional<QColor> answer;
        qint32 want;
    } cases[] = {
        {ThumbColor::Background, QColor(0, 0, 0), 0},
        {ThumbColor::Background, std::nullopt, 0},
        {ThumbColor::Background, QColor(255, 0, 0), 255},
        {ThumbColor::Caption, QColor(0, 0, 255), 0xFF0000},
        {ThumbColor::Caption, QColor(0, 0, 0), 0},
        {ThumbColor::Caption, std::nullopt, 0},
    };
    // A start value other than 0 makes the first case, black, a real change.
    settings.thumbBgcolor = 12615808;
    settings.thumbCaptionColor = 0;
    for (const Case& k : cases) {
        QString title;
        QColor initial;
        const bool back = k.which == ThumbColor::Background;
        const qint32 before = back ? settings.thumbBgcolor : settings.thumbCaptionColor;
        // The lambda takes the place of the colour dialog. It records the title and the colour
        // offered, then returns the case's answer, where nullopt means Cancel.
        const bool took = Choose_Thumb_Color(
            k.which, album, settings,
            [&](const QString& t, const QColor& c) {
                title = t;
                initial = c;
                return k.answer;
            },
            &thumbs);
        EXPECT_EQ(took, k.answer.has_value());
        EXPECT_EQ(title, back ? "THUMBNAIL BACKGROUND COLOR" : "THUMBNAIL CAPTION COLOR");
        EXPECT_EQ(olecolor::fromQColor(initial), before);
        const qint32 mirror = back ? settings.thumbBgcolor : settings.thumbCaptionColor;
        EXPECT_EQ(mirror, k.want);
        // Checked after Cancel too: the row must still hold the colour from before the dialog.
        EXPECT_EQ(stored(back ? "Thumb_Bgcolor" : "Thumb_Caption_Color", "value_long").toInt(), k.want);
        const QColor shown = back ? thumbs.BackColor() : thumbs.ThumbCaptionColor();
        if (k.answer)
            EXPECT_EQ(olecolor::fromQColor(shown), k.want);
    }
    // The last colours accepted were red for the background and black for the caption; the Cancel
    // that followed must not have altered the caption's row.
    reopen();
    EXPECT_EQ(settings.thumbBgcolor, 255);
    EXPECT_EQ(settings.thumbCaptionColor, 0);
}

TEST_F(AlbumOptions, ThumbnailSizeDialogStoresWhatItIsGivenUnlimited)
{
    imaging::ThumbnailStrip thumbs;
    // The dialog is expected to open with this size in its two boxes.
    thumbs.SetThumbSize(82, 50);
    // The handler is registered before the call below, because that call does not return until the
    // modal dialog has been closed.
    onNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<frm_Dlg_ThumbSize*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Spin_Width->value(), 82);
        EXPECT_EQ(dlg->Spin_Height->value(), 50);
        dlg->Spin_Width->setValue(40);
        dlg->Spin_Height->setValue(600);
        QTest::mouseClick(dlg->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(Choose_Thumb_Size(nullptr, album, settings, &thumbs));
    EXPECT_EQ(thumbs.ThumbWidth(), 40);
    EXPECT_EQ(thumbs.ThumbHeight(), 600);
    EXPECT_EQ(settings.thumbWidthPixel, 40);
    EXPECT_EQ(settings.thumbHeightPixel, 600);

    onNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<frm_Dlg_ThumbSize*>(w);
        ASSERT_NE(dlg, nullptr);
        // The width is changed before Cancel is clicked, so a dialog that applied its values
        // anyway would show 300 instead of 40.
        dlg->Spin_Width->setValue(300);
        QTest::mouseClick(dlg->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_FALSE(Choose_Thumb_Size(nullptr, album, settings, &thumbs));
    EXPECT_EQ(thumbs.ThumbWidth(), 40);

    reopen();
    EXPECT_EQ(settings.thumbWidthPixel, 40);
    EXPECT_EQ(settings.thumbHeightPixel, 600);
}

TEST_F(AlbumOptions, ASizeWhoseThumbnailsCannotBeDrawnIsKeptAndSaysSo)
{
    const QString page = temp.path("page.tif");
    {
        imaging::PageTiffWriter writer(page);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        writer.addImage(image);
        writer.commit();
    }
    imaging::ThumbnailStrip thumbs;
    // The strip receives the page while the file still exists. Removing the file afterwards leaves
    // nothing to read when the new size calls for a redraw.
    thumbs.SetImage(page);
    ASSERT_TRUE(QFile::remove(page));
    onNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<frm_Dlg_ThumbSize*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->Spin_Width->setValue(120);
        QTest::mouseClick(dlg->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ScriptedMessages boxes;
    // The result is still true: the size was accepted and stored, and only the drawing failed.
    // That failure is reported in exactly one message.
    EXPECT_TRUE(Choose_Thumb_Size(nullptr, album, settings, &thumbs));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_TRUE(boxes.asked[0].prompt.startsWith("The thumbnails could not be drawn in their new size."));
    EXPECT_EQ(settings.thumbWidthPixel, 120);
    reopen();
    EXPECT_EQ(settings.thumbWidthPixel, 120);
}

TEST_F(AlbumOptions, ViewChoicesAreTickedLaidOutAndStored)
{
    // A view is stored as two texts, one for the page and one for the thumbnails. The last row
    // repeats the one before it: choosing the view already in force must leave it ticked, not
    // toggle it off.
    struct Case {
        View view;
        const char* page;
        const char* thumb;
    } cases[] = {{View::Thumbnail, "false", "true"},
                 {View::OnePicture, "true", "false"},
                 {View::PictureAndThumbnail, "true", "true"},
                 {View::PictureAndThumbnail, "true", "true"}};
    for (const Case& k : cases) {
        // Starting from None shows whether the callback ran at all, since no case expects that
        // value.
        View seen = View::None;
        Choose_View(frm.items(), album, settings, k.view, [&] { seen = Current_View(frm.items()); });
        EXPECT_EQ(seen, k.view);  // ticked before the layout runs
        EXPECT_EQ(Current_View(frm.items()), k.view);
        EXPECT_EQ(frm.ticked({"mnuOnePage", "mnuThumbnail", "mnuPageThumbnail"}).size(), 1);
        reopen();
        EXPECT_EQ(settings.showPage, k.page);
        EXPECT_EQ(settings.showThumb, k.thumb);
        EXPECT_EQ(View_Of_Settings(settings.showPage, settings.showThumb), k.view);
    }
}

TEST_F(AlbumOptions, StoredViewPairsMapToTheirView)
{
    // Letter case does not matter, but only the word true counts as on: "yes" is read as off,
    // which together with an empty text gives View::None.
    struct Case {
        const char *page, *thumb;
        View view;
    } cases[] = {{"true", "true", View::PictureAndThumbnail},
                 {"TRUE", "True", View::PictureAndThumbnail},
                 {"true", "false", View::OnePicture},
                 {"false", "true", View::Thumbnail},
                 {"false", "false", View::None},
                 {"yes", "", View::None}};
    for (const Case& k : cases)
        EXPECT_EQ(View_Of_Settings(k.page, k.thumb), k.view) << k.page << "/" << k.thumb;

    // One view is ticked first, so that None has a tick to clear.
    Tick_View(frm.items(), View::OnePicture);
    Tick_View(frm.items(), View::None);
    EXPECT_EQ(Current_View(frm.items()), View::None);
}

TEST_F(AlbumOptions, DetailsAndToolbarTogglesAndLayoutAreStored)
{
    bool details = true, toolbar = true;
    frm["mnuDetails"]->setChecked(true);
    frm["mnuToolbar"]->setChecked(true);
    int repaints = 0;
    // Starts as true so that the false expected below proves two things: the callback ran, and the
    // flag had already changed by then.
    bool seenDetails = true;
    Toggle_Details(frm.items(), album, settings, details, [&] { seenDetails = details; }, [&] { ++repaints; });
    EXPECT_FALSE(details);
    EXPECT_FALSE(seenDetails);  // copied before the layout runs
    EXPECT_FALSE(frm["mnuDetails"]->isChecked());
    reopen();
    EXPECT_EQ(settings.showDetails, "false");
    // The second call starts from details == false and so turns it back on. An empty layout
    // callback is accepted.
    Toggle_Details(frm.items(), album, settings, details, {}, [&] { ++repaints; });
    EXPECT_TRUE(details);
    reopen();
    EXPECT_EQ(settings.showDetails, "true");

    // Ticked, or unticked while the toolbar shows: hidden.
    Toggle_Toolbar(frm.items(), album, settings, true, toolbar, {}, [&] { ++repaints; });
    EXPECT_FALSE(toolbar);
    frm["mnuToolbar"]->setChecked(false);
    Toggle_Toolbar(frm.items(), album, settings, true, toolbar, {}, {});
    EXPECT_FALSE(toolbar);
    reopen();
    EXPECT_EQ(settings.showToolbar2, "false");
    // The false passed here says the toolbar is not showing, so the toggle brings it back and
    // ticks its item, which was unticked before the call.
    Toggle_Toolbar(frm.items(), album, settings, false, toolbar, {}, {});
    EXPECT_TRUE(toolbar);
    EXPECT_TRUE(frm["mnuToolbar"]->isChecked());
    reopen();
    EXPECT_EQ(settings.showToolbar2, "true");
    // Only three calls passed a repaint callback: both details toggles and the first toolbar
    // toggle.
    EXPECT_EQ(repaints, 3);

    // Layout is stored before the window is laid out; the ticks follow.
    qint32 storedDuringLayout = 0;
    bool tickedDuringLayout = true;
    // Both variables start at values the test would reject, so a callback that never ran would
    // fail it. The order differs from Choose_View, which ticks its item before the layout runs.
    Choose_Layout(frm.items(), album, settings, 1, [&] {
        storedDuringLayout = stored("Layout", "value_long").toInt();
        tickedDuringLayout = frm["mnuPageLayout1"]->isChecked();
    });
    EXPECT_EQ(storedDuringLayout, 1);
    EXPECT_FALSE(tickedDuringLayout);
    EXPECT_EQ(frm.ticked({"mnuPageLayout1", "mnuPageLayout2"}), QStringList{"mnuPageLayout1"});
    reopen();
    EXPECT_EQ(settings.layout, 1);
}

TEST_F(AlbumOptions, AChoiceTheAlbumLacksTheRowForIsStoredInANewRow)
{
    // The row goes after the settings were loaded, so memory still holds the old value while there
    // is nothing left to update. The toggle has to insert a row, which reopen() then reads.
    album.Execute("DELETE FROM application_property WHERE property_name = ?", {QString("Show_Details")});
    bool details = true;
    frm["mnuDetails"]->setChecked(true);
    EXPECT_TRUE(Toggle_Details(frm.items(), album, settings, details, {}, {}));
    EXPECT_FALSE(details);
    EXPECT_EQ(settings.showDetails, "false");
    reopen();
    EXPECT_EQ(settings.showDetails, "false");
}

TEST_F(AlbumOptions, AViewChoiceTheAlbumCannotStoreSaysSoAndChangesNothing)
{
    bool details = true, toolbar = true;
    int arranged = 0, repaints = 0;
    // These two choices set the state that must survive. They come before the trigger, which would
    // refuse them as well.
    Choose_View(frm.items(), album, settings, View::PictureAndThumbnail, {});
    Choose_Layout(frm.items(), album, settings, 2, {});
    frm["mnuDetails"]->setChecked(true);
    frm["mnuToolbar"]->setChecked(true);
    // From here on SQLite aborts every UPDATE of a property row, while reads still work.
    album.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");

    ScriptedMessages boxes;
    frm["mnuOnePage"]->setChecked(true);  // as a click on the item leaves it
    EXPECT_FALSE(Choose_View(frm.items(), album, settings, View::OnePicture, [&] { ++arranged; }));
    // The tick is now off while details is still true. The refused call has to put the tick back
    // to match the flag.
    frm["mnuDetails"]->setChecked(false);
    EXPECT_FALSE(Toggle_Details(frm.items(), album, settings, details, [&] { ++arranged; }, [&] { ++repaints; }));
    frm["mnuToolbar"]->setChecked(false);
    EXPECT_FALSE(Toggle_Toolbar(frm.items(), album, settings, true, toolbar, [&] { ++arranged; }, [&] { ++repaints; }));
    EXPECT_FALSE(Choose_Layout(frm.items(), album, settings, 1, [&] { ++arranged; }));

    // One message for each of the four refused calls. The layout and repaint callbacks must not
    // run, since nothing changed.
    EXPECT_EQ(boxes.prompts(), QStringList(4, "The setting could not be saved; it stays as it was."));
    EXPECT_EQ(boxes.asked[0].caption, "VIEW");
    EXPECT_EQ(arranged, 0);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(Current_View(frm.items()), View::PictureAndThumbnail);
    EXPECT_EQ(frm.ticked({"mnuOnePage", "mnuThumbnail", "mnuPageThumbnail"}), QStringList{"mnuPageThumbnail"});
    EXPECT_EQ(settings.showPage, "true");
    EXPECT_EQ(settings.showThumb, "true");
    EXPECT_TRUE(details);
    EXPECT_TRUE(frm["mnuDetails"]->isChecked());
    EXPECT_EQ(settings.showDetails, "true");
    EXPECT_TRUE(toolbar);
    EXPECT_TRUE(frm["mnuToolbar"]->isChecked());
    EXPECT_EQ(settings.showToolbar2, "true");
    EXPECT_EQ(settings.layout, 2);
    EXPECT_EQ(frm.ticked({"mnuPageLayout1", "mnuPageLayout2"}), QStringList{"mnuPageLayout2"});
}

TEST_F(AlbumOptions, TwoSettingsStoredTogetherAreStoredBothOrNeither)
{
    // Show_Thumb is refused after Show_Page was written: Show_Page goes back too.
    album.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property WHEN OLD.property_name = "
                     "'Show_Thumb' BEGIN SELECT RAISE(ABORT, 'no'); END");
    ScriptedMessages boxes;
    EXPECT_FALSE(Choose_View(frm.items(), album, settings, View::Thumbnail, {}));
    // Thumbnail view stores "false" here, so "true" shows that the first write was undone. The
    // pair also gives one message, not one per row.
    EXPECT_EQ(stored("Show_Page", "value_string"), "true");
    EXPECT_EQ(boxes.asked.size(), 1u);
}

TEST_F(AlbumOptions, AChoiceTheAlbumCannotStoreSaysSoAndKeepsMirrorAndTick)
{
    // Known values are stored while the album still accepts them. Each differs from the one tried
    // after the trigger, so a mirror or tick that moved despite the refusal would be noticed.
    Choose_Save_Option(frm.items(), album, settings, 0);
    Choose_Write_Up_Format(frm.items(), album, 0, {});
    Choose_Order_By(frm.items(), album, settings, 0);
    ASSERT_TRUE(Choose_Album_Date_Format(&frm, album, 1));
    const qint32 colour = settings.thumbBgcolor;
    album.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");

    ScriptedMessages boxes;
    int attachmentButtons = 0;
    frm["mnuAskMe"]->setChecked(true);  // as a click on the item leaves it
    Choose_Save_Option(frm.items(), album, settings, 2);
    Choose_Write_Up_Format(frm.items(), album, 1, [&] { ++attachmentButtons; });
    Choose_Order_By(frm.items(), album, settings, 2);
    EXPECT_FALSE(Choose_Album_Date_Format(&frm, album, 5));
    // The picker answers red at once, so the false result comes from the refused store and not
    // from a Cancel. No strip is passed.
    EXPECT_FALSE(Choose_Thumb_Color(ThumbColor::Background, album, settings, [](const QString&, const QColor&) {
        return std::optional<QColor>(Qt::red);
    }, nullptr));

    Choose_Print_Format(frm.items(), album, settings, 0);
    imaging::ImageAdmin admin;
    // Annotations start switched on, in line with the stored setting, so the switch tries to turn
    // them off and must leave them on when refused.
    admin.SetPrintAnnotations(true);
    frm["mnuPrintWithAnno"]->setChecked(false);  // as a click on the item leaves it
    Switch_Print_Annotation(frm.items(), album, settings, admin);

    // Seven refused choices: save option, write-up format, order, date format, background colour,
    // print format and print annotation.
    EXPECT_EQ(boxes.prompts(), QStringList(7, "The setting could not be saved; it stays as it was."));
    // The test never sets a print format successfully, so 2, ticked as mnuPrintFit, is the value
    // the new album came with.
    EXPECT_EQ(settings.printFormat, 2);
    EXPECT_EQ(frm.ticked({"mnuPrintPixel", "mnuPrintInch", "mnuPrintFit"}), QStringList{"mnuPrintFit"});
    EXPECT_TRUE(admin.PrintAnnotations());
    EXPECT_EQ(settings.printAnnotation, "true");
    EXPECT_TRUE(frm["mnuPrintWithAnno"]->isChecked());
    EXPECT_EQ(settings.saveOption, 0);
    EXPECT_EQ(gintWrite_Up_Format, 0);
    EXPECT_EQ(settings.orderBy, 0);
    EXPECT_EQ(gstrAlbumDate_Format, "mm/dd/yyyy");
    EXPECT_EQ(settings.thumbBgcolor, colour);
    EXPECT_EQ(attachmentButtons, 0);
    EXPECT_EQ(frm.ticked({"mnuSaveAll", "mnuSaveTiffOnly", "mnuAskMe"}), QStringList{"mnuSaveAll"});
    EXPECT_EQ(frm.ticked({"mnuWriteDoc", "mnuWriteText"}), QStringList{"mnuWriteDoc"});
    EXPECT_EQ(frm.ticked({"mnuOrderBYCd", "mnuOrderByName", "mnuOrderByDate"}), QStringList{"mnuOrderBYCd"});
    const QList<QAction*> dates = Date_Format_Menu_Items(&frm);
    // Date format 1, stored before the trigger, is the first item; the refused choice 5 would have
    // ticked the last.
    EXPECT_TRUE(dates[0]->isChecked());
    EXPECT_FALSE(dates[4]->isChecked());
}
