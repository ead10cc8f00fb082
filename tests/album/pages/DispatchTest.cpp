/*
 * Sends keys and toolbar or menu commands to an open album window and checks which of them act
 * while browsing, while modifying and with a given control in focus. A test builds an album, opens
 * the window, then clicks its controls or calls its command methods directly to get past a
 * disabled button. The mode is the global gintDB_Mode, 1 while modifying: PenTip starts a modify
 * and ThumsDn gives it up. Answers to message boxes are queued before the command that asks.
 * Dialog answerer, hook and sound backend are global, so a test that sets one puts it back.
 */
#include <QFileInfo>

#include "AlbumWindowFixture.h"
#include "core/Sound.h"
#include "mainwin/CommonDialog.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/SoundBackend.h"

namespace {

// Takes the place of the sound backend for as long as it lives and keeps a list of what would have
// been played. Only one may exist at a time, since the destructor clears the backend whoever set
// it.
class RecordingPlayer : public ui::SoundBackend {
public:
    RecordingPlayer() { ui::setSoundBackend(this); }
    ~RecordingPlayer() override { ui::setSoundBackend(nullptr); }
    bool playAsync(const QString& path) override
    {
        // Only the file name is kept, so expectations do not depend on the folder the program runs
        // from.
        played << QFileInfo(path).fileName();
        return true;
    }
    void beep(int, int) override {}
    QStringList played;
};

// A mark with nothing but its kind and place, enough to tell one mark from another by its
// rectangle.
imaging::AnnotationMark boxMark(const QRect& rect)
{
    imaging::AnnotationMark mark;
    mark.kind = imaging::MarkKind::HollowRectangle;
    mark.rect = rect;
    return mark;
}

}  // namespace

class KeyDispatchTest : public AlbumWindowTest {
protected:
    // The first page has three pictures and the second one, so a key that moves between pictures
    // can be told from one that moves between pages. The window is made active because key
    // handling here depends on the focus. Returns null when the window did not open, which the
    // caller must check.
    Frm_Pictures_Tif* openTwoPages()
    {
        makeAlbum({{"000001", "Beach", "", "", 3}, {"000002", "Hills", "", "", 1}});
        Frm_Pictures_Tif* w = openWindow();
        if (w) {
            main().activateWindow();
            QApplication::setActiveWindow(&main());
        }
        return w;
    }
};

TEST_F(KeyDispatchTest, PageKeysFromAFocusedFieldMovePagesWhileBrowsing)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    w->Txt_Title()->setFocus();

    QTest::keyClick(w->Txt_Title(), Qt::Key_PageDown);
    EXPECT_EQ(w->Page().Key(), "000002");
    QTest::keyClick(w->Txt_Title(), Qt::Key_Home);
    EXPECT_EQ(w->Page().Key(), "000001");
    QTest::keyClick(w->Txt_Title(), Qt::Key_End);
    EXPECT_EQ(w->Page().Key(), "000002");
    // Page Up on the first page stays there.
    QTest::keyClick(w->Txt_Title(), Qt::Key_PageUp);
    // The first Page Up goes from 000002 to 000001; this one has nowhere further to go.
    QTest::keyClick(w->Txt_Title(), Qt::Key_PageUp);
    EXPECT_EQ(w->Page().Key(), "000001");
    // Ctrl and Alt move nothing.
    QTest::keyClick(w->Txt_Title(), Qt::Key_PageDown, Qt::ControlModifier);
    // With either modifier a move would show as 000002, since the page before both keys is 000001.
    QTest::keyClick(w->Txt_Title(), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(w->Page().Key(), "000001");
}

TEST_F(KeyDispatchTest, PageKeysMoveOnePageWhateverControlHasTheFocusAndNothingElse)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}, {"000003", "Lake", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QComboBox* zoomBox = w->Controls().cboZoom;
    // The focus as the window opens it first; then each kind of control the user can click.
    const std::vector<std::pair<const char*, QWidget*>> focused = {
        {"as opened", nullptr},
        {"zoom box", zoomBox},
        {"thumbnails", w->Controls().ImgThumbnail1},
        {"picture", w->Controls().ImgEdit1},
        {"remarks", w->Txt_Remarks()},
    };
    // Each round walks 000001, 000002, 000003, 000002, 000001 and so leaves the window on the
    // first page, where the next round has to start.
    for (const auto& [name, control] : focused) {
        if (control)
            control->setFocus();
        // Keys go to the widget that really holds the focus, as a control may pass it to a child
        // or not take it at all. With nothing in focus the window itself gets them.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        // A combo box changes its own choice on Page Up and Page Down. Text and zoom are noted
        // before the keys, so that a key which moves the page and also reaches the box is caught.
        const QString zoomShown = zoomBox->currentText();
        const double zoom = w->Controls().ImgEdit1->Zoom();

        QTest::keyClick(target, Qt::Key_PageDown);
        EXPECT_EQ(w->Page().Key(), "000002") << name;
        QTest::keyClick(target, Qt::Key_PageDown);
        EXPECT_EQ(w->Page().Key(), "000003") << name;
        QTest::keyClick(target, Qt::Key_PageUp);
        EXPECT_EQ(w->Page().Key(), "000002") << name;
        QTest::keyClick(target, Qt::Key_PageUp);
        EXPECT_EQ(w->Page().Key(), "000001") << name;
        EXPECT_EQ(zoomBox->currentText(), zoomShown) << name;
        EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), zoom) << name;
    }
}

// The first page's three pictures are walked 1, 2, 3 and back to 1, and the page key at the end
// shows that Shift kept the same keys from changing the page.
TEST_F(KeyDispatchTest, ShiftPageKeysMoveBetweenThePicturesOfThePage)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    w->Controls().ImgEdit1->setFocus();

    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 2);
    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 3);
    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 1);
    EXPECT_EQ(w->Page().Key(), "000001");
}

TEST_F(KeyDispatchTest, WhileModifyingPageKeysMoveNoPage)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    w->Controls().ImgEdit1->setFocus();
    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_PageDown);
    EXPECT_EQ(w->Page().Key(), "000001");
    // The ignored key must not have ended the modify either.
    EXPECT_EQ(gintDB_Mode, 1);
}

// Shift+End means two things: the last picture for the window, a selection for a text field.
// Picture 3 on show would mean that the window took the key from the field.
TEST_F(KeyDispatchTest, ShiftEndInATitleSelectsTextAndLeavesThePicture)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    w->Txt_PicTitle()->setText("Sunset");
    w->Txt_PicTitle()->setFocus();
    // From position 0 the selection has to cover the whole word, so a partly handled key would
    // show.
    w->Txt_PicTitle()->setCursorPosition(0);

    QTest::keyClick(w->Txt_PicTitle(), Qt::Key_End, Qt::ShiftModifier);

    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 1);
    EXPECT_EQ(w->Txt_PicTitle()->selectedText(), "Sunset");
}

TEST_F(KeyDispatchTest, DeleteRemovesSelectedMarksOnlyWhenThePictureHasTheFocus)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // Mark 0 lies inside the selection set below, 0 to 10 both ways; mark 1 at 30, 20 lies well
    // outside it and has to survive.
    w->Controls().ImgEdit1->AddMark(boxMark({2, 2, 5, 5}));
    w->Controls().ImgEdit1->AddMark(boxMark({30, 20, 5, 5}));
    w->Controls().ImgEdit1->SetSelection({0, 0, 10, 10});
    w->Controls().ImgEdit1->SelectMarks({0});
    // The selection is set by code and not drawn with the mouse, so the flag for a drawn selection
    // is set by hand.
    w->Annotation().State().mblnSelectionDrawn = true;

    // Typing Delete in a title edits the title only.
    w->Txt_PicTitle()->setText("Sunset");
    w->Txt_PicTitle()->setFocus();
    w->Txt_PicTitle()->setCursorPosition(0);
    QTest::keyClick(w->Txt_PicTitle(), Qt::Key_Delete);
    // With the cursor before the S, Delete takes that one letter, which proves that the key
    // reached the field.
    EXPECT_EQ(w->Txt_PicTitle()->text(), "unset");
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 2);

    w->Controls().ImgEdit1->setFocus();
    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_Delete);
    ASSERT_EQ(w->Controls().ImgEdit1->Marks().size(), 1);
    // The survivor is known by its rectangle, because its index drops from 1 to 0 once the first
    // mark is gone.
    EXPECT_EQ(w->Controls().ImgEdit1->Marks().first().rect, QRect(30, 20, 5, 5));
}

// The same preparation as for a delete that works, but without PenTip, so the mode alone decides
// that the mark stays.
TEST_F(KeyDispatchTest, DeleteWhileBrowsingLeavesTheMarks)
{
    Frm_Pictures_Tif* w = openTwoPages();
    ASSERT_NE(w, nullptr);
    w->Controls().ImgEdit1->AddMark(boxMark({2, 2, 5, 5}));
    w->Controls().ImgEdit1->SetSelection({0, 0, 10, 10});
    w->Annotation().State().mblnSelectionDrawn = true;
    w->Controls().ImgEdit1->setFocus();
    QTest::keyClick(w->Controls().ImgEdit1, Qt::Key_Delete);
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 1);
}

TEST_F(AlbumWindowTest, LoadingAnImageIntoThePageAsksWhileModifyingOnly)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // Called directly, because a click could be stopped by a disabled button and the command's own
    // check would go untested.
    w->Toolbar1_ButtonClick("OPENFOLD1");  // browsing: nothing, even when called
    EXPECT_TRUE(messages.asked.empty());

    clickPage(w, "PenTip");
    // The answer is queued before the click, as the question comes up within it. 7 is No and 6,
    // further down, is Yes.
    messages.then(7);
    clickPage(w, "OPENFOLD1");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "This will delete current Image, continue?");
    EXPECT_EQ(messages.asked[0].caption, "LOAD IMAGE FROM FILE ONTO PAGE");
    EXPECT_EQ(messages.asked[0].buttonOption, 4);
    EXPECT_EQ(w->Page_Command(), 1);

    // Only Yes goes on to the file dialog: No and a closed box do not.
    int dialogs = 0;
    // Counts how often a file is asked for and cancels each time, so even the Yes below loads
    // nothing.
    CommonDialog::setAnswerer([&](const CommonDialog::Request&) -> std::optional<CommonDialog::Choice> {
        ++dialogs;
        return std::nullopt;
    });
    // 7 is No and 0 stands for a box closed without an answer.
    for (int answer : {7, 0}) {
        messages.then(answer);
        clickPage(w, "OPENFOLD1");
    }
    EXPECT_EQ(dialogs, 0);
    messages.then(6);
    clickPage(w, "OPENFOLD1");
    EXPECT_EQ(dialogs, 1);
    // The answerer refers to a counter local to this test, so it must not outlive it.
    CommonDialog::setAnswerer({});
}

TEST_F(AlbumWindowTest, CommandSoundsPlayOnlyWithSoundEffectsOn)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    gstrAppPath = QStringLiteral(VQ_PROGRAM_DIR);
    RecordingPlayer player;

    gstrEnableSoundFX = "true";
    clickPage(w, "PenTip");  // the row's sound
    // Comparing the whole list also catches a sound played twice.
    EXPECT_EQ(player.played, QStringList({"Zevode_Menu_Command.WAV"}));
    clickPage(w, "ThumsDn");

    // The list only grows, so the first half's sounds are cleared before silence is checked.
    player.played.clear();
    gstrEnableSoundFX = "false";
    clickPage(w, "PenTip");
    // The command itself still runs with effects off; otherwise the empty list would prove
    // nothing.
    EXPECT_EQ(gintDB_Mode, 1);
    clickPage(w, "ThumsDn");
    clickPage(w, "Next7");
    EXPECT_TRUE(player.played.isEmpty());
}

// Tool 1 is no tool and 0 the selection pointer, so two clicks go 1, 0, 1. The picture control and
// the menu ticks have to follow the state.
TEST_F(AlbumWindowTest, SelectTogglesBetweenTheSelectionPointerAndNoTool)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Annotation().State().mintAnnotationTool, 1);

    clickPicture(w, "Select");
    EXPECT_EQ(w->Annotation().State().mintAnnotationTool, 0);
    EXPECT_EQ(w->Controls().ImgEdit1->SelectedTool(), 0);
    EXPECT_EQ(w->Controls().ImgEdit1->MousePointer(), 2);
    EXPECT_TRUE(w->Actions().mnuSelectPointer->isChecked());

    clickPicture(w, "Select");
    EXPECT_EQ(w->Annotation().State().mintAnnotationTool, 1);
    EXPECT_TRUE(w->Actions().mnuNoTool->isChecked());
    EXPECT_FALSE(w->Actions().mnuSelectPointer->isChecked());
}

TEST_F(AlbumWindowTest, AlbumSecurityOpensOnlyWhileBrowsing)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    int shown = 0;
    // Counts the requests to show the security dialog, so no real one opens and waits for the
    // user.
    Frm_Pictures_Tif::hooks().showAlbumSecurity = [&] { ++shown; };

    clickPage(w, "SECUR02B");
    EXPECT_EQ(shown, 1);
    clickPage(w, "PenTip");
    // Both the toolbar command and the menu command are called directly, so each has to refuse by
    // itself while modifying and not rely on being disabled.
    w->Toolbar1_ButtonClick("SECUR02B");
    w->Run_Menu_Command(w->Actions().mnuAuthentication);
    EXPECT_EQ(shown, 1);
    clickPage(w, "ThumsDn");
    // The hook outlives the window and refers to a local counter, so it is emptied before the test
    // ends.
    Frm_Pictures_Tif::hooks().showAlbumSecurity = {};
}

TEST_F(AlbumWindowTest, AnEndingProgramClosesAModifyAfterAskingToSave)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // The change is made through the window's own database while the modify is under way, so it
    // stands for an unsaved edit that answering Yes, 6, must keep.
    album().Execute("UPDATE Pictures SET Name = 'Dunes' WHERE Cd = '000001'");
    messages.then(6);

    gblnEndingProgram = true;
    w->mnuExit_Click();
    // Closing may finish only once pending events have run, and the check below expects the window
    // to be gone.
    QCoreApplication::processEvents();
    gblnEndingProgram = false;

    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_EQ(messages.prompts(), QStringList({"Save Changes?"}));
    // Opened afresh after the window has closed, so the name read is what was really stored and
    // not a value pending in the old connection.
    dao::Database album = dao::DefaultWorkspace().OpenDatabase(temp.path("Holiday.mdb"), true, false, Password);
    EXPECT_EQ(album.Scalar("SELECT Name FROM Pictures WHERE Cd = '000001'").toString(), "Dunes");
}

TEST_F(AlbumWindowTest, ReturningToTheEditStateKeepsAnAttachmentBeingEdited)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // Only the path is set and the test writes no such file: what matters is whether the path is
    // remembered.
    w->Page().Set_WriteUp_File(gstrTempFolder + "/Attachment1.txt");

    // Add3 goes to the choice of picture sources and Palm leaves it again without a picture. The
    // return rebuilds the edit state, and the path must survive that. Cancelling the whole modify
    // then has to clear it.
    clickPicture(w, "Add3");
    clickPicture(w, "Palm");

    EXPECT_EQ(w->Page().WriteUp_File(), gstrTempFolder + "/Attachment1.txt");
    clickPage(w, "ThumsDn");
    EXPECT_TRUE(w->Page().WriteUp_File().isEmpty());
}

TEST_F(AlbumWindowTest, EveryPageButtonTheUserSeesRunsACommandAndNoOtherKeyDoes)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Moves on an empty album run and change nothing.
    for (const char* key : {"First7", "Prev7", "Next7", "Last7"})
        EXPECT_TRUE(w->Toolbar1_ButtonClick(key)) << key;
    EXPECT_FALSE(w->Toolbar1_ButtonClick("NoSuchButton"));
    EXPECT_FALSE(w->Toolbar1_ButtonClick("Erase03"));  // hidden, without a command
    // The visible buttons and the expected keys are compared as whole lists, so a button too many
    // fails as well as one missing. Both are sorted because their order is not under test.
    QStringList visible;
    for (QAction* a : w->Controls().Toolbar1->actions())
        if (!a->isSeparator() && a->isVisible()) {
            visible << a->objectName();
            EXPECT_TRUE(w->Has_Page_Command(a->objectName())) << a->objectName().toStdString();
        }
    visible.sort();
    QStringList keys = kPageKeys;
    keys.sort();
    EXPECT_EQ(visible, keys);
}

TEST_F(AlbumWindowTest, TheAlbumTitleSitsOnTheWindowsColourAndTheCoordinatesStartAtNought)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Controls().Label_Cord->text(), "0x0");
    // A text field paints its background with the Base role and a window with the Window role;
    // equal colours make the title look like part of the window.
    EXPECT_EQ(w->Controls().Txt_AlbumTitle->palette().color(QPalette::Base), w->palette().color(QPalette::Window));
}

TEST_F(AlbumWindowTest, AnEmptyAlbumOffersNoPageToModifyOrDelete)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    for (const char* key : {"PenTip", "Delete"}) {
        QAction* button = w->Toolbars().Page_Button(key);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->isEnabled()) << key;
    }
    // Add3 has to stay enabled. Without this check a toolbar disabled as a whole would pass.
    QAction* add = w->Toolbars().Page_Button("Add3");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
}
