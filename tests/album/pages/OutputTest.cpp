// Printing a page's pictures into a PDF (checked with poppler's tools) and saving pages and
// pictures to disk from the album window.

#include <cerrno>

#include <dlfcn.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "AlbumWindowFixture.h"
#include "platform/imaging/TiffFixtures.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureOutput.h"
#include "album/pictures/frm_Dlg_SavePictureOptions.h"
#include "mainwin/CommonDialog.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/Modal.h"

namespace {

// Waits up to two minutes and returns the standard output only. A program that cannot be started
// fails the test but lets it go on with an empty string, which pdfPages turns into -1.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's line, such as "Pages:          2": the six characters of the
// label are cut, the rest is trimmed and gives 2. The result is -1 when there is no such line, as
// for a PDF that was never written.
int pdfPages(const QString& pdf)
{
    const QString info = run("pdfinfo", {pdf});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A PDF page rendered at `dpi`.
QImage pdfPage(const QString& pdf, int page, int dpi = 20)
{
    // With -singlefile the tool writes exactly prefix.png, without a page number in the name. Each
    // call for the same PDF overwrites that file, which does no harm because the image is loaded
    // before returning. If rendering failed, the image is null.
    const QString prefix = pdf + QStringLiteral(".page");
    run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                     "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

int qSaturation(QRgb rgb) { return QColor(rgb).saturation(); }

// Red, green or blue: the colour's strongest part (rendering and JPEG move each part a little).
QString hueOf(QRgb rgb)
{
    // The strongest part must lead both others by more than 64. (200, 100, 90) is red, since 200
    // is above 164 and 154, while (200, 150, 0) gives "?", as do white, grey and black.
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    return r > g + 64 && r > b + 64 ? "red" : g > r + 64 && g > b + 64 ? "green" : b > r + 64 && b > g + 64 ? "blue" : "?";
}

// The box of the page's coloured (not white) pixels.
QRect inkBox(const QImage& page)
{
    // The box starts null and grows by one pixel at a time, so a blank page returns an empty box.
    // The saturation test catches pale colours that the grey test would take for white: (255, 255,
    // 200) has a grey value of 246 but a saturation of 55.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 240 || qSaturation(page.pixel(x, y)) > 40)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The first image of the PDF as pdfimages lists it: width, height, x-ppi.
struct PdfImage {
    // All zeros mean that no image was found.
    int width = 0, height = 0, ppi = 0;
};
PdfImage pdfImage(const QString& pdf)
{
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n');
    // The list begins with two heading lines, so the first image is on the third. Columns 3, 4 and
    // 12, counted from 0, hold the width, the height and the horizontal resolution. value() gives
    // an empty string for a missing column, which becomes 0.
    if (lines.size() < 3)
        return {};
    const QStringList f = lines[2].simplified().split(' ');
    return {f.value(3).toInt(), f.value(4).toInt(), f.value(12).toInt()};
}

// A file that is missing or cannot be read gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the file dialogs with these choices (path, filter index) and records the titles.
class FileAnswers {
public:
    // The answerer keeps a pointer to this object, so the object has to stay where it is until its
    // destructor takes the answerer away again. There is one answerer for the whole program, so a
    // test makes only one of these at a time.
    explicit FileAnswers(std::vector<CommonDialog::Choice> answers) : m_answers(std::move(answers))
    {
        CommonDialog::setAnswerer([this](const CommonDialog::Request& r) -> std::optional<CommonDialog::Choice> {
            // The title is noted before an answer is looked for, so titles also counts the dialogs
            // that are cancelled. When the answers run out, each further dialog counts as
            // cancelled.
            titles << r.title;
            if (m_answers.empty())
                return std::nullopt;
            CommonDialog::Choice c = m_answers.front();
            m_answers.erase(m_answers.begin());
            return c;
        });
    }
    ~FileAnswers() { CommonDialog::setAnswerer({}); }
    QStringList titles;

private:
    std::vector<CommonDialog::Choice> m_answers;
};

}  // namespace

class OutputTest : public AlbumWindowTest {
protected:
    void TearDown() override
    {
        // The function set by printInto holds a pointer to this fixture, so it must be gone before
        // the next test runs with another one.
        Set_Printer_Answerer({});
        AlbumWindowTest::TearDown();
    }

    // Prints go into `pdf`; the dialog's range and copies are set as given (0 keeps them).
    void printInto(const QString& pdf, int from = 0, int to = 0, int copies = 0)
    {
        // The arguments are copied into the function, because it runs only when something is
        // printed, long after printInto has returned.
        Set_Printer_Answerer([=, this](QPrinter& printer, int count) {
            // Noted before the printer is changed, so it shows what the window offered: "3:1-3"
            // stands for three pictures with the range 1 to 3.
            offered << QStringLiteral("%1:%2-%3").arg(count).arg(printer.fromPage()).arg(printer.toPage());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            if (from > 0)
                printer.setFromTo(from, to);
            if (copies > 0)
                printer.setCopyCount(copies);
            return true;
        });
    }

    // Makes an album of one page with the given number of pictures. The result may be null, so
    // each test asserts it before use.
    Frm_Pictures_Tif* openPage(int pictures)
    {
        makeAlbum({{"000001", "Beach", "", "", pictures}});
        return openWindow();
    }

    // Covers x 10 to 29 and y 8 to 21 of the 40 by 30 picture, and so its centre. The colour found
    // there tells whether the mark was drawn: blue with it, the picture's own colour without it.
    static imaging::AnnotationMark blueBlock()
    {
        imaging::AnnotationMark m;
        m.kind = imaging::MarkKind::FilledRectangle;
        m.rect = QRect(10, 8, 20, 14);
        m.color = Qt::blue;
        return m;
    }

    QStringList offered;
};

TEST_F(OutputTest, ARangeOfThePagePrintsEachPictureOnItsOwnPageOnceForEachCopy)
{
    Frm_Pictures_Tif* w = openPage(3);
    ASSERT_NE(w, nullptr);
    const QString pdf = temp.path("range.pdf");
    // The range 2 to 2 holds one picture, and two copies of it make the two pages expected below.
    printInto(pdf, 2, 2, 2);

    clickPage(w, "kvx_print2");

    EXPECT_EQ(offered, QStringList({"3:1-3"}));
    ASSERT_EQ(pdfPages(pdf), 2);
    for (int page : {1, 2}) {
        const QImage rendered = pdfPage(pdf, page);
        ASSERT_FALSE(rendered.isNull());
        // At 20 dpi an A4 page is about 165 pixels wide, which gives 8.25 inches. The tolerance of
        // 0.05 allows for rounding to a whole pixel.
        EXPECT_NEAR(rendered.width() / 20.0, 8.27, 0.05);  // A4
        const QRect ink = inkBox(rendered);
        EXPECT_EQ(hueOf(rendered.pixel(ink.center())), "green") << page;  // picture 2
    }
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(OutputTest, APrintThatIsCancelledOrOfANewPagePrintsNothing)
{
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    const QString pdf = temp.path("none.pdf");
    Set_Printer_Answerer([](QPrinter&, int) { return false; });
    w->Run_Menu_Command(w->Actions().mnuPrintPage);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // The answerer now accepts and records, so an empty list at the end proves that neither
    // command got as far as asking for a printer.
    printInto(pdf);
    clickPage(w, "Add3");
    w->Run_Menu_Command(w->Actions().mnuPrintPage);
    w->Run_Menu_Command(w->Actions().mnuPrintThisPicture);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

struct FormatCase {
    const char* item;
    // The number kept in the window's settings and in the album for this menu item.
    short format;
    int ppi;          // of the picture on the page (the fixture's are 96 dpi); 0: fitted, far below
    bool centred;
};

class PrintFormats : public OutputTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PrintFormats, PlaceTheShownPictureOnThePage)
{
    const FormatCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(1);
    ASSERT_NE(w, nullptr);
    const QString pdf = temp.path("format.pdf");
    printInto(pdf);

    w->Run_Menu_Command(menuItem(w, c.item));
    // The choice has to reach three places: the settings in use, the album's property row and the
    // tick in the menu.
    EXPECT_EQ(w->Session().Settings().printFormat, c.format);
    EXPECT_EQ(album().Scalar("SELECT value_long FROM Application_Property WHERE property_name = 'Print_Format'").toInt(),
              c.format);
    EXPECT_TRUE(menuItem(w, c.item)->isChecked());
    clickPicture(w, "kvx_print2");

    ASSERT_EQ(pdfPages(pdf), 1);
    const PdfImage image = pdfImage(pdf);
    EXPECT_EQ(QSize(image.width, image.height), QSize(40, 30));
    // The resolution tells the printed size. The 40 pixels take a thirtieth of an inch at 1200 and
    // about 0.42 inch at 96. Fitted across an A4 page 8.27 inches wide they come to about 5 per
    // inch, hence the limit of 10.
    if (c.ppi > 0)
        EXPECT_NEAR(image.ppi, c.ppi, 1);
    else
        EXPECT_LT(image.ppi, 10);
    // Rendered at 72 dpi, because at 20 the picture printed at 1200 per inch would be less than
    // one pixel wide. The limit of 72 below is therefore one inch from the edge.
    const QImage page = pdfPage(pdf, 1, 72);
    const QRect ink = inkBox(page);
    ASSERT_FALSE(ink.isEmpty());
    if (c.centred) {
        EXPECT_NEAR(ink.center().x(), page.width() / 2, 2);
        EXPECT_NEAR(ink.center().y(), page.height() / 2, 2);
    } else {
        EXPECT_LT(ink.left(), 72);  // at the printable area's top left
        EXPECT_LT(ink.top(), 72);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFormats,
                         ::testing::Values(FormatCase{"mnuPrintPixel", 0, 1200, false},
                                           FormatCase{"mnuPrintInch", 1, 96, false},
                                           FormatCase{"mnuPrintFit", 2, 0, true}));

struct AnnotationCase {
    bool printOption;  // "Print With Annotations" ticked
    int answer;        // to "Do you want to print with visible annotations?"
    bool asked;
    bool printed;      // the mark is on the paper
};

class PrintAnnotations : public OutputTest, public ::testing::WithParamInterface<AnnotationCase> {};

TEST_P(PrintAnnotations, AreAskedForOnlyWhenTheOptionPrintsThem)
{
    const AnnotationCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    // The menu command flips the option, so it is run only when the present state differs from the
    // one wanted.
    if (w->Controls().ImgAdmin1->PrintAnnotations() != c.printOption)
        w->Run_Menu_Command(w->Actions().mnuPrintWithAnno);
    EXPECT_EQ(w->Actions().mnuPrintWithAnno->isChecked(), c.printOption);
    EXPECT_EQ(w->Session().Settings().printAnnotation, c.printOption ? "true" : "false");
    w->Controls().ImgEdit1->AddMark(blueBlock());
    const QString pdf = temp.path("marks.pdf");
    printInto(pdf);
    // Queued in each case, also where no question is expected. With the option off, a waiting Yes
    // must change nothing.
    messages.then(c.answer);

    w->Run_Menu_Command(w->Actions().mnuPrintThisPicture);

    EXPECT_EQ(messages.prompts(),
              c.asked ? QStringList({"Do you want to print with visible annotations?"}) : QStringList());
    const QImage page = pdfPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    // The mark covers the middle of the red first picture, so the colour there shows whether it
    // was printed.
    EXPECT_EQ(hueOf(page.pixel(inkBox(page).center())), c.printed ? "blue" : "red");
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 1);  // the view keeps its mark
}

// The third case shows that an answer of 0 prints without the marks, just as No does. The last
// shows that the option alone decides whether the question is asked.
INSTANTIATE_TEST_SUITE_P(Cases, PrintAnnotations,
                         ::testing::Values(AnnotationCase{true, msgbox::Yes, true, true},
                                           AnnotationCase{true, msgbox::No, true, false},
                                           AnnotationCase{true, 0, true, false},
                                           AnnotationCase{false, msgbox::Yes, false, false}));

TEST_F(OutputTest, ThePrintOptionsAreKeptInTheAlbum)
{
    Frm_Pictures_Tif* w = openPage(1);
    ASSERT_NE(w, nullptr);
    w->Run_Menu_Command(w->Actions().mnuPrintInch);
    // One run turns the option off, so a new album starts with it on.
    w->Run_Menu_Command(w->Actions().mnuPrintWithAnno);
    // The print formats exclude each other: choosing one takes the tick from the other.
    EXPECT_FALSE(w->Actions().mnuPrintFit->isChecked());
    EXPECT_EQ(album().Scalar("SELECT value_string FROM Application_Property WHERE property_name = 'Print_Annotation'")
                  .toString(),
              "false");
    EXPECT_FALSE(w->Controls().ImgAdmin1->PrintAnnotations());
}

// ---- Printing through the print dialog itself --------------------------------------------------

struct DialogPrintCase {
    const char* item;
    const char* title;
    int pages;  // in the PDF
};

class PrintDialogTest : public OutputTest, public ::testing::WithParamInterface<DialogPrintCase> {};

// The real print dialog: it lists the system's printers and a print to a PDF file, starts on the
// file when there is no printer, and prints the pictures with their marks into the file chosen.
TEST_P(PrintDialogTest, OffersEveryPrinterAndAFileAndPrintsIntoTheFile)
{
    const DialogPrintCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    w->Controls().ImgEdit1->AddMark(blueBlock());
    const QString pdf = temp.path("dialog.pdf");
    messages.then(msgbox::Yes);  // print with the marks
    QStringList listed;
    QString title, startedOn;
    // Has to be set up before the menu item is triggered, because trigger() returns only after the
    // dialog has been closed.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // "printers" and "filename" are object names inside Qt's own dialog, so this test depends
        // on how that dialog is built.
        auto* printers = dialog->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        // Entries without text, such as separators, are left out, so that the list can be compared
        // with the names of the printers.
        for (int i = 0; i < printers->count(); ++i)
            if (!printers->itemText(i).isEmpty())
                listed << printers->itemText(i);
        startedOn = printers->currentText();
        printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
        dialog->findChild<QLineEdit*>("filename")->setText(pdf);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });

    menuItem(w, c.item)->trigger();

    EXPECT_EQ(title, c.title);
    // The system's printers come first and the file entry last. On a machine without printers the
    // file entry is the only one and must already be chosen.
    EXPECT_EQ(listed, QPrinterInfo::availablePrinterNames() + QStringList{"Print to File (PDF)"});
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(startedOn, "Print to File (PDF)");
    }
    ASSERT_EQ(pdfPages(pdf), c.pages);
    const QImage first = pdfPage(pdf, 1, 72);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(hueOf(first.pixel(inkBox(first).center())), "blue");  // the mark over the red picture
    // Only the first picture was given a mark, so the second page has to show its plain green.
    if (c.pages == 2) {
        const QImage second = pdfPage(pdf, 2, 72);
        EXPECT_EQ(hueOf(second.pixel(inkBox(second).center())), "green");
    }
    // A working file left beside the PDF under a hidden name would show up here.
    EXPECT_EQ(QDir(temp.path()).entryList({".dialog.pdf*"}, QDir::Files | QDir::Hidden), QStringList());
    QStringList failures;
    // The question about the marks is also in this list and is expected, so only messages with
    // buttonOption 48 are gathered.
    for (const auto& r : messages.asked)
        if (r.buttonOption == 48)
            failures << r.prompt;
    EXPECT_EQ(failures, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogTest,
                         ::testing::Values(DialogPrintCase{"mnuPrintPage", "PRINT THE PICTURES IN THIS PAGE", 2},
                                           DialogPrintCase{"mnuPrintThisPicture", "PRINTING PICTURE", 1}));

struct NoPrinterCase {
    const char* item;
    const char* message;
};

class NoPrinter : public OutputTest, public ::testing::WithParamInterface<NoPrinterCase> {};

// The dialog closed on neither a printer nor a file: the message says so, for one picture or more.
TEST_P(NoPrinter, IsToldInTheMessage)
{
    const NoPrinterCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    // Returning true means the dialog was accepted, while the empty file name leaves the print
    // without a target. That is not a cancelled print, which returns false and ends quietly.
    Set_Printer_Answerer([](QPrinter& printer, int) {
        printer.setOutputFileName({});
        return true;
    });

    menuItem(w, c.item)->trigger();

    EXPECT_EQ(messages.prompts(), QStringList{c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoPrinter,
    ::testing::Values(NoPrinterCase{"mnuPrintPage", "The pictures could not be printed: no printer is set up and no file was chosen."},
                      NoPrinterCase{"mnuPrintThisPicture", "The picture could not be printed: no printer is set up and no file was chosen."}));

// ---- Saving ----------------------------------------------------------------------------------

TEST_F(OutputTest, APageSavedAsTiffHoldsItsStoredPicturesUnchanged)
{
    Frm_Pictures_Tif* w = openPage(3);
    ASSERT_NE(w, nullptr);
    // The second picture is shown before saving, so that the checks at the end can prove that
    // saving all three leaves the view where it was.
    emit w->Controls().ImgThumbnail1->Click(2);
    const QString target = temp.path("saved.tif");
    FileAnswers answers({{target, 1}});

    clickPage(w, "DISKS04");

    EXPECT_EQ(answers.titles, QStringList({"SAVE THIS TO DISK"}));
    const QString stored = temp.path("stored.tif");
    ASSERT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff",
                                    album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong(),
                                    stored));
    const imaging::TiffDocument saved(target), page(stored);
    ASSERT_EQ(saved.pageCount(), 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(saved.rawData(p), page.rawData(p)) << p;
    EXPECT_EQ(main().PanelText("Comments"), "Save to disk.");
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 2);
    EXPECT_TRUE(w->Controls().ImgThumbnail1->ThumbSelected(2));
}

struct JpegCase {
    int answer;  // to the burn-in question
    const char* centre;
};

class PictureAsShown : public OutputTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(PictureAsShown, IsSavedAsJpegWithOrWithoutItsMarks)
{
    const JpegCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page) VALUES ('     1', '000001', 1)");
    // The row was added after the window had opened, so the page's details are read again. A
    // picture without a row among them cannot be saved by the original-format command, as a later
    // test shows.
    Populate_pageDetails(w->Page().Details(), album(), "000001");
    w->Controls().ImgEdit1->AddMark(blueBlock());
    const QByteArray pageBytes = bytesOf(w->Page().Temp_Tiff_File());
    const QString target = temp.path("shown.jpg");
    // The index counts from 1 here, and the second type is JPEG. SaveFormatCase counts the same
    // list from 0.
    FileAnswers answers({{target, 2}});
    messages.then(c.answer);

    clickPicture(w, "DISK04");

    EXPECT_EQ(messages.prompts(), QStringList({"Do you want to save visible annotations along with file?"}));
    const QImage saved(target);
    ASSERT_EQ(saved.size(), QSize(40, 30));
    // The point (20, 15) lies inside the mark, so it is blue when the mark was drawn in and the
    // picture's red when it was not.
    EXPECT_EQ(hueOf(saved.pixel(20, 15)), c.centre);
    // The page and the view are as they were: the marks drawn on a copy only.
    EXPECT_EQ(bytesOf(w->Page().Temp_Tiff_File()), pageBytes);
    EXPECT_EQ(w->Controls().ImgEdit1->GetAnnotationMarkCount(), 1);
    // Saving a copy to disk does not count as saving the page, so the view still has its unsaved
    // change.
    EXPECT_TRUE(w->Controls().ImgEdit1->ImageModified());
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureAsShown,
                         ::testing::Values(JpegCase{msgbox::Yes, "blue"}, JpegCase{msgbox::No, "red"}));

TEST_F(OutputTest, APictureSavedInItsOriginalFormatIsTheFileInserted)
{
    Frm_Pictures_Tif* w = openPage(1);
    ASSERT_NE(w, nullptr);
    QImage original(24, 16, QImage::Format_RGB32);
    // Magenta is none of the colours the page's pictures are checked for, so the file cannot be
    // mistaken for the picture shown.
    original.fill(Qt::magenta);
    const QString source = temp.path("beach.jpg");
    ASSERT_TRUE(original.save(source, "JPG"));
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, SourceFile) VALUES "
                     "('     1', '000001', 1, ?)",
                     {source});
    // Puts the file into the row just inserted. LastInsertRowId() has to be read before anything
    // else is inserted.
    Read_File_To_Field(album(), "Pictures_Orignal", "Picture", album().LastInsertRowId(), source);
    Populate_pageDetails(w->Page().Details(), album(), "000001");
    const QString target = temp.path("copy.jpg");
    // A file with other contents already has the target's name, which brings up the question
    // whether to replace it.
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    FileAnswers answers({{target, 1}});
    messages.then(msgbox::Yes);  // replace the earlier file
    bool offeredPresentState = false;
    onNextModal([&](QWidget* modal) {
        auto* options = qobject_cast<frm_Dlg_SavePictureOptions*>(modal);
        ASSERT_NE(options, nullptr);
        // Read before the click below, so it holds the choice the dialog opened with: the first
        // option.
        offeredPresentState = options->Option1[0]->isChecked();
        options->Option1[1]->click();
        options->cmdOk->click();
    });

    w->Run_Menu_Command(w->Actions().mnuSavePictureOrignal);

    EXPECT_TRUE(offeredPresentState);
    EXPECT_EQ(answers.titles, QStringList({"SAVE THIS PICTURE BACK TO DISK"}));
    EXPECT_EQ(messages.prompts(), QStringList({"File exists, do you want to replace it?"}));
    // Equal byte for byte, which a JPEG that had been decoded and saved again would hardly be.
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    // Looks for working or backup files left beside the target after the replacement.
    EXPECT_EQ(QDir(temp.path()).entryList({"copy.jpg.*"}, QDir::Files), QStringList());
}

TEST_F(OutputTest, ACancelledChoiceIsOfferedAgainAndAPictureNotStoredSavesNothing)
{
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, SourceFile) VALUES "
                     "('     1', '000001', 1, '/pics/sun.jpg')");
    Populate_pageDetails(w->Page().Details(), album(), "000001");
    FileAnswers answers({});
    QStringList offeredOptions;
    // Sets up the answer to the next options dialog. It notes whether the second option is already
    // chosen, then chooses it and presses OK or Cancel. ok is captured by value, because the
    // dialog opens after this call has returned.
    const auto answer = [&](bool ok) {
        onNextModal([&, ok](QWidget* modal) {
            auto* options = qobject_cast<frm_Dlg_SavePictureOptions*>(modal);
            ASSERT_NE(options, nullptr);
            offeredOptions << QString::number(options->Option1[1]->isChecked());
            options->Option1[1]->click();
            (ok ? options->cmdOk : options->CmdCancel)->click();
        });
    };
    answer(false);
    w->Run_Menu_Command(w->Actions().mnuSavePictureOrignal);
    answer(true);
    w->Run_Menu_Command(w->Actions().mnuSavePictureOrignal);  // OK; the file dialog is cancelled
    answer(false);
    w->Run_Menu_Command(w->Actions().mnuSavePictureOrignal);
    // The first dialog opens on the first option. Its choice is cancelled, yet the second dialog
    // opens with it. The OK there clears it, although the file dialog that follows is cancelled,
    // and the third opens on the first option again.
    EXPECT_EQ(offeredOptions, QStringList({"0", "1", "0"}));
    // Only the run ended with OK got as far as the file dialog, hence a single title.
    EXPECT_EQ(answers.titles, QStringList({"SAVE THIS PICTURE BACK TO DISK"}));

    emit w->Controls().ImgThumbnail1->Click(2);  // no row of its own: nothing happens
    w->Run_Menu_Command(w->Actions().mnuSavePictureOrignal);
    EXPECT_EQ(answers.titles.size(), 1);
}

// ---- The format and name of a saved file, through the real file dialog -------------------------

struct SaveFormatCase {
    const char* item;
    int filter;          // picked in the dialog's list of file types, from 0
    const char* typed;   // the name typed
    const char* written; // the file that must hold it
    const char* magic;   // its first bytes, in hex
    bool replaces;       // a file with its own permissions is there already
};

class SaveFormat : public OutputTest, public ::testing::WithParamInterface<SaveFormatCase> {};

TEST_P(SaveFormat, NameAndTypeAgreeAndTheReplacedFilesPermissionsAreKept)
{
    const SaveFormatCase c = GetParam();
    Frm_Pictures_Tif* w = openPage(2);
    ASSERT_NE(w, nullptr);
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page) VALUES ('     1', '000001', 1)");
    Populate_pageDetails(w->Page().Details(), album(), "000001");
    const QString target = temp.path(c.written);
    // Owner reads and writes, others read and the group gets nothing. Common defaults for new
    // files do not give this mix, so finding it afterwards means it was carried over from the
    // replaced file.
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    // permissions() also reports the bits for the current user, which are not part of the file's
    // mode, so they are masked out before comparing.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;
    if (c.replaces) {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        ASSERT_TRUE(QFile::setPermissions(target, kept));
        messages.then(msgbox::Yes);  // replace it
    }
    onNextModal([&](QWidget* modal) {
        auto* types = modal->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(c.filter);
        // QComboBox sends activated() only when a user picks an entry, not when setCurrentIndex()
        // is called, so it is sent by hand to make the dialog take up the type.
        emit types->activated(c.filter);
        modal->findChild<QLineEdit*>("fileNameEdit")->setText(temp.path(c.typed));
        // Called by name because modal is a plain QWidget pointer, which has no accept() of its
        // own.
        QMetaObject::invokeMethod(modal, "accept");
    });

    menuItem(w, c.item)->trigger();

    // Two hex digits stand for one byte: for "ffd8ff" the first three bytes of the file are
    // compared. This checks the real format, whatever the name says.
    EXPECT_EQ(bytesOf(target).left(int(qstrlen(c.magic)) / 2).toHex(), QByteArray(c.magic));
    if (c.replaces) {
        EXPECT_EQ(QFileInfo(target).permissions() & modeBits, kept);
    }
    // No working file may stay behind, whether the target was new or replaced.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
    EXPECT_EQ(messages.prompts(), c.replaces ? QStringList{"File exists, do you want to replace it?"} : QStringList());
}

// For the picture command type 0 is BMP and type 1 is JPEG. "shown" with type 1 becomes shown.jpg,
// while "named.bmp" with type 1 keeps its name and is written as a BMP.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFormat,
    ::testing::Values(SaveFormatCase{"mnuSaveAs", 0, "page", "page.tif", "49492a00", false},
                      SaveFormatCase{"mnuSaveAs", 0, "kept.tif", "kept.tif", "49492a00", true},
                      SaveFormatCase{"mnuSavePictureOrignal", 0, "shown", "shown.bmp", "424d", false},
                      SaveFormatCase{"mnuSavePictureOrignal", 1, "shown", "shown.jpg", "ffd8ff", false},
                      SaveFormatCase{"mnuSavePictureOrignal", 1, "kept.jpg", "kept.jpg", "ffd8ff", true},
                      // A name with the other type's extension is saved as that type; a name with
                      // any other extension gets the chosen type's added.
                      SaveFormatCase{"mnuSavePictureOrignal", 1, "named.bmp", "named.bmp", "424d", false},
                      SaveFormatCase{"mnuSavePictureOrignal", 0, "named.jpeg", "named.jpeg", "ffd8ff", false},
                      SaveFormatCase{"mnuSavePictureOrignal", 1, "x.png", "x.png.jpg", "ffd8ff", false},
                      SaveFormatCase{"mnuSavePictureOrignal", 0, "x.png", "x.png.bmp", "424d", false},
                      SaveFormatCase{"mnuSaveAs", 0, "page.png", "page.png.tif", "49492a00", false}));

// ---- Saves that fail -----------------------------------------------------------------------------

enum class Target { MissingFolder, FolderIsAFile, LockedFolder, FullDisk, NearlyFullDisk };

// The target is the kind of folder saved into, and the message is the whole text expected, with %1
// for the full path of the file.
struct FailCase {
    const char* command;  // a menu item, or a Toolbar1 key
    Target target;
    const char* extension;
    const char* message;  // %1 the file
};

class FailedSave : public OutputTest, public ::testing::WithParamInterface<FailCase> {};

// Each save and print into a file tells in one message which file failed and why, and leaves
// nothing behind. A locked folder and a full disk come from a preloaded library that fails file
// creation or writing there, as they fail for every user, root included.
TEST_P(FailedSave, SaysWhichFileAndWhyAndLeavesNothingBehind)
{
    const FailCase c = GetParam();
    const bool needsLibrary = c.target == Target::LockedFolder || c.target == Target::FullDisk || c.target == Target::NearlyFullDisk;
    // LD_PRELOAD is read only when a program starts, so the test runs itself again in a child
    // process with the library loaded. In the child the symbol is found, this block is skipped and
    // the test itself is carried out.
    if (needsLibrary && !dlsym(RTLD_DEFAULT, "vq_write_failure_loaded")) {
        const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", VQ_WRITE_FAILURE_SHIM);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(me->test_suite_name(), me->name())});
        ASSERT_TRUE(child.waitForFinished(240000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // An exit code of 0 alone is not enough, because a filter that matches no test also ends
        // with 0.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
        return;
    }
    makeAlbum({{"000001", "Beach", "", "", 1}});
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES ('000001', 1, 'Notes.txt', 'notes')");
    if (c.target == Target::NearlyFullDisk) {
        // A picture that does not compress: its file takes far more than the room left.
        const QImage noisy = fixtures::noise({120, 100}, 3);
        // The page's picture is replaced before the window opens, so the window works with the
        // noisy one. In three-byte colour its 120 by 100 points are 36000 bytes, far above the
        // limit of 8192 set below.
        imaging::PageTiffWriter writer(temp.path("noisy.tif"));
        writer.addImage(noisy);
        writer.commit();
        Read_File_To_Field(album(), "Pictures", "Picture_Tiff",
                           album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong(), temp.path("noisy.tif"));
    }
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page) VALUES ('     1', '000001', 1)");
    Populate_pageDetails(w->Page().Details(), album(), "000001");

    QString folder;
    switch (c.target) {
    case Target::MissingFolder: folder = temp.path("missing"); break;
    case Target::FolderIsAFile:
        folder = temp.path("plain");
        // An empty file takes the folder's name. The message expected is the same as for a folder
        // that does not exist.
        ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
        break;
    case Target::LockedFolder:
        folder = temp.path("locked");
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        // The value is the error number that opening a file there will report. EACCES goes with
        // the message about permission, ENOSPC below with the one about the full disk.
        qputenv("VQ_FAIL_OPEN", QByteArray::number(EACCES));
        break;
    case Target::FullDisk:
        folder = temp.path("full");
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("VQ_FAIL_WRITE", QByteArray::number(ENOSPC));
        break;
    case Target::NearlyFullDisk:  // room for a page of data, not for the file
        folder = temp.path("nearly");
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("VQ_FAIL_WRITE", QByteArray::number(ENOSPC));
        // Writing begins well and fails further on, so this case also checks that a partly written
        // file is removed.
        qputenv("VQ_FAIL_WRITE_PAST", "8192");
        break;
    }
    // Limits the failures to this folder, so the album and the other temporary files can still be
    // written. It is set only once everything needed has been prepared.
    qputenv("VQ_FAIL_FOLDER", QFile::encodeName(folder));
    const QString target = folder + "/saved." + c.extension;
    // Both ways to the target are prepared: saves take it from the file dialog, prints from the
    // printer. A case uses whichever its command needs.
    FileAnswers answers({{target, QString(c.extension) == "jpg" ? 2 : 1}});
    printInto(target);

    // Menu items are told from toolbar keys by their prefix: "mnuSaveAs" is triggered,
    // "WriteUpExtractName" is clicked.
    if (QString(c.command).startsWith("mnu"))
        menuItem(w, c.command)->trigger();
    else
        clickPage(w, c.command);

    // Taken back before the checks, so that no later file work in this process is made to fail.
    qunsetenv("VQ_FAIL_FOLDER");
    qunsetenv("VQ_FAIL_OPEN");
    qunsetenv("VQ_FAIL_WRITE");
    qunsetenv("VQ_FAIL_WRITE_PAST");
    EXPECT_EQ(messages.prompts(), QStringList{QString(c.message).arg(target)}) << messages.prompts().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // The check is for folders that exist as such; the missing one and the plain file are passed
    // over. Hidden entries count too, so a working file with a dot name would be found.
    if (QFileInfo(folder).isDir()) {
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// The %1 is filled in by the test with the target's path, which is known only once the temporary
// folder exists.
const char* const kNoFolder = "The file could not be written:\n%1\n\nThe folder does not exist.";
const char* const kLocked = "The file could not be written:\n%1\n\nThere is no permission to write there.";
const char* const kFull = "The file could not be written:\n%1\n\nThe disk is full.";

// The prints have a first line of their own but give the same reasons as the saves.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSave,
    ::testing::Values(
        FailCase{"mnuSaveAs", Target::MissingFolder, "tif", kNoFolder},
        FailCase{"mnuSaveAs", Target::LockedFolder, "tif", kLocked},
        FailCase{"mnuSaveAs", Target::FullDisk, "tif", kFull},
        FailCase{"mnuSaveAs", Target::NearlyFullDisk, "tif", kFull},
        FailCase{"mnuSavePictureOrignal", Target::FolderIsAFile, "jpg", kNoFolder},
        FailCase{"mnuSavePictureOrignal", Target::LockedFolder, "jpg", kLocked},
        FailCase{"mnuSavePictureOrignal", Target::FullDisk, "jpg", kFull},
        FailCase{"WriteUpExtractName", Target::MissingFolder, "txt", kNoFolder},
        FailCase{"WriteUpExtractName", Target::FullDisk, "txt", kFull},
        FailCase{"mnuPrintThisPicture", Target::FolderIsAFile, "pdf",
                 "The picture could not be printed into the file:\n%1\n\nThe folder does not exist."},
        FailCase{"mnuPrintThisPicture", Target::FullDisk, "pdf",
                 "The picture could not be printed into the file:\n%1\n\nThe disk is full."}));
