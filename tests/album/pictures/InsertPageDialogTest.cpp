// The picture range dialog for multi-picture files, driven as the user drives it.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWheelEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "album/pictures/frm_Dlg_InsertPage.h"
#include "support/Modal.h"

namespace {

// One run of the dialog: how many pictures the file holds, what the user does, and the expected
// answer. The from and to values are compared only when ok is true, so cancelled cases simply put
// 0 there.
struct RangeCase {
    const char* name;
    short pictures;
    std::function<void(frm_Dlg_InsertPage&)> act;  // ends by closing the dialog
    bool ok;
    short from, to;
};

void ok(frm_Dlg_InsertPage& d) { QTest::mouseClick(d.cmdOKbutton, Qt::LeftButton); }
// Picks the second choice, which turns the two bars on; while the first choice is checked they are
// disabled. Cases that move a bar call this first.
void select(frm_Dlg_InsertPage& d) { QTest::mouseClick(d.OptionRange[1], Qt::LeftButton); }
// Up raises a bar's number, Down lowers it.
void press(QScrollBar* bar, Qt::Key key, int times)
{
    bar->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(bar, key);
}
// The arrow buttons at the two ends of a bar.
void clickUpArrow(QScrollBar* bar) { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2)); }
// The bars are vertical, so the lower arrow is hit two pixels above the bottom row (height - 1),
// mirroring the y of 2 used for the upper arrow.
void clickDownArrow(QScrollBar* bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
}

class RangeCases : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

// The handler has to be registered before Ask(), because Ask() returns only once the dialog is
// closed and the handler is what closes it. Caption and path are copied out while the dialog is
// showing and checked afterwards.
TEST_P(RangeCases, AnswersTheChosenRange)
{
    const RangeCase& c = GetParam();
    frm_Dlg_InsertPage dialog("/photos/holiday.tif", c.pictures);
    QString caption, path;
    onNextModal([&](QWidget*) {
        caption = dialog.windowTitle();
        path = dialog.Lbl_Image->text();
        c.act(dialog);
    });
    const std::optional<InsertRange> range = dialog.Ask();
    EXPECT_EQ(caption, "INSERTING PICTURES FROM A TIFF FILE");
    EXPECT_EQ(path, "/photos/holiday.tif");
    EXPECT_EQ(range.has_value(), c.ok);
    // The EXPECT above does not stop the test, so the optional is tested again before it is
    // dereferenced.
    if (c.ok && range) {
        EXPECT_EQ(range->from, c.from);
        EXPECT_EQ(range->to, c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(
    InsertPage, RangeCases,
    ::testing::Values(
        RangeCase{"OnePicture", 1,
                  [](frm_Dlg_InsertPage& d) {
                      // With a single picture both bars have nowhere to go, so an arrow click at
                      // either one must leave the range at 1 to 1.
                      select(d);
                      clickUpArrow(d.VS_From);
                      clickDownArrow(d.VS_To);
                      EXPECT_EQ(d.Lbl_From->text(), "1");
                      EXPECT_EQ(d.Lbl_To->text(), "1");
                      ok(d);
                  },
                  true, 1, 1},
        RangeCase{"AllPicturesIsTheWholeFile", 5,
                  [](frm_Dlg_InsertPage& d) {
                      EXPECT_TRUE(d.OptionRange[0]->isChecked());
                      // The bars are locked while the whole file is chosen, and OK then answers 1
                      // to the picture count.
                      EXPECT_FALSE(d.VS_From->isEnabled());
                      ok(d);
                  },
                  true, 1, 5},
        RangeCase{"FromAboveToBringsToUp", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      // To starts at the last picture, so three steps down give 5 - 3 = 2. From
                      // then climbs 1 + 3 = 4, passing To, and pulls it up to 4 so that the range
                      // is not reversed.
                      press(d.VS_To, Qt::Key_Down, 3);
                      EXPECT_EQ(d.Lbl_To->text(), "2");
                      press(d.VS_From, Qt::Key_Up, 3);
                      EXPECT_EQ(d.Lbl_To->text(), "4");
                      ok(d);
                  },
                  true, 4, 4},
        RangeCase{"ToBelowFromBringsFromDown", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      // The mirror case: From climbs to 1 + 4 = 5, which equals To and so leaves
                      // it alone. To then drops to 5 - 2 = 3 and takes From down with it.
                      press(d.VS_From, Qt::Key_Up, 4);
                      EXPECT_EQ(d.Lbl_To->text(), "5");
                      press(d.VS_To, Qt::Key_Down, 2);
                      EXPECT_EQ(d.Lbl_From->text(), "3");
                      ok(d);
                  },
                  true, 3, 3},
        RangeCase{"TheUpArrowRaisesTheNumberAndTheDownArrowLowersIt", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      // Two clicks take From from 1 to 3 and one click takes To from 5 to 4, so
                      // the numbers move opposite to a plain vertical scroll bar, whose value
                      // grows downwards.
                      clickUpArrow(d.VS_From);
                      clickUpArrow(d.VS_From);
                      EXPECT_EQ(d.Lbl_From->text(), "3");
                      clickDownArrow(d.VS_To);
                      EXPECT_EQ(d.Lbl_To->text(), "4");
                      ok(d);
                  },
                  true, 3, 4},
        RangeCase{"TheWheelTurnedUpRaisesTheNumber", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      const QPointF at(d.VS_From->width() / 2.0, d.VS_From->height() / 2.0);
                      // The empty point is the pixel delta and {0, 120} the angle delta, where 120
                      // is one notch of a standard wheel turned away from the user. From should
                      // therefore go from 1 to 1 + 3 = 4.
                      QWheelEvent up(at, d.VS_From->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                                     Qt::NoScrollPhase, false);
                      QCoreApplication::sendEvent(d.VS_From, &up);
                      ok(d);
                  },
                  true, 4, 5},  // a notch scrolls three lines
        RangeCase{"AllAfterMovingResetsTheRange", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      // Leaves the range at 2 to 3 before the first choice is clicked again, so a
                      // reset that missed either bar would show in the answer.
                      press(d.VS_From, Qt::Key_Up, 1);
                      press(d.VS_To, Qt::Key_Down, 2);
                      QTest::mouseClick(d.OptionRange[0], Qt::LeftButton);
                      EXPECT_FALSE(d.VS_To->isEnabled());
                      EXPECT_EQ(d.Lbl_To->text(), "5");
                      ok(d);
                  },
                  true, 1, 5},
        // Completed from the keyboard alone: the choice, Tab to each bar, Return.
        RangeCase{"EveryControlIsReachedWithTab", 5,
                  [](frm_Dlg_InsertPage& d) {
                      // The dialog takes the keyboard as it opens, on its first choice.
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                      // Focus can arrive a little after the window becomes active, so the check is
                      // retried for up to five seconds. The key presses below go to whichever
                      // widget has focus and depend on it.
                      QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), d.OptionRange[0], 5000);
                      // An arrow key moves the selection within a group of radio buttons, so Down
                      // checks the second choice and enables the bars, which Tab would skip while
                      // disabled.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                      EXPECT_TRUE(d.OptionRange[1]->isChecked());
                      QStringList walked;
                      // Four Tabs visit the bars and the buttons, and the fifth wraps round to the
                      // checked radio button. The unchecked one is not a stop of its own.
                      for (int i = 0; i < 5; ++i) {
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                          walked << QApplication::focusWidget()->objectName();
                      }
                      EXPECT_EQ(walked, QStringList({"VS_From", "VS_To", "cmdOKbutton", "cmdCancelButton",
                                                     "OptionRange1"}));
                      // From the radio button this Tab lands on VS_From again. Two Ups make From
                      // 3, and after the next Tab one Down makes To 4, which is the 3 to 4
                      // expected below.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                      QTest::keyClick(d.VS_From, Qt::Key_Up);
                      QTest::keyClick(d.VS_From, Qt::Key_Up);
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                      QTest::keyClick(d.VS_To, Qt::Key_Down);
                      // Focus is still on VS_To here, so Return has to accept the dialog without
                      // the OK button being focused.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                  },
                  true, 3, 4},
        RangeCase{"EnterIsOK", 3, [](frm_Dlg_InsertPage& d) { QTest::keyClick(&d, Qt::Key_Return); }, true, 1, 3},
        RangeCase{"EscIsCancel", 3, [](frm_Dlg_InsertPage& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, 0, 0},
        RangeCase{"CancelButton", 3,
                  [](frm_Dlg_InsertPage& d) { QTest::mouseClick(d.cmdCancelButton, Qt::LeftButton); }, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsertPageDialog, TheSourcePathStandsApartFromItsLabelAndFitsItsBox)
{
    // One path that fits as it is and one too long for the box, so both the plain and the
    // shortened display are exercised.
    for (const QString& path : {QStringLiteral("/tmp/a.tif"),
                                QStringLiteral("/tmp/") + QString(30, u'x') + QStringLiteral("/") + QString(40, u'y') +
                                    QStringLiteral("/holiday pictures of the whole family.tif")}) {
        frm_Dlg_InsertPage dialog(path, 3);
        onNextModal([&](QWidget*) {
            const QLabel* label = dialog.Label_img;
            const QLabel* shown = dialog.Lbl_Image;
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            EXPECT_GT(shown->x(), label->geometry().right() + 3);
            EXPECT_LE(shown->geometry().right(), dialog.Frame_Range->width());
            // The drawn text must fit the label. For the long path it therefore has to be
            // shortened, and the next two checks require its start and its file name to survive,
            // so the cut falls in between.
            EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
            EXPECT_TRUE(shown->text().startsWith("/tmp/"));
            // The short path does not end in family.tif, so for it only the second half can hold:
            // it must be shown unshortened.
            EXPECT_TRUE(shown->text().endsWith("family.tif") || shown->text() == path);
            // The tooltip carries the full path even when the label shows a shortened one.
            EXPECT_EQ(shown->toolTip(), path);
            // Closes the dialog so that Ask() returns; its answer is of no interest here.
            dialog.reject();
        });
        dialog.Ask();
    }
}
