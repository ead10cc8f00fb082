/*
 * Drives the modal input box as a user would and checks what the shared cFrmInput reports
 * afterwards. A test gives onNextModal a handler, sets the box up through prepared() and calls
 * Start(), which shows the box; the handler then types, reads widgets and presses a button to let
 * Start() return. The handler has to be in place before Start(), or nothing would close the box.
 * The instance is shared by the tests and keeps its settings, so prepared() sets them all again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/ImageList.h"
#include "core/Helpers.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "support/Modal.h"

namespace {

// Gives null when the modal window is of another type, which the first test checks before it uses
// the box.
FrmInput* asInput(QWidget* w)
{
    return qobject_cast<FrmInput*>(w);
}

// The default is set even when a test does not care about it; otherwise "old" or 500 from an
// earlier test would still be in the entry.
cFrmInput& prepared(short maxLength = 20, bool password = false, const QVariant& def = QString())
{
    cFrmInput& in = sharedInput();
    in.setMaxLength(maxLength);
    in.setPrompt("Enter Album Title:");
    in.setCaption("Album Title");
    in.setDefault(def);
    in.setIconName("Snapshot");
    in.setIsPassword(password);
    return in;
}

}  // namespace

// Blanks at both ends must come through, so trimming is left to the caller.
TEST(InputBox, OkGivesTheTextAsTyped)
{
    QString seenTitle, seenPrompt;
    onNextModal([&](QWidget* w) {
        FrmInput* box = asInput(w);
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenPrompt = box->LblPrompt->text();
        QTest::keyClicks(box->TxtInput, "  Summer 2004 ");
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    cFrmInput& in = prepared();
    EXPECT_EQ(in.Start(), "  Summer 2004 ");
    EXPECT_FALSE(gcFrmInput->CancelClicked());
    EXPECT_EQ(gcFrmInput->ReturnValue(), "  Summer 2004 ");
    EXPECT_EQ(seenTitle, "Album Title");
    EXPECT_EQ(seenPrompt, "Enter Album Title:");
}

// The typed "abc" is dropped: after Cancel both the result of Start() and ReturnValue() are empty.
TEST(InputBox, CancelAfterTypingGivesNothing)
{
    onNextModal([](QWidget* w) {
        QTest::keyClicks(asInput(w)->TxtInput, "abc");
        QTest::mouseClick(asInput(w)->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(prepared().Start(), "");
    EXPECT_TRUE(gcFrmInput->CancelClicked());
    EXPECT_EQ(gcFrmInput->ReturnValue(), "");
}

TEST(InputBox, EnterPressesOkAndEscPressesCancel)
{
    // Nothing is typed, so Enter accepts the default and "old" comes back.
    onNextModal([](QWidget* w) { QTest::keyClick(asInput(w)->TxtInput, Qt::Key_Return); });
    prepared(20, false, "old").Start();
    EXPECT_FALSE(gcFrmInput->CancelClicked());
    EXPECT_EQ(gcFrmInput->ReturnValue(), "old");

    onNextModal([](QWidget* w) { QTest::keyClick(asInput(w)->TxtInput, Qt::Key_Escape); });
    prepared().Start();
    EXPECT_TRUE(gcFrmInput->CancelClicked());
}

// An empty result has two meanings, and CancelClicked() is what separates an empty OK from a
// Cancel.
TEST(InputBox, OkOnAnEmptyEntryIsNotCancel)
{
    onNextModal([](QWidget* w) { QTest::mouseClick(asInput(w)->cmdOk, Qt::LeftButton); });
    gcFrmInput = nullptr;  // a fresh shared instance is made at first use
    prepared().Start();
    EXPECT_FALSE(gcFrmInput->CancelClicked());
    EXPECT_EQ(gcFrmInput->ReturnValue(), "");
}

// The default is a QVariant, so a caller may pass the number 500 and the entry shows "500".
TEST(InputBox, ANumberDefaultShowsItsDigits)
{
    QString shown;
    onNextModal([&](QWidget* w) {
        shown = asInput(w)->TxtInput->text();
        QTest::mouseClick(asInput(w)->cmdOk, Qt::LeftButton);
    });
    prepared(6, false, 500).Start();
    EXPECT_EQ(shown, "500");
}

struct LimitCase {
    short maxLength;
    int accepted;
    int widthTwips;
};

class InputLimit : public ::testing::TestWithParam<LimitCase> {};

// Up to 48 characters the width is 120 twips a character: 6 gives 720 and 48 gives 5760. A maximum
// of 0 means 10 characters, so 1200. At 50 the width is 5835, below the 6000 that the same rule
// would give.
TEST_P(InputLimit, EntryLengthAndWidthFollowTheMaximum)
{
    const LimitCase c = GetParam();
    int accepted = -1;
    int width = -1;
    onNextModal([&](QWidget* w) {
        FrmInput* box = asInput(w);
        // Sixty characters exceed every limit in the table, so the length that remains is the
        // limit itself.
        QTest::keyClicks(box->TxtInput, QString(60, 'x'));
        accepted = box->TxtInput->text().size();
        width = box->TxtInput->width();
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    prepared(c.maxLength).Start();
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(FrmInput::entryWidthTwips(c.maxLength), c.widthTwips);
    EXPECT_NEAR(width, c.widthTwips / 15, 1);  // 15 twips a pixel at 96 dpi
}

INSTANTIATE_TEST_SUITE_P(Limits, InputLimit,
                         ::testing::Values(LimitCase{0, 10, 1200}, LimitCase{6, 6, 720}, LimitCase{48, 48, 5760},
                                           LimitCase{50, 50, 5835}));

// Start() hands the password over once and ReturnValue() is empty afterwards, so a caller has to
// keep the result of Start().
TEST(InputBox, PasswordEntryIsMaskedAndNotKeptAfterTheCall)
{
    bool masked = false;
    onNextModal([&](QWidget* w) {
        FrmInput* box = asInput(w);
        masked = box->TxtInput->echoMode() == QLineEdit::Password;
        QTest::keyClicks(box->TxtInput, "Secret");
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(prepared(50, true).Start(), "Secret");
    EXPECT_TRUE(masked);
    EXPECT_FALSE(gcFrmInput->CancelClicked());
    EXPECT_EQ(gcFrmInput->ReturnValue(), "");
}

TEST(InputBox, IconComesFromTheSharedImageListKvxWhenNoneIsNamed)
{
    ImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add("KVX", red);
    setToolbarImages(&images);
    QImage icon;
    onNextModal([&](QWidget* w) {
        icon = w->windowIcon().pixmap(16, 16).toImage();
        QTest::mouseClick(asInput(w)->cmdOk, Qt::LeftButton);
    });
    cFrmInput& in = prepared();
    in.setIconName("");
    in.Start();
    // The list is a local object, so the shared pointer is cleared before the checks; a failing
    // ASSERT would otherwise leave it pointing at a destroyed list.
    setToolbarImages(nullptr);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(Qt::red));
}

// Cancel does not reset the settings: the second Start() runs without prepared(), and the limit of
// 33 and the caption are still there.
TEST(InputBox, ValuesPersistInTheSharedInstanceBetweenCalls)
{
    prepared(33);
    onNextModal([](QWidget* w) { QTest::mouseClick(asInput(w)->cmdCancel, Qt::LeftButton); });
    sharedInput().Start();
    EXPECT_EQ(sharedInput().MaxLength(), 33);
    EXPECT_EQ(sharedInput().Caption(), "Album Title");
}
