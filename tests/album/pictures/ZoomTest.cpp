// The zoom commands, the default zoom, the custom-zoom and default-zoom dialogs, on a real
// picture view showing a real page TIFF.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "album/pictures/AlbumMenuActions.h"
#include "album/pictures/Zoom.h"
#include "album/pictures/frm_Dlg.h"
#include "album/pictures/frm_Dlg_StartZoom.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageOperations.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

using Pair = std::pair<int, int>;

// Each test gets a fresh view showing page 1 of a one-page TIFF, plus menu actions and a box
// joined by the menu. A test calls a zoom function and then reads the result in three places:
// view.Zoom(), ticked() and the text of the box.
class Zoom : public ::testing::Test {
protected:
    Zoom()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        imaging::writeSinglePage(temp.path("page.tif"), picture);
        view.resize(300, 200);
        view.SetImage(temp.path("page.tif"));
        view.SetPage(1);
        view.Display();
        using A = AlbumMenuActions;
        const std::pair<const char*, QAction* A::*> items[] = {
            {"mnuFitHeight", &A::mnuFitHeight}, {"mnuFitWidth", &A::mnuFitWidth}, {"mnuBestFit", &A::mnuBestFit},
            {"mnuActual", &A::mnuActual},       {"mnu25", &A::mnu25},             {"mnu50", &A::mnu50},
            {"mnu75", &A::mnu75},               {"mnu100", &A::mnu100},           {"mnu200", &A::mnu200},
            {"mnu400", &A::mnu400}};
        for (const auto& [name, item] : items) {
            auto* a = new QAction(QString::fromLatin1(name), &view);
            a->setCheckable(true);
            actions[name] = menuItems.*item = a;
        }
        menu = {&menuItems, &box};
        box.setEditable(true);
        // The order matters: Zoom_Box_Pick takes an index into this list, so 4 means 200%.
        box.addItems({"25%", "50%", "75%", "100%", "200%", "400%"});
    }

    // Lists the text of each checked action of the tick group. Tests compare the whole list, so a
    // tick left behind on another item fails as well as a missing one.
    QStringList ticked() const
    {
        QStringList out;
        for (QAction* a : menu.tickGroup())
            if (a->isChecked())
                out << a->text();
        return out;
    }

    // Declared first and so destroyed last: the folder with the TIFF outlives the view that shows
    // it.
    TempDir temp;
    imaging::ImageEditView view;
    AlbumMenuActions menuItems;
    std::map<std::string, QAction*> actions;
    QComboBox box;
    ZoomMenu menu;
};

// A step multiplies or divides by 1.1: 100 becomes 110, and 110 goes back to 100, not to 99. The
// limit is checked on the zoom before the step, so 5900 may still go to 6490, while 6000 stays and
// returns a message.
TEST_F(Zoom, StepsInAndOutByATenthWithinTheLimits)
{
    const struct {
        double start;
        bool in;
        double zoom;
        const char* status;
    } cases[] = {
        {100, true, 110, ""},     {5900, true, 6490, ""}, {6000, true, 6000, "At maximum zoom"},
        {110, false, 100, ""},    {2, false, 2, "At minimum zoom"},
    };
    for (const auto& c : cases) {
        view.SetZoom(c.start);
        // Ticked beforehand so that the empty list below proves the step clears it, even at a
        // limit where the zoom stays.
        actions["mnu100"]->setChecked(true);
        const QString status = c.in ? Zoom_In(view, menu, true) : Zoom_Out(view, menu, true);
        EXPECT_EQ(status, c.status) << c.start;
        EXPECT_NEAR(view.Zoom(), c.zoom, 0.01) << c.start;
        EXPECT_EQ(box.currentText(), Zoom_Text(c.zoom)) << c.start;
        EXPECT_TRUE(ticked().isEmpty()) << c.start;
    }
    // The percentage is cut off, not rounded: 110.6 would round to 111.
    EXPECT_EQ(Zoom_Text(110.6), "110%");
}

TEST_F(Zoom, PresetsAndFitsTickOnlyTheirOwnItem)
{
    Zoom_Fit(view, menu, 3, true);
    Zoom_Fit(view, menu, 0, true);
    EXPECT_EQ(ticked(), QStringList({"mnuBestFit"}));
    Zoom_Fit(view, menu, 2, true);
    EXPECT_EQ(ticked(), QStringList({"mnuFitHeight"}));
    // Fit to height: the picture's 300 rows, scaled and cut to a whole number, fill the height the
    // view has without scroll bars.
    EXPECT_EQ(int(300 * view.Zoom() / 100), view.maximumViewportSize().height());
    EXPECT_EQ(box.currentText(), Zoom_Text(view.Zoom()));
    Zoom_Preset(view, menu, 400, true);
    EXPECT_EQ(ticked(), QStringList({"mnu400"}));
    EXPECT_EQ(view.Zoom(), 400);
    EXPECT_EQ(box.currentText(), "400%");
}

TEST_F(Zoom, PickingInTheBoxIsTheMenuItem)
{
    Zoom_Box_Pick(view, menu, 4, true);
    EXPECT_EQ(view.Zoom(), 200);
    EXPECT_EQ(ticked(), QStringList({"mnu200"}));
    Zoom_Box_Pick(view, menu, -1, true);
    EXPECT_EQ(view.Zoom(), 200);
}

// The last argument tells whether a page is shown. With false, zoom and ticks stay as they are,
// and Zoom_In gives an empty status instead of a limit message.
TEST_F(Zoom, NothingChangesWithoutAPage)
{
    view.SetZoom(100);
    Zoom_Preset(view, menu, 200, false);
    Zoom_Fit(view, menu, 0, false);
    EXPECT_EQ(Zoom_In(view, menu, false), "");
    Zoom_Box_Pick(view, menu, 5, false);
    Zoom_To_Selection(view, menu, true, false);
    EXPECT_EQ(view.Zoom(), 100);
    EXPECT_TRUE(ticked().isEmpty());
}

// Without a selection the zoom stays at 100, but the preset's tick is still cleared. With one, the
// 50 by 50 area is enlarged, so the zoom must rise above 100.
TEST_F(Zoom, ToSelectionOnlyWhenOneIsDrawn)
{
    view.SetZoom(100);
    actions["mnu100"]->setChecked(true);
    Zoom_To_Selection(view, menu, false, true);
    EXPECT_EQ(view.Zoom(), 100);
    EXPECT_TRUE(ticked().isEmpty());
    view.SetSelection(QRect(0, 0, 50, 50));
    Zoom_To_Selection(view, menu, true, true);
    EXPECT_GT(view.Zoom(), 100);
    EXPECT_EQ(box.currentText(), Zoom_Text(view.Zoom()));
}

// Types 0 to 3 are fits and ignore the percentage. Type 4 sets it, and so does the unknown type 7;
// a percentage without a menu item, such as 150, becomes 100.
TEST_F(Zoom, TheDefaultZoomFitsOrSetsAKnownPercentage)
{
    const struct {
        short type, val;
        const char* tick;
        double zoom;  // 0: a fit
    } cases[] = {{0, 100, "mnuBestFit", 0}, {1, 50, "mnuFitWidth", 0}, {2, 50, "mnuFitHeight", 0},
                 {3, 50, "mnuActual", 0},   {4, 75, "mnu75", 75},      {4, 150, "mnu100", 100},
                 {7, 200, "mnu200", 200}};
    for (const auto& c : cases) {
        Apply_Start_Zoom(view, menu, c.type, c.val);
        EXPECT_EQ(ticked(), QStringList({c.tick})) << c.type << "/" << c.val;
        if (c.zoom > 0)
            EXPECT_EQ(view.Zoom(), c.zoom);
    }
}

// The limits themselves are accepted: 2 and 6554 pass, 1 and 6555 are refused, and an empty field
// counts as too small. A refusal leaves the view's 133.1 untouched.
TEST_F(Zoom, CustomDialogTakesWholeValuesFromTwoTo6554)
{
    const struct {
        const char* typed;
        const char* warning;
        double zoom;
    } cases[] = {{"1", "Zoom cannot be less than 2% ", 0},
                 {"6555", "Zoom cannot be greater than 6554% ", 0},
                 {"2", nullptr, 2},
                 {"6554", nullptr, 6554},
                 {"", "Zoom cannot be less than 2% ", 0}};
    for (const auto& c : cases) {
        view.SetZoom(133.1);
        ScriptedMessages messages;
        frm_Dlg dlg(view);
        EXPECT_EQ(dlg.windowTitle(), "CUSTOM ZOOM");
        // The field shows the zoom as a whole number, 133 for 133.1, and the scroll bar holds the
        // same value negated.
        EXPECT_EQ(dlg.Txt_ZoomVal->text(), "133");
        EXPECT_EQ(dlg.VS1->value(), -133);
        dlg.Txt_ZoomVal->clear();
        QTest::keyClicks(dlg.Txt_ZoomVal, c.typed);
        dlg.CmdZoomOk->click();
        if (c.warning) {
            EXPECT_EQ(messages.prompts(), QStringList({c.warning})) << c.typed;
            EXPECT_EQ(messages.asked[0].buttonOption, 48);
            EXPECT_EQ(messages.asked[0].caption, "CUSTOM ZOOM");
            EXPECT_EQ(dlg.result(), 0);
            EXPECT_NEAR(view.Zoom(), 133.1, 0.01);
        } else {
            EXPECT_TRUE(messages.asked.empty());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(view.Zoom(), c.zoom);
        }
    }
}

TEST_F(Zoom, CustomDialogRefusesLettersAndAFifthDigitAndFollowsItsScrollBar)
{
    frm_Dlg dlg(view);
    dlg.Txt_ZoomVal->clear();
    // Letters, the dot and the digits after the fourth are dropped one key at a time, which leaves
    // 1234.
    QTest::keyClicks(dlg.Txt_ZoomVal, "1a2.b34567");
    EXPECT_EQ(dlg.Txt_ZoomVal->text(), "1234");
    EXPECT_EQ(dlg.VS1->value(), -1234);
    // The bar's values are negative, so stepping down from -1234 to -1235 raises the zoom to 1235.
    dlg.VS1->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the up arrow
    EXPECT_EQ(dlg.Txt_ZoomVal->text(), "1235");
    dlg.CmdZoomCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(view.Zoom(), 100);
}

// Gives the dialog a small database with just its two settings. The dialog also writes its choice
// back to the type and val variables passed to it, the mirrors, while stored() reads the rows
// themselves.
class DefaultZoom : public ::testing::Test {
protected:
    DefaultZoom()
    {
        // The two rows as the main database ships them.
        db = dao::DefaultWorkspace().CreateDatabase(temp.path("Album.mdb"), "pw");
        db.Execute("CREATE TABLE Application_Property (property_cd INTEGER PRIMARY KEY, property_name TEXT, "
                   "value_long INTEGER, value_string TEXT, value_single REAL)");
        db.Execute("INSERT INTO Application_Property VALUES (58, 'Start_Zoom_Type', 4, '', 0), "
                   "(59, 'Start_Zoom_Val', 100, '', 0)");
    }
    Pair stored()
    {
        auto v = [&](const char* name) {
            return db.Scalar("SELECT value_long FROM Application_Property WHERE property_name = ?", {name}).toInt();
        };
        return {v("Start_Zoom_Type"), v("Start_Zoom_Val")};
    }
    void store(short type, short val)
    {
        db.Execute("UPDATE Application_Property SET value_long = ? WHERE property_name = 'Start_Zoom_Type'", {type});
        db.Execute("UPDATE Application_Property SET value_long = ? WHERE property_name = 'Start_Zoom_Val'", {val});
    }
    TempDir temp;
    dao::Database db;
};

// An unknown percentage (150) opens on 100%, an unknown type (7) shows the percentage, and a fit
// shows its own name whatever the percentage.
TEST_F(DefaultZoom, OpensOnTheStoredChoice)
{
    const struct {
        short type, val;
        const char* entry;
    } cases[] = {{4, 100, "100%"}, {4, 150, "100%"}, {7, 75, "75%"}, {1, 200, "Fit Width"}, {3, 50, "Inch To Inch"}};
    for (const auto& c : cases) {
        short type = c.type, val = c.val;
        frm_Dlg_StartZoom dlg(type, val, db);
        EXPECT_EQ(dlg.windowTitle(), "DEFAULT ZOOM");
        EXPECT_EQ(dlg.ComboZoom->count(), 8);
        EXPECT_EQ(dlg.ComboZoom->currentText(), c.entry) << c.type << "/" << c.val;
    }
}

TEST_F(DefaultZoom, OkStoresTheChoiceAndCancelNothing)
{
    const struct {
        short type, val;
        int pick;  // -1 none
        bool ok;
        Pair mirrors;
    } cases[] = {
        {4, 150, -1, true, {4, 100}},   // an unknown percentage becomes 100
        {7, 75, -1, true, {4, 75}},     // an unknown type becomes 4
        {4, 200, 1, true, {1, 200}},    // a fit keeps the percentage
        {0, 50, 7, true, {4, 200}},
        {4, 100, 0, false, {4, 100}},   // cancel stores nothing
    };
    for (const auto& c : cases) {
        store(c.type, c.val);
        short type = c.type, val = c.val;
        frm_Dlg_StartZoom dlg(type, val, db);
        // With -1 the opening choice stays, so OK alone turns 4/150 into 4/100 and writes that
        // back.
        if (c.pick >= 0)
            dlg.ComboZoom->setCurrentIndex(c.pick);
        (c.ok ? dlg.cmdOKbutton : dlg.cmdCancelButton)->click();
        EXPECT_EQ(std::make_pair(int(type), int(val)), c.mirrors) << c.type << "/" << c.val << "/" << c.pick;
        const Pair expected = c.ok ? c.mirrors : Pair{c.type, c.val};
        EXPECT_EQ(stored(), expected);
    }
}

// The trigger aborts only the update of the value row, and an SQLite ABORT keeps earlier
// statements of the transaction. The type therefore returns to 4 only if the dialog undoes both
// writes together.
TEST_F(DefaultZoom, AChoiceThatCannotBeStoredSaysSoAndKeepsTheMirrors)
{
    // The value is refused after the type was written: the type goes back too.
    db.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Application_Property WHEN OLD.property_name = "
               "'Start_Zoom_Val' BEGIN SELECT RAISE(ABORT, 'no'); END");
    short type = 4, val = 100;
    frm_Dlg_StartZoom dlg(type, val, db);
    dlg.ComboZoom->setCurrentIndex(1);
    ScriptedMessages boxes;
    dlg.cmdOKbutton->click();
    EXPECT_EQ(boxes.prompts(), QStringList{"The setting could not be saved; it stays as it was."});
    EXPECT_EQ(boxes.asked[0].caption, "DEFAULT ZOOM");
    EXPECT_EQ(dlg.result(), 0);  // still open, for Cancel
    EXPECT_EQ(std::make_pair(int(type), int(val)), Pair(4, 100));
    EXPECT_EQ(stored(), Pair(4, 100));
}

TEST_F(DefaultZoom, EscCancels)
{
    short type = 4, val = 100;
    frm_Dlg_StartZoom dlg(type, val, db);
    dlg.ComboZoom->setCurrentIndex(0);
    // Must be set up before exec(), which does not return until the dialog is closed.
    onNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(stored(), Pair(4, 100));
}

}  // namespace
