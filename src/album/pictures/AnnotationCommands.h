#pragma once

// The album window's annotation and editing commands around its picture view: the Annotation
// menu (tools, rubber stamp, tool palette, hide and burn-in), the Edit menu (also the picture's
// right-click menu), rotate, flip and convert of the Picture menu, "Scale to &Gray" of the View
// menu, and the view's mouse, selection and palette events. The window implements
// AnnotationWindow and keeps one instance; its menu items, toolbar keys and events call the
// handlers here. Edits stay in the view, which reports its picture modified, until the page is
// saved or another picture is shown.

#include <array>

#include <QObject>
#include <QString>

#include "album/pictures/AlbumMenuActions.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace imaging {
class ImageAdmin;
class ImageEditView;
class ThumbnailStrip;
}  // namespace imaging

// What the annotation commands need of the album window.
class AnnotationWindow {
public:
    virtual ~AnnotationWindow() = default;

    virtual imaging::ImageEditView& ImgEdit1() = 0;
    virtual imaging::ImageAdmin& ImgAdmin1() = 0;
    virtual imaging::ThumbnailStrip& ImgThumbnail1() = 0;
    virtual QLabel* Label_Cord() = 0;
    // The window's menu items.
    virtual const AlbumMenuActions& Actions() = 0;
    virtual QAction* Picture_Button(const QString& key) = 0;
    // The numeric value of the current page key (below 1: no stored page).
    virtual long Page_Key_Value() = 0;
    // The window's record mode (0 adding, 1 modifying, 4 browsing, 5 searching).
    virtual short Record_Mode() = 0;

    // The page's TIFF must be written by the page save.
    virtual void Mark_Pictures_Changed() = 0;
};

class AnnotationCommands : public QObject {
    Q_OBJECT
public:
    explicit AnnotationCommands(AnnotationWindow& window);

    // The window's annotation state (names as the design gives them); the album window resets
    // the tool when it changes mode.
    struct AnnotationState {
        short mintAnnotationTool = 1;
        bool mblnSelectionDrawn = false;
        bool mblnToolPaletteShown = false;
    };
    AnnotationState& State() noexcept { return m_state; }

    // The ten tool items by code: 0 Selection Pointer ... 9 Text From File.
    void Choose_Tool(short tool);
    void mnuStamp_Click();
    void mnuShowTools_Click();
    void mnuHideAnnotation_Click();
    void mnuBurnIn_Click();

    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuProperties_Click();
    void mnuCopyPage_Click();
    void Hide_Copy_Picture_Item(bool hide);

    void mnuLeft_Click();
    void mnuRight_Click();
    void mnuFlip_Click();
    // Saves the shown picture into the page's TIFF; `zoomType` is the default zoom type.
    void mnuConvert_Click(short zoomType);
    void mnuScaleToGray_Click();

    // The view's events.
    void ImgEdit1_MouseDown(int button, int shift, int x, int y);
    void ImgEdit1_MouseMove(int button, int shift, int x, int y);
    void ImgEdit1_SelectionRectDrawn(int left, int top, int width, int height);
    void ImgEdit1_ToolPaletteHidden();
    void ImgEdit1_ToolChosen(int tool);

    // The menu item of each tool code, and the tool group with the rubber stamp.
    static MenuItem Tool_Item(short tool);
    static const std::array<MenuItem, 11>& Tool_Group();

private:
    void tick(MenuItem item);
    // Runs one edit of the view; an error of the view ends it with a logged line.
    template <typename Fn>
    void guarded(const char* command, Fn&& fn);

    AnnotationWindow& w;
    AnnotationState m_state;
};
