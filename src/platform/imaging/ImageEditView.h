#pragma once

// The picture view that stands in for the imaging edit control: shows one picture of a page TIFF
// (or of a single-picture file) at a zoom, fits it, scrolls, draws a selection and the picture's
// annotation marks, and keeps the edits of the shown picture until Save writes them into the file.
// The annotation tools draw, select, move and resize marks with the mouse; every edit of the shown
// picture (marks, cut, paste, burn-in, turns) goes through its own undo stack, dropped when
// another picture is shown or the edits are saved. A turn alone keeps the stored picture and
// is applied when saving, a JPEG page never encoded again: its blocks moved (made off this
// thread as soon as the turn is asked for) or the turn kept in its Orientation tag.
// Members keep the edit control's names. Failures throw ImageError; callers trap them.
// The view owns what it decoded; it knows nothing of the windows that hold it.

#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRect>

#include "platform/imaging/AnnotationDialogs.h"
#include "platform/imaging/AnnotationMarks.h"
#include "platform/imaging/PictureTurn.h"

class QPlainTextEdit;
class QUndoStack;

namespace imaging {

class PictureFile;

class ImageEditView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // While one lives, a cleared view keeps its scroll bars in place (scrolled to the start) until
    // the next picture sets them, so putting in another picture lays the view out once, not twice.
    // Whatever is shown when the last one ends gets its scroll bars then.
    class ScrollBarsHeld {
    public:
        explicit ScrollBarsHeld(ImageEditView& view);
        ~ScrollBarsHeld();
        ScrollBarsHeld(const ScrollBarsHeld&) = delete;
        ScrollBarsHeld& operator=(const ScrollBarsHeld&) = delete;

    private:
        ImageEditView& m_view;
    };

    // Fit codes of FitTo.
    enum Fit { BestFit = 0, FitToWidth = 1, FitToHeight = 2, ActualSize = 3 };
    // Tool codes of SelectTool: 0 selection pointer, 1 no tool; 2 to 9 the annotation tools
    // (numbered as MarkKind); the rubber stamp dialog arms tool 10.
    enum Tool { SelectionPointer = 0, NoTool = 1, StampTool = 10 };

    explicit ImageEditView(QWidget* parent = nullptr);
    ~ImageEditView() override;

    // Starts decoding picture `page` of the file at `path` on another thread, at the scale this
    // view would show it at `fit` (a Fit code), or at `percent` when `fit` is -1. Showing that
    // picture of that file next, unchanged and at that scale, takes the decoded pixels instead of
    // decoding it again. Failures are left to that showing. Two files are read ahead at most: a
    // third replaces the older one, another of the same file replaces it.
    void ReadAhead(const QString& path, int page, int fit, double percent);
    // Keeps the picture on show, decoded as it is, as read ahead for its file, which the caller
    // has moved to `movedTo`: showing that file next, unchanged and at the same scale, takes it.
    // Nothing is kept for a picture that is edited or turned, not wholly decoded, or not the
    // file's first.
    void KeepShownAsReadAhead(const QString& movedTo);

    // The file shown; "" releases it. Setting it opens the file and reads its picture count
    // (it sees pictures added or removed in the file only when set again).
    QString Image() const;
    void SetImage(const QString& path);
    int Page() const;  // 0 with no image
    void SetPage(int page);  // leaves the unsaved edits of the previous picture behind
    int PageCount() const;

    void Display();       // decodes and draws Image at Page at the zoom in force
    void ClearDisplay();  // shows nothing; keeps Image and Page
    void Refresh();       // draws again at the zoom in force

    double Zoom() const;  // percent
    void SetZoom(double percent);
    void FitTo(int fit);
    void ZoomToSelection();

    bool ImageDisplayed() const;
    // Unsaved edits, a text still being typed into a mark included.
    bool ImageModified() const;
    // Ends the text being typed into a mark, keeping it; before anything that leaves the picture.
    void CommitText();
    int ImageWidth() const;
    int ImageHeight() const;
    int AnnotationGroupCount() const;
    int GetAnnotationMarkCount() const;

    int ImagePalette() const { return m_palette; }
    void SetImagePalette(int palette) { m_palette = palette; }
    // 0 normal, 2 gray: the picture drawn in gray levels.
    int DisplayScaleAlgorithm() const { return m_scaleAlgorithm; }
    void SetDisplayScaleAlgorithm(int algorithm);
    // 1 arrow, 2 cross-hair.
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);

    // Writes the edits of the shown picture into Image (that picture alone is encoded again).
    void Save();
    // Writes the whole image: file type 1 a page TIFF (edits included, other pictures copied as
    // stored); 3 BMP, 6 JPEG, 9 PNG the shown picture. Page type 6 is 24-bit colour.
    void SaveAs(const QString& path, int fileType, int pageType = 6);
    // Writes the shown picture alone as BMP (3), JPEG (6) or PNG (9); unburnt marks stay out.
    void SavePictureAs(const QString& path, int fileType, int pageType = 6);
    // A new white picture of the given size and resolution, shown without a file.
    void DisplayBlankImage(int width, int height, int xRes, int yRes, int pageType = 6);

    // Turn the shown picture and its marks (undoable; saved losslessly where the page allows).
    void RotateLeft();
    void RotateRight();
    void Flip();
    // Whether the last Save kept the picture's data without a second lossy encoding (a JPEG
    // page turned block by block or by its Orientation tag, other pictures stored losslessly).
    bool LastSaveWasLossless() const { return m_lastSaveLossless; }
    // Draws the marks into the picture's pixels and removes them as marks (undoable).
    void BurnInAnnotations(int option = 1, int mode = 2);
    void ShowAnnotationGroup();
    void HideAnnotationGroup();
    bool AnnotationsShown() const { return m_marksShown; }

    void SelectTool(int tool);
    int SelectedTool() const { return m_tool; }
    MarkList Marks() const { return m_state.marks; }
    // Replace or add marks as one undoable edit.
    void SetMarks(const MarkList& marks);
    void AddMark(const AnnotationMark& mark);
    // The selection in picture pixels; empty when none is drawn.
    QRect Selection() const { return m_selection; }
    void SetSelection(const QRect& selection);
    // Marks chosen with the selection pointer (indices into Marks()).
    QList<int> SelectedMarks() const { return m_selectedMarks; }
    void SelectMarks(const QList<int>& indices);
    void DeleteSelectedAnnotations();

    // Attributes of the selected marks, else of the marks drawn next.
    MarkAttributes Attributes() const { return m_attributes; }
    void SetAttributes(const MarkAttributes& attributes);
    // The attributes dialog for the selected marks (or the next ones); true when applied.
    bool ShowAttribsDialog();
    // The rubber stamp dialog; a stamp chosen arms tool 10, which puts it where the user clicks.
    bool ShowRubberStampDialog();
    QString StampText() const { return m_stampText; }
    void ShowAnnotationToolPalette();
    void HideAnnotationToolPalette();
    AnnotationToolPalette* ToolPalette() const { return m_toolPalette; }
    // Where Text From File asks for its file ("" = cancelled); a file dialog unless replaced.
    std::function<QString(QWidget* parent)> chooseTextFile;

    // The system clipboard. Copy takes the given picture rectangle, else the selected marks (in
    // our own format beside a picture of them), else the selected area. Cut removes what it
    // copied (an area turns white). Paste puts marks back where they were (beside marks they
    // would cover exactly), or a picture at the selection's corner (else the first pixel).
    void ClipboardCopy(const QRect& area = {});
    void ClipboardCut();
    void ClipboardPaste();
    bool IsClipboardDataAvailable() const;

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // The shown picture's pixels at full resolution, edits applied, marks drawn when asked
    // (for printing and export).
    QImage RenderPicture(bool withMarks) const;
    // The whole picture as decoded for the screen (at the zoom's scale or above), as stored: null
    // while only the part in view is decoded, or once it was edited or turned.
    QImage DecodedPicture() const;
    // The shown picture as edited, marks drawn, fitted into `box`; read at that scale, so a
    // large picture costs no full decode (for its thumbnail).
    QImage RenderThumbnail(QSize box) const;
    // Where the picture is drawn in the viewport, and the scale from picture to viewport.
    QPointF PictureOrigin() const;
    double DisplayScale() const { return m_zoom / 100.0; }

signals:
    // A paint of the viewport is done (a picture just shown has been painted once this comes).
    void Painted();
    void MouseMove(int button, int shift, int x, int y);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void SelectionRectDrawn(int left, int top, int width, int height);
    void ToolPaletteHidden();
    // A tool chosen on the palette (0 to 9; 10 after a stamp was chosen there).
    void ToolChosen(int tool);
    // A mouse edit that failed (a text file that cannot be read); nothing was changed.
    void EditFailed(const QString& message);
    // The shown picture or its marks changed by an edit, an undo or a redo.
    void Edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an edit changes; the undo stack keeps one before and after each edit.
    struct EditState {
        QImage pixels;     // full-resolution pixels after a pixel edit; null: the stored picture
        PictureTurn turn;  // applied to the stored picture while `pixels` is null
        MarkList marks;
    };
    class EditCommand;
    enum class Drag { None, Area, Draw, Move, Resize };

    // A picture decoding on another thread, and what it was asked for.
    struct PictureAhead {
        QString path;
        int page = 0;
        double scale = 0;
        qint64 size = -1;
        QDateTime modified;
        std::future<QImage> pixels;
        // At full size, the part a new picture shows first (at the top left), decoded before
        // the whole; its place once decoded.
        std::future<std::pair<QImage, QRect>> part;
    };

    QSize pictureSize() const;   // as shown, orientation and edits applied
    double fitZoom(QSize picture, int fit) const;  // the zoom of FitTo for a picture of that size
    // The read-ahead pixels of the shown picture at `scale`, as readPage gives them; null for none.
    QImage takeReadAhead(double scale);
    void keepAhead(PictureAhead ahead);
    QSize displaySize() const;   // at the zoom
    double pictureDpi() const;
    void render();
    void makeShown();  // m_shown from m_decoded at the zoom in force
    QRect pictureArea(const QRect& viewportRect) const;
    // The part of the picture in view alone, at full size, where that is worth it; else null.
    QImage decodePartInView();
    void decodeRest();       // throws ImageError
    QImage takeRest();       // the whole read ahead for the part shown; null for none or a failure
    void completePicture();  // decodeRest for a paint or a timer: a failure shows nothing
    void completeWhenDecoded(quint64 part);  // completePicture after the first paint of `part`
    void updateScrollBars();
    void dropEdits();
    QImage fullPicture() const;  // edited pixels or a full-resolution decode, turned
    QPoint toPicture(const QPoint& viewportPos) const;
    QRect toViewport(const QRect& pictureRect) const;
    // Pushes an edit from the current state to `after`.
    void applyEdit(const EditState& after, const QString& text);
    void setState(const EditState& state);
    void turn(PictureTurn turn, const QTransform& marks, const QString& text);
    // Starts moving the blocks of a JPEG page for the turn in force, off this thread.
    void prepareTurnedData();
    void editPixels(const std::function<void(QImage&)>& edit, const QString& text);
    void updatePicture(const QRect& pictureRect);  // repaints what the rectangle covers
    QRect selectedGeometry() const;
    int handleAt(const QPoint& viewportPos) const;  // 0 to 7 around the selected marks, else -1
    int markAt(const QPoint& picturePos) const;     // topmost mark under the point, else -1
    AnnotationMark newMark(MarkKind kind) const;
    void finishDrawing(const QPoint& p);
    void openTextEditor(int markIndex, const AnnotationMark& mark);
    void closeTextEditor(bool keep);

    std::unique_ptr<PictureFile> m_file;
    QString m_path;
    int m_page = 0;
    bool m_blank = false;
    bool m_displayed = false;
    double m_zoom = 100.0;
    int m_palette = 0;
    int m_scaleAlgorithm = 0;
    int m_mousePointer = 1;
    int m_tool = NoTool;

    QImage m_decoded;          // the picture decoded at m_decodedScale of full size
    double m_decodedScale = 0;
    QRect m_part;              // the part of the picture m_decoded holds at full size; empty: all of it
    quint64 m_partNumber = 0;      // counts the parts decoded
    quint64 m_completeQueued = 0;  // the part whose rest is to be decoded after its paint
    int m_scrollBarsHeld = 0;
    bool m_scrollBarsStale = false;  // cleared while held: the bars still fit the picture before
    QImage m_shown;            // m_decoded scaled to the display size, when zoomed out
    std::vector<PictureAhead> m_ahead;  // at most two, the older first
    // The whole picture still decoding for the part of it shown, from its read-ahead.
    std::future<QImage> m_rest;
    EditState m_state;
    QUndoStack* m_undo = nullptr;
    bool m_lastSaveLossless = false;
    std::shared_future<PreparedTurn> m_prepared;  // the turned JPEG data being made, for Save
    bool m_marksShown = true;
    QRect m_selection;
    QList<int> m_selectedMarks;
    MarkAttributes m_attributes;
    QString m_stampText;
    QPointer<AnnotationToolPalette> m_toolPalette;

    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    EditState m_dragBefore;   // the state a move or resize started from
    QRect m_resizeFrom;
    int m_handle = -1;
    AnnotationMark m_drawing; // the mark being drawn
    QPlainTextEdit* m_textEditor = nullptr;
    int m_textMark = -1;      // the mark being edited in place; -1 a new one
    AnnotationMark m_textDraft;
};

}  // namespace imaging
