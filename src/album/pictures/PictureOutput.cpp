#include "album/pictures/PictureOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QtDebug>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/frm_Dlg_SavePictureOptions.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "platform/imaging/AnnotationMarks.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

namespace {

const QString kSaveCaption = QStringLiteral("SAVE THIS TO DISK");
const QString kPrintCaption = QStringLiteral("PRINTING PICTURE");

// The option of the last picture-save choice that ended with Cancel; it is offered again.
int g_cancelledOption = 0;
// The printer chosen in the last printer dialog of this run ("" none yet).
QString g_lastPrinter;
PrinterAnswerer g_printerAnswerer;

void writeFailed(const QString& path, const char* why)
{
    qWarning().noquote() << "Not written:" << path << why;
    Msg_Box(QStringLiteral("The file could not be written:\n") + path, 48, kSaveCaption, 0, true);
}

QImage withMarks(QImage picture, const imaging::MarkList& marks)
{
    if (marks.isEmpty())
        return picture;
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    QPainter painter(&picture);
    imaging::paintMarks(painter, marks);
    return picture;
}

}  // namespace

QRectF Print_Placement(short format, QSizeF pixels, double dpi, const QRectF& page, double printerDpi)
{
    if (pixels.isEmpty() || page.isEmpty())
        return {};
    QSizeF size = pixels;
    if (format == 1 && dpi > 0 && printerDpi > 0)
        size = pixels * (printerDpi / dpi);
    if (format == 2 || size.width() > page.width() || size.height() > page.height())
        size = pixels.scaled(page.size(), Qt::KeepAspectRatio);
    if (format == 2)
        return QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size);
    return QRectF(page.topLeft(), size);
}

bool Choose_Printer(QPrinter& printer, int count, QWidget* parent)
{
    Play_Sound(QStringLiteral("start.wav"));
    if (!g_lastPrinter.isEmpty())
        printer.setPrinterName(g_lastPrinter);
    printer.setCopyCount(1);
    printer.setFromTo(1, count);
    printer.setPrintRange(QPrinter::PageRange);
    if (g_printerAnswerer)
        return g_printerAnswerer(printer, count);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("PRINT THE PICTURES IN THIS PAGE"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    g_lastPrinter = printer.printerName();
    return true;
}

void Set_Printer_Answerer(PrinterAnswerer answerer) { g_printerAnswerer = std::move(answerer); }

void Use_Last_Printer(QPrinter& printer)
{
    if (g_printerAnswerer) {
        g_printerAnswerer(printer, 0);
        return;
    }
    if (!g_lastPrinter.isEmpty())
        printer.setPrinterName(g_lastPrinter);
}

PictureOutput::PictureOutput(const PageOutput& page, const OutputDialogs& dialogs) : p(page), d(dialogs) {}

// ---- Saving --------------------------------------------------------------------------------

bool PictureOutput::Save_Page_To_Disk(short kind)
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.storedPage || !d.saveImage)
        return false;
    if (p.setComments)
        p.setComments(QStringLiteral("Save to disk."));
    short type = 0;
    const QString path = d.saveImage(kind, type);
    if (path.isEmpty())
        return false;
    try {
        if (type == 1) {
            HourglassPointer hourglass;
            // Edits of the shown picture go into the file, the other pictures as stored.
            view.SaveAs(path, 1);
            return true;
        }
        if (type != 3 && type != 6)
            return false;
        const bool burn = view.GetAnnotationMarkCount() > 0 && view.AnnotationsShown() &&
                          Msg_Box(QStringLiteral("Do you want to save visible annotations along with file?"), 4,
                                  QStringLiteral("SAVING PAGE TO BMP"), 0, true) == msgbox::Yes;
        HourglassPointer hourglass;
        imaging::savePicture(view.RenderPicture(burn), path, imaging::FileType(type));
        return true;
    } catch (const std::exception& e) {
        writeFailed(path, e.what());
        return false;
    }
}

bool PictureOutput::Save_Picture_To_Disk()
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    if (view.Image().isEmpty() || !p.mstrPageDetails)
        return false;
    const PageDetails& details = *p.mstrPageDetails;
    short row = 0;
    for (short r = 1; r <= details.Count() && row == 0; ++r)
        if (details.cell(r, PageDetails::Number) == QString::number(view.Page()) &&
            !details.cell(r, PageDetails::Key).isEmpty())
            row = r;
    if (row == 0)
        return false;
    const QString source = details.cell(row, PageDetails::SourceFile).trimmed();
    if (source.isEmpty())
        return Save_Page_To_Disk(-1);

    frm_Dlg_SavePictureOptions options(p.window);
    if (p.icon)
        options.setWindowIcon(p.icon(QStringLiteral("DISK04")));
    options.Option1[g_cancelledOption]->setChecked(true);
    options.exec();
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
    const bool written = p.album && Replace_File_Whole(path, [&](const QString& part) {
        return Extract_Picture_To_File(part, pictureKey, QStringLiteral("Pictures_Orignal"), *p.album);
    });
    if (!written)
        writeFailed(path, "extraction failed");
    return written;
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
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange || from < 1 || to < from) {
        from = 1;
        to = count;
    }
    to = std::min(to, count);
    const int copies = std::max(1, printer.copyCount());
    // Each copy is printed in turn, so the printer must not repeat the pages itself.
    printer.setCopyCount(1);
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
    if (d.lastPrinter)
        d.lastPrinter(printer);
    return Print_Pictures(printer, view.Page(), view.Page(), 1, withMarks);
}

bool PictureOutput::Print_Pictures(QPrinter& printer, int from, int to, int copies, bool marks)
{
    imaging::ImageEditView& view = *p.ImgEdit1;
    const int total = (to - from + 1) * copies;
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, total, p.window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(total > 1 ? 500 : 60000);
    try {
        const imaging::PictureFile file(view.Image());
        QPainter painter;
        if (!painter.begin(&printer))
            throw std::runtime_error("the printer cannot be opened");
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
        int done = 0;
        for (int copy = 0; copy < copies; ++copy) {
            for (int picture = from; picture <= to; ++picture) {
                if (progress.wasCanceled()) {
                    painter.end();
                    return false;
                }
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
        if (!painter.end())
            throw std::runtime_error("the print did not finish");
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Not printed:" << e.what();
        Msg_Box(QStringLiteral("The pictures could not be printed."), 48, kPrintCaption, 0, true);
        return false;
    }
}
