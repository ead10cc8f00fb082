/*
 * Carries out the annotation, edit, rotate, convert and grayscale commands on the window's picture
 * view, and answers the view's own events. Commands do their work on the view inside guarded,
 * which turns a failure into a logged warning. The link between events and commands is m_state:
 * SelectionRectDrawn records whether a selection exists, and copy, cut, delete and the right-click
 * menu consult that flag later. The right-click menu borrows the Edit menu and hides two of its
 * items while it is open.
 */
#include "album/pictures/AnnotationCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>

#include "album/pictures/AlbumMenuActions.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// Any mode other than 0 and 1 refuses the right-click menu and keeps mnuBurnIn disabled after a
// toggle of the marks.
bool editing(short mode) { return mode == 0 || mode == 1; }

}  // namespace

AnnotationCommands::AnnotationCommands(AnnotationWindow& window) : w(window)
{
    // The view must already exist when this object is made, as its signals are connected here and
    // nowhere else in the class.
    imaging::ImageEditView* view = &w.ImgEdit1();
    connect(view, &imaging::ImageEditView::MouseDown, this, &AnnotationCommands::ImgEdit1_MouseDown);
    connect(view, &imaging::ImageEditView::MouseMove, this, &AnnotationCommands::ImgEdit1_MouseMove);
    connect(view, &imaging::ImageEditView::SelectionRectDrawn, this, &AnnotationCommands::ImgEdit1_SelectionRectDrawn);
    connect(view, &imaging::ImageEditView::ToolPaletteHidden, this, &AnnotationCommands::ImgEdit1_ToolPaletteHidden);
    connect(view, &imaging::ImageEditView::ToolChosen, this, &AnnotationCommands::ImgEdit1_ToolChosen);
}

const std::array<MenuItem, 11>& AnnotationCommands::Tool_Group()
{
    using A = AlbumMenuActions;
    static const std::array<MenuItem, 11> items = {&A::mnuNoTool,       &A::mnuSelectPointer, &A::mnuFreehand,
                                                   &A::mnuHilight,      &A::mnuStraightLine,  &A::mnuHollowRect,
                                                   &A::mnuFillRect,     &A::mnuTypedText,     &A::mnuAttachNote,
                                                   &A::mnuTextFromFile, &A::mnuStamp};
    return items;
}

MenuItem AnnotationCommands::Tool_Item(short tool)
{
    using A = AlbumMenuActions;
    // Indexed by tool code, which differs from the menu order: 0 is mnuSelectPointer and 1 is
    // mnuNoTool. Codes outside 0 to 9 fall through to mnuStamp, so both -1 and 10 give the stamp
    // item.
    static const MenuItem byCode[] = {&A::mnuSelectPointer, &A::mnuNoTool,    &A::mnuFreehand,   &A::mnuHilight,
                                      &A::mnuStraightLine,  &A::mnuHollowRect, &A::mnuFillRect,  &A::mnuTypedText,
                                      &A::mnuAttachNote,    &A::mnuTextFromFile};
    return tool >= 0 && tool <= 9 ? byCode[tool] : &A::mnuStamp;
}

// Runs fn and logs an ImageError or a standard exception under the command's name. The rest of fn
// is skipped after a throw, but code behind the guarded call still runs; the edit commands rely on
// that to show their hidden items again. Exceptions of other types pass through.
template <typename Fn>
void AnnotationCommands::guarded(const char* command, Fn&& fn)
{
    try {
        fn();
    } catch (const imaging::ImageError& error) {
        qWarning("%s: %s", command, qPrintable(error.message()));
    } catch (const std::exception& error) {
        qWarning("%s: %s", command, error.what());
    }
}

void AnnotationCommands::tick(MenuItem item)
{
    // Visits the whole group, so ticking one tool also clears the one before it. Actions that are
    // null are skipped.
    for (MenuItem tool : Tool_Group())
        if (QAction* a = w.Actions().*tool)
            a->setChecked(tool == item);
}

// ---- Annotation menu

void AnnotationCommands::Choose_Tool(short tool)
{
    guarded("Choose_Tool", [&] {
        // Comes first so that a throw leaves the remembered tool and the ticks on the previous
        // choice.
        w.ImgEdit1().SelectTool(tool);
        m_state.mintAnnotationTool = tool;
        // Only codes 0 and 1 set the mouse pointer and the Select button: 0 gives pointer 2 with
        // the button checked, 1 gives pointer 1 with it unchecked.
        if (tool == 0 || tool == 1) {
            w.ImgEdit1().SetMousePointer(tool == 0 ? 2 : 1);
            if (QAction* select = w.Picture_Button(QStringLiteral("Select")))
                select->setChecked(tool == 0);
        }
        tick(Tool_Item(tool));
    });
}

void AnnotationCommands::mnuStamp_Click()
{
    guarded("mnuStamp", [&] {
        // When the dialog returns false, the tick stays on the tool that had it.
        if (w.ImgEdit1().ShowRubberStampDialog())
            tick(&AlbumMenuActions::mnuStamp);
    });
}

void AnnotationCommands::mnuShowTools_Click()
{
    guarded("mnuShowTools", [&] {
        bool& shown = m_state.mblnToolPaletteShown;
        if (shown)
            w.ImgEdit1().HideAnnotationToolPalette();
        else
            w.ImgEdit1().ShowAnnotationToolPalette();
        shown = !shown;
        if (QAction* item = w.Actions().mnuShowTools)
            item->setChecked(shown);
        if (QAction* button = w.Picture_Button(QStringLiteral("Annotation")))
            button->setChecked(shown);
    });
}

void AnnotationCommands::ImgEdit1_ToolPaletteHidden()
{
    m_state.mblnToolPaletteShown = false;
    if (QAction* item = w.Actions().mnuShowTools)
        item->setChecked(false);
}

void AnnotationCommands::ImgEdit1_ToolChosen(int tool)
{
    // The stamp just moves the menu tick, without a SelectTool call. Other codes take the same
    // path as a choice from the menu.
    if (tool == imaging::ImageEditView::StampTool)
        tick(&AlbumMenuActions::mnuStamp);
    else
        Choose_Tool(short(tool));
}

void AnnotationCommands::mnuHideAnnotation_Click()
{
    if (w.Page_Key_Value() < 1)
        return;
    guarded("mnuHideAnnotation", [&] {
        QAction* hide = w.Actions().mnuHideAnnotation;
        QAction* burnIn = w.Actions().mnuBurnIn;
        // The view holds whether its marks are hidden; the tick only shows it.
        const bool hidden = !w.ImgEdit1().AnnotationsShown();
        if (hidden)
            w.ImgEdit1().ShowAnnotationGroup();
        else
            w.ImgEdit1().HideAnnotationGroup();
        w.ImgEdit1().Refresh();
        // Read back from the view instead of derived from `hidden`, so the tick shows what the
        // view really did.
        if (hide)
            hide->setChecked(!w.ImgEdit1().AnnotationsShown());
        // Burning in is an edit: offered only while the page is edited, and only marks in view.
        if (burnIn)
            burnIn->setEnabled(editing(w.Record_Mode()) && w.ImgEdit1().AnnotationsShown());
    });
}

void AnnotationCommands::mnuBurnIn_Click()
{
    guarded("mnuBurnIn", [&] { w.ImgEdit1().BurnInAnnotations(1, 2); });
}

// ---- Edit menu

void AnnotationCommands::Hide_Copy_Picture_Item(bool hide)
{
    for (QAction* a : {w.Actions().mnuCopyPage, w.Actions().mnuSep17})
        if (a)
            a->setVisible(!hide);
}

void AnnotationCommands::mnuUndo_Click()
{
    guarded("mnuUndo", [&] { w.ImgEdit1().Undo(); });
}

void AnnotationCommands::mnuRedo_Click()
{
    guarded("mnuRedo", [&] { w.ImgEdit1().Redo(); });
}

void AnnotationCommands::mnuCopy_Click()
{
    guarded("mnuCopy", [&] {
        // With no drawn selection and a mark count of 0, the clipboard is left as it was.
        if (m_state.mblnSelectionDrawn || w.ImgEdit1().GetAnnotationMarkCount() > 0)
            w.ImgEdit1().ClipboardCopy();
    });
    // Stands outside guarded so that the items come back even when the copy fails.
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::mnuCut_Click()
{
    guarded("mnuCut", [&] {
        if (m_state.mblnSelectionDrawn || w.ImgEdit1().GetAnnotationMarkCount() > 0)
            w.ImgEdit1().ClipboardCut();
    });
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::mnuDelete_Click()
{
    guarded("mnuDelete", [&] {
        // A drawn selection takes precedence over marks; the marks are deleted only when there is
        // none.
        if (m_state.mblnSelectionDrawn) {
            w.ImgEdit1().ClipboardCut();
            QApplication::clipboard()->clear();  // removed, not kept
        } else if (w.ImgEdit1().GetAnnotationMarkCount() > 0) {
            w.ImgEdit1().DeleteSelectedAnnotations();
        }
    });
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::mnuPaste_Click()
{
    guarded("mnuPaste", [&] {
        if (w.ImgEdit1().IsClipboardDataAvailable()) {
            w.ImgEdit1().ClipboardPaste();
            // After a paste the old rectangle no longer counts, so the next copy or cut depends on
            // the mark count until a new one is drawn. If the paste throws, the flag keeps its
            // value.
            m_state.mblnSelectionDrawn = false;
        }
    });
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::mnuProperties_Click()
{
    guarded("mnuProperties", [&] { w.ImgEdit1().ShowAttribsDialog(); });
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::mnuCopyPage_Click()
{
    if (w.Page_Key_Value() < 1)
        return;
    guarded("mnuCopyPage", [&] {
        imaging::ImageEditView& view = w.ImgEdit1();
        // Passes the full image area whatever selection is drawn; an 800 by 600 image gives the
        // rectangle 0, 0, 800, 600.
        view.ClipboardCopy(QRect(0, 0, view.ImageWidth(), view.ImageHeight()));
    });
    Hide_Copy_Picture_Item(false);
}

// ---- Picture and View menus

void AnnotationCommands::mnuLeft_Click()
{
    if (w.Page_Key_Value() >= 1)
        guarded("mnuLeft", [&] { w.ImgEdit1().RotateLeft(); });
}

void AnnotationCommands::mnuRight_Click()
{
    if (w.Page_Key_Value() >= 1)
        guarded("mnuRight", [&] { w.ImgEdit1().RotateRight(); });
}

void AnnotationCommands::mnuFlip_Click()
{
    if (w.Page_Key_Value() >= 1)
        guarded("mnuFlip", [&] { w.ImgEdit1().Flip(); });
}

void AnnotationCommands::mnuConvert_Click(short)
{
    // The default zoom type the save once took changes nothing in the file written.
    guarded("mnuConvert", [&] {
        imaging::ImageEditView& view = w.ImgEdit1();
        // The save must succeed before anything else happens: if it throws, the pictures are not
        // marked as changed and the other two controls keep their present image.
        view.Save();
        w.Mark_Pictures_Changed();
        w.ImgAdmin1().SetImage(view.Image());
        w.ImgThumbnail1().SetImage(view.Image());
    });
}

void AnnotationCommands::mnuScaleToGray_Click()
{
    guarded("mnuScaleToGray", [&] {
        imaging::ImageEditView& view = w.ImgEdit1();
        QAction* gray = w.Actions().mnuScaleToGray;
        if (!view.ImageDisplayed() || !gray)
            return;
        // Algorithm 2 is the ticked state. Any other value switches to 2, and 2 switches to 0, so
        // a view that began at 1 ends at 0 after two clicks.
        const bool grayNow = view.DisplayScaleAlgorithm() == 2;
        view.SetDisplayScaleAlgorithm(grayNow ? 0 : 2);
        gray->setChecked(view.DisplayScaleAlgorithm() == 2);
        view.Refresh();
    });
}

// ---- Events of the view

void AnnotationCommands::ImgEdit1_MouseDown(int button, int, int x, int y)
{
    // The menu needs an editing mode, button 2, and either a mark or a drawn selection to act on.
    if (!editing(w.Record_Mode()) || button != 2)
        return;
    imaging::ImageEditView& view = w.ImgEdit1();
    if (view.GetAnnotationMarkCount() == 0 && !m_state.mblnSelectionDrawn)
        return;
    QMenu* edit = w.Actions().mnuEdit ? w.Actions().mnuEdit->menu() : nullptr;
    if (!edit)
        return;
    // exec below blocks until the menu closes, so the items are hidden just for that time and
    // return whether or not something was picked.
    Hide_Copy_Picture_Item(true);
    // Converts image coordinates to viewport coordinates: with the origin at (10, 20) and a scale
    // of 0.5, the image point (200, 100) lands at (110, 70).
    const QPointF at = view.PictureOrigin() + QPointF(x, y) * view.DisplayScale();
    edit->exec(view.viewport()->mapToGlobal(at.toPoint()));
    Hide_Copy_Picture_Item(false);
}

void AnnotationCommands::ImgEdit1_MouseMove(int, int, int, int)
{
    if (QLabel* label = w.Label_Cord())
        label->clear();
    // overrideCursor is null when no override is set, hence the test before shape. A wait cursor
    // is left in place, because it belongs to work still running.
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() != Qt::WaitCursor)
        QApplication::restoreOverrideCursor();
    // Either an image name or a displayed picture is enough to leave the view's enabled state
    // alone.
    if (w.ImgEdit1().Image().isEmpty() && !w.ImgEdit1().ImageDisplayed())
        w.ImgEdit1().setEnabled(false);
}

void AnnotationCommands::ImgEdit1_SelectionRectDrawn(int, int, int width, int height)
{
    // A rectangle with a zero side, such as 40 by 0, counts as no selection and clears a flag set
    // earlier.
    m_state.mblnSelectionDrawn = width != 0 && height != 0;
}
