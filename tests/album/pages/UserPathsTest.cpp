// What a user does in the album window and must not lose or find dead: typed text kept across a
// move, hidden marks and the tick agreeing, a turn while browsing named as a view, the status bar
// and the thumbnail following an edit, an empty album offering nothing that needs a page, a save
// that fails keeping the edit, and a long album title shown after its save.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "AlbumWindowFixture.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/PageDetails.h"
#include "core/FileOperations.h"
#include "core/Helpers.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// Drives the album window with clicks, typed keys and menu items, then reads the outcome from the
// status bar, the picture view, the toolbars and the Pictures table. The helpers prepare two
// starting states, a page under modification and a text box open on its picture. Both return null
// when the window or the box did not appear, so a test asserts on the result before it goes on.
// Where an effect may come later, a test runs the queued events or waits before it looks.
class UserPathsTest : public AlbumWindowTest {
protected:
    // The first page gets the given number of pictures, so a test that moves to a next picture
    // needs at least two. Fatal assertions cannot be used in a function that returns a value.
    Frm_Pictures_Tif* modifyPage(int pictures = 3)
    {
        makeAlbum({{"000001", "Beach", "", "", pictures}, {"000002", "Hills", "", "", 1}});
        Frm_Pictures_Tif* w = openWindow();
        if (w)
            clickPage(w, "PenTip");
        return w;
    }
    static QString panel(const char* key) { return main().PanelText(QLatin1String(key)); }
    QVariant value(const QString& sql) { return album().Scalar(sql); }

    // Opens a typed-text box on the shown picture and types into it; the box stays open.
    static QPlainTextEdit* typeText(Frm_Pictures_Tif* w, const QString& text)
    {
        w->Actions().mnuTypedText->trigger();
        // Zoomed before the points are worked out, because at() reads the origin and the scale in
        // force when it is called.
        w->Controls().ImgEdit1->SetZoom(400);
        QWidget* port = w->Controls().ImgEdit1->viewport();
        // Turns a picture point into a viewport point. The extra pixel puts the mouse inside the
        // magnified picture pixel and not on its edge: at a scale of 4 the point (4, 4) lands 17
        // right of and below the picture's origin.
        const auto at = [w](QPoint p) {
            return (w->Controls().ImgEdit1->PictureOrigin() + QPointF(p) * w->Controls().ImgEdit1->DisplayScale() + QPointF(1, 1)).toPoint();
        };
        QTest::mousePress(port, Qt::LeftButton, {}, at({4, 4}));
        QTest::mouseMove(port, at({20, 14}));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at({30, 20}));
        auto* editor = port->findChild<QPlainTextEdit*>(QStringLiteral("AnnotationTextEditor"));
        if (editor)
            QTest::keyClicks(editor, text);
        return editor;
    }
};

// One way of leaving the picture. The name becomes the end of the test's name, so it must be
// unique and made of letters and digits. The function gets both the window and the open editor and
// uses the one it needs.
struct MoveCase {
    const char* name;
    std::function<void(Frm_Pictures_Tif*, QPlainTextEdit*)> move;
};

// The parameter interface is mixed in separately because UserPathsTest already brings in the test
// base class, which TestWithParam would bring in a second time.
class TypedTextTest : public UserPathsTest, public ::testing::WithParamInterface<MoveCase> {};

}  // namespace

// Types on picture 1 of 3, leaves by the given move and comes back by the thumbnail, so the words
// are read from the mark and not from an editor still open.
TEST_P(TypedTextTest, TextTypedIntoAMarkIsKeptWhenThePictureIsLeft)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    QPlainTextEdit* editor = typeText(w, "kept words");
    ASSERT_NE(editor, nullptr);

    GetParam().move(w, editor);
    QCoreApplication::processEvents();

    // If the move did nothing, picture 1 would still be up and the return below would prove
    // nothing.
    ASSERT_EQ(w->Controls().ImgEdit1->Page(), 2);
    emit w->Controls().ImgThumbnail1->Click(1);
    ASSERT_EQ(w->Controls().ImgEdit1->Page(), 1);
    // Must stop the test when there is no mark, since front() on an empty container is undefined.
    ASSERT_EQ(w->Controls().ImgEdit1->Marks().size(), 1);
    EXPECT_EQ(w->Controls().ImgEdit1->Marks().front().text, "kept words");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TypedTextTest,
    ::testing::Values(
        MoveCase{"ShiftPageDown",
                 [](Frm_Pictures_Tif*, QPlainTextEdit* editor) { QTest::keyClick(editor, Qt::Key_PageDown, Qt::ShiftModifier); }},
        MoveCase{"NextButton", [](Frm_Pictures_Tif* w, QPlainTextEdit*) {
                     QTest::mouseClick(w->Controls().Toolbar2->widgetFor(w->Toolbars().Picture_Button("PageNext1")), Qt::LeftButton);
                 }},
        MoveCase{"NextItem", [](Frm_Pictures_Tif* w, QPlainTextEdit*) { w->Actions().mnuNext->trigger(); }},
        MoveCase{"Thumbnail", [](Frm_Pictures_Tif* w, QPlainTextEdit*) { emit w->Controls().ImgThumbnail1->Click(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is still open when the save is clicked, so the one mark counted afterwards shows that
// the save took the text over first.
TEST_F(UserPathsTest, TypedTextIsSavedWithThePageWhenTheSaveButtonIsClicked)
{
    Frm_Pictures_Tif* w = modifyPage(1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(typeText(w, "on save"), nullptr);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(w->Controls().ImgEdit1->Marks().size(), 1);
}

// Hiding lasts for one picture: the move resets the tick, the marks and the burn-in item together.
// Burning in is not offered while the marks are out of sight.
TEST_F(UserPathsTest, MarksHiddenOnOnePictureAreShownOnTheNextAndTheTickAgrees)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    QAction* hide = w->Actions().mnuHideAnnotation;
    hide->trigger();
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(w->Controls().ImgEdit1->AnnotationsShown());
    EXPECT_FALSE(w->Actions().mnuBurnIn->isEnabled());

    w->Actions().mnuNext->trigger();

    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(w->Controls().ImgEdit1->AnnotationsShown());
    EXPECT_TRUE(w->Actions().mnuBurnIn->isEnabled());
}

TEST_F(UserPathsTest, ATurnWhileBrowsingIsNamedAViewAndGoesWithTheNextPicture)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(panel("Others"), "W=40 : H=30 ");

    clickPicture(w, "RotateRight");
    QCoreApplication::processEvents();

    EXPECT_EQ(panel("Others"), "W=30 : H=40 ");
    EXPECT_EQ(panel("Comments"), "Turned for viewing only; Modify to keep it");
    // The next picture has the same size as the first, so 40 by 30 below shows that the turn did
    // not carry over.
    w->Actions().mnuNext->trigger();
    EXPECT_EQ(panel("Comments"), "");
    EXPECT_EQ(panel("Others"), "W=40 : H=30 ");
}

TEST_F(UserPathsTest, ATurnWhileBrowsingIsKeptByModifyingAndSaving)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPicture(w, "RotateLeft");
    QCoreApplication::processEvents();
    // Modify takes over the turn made before it: the view-only note goes, and the thumbnail is
    // taller than wide before anything is saved.
    clickPage(w, "PenTip");
    EXPECT_NE(panel("Comments"), "Turned for viewing only; Modify to keep it");
    EXPECT_GT(w->Controls().ImgThumbnail1->Thumbnail(1).height(), w->Controls().ImgThumbnail1->Thumbnail(1).width());
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(w->Controls().ImgEdit1->ImageWidth(), 30);
}

TEST_F(UserPathsTest, AnEditShowsItsSizeInTheStatusBarAndInTheThumbnailAtOnce)
{
    Frm_Pictures_Tif* w = modifyPage();
    ASSERT_NE(w, nullptr);
    // Thumbnails may still be in the making after the window opens; an unfinished one taken as the
    // starting size would make the comparison below worthless.
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Controls().ImgThumbnail1->ThumbnailsPending(); }, 120000));
    const QImage before = w->Controls().ImgThumbnail1->Thumbnail(1);

    w->Actions().mnuRight->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(panel("Others"), "W=30 : H=40 ");
    const QImage after = w->Controls().ImgThumbnail1->Thumbnail(1);
    EXPECT_NE(after.size(), before.size());
    EXPECT_GT(after.height(), after.width());
}

TEST_F(UserPathsTest, AnAlbumWithoutPagesOffersNothingThatNeedsAPage)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Comparing with an empty list makes a failure name the items that were left on.
    EXPECT_EQ(itemsOn(w, {"mnuSaveAs", "mnuPrintPage", "mnuSavePictureOrignal", "mnuPrintThisPicture", "mnuZoomIn",
                          "mnu100", "mnuBestFit", "mnuLeft", "mnuRight", "mnuFlip", "mnuNext", "mnuScaleToGray",
                          "mnuHideAnnotation", "mnuCut", "mnuCopy", "mnuPaste"}),
              QStringList());
    EXPECT_EQ(pageOn(w), QStringList({"Close1", "SECUR02B", "Add3", "Binoculr"}));
    EXPECT_EQ(pictureOn(w), QStringList());
    EXPECT_FALSE(w->Controls().cboZoom->isEnabled());
}

TEST_F(UserPathsTest, DeletingTheOnlyPageLeavesAnEmptyWindowThatOffersNoPageCommands)
{
    makeAlbum({{"000001", "Beach", "", "about the beach", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The answer has to be waiting before the click, because the question comes up while the click
    // is being handled.
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");

    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001'"), 0);
    EXPECT_EQ(panel("Comments"), "Page deleted!");
    EXPECT_FALSE(w->Toolbars().Page_Button("PenTip")->isEnabled());
    EXPECT_FALSE(w->Toolbars().Page_Button("Delete")->isEnabled());
    EXPECT_TRUE(w->Toolbars().Page_Button("Add3")->isEnabled());
    EXPECT_EQ(w->Txt_Title()->text(), "");
    EXPECT_FALSE(w->Rich_Details()->toPlainText().contains("Beach"));
    EXPECT_FALSE(w->Rich_Details()->toPlainText().contains("about the beach"));
}

TEST_F(UserPathsTest, APicturePathTooLongForItsFieldIsNamedAndTheNewPageStaysToBeMended)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    settings.saveOption = 0;  // originals are stored with their path
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The name alone is 204 characters, short enough for common file systems but, with its folder,
    // too long for the field.
    const QString source = temp.path(QString(200, 'p') + QStringLiteral(".tif"));
    ASSERT_TRUE(QFile::copy(makeTiff(1, "source.tif"), source));
    clickPage(w, "Add3");
    QString tif = QStringLiteral("tif");
    const QString file = Get_Temp_File_Name(tif, w->Page().Temp_Dir());
    ASSERT_TRUE(QFile::copy(source, file));
    // The new page is put together by hand: the details carry the long source path while the
    // picture shown is the temp copy, and both are in place before editing starts.
    w->Page().Set_Temp_Tiff_File(file);
    w->Page().Details().clear();
    SetPageDetailsAfterInsert(w->Page().Details(), w->Page().Key(), source, 1, 1, false, 1);
    ASSERT_TRUE(w->Pictures().Display_Image_File(false, file));
    w->Page().Set_No_Picture_Yet(false);
    w->Enter_Page_Edit_Mode();
    QTest::keyClicks(w->Txt_Title(), "Lighthouse");

    clickPage(w, "ThumsUp");

    // A failed save must leave everything for another try: the mode, the typed title, the picture
    // on show and the open transaction stay, and no row is written.
    EXPECT_EQ(messages.prompts(), QStringList({Field_Too_Long_Message("Picture File")}));
    EXPECT_EQ(panel("Comments"), "Operation Failed!");
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_EQ(w->Txt_Title()->text(), "Lighthouse");
    EXPECT_EQ(w->Controls().ImgEdit1->Image(), file);
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000002'"), 0);
    EXPECT_TRUE(gwsMain->InTransaction());

    // Stored once the original is no longer kept with its path.
    w->Session().Settings().saveOption = 1;
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000002'"), "Lighthouse");
}

TEST_F(UserPathsTest, ALongAlbumTitleIsShownAfterItsSave)
{
    Frm_Pictures_Tif* w = modifyPage(1);
    ASSERT_NE(w, nullptr);
    QString title;
    for (int i = 0; title.size() < 250; ++i)
        title += QStringLiteral("Word%1 ").arg(i);
    // The words reach 256 characters with Word37 and are cut to 250, which ends the title in a
    // lone W and not in a space.
    title = title.left(250);
    w->Controls().Txt_AlbumTitle->setFocus();
    QTest::keyClicks(w->Controls().Txt_AlbumTitle, title);
    ASSERT_EQ(w->Controls().Txt_AlbumTitle->toPlainText(), title);
    clickPage(w, "ThumsUp");
    QCoreApplication::processEvents();
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(w->Controls().Txt_AlbumTitle->toPlainText(), title);
    EXPECT_TRUE(w->Controls().Txt_AlbumTitle->isVisible());
    // Its start is on show, not scrolled out of the box.
    EXPECT_EQ(w->Controls().Txt_AlbumTitle->verticalScrollBar()->value(), 0);
    // Hit-tests a point halfway across and 6 pixels down: the character found there must belong to
    // the first laid-out line. Positions can be compared directly since the first block starts at
    // 0.
    const QTextCursor shown = w->Controls().Txt_AlbumTitle->cursorForPosition(QPoint(w->Controls().Txt_AlbumTitle->viewport()->width() / 2, 6));
    const QTextLine firstLine = w->Controls().Txt_AlbumTitle->document()->firstBlock().layout()->lineAt(0);
    EXPECT_LT(shown.position(), firstLine.textStart() + firstLine.textLength());
}

TEST_F(UserPathsTest, TheViewOnlyTurnIsReadWholeInTheStatusBarOfTheDefaultWindow)
{
    // Puts the main window's size back in a destructor, which runs even when an assertion leaves
    // the test early, so the smaller size does not reach later tests.
    struct DefaultSize {
        DefaultSize() { main().resize(896, 768); }
        ~DefaultSize() { main().resize(1000, 750); }
    } defaultSize;
    makeAlbum({{"000001", "Beach", "2024-05-01", "", 2}});
    gintWrite_Up_Format = 0;
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(main().width() == 896, 5000);

    clickPicture(w, "RotateRight");
    QTRY_VERIFY_WITH_TIMEOUT(!panel("Comments").isEmpty(), 5000);

    const QLabel* comments = main().Panel("Comments");
    // The label needs room for its text plus the frame on both sides; with less, the end of the
    // message would be cut off. It is polled because layout may follow the text change.
    QTRY_VERIFY_WITH_TIMEOUT(comments->width() >= comments->fontMetrics().horizontalAdvance(comments->text()) +
                                                       2 * comments->frameWidth(),
                             5000);
}
