/*
 * Saves the page, the shown picture or a picture's stored source to disk, and prints pictures to a
 * printer or a PDF file. The saves and the PDF print write through platform::saveWhole, whose
 * empty result means success and whose text otherwise goes into the message. For a print, the
 * printer is set up first by Choose_Printer or Use_Last_Printer; Print_Pictures then looks after
 * the target, progress and messages, and Draw_Pictures draws the pages. The last printer and the
 * last cancelled save option are kept for the whole run, shared by all PictureOutput objects.
 */
#include "album/pictures/PictureOutput.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtDebug>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/frm_Dlg_SavePictureOptions.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "platform/database/SaveWhole.h"
#include "platform/imaging/AnnotationMarks.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

namespace {

const QString kSaveCaption = QStringLiteral("SAVE THIS TO DISK");
const QString kPrintCaption = QStringLiteral("PRINTING PICTURE");

// The option of the last picture-save choice that ended with Cancel; it is offered again.
int g_cancelledOption = 0;
// The printer chosen in the last printer dialog of this run ("" none yet).
QString g_lastPrinter;
// When set, it answers in place of both the printer dialog and the search for the last printer.
PrinterAnswerer g_printerAnswerer;

void writeFailed(const QString& path, const QString& why)
{
    Tell_Write_Failed(path, why, kSaveCaption);
}

// Saves through `write` into a new file beside path that replaces it when complete; false, with
// the message given, when it failed. An imaging failure tells its own text, not the new file's name.
bool saveOrSay(const QString& path, const std::function<void(const QString& part)>& write)
{
    const QString reason = platform::saveWhole(path, [&](const QString& part) {
        try {
            write(part);
        } catch (const imaging::ImageError& e) {
            // Rethrown with the system error number beside the text, so saveWhole gets the cause
            // along with the imaging layer's words.
            throw platform::WriteError(e.text().toStdString(), e.systemError());
        }
        return true;
    });
    if (!reason.isEmpty())
        writeFailed(path, reason);
    return reason.isEmpty();
}

QImage withMarks(QImage picture, const imaging::MarkList& marks)
{
    if (marks.isEmpty())
        return picture;
    // QPainter cannot draw on an 8-bit indexed image, and a one-bit scan has no room for coloured
    // marks, so the picture becomes true colour first, keeping its alpha channel if it has one.
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    QPainter painter(&picture);
    imaging::paintMarks(painter, marks);
    return picture;
}

}  // namespace

// Format 1 prints at the picture's real size, 2 fits it to the page and centres it, and others
// take one printer dot per pixel. Whatever is too large is shrunk to fit, in proportion. For
// example, 1700 x 2200 pixels at 200 dpi on a 600 dpi printer become 5100 x 6600; on a page 4800 x
// 6600 that is too wide, so the result is 4800 wide and about 6212 high, at the top left.
QRectF Print_Placement(short format, QSizeF pixels, double dpi, const QRectF& page, double printerDpi)
{
    if (pixels.isEmpty() || page.isEmpty())
        return {};
    QSizeF size = pixels;
    // Without a known resolution the factor cannot be formed, and the size stays one dot per
    // pixel.
    if (format == 1 && dpi > 0 && printerDpi > 0)
        size = pixels * (printerDpi / dpi);
    // Format 2 also enlarges: 1000 x 1000 pixels on a 4800 x 6600 page become 4800 x 4800,
    // starting 900 below the top.
    if (format == 2 || size.width() > page.width() || size.height() > page.height())
        size = pixels.scaled(page.size(), Qt::KeepAspectRatio);
    if (format == 2)
        return QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size);
    return QRectF(page.topLeft(), size);
}

// A PDF ends with its %%EOF marker, perhaps followed by a line break, hence the trim. A file that
// cannot be opened or has fewer than 16 bytes counts as incomplete.
bool pdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

// Where a print to file goes unless the user names another file.
QString defaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Pictures.pdf"));
}

bool Choose_Printer(QPrinter& printer, int count, QWidget* parent)
{
    Play_Sound(QStringLiteral("start.wav"));
    // The remembered printer may have been removed since, so it is used only while the system
    // still lists it.
    if (!g_lastPrinter.isEmpty() && QPrinterInfo::availablePrinterNames().contains(g_lastPrinter))
        printer.setPrinterName(g_lastPrinter);
    // Without a printer the dialog starts on a print to a PDF file.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(defaultPdfFile());
    }
    printer.setCopyCount(1);
    if (count > 0) {
        printer.setFromTo(1, count);
        printer.setPrintRange(QPrinter::PageRange);
    }
    // The answerer comes after the defaults, so it finds the printer set up just as the dialog
    // would.
    if (g_printerAnswerer)
        return g_printerAnswerer(printer, count);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(count > 0 ? QStringLiteral("PRINT THE PICTURES IN THIS PAGE") : kPrintCaption);
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
    if (count > 0)
        options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    if (count > 0)
        dialog.setMinMax(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A file is named anew for every print; a printer is kept for the next print of this run.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        g_lastPrinter = printer.printerName();
    return true;
}

void Set_Printer_Answerer(PrinterAnswerer answerer) { g_printerAnswerer = std::move(answerer); }

// Gets a printer without asking. If none was chosen in this run, the one QPrinter picked itself is
// kept; false when that is not a listed printer, and Print_This_Picture then falls back to the
// dialog.
bool Use_Last_Printer(QPrinter& printer)
{
    if (g_printerAnswerer)
        return g_printerAnswerer(printer, 0);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!g_lastPrinter.isEmpty() && printers.contains(g_lastPrinter))
        printer.setPrinterName(g_lastPrinter);
    return printer.outputFormat() == QPrinter::NativeFormat && printers.contains(printer.printerName());
}

PictureOutput::PictureOutput(const PageOutput& page, const OutputDialogs& dialogs) : p(page), d(dialogs) {}

// ---- Saving --------------------------------------------------------------------------------

bool PictureOutput::Save_Page_To_Disk(short kind)
{
    // The type that the dialog hands back decides what is written: 1 gives the whole page as a
    // TIFF, 3 or 6 the shown picture alone as an image file, and any other value nothing.
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.storedPage || !d.saveImage)
        return false;
    if (p.setComments)
        p.setComments(QStringLiteral("Save to disk."));
    short type = 0;
    const QString path = d.saveImage(kind, type);
    if (path.isEmpty())
        return false;
    if (type == 1) {
        HourglassPointer hourglass;
        // Edits of the shown picture go into the file, the other pictures as stored.
        return saveOrSay(path, [&](const QString& part) { view.SaveAs(part, 1); });
    }
    if (type != 3 && type != 6)
        return false;
    // The question is asked only if there are marks and they are visible; otherwise the picture is
    // saved without them.
    const bool burn = view.GetAnnotationMarkCount() > 0 && view.AnnotationsShown() &&
                      Msg_Box(QStringLiteral("Do you want to save visible annotations along with file?"), 4,
                              QStringLiteral("SAVING PAGE TO BMP"), 0, true) == msgbox::Yes;
    HourglassPointer hourglass;
    return saveOrSay(path, [&](const QString& part) {
        imaging::savePicture(view.RenderPicture(burn), part, imaging::FileType(type));
    });
}

bool PictureOutput::Save_Picture_To_Disk()
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.mstrPageDetails)
        return false;
    const PageDetails& details = *p.mstrPageDetails;
    // Rows count from 1, so 0 means not found. A row fits when it carries the number of the shown
    // picture and has a key, which Extract_Source_File needs later.
    short row = 0;
    for (short r = 1; r <= details.Count() && row == 0; ++r)
        if (details.cell(r, PageDetails::Number) == QString::number(view.Page()) &&
            !details.cell(r, PageDetails::Key).isEmpty())
            row = r;
    if (row == 0)
        return false;
    // With no source file recorded there is no original to offer, so the choice is skipped and the
    // picture is saved as an image.
    const QString source = details.cell(row, PageDetails::SourceFile).trimmed();
    if (source.isEmpty())
        return Save_Page_To_Disk(-1);

    frm_Dlg_SavePictureOptions options(p.window);
    if (p.icon)
        options.setWindowIcon(p.icon(QStringLiteral("DISK04")));
    options.Option1[g_cancelledOption]->setChecked(true);
    options.exec();
    // Read before the test for OK, because a cancelled choice is remembered too.
    const int option = options.Option1[1]->isChecked() ? 1 : 0;
    if (!options.mblnOK_Clicked) {
        g_cancelledOption = option;
        return false;
    }
    g_cancelledOption = 0;
    if (option == 0)
        return Save_Page_To_Disk(-1);
    const QString path = d.saveOriginal ? d.saveOriginal(source) : QString();
    if (path.trimmed().isEmpty())
        return false;
    return Extract_Source_File(path, details.cell(row, PageDetails::Key));
}

// The stored bytes go to a new file beside the target, which replaces it only when complete.
bool PictureOutput::Extract_Source_File(const QString& path, const QString& pictureKey)
{
    HourglassPointer hourglass;
    // With no album open the reason is set directly, and the target file is not touched.
    const QString reason = p.album ? platform::saveWhole(path, [&](const QString& part) {
        return Extract_Picture_To_File(part, pictureKey, QStringLiteral("Pictures_Orignal"), *p.album);
    }) : QStringLiteral("the album is not open");
    if (!reason.isEmpty())
        writeFailed(path, reason);
    return reason.isEmpty();
}

// ---- Printing ------------------------------------------------------------------------------

bool PictureOutput::Print_Page_Pictures()
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.storedPage || !d.choosePrinter)
        return false;
    const int count = view.PageCount();
    QPrinter printer(QPrinter::HighResolution);
    if (!d.choosePrinter(printer, count))
        return false;
    // The chosen range counts only if the user asked for one and it is in order; otherwise the
    // whole page is printed. An end beyond the last picture is cut: 2 to 9 of 5 pictures becomes 2
    // to 5.
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange || from < 1 || to < from) {
        from = 1;
        to = count;
    }
    to = std::min(to, count);
    const int copies = std::max(1, printer.copyCount());
    // Each copy is printed in turn, so the printer must not repeat the pages itself.
    printer.setCopyCount(1);
    // Print_Pictures applies the range itself; a range left on the printer could be applied a
    // second time to the pages it is sent.
    printer.setPrintRange(QPrinter::AllPages);
    return Print_Pictures(printer, from, to, copies, p.ImgAdmin1 && p.ImgAdmin1->PrintAnnotations());
}

bool PictureOutput::Print_This_Picture()
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.storedPage)
        return false;
    const bool printsMarks = p.ImgAdmin1 && p.ImgAdmin1->PrintAnnotations();
    const bool withMarks = printsMarks && view.AnnotationGroupCount() > 0 &&
                           Msg_Box(QStringLiteral("Do you want to print with visible annotations?"), 4, kPrintCaption,
                                   0, true) == msgbox::Yes;
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer to go to, the user chooses one or a file.
    if (!(d.lastPrinter && d.lastPrinter(printer)) && !(d.choosePrinter && d.choosePrinter(printer, 0)))
        return false;
    return Print_Pictures(printer, view.Page(), view.Page(), 1, withMarks);
}

bool PictureOutput::Print_Pictures(QPrinter& printer, int from, int to, int copies, bool marks)
{
    // One progress step per printed page: pictures 2 to 5 in 3 copies make 12, the count that
    // Draw_Pictures reaches.
    const int total = (to - from + 1) * copies;
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, total, p.window);
    progress.setWindowModality(Qt::WindowModal);
    // The long delay of a minute keeps the progress window away when a single page is printed.
    progress.setMinimumDuration(total > 1 ? 500 : 60000);
    const bool one = to == from;
    // Tells the user and returns false, so a caller can return its result directly. With a file
    // name the reason stands as a sentence of its own, hence the capital.
    const auto failed = [&](const QString& why, const QString& file = {}) {
        qWarning().noquote() << "Not printed:" << file << why;
        const QString what = one ? QStringLiteral("The picture could not be printed") : QStringLiteral("The pictures could not be printed");
        QString reason = why;
        if (!file.isEmpty() && !reason.isEmpty())
            reason[0] = reason[0].toUpper();
        Msg_Box(file.isEmpty() ? what + QStringLiteral(": ") + why + QLatin1Char('.')
                               : what + QStringLiteral(" into the file:\n") + file + QStringLiteral("\n\n") + reason + QLatin1Char('.'),
                48, kPrintCaption, 0, true);
        return false;
    };
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())
        return failed(QStringLiteral("no printer is set up"));
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The file is built under a name of its own and renamed over the one chosen when complete.
        const QString target = printer.outputFileName();
        if (target.isEmpty())
            return failed(QPrinterInfo::availablePrinterNames().isEmpty()
                              ? QStringLiteral("no printer is set up and no file was chosen")
                              : QStringLiteral("no file was chosen to print into"));
        // A cancel and a failure both stop the save, but only a failure deserves a message.
        // Draw_Pictures leaves its reason empty on a cancel, and this flag carries that out of the
        // lambda.
        bool cancelled = false;
        QString inner;
        const QString reason = platform::saveWhole(target, [&](const QString& part) {
            printer.setOutputFileName(part);
            bool printed = Draw_Pictures(printer, from, to, copies, marks, progress, inner);
            // Kept at once, since the check of the file below may overwrite errno.
            const int error = errno;
            // The PDF writer does not report a failed write: a file without its end is not complete.
            if (printed && !pdfComplete(part)) {
                printed = false;
                inner = QStringLiteral("the file is incomplete");
            }
            // The part file's name was only for drawing; the printer names the user's file again,
            // whatever the outcome.
            printer.setOutputFileName(target);
            cancelled = !printed && inner.isEmpty();
            if (!printed && !cancelled) {
                errno = error;  // a full disk is told as such, anything else in the print's words
                throw std::runtime_error(inner.toStdString());
            }
            return printed;
        });
        if (reason.isEmpty() || cancelled)
            return reason.isEmpty();
        return failed(reason, target);
    }
    QString why;
    if (Draw_Pictures(printer, from, to, copies, marks, progress, why))
        return true;
    // An empty reason means the user cancelled, so no message follows.
    return why.isEmpty() ? false : failed(why);
}

// The pages of the print; false with `why` "" when cancelled, else the reason.
bool PictureOutput::Draw_Pictures(QPrinter& printer, int from, int to, int copies, bool marks, QProgressDialog& progress,
                                  QString& why)
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    try {
        const imaging::PictureFile file(view.Image());
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error(printer.outputFormat() == QPrinter::PdfFormat ? "the file cannot be written"
                                                                                  : "the printer cannot be opened");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter's origin is already the corner of the printable area, so only the size of
        // pageRect is used; adding its offset would shift the picture by the margin twice.
        const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
        int done = 0;
        for (int copy = 0; copy < copies; ++copy) {
            for (int picture = from; picture <= to; ++picture) {
                // Asked before each picture, so a cancel takes effect between pages; `why` stays
                // empty to mark it as one.
                if (progress.wasCanceled()) {
                    painter.end();
                    return false;
                }
                // Beginning the painter already opens the first page. Two pictures in two copies
                // therefore need three new pages, and none is left blank at the end.
                if (done > 0 && !printer.newPage())
                    throw std::runtime_error("no new page");
                // The shown picture is printed as shown, with its unsaved edits.
                const QImage image = picture == view.Page() ? view.RenderPicture(marks)
                                                            : marks ? withMarks(file.readPage(picture), file.marks(picture))
                                                                    : file.readPage(picture);
                const QRectF place = Print_Placement(p.printFormat, image.size(), file.pageInfo(picture).dpi.width(),
                                                     area, printer.resolution());
                painter.drawImage(place, image);
                progress.setValue(++done);
            }
        }
        // Ended here and not by the destructor, which could not report that finishing the print
        // failed.
        if (!painter.end())
            throw std::runtime_error("the print did not finish");
        return true;
    } catch (const imaging::ImageError& e) {
        why = e.text();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    return false;
}
