/*
 * Brings pictures from files, blank images and the scanner into the page's temp TIFF, and can also
 * replace that TIFF as a whole by one loaded file. File and scan sources are first tested by
 * loading them into the picture view; Put_Pictures then changes the TIFF through ImgAdmin1 and
 * brings the detail rows, thumbnails and view into line with it. The same view shows the page and
 * tests the sources, so unsaved edits are stored before a source goes in and the page TIFF is put
 * back afterwards. A page without pictures starts with a blank placeholder as picture 1, which is
 * deleted once a real picture stands behind it.
 */
#include "album/pictures/PictureSources.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/PageDetails.h"
#include "album/session/Outcome.h"
#include "album/session/PageEdit.h"
#include "core/AlbumProperties.h"
#include "album/pictures/frm_Dlg_InsertPage.h"
#include "core/FileOperations.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/scan/ImageScan.h"
#include "platform/scan/ScanError.h"

namespace {

const QString kNotValid = QStringLiteral("Error: Not a valid format !!!");
const QString kLoadingImage = QStringLiteral("LOADING IMAGE");
const char* const kSettingsFile = "vorlique.conf";
const char* const kScannerKey = "Scanner/Device";

// Marks the page as taking pictures in for as long as it lives.
class FlagGuard {
public:
    // The destructor clears the flag instead of restoring an earlier value, so guards must not
    // nest: an inner one would end the outer one's state too early. Start_Scan therefore closes
    // its guard before StartScan, during which Insert_Scanned_Picture holds a guard of its own.
    explicit FlagGuard(PageEdit& page) : m_page(page) { m_page.Set_Inserting(true); }
    ~FlagGuard() { m_page.Set_Inserting(false); }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    PageEdit& m_page;
};

// Goes by the extension alone, in any letter case, not by the content. The answer decides two
// things in Insert_Chosen_Pictures: whether the user is asked for a range, and whether the source
// path is recorded with the picture.
bool multiPictureFile(const QString& path)
{
    const QString extension = Get_File_Extension(path).toLower();
    return extension == u"tif" || extension == u"awd";
}

const QString kNotInserted = QStringLiteral("The picture could not be inserted.");

// The unreadable file's message: its reason after the program's own words, or that it is gone.
void Show_Unreadable(const QString& file, const imaging::ImageError& error)
{
    // A file that has gone since it was chosen also raises an ImageError, so its existence is
    // checked here to give the plainer message. An empty name cannot be looked up and gets the
    // format message.
    if (!file.isEmpty() && !QFileInfo::exists(file))
        Msg_Box(Path_Message(QStringLiteral("The file "), file, QStringLiteral(" cannot be found.")), 16, kLoadingImage);
    else
        Msg_Box(Reason_Message(kNotValid, error.message(), QStringLiteral("\n\n")), 16, kLoadingImage);
}

QString Dialog_Folder(bool usable)
{
    // The caller decides what counts as usable: the insert dialog wants at least two characters,
    // while the page load also refuses folders whose path contains the program folder.
    return usable ? gstrDir_Path : Default_Dir_Path();
}

void Remember_Folder(dao::Database& album, const QString& path)
{
    // The global changes before the album is written, so later dialogs of this run start in the
    // new folder whatever becomes of the stored setting.
    gstrDir_Path = Get_Folder_Part(path);
    Store_Settings_Logged({{QStringLiteral("Dir_Path"), gstrDir_Path}}, album, "Picture folder");
}

}  // namespace

QString Scanner_Setting(const QString& programFolder)
{
    // An empty folder would make QDir mean the current directory, and the setting would be read
    // from whatever directory the program happens to run in.
    if (programFolder.isEmpty())
        return {};
    QSettings settings(QDir(programFolder).filePath(QString::fromLatin1(kSettingsFile)), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(kScannerKey)).toString();
}

bool Store_Scanner_Setting(const QString& programFolder, const QString& scanner)
{
    if (programFolder.isEmpty())
        return false;
    QSettings settings(QDir(programFolder).filePath(QString::fromLatin1(kSettingsFile)), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(kScannerKey), scanner);
    // setValue only changes the copy in memory. The sync writes the file, so that the status
    // checked next tells whether the choice really got there.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

PictureSources::PictureSources(PageEdit& edit, SourceControls controls, PictureSourceWindow& window)
    : page(edit), c(controls), w(window)
{
    // The signal is the only route by which a scan reaches Insert_Scanned_Picture from here;
    // Start_Scan does not call it. Since this object is the receiver, Qt drops the connection when
    // it is destroyed.
    connect(&c.ImgScan1, &scan::ImageScan::ScanDone, this, &PictureSources::Insert_Scanned_Picture);
}

// ---- Choosing the place and the source

void PictureSources::mnuInsertPicture_Click()
{
    // Typed details and drawn edits are settled first. If either cannot be stored, the command
    // ends with the append flag and the insert position as they were.
    if (!w.Commit_Picture_Changes() || !Save_Shown_Picture())
        return;
    page.Set_Append(false);
    // The position is kept in a field because testing a source file moves the view to another file
    // and Show_Page_Again returns it to picture 1. With picture 4 shown the new ones go in before
    // 4; a view that reports 0 gives 1.
    mintInsertAtPage = short(std::max(1, c.ImgEdit1.Page()));
    w.Enable_Blank_Page_Commands();
}

void PictureSources::mnuAppendPicture_Click()
{
    if (!w.Commit_Picture_Changes() || !Save_Shown_Picture())
        return;
    // mintInsertAtPage keeps its old value, which Put_Pictures does not look at while the page
    // appends.
    page.Set_Append(true);
    w.Enable_Blank_Page_Commands();
}

void PictureSources::mnuLoadPicture_Click()
{
    Play_Sound(QStringLiteral("start.wav"));
    if (page.No_Picture_Yet()) {
        // Appending is needed for a first picture: it must land behind the placeholder, because
        // Add_First_Picture afterwards deletes picture 1.
        page.Set_Append(true);
        Add_First_Picture(1);
    } else {
        Insert_Picture_From_File();
    }
}

void PictureSources::mnuNewBlankPicture_Click()
{
    if (page.No_Picture_Yet()) {
        page.Set_Append(true);
        Add_First_Picture(3);
    } else {
        Insert_Blank_Picture();
    }
}

void PictureSources::mnuScan_Click()
{
    if (page.No_Picture_Yet()) {
        page.Set_Append(true);
        Add_First_Picture(2);
    } else {
        Start_Scan();
    }
}

void PictureSources::Enter_Edit_State()
{
    w.Enter_Page_Edit_Mode();
    w.Window()->setEnabled(true);
    w.Show_Picture_Details();
}

bool PictureSources::Save_Shown_Picture()
{
    imaging::ImageEditView& view = c.ImgEdit1;
    // Having nothing to save counts as success, so callers can go on. The comparison with the temp
    // TIFF keeps edits from being saved while the view holds some other file, such as a source
    // under test.
    if (page.No_Picture_Yet() || view.Image().isEmpty() || view.Image() != page.Temp_Tiff_File() || !view.ImageModified())
        return true;
    // The page's current flag goes into the save and the resulting value is written back even when
    // the save fails, so a change noted earlier is not lost by starting from false.
    bool changed = page.Pictures_Changed();
    const bool saved = Save_Picture_In_Place(view, changed);
    page.Set_Pictures_Changed(changed);
    return saved;
}

void PictureSources::Show_Page_Again()
{
    imaging::ImageEditView& view = c.ImgEdit1;
    try {
        // The view is emptied before the file is set, so a failure further on leaves a blank pane
        // and not a picture of the wrong file. A page without a temp file ends with an empty view.
        view.ClearDisplay();
        view.SetImage(page.Temp_Tiff_File());
        if (!page.Temp_Tiff_File().isEmpty()) {
            view.SetPage(1);
            view.Display();
        }
    } catch (const std::exception& e) {
        Log_Failure("Show_Page_Again", e);  // the page stays blank; its file is unchanged
    }
}

// ---- Pictures from files

bool PictureSources::Insert_Picture_From_File()
{
    FlagGuard inserting(page);
    const std::optional<QString> source = Choose_Picture_File();
    return source && Insert_Chosen_Pictures(*source);
}

std::optional<QString> PictureSources::Choose_Picture_File()
{
    try {
        const std::optional<QString> chosen = w.Show_Open(
            QStringLiteral("INSERT A PICTURE INTO THIS PAGE"),
            QStringLiteral("JPEG files (*.jpg)|*.jpg|GIF files(*.gif)|*.gif|TIFF files (*.tif)|*.tif|BMP files "
                           "(*.bmp)|*.bmp|AWD files(*.awd)|*.awd|"),
            Dialog_Folder(gstrDir_Path.size() >= 2));
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        // The folder is remembered on choosing, before the file is known to be readable, so a
        // retry after a bad file opens in the same place.
        Remember_Folder(w.Album(), *chosen);
        return chosen;
    } catch (const std::exception& e) {
        Log_Failure("Choose_Picture_File", e);
        return std::nullopt;
    }
}

// Tests a file by really displaying it once. On success the view stays on that file with its
// display cleared, so the caller can still ask for its page count but must set the page TIFF
// again. On failure the message is shown and the page put back here, and the caller only has to
// stop.
bool PictureSources::Preview_Image_File(const QString& file)
{
    if (file.isEmpty())
        return false;
    imaging::ImageEditView& view = c.ImgEdit1;
    try {
        view.ClearDisplay();
        view.SetImage({});
        view.SetImage(file);
        view.SetPage(1);
        view.Display();
        view.ClearDisplay();
        w.Set_Status_Panel(QStringLiteral("Others"), QStringLiteral("Imageloaded successfully "));
        return true;
    } catch (const imaging::ImageError& error) {
        w.Window()->setEnabled(true);
        Show_Unreadable(file, error);
    } catch (const std::exception& e) {
        w.Window()->setEnabled(true);
        const QString reason = Log_Failure("Preview_Image_File", e);
        Msg_Box(Reason_Message(kNotValid, reason, QStringLiteral("\n\n")), 16, kLoadingImage);
    }
    Show_Page_Again();
    return false;
}

bool PictureSources::Insert_Chosen_Pictures(const QString& source)
{
    const bool multi = multiPictureFile(source);
    // Must come before the preview, which puts another file into the view and would drop unsaved
    // edits of the shown picture.
    if (!Save_Shown_Picture())
        return false;
    if (!Preview_Image_File(source))
        return false;
    try {
        InsertRange range;
        if (multi) {
            // The count has to be read before Show_Page_Again, after which the view would report
            // the page's own pictures. It is capped to fit a short: a file of 40000 pictures
            // offers 32767.
            const short pictures = short(std::min(c.ImgEdit1.PageCount(), 32767));
            Show_Page_Again();
            frm_Dlg_InsertPage dialog(source, pictures, w.Window());
            const std::optional<InsertRange> chosen = dialog.Ask();
            if (!chosen) {
                // Nothing was inserted: the status bar shows the page's picture again.
                w.Show_Picture_Details();
                return false;
            }
            range = *chosen;
        } else {
            Show_Page_Again();
        }
        // Both ends of the range belong to it, so 3 to 5 gives 3 pictures.
        const int count = range.to - range.from + 1;
        // A picture out of a TIFF or AWD file gets no source path, since that file may hold others
        // as well. A single-picture file is recorded as the picture's source.
        Put_Pictures(source, range.from, count, multi ? QString() : source);
        return true;
    } catch (const imaging::ImageError& error) {
        // The file went away or changed after it was chosen; the page TIFF is unchanged.
        Show_Page_Again();
        // By now the page is back in the view, so the message appears over the page's picture and
        // not over a half-loaded source.
        Show_Unreadable(source, error);
        return false;
    } catch (const std::exception& e) {
        const QString reason = Log_Failure("Insert_Chosen_Pictures", e);
        w.Window()->setEnabled(true);
        Show_Page_Again();
        Msg_Box(Reason_Message(kNotInserted, reason, QStringLiteral("\n\n")), 16, kLoadingImage);
        return false;
    }
}

// Changes the TIFF first and the rows and controls after it, so an error while the file is being
// changed leaves the rows untouched. Nothing is caught here: callers show the page again and
// report.
void PictureSources::Put_Pictures(const QString& source, int firstSource, int count, const QString& sourceFile)
{
    imaging::ImageEditView& view = c.ImgEdit1;
    imaging::ImageAdmin& admin = c.ImgAdmin1;
    admin.SetImage(page.Temp_Tiff_File());
    int first;
    if (page.Append()) {
        // Taken before the append, while the count is still the old one: on a page of 4 pictures,
        // 3 new ones become 5 to 7 and first is 5.
        first = admin.PageCount() + 1;
        admin.Append(source, firstSource, count);
    } else {
        first = mintInsertAtPage;
        admin.Insert(source, firstSource, mintInsertAtPage, count);
    }
    // The title, remarks and date on screen belong to the picture shown until now; left in place,
    // they would stand beside the new one.
    w.Clear_Picture_Fields();
    page.Set_Pic_Date({});
    // The total passed last is read after the insertion and so includes the new pictures. The same
    // routine removes rows when its fifth argument is false, as in Add_First_Picture.
    SetPageDetailsAfterInsertOrDelete(page.Details(), page.Key(), sourceFile, short(first), true, short(count),
                                      page.Append(), short(admin.PageCount()));
    page.Set_Pictures_Changed(true);
    // Strip and view are given the file again because its content has changed beneath them; only
    // then do the new picture numbers exist for them.
    c.ImgThumbnail1.SetImage(admin.Image());
    view.SetImage(admin.Image());
    if (w.mintColorDepth() > 8)
        view.SetImagePalette(3);
    view.SetPage(first);
    view.Display();
    w.Zoom_100();
    page.Set_Picture_Count(short(view.PageCount()));
    c.ImgThumbnail1.ClearThumbSelection();
    c.ImgThumbnail1.SetThumbSelected(first, true);
    Enter_Edit_State();
    w.Show_Picture_Details();
}

// ---- The first picture of a new page

void PictureSources::Add_First_Picture(int source)
{
    imaging::ImageEditView& view = c.ImgEdit1;
    imaging::ImageAdmin& admin = c.ImgAdmin1;
    try {
        // The rows and the old temp file both go before the new file is made, so nothing of an
        // earlier attempt mixes with the new page.
        page.Details().clear();
        view.ClearDisplay();
        view.SetImage({});
        Kill_File(page.Temp_Tiff_File());
        QString tif = QStringLiteral("tif");
        page.Set_Temp_Tiff_File(Get_Temp_File_Name(tif, page.Temp_Dir()));
        const BlankImage blank = Blank_Image_Defaults();
        view.DisplayBlankImage(blank.width, blank.height, blank.xRes, blank.yRes, blank.pageType);
        view.SaveAs(page.Temp_Tiff_File(), 1, blank.pageType);
        view.SetImage(page.Temp_Tiff_File());
        admin.SetImage(page.Temp_Tiff_File());
        c.ImgThumbnail1.SetImage(page.Temp_Tiff_File());
        view.SetPage(1);
        page.Set_Picture_Count(short(view.PageCount()));
        c.ImgThumbnail1.SetThumbSelected(1, true);
        // The placeholder gets a row like a real picture. It is removed again below together with
        // the placeholder, or stays with it for a blank picture.
        SetPageDetailsAfterInsertOrDelete(page.Details(), page.Key(), QString(), 1, true, 1, false, 1);
    } catch (const std::exception& e) {
        const QString reason = Log_Failure("Add_First_Picture", e);
        w.Window()->setEnabled(true);
        Msg_Box(Reason_Message(kNotInserted, reason, QStringLiteral("\n\n")), 16, kLoadingImage);
        return;
    }

    switch (source) {
    case 1:
        // Without a file the new page has only its placeholder, so it is cancelled. A failed scan
        // is treated differently: its result is not looked at, and the placeholder is kept.
        if (!Insert_Picture_From_File()) {
            w.Save_Or_Cancel_Page(1);
            return;
        }
        break;
    case 2:
        Start_Scan();
        break;
    default:
        admin.SetImage(view.Image());
        c.ImgThumbnail1.SetImage(view.Image());
        break;
    }

    try {
        // A count below 2 means the source added nothing behind the placeholder. A scan can be
        // judged here too, because its picture has been inserted by the time Start_Scan returns.
        // No_Picture_Yet is not cleared on this path.
        if (source == 3 || admin.PageCount() < 2) {
            // The placeholder stays the page's picture: the picture pane shows it as its thumbnail does.
            Show_Page_Again();
            w.Show_Picture_Details();
            w.Enable_Blank_Page_Commands();
            return;
        }
        admin.SetImage(page.Temp_Tiff_File());
        // Removes the placeholder, so the first real picture moves from number 2 to 1. View and
        // strip must be set again after this, as their numbering is out of date.
        admin.DeletePages(1, 1);
        view.SetImage(admin.Image());
        c.ImgThumbnail1.SetImage(admin.Image());
        view.SetPage(1);
        c.ImgThumbnail1.ClearThumbSelection();
        c.ImgThumbnail1.SetThumbSelected(1, true);
        view.Display();
        page.Set_Picture_Count(short(view.PageCount()));
        // Drops the placeholder's row to match the file. It runs after the view has reloaded, so
        // the count passed is the one without the placeholder.
        SetPageDetailsAfterInsertOrDelete(page.Details(), page.Key(), QString(), 1, false, 1, false,
                                          short(view.PageCount()));
        page.Set_No_Picture_Yet(false);
        // The shown picture is number 1 now: details typed next belong to it.
        w.Show_Picture_Details();
    } catch (const std::exception& e) {
        Log_Failure("Add_First_Picture", e);  // the placeholder stays; the page keeps what it holds
    }
}

// ---- Blank pictures

BlankImage PictureSources::Blank_Image_Defaults()
{
    // 50 pixels at 75 dots per inch make a square of about two thirds of an inch.
    return BlankImage{50, 50, 75, 75, 6};
}

bool PictureSources::Insert_Blank_Picture()
{
    FlagGuard inserting(page);
    imaging::ImageEditView& view = c.ImgEdit1;
    try {
        // Drawing the blank uses the same view that holds the shown picture, so its edits have to
        // be in the TIFF before the view is cleared.
        if (!Save_Shown_Picture())
            return false;
        view.ClearDisplay();
        view.SetImage({});
        QString tif = QStringLiteral("tif");
        // The blank is written to a temp file of its own and then inserted like any other source,
        // which leaves the page TIFF alone until Put_Pictures.
        const QString blankFile = Get_Temp_File_Name(tif, page.Temp_Dir());
        const BlankImage blank = Blank_Image_Defaults();
        view.DisplayBlankImage(blank.width, blank.height, blank.xRes, blank.yRes, blank.pageType);
        view.SaveAs(blankFile, 1, blank.pageType);
        // SaveAs was the blank's last use of the view; the page is shown again before the
        // insertion, so a failure there starts from the page's own picture.
        view.SetImage(page.Temp_Tiff_File());
        view.Display();
        Put_Pictures(blankFile, 1, 1, QString());
        return true;
    } catch (const std::exception& e) {
        const QString reason = Log_Failure("Insert_Blank_Picture", e);
        Show_Page_Again();
        Msg_Box(Reason_Message(kNotInserted, reason, QStringLiteral("\n\n")), 16, kLoadingImage);
        return false;
    }
}

// ---- Scanning

void PictureSources::mnuSelectScanner_Click()
{
    try {
        scan::ImageScan& scanner = c.ImgScan1;
        scanner.SetScannerName(Scanner_Setting(gstrAppPath));
        // Cancelling the selection skips the store, so nothing is written and nothing is said. The
        // message appears only when a choice was made but did not reach the settings file.
        if (scanner.ShowSelectScanner() && !Store_Scanner_Setting(gstrAppPath, scanner.ScannerName()))
            Msg_Box(QStringLiteral("The scanner choice could not be saved; it stays as it was."), 48,
                    QStringLiteral("SCANNING"), 0, true);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Select Scanner:" << e.what();
        Msg_Box(Reason_Message(QStringLiteral("The scanners could not be listed."), QString::fromLocal8Bit(e.what())),
                48, QStringLiteral("SCANNING"), 0, true);
    }
}

void PictureSources::mnuScanFileType_Click(short fileType)
{
    // The setting in memory follows only after the album has taken it, so the two do not disagree
    // after a failed store.
    if (Store_Setting(QStringLiteral("ScanFileType"), fileType, w.Album(), QStringLiteral("SCANNING")))
        w.Settings().scanFileType = fileType;
}

bool PictureSources::Start_Scan()
{
    {
        // The guard covers the preparation only and ends with this block, before the scan itself
        // starts.
        FlagGuard inserting(page);
        try {
            if (!Save_Shown_Picture())
                return false;
            AlbumProperties& settings = w.Settings();
            const QString scanFile =
                Get_Next_Scan_File_Name(settings.scanFileType, page.Temp_Dir(), settings.numberOfScans, w.Album());
            if (scanFile.isEmpty())
                return false;
            // Clears a leftover file of that name, so that what lies there after the scan comes
            // from this scan.
            Delete_File(scanFile);
            QApplication::processEvents();
            scan::ImageScan& scanner = c.ImgScan1;
            scanner.SetScannerName(Scanner_Setting(gstrAppPath));
            scanner.CloseScanner();
            scanner.OpenScanner();
            scanner.SetFileType(w.Settings().scanFileType);
            // This path is also the hand-over to Insert_Scanned_Picture, which reads it back from
            // the scanner control.
            scanner.SetImage(scanFile);
        } catch (const std::exception& e) {
            Log_Failure("Start_Scan", e);
            return false;  // no scanner to open: nothing is said
        }
    }
    // The scan-done event inserts the picture before StartScan returns.
    try {
        // True means that the scan was run, not that a picture went in: Insert_Scanned_Picture
        // reports its own failures and returns nothing.
        c.ImgScan1.StartScan();
        return true;
    } catch (const scan::ScanError& error) {
        w.Window()->setEnabled(true);
        switch (error.kind()) {
        case scan::ScanError::Kind::Lost:
            Msg_Box(Reason_Message(QStringLiteral("The scan stopped before the picture was complete; no picture was inserted."),
                                   QString::fromLocal8Bit(error.what()), QStringLiteral("\n\n")),
                    16, QStringLiteral("SCANNING"));
            return false;
        case scan::ScanError::Kind::WriteFailed:
            Msg_Box(Reason_Message(QStringLiteral("The scanned picture could not be saved; no picture was inserted."),
                                   QString::fromLocal8Bit(error.what()), QStringLiteral("\n\n")),
                    16, QStringLiteral("SCANNING"));
            return false;
        case scan::ScanError::Kind::Cancelled:
            return true;  // it was started; the user ended it
        default:
            return false;  // the scanner did not begin: nothing is said
        }
    } catch (const std::exception& e) {
        Log_Failure("Start_Scan", e);
        return false;
    }
}

void PictureSources::Insert_Scanned_Picture()
{
    FlagGuard inserting(page);
    // The file the scanner was told to write.
    const QString scanFile = c.ImgScan1.Image();
    // A scan that cannot be displayed has already been reported and the page shown again, so there
    // is nothing left to do.
    if (!Preview_Image_File(scanFile))
        return;
    try {
        imaging::ImageEditView& view = c.ImgEdit1;
        // The preview left the view on the scan file. Edits cannot be lost by this switch, as
        // Start_Scan saved them before scanning.
        view.SetImage(page.Temp_Tiff_File());
        view.Display();
        // The scan file is passed twice: as the picture to insert and as the source recorded in
        // its row.
        Put_Pictures(scanFile, 1, 1, scanFile);
    } catch (const std::exception& e) {
        const QString reason = Log_Failure("Insert_Scanned_Picture", e);
        Show_Page_Again();
        Msg_Box(Reason_Message(kNotInserted, reason, QStringLiteral("\n\n")), 16, kLoadingImage);
    }
}

// ---- Loading one file as the page image

bool PictureSources::Load_Page_Image_File()
{
    Play_Sound(QStringLiteral("start.wav"));
    // A remembered folder inside the program folder is passed over for the default one. The test
    // for an empty program path is needed because contains is true for an empty string, which
    // would rule out every folder.
    const bool folderUsable = gstrDir_Path.size() > 1 &&
                              (gstrAppPath.isEmpty() || !gstrDir_Path.contains(gstrAppPath, Qt::CaseInsensitive));
    std::optional<QString> chosen;
    try {
        chosen = w.Show_Open(QStringLiteral("LOAD AN IMAGE INTO THIS PAGE"), QStringLiteral("TIFF files (*.tif)|*.tif"),
                             Dialog_Folder(folderUsable));
    } catch (const std::exception& e) {
        Log_Failure("Load_Page_Image_File", e);
        return false;
    }
    if (!chosen || chosen->isEmpty())
        return false;
    mstrLoadFile = *chosen;
    Remember_Folder(w.Album(), mstrLoadFile);

    imaging::ImageEditView& view = c.ImgEdit1;
    const QString previous = page.Temp_Tiff_File();
    // Every picture row of the page goes, also those of a picture that could not be shown.
    int previousCount = view.ImageDisplayed() ? view.PageCount() : 0;
    for (short r = 1; r <= page.Details().Count(); ++r)
        previousCount = std::max(previousCount, page.Details().cell(r, PageDetails::Number).toInt());
    QString tif = QStringLiteral("tif");
    // The page points to the new file from here on, so each failure below has to set it back to
    // previous.
    page.Set_Temp_Tiff_File(Get_Temp_File_Name(tif, page.Temp_Dir()));

    bool loaded = false;
    bool unreadable = false;
    try {
        // The new image is written whole under a new name; the previous file stays as it was.
        view.ClearDisplay();
        view.SetImage({});
        view.SetImage(mstrLoadFile);
        view.SetPage(1);
        view.Display();
        view.SaveAs(page.Temp_Tiff_File(), 1, 6);
        // If the saved copy cannot be displayed, the chosen file is read a second time through
        // Qt's own image readers before the load is given up.
        loaded = w.Display_Image_File(true, page.Temp_Tiff_File()) || Convert_Image_File();
    } catch (const imaging::ImageError&) {
        w.Window()->setEnabled(true);
        unreadable = true;
        // The imaging layer could not read the file, but Qt may. The call may stand in a handler
        // because Convert_Image_File catches its own standard exceptions; if it succeeds, the
        // unreadable mark has no effect.
        loaded = Convert_Image_File();
    } catch (const std::exception& e) {
        Log_Failure("Load_Page_Image_File", e);
        w.Window()->setEnabled(true);
        unreadable = true;
        loaded = false;
    }

    if (loaded) {
        PageDetails& details = page.Details();
        // Runs from the highest number down, so that removing one picture cannot shift the numbers
        // of those still to be removed.
        for (int picture = previousCount; picture >= 1; --picture)
            SetPageDetailsAfterInsertOrDelete(details, page.Key(), QString(), short(picture), false, 1, false, 0);
        const short pictures = short(view.PageCount());
        // The old rows are gone, so the new pictures are entered as 1 up to the file's count,
        // without source paths.
        SetPageDetailsAfterInsertOrDelete(details, page.Key(), QString(), 1, true, pictures, false, pictures);
        page.Set_Picture_Count(pictures);
        page.Set_Image_Replaced(true);
        // The page has its pictures now: a later source command must not start it again.
        page.Set_No_Picture_Yet(false);
        Enter_Edit_State();
        return true;
    }

    if (unreadable)
        Msg_Box(QStringLiteral("Not able to load image!"), 48, QStringLiteral("GET NEW PICTURE"));
    // The name is noted before the page gets its previous file back; afterwards the failed file
    // could no longer be found for deletion.
    const QString failed = page.Temp_Tiff_File();
    page.Set_Temp_Tiff_File(previous);
    if (!previous.isEmpty())
        w.Display_Image_File(true, previous);
    else
        Show_Page_Again();
    // Only the new file may be deleted. Should both names be equal, deleting it would take the
    // page's own pictures.
    if (failed != previous)
        Kill_File(failed);
    return false;
}

// Reads the chosen file through Qt and writes it as the page TIFF. It takes a single picture, so a
// file with several gives just its first. On false the caller restores the previous page file.
bool PictureSources::Convert_Image_File()
{
    if (mstrLoadFile.isEmpty())
        return false;
    try {
        QImageReader reader(mstrLoadFile);
        // Applies the orientation stored in the file, as cameras write it, so the picture is kept
        // upright in the TIFF.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull())
            return false;
        // Stored as a real TIFF page, never as another format under the TIFF's name.
        imaging::writeSinglePage(page.Temp_Tiff_File(), picture);
        if (!w.Display_Image_File(true, page.Temp_Tiff_File()))
            return false;
        page.Set_Image_Replaced(true);
        return true;
    } catch (const std::exception& e) {
        Log_Failure("Convert_Image_File", e);
        return false;
    }
}
