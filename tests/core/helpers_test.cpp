/*
 * Checks free helper functions that render SQL values, pad and join text, filter typed keys, open
 * web addresses, move list rows, centre windows and clear the status bar. The text helpers are
 * compared against tables of input and expected output, while the others act on real Qt widgets
 * built on the stack. Helpers that need the main window find it through the pointer given to
 * setMainWindow, so a test sets it before the call and puts it back to nullptr before its own
 * window is destroyed.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTest>
#include <QUrl>

#include "core/Helpers.h"
#include "core/moduleConstants.h"
#include "platform/ui/SoundBackend.h"
#include "support/ChildPrograms.h"
#include "support/DesktopHandler.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

struct SqlCase {
    const char* value;
    // Picks the rendering: 0 gives the bare value, 1 and 2 put it in single quotes, and 3 gives an
    // empty string.
    short form;
    const char* rendered;
};

class SqlValue : public ::testing::TestWithParam<SqlCase> {};

TEST_P(SqlValue, RendersOneValue)
{
    EXPECT_EQ(SQL_Value(GetParam().value, GetParam().form), QString(GetParam().rendered));
}

// An empty value turns into null in forms 0, 1 and 2 alike, so no empty quotes reach the
// statement. A quote inside the text is doubled in form 1: O'Brien becomes 'O''Brien'. The spaces
// around each result are part of it.
INSTANTIATE_TEST_SUITE_P(Forms, SqlValue,
                         ::testing::Values(SqlCase{"", 0, " null "}, SqlCase{"", 1, " null "}, SqlCase{"", 2, " null "},
                                           SqlCase{"7", 0, " 7 "}, SqlCase{"O'Brien", 1, " 'O''Brien' "},
                                           SqlCase{"03/09/2004", 2, " '03/09/2004' "}, SqlCase{"x", 3, ""}));

struct PadCase {
    const char* text;
    const char* pad;
    short width;
    const char* result;
};

class PadLeft : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadLeft, PadsOnlyWhatFits)
{
    EXPECT_EQ(Pad_Left(GetParam().text, GetParam().pad, GetParam().width), QString(GetParam().result));
}

// Text "12" at width 6 lacks four characters and gets four zeros. Text that already has the width
// or more comes back whole, not cut. An empty text stays empty, and the two-character pad "00"
// adds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, PadLeft,
                         ::testing::Values(PadCase{"12", "0", 6, "000012"}, PadCase{"", "0", 6, ""},
                                           PadCase{"1234567", "0", 6, "1234567"}, PadCase{"12", "00", 6, "12"},
                                           PadCase{"123456", "0", 6, "123456"}));

// An empty word takes its separating space with it, so neither a double space nor one at the ends
// is left.
TEST(JoinWords, LeavesOutEmptyWords)
{
    EXPECT_EQ(Join_Words("Mr", "John", "Smith"), "Mr John Smith");
    EXPECT_EQ(Join_Words("", "John", ""), "John");
    EXPECT_EQ(Join_Words("Mr", "", "Smith"), "Mr Smith");
    EXPECT_EQ(Join_Words("", "", ""), "");
}

TEST(FilterKeyAscii, DigitsBackspaceAndAllowedUpToTheMaximum)
{
    QLineEdit box;
    // Filter_KeyAscii changes the key code in place, and 0 means the key was swallowed. The lambda
    // returns the code as the call left it, with a maximum length of 4.
    auto filtered = [&](const QString& text, char key, const QStringList& allowed = {"", ""}) {
        box.setText(text);
        short code = key;
        Filter_KeyAscii(&box, code, 4, allowed);
        return code;
    };
    EXPECT_EQ(filtered("", 'a'), 0);
    EXPECT_EQ(filtered("", '5'), '5');
    EXPECT_EQ(filtered("1234", '5'), '5');  // exactly the maximum still takes a digit
    EXPECT_EQ(filtered("12345", '5'), 0);
    EXPECT_EQ(filtered("123456", 8), 8);
    // The period passes because it occurs in the allowed text ".5"; a letter with nothing allowed
    // is swallowed above.
    EXPECT_EQ(filtered("", '.', {"", ".5"}), '.');
}

TEST(WebAddress, OnlyWebAddressesAreOpened)
{
    const struct {
        const char* given;
        const char* opened;
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  https://example.com/a?b=1 ", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"mailto:someone@example.com", ""},
        {"", ""},
        {"   ", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"tel:+15551234", ""},
        {"ftp://example.com/f", ""},
        {"http://", ""},
        {"exa mple.com", ""},
        {"https://example.org/x y", "https://example.org/x%20y"},
        {" www.example.org/a b?c d#e f ", "http://www.example.org/a%20b?c%20d#e%20f"},
        {"https://example.org/\x01", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Web_Address(c.given), QString(c.opened)) << c.given;
}

namespace {
// Registers itself as the sound backend for as long as it lives and keeps only the file names, so
// the temporary folder does not matter in the comparison.
class StartSounds : public ui::SoundBackend {
public:
    StartSounds() { ui::setSoundBackend(this); }
    ~StartSounds() override { ui::setSoundBackend(nullptr); }
    bool playAsync(const QString& path) override
    {
        played << QFileInfo(path).fileName();
        return true;
    }
    void beep(int, int) override {}
    QStringList played;
};
}  // namespace

// Web addresses go through the real xdg-open to a recording stand-in for the browser; nothing
// else is handed over, and a missing browser is said in a box.
TEST(OpenUrl, HandsWebAddressesToTheDesktopBrowserAndSaysWhenThereIsNone)
{
    TempDir programFolder;
    QFile wav(programFolder.path("start.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    gstrAppPath = programFolder.path();
    gstrEnableSoundFX = "true";
    // Recorder, browser and message script are made anew in each pass, so nothing recorded with a
    // browser counts in the pass without one.
    for (const bool installed : {true, false}) {
        StartSounds sounds;
        RecordingDesktopHandler browser("http", installed);
        ScriptedMessages boxes;
        QObject window;
        EXPECT_FALSE(Open_URL("file:///etc/passwd", &window));
        EXPECT_FALSE(Open_URL("", &window));
        EXPECT_TRUE(Open_URL("www.example.com", &window));
        // Refusing the file address has already taken one box, so only a second one reports the
        // missing browser. Open_URL returns true in both passes, hence the wait for either
        // outcome. The empty address is refused without a box.
        QTest::qWaitFor([&] { return !browser.urls().isEmpty() || boxes.asked.size() > 1; }, 120000);
        ASSERT_TRUE(waitForChildPrograms());
        EXPECT_EQ(sounds.played, QStringList({"start.wav"}));
        const QString refused = "This web address cannot be opened: only the complete address of a web page "
                                "(http:// or https://) is opened.";
        if (installed) {
            EXPECT_EQ(browser.urls(), QStringList({"http://www.example.com"}));
            EXPECT_EQ(boxes.prompts(), QStringList{refused});
        } else {
            EXPECT_EQ(boxes.prompts(),
                      QStringList({refused, "The web page could not be shown: no web browser is set up on this computer."}));
        }
    }
}

namespace {
// The list passed as parent owns the new item. The key sits under the user role of column 0, apart
// from the visible text.
QTreeWidgetItem* addItem(QTreeWidget& list, const QString& key, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(&list, texts);
    item->setData(0, Qt::UserRole, key);
    return item;
}

QStringList keys(const QTreeWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}
}  // namespace

TEST(MoveSelectedListItems, MovesSelectedItemsWithTheirColumns)
{
    QTreeWidget source, target;
    source.setColumnCount(3);
    target.setColumnCount(3);
    addItem(source, "k1", {"Ann", "ann@x", "1"});
    addItem(source, "k2", {"Bob", "bob@x", "2"})->setSelected(true);
    addItem(source, "k3", {"Cid", "cid@x", "3"})->setSelected(true);
    Move_Selected_ListItems(&source, &target, 2);
    EXPECT_EQ(keys(source), QStringList({"k1"}));
    EXPECT_EQ(keys(target), QStringList({"k2", "k3"}));
    EXPECT_EQ(target.topLevelItem(0)->text(1), "bob@x");
    EXPECT_EQ(target.topLevelItem(0)->text(2), "");  // only columns below the count are copied
}

TEST(MoveSelectedListItems, NothingSelectedOrADuplicateKeyRemovesNothing)
{
    QTreeWidget source, target;
    addItem(source, "k1", {"Ann"});
    Move_Selected_ListItems(&source, &target, 1);
    EXPECT_EQ(keys(source), QStringList({"k1"}));
    EXPECT_TRUE(keys(target).isEmpty());

    addItem(target, "k2", {"Bob"});
    addItem(source, "k0", {"Zed"})->setSelected(true);
    addItem(source, "k2", {"Bob"})->setSelected(true);
    // The key k2 is already in the target, so that row is not added again. k0 is still copied, but
    // the source keeps all its rows, which leaves k0 in both lists.
    Move_Selected_ListItems(&source, &target, 1);
    EXPECT_EQ(keys(source), QStringList({"k1", "k0", "k2"}));
    EXPECT_EQ(keys(target), QStringList({"k2", "k0"}));
}

TEST(CenterForm, PlacesTheWindowOverTheMiddleOfTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(100, 80, 800, 600);
    main.show();
    setMainWindow(&main);
    QWidget dialog;
    dialog.resize(200, 100);
    dialog.show();
    Center_Form(&dialog);
    const QRect over = main.frameGeometry();
    const QRect frame = dialog.frameGeometry();
    // Frame rectangles include the window decoration, so the outer edges are what gets centred.
    // The halves are integer divisions and must be rounded as here.
    EXPECT_EQ(frame.left(), (over.width() - frame.width()) / 2 + over.left());
    EXPECT_EQ(frame.top(), (over.height() - frame.height()) / 2 + over.top());
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    setMainWindow(nullptr);
}

TEST(CenterForm, PlacesAChildWindowInTheMiddleOfItsParent)
{
    QMainWindow main;
    main.setGeometry(300, 200, 800, 600);
    main.show();
    setMainWindow(&main);
    // Declared after its parent, so it is destroyed first and the parent does not try to delete a
    // stack object.
    QWidget area(&main);
    area.setGeometry(0, 0, 600, 400);
    QWidget child(&area);
    child.resize(200, 100);
    child.show();
    Center_Form(&child);
    // The position is relative to the parent area: (600 - 200) / 2 = 200 and (400 - 100) / 2 =
    // 150. Where the main window stands on the screen plays no part.
    EXPECT_EQ(child.pos(), QPoint(200, 150));
    setMainWindow(nullptr);
}

TEST(CenterForm, AHiddenMainWindowGivesTheScreensMiddle)
{
    QMainWindow main;
    main.setGeometry(10, 10, 300, 200);
    setMainWindow(&main);
    QWidget dialog;
    dialog.resize(200, 100);
    Center_Form(&dialog);
    const QRect screen = dialog.screen()->availableGeometry();
    // Comparing halves lets an even pixel and the odd one after it count as equal: 960 and 961
    // both give 480.
    EXPECT_EQ(dialog.frameGeometry().center().x() / 2, screen.center().x() / 2);
    setMainWindow(nullptr);
}

TEST(ClearStatusBar, EmptiesTheSixPanelsOnly)
{
    QMainWindow main;
    for (const char* key : {"Comments", "Others", "Cords", "Files", "WriteUp", "Records"}) {
        auto* panel = new QLabel(QString("text of ") + key);
        panel->setObjectName(key);
        // An arbitrary width that must survive, since clearing may only touch the text.
        panel->setMinimumWidth(77);
        main.statusBar()->addWidget(panel);
    }
    setMainWindow(&main);
    Clear_StatusBar();
    for (const char* key : {"Comments", "Others", "Cords", "Files", "WriteUp", "Records"}) {
        EXPECT_EQ(Status_Panel_Text(main.statusBar(), key), "") << key;
        EXPECT_EQ(main.statusBar()->findChild<QLabel*>(key)->minimumWidth(), 77);
    }
    setMainWindow(nullptr);
}

