#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "about/SysInfo.h"
#include "about/frmAbout.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/moduleConstants.h"
#include "platform/ui/Line.h"
#include "support/ChildPrograms.h"
#include "support/DesktopHandler.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// PATH for the duration of a test.
class PathGuard {
public:
    // The old value is read in the initialiser, before the body overwrites PATH; the destructor
    // puts it back even when an ASSERT leaves the test early.
    explicit PathGuard(const QString& path) : m_old(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathGuard() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

// A failed ASSERT here returns from this helper and not from the test that called it.
void writeScript(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closed before anyone runs it, because Linux refuses to execute a file that is still open for
    // writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Whether some pixel of the rectangle is within a few steps of the colour.
bool shows(const QImage& shot, const QRect& r, const QColor& colour)
{
    // `QRect::bottom()` and `right()` are the last row and column inside the rectangle, hence
    // `<=`.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Smoothed text mixes its colour with the background, so an exact match is not asked
            // for. For the link's blue of 192, a pixel passes with blue from 169 to 215 and red
            // and green up to 23; a white background fails on red and green.
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24)
                return true;
        }
    return false;
}

const QColor LinkColour(0, 0, 0xC0), HoverColour(0, 0x80, 0);

class AboutWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each key is also the file name: `KVX` is loaded from `data/icons/KVX.png`.
        for (const char* key : {"KVX", "Snapshot", "Quillmont2_small"})
            images.Add(key, QPixmap(QStringLiteral(VQ_SOURCE_DIR "/data/icons/") + key + ".png"));
        // The global list points into the fixture and has to be in place before a test builds its
        // window.
        setToolbarImages(&images);
        gstrWebAddress = "https://vorlique.example.org/";
        gstrNotice = "Our own notice.";
        // These numbers hold blue in the high byte and red in the low one: 0xC00000 is blue 0xC0,
        // the `LinkColour` above, and 0x8000 is green 0x80, the `HoverColour`.
        glngLinkColor = 0xC00000;
        glngLinkHoverColor = 0x8000;
    }
    // `images` dies with the fixture, so the global pointer is cleared first.
    void TearDown() override { setToolbarImages(nullptr); }

    ImageList images;
};

}  // namespace

TEST_F(AboutWindow, ShowsTitleVersionLinkPictureAndNoticeInTheirPlaces)
{
    frmAbout w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "About Vorlique");
    EXPECT_EQ(w.lblTitle->text(), "Vorlique");
    EXPECT_EQ(w.lblVersion->text(), "Version 3.0.0");
    EXPECT_EQ(w.Label_OurURL->text(), "Please visit our website at: https://vorlique.example.org/");
    EXPECT_EQ(w.lblDisclaimer->text(), "Our own notice.");
    EXPECT_EQ(w.cmdOK->text(), "OK");
    EXPECT_EQ(w.cmdSysInfo->text(), "Sys Info");
    EXPECT_TRUE(w.cmdOK->isDefault());

    // The structure of what is drawn: icon left of the title, version under it, the link above the
    // separator, the maker's picture and the notice under it, the buttons stacked at the right.
    const QImage shot = w.grab().toImage();
    // `geometry()` is measured from the parent's corner, so these comparisons hold for widgets
    // that share a parent.
    const auto rect = [](QWidget* c) { return c->geometry(); };
    EXPECT_LT(rect(w.picIcon).right(), rect(w.lblTitle).left());
    // The two bottoms are compared, not a bottom with a top, so the boxes of the title and the
    // version may overlap.
    EXPECT_LT(rect(w.lblTitle).bottom(), rect(w.lblVersion).bottom());
    EXPECT_LT(rect(w.lblVersion).bottom(), rect(w.Label_OurURL).top());
    EXPECT_LT(rect(w.Label_OurURL).bottom(), w.Line1[0]->y());
    EXPECT_LT(w.Line1[0]->y(), rect(w.ImgCompany).top());
    EXPECT_LT(rect(w.ImgCompany).right(), rect(w.lblDisclaimer).left());
    EXPECT_LT(rect(w.lblDisclaimer).right(), rect(w.cmdOK).left());
    EXPECT_LT(rect(w.cmdOK).bottom(), rect(w.cmdSysInfo).top());
    // The rectangle starts at 0,0 with the window's size; the lowest button must lie wholly inside
    // it.
    EXPECT_TRUE(QRect(QPoint(), w.size()).contains(rect(w.cmdSysInfo)));
    EXPECT_FALSE(w.picIcon->pixmap().isNull());
    EXPECT_FALSE(w.ImgCompany->pixmap().isNull());
    EXPECT_TRUE(shows(shot, rect(w.Label_OurURL), LinkColour));
    // The hover colour must be absent here, or finding it in the hover test would prove nothing.
    EXPECT_FALSE(shows(shot, rect(w.Label_OurURL), HoverColour));
    EXPECT_TRUE(shows(shot, rect(w.lblTitle), Qt::black));
}

TEST_F(AboutWindow, TheLinkTakesTheHoverColourUnderTheMouseAndBackOverTheWindow)
{
    frmAbout w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Moves go to the window, which hands them to the widget under the pointer.
    QTest::mouseMove(w.windowHandle(), w.Label_OurURL->geometry().center());
    QImage shot = w.grab().toImage();
    EXPECT_TRUE(shows(shot, w.Label_OurURL->geometry(), HoverColour));
    EXPECT_FALSE(shows(shot, w.Label_OurURL->geometry(), LinkColour));

    // Four pixels above the separator at half the width, the pointer has to be off the link for
    // its colour to change back.
    QTest::mouseMove(w.windowHandle(), QPoint(w.width() / 2, w.Line1[0]->y() - 4));
    shot = w.grab().toImage();
    EXPECT_TRUE(shows(shot, w.Label_OurURL->geometry(), LinkColour));
}

TEST_F(AboutWindow, TheLinkAndThePictureOpenTheWebAddressAndNothingButWebAddresses)
{
    // The handler must be in place before the first click, since it stands for the browser and
    // keeps the addresses it is given.
    RecordingDesktopHandler browser("https");
    ScriptedMessages boxes;
    frmAbout w;
    w.show();
    QTest::mouseClick(w.Label_OurURL, Qt::LeftButton);
    QTest::mouseClick(w.ImgCompany, Qt::LeftButton);
    // The notice is no link: if this click opened a page, the list below would hold three
    // addresses.
    QTest::mouseClick(w.lblDisclaimer, Qt::LeftButton);
    // Pages open in the background. A message box ends the wait early, and the comparisons below
    // decide whether the test passes.
    QTest::qWaitFor([&] { return browser.urls().size() == 2 || !boxes.asked.empty(); }, 120000);

    // A new window is built after each change of the global address, so no window from an earlier
    // turn takes part.
    for (const char* address : {"file:///etc/passwd", "mailto:x@example.org", ""}) {
        gstrWebAddress = address;
        frmAbout other;
        other.show();
        QTest::mouseClick(other.Label_OurURL, Qt::LeftButton);
    }
    // Started programs are waited for before the list is read, so that an address opened by
    // mistake cannot turn up after the check.
    ASSERT_TRUE(waitForChildPrograms());
    EXPECT_EQ(browser.urls(), QStringList({"https://vorlique.example.org/", "https://vorlique.example.org/"}));
    // What is not a web page is refused in words; a blank address does nothing.
    const QString refused = "This web address cannot be opened: only the complete address of a web page "
                            "(http:// or https://) is opened.";
    // Three addresses give two refusals: the `file:` and `mailto:` ones; the blank one adds no
    // prompt.
    EXPECT_EQ(boxes.prompts(), QStringList({refused, refused}));
}

TEST_F(AboutWindow, TheLinkSaysWhenNoBrowserIsSetUp)
{
    // With `false` the handler plays a desktop that has no browser for https.
    RecordingDesktopHandler noBrowser("https", false);
    ScriptedMessages boxes;
    frmAbout w;
    w.show();
    QTest::mouseClick(w.Label_OurURL, Qt::LeftButton);
    QTest::qWaitFor([&] { return !boxes.asked.empty(); }, 120000);
    EXPECT_EQ(boxes.prompts(), QStringList({"The web page could not be shown: no web browser is set up on this computer."}));
}

TEST_F(AboutWindow, TabReachesTheLinkAfterTheButtonsAndReturnOrSpaceOpensIt)
{
    RecordingDesktopHandler browser("https");
    ScriptedMessages boxes;
    frmAbout w;
    w.show();
    w.activateWindow();
    // Focus belongs to the active window, so the Tab walk cannot start before the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.cmdOK);
    QStringList walk;
    for (int i = 0; i < 3; ++i) {
        // The focused widget is asked for again on each turn, because the Tab before it moved the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    // Three Tabs make the full round: from OK to Sys Info, to the link and back to OK.
    EXPECT_EQ(walk, QStringList({"cmdSysInfo", "Label_OurURL", "cmdOK"}));
    // One step back from OK lands on the link, which shows that the round also runs the other way.
    QTest::keyClick(&w, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), w.Label_OurURL);
    QTest::keyClick(w.Label_OurURL, Qt::Key_Return);
    QTest::keyClick(w.Label_OurURL, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(browser.urls().size() == 2 || !boxes.asked.empty(), 30000);
    EXPECT_EQ(browser.urls(), QStringList({"https://vorlique.example.org/", "https://vorlique.example.org/"}));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(AboutWindow, OkEnterAndEscCloseIt)
{
    // Held as `int` so that a failure prints the key's number. Each key gets a new window, as the
    // one before is closed.
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        frmAbout w;
        w.show();
        QTest::keyClick(&w, Qt::Key(key));
        EXPECT_FALSE(w.isVisible()) << key;
    }
    frmAbout w;
    w.show();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AboutWindow, SysInfoStartsTheProgramFoundOnPath)
{
    TempDir bin;
    const QString marker = bin.path("started");
    // `touch` is named by its full path because PATH holds just the temporary folder while the
    // script runs.
    writeScript(bin.path("hardinfo"), "#!/bin/sh\n/usr/bin/touch '" + marker.toLocal8Bit() + "'\n");
    PathGuard path(bin.path());
    EXPECT_EQ(about::findSysInfoProgram(), bin.path("hardinfo"));
    ScriptedMessages boxes;
    frmAbout w;
    w.show();
    QTest::mouseClick(w.cmdSysInfo, Qt::LeftButton);
    // The program runs on its own and may write its marker well after the click returns, so the
    // file is polled for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 120000));
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(AboutWindow, SysInfoSaysSoWhenNoProgramIsFoundOrItCannotStart)
{
    TempDir bin;
    // The file is found and executable, but its interpreter does not exist, so starting it fails.
    writeScript(bin.path("kinfocenter"), "#!/nonexistent/interpreter\n");
    // The empty folder covers "nothing found", the other one "found but not started"; both must
    // end in the same message.
    for (const QString& folder : {bin.path("empty"), bin.path()}) {
        QDir().mkpath(bin.path("empty"));
        PathGuard path(folder);
        ScriptedMessages boxes;
        frmAbout w;
        w.show();
        QTest::mouseClick(w.cmdSysInfo, Qt::LeftButton);
        // ASSERT, because the lines below read `asked[0]`, which must exist.
        ASSERT_EQ(boxes.asked.size(), 1u) << folder.toStdString();
        EXPECT_EQ(boxes.asked[0].prompt, "System Information Is Unavailable At This Time");
        EXPECT_EQ(boxes.asked[0].buttonOption, 0);
        EXPECT_EQ(boxes.asked[0].caption, "SYS INFO");
        EXPECT_FALSE(boxes.asked[0].makeASound);
        EXPECT_TRUE(w.isVisible());
    }
}

