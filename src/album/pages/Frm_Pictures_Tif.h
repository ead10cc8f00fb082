#pragma once

// `Frm_Pictures_Tif`: the album window, the MDI child in which the open album is worked on. It
// owns the album's AlbumSession (handed to it by the album opener), whose PageEdit holds the
// state of the page on show. It owns the page toolbar `Toolbar1`, the picture toolbar
// `Toolbar2`, the zoom box, the picture view, the thumbnails, the page and picture detail panes
// and its menus, which take the main window's menu bar while it is active. Only the album opener
// shows it (`Show_Album_Window`); it closes the album and shows the album manager again when it
// closes.
//
// The window is one class with several source files: the life cycle, toolbars and menus here
// (Frm_Pictures_Tif.cpp), record modes, enabling and dispatch (Frm_Pictures_Tif_Modes.cpp),
// the page records (Frm_Pictures_Tif_Pages.cpp), the pane placement (Frm_Pictures_Tif_Layout.cpp)
// and the picture side (Frm_Pictures_Tif_Pictures.cpp). Menu commands run through one table of
// handlers by item name (`Set_Menu_Command`), so each part registers its own.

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
#include "album/pictures/PageAttachments.h"
#include "album/pictures/PictureSources.h"
#include "album/pictures/Zoom.h"
#include "album/session/AlbumSession.h"
#include "mainwin/MdiChild.h"
#include "platform/database/Dao.h"
#include "platform/imaging/ImageAdmin.h"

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

class Frm_Pictures_Tif : public QWidget, public MdiChild {
    Q_OBJECT
public:
    explicit Frm_Pictures_Tif(std::unique_ptr<AlbumSession> session, QWidget* parent = nullptr);
    ~Frm_Pictures_Tif() override;

    // Makes the window for the album just opened and shows it as a maximised child of the main
    // window; the load runs as it shows. False when there is no main window to show it in (the
    // session then closes the album). A failed load reports, closes the window and frees the album.
    static bool Show_Album_Window(std::unique_ptr<AlbumSession> session);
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
    bool Loaded() const { return m_loaded; }
    // The start step: reads the page list and enters browsing (the first tick of `Timer1`).
    void Timer1_Timer();
    QTimer Timer1;
    // `Timer1`'s wait in ms, read when a window is made; tests take 0 so the step runs at once.
    static inline int startStepInterval = 200;
    // The Close Album command: a close request that `Form_QueryUnload` may refuse.
    void mnuExit_Click();

    // The open album and the page on show.
    AlbumSession& Session() noexcept { return *m_session; }
    PageEdit& Page() noexcept { return m_session->Page(); }
    PageList& Pages() noexcept { return m_session->Pages(); }

    // ---- Toolbars ----------------------------------------------------------------------
    void Build_Album_Toolbars();
    void Fill_Zoom_Box();
    void Build_Page_Toolbar();
    void Build_Picture_Toolbar();
    void Set_Attachment_Buttons();
    // A button of `Toolbar1` / `Toolbar2` by key; nullptr for none.
    QAction* Page_Button(const QString& key) const;
    QAction* Picture_Button(const QString& key) const;

    // ---- Record modes and enabling (command states in AlbumWindowRules.h) --------------
    void Enter_Page_Edit_Mode();
    void Enter_Browse_Mode();
    void Enter_Search_Mode();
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
    void Enable_Blank_Page_Commands();

    // ---- Dispatch ----------------------------------------------------------------------
    // Runs the button's command; false for a key without one.
    bool Toolbar1_ButtonClick(const QString& key);
    bool Has_Page_Command(const QString& key) const { return m_pageButtons.contains(key); }
    void Toolbar2_ButtonClick(const QString& key);
    // Key codes and shift state as the window's key handler gets them (33 Page Up ... 46 Delete;
    // shift 1 Shift, 2 Ctrl, 4 Alt).
    void Form_KeyDown(int keyCode, int shift);

    // ---- Menus -------------------------------------------------------------------------
    // A menu item (or a menu's own item) by name; nullptr for none.
    QAction* Menu_Item(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    // The command a menu item runs; replaces any earlier one.
    void Set_Menu_Command(const QString& name, std::function<void()> command);
    // Runs an item's command directly, whether the item is enabled or not.
    void Run_Menu_Command(const QString& name);
    void Check_Option_Menus();

    // ---- Page side (Frm_Pictures_Tif_Pages.cpp) ----------------------------------------
    void Set_Base_Query();
    bool Load_All_Pages();
    bool Run_Page_Search(bool useSavedQuery, bool firstRun);
    void Cancel_Search();
    void Move_To_Page(short direction);  // 0 first, 1 previous, 2 next, 3 last
    void Add_New_Page();
    void Modify_Page();
    void Delete_Page();
    void Save_Or_Cancel_Page(short cancel);  // 0 save, 1 cancel
    void Show_Page_Record(bool forceReload);
    void Clear_Page_Display();
    void Set_Page_Caption();
    void Show_Album_Title();
    void Show_Page_Summary();
    // Copies the shown page's TIFF into a new temp file and shows it.
    void Get_Record_Picture();
    // The page's picture rows into its details; false when the album proved damaged (it has closed).
    bool Read_Page_Details();
    // While a page is on show, the page Next would show is copied from the album and its picture
    // decoded on another thread (before the start step: the album's first page), so that showing
    // it does not wait for the decode. Used only while nothing was written to the album since.
    void Read_Ahead_Page();
    bool Take_Read_Ahead(const QString& pageKey, QString& file);
    void Drop_Read_Ahead();
    // Saves the page being added or modified: asks its questions, puts the boxes and the view's
    // edits into the page, then the page writes and commits in one call. A failure has rolled
    // everything back, then reported.
    Outcome Save_Page();
    PageSearchCriteria Search_Criteria() const;
    void Set_Search_Order();

    // ---- Layout (Frm_Pictures_Tif_Layout.cpp) -------------------------------------------
    // Places the panes for the window's size, view and settings.
    void Arrange_Window();
    // The album's date format from the Options menu (items 1..5).
    void mnuDateFormatVal_Click(int index);
    PaneLayout* Pane_Layout() const { return m_paneLayout; }

    // ---- Picture side (Frm_Pictures_Tif_Pictures.cpp) ------------------------------------
    bool Display_Image_File(bool fixedScale, const QString& path, QString* reason = nullptr);
    void Show_Picture_Details();
    // After an edit of the shown picture: its size in the status bar and, while the page is
    // edited, its thumbnail; while browsing the status bar says a turn is a view only.
    void Show_Edited_Picture();
    void Show_Picture_Summary();
    void NavigatePictures(short direction);  // 1 previous, 2 next
    void ShiftPicture(short direction);      // 0 up, 1 down
    bool Read_Attachment_Info();
    // The Picture menu's moves and a thumbnail click.
    void Move_To_Picture(int move, int clicked = 0);
    void ImgThumbnail1_Click(int thumbNumber);
    void Show_Picture_At_Start_Zoom();
    // The Zoom menu's items, the zoom box and the zoom buttons.
    void Zoom_Command(const QString& item);
    ZoomMenu Zoom_Menu() const;
    void Run_Attachment_Action(short action);  // 0 new, 1 view or edit, 3 attach
    bool Delete_Attachment(bool ask);
    void Extract_Attachment();
    void Email_This_Page();
    void Load_Page_Image_File();
    // The picture sources (Frm_Pictures_Tif_Sources.cpp): insert, append, files, blank
    // pictures, scans and loading a file into the page.
    PictureSources& Sources() { return *m_sources; }
    // The picture view and the controls that follow it, as the picture sources use them.
    SourceControls Source_Controls();
    void Select_Annotation_Tool(short tool);  // the ten tool items by code (0 `mnuSelectPointer`)
    void Show_Tool_Box();                     // `mnuShowTools`
    void Delete_Selected_Annotations();
    // The Annotation and Edit menus, rotate, flip, convert and gray view (AnnotationCommands.h).
    AnnotationCommands& Annotation() { return *m_annotation; }

    // ---- Detail fields -----------------------------------------------------------------
    void Lbl_Date_Click();
    void Lbl_PicDate_Click();

    // ---- Controls ----------------------------------------------------------------------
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

    // The page details and the picture details.
    DetailFrame* FrameDetails = nullptr;
    DetailFrame* FramePicDetails = nullptr;
    QLabel* Label_Title() const { return FrameDetails->TitleLabel(); }
    QLineEdit* Txt_Title() const { return FrameDetails->Title(); }
    QLabel* Label_Date() const { return FrameDetails->DateLabel(); }
    QLabel* Lbl_Date() const { return FrameDetails->Date(); }
    QLabel* Label_Remarks() const { return FrameDetails->RemarksLabel(); }
    QPlainTextEdit* Txt_Remarks() const { return FrameDetails->Remarks(); }
    QTextEdit* Rich_Details() const { return FrameDetails->Summary(); }
    QLabel* Label_PicTitle() const { return FramePicDetails->TitleLabel(); }
    QLineEdit* Txt_PicTitle() const { return FramePicDetails->Title(); }
    QLabel* Label_PicDate() const { return FramePicDetails->DateLabel(); }
    QLabel* Lbl_PicDate() const { return FramePicDetails->Date(); }
    QLabel* Label_PicRemarks() const { return FramePicDetails->RemarksLabel(); }
    QPlainTextEdit* Txt_PicRemarks() const { return FramePicDetails->Remarks(); }
    QTextEdit* Rich_PicDetails() const { return FramePicDetails->Summary(); }

    // ---- Window state (names as the design gives them) ------------------------------------
    bool mblnSelectionDrawn = false;
    bool mblnToolPaletteShown = false;
    short mintAnnotationTool = 1;

    // The View menu's Details and the picture toolbar, as the layout shows them.
    bool Shows_Details() const { return mblnShowDetails; }
    bool Shows_Toolbar2() const { return mblnShowToolbar2; }
    // The screen's colour depth in bits, read at load.
    short Color_Depth() const { return mintColorDepth; }
    // 1 once a page button or page move has run: another page shown after it loads its picture.
    short Page_Command() const { return mintPageCommand; }

    // Toolbar counts the layout sizes by.
    struct ToolbarCounts {
        short mintPageButtonCount = 0, mintPageSeparatorCount = 0;
        short mintPictureButtonCount = 0, mintPictureSeparatorCount = 0;
    };
    const ToolbarCounts& Toolbar_Counts() const { return m_toolbarCounts; }
    // Current images of the attachment buttons.
    struct AttachmentImages {
        QString mstrAttachEditImage, mstrAttachAddImage, mstrAttachDeleteImage, mstrAttachExtractImage;
    };
    const AttachmentImages& Attachment_Images() const { return m_attachImages; }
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
    void createControls();
    void createMenus();
    void connectSignals();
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

    // Begins the page's transaction for Add or Modify; false, after telling the user under
    // `caption`, while a transaction of another window is pending. Other failures are thrown.
    bool Begin_Page_Transaction(const QString& caption);
    // The save's work before the first write: the page's boxes into `fields`, the shown
    // picture's boxes and edits into the table and the temp TIFF. What failed goes in `notice`.
    Outcome Prepare_Page_Save(PageFields& fields, SaveNotice& notice);
    // `Form_QueryUnload`: true when the window may close.
    bool Form_QueryUnload();
    void Form_Unload();
    void Failed_Load();
    void Close_Album_Window();
    bool Key_Preview(QKeyEvent* event);
    bool Text_Field_Focused() const;
    void applyMenuStates(const albumwin::ItemStates& states);
    void applyButtonStates(const albumwin::ItemStates& states, bool pageToolbar);

    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, bool checkable = false);
    void addSeparator(QMenu* menu, const QString& name = {});

    std::unique_ptr<AlbumSession> m_session;
    std::unique_ptr<PictureSourceWindow> m_sourceWindow;
    std::unique_ptr<PictureSources> m_sources;
    std::unique_ptr<AnnotationWindow> m_annotationWindow;
    std::unique_ptr<AnnotationCommands> m_annotation;
    std::unique_ptr<AttachmentWindow> m_attachmentWindow;
    std::unique_ptr<PageAttachments> m_attachments;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QList<QMenu*> m_barMenus;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, std::function<void()>> m_pageButtons;  // Toolbar1's commands by key
    QString mstrBaseCaption;
    bool mblnShowDetails = false;
    bool mblnShowToolbar2 = false;
    bool mblnShifting = false;
    bool mblnReloadImage = true;
    short mintColorDepth = 24;
    short mintPageCommand = 0;
    ToolbarCounts m_toolbarCounts;
    AttachmentImages m_attachImages;
    layout::LayoutMetrics m_metrics;
    bool m_loaded = false;
    bool m_editShownQueued = false;
    bool m_pictureMenusOff = false;  // a new page's edit items wait for its first picture
    bool m_loadTried = false;
    bool m_unloaded = false;
    struct PageAhead {
        QString key;       // the page copied
        QString file;      // its picture's copy
        quint64 stamp = 0; // the album's content stamp when copied
    };
    PageAhead m_pageAhead;
    bool m_readAheadDue = false;  // a page was shown: read ahead once it is painted
    bool m_forceClose = false;
    PaneLayout* m_paneLayout = nullptr;
};
