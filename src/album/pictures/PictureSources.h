#pragma once

// The picture sources of the album window: where new pictures go (insert before the current
// picture or append), pictures from files and page ranges of TIFF files, blank pictures, scans,
// and loading one TIFF file as the page's whole image. Every change goes into the page's temp
// TIFF through the imaging layer, which builds each new file whole and swaps it in only when
// complete, so a failed step leaves the page's pictures as they were.
//
// PictureSources is the album window's controller for these commands. It works on the page's
// PageEdit and the picture controls; the window implements PictureSourceWindow (its dialogs and
// the page routines these hand back to) and keeps the one instance. It reads and writes the
// mirror `gstrDir_Path` and the album's scan settings (`scanFileType`, `numberOfScans`), and
// stores settings in the window's open album.

#include <optional>

#include <QObject>
#include <QString>

class PageDetails;
struct AlbumProperties;
class PageEdit;
class QWidget;

namespace dao {
class Database;
}

namespace imaging {
class ImageAdmin;
class ImageEditView;
class ThumbnailStrip;
}  // namespace imaging
namespace scan {
class ImageScan;
}

// The picture view and the controls that follow it; they belong to the window.
struct SourceControls {
    imaging::ImageEditView& ImgEdit1;
    imaging::ThumbnailStrip& ImgThumbnail1;
    imaging::ImageAdmin& ImgAdmin1;
    scan::ImageScan& ImgScan1;
};

// What the picture sources need of the album window.
class PictureSourceWindow {
public:
    virtual ~PictureSourceWindow() = default;

    virtual QWidget* Window() = 0;  // parent of the dialogs; its Enabled is set back after a failure
    virtual dao::Database& Album() = 0;  // the open album, where the settings below are stored
    virtual AlbumProperties& Settings() = 0;  // the open album's settings
    // The colour depth of the window's screen: deeper than 8 bits shows pictures in full colour.
    virtual short mintColorDepth() = 0;

    // Page routines of the window.
    virtual bool Commit_Picture_Changes() = 0;
    virtual void Enable_Blank_Page_Commands() = 0;
    virtual void Enter_Page_Edit_Mode() = 0;
    virtual void Save_Or_Cancel_Page(int action) = 0;  // 1 cancels
    virtual void Show_Picture_Details() = 0;
    virtual bool Display_Image_File(bool at100, const QString& file) = 0;
    virtual void Zoom_100() = 0;              // the Click of mnu100
    virtual void Clear_Picture_Fields() = 0;  // Txt_PicTitle, Txt_PicRemarks and Lbl_PicDate emptied

    // The main window's open dialog (`CommonDialog1`); nullopt when cancelled.
    virtual std::optional<QString> Show_Open(const QString& title, const QString& filter, const QString& folder) = 0;
    // A panel of the main window's status bar.
    virtual void Set_Status_Panel(const QString& key, const QString& text) = 0;
};

// A blank picture: its size in pixels, its resolution in dots per inch and its page type.
struct BlankImage {
    short width;
    short height;
    short xRes;
    short yRes;
    short pageType;
};

class PictureSources : public QObject {
    Q_OBJECT
public:
    PictureSources(PageEdit& page, SourceControls controls, PictureSourceWindow& window);

    // Commands of the Picture menu (and of the picture toolbar's keys).
    void mnuInsertPicture_Click();    // "Add2"
    void mnuAppendPicture_Click();    // "Add3"
    void mnuLoadPicture_Click();      // "OPENFOLD1"
    void mnuNewBlankPicture_Click();  // "New_File"
    void mnuScan_Click();             // "Scanner"
    // Options menu: the scanner (kept as a setting of the installation) and the scan file type
    // (3 BMP, 6 JPG, kept in the album). The window ticks the file-type items.
    void mnuSelectScanner_Click();
    void mnuScanFileType_Click(short fileType);

    bool Insert_Picture_From_File();
    // The file chosen (its folder remembered); nullopt when cancelled.
    std::optional<QString> Choose_Picture_File();
    bool Insert_Chosen_Pictures(const QString& source);
    bool Preview_Image_File(const QString& file);
    void Add_First_Picture(int source);  // 1 a file, 2 the scanner, 3 a blank picture
    void Enter_Edit_State();
    static BlankImage Blank_Image_Defaults();
    bool Insert_Blank_Picture();
    // Scans into a new scan file; the scan-done event inserts the scanner's file.
    bool Start_Scan();
    void Insert_Scanned_Picture();
    // The page toolbar's "OPENFOLD1": every picture of the page replaced by those of one file.
    bool Load_Page_Image_File();
    bool Convert_Image_File();

    // The path chosen by Load_Page_Image_File.
    QString mstrLoadFile;
    // Where the Insert command puts the next pictures (while the page does not append): before this picture.
    short Insert_At_Page() const noexcept { return mintInsertAtPage; }

private:
    // Saves unsaved edits of the shown page picture into the page TIFF, whatever the picture count.
    bool Save_Shown_Picture();
    // Puts `count` pictures of `source` from `firstSource` where the page's append flag and mintInsertAtPage
    // say, and shows the first of them; `sourceFile` is recorded in their row (one picture only).
    void Put_Pictures(const QString& source, int firstSource, int count, const QString& sourceFile);
    // Shows the page TIFF again at picture 1, without a message.
    void Show_Page_Again();

    PageEdit& page;
    SourceControls c;
    PictureSourceWindow& w;
    short mintInsertAtPage = 0;
};

// The scanner kept for the installation, in the settings file of the program folder.
QString Scanner_Setting(const QString& programFolder);
// True when the choice reached the file.
bool Store_Scanner_Setting(const QString& programFolder, const QString& scanner);
