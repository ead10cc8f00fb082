/*
 * Runs the splash window against an icons table that each test fills, checking its colours, its
 * loading of icons and how it closes. The load step reads the table into an image list owned by
 * the fixture, then hands that list to the shared message box and the toolbar. Tests that follow
 * loading and closing step by step call the timer handlers themselves, the load first and the
 * clock ticks after it.
 */
#include <QBuffer>
#include <QLabel>
#include <QProgressBar>

#include "MainWindowFixture.h"
#include "core/Helpers.h"
#include "core/cFrmMsgBox.h"
#include "mainwin/frmSplash.h"

namespace {

QByteArray png(const QColor& colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class Splash : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The code is the key, but Icon_name has no unique rule, so a repeated name can be stored
        // and comes to light only when the icons are loaded.
        gdbMain.Execute("CREATE TABLE icons (cd TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY, Icon BLOB,"
                        " Icon_name TEXT(50) COLLATE NOCASE)");
    }
    void addIcon(const QString& cd, const QString& name)
    {
        gdbMain.Execute("INSERT INTO icons (cd, Icon, Icon_name) VALUES (?, ?, ?)", {cd, png(Qt::blue), name});
    }
    QLabel* label(frmSplash& s, const char* name) { return s.findChild<QLabel*>(name); }
    // Shows the splash and runs its load step; its own timers are stopped first and after, so
    // only the test's ticks move it, however slowly the test runs.
    static void showAndLoad(frmSplash& s)
    {
        s.Timer2().stop();
        s.show();
        s.Timer2_Timer();
        s.Timer1().stop();
    }
    ImageList images;
};

}  // namespace

TEST_F(Splash, ShowsTheProductOnARandomFaceWithTheTextInItsInverse)
{
    addIcon("1", "Snapshot");
    gstrNotice = "All rights reserved.";
    // The face is random, so the relation is checked on several showings; a face red of 200, for
    // instance, must give a text red of 55.
    for (int showing = 0; showing < 3; ++showing) {
        frmSplash splash(images);
        const QColor face = splash.FaceColor();
        EXPECT_EQ(splash.TextColor(), QColor(255 - face.red(), 255 - face.green(), 255 - face.blue()));
        EXPECT_EQ(face, QColor(gintSplashRed, gintSplashGreen, gintSplashBlue));
        EXPECT_EQ(label(splash, "lblVersion")->palette().color(QPalette::WindowText), splash.TextColor());
        EXPECT_EQ(label(splash, "lblProductNameShaddow")->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(label(splash, "lblProductName")->text(), QCoreApplication::applicationName());
        EXPECT_EQ(label(splash, "lblProductNameShaddow")->text(), QCoreApplication::applicationName());
        EXPECT_EQ(label(splash, "lblPlatform")->text(), "For Linux");
        EXPECT_TRUE(label(splash, "lblVersion")->text().startsWith("Version "));
        EXPECT_EQ(label(splash, "lblWarning")->text(), "All rights reserved.");
    }
}

TEST_F(Splash, LoadsTheIconsBelow2000AndHandsThemToTheMessageBox)
{
    addIcon("1", "Snapshot");
    addIcon("1999", "Add3");
    addIcon("2000", "Big");
    // A code without digits still loads, so it counts as below the limit; with 1 and 1999 it makes
    // up the three images expected.
    addIcon("x", "NoDigits");
    frmSplash splash(images);
    showAndLoad(splash);

    EXPECT_FALSE(splash.Failed());
    EXPECT_EQ(images.Count(), 3);
    EXPECT_TRUE(images.Contains("NoDigits"));
    EXPECT_FALSE(images.Contains("Big"));
    EXPECT_TRUE(splash.findChild<QProgressBar*>("ProgressBar1")->isHidden());
    ASSERT_NE(gcFrmMsgBox, nullptr);
    EXPECT_EQ(gcFrmMsgBox->ImgList(), &images);
    EXPECT_EQ(toolbarImages(), &images);
    EXPECT_EQ(gintToolbarIconSize, 16);
    // Both globals point at the fixture's own list, which is destroyed with the test, so they are
    // cleared before it goes.
    gcFrmMsgBox->setImgList(nullptr);
    setToolbarImages(nullptr);
}

TEST_F(Splash, InputClosesItOnlyAfterTheFirstTickAndTheClockClosesItAtTheSecond)
{
    addIcon("1", "Snapshot");
    {
        frmSplash splash(images);
        showAndLoad(splash);
        QTest::keyClick(&splash, Qt::Key_Space);
        QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(splash.isVisible());
        splash.Timer1_Timer();
        EXPECT_EQ(splash.Timer1().interval(), 5000);
        QTest::keyClick(&splash, Qt::Key_Space);
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.result(), QDialog::Accepted);
    }
    // The list outlives the first splash and still holds Snapshot; loading that name again would
    // count as a repeat and end the program.
    images.Clear();
    frmSplash splash(images);
    showAndLoad(splash);
    splash.Timer1_Timer();
    EXPECT_TRUE(splash.isVisible());
    splash.Timer1_Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.Seconds(), 6);
    gcFrmMsgBox->setImgList(nullptr);
    setToolbarImages(nullptr);
}

TEST_F(Splash, ARepeatedIconNameEndsTheProgramAndTheMainWindowStopsLoading)
{
    addIcon("1", "Snapshot");
    // Names are compared without regard to case, so this repeats the first one although its code
    // differs.
    addIcon("2", "SNAPSHOT");
    ScriptedMessages boxes;
    auto* window = new MDI_Project;
    mdi = window;
    EXPECT_FALSE(window->Start());
    EXPECT_EQ(boxes.prompts(), QStringList({"Critical Error !!"}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1().isActive());
}

TEST_F(Splash, ALongNoticeShowsAllItsLines)
{
    addIcon("1", "Snapshot");
    gstrNotice = "This program is protected by copyright law. Copying or distributing it, or any part of it, "
                 "without permission may result in civil and criminal penalties.";
    frmSplash splash(images);
    splash.Timer2().stop();
    splash.show();
    QLabel* notice = label(splash, "lblWarning");
    // heightForWidth gives the height the wrapped text needs at the label's width, so a smaller
    // label would cut lines off. The check after it makes sure the notice really takes more than
    // two lines.
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_GT(notice->height(), 2 * notice->fontMetrics().height());
    EXPECT_LE(notice->geometry().bottom(), notice->parentWidget()->height());
}
