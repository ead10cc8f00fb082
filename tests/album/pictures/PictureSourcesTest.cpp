// The picture sources on real page TIFFs: pictures from files and TIFF ranges, blank pictures,
// the first picture of a new page, scans from SANE's test backend, loading a file as the page
// image, and bad input that must leave the page as it was.

#include "SourcesFixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include "album/pictures/frm_Dlg_InsertPage.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "platform/imaging/ImageError.h"
#include "support/Modal.h"
#include "support/SaneTestBackend.h"

namespace {

// Drives the commands that add pictures to a page and checks the page's TIFF, its picture rows and
// the view after each one. An insert or append command first fixes the place, then a source
// command (file, blank or scan) supplies the picture; on a new page a source can be used directly.
// File answers, replies to modal dialogs and scripted messages must be set up before the click
// that needs them, because the dialogs run inside that click. The failure tests keep the TIFF's
// bytes from before and compare them afterwards, and they also check that the rows kept their
// titles. These names let the colours read back from a TIFF be compared as text.
const QString Red = QColor(Qt::red).name(), Green = QColor(Qt::green).name(), Blue = QColor(Qt::blue).name(),
              Yellow = QColor(Qt::yellow).name(), Cyan = QColor(Qt::cyan).name(), Magenta = QColor(Qt::magenta).name(),
              White = QColor(Qt::white).name(), Black = QColor(Qt::black).name(), Gray = QColor(Qt::gray).name();

// Answers the range dialog: "Select Pictures", From and To, then OK (or Cancel when `from` is 0).
void answerRange(int from, int to, std::function<void(frm_Dlg_InsertPage*)> before = {})
{
    // The reply is registered ahead of the dialog, which opens only when the source command runs.
    // Everything is captured by value because this function has returned by then.
    onNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<frm_Dlg_InsertPage*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The hook sees the dialog before anything in it has been changed, so it can read the
        // offered count or take the file away.
        if (before)
            before(dialog);
        if (from == 0) {
            QTest::mouseClick(dialog->cmdCancelButton, Qt::LeftButton);
            return;
        }
        // Without this choice the dialog takes every picture, which the test with three pictures
        // on a new page relies on.
        QTest::mouseClick(dialog->OptionRange[1], Qt::LeftButton);
        // The bars step as the user steps them: Down lowers To from the picture count, Up
        // raises From from 1.
        dialog->VS_To->setFocus();
        // For pictures 2 to 4 out of 5 this presses Down once, from 5 to 4, and the loop below
        // presses Up once, from 1 to 2.
        for (int n = dialog->Lbl_To->text().toInt(); n > to; --n)
            QTest::keyClick(dialog->VS_To, Qt::Key_Down);
        dialog->VS_From->setFocus();
        for (int n = 1; n < from; ++n)
            QTest::keyClick(dialog->VS_From, Qt::Key_Up);
        QTest::mouseClick(dialog->cmdOKbutton, Qt::LeftButton);
    });
}

}  // namespace

TEST_F(SourcesTest, JpegInsertedBeforeTheShownPictureTakesItsNumberAsARealTiffPage)
{
    // The second argument is the picture shown, here the green one, and that is where the insert
    // goes.
    makePage({Qt::red, Qt::green, Qt::blue}, 2);
    const QString jpeg = file("photos/sun.jpg");
    QDir(dir.path()).mkdir("photos");
    fixtures::writeFile(jpeg, fixtures::jpegBytes(fixtures::solid(Qt::yellow)));
    window.answers.push_back(jpeg);

    // This command only notes the place and offers the choice of sources; the page changes when a
    // source has delivered a picture.
    sources.mnuInsertPicture_Click();
    EXPECT_EQ(window.sourceChoices, 1);
    EXPECT_EQ(sources.Insert_At_Page(), 2);
    sources.mnuLoadPicture_Click();

    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red, Yellow, Green, Blue}));
    // A row reads as number, source file and title. The new picture takes number 2, and the old
    // pictures 2 and 3 move up to 3 and 4 with their titles.
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2:sun.jpg:", "3::T2", "4::T3"}));
    EXPECT_EQ(window.view.Page(), 2);
    EXPECT_EQ(window.view.Zoom(), 100);
    EXPECT_EQ(page.Picture_Count(), 4);
    EXPECT_TRUE(window.thumbs.ThumbSelected(2));
    EXPECT_TRUE(page.Pictures_Changed());
    EXPECT_FALSE(page.Inserting());
    EXPECT_EQ(window.editModes, 1);
    // The JPEG's own data is kept as a JPEG page of the TIFF.
    const imaging::PictureFile stored(page.Temp_Tiff_File());
    EXPECT_EQ(stored.type(), imaging::FileType::Tiff);
    EXPECT_EQ(stored.pageInfo(2).compression, 7);

    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].title, "INSERT A PICTURE INTO THIS PAGE");
    EXPECT_EQ(window.dialogs[0].filter, "JPEG files (*.jpg)|*.jpg|GIF files(*.gif)|*.gif|TIFF files (*.tif)|*.tif|"
                                        "BMP files (*.bmp)|*.bmp|AWD files(*.awd)|*.awd|");
    EXPECT_EQ(window.dialogs[0].folder, Default_Dir_Path());
    // The folder of the chosen file is remembered for the next dialog, both in the global and in
    // the album.
    EXPECT_EQ(gstrDir_Path, file("photos") + "/");
    EXPECT_EQ(storedText("Dir_Path"), gstrDir_Path);
}

TEST_F(SourcesTest, TheNextFileDialogOpensInTheLastFolder)
{
    makePage({Qt::red});
    gstrDir_Path = file("photos") + "/";
    sources.mnuAppendPicture_Click();
    // No answer has been queued, so the dialog returns without a file.
    sources.mnuLoadPicture_Click();  // cancelled
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].folder, gstrDir_Path);
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red}));
    EXPECT_EQ(window.pageCancels, 0);  // a page with pictures stays in the source choice
    EXPECT_FALSE(page.Inserting());    // moving on shows the pictures' details again
}

TEST_F(SourcesTest, InsertWhileNoPictureIsShownGoesBeforePictureOne)
{
    makePage({Qt::red, Qt::green});
    // Clearing the view takes away the shown picture that would otherwise give the place for the
    // insert.
    window.view.SetImage({});
    sources.mnuInsertPicture_Click();
    EXPECT_EQ(sources.Insert_At_Page(), 1);
    sources.mnuNewBlankPicture_Click();
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White, Red, Green}));
}

// One source file holding a single picture to take: write creates it at the given path, and colour
// is what the appended picture must show.
struct SingleCase {
    const char* name;
    const char* fileName;
    std::function<void(const QString&)> write;
    QString colour;
};

class SingleFiles : public SourcesTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleFiles, AppendOnePictureRecordedWithItsSourceFile)
{
    const SingleCase& c = GetParam();
    makePage({Qt::red, Qt::green});
    const QString path = file(c.fileName);
    c.write(path);
    window.answers.push_back(path);
    sources.mnuAppendPicture_Click();
    sources.mnuLoadPicture_Click();
    // Whatever the format of the source, the new picture must be the last one in the page and the
    // page must stay a TIFF.
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red, Green, c.colour}));
    EXPECT_EQ(imaging::fileTypeOf(page.Temp_Tiff_File()), imaging::FileType::Tiff);
    // The file name is kept as it was given, capitals included, and the title is empty.
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2", QStringLiteral("3:%1:").arg(c.fileName)}));
    EXPECT_EQ(window.view.Page(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SingleFiles,
    ::testing::Values(
        SingleCase{"Bmp", "a.bmp", [](const QString& p) { fixtures::solid(Qt::cyan).save(p, "BMP"); }, Cyan},
        SingleCase{"Png", "a.png", [](const QString& p) { fixtures::solid(Qt::magenta).save(p, "PNG"); }, Magenta},
        SingleCase{"Gif", "a.gif", [](const QString& p) { fixtures::writeFile(p, fixtures::gifBytes(Qt::blue, {40, 30})); },
                   Blue},
        SingleCase{"JpegInCapitals", "A.JPG",
                   [](const QString& p) { fixtures::writeFile(p, fixtures::jpegBytes(fixtures::solid(Qt::yellow))); },
                   Yellow},
        // "tiff" is not a multi-picture extension: only the first picture is taken, without a range.
        SingleCase{"TiffExtension", "b.tiff",
                   [](const QString& p) { fixtures::writeTiff(p, {{.color = Qt::white}, {.color = Qt::black}}); }, White}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourcesTest, RangeTwoToFourOfAFivePictureTiffIsAppendedInOrder)
{
    // The range must be appended behind three existing pictures, so the new ones get the numbers 4
    // to 6.
    makePage({Qt::red, Qt::green, Qt::blue});
    const QString tiff = file("five.TIF");  // TIF in capitals is a multi-picture file
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::yellow}, {.color = Qt::cyan},
                               {.color = Qt::magenta}, {.color = Qt::black}});
    window.answers.push_back(tiff);
    // The hook writes to this variable by reference. That works because the dialog opens and
    // closes inside the load command below, while the variable is alive.
    int offered = 0;
    answerRange(2, 4, [&offered](frm_Dlg_InsertPage* dialog) { offered = dialog->Lbl_To->text().toInt(); });
    sources.mnuAppendPicture_Click();
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(offered, 5);
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red, Green, Blue, Yellow, Cyan, Magenta}));
    // Pictures taken from a range are recorded without a source name, unlike a single picture from
    // a file.
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2", "3::T3", "4::", "5::", "6::"}));
    // The view goes to the first of the added pictures, not to the last.
    EXPECT_EQ(window.view.Page(), 4);
}

TEST_F(SourcesTest, CancelInTheRangeDialogInsertsNothing)
{
    makePage({Qt::red, Qt::green});
    // Comparing the bytes is stricter than comparing colours: a file written again with the same
    // pictures could differ.
    const QByteArray before = fixtures::readFile(page.Temp_Tiff_File());
    const QString tiff = file("two.tif");
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::black}});
    window.answers.push_back(tiff);
    // A first number of 0 tells the helper to press Cancel.
    answerRange(0, 0);
    sources.mnuInsertPicture_Click();
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(fixtures::readFile(page.Temp_Tiff_File()), before);
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2"}));
    EXPECT_EQ(window.view.Image(), page.Temp_Tiff_File());
    // Cancelling also ends the insert, so a later command does not go on with it.
    EXPECT_FALSE(page.Inserting());
}

// make creates the bad file in the given folder and returns its path. prompt holds only the start
// of the message, because the rest may name the path or a detail of the fault.
struct BadCase {
    const char* name;
    std::function<QString(const QString& folder)> make;  // the path chosen in the dialog
    QString prompt;                                     // how the message begins
};

class BadFiles : public SourcesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFiles, GiveAClearMessageAndLeaveThePageAsItWas)
{
    const BadCase& c = GetParam();
    makePage({Qt::red, Qt::green}, 2);
    window.title = "T2";
    const QByteArray before = fixtures::readFile(page.Temp_Tiff_File());
    // make runs here, in the folder of this test, and its path becomes the user's answer in the
    // file dialog.
    window.answers.push_back(c.make(dir.path()));
    ScriptedMessages messages;
    sources.mnuInsertPicture_Click();
    sources.mnuLoadPicture_Click();
    // One message is expected, no more: the same failure must not be reported twice on its way up.
    // The test stops here otherwise, since the next lines read that message.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith(c.prompt)) << messages.asked[0].prompt.toStdString();
    EXPECT_EQ(messages.asked[0].caption, "LOADING IMAGE");
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_EQ(fixtures::readFile(page.Temp_Tiff_File()), before);
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2"}));
    EXPECT_EQ(window.view.Image(), page.Temp_Tiff_File());
    // The page began with picture 2 shown; after the failed load its own file is shown again from
    // picture 1.
    EXPECT_EQ(window.view.Page(), 1);
    EXPECT_FALSE(page.Pictures_Changed());
    // A page that already has pictures survives a bad file; only a new page without one is
    // cancelled.
    EXPECT_EQ(window.pageCancels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BadFiles,
    ::testing::Values(
        BadCase{"NotAPicture",
                [](const QString& d) {
                    fixtures::writeFile(d + "/notes.jpg", "these are words, not a picture\n");
                    return d + "/notes.jpg";
                },
                "Error: Not a valid format !!!"},
        BadCase{"TruncatedJpeg",
                [](const QString& d) {
                    // The picture is larger here than in the other cases, so half of its bytes
                    // still hold a readable header but not all of the image data.
                    const QByteArray jpeg = fixtures::jpegBytes(fixtures::solid(Qt::yellow, {200, 150}));
                    fixtures::writeFile(d + "/cut.jpg", jpeg.left(jpeg.size() / 2));
                    return d + "/cut.jpg";
                },
                "Error: Not a valid format !!!"},
        BadCase{"DeclaredFarLargerThanItsData",
                [](const QString& d) {
                    QByteArray jpeg = fixtures::jpegBytes(fixtures::solid(Qt::yellow, {64, 48}));
                    // The size stands five bytes after the start of this marker: two for the
                    // marker, two for the segment length and one for the sample precision. Height
                    // comes first, then width, two bytes each with the high byte first.
                    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
                    jpeg.replace(sof + 5, 4, QByteArray("\x08\xF2\xFF\xDC", 4));  // 2290 rows of 65500
                    fixtures::writeFile(d + "/huge.jpg", jpeg);
                    return d + "/huge.jpg";
                },
                "Error: Not a valid format !!!\n\nThe picture data is incomplete: "},
        BadCase{"EmptyTiff",
                [](const QString& d) {
                    // The length is given because the data contains zero bytes, at which a
                    // conversion from plain text would stop.
                    fixtures::writeFile(d + "/empty.tif", QByteArray("II*\0\0\0\0\0", 8));
                    return d + "/empty.tif";
                },
                "Error: Not a valid format !!!"},
        BadCase{"ZeroBytes",
                [](const QString& d) {
                    fixtures::writeFile(d + "/zero.bmp", {});
                    return d + "/zero.bmp";
                },
                "Error: Not a valid format !!!"},
        BadCase{"Awd",
                [](const QString& d) {
                    fixtures::writeFile(d + "/fax.awd", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
                    return d + "/fax.awd";
                },
                "Error: Not a valid format !!!\n\nAWD files cannot be read"},
        BadCase{"Vanished", [](const QString& d) { return d + "/gone.jpg"; }, "The file "}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is removed while the dialog is open, after its pictures have been counted. A check made
// before the dialog is therefore not enough, and the insert must cope with the loss when it reads
// the file.
TEST_F(SourcesTest, TiffThatVanishesWhileTheRangeIsChosenLeavesThePageAsItWas)
{
    makePage({Qt::red, Qt::green});
    const QByteArray before = fixtures::readFile(page.Temp_Tiff_File());
    const QString tiff = file("three.tif");
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::black}, {.color = Qt::cyan}});
    window.answers.push_back(tiff);
    answerRange(1, 3, [tiff](frm_Dlg_InsertPage*) { QFile::remove(tiff); });
    ScriptedMessages messages;
    sources.mnuAppendPicture_Click();
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(messages.prompts(), QStringList({QStringLiteral("The file %1 cannot be found.").arg(tiff)}));
    EXPECT_EQ(fixtures::readFile(page.Temp_Tiff_File()), before);
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2"}));
}

TEST_F(SourcesTest, ABlankPictureThatCannotBeWrittenSaysSoAndLeavesThePageAsItWas)
{
    makePage({Qt::red, Qt::green});
    const QByteArray before = fixtures::readFile(page.Temp_Tiff_File());
    // The page's current TIFF exists already and stays readable; only new files can no longer be
    // created, so the insert fails before the page is changed.
    page.Set_Temp_Dir(dir.path("gone"));  // the temp folder went away
    ScriptedMessages messages;
    sources.mnuInsertPicture_Click();
    sources.mnuNewBlankPicture_Click();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("The picture could not be inserted.\n\n"))
        << messages.asked[0].prompt.toStdString();
    EXPECT_EQ(fixtures::readFile(page.Temp_Tiff_File()), before);
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2"}));
    EXPECT_EQ(window.view.Image(), page.Temp_Tiff_File());
    // A failed insert must not mark the page as changed, or it would count as having something to
    // save.
    EXPECT_FALSE(page.Pictures_Changed());
}

// shown is the number of the new picture. It is used both for the view and to find the picture in
// the TIFF and in the rows.
struct BlankCase {
    const char* name;
    bool append;
    QStringList colours;
    int shown;
};

class BlankPictures : public SourcesTest, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankPictures, AreFiftyPixelsSquareAtSeventyFiveDpi)
{
    const BlankCase& c = GetParam();
    // The first picture is shown, so an insert puts the blank one at 1 and moves red and green up,
    // while an append puts it at 3.
    makePage({Qt::red, Qt::green}, 1);
    c.append ? sources.mnuAppendPicture_Click() : sources.mnuInsertPicture_Click();
    sources.mnuNewBlankPicture_Click();
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), c.colours);
    EXPECT_EQ(window.view.Page(), c.shown);
    EXPECT_EQ(window.view.Zoom(), 100);
    const imaging::PictureFile tiff(page.Temp_Tiff_File());
    EXPECT_EQ(tiff.pageInfo(c.shown).size, QSize(50, 50));
    EXPECT_EQ(tiff.pageInfo(c.shown).dpi, QSizeF(75, 75));
    // Rows are numbered from 1, so a result above 0 means that the picture has a row.
    const short row = Find_Picture_Row(page.Details(), short(c.shown), 1);
    ASSERT_GT(row, 0);
    // A blank picture has the page's key and its own number; the other cells are empty, as there
    // is no source file and no title yet.
    EXPECT_EQ(page.Details().row(row), (PageDetails::Row{{{}, page.Key(), {}, {}, QString::number(c.shown)}}));
    EXPECT_TRUE(window.title.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sources, BlankPictures,
                         ::testing::Values(BlankCase{"BeforePictureOne", false, {White, Red, Green}, 1},
                                           BlankCase{"Appended", true, {Red, Green, White}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Edits of the only picture are saved before another picture goes in.
class EditsKept : public SourcesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditsKept, OnlyPictureKeepsItsMarksWhenAnotherIsAdded)
{
    const bool fromFile = GetParam();
    makePage({Qt::red});
    imaging::AnnotationMark mark;
    mark.points = {{2, 2}, {20, 20}};
    // The mark exists only in the view at this point, and the page's file does not have it. Adding
    // a picture loads another image into the view, so the mark would be lost if it were not saved
    // first.
    window.view.AddMark(mark);
    ASSERT_TRUE(window.view.ImageModified());
    sources.mnuAppendPicture_Click();
    if (fromFile) {
        fixtures::solid(Qt::cyan).save(file("c.png"), "PNG");
        window.answers.push_back(file("c.png"));
        sources.mnuLoadPicture_Click();
    } else {
        sources.mnuNewBlankPicture_Click();
    }
    const imaging::PictureFile tiff(page.Temp_Tiff_File());
    ASSERT_EQ(tiff.pageCount(), 2);
    // Picture 1 is read from the file, which proves that the mark was stored and not just kept on
    // the screen.
    EXPECT_EQ(tiff.marks(1).size(), 1);
    EXPECT_TRUE(page.Pictures_Changed());
}

INSTANTIATE_TEST_SUITE_P(Sources, EditsKept, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "File" : "Blank"); });

// ---- The first picture of a new page

class NewPage : public SourcesTest {
protected:
    // Puts the page into the state of a new one: no picture and no TIFF file. The first source has
    // to create the file, and no insert or append command comes before it.
    NewPage()
    {
        page.Set_No_Picture_Yet(true);
        page.Set_Temp_Tiff_File({});
    }
};

TEST_F(NewPage, FirstPictureFromAJpegReplacesThePlaceholder)
{
    fixtures::writeFile(file("sun.jpg"), fixtures::jpegBytes(fixtures::solid(Qt::yellow)));
    window.answers.push_back(file("sun.jpg"));
    sources.mnuLoadPicture_Click();
    // The file name was empty at the start, so this shows that the load created a TIFF. The test
    // stops here if not, since the next line reads it.
    ASSERT_FALSE(page.Temp_Tiff_File().isEmpty());
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Yellow}));
    EXPECT_EQ(liveRows(), QStringList({"1:sun.jpg:"}));
    // From now on the page counts as having pictures, and the next source adds to them and does
    // not start again.
    EXPECT_FALSE(page.No_Picture_Yet());
    EXPECT_EQ(window.view.Page(), 1);
    EXPECT_EQ(page.Picture_Count(), 1);
    EXPECT_EQ(window.pageCancels, 0);
}

TEST_F(NewPage, AllThreePicturesOfATiffMakeThePage)
{
    const QString tiff = file("three.tif");
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::black}, {.color = Qt::cyan}});
    window.answers.push_back(tiff);
    // Pressing OK without touching the range accepts what the dialog offers first, which is every
    // picture.
    onNextModal([](QWidget* modal) {
        QTest::mouseClick(qobject_cast<frm_Dlg_InsertPage*>(modal)->cmdOKbutton, Qt::LeftButton);
    });
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White, Black, Cyan}));
    // All three come from a range, so their rows carry numbers only.
    EXPECT_EQ(liveRows(), QStringList({"1::", "2::", "3::"}));
    EXPECT_EQ(window.view.Page(), 1);
    EXPECT_FALSE(page.No_Picture_Yet());
}

TEST_F(NewPage, CancelledOrUnreadableFirstFileCancelsThePage)
{
    sources.mnuLoadPicture_Click();  // the dialog is cancelled
    // With no picture there is nothing to go back to, so giving up the file dialog gives up the
    // page.
    EXPECT_EQ(window.pageCancels, 1);

    fixtures::writeFile(file("zero.jpg"), {});
    window.answers.push_back(file("zero.jpg"));
    ScriptedMessages messages;
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(messages.asked.size(), 1u);
    // The counter runs on through the test: one cancel from the closed dialog and one from the
    // empty file. Only the second comes with a message.
    EXPECT_EQ(window.pageCancels, 2);
    EXPECT_TRUE(page.No_Picture_Yet());
}

TEST_F(NewPage, BlankFirstPictureKeepsThePlaceholderAndTheSourceChoice)
{
    sources.mnuNewBlankPicture_Click();
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White}));
    EXPECT_EQ(imaging::PictureFile(page.Temp_Tiff_File()).pageInfo(1).size, QSize(50, 50));
    // A blank picture does not count as the page's first real picture, so the user is asked for a
    // source once more.
    EXPECT_TRUE(page.No_Picture_Yet());
    EXPECT_EQ(window.sourceChoices, 1);
    // The next source starts the page again from a new placeholder.
    const QString first = page.Temp_Tiff_File();
    fixtures::solid(Qt::cyan).save(file("c.png"), "PNG");
    window.answers.push_back(file("c.png"));
    sources.mnuLoadPicture_Click();
    EXPECT_NE(page.Temp_Tiff_File(), first);
    // The blank picture is gone and not joined by the new one, which shows that the page was built
    // again in another file.
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Cyan}));
    EXPECT_FALSE(page.No_Picture_Yet());
}

// ---- Scanning

TEST_F(NewPage, ScanLandsAsThePicturesOnlyPictureAndCountsTheScan)
{
    // SANE's test backend stands in for a scanner; this option makes it deliver a white picture,
    // whose colour is then found in the page.
    SaneTestBackend backend("test-picture \"Solid white\"\n");
    sources.mnuScan_Click();
    // The count starts at 0, so the first scan is number 1. It is stored under its own name in the
    // temp folder before it goes into the page.
    const QString scanFile = page.Temp_Dir() + "/ScanPic1.jpg";
    EXPECT_TRUE(QFile::exists(scanFile));
    EXPECT_EQ(window.settings.numberOfScans, 1);
    // The new count is kept both in the window's settings and in the album, so it goes on when the
    // album is opened again.
    EXPECT_EQ(storedLong("NumberOfScans"), 1);
    ASSERT_FALSE(page.Temp_Tiff_File().isEmpty());
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White}));
    EXPECT_EQ(liveRows(), QStringList({"1:ScanPic1.jpg:"}));
    EXPECT_FALSE(page.No_Picture_Yet());
}

TEST_F(SourcesTest, SecondScanIsScanPicTwoInsertedBeforeTheShownPicture)
{
    SaneTestBackend backend("test-picture \"Solid black\"\n");
    // File type 3 gives a .bmp, and one scan already made makes the next one ScanPic2.
    window.settings.scanFileType = 3;
    window.settings.numberOfScans = 1;
    makePage({Qt::red, Qt::green, Qt::blue}, 3);
    // A file with the coming name is already there. The black picture found in the page below
    // proves that the scan replaced it and that the old content was not read.
    fixtures::writeFile(page.Temp_Dir() + "/ScanPic2.bmp", "an old file of the same name");
    sources.mnuInsertPicture_Click();
    EXPECT_TRUE(sources.Start_Scan());
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red, Green, Black, Blue}));
    // Picture 3 was shown, so the scan takes number 3 and the blue picture moves to 4 with its
    // title.
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2", "3:ScanPic2.bmp:", "4::T3"}));
    EXPECT_EQ(window.view.Page(), 3);
    EXPECT_EQ(window.view.Zoom(), 100);
    EXPECT_EQ(storedLong("NumberOfScans"), 2);
}

TEST_F(SourcesTest, ScannerThatStopsDuringTheScanIsReportedAndThePageKept)
{
    // The scanner opens as usual and the error comes only when data is read, which is the moment
    // when a picture is half finished.
    SaneTestBackend backend("read-status-code \"SANE_STATUS_IO_ERROR\"\n");
    makePage({Qt::red, Qt::green}, 2);
    const QByteArray before = fixtures::readFile(page.Temp_Tiff_File());
    ScriptedMessages messages;
    sources.mnuAppendPicture_Click();
    EXPECT_FALSE(sources.Start_Scan());
    ASSERT_EQ(messages.asked.size(), 1u);
    // The status text that follows this sentence is left open.
    EXPECT_TRUE(messages.asked[0].prompt.startsWith("The scan stopped before the picture was complete"));
    EXPECT_EQ(messages.asked[0].caption, "SCANNING");
    EXPECT_EQ(fixtures::readFile(page.Temp_Tiff_File()), before);
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2"}));
    // The append begun above is over, so the next source does not depend on the failed one.
    EXPECT_FALSE(page.Inserting());
}

TEST_F(NewPage, WithoutAScannerNothingIsSaidAndThePageWaitsForASource)
{
    SaneTestBackend backend("", /*withTestBackend*/ false);
    ScriptedMessages messages;
    // No message appears when there is no scanner, and the page is not cancelled either: it offers
    // the sources again so that a file can be taken.
    sources.mnuScan_Click();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(page.No_Picture_Yet());
    EXPECT_EQ(window.sourceChoices, 1);
}

TEST_F(SourcesTest, ScannerChoiceAndScanFileTypeAreKept)
{
    // Two devices are needed so that picking the second one, row 1 counted from 0, can be told
    // from a default choice.
    SaneTestBackend backend("number_of_devices 2\n");
    // The settings file holds the database password: it stays the owner's alone.
    const QString settings = file("vorlique.conf");
    fixtures::writeFile(settings, "[Database]\nPassword=secret-value\n");
    // Only the owner may read and write the file at the start. Saving the scanner changes this
    // file, and one created again with default permissions could be opened to others.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    onNextModal([](QWidget* modal) {
        modal->findChild<QListWidget*>("lstScanners")->setCurrentRow(1);
        QTest::mouseClick(modal->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    sources.mnuSelectScanner_Click();
    EXPECT_EQ(Scanner_Setting(gstrAppPath), "test:1");
    EXPECT_FALSE(QFile::permissions(settings) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    // The other entries of the file must survive when the scanner is saved.
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Database/Password").toString(), "secret-value");

    // The scan file type goes to the album and the window's settings, while the scanner itself
    // goes to the settings file.
    sources.mnuScanFileType_Click(3);
    EXPECT_EQ(window.settings.scanFileType, 3);
    EXPECT_EQ(storedLong("ScanFileType"), 3);
}

TEST_F(SourcesTest, AScannerChoiceThatCannotBeSavedSaysSo)
{
    SaneTestBackend backend("number_of_devices 2\n");
    // A folder cannot be opened for writing as a file, whatever rights the test runs with, so the
    // save is sure to fail.
    ASSERT_TRUE(QDir().mkpath(file("vorlique.conf")));  // a folder where the settings file belongs
    onNextModal([](QWidget* modal) {
        modal->findChild<QListWidget*>("lstScanners")->setCurrentRow(1);
        QTest::mouseClick(modal->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    ScriptedMessages boxes;
    sources.mnuSelectScanner_Click();
    EXPECT_EQ(boxes.prompts(), QStringList{"The scanner choice could not be saved; it stays as it was."});
    // After the failed save the stored scanner is still empty, as the message says.
    EXPECT_EQ(Scanner_Setting(gstrAppPath), "");
}

// ---- Loading one file as the page image

TEST_F(SourcesTest, LoadingATiffReplacesEveryPictureOfThePage)
{
    makePage({Qt::red, Qt::green, Qt::blue});
    const QString previous = page.Temp_Tiff_File();
    const QString tiff = file("two.tif");
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::black}});
    window.answers.push_back(tiff);
    EXPECT_TRUE(sources.Load_Page_Image_File());
    // The new pictures go into another file, so the old one is not overwritten while the load can
    // still fail.
    EXPECT_NE(page.Temp_Tiff_File(), previous);
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White, Black}));
    EXPECT_EQ(window.view.Page(), 1);
    EXPECT_EQ(window.view.Zoom(), 100);
    EXPECT_TRUE(page.Image_Replaced());
    // Three old rows marked deleted (keys kept for the save), two new ones.
    ASSERT_EQ(page.Details().Count(), 5);
    QStringList deletedKeys;
    for (short r = 1; r <= page.Details().Count(); ++r)
        if (page.Details().cell(r, PageDetails::Number) == kDeletedPicture)
            deletedKeys << page.Details().cell(r, PageDetails::Key);
    // Sorting makes the comparison independent of the order in which the rows stand.
    deletedKeys.sort();
    EXPECT_EQ(deletedKeys, QStringList({"10", "11", "12"}));
    EXPECT_EQ(liveRows(), QStringList({"1::", "2::"}));
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].title, "LOAD AN IMAGE INTO THIS PAGE");
    EXPECT_EQ(window.dialogs[0].filter, "TIFF files (*.tif)|*.tif");
}

TEST_F(SourcesTest, UnreadableFileLeavesThePreviousPicturesWithTheirTitles)
{
    makePage({Qt::red, Qt::green, Qt::blue});
    // The name and the bytes are both kept, since a failed load could go wrong in two ways: by
    // pointing the page to another file or by changing this one.
    const QString previous = page.Temp_Tiff_File();
    const QByteArray before = fixtures::readFile(previous);
    fixtures::writeFile(file("bad.tif"), "II*\0garbage");
    window.answers.push_back(file("bad.tif"));
    ScriptedMessages messages;
    EXPECT_FALSE(sources.Load_Page_Image_File());
    ASSERT_EQ(messages.asked.size(), 1u);
    // This command has its own message and caption, different from those of the insert and append
    // commands.
    EXPECT_EQ(messages.asked[0].prompt, "Not able to load image!");
    EXPECT_EQ(messages.asked[0].caption, "GET NEW PICTURE");
    EXPECT_EQ(messages.asked[0].buttonOption, 48);
    EXPECT_EQ(page.Temp_Tiff_File(), previous);
    EXPECT_EQ(fixtures::readFile(previous), before);
    EXPECT_EQ(window.view.Image(), previous);
    // The titles show that the old rows were kept and not built again from the file, which would
    // have left them empty.
    EXPECT_EQ(liveRows(), QStringList({"1::T1", "2::T2", "3::T3"}));
    EXPECT_FALSE(page.Image_Replaced());
}

TEST_F(SourcesTest, PictureOnlyTheFrameworkReadsIsStoredAsARealTiffPage)
{
    makePage({Qt::red});
    fixtures::solid(Qt::green).save(file("green.ppm"), "PPM");  // not a format of the imaging layer
    window.answers.push_back(file("green.ppm"));
    EXPECT_TRUE(sources.Load_Page_Image_File());
    // The page file must be a TIFF even when the chosen file is not, so the picture is converted
    // and not just copied.
    EXPECT_EQ(imaging::fileTypeOf(page.Temp_Tiff_File()), imaging::FileType::Tiff);
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Green}));
    EXPECT_TRUE(page.Image_Replaced());
}

TEST_F(SourcesTest, LoadDialogOpensAtTheDefaultFolderWhenTheLastOneIsInsideTheProgramFolder)
{
    makePage({Qt::red});
    // The temp folder lies inside the program folder, where users should not keep pictures, so the
    // dialog must not open there even though it was the last folder used.
    gstrDir_Path = gstrAppPath + "/VorliqueTemp/";
    EXPECT_FALSE(sources.Load_Page_Image_File());  // cancelled: nothing changes
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].folder, Default_Dir_Path());
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({Red}));
}

TEST_F(NewPage, LoadedImageIsThePagesFirstPicture)
{
    const QString tiff = file("two.tif");
    fixtures::writeTiff(tiff, {{.color = Qt::white}, {.color = Qt::black}});
    window.answers.push_back(tiff);
    EXPECT_TRUE(sources.Load_Page_Image_File());
    // Loading ends the new page state just as a first picture does. If it did not, the append
    // below would start the page again and lose the white and black pictures.
    EXPECT_FALSE(page.No_Picture_Yet());  // a later source adds to these pictures
    fixtures::solid(Qt::cyan).save(file("c.png"), "PNG");
    window.answers.push_back(file("c.png"));
    sources.mnuAppendPicture_Click();
    sources.mnuLoadPicture_Click();
    EXPECT_EQ(coloursOf(page.Temp_Tiff_File()), QStringList({White, Black, Cyan}));
}
