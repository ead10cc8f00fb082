/*
 * Drives the title, date, remarks and summary fields of an album window while browsing, searching
 * and modifying. Each test opens the same one-page album through openOnePage and changes mode by
 * clicking a button with clickPage. The date picker is modal, so its handler must be registered
 * with onNextModal before the click that opens it. The handler answers the dialog and passes what
 * it saw back through captured locals.
 */
#include <QCalendarWidget>
#include <QPushButton>

#include "AlbumWindowFixture.h"
#include "core/DatePicker.h"
#include "core/Frm_Get_Date.h"
#include "support/Modal.h"

class DetailFieldsTest : public AlbumWindowTest {
protected:
    // The date format is set before the window opens, so the stored 2024-07-01 is shown as
    // 07/01/2024. The main window is activated because keyboard focus needs an active window. The
    // result can be null, so callers check it first.
    Frm_Pictures_Tif* openOnePage()
    {
        makeAlbum({{"000001", "Beach", "2024-07-01", "Sand and sea", 1}});
        gstrAlbumDate_Format = QStringLiteral("mm/dd/yyyy");
        Frm_Pictures_Tif* w = openWindow();
        if (w) {
            main().activateWindow();
            QApplication::setActiveWindow(&main());
        }
        return w;
    }
};

TEST_F(DetailFieldsTest, DateLabelsOpenNoPickerWhileBrowsingOrSearching)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);
    bool opened = false;
    onNextModal([&](QWidget* d) { opened = true; static_cast<QDialog*>(d)->reject(); });

    QTest::mouseClick(w->Lbl_Date(), Qt::LeftButton);
    clickPage(w, "Binoculr");
    QTest::mouseClick(w->Lbl_PicDate(), Qt::LeftButton);
    QCoreApplication::processEvents();  // a picker opened is answered before this returns
    // Drops the handler if no picker used it, since it refers to the local opened.
    stopWatchingForModal();

    EXPECT_FALSE(opened);
    EXPECT_TRUE(w->Lbl_PicDate()->text().isEmpty());
}

TEST_F(DetailFieldsTest, ClearInThePickerEmptiesThePageDateWhileModifying)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Lbl_Date()->text(), "07/01/2024");
    clickPage(w, "PenTip");
    // A default QDate is invalid, so the check on shown also fails if no picker opens.
    QDate shown;
    onNextModal([&](QWidget* d) {
        auto* picker = static_cast<Frm_Get_Date*>(d);
        shown = picker->MonthView1->selectedDate();
        picker->Cmd_Clear->click();
    });

    QTest::mouseClick(w->Lbl_Date(), Qt::LeftButton);

    EXPECT_EQ(shown, QDate(2024, 7, 1));
    EXPECT_TRUE(w->Lbl_Date()->text().isEmpty());
    EXPECT_EQ(w->Lbl_Date()->toolTip(), "Click to modify");
}

TEST_F(DetailFieldsTest, APictureWithoutDateIsPickedFromTodayAndKeptAsADate)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    ASSERT_TRUE(w->Page().Pic_Date().isEmpty());
    QDate shown;
    onNextModal([&](QWidget* d) {
        auto* picker = static_cast<Frm_Get_Date*>(d);
        shown = picker->MonthView1->selectedDate();
        // 24 cannot be a month, so a swap of day and month would show in the checks below.
        picker->MonthView1->setSelectedDate(QDate(2023, 12, 24));
        picker->Cmd_ok->click();
    });

    QTest::mouseClick(w->Lbl_PicDate(), Qt::LeftButton);

    EXPECT_EQ(shown, QDate::currentDate());
    EXPECT_EQ(w->Lbl_PicDate()->text(), "12/24/2023");
    EXPECT_EQ(w->Page().Pic_Date(), "2023-12-24");
}

TEST_F(DetailFieldsTest, FocusSelectsTheWholeTextOnlyWhileEditing)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);

    w->Txt_Title()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Txt_Title()->selectedText().isEmpty());

    clickPage(w, "PenTip");
    // Setting focus on a field that already has it raises no focus event, so focus goes to the
    // picture title first and then back.
    w->Txt_PicTitle()->setFocus(Qt::TabFocusReason);
    w->Txt_Title()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Txt_Title()->selectedText(), "Beach");
    w->Txt_Remarks()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Txt_Remarks()->textCursor().selectedText(), "Sand and sea");
}

TEST_F(DetailFieldsTest, TypingIntoThePageFieldsIsRefusedOnlyWhileBrowsing)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);
    w->Txt_Title()->setFocus();
    QTest::keyClicks(w->Txt_Title(), "xy");
    QTest::keyClicks(w->Txt_Remarks(), "xy");
    EXPECT_EQ(w->Txt_Title()->text(), "Beach");
    EXPECT_EQ(w->Txt_Remarks()->toPlainText(), "Sand and sea");

    clickPage(w, "Binoculr");
    // The result is Sun and not BeachSun, so the page's own title does not remain in front of what
    // is typed.
    QTest::keyClicks(w->Txt_Title(), "Sun");
    EXPECT_EQ(w->Txt_Title()->text(), "Sun");
}

TEST_F(DetailFieldsTest, NoKeyChangesTheSummariesInAnyMode)
{
    Frm_Pictures_Tif* w = openOnePage();
    ASSERT_NE(w, nullptr);
    const QString page = w->Rich_Details()->toPlainText();
    ASSERT_TRUE(page.contains("Beach"));

    // The empty entry keeps the mode the window opened in; PenTip then repeats the same keys while
    // modifying.
    for (const char* start : {"", "PenTip"}) {
        if (*start)
            clickPage(w, start);
        for (QTextEdit* summary : {w->Rich_Details(), w->Rich_PicDetails()}) {
            const QString before = summary->toPlainText();
            summary->setFocus();
            QTest::keyClicks(summary, "abc");
            QTest::keyClick(summary, Qt::Key_Delete);
            QTest::keyClick(summary, Qt::Key_Backspace);
            QTest::keyClick(summary, Qt::Key_Return);
            EXPECT_EQ(summary->toPlainText(), before) << start;
        }
    }
    clickPage(w, "ThumsDn");
    EXPECT_EQ(w->Rich_Details()->toPlainText(), page);
}
