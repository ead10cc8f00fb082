// The picture sources as the album window runs them from its toolbars and menus.

#include <QListWidget>
#include <QPushButton>

#include "AlbumWindowFixture.h"
#include "mainwin/CommonDialog.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/imaging/TiffFixtures.h"
#include "support/Modal.h"
#include "support/SaneTestBackend.h"

namespace {

// Answers every open dialog with the next path (nullopt cancels) and records the titles.
class OpenAnswers {
public:
    // The answerer holds this object's address, so the object must stay where it was built and may
    // not be copied or moved while in use.
    explicit OpenAnswers(std::vector<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        CommonDialog::setAnswerer([this](const CommonDialog::Request& r) -> std::optional<QString> {
            // The title is noted before the answer is chosen, so a dialog too many also shows up
            // in the list.
            titles << r.title;
            // Once the answers have run out, every further dialog is cancelled and cannot leave
            // the test waiting.
            if (m_answers.empty())
                return std::nullopt;
            const std::optional<QString> a = m_answers.front();
            m_answers.erase(m_answers.begin());
            return a;
        });
    }
    ~OpenAnswers() { CommonDialog::setAnswerer({}); }
    QStringList titles;

private:
    std::vector<std::optional<QString>> m_answers;
};

// Lists the pictures not marked as deleted as "number:file name", in the order of their numbers.
// Rows holding 2 for sea.jpg, a deleted one and 1 for sun.jpg give "1:sun.jpg", "2:sea.jpg". A
// picture without a source file gives just "1:".
QStringList liveSources(const PageDetails& details)
{
    // The map sorts by picture number, as the rows need not be in that order. Two live rows with
    // the same number would leave only the later one.
    std::map<int, QString> byNumber;
    // Rows count from 1 up to and including Count().
    for (short r = 1; r <= details.Count(); ++r)
        if (details.cell(r, PageDetails::Number) != kDeletedPicture)
            byNumber[details.cell(r, PageDetails::Number).toInt()] =
                QFileInfo(details.cell(r, PageDetails::SourceFile)).fileName();
    QStringList out;
    for (const auto& [n, source] : byNumber)
        out << QString::number(n) + ":" + source;
    return out;
}

QImage solid(const QColor& colour)
{
    // 48 by 32 differs from the 50 by 50 of a blank picture, so a size check tells the two apart.
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Adds nothing to the album fixture; it gives these tests a suite name of their own.
class InsertPicturesTest : public AlbumWindowTest {};

TEST_F(InsertPicturesTest, NewPageTakesItsFirstPictureFromAFile)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString jpeg = temp.path("sun.jpg");
    ASSERT_TRUE(solid(Qt::yellow).save(jpeg, "JPG"));
    OpenAnswers answers({jpeg});

    clickPage(w, "Add3");
    clickPicture(w, "OPENFOLD1");

    EXPECT_EQ(answers.titles, QStringList({"INSERT A PICTURE INTO THIS PAGE"}));
    // Mode 0 is adding: the page has its first picture but is not saved yet.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_FALSE(w->Page().No_Picture_Yet());
    const imaging::PictureFile page(w->Page().Temp_Tiff_File());
    ASSERT_EQ(page.pageCount(), 1);
    EXPECT_EQ(page.type(), imaging::FileType::Tiff);
    EXPECT_EQ(page.pageInfo(1).compression, 7);  // the JPEG's own data
    EXPECT_EQ(liveSources(w->Page().Details()), QStringList({"1:sun.jpg"}));
    // The picture control must show the page's working file and not the JPEG that was picked.
    EXPECT_EQ(w->Controls().ImgEdit1->Image(), w->Page().Temp_Tiff_File());
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), 100);
    // Back in the page-editing state: the picture toolbar offers insert and append again.
    EXPECT_TRUE(w->Toolbars().Picture_Button("Add2")->isEnabled());
    EXPECT_FALSE(w->Toolbars().Picture_Button("New_File")->isEnabled());
    EXPECT_TRUE(messages.asked.empty());
}

// The road of one request: add a page, insert a picture from a file, save.
TEST_F(InsertPicturesTest, AddAPageInsertAPictureFromAFileAndSave)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    settings.saveOption = 0;  // the picture's own file is stored with it
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString jpeg = temp.path("sun.jpg");
    ASSERT_TRUE(solid(Qt::yellow).save(jpeg, "JPG"));
    QFile source(jpeg);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Read before the insert, to be compared byte for byte with what the album stores.
    const QByteArray jpegBytes = source.readAll();
    OpenAnswers answers({jpeg});

    clickPage(w, "Add3");
    // The key is given out when the page is added. It is kept here to find the page's rows after
    // the save.
    const QString key = w->Page().Key();
    // Typed key by key and not set as text, so the edit takes the same way through the window as a
    // user's.
    QTest::keyClicks(w->Txt_Title(), "Sunset");
    clickPicture(w, "OPENFOLD1");
    QTest::keyClicks(w->Txt_PicTitle(), "The sun");
    clickPage(w, "ThumsUp");

    EXPECT_EQ(main().PanelText("Comments"), "Saved");
    EXPECT_EQ(gintDB_Mode, 4);
    // The save has to close the transaction the add was working in; otherwise the rows below would
    // be visible here and still not be final.
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(album().Scalar("SELECT Name FROM Pictures WHERE Cd = ?", {key}).toString(), "Sunset");
    // The picture field is written out by row id, so the page's key is turned into one first.
    const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = ?", {key}).toLongLong();
    const QString stored = temp.path("stored.tif");
    ASSERT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, stored));
    const imaging::PictureFile page(stored);
    ASSERT_EQ(page.pageCount(), 1);  // the placeholder is gone
    EXPECT_EQ(page.type(), imaging::FileType::Tiff);
    EXPECT_EQ(page.pageInfo(1).compression, 7);
    EXPECT_EQ(page.pageInfo(1).size, QSize(48, 32));
    dao::Recordset rows = album().OpenRecordset(
        "SELECT Page, Title, SourceFile, Picture FROM Pictures_Orignal WHERE Picture_Cd = ?", {key});
    ASSERT_FALSE(rows.EOF());
    EXPECT_EQ(rows.Field("Page").toInt(), 1);
    EXPECT_EQ(rows.Field("Title").toString(), "The sun");
    EXPECT_EQ(rows.Field("SourceFile").toString(), jpeg);
    EXPECT_EQ(rows.Field("Picture").toByteArray(), jpegBytes);
    // A second row would mean that the placeholder, or a repeated insert, had left a record
    // behind.
    rows.MoveNext();
    EXPECT_TRUE(rows.EOF());
    EXPECT_TRUE(messages.asked.empty());
}

// A new page without its first picture is given up as a whole: the window leaves the add mode and
// no transaction stays open.
TEST_F(InsertPicturesTest, CancellingTheFirstFileCancelsTheNewPage)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    OpenAnswers answers({std::nullopt});

    clickPage(w, "Add3");
    clickPicture(w, "OPENFOLD1");

    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(main().PanelText("Comments"), "Operation Cancelled!");
}

TEST_F(InsertPicturesTest, BlankPictureInsertedBeforeTheShownPictureOfAModifiedPage)
{
    makeAlbum({{"000001", "Beach", "", "", 3}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // Moves to picture 2 of 3, so that inserting before the shown picture cannot be mistaken for
    // inserting at the front or at the end.
    w->Run_Menu_Command(w->Actions().mnuNext);
    ASSERT_EQ(w->Controls().ImgEdit1->Page(), 2);

    // Add2 asks for an insert and New_File then picks the blank picture as its source.
    clickPicture(w, "Add2");
    clickPicture(w, "New_File");

    const imaging::PictureFile page(w->Page().Temp_Tiff_File());
    ASSERT_EQ(page.pageCount(), 4);
    // The 50 by 50 blank now has number 2 and the former second picture is number 3. The view
    // stays on number 2 and so shows the new one.
    EXPECT_EQ(page.pageInfo(2).size, QSize(50, 50));
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 2);
    EXPECT_EQ(w->Page().Picture_Count(), 4);
    EXPECT_TRUE(w->Page().Pictures_Changed());
    EXPECT_EQ(gintDB_Mode, 1);
    // An enabled Add3 shows that the window has left the choice of sources and is back to editing
    // the page.
    EXPECT_TRUE(w->Toolbars().Picture_Button("Add3")->isEnabled());
}

TEST_F(InsertPicturesTest, UnreadableFileOnAModifiedPageKeepsItsPictures)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    QFile bad(temp.path("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    // Closed so that the bytes are on disk before the window tries to read them.
    bad.close();
    OpenAnswers answers({bad.fileName()});

    clickPage(w, "PenTip");
    // The path is kept because a failed insert must not switch to another working file. The page
    // count below also shows that the file itself was not changed.
    const QString before = w->Page().Temp_Tiff_File();
    clickPicture(w, "Add3");
    clickPicture(w, "OPENFOLD1");

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("Error: Not a valid format !!!"));
    EXPECT_EQ(w->Page().Temp_Tiff_File(), before);
    EXPECT_EQ(imaging::PictureFile(before).pageCount(), 2);
    EXPECT_EQ(w->Controls().ImgEdit1->Image(), before);
    EXPECT_EQ(gintDB_Mode, 1);
}

// A JPEG of four inks, as print programs write it, goes in like any photo: it shows in its
// colours, prints so, turns, and is saved with the page (as a JPEG page of three components:
// a page TIFF cannot hold its own data).
TEST_F(InsertPicturesTest, AJpegOfFourInksIsShownTurnedAndSavedLikeAnyPhoto)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QColor orange(220, 120, 40);
    const QString print = temp.path("print.jpg");
    fixtures::writeFile(print, fixtures::inkJpegBytes(fixtures::solid(orange, {64, 48}), false));
    OpenAnswers answers({print});

    clickPage(w, "PenTip");
    clickPicture(w, "Add3");
    clickPicture(w, "OPENFOLD1");

    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.asked.empty()) << messages.asked.front().prompt.toStdString();
    ASSERT_EQ(w->Page().Picture_Count(), 3);
    ASSERT_EQ(w->Controls().ImgEdit1->Page(), 3);
    const QImage shown = w->Controls().ImgEdit1->RenderPicture(false);
    EXPECT_EQ(shown.size(), QSize(64, 48));
    // Turning colours into inks and back and the JPEG coding both shift them a little, hence a
    // tolerance of 16 and not an exact match.
    EXPECT_TRUE(fixtures::near(fixtures::centre(shown), orange, 16)) << fixtures::centre(shown).name().toStdString();
    clickPicture(w, "RotateRight");
    // The picture is 64 by 48, so after a quarter turn its width is the former height.
    EXPECT_EQ(w->Controls().ImgEdit1->ImageWidth(), 48);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(main().PanelText("Comments"), "Saved");

    // Read back from the album and not from the working file, so the checks cover what was saved,
    // with the turn included.
    const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
    const QString stored = temp.path("stored.tif");
    ASSERT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, stored));
    const imaging::PictureFile page(stored);
    ASSERT_EQ(page.pageCount(), 3);
    EXPECT_EQ(page.pageInfo(3).compression, 7);
    const QImage saved = page.readPage(3);
    EXPECT_EQ(saved.size(), QSize(48, 64));
    EXPECT_TRUE(fixtures::near(fixtures::centre(saved), orange, 16)) << fixtures::centre(saved).name().toStdString();
    // A right turn moves the point x, y of the 64 by 48 picture to 47 - y, x. The pixel at 45, 2
    // therefore comes from 2, 2, close to the old top left corner.
    EXPECT_LT(qGray(saved.pixel(45, 2)), 60);  // the dark corner went from top left to top right
}

TEST_F(InsertPicturesTest, ScanFromTheToolbarBecomesTheNewPagesPicture)
{
    // Set up before the window opens and kept until the test ends, so the scan gets a plain white
    // test picture and needs no device.
    SaneTestBackend backend("test-picture \"Solid white\"\n");
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    clickPage(w, "Add3");
    clickPicture(w, "Scanner");

    // The scan is first stored as a numbered file in the page's temporary folder and then goes in
    // like a picked file, so its name also appears as the picture's source.
    EXPECT_TRUE(QFile::exists(w->Page().Temp_Dir() + "/ScanPic1.jpg"));
    EXPECT_EQ(w->Session().Settings().numberOfScans, 1);
    EXPECT_EQ(imaging::PictureFile(w->Page().Temp_Tiff_File()).pageCount(), 1);
    EXPECT_EQ(liveSources(w->Page().Details()), QStringList({"1:ScanPic1.jpg"}));
    EXPECT_FALSE(w->Page().No_Picture_Yet());
}

TEST_F(InsertPicturesTest, ScanFileTypeItemsTickAndStoreTheType)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    w->Run_Menu_Command(w->Actions().mnuScanFileType_Bmp);
    EXPECT_TRUE(w->Actions().mnuScanFileType_Bmp->isChecked());
    EXPECT_FALSE(w->Actions().mnuScanFileType_Jpg->isChecked());
    // Read from the database and not from the session, to show that the choice was really stored;
    // 3 is the value for BMP.
    EXPECT_EQ(album().Scalar("SELECT value_long FROM Application_Property WHERE property_name = 'ScanFileType'")
                  .toInt(),
              3);
}

TEST_F(InsertPicturesTest, AScanFileTypeTheAlbumCannotStoreSaysSoAndKeepsTypeAndTick)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The starting type is 6, JPEG. Without this check the later expectation that nothing changed
    // could hold for the wrong reason.
    ASSERT_EQ(w->Session().Settings().scanFileType, 6);
    // The trigger makes the database refuse every update of the settings table, so the store fails
    // while the rest of the album goes on working.
    album().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");
    messages.asked.clear();
    w->Run_Menu_Command(w->Actions().mnuScanFileType_Bmp);
    EXPECT_EQ(messages.prompts(), QStringList{"The setting could not be saved; it stays as it was."});
    EXPECT_EQ(w->Session().Settings().scanFileType, 6);
    // Choosing an item must not leave its tick behind when the store fails: the ticks have to
    // match the type still in force.
    EXPECT_FALSE(w->Actions().mnuScanFileType_Bmp->isChecked());
    EXPECT_TRUE(w->Actions().mnuScanFileType_Jpg->isChecked());
}

TEST_F(InsertPicturesTest, LoadingATiffOntoTheNewPageFromThePageToolbar)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    OpenAnswers answers({makeTiff(3, "three.tif")});

    // Both toolbars have a button OPENFOLD1. This one, on the page toolbar, loads a whole file as
    // the page, and the dialog title below shows which command ran.
    clickPage(w, "Add3");
    clickPage(w, "OPENFOLD1");

    EXPECT_EQ(answers.titles, QStringList({"LOAD AN IMAGE INTO THIS PAGE"}));
    EXPECT_TRUE(w->Page().Image_Replaced());
    EXPECT_EQ(imaging::PictureFile(w->Page().Temp_Tiff_File()).pageCount(), 3);
    // All three pictures of the file get a row, but none has a source file on record, so nothing
    // follows the colon.
    EXPECT_EQ(liveSources(w->Page().Details()), QStringList({"1:", "2:", "3:"}));
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 1);
}

TEST_F(InsertPicturesTest, AppendAfterTypingAPictureTitleOffersTheSources)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString jpeg = temp.path("sun.jpg");
    ASSERT_TRUE(solid(Qt::yellow).save(jpeg, "JPG"));
    OpenAnswers answers({jpeg});
    clickPage(w, "Add3");
    clickPicture(w, "OPENFOLD1");
    ASSERT_FALSE(w->Page().No_Picture_Yet());

    for (int round = 0; round < 2; ++round) {  // on the new page, then on the saved page modified
        if (round == 1) {
            // Saves the new page and opens it again for modifying, so the second round meets a
            // page that is already stored.
            clickPage(w, "ThumsUp");
            ASSERT_EQ(gintDB_Mode, 4);
            clickPage(w, "PenTip");
        }
        w->Txt_PicTitle()->setFocus();
        // Typing is the point here: an edited title must not take the offer to append away.
        QTest::keyClicks(w->Txt_PicTitle(), "Red sky");
        EXPECT_EQ(w->Actions().mnuAppendPicture->isEnabled(), round == 1);  // the menu offers it while modifying
        clickPicture(w, "Add3");
        EXPECT_TRUE(w->Toolbars().Picture_Button("OPENFOLD1")->isEnabled()) << round;
        EXPECT_TRUE(w->Actions().mnuLoadPicture->isEnabled()) << round;
        // Leaves the choice of sources without a picture, so the next round starts from plain
        // editing and the picture count stays at one.
        clickPicture(w, "Palm");
    }
    EXPECT_TRUE(messages.asked.empty());
}

// A click on the screen goes to the topmost control there: nothing of the window may lie over a button.
TEST_F(InsertPicturesTest, NothingLiesOverThePictureButtons)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    const QList<QToolButton*> buttons = w->Controls().Toolbar2->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QToolButton* button : buttons) {
        // childAt() passes over hidden widgets, so a hidden button could never be found at its own
        // centre.
        if (!button->isVisible())
            continue;
        // childAt() expects the window's coordinates, so the centre is mapped from the button's
        // own.
        const QPoint centre = button->mapTo(w, button->rect().center());
        EXPECT_EQ(w->childAt(centre), button) << button->toolTip().toStdString();
    }
}

TEST_F(InsertPicturesTest, ABlankFirstPictureShowsInThePicturePaneAsInItsThumbnail)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    clickPage(w, "Add3");
    clickPicture(w, "New_File");

    // Thumbnails and picture pane must both show the working file; a pane left empty beside a
    // filled thumbnail is what this test looks for.
    EXPECT_EQ(w->Controls().ImgThumbnail1->Image(), w->Page().Temp_Tiff_File());
    EXPECT_EQ(w->Controls().ImgThumbnail1->ThumbCount(), 1);
    EXPECT_EQ(w->Controls().ImgEdit1->Image(), w->Page().Temp_Tiff_File());
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 1);
    ASSERT_TRUE(w->Controls().ImgEdit1->ImageDisplayed());
    // Three pixels in from the picture's corner, clear of its edge yet well within the 50 by 50
    // blank.
    const QPoint inside = w->Controls().ImgEdit1->PictureOrigin().toPoint() + QPoint(3, 3);
    // Taken from the painted viewport, because the control can name the right file and page and
    // still draw nothing.
    EXPECT_EQ(w->Controls().ImgEdit1->viewport()->grab().toImage().pixelColor(inside), QColor(Qt::white));
    EXPECT_EQ(main().PanelText("Files"), "Pic: 1/1 ");
    EXPECT_EQ(main().PanelText("Others"), "W=50 : H=50 ");
    // Still choosing the page's first picture.
    EXPECT_TRUE(w->Page().No_Picture_Yet());
    EXPECT_TRUE(w->Toolbars().Picture_Button("OPENFOLD1")->isEnabled());
}

TEST_F(InsertPicturesTest, PictureMovesFollowThePictureCountWhileAdding)
{
    SaneTestBackend backend("test-picture \"Solid white\"\n");
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString jpeg = temp.path("sun.jpg");
    ASSERT_TRUE(solid(Qt::yellow).save(jpeg, "JPG"));
    // The answers are used up in order: the first JPEG by the first case, the TIFF by the last
    // case and the second JPEG by the part after the loop. Scanner and blank picture ask for no
    // file.
    OpenAnswers answers({jpeg, makeTiff(3, "three.tif"), jpeg});
    const QStringList moves = {"mnuFirst", "mnuLast", "mnuNext", "mnuPrevious"};

    // One case for each source. Only the TIFF loaded from the page toolbar brings more than one
    // picture, and only then may the four moves be offered.
    const struct {
        bool pageToolbar;
        const char* source;
        int pictures;
    } cases[] = {{false, "OPENFOLD1", 1}, {false, "Scanner", 1}, {false, "New_File", 1}, {true, "OPENFOLD1", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        clickPage(w, "Add3");
        if (c.pageToolbar)
            clickPage(w, c.source);
        else
            clickPicture(w, c.source);
        ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), c.pictures);
        EXPECT_EQ(itemsOn(w, moves), c.pictures > 1 ? moves : QStringList());
        // Gives the new page up, so each case starts from browsing with nothing left over from the
        // one before.
        clickPage(w, "ThumsDn");
        ASSERT_EQ(gintDB_Mode, 4);
    }

    // A second picture offers the moves; deleting it takes them away again.
    clickPage(w, "Add3");
    clickPicture(w, "OPENFOLD1");
    ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), 1);
    clickPicture(w, "Add3");
    clickPicture(w, "New_File");
    ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), 2);
    EXPECT_EQ(itemsOn(w, moves), moves);
    // Deleting asks first, so the Yes must be waiting before the click.
    messages.then(msgbox::Yes);
    clickPicture(w, "Delete");
    ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), 1);
    EXPECT_EQ(itemsOn(w, moves), QStringList());
}

// Esc in the range dialog of a file of several pictures: nothing is inserted and nothing says so.
TEST_F(InsertPicturesTest, EscapeInThePictureRangeDialogInsertsNothingAndReportsNoSuccess)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString three = makeTiff(3, "three.tif");
    // The same Esc has two outcomes: a page being modified stays open with its pictures, while a
    // new page without a first picture is cancelled.
    for (const char* start : {"PenTip", "Add3"}) {
        // Built anew in each round, so both get the file, and the answerer is cleared as the round
        // ends.
        OpenAnswers answers({three});
        clickPage(w, start);
        if (QString(start) == "PenTip")
            clickPicture(w, "Add3");
        const QString before = w->Page().Temp_Tiff_File();
        // A page just added may have no working file yet; an empty path counts as no pictures and
        // is not opened.
        const int pictures = before.isEmpty() ? 0 : imaging::PictureFile(before).pageCount();
        bool asked = false;
        // Set before the click, since the dialog opens within it. Esc is sent whatever dialog
        // appears, so a wrong one closes too and then fails the check on its name.
        onNextModal([&](QWidget* dialog) {
            asked = dialog->objectName() == "frm_Dlg_InsertPage";
            QTest::keyClick(dialog, Qt::Key_Escape);
        });

        clickPicture(w, "OPENFOLD1");

        EXPECT_TRUE(asked) << start;
        EXPECT_FALSE(main().PanelText("Others").contains("success", Qt::CaseInsensitive)) << start;
        if (QString(start) == "PenTip") {
            EXPECT_EQ(imaging::PictureFile(before).pageCount(), pictures);
            EXPECT_EQ(gintDB_Mode, 1);
            // The modify is still open after Esc and has to be cancelled here, or the next round
            // could not add a page.
            clickPage(w, "ThumsDn");
        } else {
            EXPECT_EQ(gintDB_Mode, 4);
            EXPECT_EQ(main().PanelText("Comments"), "Operation Cancelled!");
        }
    }
}
