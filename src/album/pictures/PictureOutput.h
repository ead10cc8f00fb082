#pragma once

// Output of the shown page: saving it as a TIFF file, saving the shown picture as shown (BMP or
// JPEG) or as the source file stored for it, and printing its pictures. Nothing here changes
// what the page holds: marks are drawn on copies, unsaved edits of the shown picture stay in the
// view, and every file is written under a temporary name beside its target and renamed over it
// only when complete.
//
// Made by the album window for each command over its controls and page state (PageOutput);
// the file dialogs and the printer dialog come in through OutputDialogs.

#include <functional>

#include <QRectF>
#include <QSizeF>
#include <QString>

class PageDetails;
class QIcon;
class QPrinter;
class QProgressDialog;
class QWidget;

namespace dao {
class Database;
}
namespace imaging {
class ImageAdmin;
class ImageEditView;
}

// The page the commands work on.
struct PageOutput {
    QWidget* window = nullptr;  // parent of dialogs and progress
    imaging::ImageEditView* ImgEdit1 = nullptr;
    imaging::ImageAdmin* ImgAdmin1 = nullptr;  // its print-annotations flag
    const PageDetails* mstrPageDetails = nullptr;
    dao::Database* album = nullptr;  // holds the pictures' stored source files
    bool storedPage = false;        // the shown page is stored (its key is 1 or more)
    short printFormat = 2;          // 0 pixel to pixel, 1 inch to inch, 2 fit to page
    std::function<void(const QString& text)> setComments;  // the status panel "Comments"
    std::function<QIcon(const QString& key)> icon;        // the main window's image list
};

// The dialogs that ask where to write. Each returns "" for nothing to do; its questions, refusals
// and remembered folder are its own.
struct OutputDialogs {
    // `Save_Image_Dialog`: kind 1 a page (type 1 TIFF), -1 the shown picture (3 BMP, 6 JPEG).
    std::function<QString(short kind, short& type)> saveImage;
    // `Save_Original_Picture_Dialog` for the picture's stored source file.
    std::function<QString(const QString& sourceFile)> saveOriginal;
    // The printer dialog for pictures 1..count (0: the shown picture alone, no range): false when
    // cancelled; the printer then holds the chosen printer or file, range and copies.
    std::function<bool(QPrinter& printer, int count)> choosePrinter;
    // Sets up the printer a print without a dialog goes to; false when there is none.
    std::function<bool(QPrinter& printer)> lastPrinter;
};

// The printer dialog and the printer of the last print, through Qt's print support. The dialog
// offers every printer the system knows and a print to a PDF file, which it starts on when there
// is no printer. The chosen printer is remembered for this run; the system's default printer is
// never changed. Use_Last_Printer is false when no printer is there to print on.
bool Choose_Printer(QPrinter& printer, int count, QWidget* parent);
bool Use_Last_Printer(QPrinter& printer);
// Answers both in place of the dialog (count 0 for the shown picture alone), so tests print into
// a PDF file; empty restores the dialog.
using PrinterAnswerer = std::function<bool(QPrinter& printer, int count)>;
void Set_Printer_Answerer(PrinterAnswerer answerer);

// Where a picture of `pixels` at `dpi` (0 when unknown) goes on a page whose printable area is
// `page`, both in printer pixels at `printerDpi`: format 0 one picture pixel to one printer pixel,
// 1 its size in inches, 2 as large as fits; 0 and 1 at the area's top left (shrunk to fit when
// larger than the page), 2 centred.
QRectF Print_Placement(short format, QSizeF pixels, double dpi, const QRectF& page, double printerDpi);

class PictureOutput {
public:
    PictureOutput(const PageOutput& page, const OutputDialogs& dialogs);

    // `Save_Page_To_Disk`: kind 1 the page as a TIFF file, -1 the shown picture as BMP or JPEG.
    bool Save_Page_To_Disk(short kind);
    // `Save_Picture_To_Disk`: the shown stored picture as shown or as its stored source file.
    bool Save_Picture_To_Disk();
    // `Print_Page_Pictures`: a range of the page's pictures through the printer dialog.
    bool Print_Page_Pictures();
    // The click of `mnuPrintThisPicture`: the shown picture on the printer of the last print.
    bool Print_This_Picture();

private:
    bool Print_Pictures(QPrinter& printer, int from, int to, int copies, bool withMarks);
    bool Draw_Pictures(QPrinter& printer, int from, int to, int copies, bool withMarks, QProgressDialog& progress,
                       QString& why);
    bool Extract_Source_File(const QString& path, const QString& pictureKey);

    PageOutput p;
    OutputDialogs d;
};
