#pragma once

// `Frm_Pictures_Tif`: the album window, the MDI child in which the open album is worked on. It
// owns the album's AlbumSession (handed to it by the album opener), whose PageEdit holds the
// state of the page on show, and its controls: the picture view, the thumbnails, the page and
// picture detail panes (DetailFrame), and through its parts the menus (AlbumMenus, which take
// the main window's menu bar while the window is active), the toolbars and zoom box
// (AlbumToolbars), the zoom commands (ZoomCommands), the picture pane (PicturePane) and the
// annotation commands (AnnotationCommands). Only the album opener shows it (`Show_Album_Window`);
// it closes the album and shows the album manager again when it closes.
//
// The window does the layout, the wiring and the steps between its parts, over several source
// files: the life cycle here (Frm_Pictures_Tif.cpp), record modes, enabling and dispatch
// (Frm_Pictures_Tif_Modes.cpp), the wiring of the page parts (Frm_Pictures_Tif_Pages.cpp: the
// page records in PageRecordsPane, the page commands in PageCommands), the pane placement
// and the View and Options commands (Frm_Pictures_Tif_Layout.cpp) and the picture side
// (Frm_Pictures_Tif_Pictures.cpp: the wiring of PicturePane; _Sources.cpp, _Attachments.cpp).
// Each part connects the typed menu items of its commands (`Set_Menu_Command`).

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include "album/pages/AlbumWindowRules.h"
#include "album/pages/DetailFrame.h"
#include "album/pages/PageRecords.h"
#include "album/pages/WindowLayout.h"
#include "album/pictures/AlbumMenuActions.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/PictureSources.h"
#include "album/pictures/Zoom.h"
#include "album/session/AlbumSession.h"
#include "mainwin/MdiChild.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageAdmin.h"

class AlbumMenus;
class AlbumToolbars;
class ZoomCommands;
class PageRecordsPane;
class PageCommands;
class PicturePane;
class AnnotationCommands;
class AnnotationWindow;
class ButtonBlock;
class PaneLayout;
class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QToolBar;

namespace imaging {
class ImageEditView;
class ThumbnailStrip;
}
namespace scan {
class ImageScan;
}

// How an album window is made.
struct AlbumWindowOptions {
    // `Timer1`'s wait in ms before the start step; tests and benchmarks take 0 so the step runs
    // at the event loop's next pass.
    int startStepInterval = 200;
};

class Frm_Pictures_Tif : public QWidget, public MdiChild {
    Q_OBJECT
public:
    using Options = AlbumWindowOptions;

    Frm_Pictures_Tif(std::unique_ptr<AlbumSession> session, const Options& options, QWidget* parent = nullptr);
    ~Frm_Pictures_Tif() override;

    // Makes the window for the album just opened and shows it as a maximised child of the main
    // window; the load runs as it shows. False when there is no main window to show it in (the
    // session then closes the album). A failed load reports, closes the window and frees the album.
    static bool Show_Album_Window(std::unique_ptr<AlbumSession> session, const Options& options = {});
    // The open album window, or nullptr.
    static Frm_Pictures_Tif* instance();

    // Hooks for windows that live elsewhere; each may stay empty.
    struct Hooks {
        std::function<void()> showAlbumSecurity;  // `frmSecuritySettingsAlbum`, modal
    };
    static Hooks& hooks();

    // ---- Life cycle --------------------------------------------------------------------
    // Runs once, on the first show. False after a failed load (the window then closes itself).
    bool Form_Load();
    // The start step: reads the page list and enters browsing (the first tick of `Timer1`).
    void Timer1_Timer();
    // The Close Album command: a close request that `Form_QueryUnload` may refuse.
    void mnuExit_Click();

    // The open album and the page on show.
    AlbumSession& Session() noexcept { return *m_session; }
    PageEdit& Page() noexcept { return m_session->Page(); }
    PageList& Pages() noexcept { return m_session->Pages(); }

    // ---- Panes and command groups ------------------------------------------------------------
    // Every menu and menu item, made once (AlbumMenus.h).
    const AlbumMenuActions& Actions() const noexcept;
    // `Toolbar1`, `Toolbar2` and the zoom box (AlbumToolbars.h).
    AlbumToolbars& Toolbars() noexcept { return *m_toolbars; }
    // The Annotation and Edit menus, rotate, flip, convert and gray view (AnnotationCommands.h).
    AnnotationCommands& Annotation() { return *m_annotation; }
    // The Zoom menu, the zoom box and the start zoom (ZoomCommands.h).
    ZoomCommands& Zoom() { return *m_zoom; }
    // The placement of the panes and the splitters (PaneLayout.h).
    PaneLayout* Pane_Layout() const { return m_paneLayout; }
    // The picture view, thumbnails and picture details (PicturePane.h).
    PicturePane& Pictures() { return *m_pictures; }

    // ---- Commands as the user reaches them ---------------------------------------------------
    // Runs an item's command directly, whether the item is enabled or not.
    void Run_Menu_Command(QAction* item);
    // Runs the page button's command; false for a key without one.
    bool Toolbar1_ButtonClick(const QString& key);
    bool Has_Page_Command(const QString& key) const { return m_pageButtons.contains(key); }
    void Move_To_Page(short direction);      // 0 first, 1 previous, 2 next, 3 last
    void Save_Or_Cancel_Page(short cancel);  // 0 save, 1 cancel
    void Enter_Page_Edit_Mode();
    void Enter_Search_Mode();
    void Load_Page_Image_File();

    // ---- What the picture sources and the attachments call back ------------------------------
    void Enable_Blank_Page_Commands();
    // The attachment buttons for the album's format and the page's attachment.
    void Set_Attachment_Buttons();
    // Places the panes for the window's size, view and settings.
    void Arrange_Window();

    // ---- Controls ----------------------------------------------------------------------
    // The window's controls, for the tests that drive them; the window alone places and wires them.
    struct AlbumControls {
        QTimer* Timer1;
        QToolBar* Toolbar1;
        ButtonBlock* Toolbar2;
        QComboBox* cboZoom;
        imaging::ImageEditView* ImgEdit1;
        imaging::ThumbnailStrip* ImgThumbnail1;
        imaging::ImageAdmin* ImgAdmin1;
        scan::ImageScan* ImgScan1;
        QPlainTextEdit* Txt_AlbumTitle;
        QLabel* Label_Cord;
        QFrame* LineMoverV;
        QFrame* LineMoverH;
        DetailFrame* FrameDetails;
        DetailFrame* FramePicDetails;
    };
    AlbumControls Controls();

    // The page details and the picture details.
    QLabel* Label_Title() const { return FrameDetails->TitleLabel(); }
    QLineEdit* Txt_Title() const { return FrameDetails->Title(); }
    QLabel* Lbl_Date() const { return FrameDetails->Date(); }
    QPlainTextEdit* Txt_Remarks() const { return FrameDetails->Remarks(); }
    QTextEdit* Rich_Details() const { return FrameDetails->Summary(); }
    QLineEdit* Txt_PicTitle() const { return FramePicDetails->Title(); }
    QLabel* Lbl_PicDate() const { return FramePicDetails->Date(); }
    QPlainTextEdit* Txt_PicRemarks() const { return FramePicDetails->Remarks(); }
    QTextEdit* Rich_PicDetails() const { return FramePicDetails->Summary(); }

    // ---- Window state (names as the design gives them) ------------------------------------
    // The View menu's Details and the picture toolbar, as the layout shows them.
    bool Shows_Details() const { return mblnShowDetails; }
    bool Shows_Toolbar2() const { return mblnShowToolbar2; }
    // The screen's colour depth in bits, read at load.
    short Color_Depth() const { return mintColorDepth; }
    // 1 once a page button or page move has run: another page shown after it loads its picture.
    short Page_Command() const;
    // Layout metrics in twips, as the last layout pass left them.
    const layout::LayoutMetrics& Layout_Metrics() const { return m_metrics; }

    // ---- MdiChild ------------------------------------------------------------------------
    QList<QMenu*> childMenus() const override;
    bool hidesMainToolbar() const override { return true; }
    // `Form_Activate`.
    void childActivated() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Record modes and enabling (command states in AlbumWindowRules.h) --------------
    void Enter_Browse_Mode();
    void Set_Page_Toolbar_State(short state);
    void Set_Picture_Toolbar_State(short state);
    // Browsing without a page or a picture turns off what needs one.
    void Apply_Empty_Browse_State();
    void Set_Annotation_Menu_State(short state);
    void Set_File_Menu_State(short state);
    void Set_View_Menu_State(short state);
    void Set_Edit_Menu_State(short state);
    void Set_Picture_Menu_State(short state);
    void Set_Zoom_Menu_State(bool enabled);
    void Set_Options_Menu_State(bool enabled);
    void Check_Option_Menus();

    // ---- Dispatch ----------------------------------------------------------------------
    void Toolbar2_ButtonClick(const QString& key);
    // Key codes and shift state as the window's key handler gets them (33 Page Up ... 46 Delete;
    // shift 1 Shift, 2 Ctrl, 4 Alt). True when the key moved a page or picture: it goes no further.
    bool Form_KeyDown(int keyCode, int shift);

    // ---- Layout (Frm_Pictures_Tif_Layout.cpp) -------------------------------------------
    // The album's date format from the Options menu (items 1..5).
    void mnuDateFormatVal_Click(int index);

    // ---- Picture side (Frm_Pictures_Tif_Pictures.cpp; the pane's work in PicturePane) ----------
    void Email_This_Page();
    // The picture view and the controls that follow it, as the picture sources use them.
    SourceControls Source_Controls();
    void Lbl_Date_Click();

    void createControls(const Options& options);
    void Build_Album_Toolbars();
    void applyMenuStates(const albumwin::MenuStates& states);
    void connectSignals();
    // Connects a menu item to its command; a later call replaces the command.
    void Set_Menu_Command(QAction* item, std::function<void()> command);
    // The window's answers to the page model's signals.
    void listenToPage();
    // Registrations of menu commands, one group each.
    void registerWindowCommands();
    void registerPageCommands();
    void registerPageButtons();
    void registerLayoutCommands();
    void registerPictureCommands();
    void registerSourceCommands();
    void registerAttachmentCommands();

    // `Form_QueryUnload`: true when the window may close.
    bool Form_QueryUnload();
    void Form_Unload();
    void Failed_Load();
    void Close_Album_Window();
    // Closes the window on an album found damaged: nothing more is written to its file.
    void Close_Damaged_Album_Window();
    bool Key_Preview(QKeyEvent* event);
    bool Text_Field_Focused() const;

    QTimer Timer1;
    QToolBar* Toolbar1 = nullptr;
    ButtonBlock* Toolbar2 = nullptr;
    QComboBox* cboZoom = nullptr;
    imaging::ImageEditView* ImgEdit1 = nullptr;
    imaging::ThumbnailStrip* ImgThumbnail1 = nullptr;
    imaging::ImageAdmin ImgAdmin1;
    scan::ImageScan* ImgScan1 = nullptr;
    QPlainTextEdit* Txt_AlbumTitle = nullptr;
    QLabel* Label_Cord = nullptr;
    QFrame* LineMoverV = nullptr;
    QFrame* LineMoverH = nullptr;
    DetailFrame* FrameDetails = nullptr;
    DetailFrame* FramePicDetails = nullptr;

    std::unique_ptr<AlbumSession> m_session;
    std::unique_ptr<PictureSourceWindow> m_sourceWindow;
    std::unique_ptr<PictureSources> m_sources;
    std::unique_ptr<AnnotationWindow> m_annotationWindow;
    std::unique_ptr<AnnotationCommands> m_annotation;
    std::unique_ptr<AttachmentWindow> m_attachmentWindow;
    std::unique_ptr<PageAttachments> m_attachments;
    std::unique_ptr<AlbumMenus> m_menus;
    QHash<QAction*, std::function<void()>> m_commands;
    QHash<QString, std::function<void()>> m_pageButtons;  // Toolbar1's commands by key
    bool mblnShowDetails = false;
    bool mblnShowToolbar2 = false;
    bool mblnShifting = false;
    short mintColorDepth = 24;
    std::unique_ptr<AlbumToolbars> m_toolbars;
    std::unique_ptr<ZoomCommands> m_zoom;
    std::unique_ptr<PageRecordsPane> m_pageRecords;
    std::unique_ptr<PageCommands> m_pageCommands;
    std::unique_ptr<PicturePane> m_pictures;
    layout::LayoutMetrics m_metrics;
    bool m_loaded = false;
    bool m_pictureMenusOff = false;  // a new page's edit items wait for its first picture
    bool m_loadTried = false;
    bool m_unloaded = false;
    bool m_forceClose = false;
    bool m_albumDamaged = false;  // known damaged: the close stores nothing in the file
    PaneLayout* m_paneLayout = nullptr;
};
