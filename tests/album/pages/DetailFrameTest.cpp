/*
 * Tests a detail pane on its own, without an album window: its control names and limits, its date
 * signal, and which fields take typing. The pane gets the record mode from a function given to
 * Set_Record_Mode, so a test picks a mode by returning a fixed number. Each frame is shown before
 * keys or clicks are sent to it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "album/pages/DetailFrame.h"

TEST(DetailFrame, NamesItsControlsAfterItsPane)
{
    struct Case {
        const char* infix;
        QStringList names;  // frame, title label, title, date label, date, remarks label, remarks, summary
    };
    // Names are compared by index, so they must keep the order of the controls list below. The
    // infix goes inside each name: Pic turns FrameDetails into FramePicDetails.
    const Case cases[] = {
        {"", {"FrameDetails", "Label_Title", "Txt_Title", "Label_Date", "Lbl_Date", "Label_Remarks", "Txt_Remarks",
              "Rich_Details"}},
        {"Pic", {"FramePicDetails", "Label_PicTitle", "Txt_PicTitle", "Label_PicDate", "Lbl_PicDate",
                 "Label_PicRemarks", "Txt_PicRemarks", "Rich_PicDetails"}},
    };
    for (const Case& c : cases) {
        DetailFrame frame(nullptr, c.infix, "Title", "About");
        const QList<QWidget*> controls{&frame,          frame.TitleLabel(),   frame.Title(),   frame.DateLabel(),
                                       frame.Date(),    frame.RemarksLabel(), frame.Remarks(), frame.Summary()};
        for (int i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->objectName(), c.names[i]) << c.infix;
            // Entry 0 is the frame itself, which was built without a parent.
            if (i > 0)
                EXPECT_EQ(controls[i]->parentWidget(), &frame) << c.names[i].toStdString();
        }
        EXPECT_EQ(frame.TitleLabel()->text(), "Title");
        EXPECT_EQ(frame.RemarksLabel()->text(), "About");
        EXPECT_EQ(frame.Title()->maxLength(), 80);
        EXPECT_TRUE(frame.Summary()->isReadOnly());
    }
}

TEST(DetailFrame, RemarksStopAt250CharactersAndTabMovesOnInsteadOfTyping)
{
    DetailFrame frame(nullptr, "Pic", "Title", "About");
    frame.show();
    frame.Remarks()->setPlainText(QString(249, 'a'));
    // setPlainText leaves the cursor at the start, where the b would land in front. With 249
    // characters there is room for one more, so b is taken and c and d are dropped.
    frame.Remarks()->moveCursor(QTextCursor::End);
    QTest::keyClicks(frame.Remarks(), "bcd");
    EXPECT_EQ(frame.Remarks()->toPlainText(), QString(249, 'a') + "b");

    frame.activateWindow();
    // hasFocus is true only in the active window, so activation is awaited before tabbing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.Title()->setFocus();
    QTest::keyClick(frame.Title(), Qt::Key_Tab);
    EXPECT_TRUE(frame.Remarks()->hasFocus());
    QTest::keyClick(frame.Remarks(), Qt::Key_Tab);
    EXPECT_FALSE(frame.Remarks()->toPlainText().contains('\t'));
}

TEST(DetailFrame, AClickOnTheDateIsReportedAndTheSummaryTakesNoKey)
{
    DetailFrame frame(nullptr, "", "Title", "About");
    frame.Set_Record_Mode([] { return short(1); });
    frame.resize(300, 200);
    frame.Date()->setGeometry(10, 10, 80, 20);
    frame.show();
    QSignalSpy clicks(&frame, &DetailFrame::dateClicked);
    QTest::mouseClick(frame.Date(), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);

    frame.Summary()->setPlainText("Beach");
    QTest::keyClicks(frame.Summary(), "xy");
    QTest::keyClick(frame.Summary(), Qt::Key_Backspace);
    EXPECT_EQ(frame.Summary()->toPlainText(), "Beach");
}

TEST(DetailFrame, WhileBrowsingOnlyALockedPaneRefusesTyping)
{
    for (bool locked : {true, false}) {
        // A new frame for each lock setting keeps text typed in one round out of the next.
        DetailFrame frame(nullptr, "", "Title", "About");
        frame.Set_Record_Mode([] { return short(4); });
        frame.Set_Locked_While_Browsing(locked);
        frame.show();
        frame.Title()->setText("Beach");
        // Position 5 is the end of Beach, so accepted keys give Beachxy.
        frame.Title()->setCursorPosition(5);
        QTest::keyClicks(frame.Title(), "xy");
        QTest::keyClicks(frame.Remarks(), "z");
        EXPECT_EQ(frame.Title()->text(), locked ? "Beach" : "Beachxy");
        EXPECT_EQ(frame.Remarks()->toPlainText(), locked ? "" : "z");
    }
}
