/*
 * Tests the date format menu, the two date formatters and the modal calendar that changes a date
 * and its label. The menu tests fill a small window's menu and read back captions and check marks.
 * The calendar tests install a handler for the next modal window, then call Pick_Date, which
 * returns only once that handler has answered; label and date are compared afterwards. The formats
 * come from the globals gstrAlbumDate_Format and gstrDate_Format, which the tests set before each
 * use.
 */
#include "core/DatePicker.h"

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include "core/Frm_Get_Date.h"
#include "core/moduleConstants.h"
#include "support/Modal.h"

namespace {

const QStringList kFormats = {"mm/dd/yyyy", "mmm dd, yyyy", "dd/mm/yyyy", "dd mmm, yyyy", "dddd, mmm d yyyy"};

// A window with a "Date Format" menu holding item 1 and one unrelated entry after it.
struct MenuWindow {
    MenuWindow()
    {
        QMenu* menu = window.menuBar()->addMenu("Date Format");
        menu->addAction("mm/dd/yyyy")->setObjectName("mnuDateFormatVal");
        menu->addSeparator();
        menu->addAction("Other")->setObjectName("mnuOther");
        dateMenu = menu;
    }
    // Separators are listed as "-", so the place of the inserted formats relative to the old
    // entries can be compared as well as their order.
    QStringList captions() const
    {
        QStringList out;
        for (QAction* a : dateMenu->actions())
            out << (a->isSeparator() ? "-" : a->text());
        return out;
    }
    QStringList checked() const
    {
        QStringList out;
        // The lookup is handed a non-const window, so this const method has to cast. It only reads
        // the check marks.
        for (QAction* a : Date_Format_Menu_Items(const_cast<QMainWindow*>(&window)))
            if (a->isChecked())
                out << a->text();
        return out;
    }
    QMainWindow window;
    QMenu* dateMenu;
};

TEST(DateFormatMenu, FillAddsTheFourOtherFormatsAfterItemOneAndChecksTheCurrentOne)
{
    MenuWindow w;
    ASSERT_TRUE(Fill_Date_Format_Menu(&w.window, "dd mmm, yyyy"));
    EXPECT_EQ(w.captions(), (kFormats + QStringList{"-", "Other"}));
    EXPECT_EQ(w.checked(), QStringList{"dd mmm, yyyy"});

    // Checking a second format must also clear the first, or checked() would return two captions.
    ASSERT_TRUE(Check_Date_Format_Menu(&w.window, "mm/dd/yyyy"));
    EXPECT_EQ(w.checked(), QStringList{"mm/dd/yyyy"});
}

TEST(DateFormatMenu, FormatThatIsNoneOfTheFiveChecksNothing)
{
    MenuWindow w;
    ASSERT_TRUE(Fill_Date_Format_Menu(&w.window, "mm/dd/yyyy"));
    // The match is exact: "MM/DD/YYYY" differs from the first format only in case and still checks
    // nothing. The call returns true all the same, so its result does not tell whether a format
    // was found.
    for (const QString& format : {QString(), QString("MM/DD/YYYY"), QString("yyyy-mm-dd")}) {
        EXPECT_TRUE(Check_Date_Format_Menu(&w.window, format));
        EXPECT_TRUE(w.checked().isEmpty()) << format.toStdString();
    }
}

TEST(DateFormatMenu, MissingItemsOrMenuFail)
{
    MenuWindow w;
    EXPECT_FALSE(Check_Date_Format_Menu(&w.window, "mm/dd/yyyy"));  // not filled: only item 1
    // Item 1 is checked before the missing items make the call fail, so a false result can leave
    // the menu changed.
    EXPECT_TRUE(Date_Format_Menu_Items(&w.window).first()->isChecked());
    QWidget bare;
    EXPECT_FALSE(Fill_Date_Format_Menu(&bare, "mm/dd/yyyy"));
}

TEST(DateFormats, AlbumAndApplicationFormatsStayApart)
{
    const QDateTime date(QDate(2004, 3, 9), QTime(0, 0));
    const QStringList expected = {"03/09/2004", "Mar 09, 2004", "09/03/2004", "09 Mar, 2004", "Tuesday, Mar 9 2004"};
    for (int i = 0; i < kFormats.size(); ++i) {
        gstrAlbumDate_Format = kFormats[i];
        // The application format runs one step ahead of the album format, wrapping from the last
        // to the first. At i = 0 the album gives "03/09/2004" and the application "Mar 09, 2004",
        // so a formatter reading the wrong global fails in every round.
        gstrDate_Format = kFormats[(i + 1) % kFormats.size()];
        EXPECT_EQ(Format_Album_Date(date), expected[i]);
        EXPECT_EQ(Format_Date(date), expected[(i + 1) % kFormats.size()]);
    }
    gstrAlbumDate_Format.clear();
    EXPECT_FALSE(Format_Album_Date(date).isEmpty());  // the general date
    // A null date gives an empty text even with no format set, so the fallback to the general date
    // applies to valid dates only.
    EXPECT_TRUE(Format_Album_Date(QDateTime()).isEmpty());
}

// One pick: the mode, what the label and the date hold, what the user does in the calendar,
// and what the label and the date hold afterwards.
struct PickCase {
    const char* name;
    // In the cases below, 0 opens the calendar at today, 1 opens it at the passed date, and 4 and
    // 5 do not open it.
    short mode;
    QString label;
    QDate date;
    // Left empty, the test rejects the calendar itself, so one that opens unexpectedly is still
    // closed and cannot block the run.
    std::function<void(Frm_Get_Date*)> act;
    QDate opensAt;  // null: the calendar must not open
    QString labelAfter;
    QDate dateAfter;  // null: no date
};

const QDate kPassed(2004, 3, 9);
const QDate kChosen(2010, 7, 4);

void clickOk(Frm_Get_Date* d) { QTest::mouseClick(d->Cmd_ok, Qt::LeftButton); }
void clickCancel(Frm_Get_Date* d) { QTest::mouseClick(d->Cmd_Cancel, Qt::LeftButton); }

// Clicks a day of the month on show (one of 15 to 22, which the neighbouring months never show).
void clickDay(Frm_Get_Date* d, int day)
{
    auto* view = d->MonthView1->findChild<QTableView*>("qt_calendar_calendarview");
    // A failed assertion leaves only this helper. The case then goes on to press OK, so the
    // calendar still closes.
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // Row 0 and column 0 hold the weekday names and week numbers. Starting at 1 keeps a week
    // number such as 18 from being taken for the day.
    for (int row = 1; row < model->rowCount(); ++row)
        for (int col = 1; col < model->columnCount(); ++col)
            if (model->index(row, col).data().toInt() == day) {
                const QRect cell = view->visualRect(model->index(row, col));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
    ADD_FAILURE() << "day " << day << " not on show";
}

// Types a year into the calendar's own year field, as a user does after clicking the year.
void typeYear(Frm_Get_Date* d, const QString& year)
{
    d->activateWindow();  // the year field ends its typing on a click only in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto* button = d->MonthView1->findChild<QToolButton*>("qt_calendar_yearbutton");
    ASSERT_NE(button, nullptr);
    // The calendar keeps its year field hidden until the year button is clicked, so the click must
    // come before the field is used.
    QTest::mouseClick(button, Qt::LeftButton);
    auto* edit = d->MonthView1->findChild<QSpinBox*>("qt_calendar_yearedit");
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    // Selecting the old year lets the typed digits replace it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, year);
}

class PickDate : public ::testing::TestWithParam<PickCase> {
protected:
    void SetUp() override
    {
        // The picked date is written to the label in this format, so 4 July 2010 must read
        // "04/07/2010".
        gstrAlbumDate_Format = "dd/mm/yyyy";
    }
};

TEST_P(PickDate, FollowsTheModeAndTheButton)
{
    const PickCase c = GetParam();
    QWidget window;
    QLabel label(c.label, &window);
    QDateTime date(c.date, QTime(0, 0));
    QDate openedAt;
    bool opened = false;
    // The handler has to be in place before Pick_Date is called, because the calendar blocks that
    // call until it is closed.
    onNextModal([&](QWidget* modal) {
        auto* picker = qobject_cast<Frm_Get_Date*>(modal);
        ASSERT_NE(picker, nullptr);
        opened = true;
        // Read before the case acts, so it is the date the calendar opened with and not one the
        // case chose.
        openedAt = picker->MonthView1->selectedDate();
        if (c.act)
            c.act(picker);
        else
            picker->reject();
    });

    Pick_Date(date, &label, c.mode);  // a calendar it opens is answered before it returns
    // Where no calendar opened the handler is still waiting. It refers to locals of this test by
    // reference, so it must not stay behind for a later modal window.
    stopWatchingForModal();

    EXPECT_EQ(opened, !c.opensAt.isNull());
    if (!c.opensAt.isNull()) {
        EXPECT_EQ(openedAt, c.opensAt);
    }
    EXPECT_EQ(label.text(), c.labelAfter);
    // An invalid date is turned into a null QDate, which is what the cases use for "no date".
    EXPECT_EQ(date.isValid() ? date.date() : QDate(), c.dateAfter);
}

const QDate kToday = QDate::currentDate();
// Qt writes the month as MM, so this is the counterpart of the album format "dd/mm/yyyy" set in
// SetUp.
const QString kTodayText = kToday.toString("dd/MM/yyyy");

// Some labels start as "Mar 09, 2004", which is not the album format. They must come back
// unchanged, so a cancel or a browse that rewrote the label from the date would fail even though
// the date is the same. The year cases expect only the year to move: 18 March 2004 becomes 18
// March 1990.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickDate,
    ::testing::Values(
        PickCase{"BrowsingOpensNothing", 4, "Mar 09, 2004", kPassed, nullptr, {}, "Mar 09, 2004", kPassed},
        PickCase{"SearchingOpensNothing", 5, "", kPassed, nullptr, {}, "", kPassed},
        PickCase{"OkWhileModifyingTakesTheChosenDate", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { d->MonthView1->setSelectedDate(kChosen); clickOk(d); },
                 kPassed, "04/07/2010", kChosen},
        PickCase{"EnterIsOk", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { QTest::keyClick(d, Qt::Key_Return); }, kPassed, "09/03/2004", kPassed},
        PickCase{"AddingOpensAtToday", 0, "09/03/2004", kPassed, clickOk, kToday, kTodayText, kToday},
        PickCase{"ClearGivesNoDate", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { QTest::mouseClick(d->Cmd_Clear, Qt::LeftButton); }, kPassed, "", {}},
        PickCase{"CancelWhileModifyingKeepsLabelAndDate", 1, "Mar 09, 2004", kPassed, clickCancel, kPassed,
                 "Mar 09, 2004", kPassed},
        PickCase{"CancelWhileAddingKeepsLabelAndDate", 0, "09/03/2004", kPassed, clickCancel, kToday,
                 "09/03/2004", kPassed},
        PickCase{"CancelOnAnEmptyLabelLeavesItEmpty", 0, "", kPassed, clickCancel, kToday, "", kPassed},
        PickCase{"EscIsCancel", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) {
                     // Another day is chosen first, so Escape has something to discard. Without
                     // this step a wrongly accepted date would look the same as a cancelled one.
                     d->MonthView1->setSelectedDate(kChosen);
                     QTest::keyClick(d, Qt::Key_Escape);
                 },
                 kPassed, "09/03/2004", kPassed},
        PickCase{"TodayThenCancelChangesNothing", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { QTest::mouseClick(d->Cmd_today, Qt::LeftButton); clickCancel(d); },
                 kPassed, "09/03/2004", kPassed},
        // The click that ends the typing of the year is the calendar's own; the day it shows chosen
        // is the one taken.
        PickCase{"AYearTypedThenADayClickedIsTheDateTaken", 1, "18/03/2004", QDate(2004, 3, 18),
                 [](Frm_Get_Date* d) { typeYear(d, "1990"); clickDay(d, 18); clickOk(d); },
                 QDate(2004, 3, 18), "18/03/1990", QDate(1990, 3, 18)},
        PickCase{"AYearTypedThenReturnTakesTheDayShownInThatYear", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { typeYear(d, "1990"); QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
                 kPassed, "09/03/1990", QDate(1990, 3, 9)},
        PickCase{"TodayThenOkTakesToday", 1, "09/03/2004", kPassed,
                 [](Frm_Get_Date* d) { QTest::mouseClick(d->Cmd_today, Qt::LeftButton); clickOk(d); },
                 kPassed, kTodayText, kToday}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(GetDateWindow, ButtonsSitInARowUnderTheCalendar)
{
    // The calendar is centred in a width of 3195, with (3195 - 2700) / 2 = 247 to its left in
    // whole numbers. The buttons start at 2570, which is the top of 100, the height of 2370 and a
    // gap of 100.
    const Frm_Get_Date::Layout l = Frm_Get_Date::Arrange(QSize(2700, 2370));
    EXPECT_EQ(l.calendar, QRect((3195 - 2700) / 2, 100, 2700, 2370));
    EXPECT_EQ(l.clear.topLeft(), QPoint(50, 2570));
    EXPECT_EQ(l.today.left(), 835);
    EXPECT_EQ(l.ok.left(), 1620);
    EXPECT_EQ(l.cancel.left(), 2285);
    // The last button must end inside the client area, or it would be cut off.
    EXPECT_GE(l.client.width(), l.cancel.right());
}

TEST(GetDateWindow, IsTitledAndLeavesNoCloseBox)
{
    Frm_Get_Date picker;
    EXPECT_EQ(picker.windowTitle(), "GET DATE");
    EXPECT_FALSE(picker.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(picker.Cmd_ok->isDefault());
}

}  // namespace
