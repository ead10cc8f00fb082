// Scanners through SANE's own `test` backend: listing, choosing, scanning into a file with the
// progress dialog, cancelling, and a scanner that stops answering during the scan.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/scan/ImageScan.h"
#include "platform/scan/Sane.h"
#include "platform/scan/ScanError.h"
#include "support/Modal.h"
#include "support/SaneTestBackend.h"
#include "support/TempDir.h"

using scan::ImageScan;
using scan::ScanError;

namespace {

QStringList names(const QList<scan::ScannerInfo>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << s.name;
    return out;
}

// Scans into `path` and returns the kind of failure, or nullopt when the scan was written.
std::optional<ScanError::Kind> scanInto(ImageScan& scanner, const QString& path, int fileType)
{
    scanner.SetImage(path);
    scanner.SetFileType(fileType);
    // Only a ScanError becomes a return value; another exception would still fail the calling
    // test.
    try {
        scanner.OpenScanner();
        scanner.StartScan();
        return std::nullopt;
    } catch (const ScanError& e) {
        return e.kind();
    }
}

void clickButton(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    // ASSERT_NE needs a void function and leaves only this helper, before a null button could be
    // clicked.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

TEST(Sane, ListsTheDevicesOfTheTestBackend)
{
    SaneTestBackend backend("number_of_devices 2\n");
    EXPECT_EQ(names(scan::listScanners()), QStringList({"test:0", "test:1"}));
    // A name that is still listed is kept even when it is not the first.
    EXPECT_EQ(scan::resolveScanner("test:1"), "test:1");
    // A kept scanner that is gone gives way to the first one SANE lists.
    EXPECT_EQ(scan::resolveScanner("genesys:libusb:001:004"), "test:0");
}

TEST(Sane, WithoutAnyScannerTheListIsEmptyAndOpeningFails)
{
    SaneTestBackend backend("", /*withTestBackend*/ false);
    // Finding no scanner is an empty list here, not an error; it becomes a ScanError only when one
    // is to be opened.
    EXPECT_TRUE(scan::listScanners().isEmpty());
    ImageScan scanner;
    try {
        scanner.OpenScanner();
        FAIL() << "opened a scanner that is not there";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.kind(), ScanError::Kind::NoScanner);
    }
}

// One scan and what it must give: conf configures the test backend, fileType goes to SetFileType,
// and centre is the colour expected in the middle of the picture.
struct ScanCase {
    // Also ends the test's name, so it must be unique and hold only characters GoogleTest allows
    // there.
    const char* name;
    const char* conf;
    int fileType;
    // Used as the file's extension too, so it has to agree with fileType.
    const char* format;  // Qt's name of the written file's format
    QColor centre;
};

class ScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCases, WritesThePictureAndReportsItDoneBeforeReturning)
{
    const ScanCase& c = GetParam();
    SaneTestBackend backend(c.conf);
    TempDir dir;
    ImageScan scanner;
    // The spy has to be connected before the scan, as the signal comes while StartScan is still
    // running.
    QSignalSpy done(&scanner, &ImageScan::ScanDone);
    const QString path = dir.path(QStringLiteral("ScanPic1.") + c.format);
    ASSERT_EQ(scanInto(scanner, path, c.fileType), std::nullopt);
    EXPECT_EQ(done.count(), 1);  // already emitted when StartScan returned
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(4);
    // Each of these three checks bites for one file type and holds at once for the others. The
    // first bytes are read because the extension comes from the test itself and proves nothing
    // about the format written.
    EXPECT_TRUE(c.fileType != 6 || head.startsWith("\xFF\xD8")) << "not a JPEG";
    EXPECT_TRUE(c.fileType != 3 || head.startsWith("BM")) << "not a BMP";
    EXPECT_TRUE(c.fileType != 1 || head.startsWith("II") || head.startsWith("MM")) << "not a TIFF";
    file.close();
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    // 80 by 100 mm at 150 dots per inch
    EXPECT_NEAR(image.width(), 472, 2);
    // 100 mm / 25.4 x 150 is 590.6 and 80 mm comes to 472.4, so two pixels of play cover rounding
    // either way.
    EXPECT_NEAR(image.height(), 590, 2);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // Eight levels of play per channel leave room for JPEG, which does not keep colours exactly.
    EXPECT_NEAR(centre.red(), c.centre.red(), 8);
    EXPECT_NEAR(centre.green(), c.centre.green(), 8);
    EXPECT_NEAR(centre.blue(), c.centre.blue(), 8);
}

// The last three cases vary how the samples arrive: sixteen bits, one bit, or a separate pass for
// each colour. All must end as the same white; with three passes, a colour that got lost would
// leave its channel dark.
INSTANTIATE_TEST_SUITE_P(
    Sane, ScanCases,
    ::testing::Values(ScanCase{"BlackJpeg", "test-picture \"Solid black\"\n", 6, "jpg", Qt::black},
                      ScanCase{"WhiteBmp", "test-picture \"Solid white\"\n", 3, "bmp", Qt::white},
                      ScanCase{"WhiteTiff", "test-picture \"Solid white\"\n", 1, "tif", Qt::white},
                      ScanCase{"SixteenBits", "test-picture \"Solid white\"\ndepth 16\n", 6, "jpg", Qt::white},
                      ScanCase{"ThreePasses", "test-picture \"Solid white\"\nthree-pass true\n", 3, "bmp", Qt::white},
                      ScanCase{"OneBit", "test-picture \"Solid white\"\ndepth 1\n", 3, "bmp", Qt::white}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sane, ScannerThatStopsAnsweringFailsAsLostAndWritesNothing)
{
    // The error status comes from reading, so the scanner opens and starts normally and fails only
    // once data is asked for. That is why Lost is expected and not CannotStart.
    SaneTestBackend backend("read-status-code \"SANE_STATUS_IO_ERROR\"\n");
    TempDir dir;
    ImageScan scanner;
    QSignalSpy done(&scanner, &ImageScan::ScanDone);
    const QString path = dir.path("ScanPic1.jpg");
    EXPECT_EQ(scanInto(scanner, path, 6), ScanError::Kind::Lost);
    // A failed scan must leave neither a file nor a signal, or a caller would take up a picture
    // that is not there.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(done.count(), 0);
}

TEST(Sane, CancelInTheProgressDialogEndsTheScanWithoutAFile)
{
    // Slow reads of small pieces keep the scan running long enough to be cancelled.
    SaneTestBackend backend("read-limit true\nread-limit-size 256\nread-delay true\nread-delay-duration 200000\n");
    TempDir dir;
    ImageScan scanner;
    QSignalSpy done(&scanner, &ImageScan::ScanDone);
    QString dialogName;
    // Set before the scan, because scanInto does not return until the scan has ended and the
    // dialog is up only in between.
    onNextModal([&](QWidget* dialog) {
        dialogName = dialog->objectName();
        // The click is put off so that this callback returns first and Cancel arrives with the
        // dialog running. With the dialog as the timer's context, the click is dropped if the
        // dialog has gone by then.
        QTimer::singleShot(20, dialog, [dialog]() { clickButton(dialog, "cmdCancel"); });
    });
    const QString path = dir.path("ScanPic1.jpg");
    EXPECT_EQ(scanInto(scanner, path, 6), ScanError::Kind::Cancelled);
    EXPECT_EQ(dialogName, "ScanProgress");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(done.count(), 0);
}

TEST(Sane, UnknownFileTypeIsRefusedBeforeScanning)
{
    SaneTestBackend backend;
    TempDir dir;
    ImageScan scanner;
    // 8 is none of the types scanned above; the refusal comes as CannotStart through the same path
    // as other scan errors.
    EXPECT_EQ(scanInto(scanner, dir.path("ScanPic1.gif"), 8), ScanError::Kind::CannotStart);
}

TEST(Sane, SelectionDialogKeepsTheChosenScannerOnlyAfterOK)
{
    SaneTestBackend backend("number_of_devices 3\n");
    ImageScan scanner;
    scanner.SetScannerName("test:1");
    // -1 is no possible count, and as a row it means no selection, so a callback that never ran
    // cannot pass.
    int rows = -1, current = -1;
    // The callback may hold these locals by reference, as it runs while ShowSelectScanner is
    // waiting on the dialog.
    onNextModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("lstScanners");
        rows = list->count();
        current = list->currentRow();
        list->setCurrentRow(2);
        clickButton(dialog, "cmdOK");
    });
    EXPECT_TRUE(scanner.ShowSelectScanner());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(current, 1);  // opens on the kept scanner
    // Devices count from 0, so row 2 of the three is test:2.
    EXPECT_EQ(scanner.ScannerName(), "test:2");

    // The second round picks another row and cancels: the choice confirmed before must stand, not
    // the row last highlighted.
    onNextModal([&](QWidget* dialog) {
        dialog->findChild<QListWidget*>("lstScanners")->setCurrentRow(0);
        clickButton(dialog, "cmdCancel");
    });
    EXPECT_FALSE(scanner.ShowSelectScanner());
    EXPECT_EQ(scanner.ScannerName(), "test:2");
}
