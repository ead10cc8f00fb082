/*
 * Opens the modal message box through Msg_Box and checks its buttons, answers, geometry, icon and
 * sound. Msg_Box does not return until the box is ended, so a test first queues an action with
 * onNextModal, directly or through showBox, and that action inspects the open box and then ends
 * it. The layout arithmetic is checked in twips without a window. The wrapper gcFrmMsgBox is
 * shared between calls, so an image list or answer from one box must not reach the next. The last
 * tests cover a failing message sink and messages shortened to 150 characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/cFrmMsgBox.h"
#include "core/moduleConstants.h"
#include "platform/ui/SoundBackend.h"
#include "platform/ui/Twips.h"
#include "support/Modal.h"
#include "support/TempDir.h"

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace with the Qt types and not in the unnamed one below.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(", ").toStdString(); }

namespace {

using B = MsgBoxButton;

// Runs `act` on the box that Msg_Box opens and returns Msg_Box's answer.
int showBox(int option, std::function<void(FrmMsgBox*)> act, const QString& prompt = "Save changes?")
{
    // The action has to be queued before Msg_Box is called, because that call blocks. A failed
    // ASSERT leaves only this lambda, not the test.
    onNextModal([act](QWidget* w) {
        auto* box = qobject_cast<FrmMsgBox*>(w);
        ASSERT_NE(box, nullptr);
        act(box);
        // Never leave a box open: a test that did not end it fails, but does not hang.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box is still open";
            // Some options refuse the close box; without this flag close() would be ignored there
            // and the modal loop would go on.
            box->mblnAllowCloseButton = true;
            box->close();
        }
    });
    return Msg_Box(prompt, option, "TEST", 0, false);
}

// Looks the code up on a box that is never shown; -1 means no button has that object name.
int codeOfButton(const QString& objectName)
{
    FrmMsgBox box;
    for (int i = 0; i < MsgBoxButtonCount; ++i)
        if (box.button(B(i))->objectName() == objectName)
            return resultCodeOf(B(i));
    return -1;
}

QStringList visibleButtonsLeftToRight(FrmMsgBox* box)
{
    std::vector<QPushButton*> shown;
    for (int i = 0; i < MsgBoxButtonCount; ++i)
        if (box->button(B(i))->isVisible())
            shown.push_back(box->button(B(i)));
    // The loop collects buttons in enum order, so they are sorted by position to give the order on
    // screen.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList names;
    for (auto* b : shown)
        names << b->objectName();
    return names;
}

struct OptionCase {
    int option;
    QStringList buttons;  // left to right
    QString focused;
    int escResult;        // -1: Esc leaves the box open
    int closeResult;      // -1: the close box is refused
    QString clicked;      // a button to press, and its code
    int clickedCode;
};

class MsgBoxOptions : public ::testing::TestWithParam<OptionCase> {};

// Opens the same option three times, since each way of ending the box closes it: once for Esc,
// once for the close box and once for a click.
TEST_P(MsgBoxOptions, ShowsItsButtonsFocusAndAnswersEscCloseAndClicks)
{
    const OptionCase& c = GetParam();

    QStringList seen;
    QString focused;
    bool openAfterEsc = false;
    const int escAnswer = showBox(c.option, [&](FrmMsgBox* box) {
        seen = visibleButtonsLeftToRight(box);
        focused = box->focusWidget() ? box->focusWidget()->objectName() : QString();
        QTest::keyClick(box, Qt::Key_Escape);
        openAfterEsc = box->isVisible();
        if (openAfterEsc)  // Enter presses the focused button
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(seen, c.buttons);
    EXPECT_EQ(focused, c.focused);
    // When Esc does nothing, the box was ended by Enter on the focused button, so the answer must
    // be the code of the default button. For option 4 that is CmdYes.
    if (c.escResult < 0) {
        EXPECT_TRUE(openAfterEsc);
        EXPECT_EQ(escAnswer, resultCodeOf(defaultFocusButton(c.option)));
    } else {
        EXPECT_EQ(escAnswer, c.escResult);
    }

    bool openAfterClose = false;
    const int closeAnswer = showBox(c.option, [&](FrmMsgBox* box) {
        box->close();
        openAfterClose = box->isVisible();
        // A refused close leaves the box waiting, so the first button ends it and supplies the
        // expected answer. For option 2 that is CmdAbort.
        if (openAfterClose)
            QTest::mouseClick(box->findChild<QPushButton*>(c.buttons.first()), Qt::LeftButton);
    });
    EXPECT_EQ(openAfterClose, c.closeResult < 0);
    EXPECT_EQ(closeAnswer, c.closeResult < 0 ? codeOfButton(c.buttons.first()) : c.closeResult);

    const int clickAnswer = showBox(c.option, [&](FrmMsgBox* box) {
        QTest::mouseClick(box->findChild<QPushButton*>(c.clicked), Qt::LeftButton);
    });
    EXPECT_EQ(clickAnswer, c.clickedCode);
}

// Esc answers 2 where a Cancel button is shown and 0 where OK is the only button; with neither, as
// in options 2 and 4, it does nothing. The close box answers 0 even where Esc answers 2. Options
// are looked up as whole numbers and not split into flags, so 4 + 32 does not show Yes and No.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfOption, MsgBoxOptions,
    ::testing::Values(
        OptionCase{0, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        OptionCase{1, {"CmdOk", "CmdCancel"}, "CmdOk", 2, 0, "CmdCancel", 2},
        OptionCase{2, {"CmdAbort", "CmdIgnore", "CmdRetry"}, "CmdRetry", -1, -1, "CmdIgnore", 5},
        OptionCase{3, {"CmdYes", "CmdNo", "CmdCancel"}, "CmdYes", 2, 0, "CmdNo", 7},
        OptionCase{4, {"CmdYes", "CmdNo"}, "CmdYes", -1, -1, "CmdNo", 7},
        OptionCase{5, {"CmdRetry", "CmdCancel"}, "CmdRetry", 2, 0, "CmdRetry", 4},
        OptionCase{16, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        OptionCase{32, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        OptionCase{48, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        OptionCase{64, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        OptionCase{16384, {"CmdHelp", "CmdOk"}, "CmdOk", 0, 0, "CmdHelp", 2},
        OptionCase{4096, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1},
        // Outside the table: OK alone, and it can be closed.
        OptionCase{4 + 32, {"CmdOk"}, "CmdOk", 0, 0, "CmdOk", 1}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return "Option" + std::to_string(info.param.option); });

TEST(MsgBoxLayout, PromptWidthFollowsTheLengthOfThePrompt)
{
    // The width grows by about 134.4 twips a character between the limits 2640 and 3845. Length 20
    // gives 2688 and 28 gives 3763; 19 would give 2553 and is raised to the lower limit, while 29
    // would give 3897 and is cut to the upper one.
    const struct { int length; int promptWidth; } cases[] = {
        {0, 2640}, {19, 2640}, {20, 2688}, {25, 3360}, {28, 3763}, {29, 3845}, {150, 3845}, {200, 3845}};
    for (const auto& c : cases) {
        cFrmMsgBox box;
        box.setPrompt(QString(c.length, u'x'));
        EXPECT_EQ(box.PromptWidth(), c.promptWidth) << c.length;
        // The prompt itself is cut at 150 characters, so length 200 keeps 150.
        EXPECT_EQ(box.Prompt().size(), std::min(c.length, 150)) << c.length;
        EXPECT_EQ(layoutMsgBox(box.PromptWidth(), 200, box.ShownButtons()).window,
                  QSize(c.promptWidth + 560, 200 + 1770)) << c.length;
    }
}

TEST(MsgBoxLayout, ButtonRowEndsAtTheFrameWithCancelAndOneMarginShortWithout)
{
    const struct { int option; int rowEndGap; } cases[] = {{0, 100}, {1, 0}, {2, 100}, {3, 0}, {4, 100}, {5, 0}, {16384, 100}};
    for (const auto& c : cases) {
        // The table row is dereferenced unchecked, so only options that have a row belong in the
        // list above.
        const MsgBoxButtons shown = buttonOptionRow(c.option)->shown;
        const MsgBoxLayout l = layoutMsgBox(2640, 195, shown);
        std::vector<QRect> row;
        for (int i = 0; i < MsgBoxButtonCount; ++i)
            if (shown[size_t(i)])
                row.push_back(l.buttons[size_t(i)]);
        std::sort(row.begin(), row.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        // Distance from the right edge of the last button to that of the frame. Options 1, 3 and 5
        // show Cancel and end flush; the others stop 100 twips short.
        EXPECT_EQ(l.frame.x() + l.frame.width() - (row.back().x() + row.back().width()), c.rowEndGap) << c.option;
        for (size_t i = 1; i < row.size(); ++i)
            EXPECT_EQ(row[i].x() - (row[i - 1].x() + row[i - 1].width()), 100) << c.option;
        for (const QRect& r : row)
            EXPECT_EQ(r.y(), l.frame.y() + l.frame.height() + 100) << c.option;
    }
}

TEST(MsgBoxWindow, IsLaidOutFromTheTwipsGeometry)
{
    // Five characters times 30 is exactly the limit of 150, so the "cut off" added to the call
    // must vanish from the label.
    const QString prompt = QString("word ").repeated(30);
    showBox(3, [&](FrmMsgBox* box) {
        // The label's height depends on the font in use, so it is measured and turned back into
        // twips instead of being fixed here.
        const int heightTwips = int(std::lround(box->LblPrompt->height() * ui::twipsPerPixelY()));
        const MsgBoxLayout l = layoutMsgBox(3845, heightTwips, buttonOptionRow(3)->shown);
        EXPECT_EQ(box->size(), ui::twipsToPixels(l.window));
        EXPECT_EQ(box->Frame1->geometry(), ui::twipsToPixels(l.frame));
        EXPECT_EQ(box->CmdCancel->geometry(), ui::twipsToPixels(l.buttons[size_t(B::Cancel)]));
        EXPECT_EQ(box->CmdCancel->geometry().right(), box->Frame1->geometry().right());
        EXPECT_GT(box->LblPrompt->height(), box->fontMetrics().height());  // wrapped onto several lines
        EXPECT_EQ(box->LblPrompt->text(), prompt);
        EXPECT_EQ(box->windowTitle(), "TEST");
        box->CmdYes->click();
    }, prompt + "cut off");
}

TEST(MsgBoxWindow, PromptAlignmentOutsideTheThreeValuesStaysLeft)
{
    const struct { int alignment; Qt::Alignment expected; } cases[] = {
        {0, Qt::AlignLeft}, {1, Qt::AlignRight}, {2, Qt::AlignHCenter}, {7, Qt::AlignLeft}};
    for (const auto& c : cases) {
        Qt::Alignment seen;
        onNextModal([&](QWidget* w) {
            // The mask drops the vertical flags, so only the horizontal alignment is compared.
            seen = static_cast<FrmMsgBox*>(w)->LblPrompt->alignment() & Qt::AlignHorizontal_Mask;
            static_cast<FrmMsgBox*>(w)->CmdOk->click();
        });
        Msg_Box("Aligned", 0, "ALIGN", c.alignment, false);
        EXPECT_EQ(seen, c.expected) << c.alignment;
    }
}

TEST(MsgBoxWindow, LongPathWrapsInsideTheFrame)
{
    const QString path = "/home/someone/.local/share/Vorlique/VorliqueAlbums/Holidays in the mountains.mdb";
    showBox(64, [&](FrmMsgBox* box) {
        QLabel* label = box->LblPrompt;
        // The part of the path before its first space is far wider than the label, so it must be
        // broken inside. A size hint within the width shows that nothing sticks out, and the text
        // must still read back unchanged, without inserted characters.
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_GT(label->height(), 2 * box->fontMetrics().height());
        EXPECT_EQ(label->text(), "Database " + path + " Created !");
        box->CmdOk->click();
    }, "Database " + path + " Created !");
}

TEST(MsgBoxWindow, OpensCentredOverTheActiveWindow)
{
    QWidget main;
    main.setGeometry(200, 100, 900, 700);
    main.show();
    main.activateWindow();
    // The box is placed over the active window, so activation must have finished before it opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Starts far outside the tolerance, so the test fails if the action never runs.
    QPoint offset(100, 100);
    showBox(0, [&](FrmMsgBox* box) {
        offset = box->frameGeometry().center() - main.frameGeometry().center();
        box->CmdOk->click();
    });
    EXPECT_LE(offset.manhattanLength(), 8);  // the frame is only known once the box shows
}

// The Yes of the first box must not be left over as the answer of the second, which is closed
// without a choice.
TEST(MsgBoxWindow, SecondBoxClosedAnswersZeroAfterAYes)
{
    EXPECT_EQ(showBox(3, [](FrmMsgBox* box) { box->CmdYes->click(); }), msgbox::Yes);
    EXPECT_EQ(showBox(3, [](FrmMsgBox* box) { box->close(); }), msgbox::None);
}

TEST(MsgBoxWindow, IconComesFromTheSharedImageListOnceThereIsOne)
{
    ImageList images;
    QPixmap stop(16, 16);
    stop.fill(Qt::red);
    images.Add("W95MBX01", stop);

    if (!gcFrmMsgBox)
        gcFrmMsgBox = new cFrmMsgBox;  // as Msg_Box makes it at its first use
    gcFrmMsgBox->setImgList(nullptr);
    bool iconBeforeSplash = true;
    showBox(16, [&](FrmMsgBox* box) { iconBeforeSplash = !box->windowIcon().isNull(); box->CmdOk->click(); });
    EXPECT_FALSE(iconBeforeSplash);

    gcFrmMsgBox->setImgList(&images);
    // Both flags start at the opposite of the expected value, so an action that did not run shows
    // up as a failure.
    bool stopIcon = false, snapshotIcon = true;
    showBox(16, [&](FrmMsgBox* box) { stopIcon = !box->windowIcon().isNull(); box->CmdOk->click(); });
    showBox(0, [&](FrmMsgBox* box) { snapshotIcon = !box->windowIcon().isNull(); box->CmdOk->click(); });
    // The list is a local object and the wrapper outlives it, so the pointer has to be taken back
    // here.
    gcFrmMsgBox->setImgList(nullptr);
    EXPECT_TRUE(stopIcon);
    EXPECT_FALSE(snapshotIcon);  // no "Snapshot" picture in the list: the box goes on without
}

// Takes over as sound backend during its lifetime. One is made for each case, so the list of names
// starts empty.
class RecordingPlayer : public ui::SoundBackend {
public:
    RecordingPlayer() { ui::setSoundBackend(this); }
    ~RecordingPlayer() override { ui::setSoundBackend(nullptr); }
    bool playAsync(const QString& path) override { played << QFileInfo(path).fileName(); return true; }
    void beep(int, int) override {}
    QStringList played;
};

TEST(MsgBoxSound, PlaysTheOptionsSoundOnlyWhenAskedAndEnabled)
{
    TempDir program;
    QDir(program.path()).mkdir("sounds");
    for (const char* name : {"online.wav", "Zevode_Error.WAV", "msgback.wav"}) {
        QFile f(program.path(QString("sounds/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // These globals are shared with other tests and are restored at the end. They are saved only
    // after the files exist, so a failed ASSERT above leaves them unchanged.
    const QString savedPath = gstrAppPath, savedFx = gstrEnableSoundFX;
    gstrAppPath = program.path();

    // A sound needs the setting to be exactly "true", the call to ask for one and the option to
    // have one. "True" with a capital letter stays silent.
    const struct { int option; QString setting; bool makeASound; QStringList played; } cases[] = {
        {4, "true", true, {"online.wav"}},
        {1, "true", true, {"msgback.wav"}},
        {16, "true", true, {"Zevode_Error.WAV"}},
        {16, "true", false, {}},
        {16, "True", true, {}},
        {3, "true", true, {}},  // no sound for this option
    };
    for (const auto& c : cases) {
        RecordingPlayer player;
        gstrEnableSoundFX = c.setting;
        onNextModal([&](QWidget* w) { static_cast<FrmMsgBox*>(w)->button(defaultFocusButton(c.option))->click(); });
        Msg_Box("Sound", c.option, "SOUND", 0, c.makeASound);
        EXPECT_EQ(player.played, c.played) << c.option << " " << c.setting.toStdString();
    }
    gstrAppPath = savedPath;
    gstrEnableSoundFX = savedFx;
}

// Stands in for the window: Msg_Box asks the sink for the answer, and here that request throws.
class ThrowingSink : public MessageSink {
public:
    int answer(const MessageRequest&) override { throw std::runtime_error("no answer"); }
};

TEST(MsgBoxFailure, NoExceptionEscapesMsgBox)
{
    ThrowingSink sink;
    MessageSink* previous = messageSink();
    setMessageSink(&sink);
    // The exception is turned into the answer 0, the same as a box closed without a choice.
    EXPECT_EQ(Msg_Box("Anything", 4, "FAIL"), 0);
    setMessageSink(previous);
}

}  // namespace

TEST(ComposedMessage, ALongPathLosesItsMiddleAndTheWordsStayWhole)
{
    const QString path = "/home/ann/" + QString(200, 'd') + "/Holidays.mdb";
    const QString message = Path_Message("Database File Not Found: ", path, " (check it)");
    // The fixed words take 25 and 11 characters, which leaves 114 for the 223-character path: 113
    // of its own and one ellipsis. The cut falls in the middle, so the folder at the start and the
    // file name stay readable.
    EXPECT_EQ(message.size(), 150);
    EXPECT_TRUE(message.startsWith("Database File Not Found: /home/ann/"));
    EXPECT_TRUE(message.endsWith("/Holidays.mdb (check it)"));
    EXPECT_TRUE(message.contains(QChar(0x2026)));
    EXPECT_EQ(Path_Message("Found: ", "/a/b.mdb"), "Found: /a/b.mdb");
}

TEST(ComposedMessage, ALongReasonIsShortenedAtItsEnd)
{
    const QString text = "The address could not be saved.";
    EXPECT_EQ(Reason_Message(text, "disk full", "\r\n"), text + "\r\ndisk full");
    const QString message = Reason_Message(text, QString(300, 'r'), "\r\n");
    // Text and line break take 33 characters, so 117 remain for the reason: 116 letters and the
    // ellipsis.
    EXPECT_EQ(message.size(), 150);
    EXPECT_TRUE(message.startsWith(text + "\r\nrrr"));
    EXPECT_TRUE(message.endsWith(QChar(0x2026)));
    // A reason of nothing but spaces counts as empty, and the separator is left out with it.
    EXPECT_EQ(Reason_Message(text, "  "), text);
}
