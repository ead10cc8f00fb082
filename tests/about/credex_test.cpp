/*
 * Checks the second about window: its texts, its layout, the vertical strip that runs from green
 * at the foot to red at the top, and the ways to end it. Colours are read from the strip's own
 * image, and once from a picture of the whole window to show that the image is really drawn. The
 * end of the window is observed through its `unloaded` signal.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "about/frmCredex.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/cLogo.h"

namespace {

// The strip's colour a few pixels in from its right edge (clear of the caption).
QColor stripAt(frmCredex& w, int y)
{
    // The last column is `width() - 1`, so this reads the one before it; `y` counts from the top
    // of the strip.
    return w.picLogo->Image().pixelColor(w.picLogo->width() - 2, y);
}

}  // namespace

TEST(Credex, ShowsNameVersionAndNoticeBesideAGreenToRedStrip)
{
    frmCredex w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "About Vorlique");
    EXPECT_EQ(w.lblTitle->text(), "Vorlique");
    EXPECT_EQ(w.lblVersion->text(), "Version 3");
    EXPECT_FALSE(w.lblDisclaimer->text().isEmpty());
    EXPECT_EQ(w.CmdOk->text(), "OK");
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    ASSERT_NE(w.Logo(), nullptr);
    EXPECT_EQ(w.Logo()->Caption(), "               About Vorlique");

    // The strip: along the whole left edge, green at the bottom, red at the top.
    EXPECT_EQ(w.picLogo->height(), w.height());
    EXPECT_LE(w.picLogo->x(), 1);
    // The last row is `height() - 1`. The limits of 230 and 25 leave room for gradient ends that
    // are not quite pure green or red.
    const QColor bottom = stripAt(w, w.picLogo->height() - 1), top = stripAt(w, 0);
    EXPECT_GT(bottom.green(), 230);
    EXPECT_LT(bottom.red(), 25);
    EXPECT_GT(top.red(), 230);
    EXPECT_LT(top.green(), 25);

    // Structure of the rest: picture and title beside the strip at the top, the version under the
    // title, the notice along the foot, OK at the bottom right.
    const int stripRight = w.picLogo->geometry().right();
    EXPECT_GT(w.Image1->x(), stripRight);
    EXPECT_GT(w.lblTitle->x(), w.Image1->geometry().right());
    // Bottoms are compared, so the title's box may reach down beside the version.
    EXPECT_LT(w.lblTitle->geometry().bottom(), w.lblVersion->geometry().bottom());
    EXPECT_GT(w.lblDisclaimer->y(), w.height() / 2);
    EXPECT_GT(w.lblDisclaimer->x(), stripRight);
    EXPECT_LT(w.lblDisclaimer->geometry().right(), w.CmdOk->x());
    EXPECT_GT(w.CmdOk->x(), w.width() / 2);
    EXPECT_LT(w.CmdOk->geometry().bottom(), w.height());
    EXPECT_GT(w.CmdOk->geometry().bottom(), w.height() * 3 / 4);
    const QImage shot = w.grab().toImage();
    // The strip starts at x 0 or 1, so this column of the window still falls inside it, and the
    // row must have the colour found in the strip's image.
    EXPECT_EQ(shot.pixelColor(w.picLogo->width() - 2, 0), top);
}

TEST(Credex, OpensCentredOnTheScreen)
{
    frmCredex w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The available area leaves out panels and docks. The frame's centre is compared, title bar
    // included, with 2 pixels allowed for rounding.
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), 2);
}

TEST(Credex, ResizingRedrawsTheStripToTheNewHeightWithOneLogo)
{
    frmCredex w;
    w.show();
    // Kept to show that a resize redraws with the same logo object and does not make another.
    const cLogo* logo = w.Logo();
    w.resize(w.width() + 40, w.height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Logo(), logo);
    EXPECT_EQ(w.picLogo->height(), w.height());
    EXPECT_GT(stripAt(w, w.picLogo->height() - 1).green(), 230);
    EXPECT_GT(stripAt(w, 0).red(), 230);
}

TEST(Credex, EscFromAnyControlOrOkEndsItOtherKeysDoNothing)
{
    {
        frmCredex w;
        // The spy must exist before the key is sent, or the signal would be missed.
        QSignalSpy ended(&w, &frmCredex::unloaded);
        w.show();
        w.CmdOk->setFocus();
        QTest::keyClick(w.CmdOk, Qt::Key_A);
        QTest::keyClick(&w, Qt::Key_Space, Qt::NoModifier);  // the window itself: nothing
        EXPECT_EQ(ended.count(), 0);
        EXPECT_TRUE(w.isVisible());
        // Sent to the button and not to the window: Esc has to work wherever the focus is, and
        // must end the window once, not twice.
        QTest::keyClick(w.CmdOk, Qt::Key_Escape);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(w.isVisible());
    }
    // The first window has already ended, so the OK button is tried on a new one with its own
    // count.
    frmCredex w;
    QSignalSpy ended(&w, &frmCredex::unloaded);
    w.show();
    QTest::mouseClick(w.CmdOk, Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
}
