// The picture range dialog for multi-picture files, driven as the user drives it.

#include <gtest/gtest.h>

#include <functional>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "album/pictures/frm_Dlg_InsertPage.h"
#include "support/Modal.h"

namespace {

struct RangeCase {
    const char* name;
    short pictures;
    std::function<void(frm_Dlg_InsertPage&)> act;  // ends by closing the dialog
    bool ok;
    short from, to;
};

void ok(frm_Dlg_InsertPage& d) { QTest::mouseClick(d.cmdOKbutton, Qt::LeftButton); }
void select(frm_Dlg_InsertPage& d) { QTest::mouseClick(d.OptionRange[1], Qt::LeftButton); }

class RangeCases : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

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
                      EXPECT_EQ(d.VS_From->maximum(), 1);
                      EXPECT_EQ(d.VS_To->minimum(), 1);
                      ok(d);
                  },
                  true, 1, 1},
        RangeCase{"AllPicturesIsTheWholeFile", 5,
                  [](frm_Dlg_InsertPage& d) {
                      EXPECT_TRUE(d.OptionRange[0]->isChecked());
                      EXPECT_FALSE(d.VS_From->isEnabled());
                      ok(d);
                  },
                  true, 1, 5},
        RangeCase{"FromAboveToBringsToUp", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      d.VS_To->setValue(2);
                      d.VS_From->setValue(4);
                      EXPECT_EQ(d.Lbl_To->text(), "4");
                      ok(d);
                  },
                  true, 4, 4},
        RangeCase{"ToBelowFromBringsFromDown", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      d.VS_From->setValue(5);
                      d.VS_To->setValue(3);
                      EXPECT_EQ(d.Lbl_From->text(), "3");
                      ok(d);
                  },
                  true, 3, 3},
        RangeCase{"ScrollBarsStep", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      d.VS_From->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                      d.VS_To->triggerAction(QAbstractSlider::SliderSingleStepSub);
                      ok(d);
                  },
                  true, 2, 4},
        RangeCase{"AllAfterMovingResetsTheRange", 5,
                  [](frm_Dlg_InsertPage& d) {
                      select(d);
                      d.VS_From->setValue(2);
                      d.VS_To->setValue(3);
                      QTest::mouseClick(d.OptionRange[0], Qt::LeftButton);
                      EXPECT_FALSE(d.VS_To->isEnabled());
                      EXPECT_EQ(d.Lbl_To->text(), "5");
                      ok(d);
                  },
                  true, 1, 5},
        RangeCase{"EnterIsOK", 3, [](frm_Dlg_InsertPage& d) { QTest::keyClick(&d, Qt::Key_Return); }, true, 1, 3},
        RangeCase{"EscIsCancel", 3, [](frm_Dlg_InsertPage& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, 0, 0},
        RangeCase{"CancelButton", 3,
                  [](frm_Dlg_InsertPage& d) { QTest::mouseClick(d.cmdCancelButton, Qt::LeftButton); }, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });
