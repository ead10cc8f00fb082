/*
 * Checks how a form's look follows its record mode: colours, locks, visibility, fonts, toolbar
 * buttons and mouse pointers. The tests build a sample record window, apply one setting to the
 * whole form or to a control, and read the controls back. Which treatment a control gets depends
 * on its kind, worked out from its class or name, so several tests cover that sorting by itself.
 * The mode colours, icon size and album write right are shared state that the fixture resets
 * before each test.
 */
#include "core/FormLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QPixmap>

#include "core/FormControls.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/OpenAlbum.h"
#include "core/RecordWindowFixture.h"
#include "core/moduleConstants.h"
#include "platform/ui/Twips.h"

// The album window's thumbnail control is told by its class name.
class ImgThumbnail : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

constexpr qint32 kEditBack = 0x00FFFF;     // yellow
constexpr qint32 kEditFore = 0x000080;     // dark red
constexpr qint32 kBrowseBack = 0xFFFF00;   // cyan
constexpr qint32 kBrowseFore = 0x800000;   // dark blue

// Red is the lowest byte, so kEditBack, 0x00FFFF, is red 255 and green 255 with no blue: yellow.
QColor colour(qint32 classic)
{
    return QColor(classic & 0xFF, (classic >> 8) & 0xFF, (classic >> 16) & 0xFF);
}

class FormLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four colours all differ, so a field painted from the other mode, or with back and
        // fore swapped, is caught.
        glngText_Back_Color_Edit_Mode = kEditBack;
        glngText_Fore_Color_Edit_Mode = kEditFore;
        glngText_Back_Color_Browse_Mode = kBrowseBack;
        glngText_Fore_Color_Browse_Mode = kBrowseFore;
        gintToolbarIconSize = 16;
        // Starts each test without the right to write. Tests that need it publish it again.
        Publish_Open_Album({}, false, false);
    }
};

TEST_F(FormLook, WalksEveryControlInTreeOrderButNotInsideCompoundOnes)
{
    RecordWindow w;
    // Placed inside a frame that is walked, so a walk that entered every child would report the
    // calendar's own buttons and views too.
    auto* calendar = w.make<QCalendarWidget>("MonthView1", w.Frame1);
    QStringList names;
    for (QWidget* c : formControls(&w.form))
        names << c->objectName();
    // A frame comes before the controls it holds. The calendar is missing from the list, not just
    // its inner parts.
    EXPECT_EQ(names, (QStringList{"Toolbar1", "Toolbar2", "Label_Title", "lAbEl1", "Lbl_Date", "Lbl",
                                  "txtTitle", "Frame1", "txtRemarks", "chkPrivate", "optKind", "cboType",
                                  "tvwPages", "Rich_Details"}));
    EXPECT_EQ(controlKind(calendar), ControlKind::Other);
}

TEST_F(FormLook, CaptionLabelsAreToldByTheirFirstFiveLettersInAnyCase)
{
    RecordWindow w;
    EXPECT_TRUE(isCaptionLabel(w.Label_Title));
    EXPECT_TRUE(isCaptionLabel(w.LABELmixed));
    EXPECT_FALSE(isCaptionLabel(w.Lbl_Date));
    EXPECT_FALSE(isCaptionLabel(w.Lbl));        // shorter than five letters
    EXPECT_FALSE(isCaptionLabel(w.txtTitle));   // not a label at all
}

struct ModeCase {
    short mode;
    qint32 back, fore;
    bool locked;
    // 1 stands for the arrow pointer and 0 for the control's own, which is the I-beam in a text
    // box.
    int pointer;
    bool optionEnabled, frameEnabled, comboEnabled, richVisible, checkCleared;
};

class FormModes : public FormLook, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FormModes, SetsColoursLocksAndVisibilityByKind)
{
    const ModeCase m = GetParam();
    RecordWindow w;
    // isVisible is false for any control of a hidden form, so the form must be shown before the
    // visibility checks mean anything.
    w.form.show();
    // Taken before the mode is set, to show afterwards that caption labels keep their own colours.
    const QColor captionFore = foreColor(w.Label_Title);
    const QColor captionBack = backColor(w.LABELmixed);

    Set_Form_Mode(&w.form, m.mode);

    for (QWidget* data : {static_cast<QWidget*>(w.Lbl_Date), static_cast<QWidget*>(w.Lbl),
                          static_cast<QWidget*>(w.txtTitle), static_cast<QWidget*>(w.txtRemarks)}) {
        EXPECT_EQ(backColor(data), colour(m.back)) << data->objectName().toStdString();
        EXPECT_EQ(foreColor(data), colour(m.fore)) << data->objectName().toStdString();
    }
    EXPECT_EQ(foreColor(w.Label_Title), captionFore);
    EXPECT_EQ(backColor(w.LABELmixed), captionBack);

    EXPECT_EQ(w.txtTitle->isReadOnly(), m.locked);
    EXPECT_EQ(w.txtRemarks->isReadOnly(), m.locked);
    EXPECT_EQ(mousePointer(w.txtTitle), m.pointer);
    // A multi-line box shows its pointer on the viewport, so the cursor is read there and not from
    // the box itself.
    EXPECT_EQ(w.txtRemarks->viewport()->cursor().shape(), m.pointer == 1 ? Qt::ArrowCursor : Qt::IBeamCursor);

    // isEnabled would be false here whenever the frame is disabled. WA_ForceDisabled is set only
    // when the check box itself was disabled, which tells the two apart.
    EXPECT_FALSE(w.chkPrivate->testAttribute(Qt::WA_ForceDisabled));  // enabled itself, inside its frame
    EXPECT_EQ(w.chkPrivate->isChecked(), !m.checkCleared);
    EXPECT_EQ(w.optKind->isEnabled(), m.optionEnabled);
    EXPECT_EQ(w.Frame1->isEnabled(), m.frameEnabled);

    // The combo box has the browse colours in every mode, even in those that give the text fields
    // the edit colours.
    EXPECT_EQ(backColor(w.cboType), colour(kBrowseBack));
    EXPECT_EQ(foreColor(w.cboType), colour(kBrowseFore));
    EXPECT_TRUE(w.cboType->isVisible());
    EXPECT_EQ(w.cboType->isEnabled(), m.comboEnabled);

    EXPECT_TRUE(w.tvwPages->isEnabled());
    EXPECT_EQ(w.Rich_Details->isVisible(), m.richVisible);
}

// Modes 0 and 1 must look the same. Mode 5 has their colours and unlocked fields, but it disables
// the combo box and clears the check box.
INSTANTIATE_TEST_SUITE_P(
    Modes, FormModes,
    ::testing::Values(
        //       mode back         fore         locked ptr  option frame  combo  rich   cleared
        ModeCase{0, kEditBack, kEditFore, false, 0, true, true, true, false, false},
        ModeCase{1, kEditBack, kEditFore, false, 0, true, true, true, false, false},
        ModeCase{4, kBrowseBack, kBrowseFore, true, 1, false, false, false, true, false},
        ModeCase{5, kEditBack, kEditFore, false, 0, true, true, false, false, true}));

// Controls named to stay enabled are never disabled on the way, so their contents are not
// told of a change; the other frames, option buttons and combo boxes follow the mode.
TEST_F(FormLook, ControlsNamedToStayEnabledAreNotToggledWhileBrowsing)
{
    RecordWindow w;
    w.form.show();
    auto* otherFrame = w.make<QGroupBox>("Frame2");
    struct Changes : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts changes because the end state is not enough: a frame disabled and enabled
            // again would finish enabled, but with a count of 2.
            count += event->type() == QEvent::EnabledChange;
            // False lets the event go on to the control, so watching it does not alter its
            // behaviour.
            return false;
        }
        int count = 0;
    } frame, combo;
    w.Frame1->installEventFilter(&frame);
    w.cboType->installEventFilter(&combo);

    Set_Form_Mode(&w.form, dbmode::Browse, {w.Frame1, w.cboType});

    EXPECT_TRUE(w.Frame1->isEnabled());
    EXPECT_TRUE(w.cboType->isEnabled());
    EXPECT_EQ(frame.count, 0);
    EXPECT_EQ(combo.count, 0);
    EXPECT_FALSE(otherFrame->isEnabled());
    EXPECT_FALSE(w.optKind->isEnabled());
    EXPECT_TRUE(w.txtTitle->isReadOnly());
}

TEST_F(FormLook, BrowsingBringsTheSummaryInFrontAndLeavingHidesItAgain)
{
    RecordWindow w;
    w.form.show();
    Set_Form_Mode(&w.form, dbmode::Browse);
    // Raising a widget moves it to the end of its parent's child list, so the last child is the
    // one drawn on top.
    EXPECT_EQ(w.form.children().last(), w.Rich_Details);  // raised above its siblings
    Set_Form_Mode(&w.form, dbmode::Modify);
    EXPECT_FALSE(w.Rich_Details->isVisible());
    EXPECT_FALSE(w.txtTitle->isReadOnly());
}

TEST_F(FormLook, FontsAndHeightsFollowTheKind)
{
    RecordWindow w;
    auto* thumbnails = w.make<ImgThumbnail>("ImgThumbnail1");
    ASSERT_EQ(controlKind(thumbnails), ControlKind::Thumbnail);
    QFont big = thumbnails->font();
    // Starts away from 8 so that the size found below must have been set by Set_Form_Fonts.
    big.setPointSize(14);
    thumbnails->setFont(big);
    Set_Form_Fonts(&w.form);
    EXPECT_EQ(w.form.font().pointSize(), 8);
    EXPECT_EQ(w.Lbl_Date->font().pointSize(), 8);
    // The expected heights are converted from twips as well, so they hold at any screen
    // resolution. At 15 twips a pixel, 255 twips are 17 pixels.
    EXPECT_EQ(w.Lbl_Date->height(), ui::twipsToPixelsY(255));
    EXPECT_EQ(w.txtTitle->height(), ui::twipsToPixelsY(295));
    EXPECT_EQ(w.chkPrivate->height(), ui::twipsToPixelsY(255));
    EXPECT_EQ(w.optKind->height(), ui::twipsToPixelsY(255));
    EXPECT_EQ(thumbnails->font().pointSize(), 8);
    // Both toolbars get the button size; 16-pixel icons give 320 twips.
    for (QToolBar* bar : {w.Toolbar1, w.Toolbar2}) {
        EXPECT_EQ(bar->property("ButtonHeight").toInt(), 320);
        // The property only records the size. The button that stands for the action must have
        // taken it as its minimum height too.
        EXPECT_EQ(bar->widgetForAction(bar->actions().first())->minimumHeight(), ui::twipsToPixelsY(320));
    }
}

TEST_F(FormLook, TabMovesOnFromAMultiLineBoxAndTypesNoTab)
{
    RecordWindow w;
    Set_Form_Fonts(&w.form);
    w.form.show();
    w.txtRemarks->setFocus();
    // A key press is aimed at a box in an active window; focus asked for earlier takes effect once
    // the window is active.
    QApplication::setActiveWindow(&w.form);
    w.txtRemarks->setPlainText("Road trip");
    QTest::keyClick(w.txtRemarks, Qt::Key_Tab);
    EXPECT_EQ(w.txtRemarks->toPlainText(), "Road trip");
    EXPECT_TRUE(w.txtRemarks->tabChangesFocus());
}

// The record toolbar's table: which keys are on in each mode.
struct ToolbarCase {
    short mode;
    // With permission true, browsing offers the write commands only if the album grants writing.
    // With it false the album's right is ignored, as in the row {4, false, false}, where they are
    // on although writeAllowed is false.
    bool permission, writeAllowed;
    QStringList on;
};

class ToolbarModes : public FormLook, public ::testing::WithParamInterface<ToolbarCase> {};

TEST_P(ToolbarModes, EnablesTheModesCommands)
{
    const ToolbarCase t = GetParam();
    // Must come before Set_Toolbar_Mode, which works from the right in force when it is called.
    Publish_Open_Album({}, false, t.writeAllowed);  // as an album's session grants it
    RecordWindow w;
    Set_Toolbar_Mode(&w.form, t.mode, t.permission);
    // Goes through the whole key table, so a command missing from the expected list must be off,
    // not merely unmentioned.
    for (const QString& key : kRecordKeys) {
        QAction* a = w.Toolbar1->findChild<QAction*>(key);
        EXPECT_EQ(a->isEnabled(), t.on.contains(key)) << key.toStdString();
    }
}

const QStringList kBrowseAlways = {"Close1", "kvx_print2", "First7", "Prev7", "Next7", "Last7", "Binoculr"};
const QStringList kWriteCommands = {"Add3", "PenTip", "Delete"};
const QStringList kEditCommands = {"ThumsUp", "ThumsDn", "Erase03"};
const QStringList kSearchCommands = {"Erase03", "Binoculr_Start1", "Binoculr_Cancel1"};

INSTANTIATE_TEST_SUITE_P(
    Modes, ToolbarModes,
    ::testing::Values(ToolbarCase{0, false, true, kEditCommands},  // adding looks like modifying
                      ToolbarCase{1, false, true, kEditCommands},
                      ToolbarCase{4, true, false, kBrowseAlways},  // album without modify right
                      ToolbarCase{4, true, true, kBrowseAlways + kWriteCommands},
                      ToolbarCase{4, false, false, kBrowseAlways + kWriteCommands},  // address book
                      ToolbarCase{5, false, true, kSearchCommands}));

TEST_F(FormLook, OnlyTheToolbarNamedToolbar1InAnyCaseIsSwitched)
{
    RecordWindow w;
    w.Toolbar1->setObjectName("TOOLBAR1");
    QAction* mail = w.Toolbar1->findChild<QAction*>("MAIL01B");
    mail->setEnabled(false);
    Set_Toolbar_Mode(&w.form, dbmode::Modify, false);
    EXPECT_FALSE(w.Toolbar1->findChild<QAction*>("Close1")->isEnabled());
    // The second toolbar has a button with the same key, so this shows that the choice is made by
    // the toolbar's name and not by the key.
    EXPECT_TRUE(w.Toolbar2->findChild<QAction*>("Close1")->isEnabled());
    EXPECT_FALSE(mail->isEnabled());  // buttons outside the table keep their state
}

TEST_F(FormLook, ToolbarWithoutAKeyIsSwitchedUpToThatKey)
{
    QStringList keys = kRecordKeys;
    // The keys are handled in table order and the work stops at the first one the toolbar lacks,
    // so PenTip, which comes before Delete, is still switched off.
    keys.removeAll("Delete");
    RecordWindow w(keys);
    Set_Toolbar_Mode(&w.form, dbmode::Modify, false);
    EXPECT_FALSE(w.Toolbar1->findChild<QAction*>("PenTip")->isEnabled());
    EXPECT_TRUE(w.Toolbar1->findChild<QAction*>("Erase03")->isEnabled());     // after the gap: untouched
    // Erase03 is on while modifying in any case, so this is the telling check: Modify would have
    // switched Binoculr off had the walk gone past the gap.
    EXPECT_TRUE(w.Toolbar1->findChild<QAction*>("Binoculr")->isEnabled());
}

TEST_F(FormLook, ControlCursorMakesAFieldClickableAndPlainAgain)
{
    ImageList images;
    QPixmap pointer(16, 16);
    pointer.fill(Qt::red);
    images.Add("MOUSE01_mouse", pointer);
    // The image list is a local of this test, so it is taken back at the end, before it is
    // destroyed and later lookups could reach it.
    setToolbarImages(&images);
    RecordWindow w;

    // 99 asks for a picture pointer looked up by key in the image list, which is why the cursor
    // becomes a bitmap one.
    Set_Control_Cursor(w.Lbl_Date, 99, "MOUSE01_mouse", "Click to modify");
    EXPECT_EQ(w.Lbl_Date->toolTip(), "Click to modify");
    EXPECT_EQ(mousePointer(w.Lbl_Date), 99);
    EXPECT_EQ(w.Lbl_Date->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(mouseIcon(w.Lbl_Date).toImage().pixel(0, 0), pointer.toImage().pixel(0, 0));

    Set_Control_Cursor(w.Lbl_Date, 0, "", "");
    EXPECT_TRUE(w.Lbl_Date->toolTip().isEmpty());
    EXPECT_EQ(mousePointer(w.Lbl_Date), 0);
    EXPECT_EQ(w.Lbl_Date->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(mouseIcon(w.Lbl_Date).isNull());  // the old picture stays

    // An unknown key leaves the control without a picture, yet the tool tip is still set, so a
    // missing image does not stop the rest of the work.
    Set_Control_Cursor(w.txtTitle, 99, "NoSuchKey", "Click to dial number");
    EXPECT_TRUE(mouseIcon(w.txtTitle).isNull());
    EXPECT_EQ(w.txtTitle->toolTip(), "Click to dial number");
    setToolbarImages(nullptr);
}

}  // namespace

#include "FormLook_test.moc"
