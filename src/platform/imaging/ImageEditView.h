#pragma once

// The picture view that stands in for the imaging edit control: shows one picture of a page TIFF
// (or of a single-picture file) at a zoom, fits it, scrolls, draws a selection and the picture's
// annotation marks, and keeps the edits of the shown picture until Save writes them into the file.
// Members keep the edit control's names. Failures throw ImageError; callers trap them.
// The view owns what it decoded; it knows nothing of the windows that hold it.

#include <memory>

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>

#include "platform/imaging/AnnotationMarks.h"

namespace imaging {

class PictureFile;

class ImageEditView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Fit codes of FitTo.
    enum Fit { BestFit = 0, FitToWidth = 1, FitToHeight = 2, ActualSize = 3 };
    // Tool codes of SelectTool: 0 selection pointer, 1 no tool; 2 to 9 the annotation tools.
    enum Tool { SelectionPointer = 0, NoTool = 1 };

    explicit ImageEditView(QWidget* parent = nullptr);
    ~ImageEditView() override;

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
    bool ImageModified() const;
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

    void RotateLeft();
    void RotateRight();
    void Flip();
    // Draws the marks into the picture's pixels and removes them as marks.
    void BurnInAnnotations(int option = 1, int mode = 2);
    void ShowAnnotationGroup();
    void HideAnnotationGroup();
    bool AnnotationsShown() const { return m_marksShown; }

    void SelectTool(int tool);
    int SelectedTool() const { return m_tool; }
    MarkList Marks() const { return m_marks; }
    void SetMarks(const MarkList& marks);
    void AddMark(const AnnotationMark& mark);
    // The selection in picture pixels; empty when none is drawn.
    QRect Selection() const { return m_selection; }
    void SetSelection(const QRect& selection);

    // The shown picture's pixels at full resolution, edits applied, marks drawn when asked
    // (for printing and export).
    QImage RenderPicture(bool withMarks) const;
    // Where the picture is drawn in the viewport, and the scale from picture to viewport.
    QPointF PictureOrigin() const;
    double DisplayScale() const { return m_zoom / 100.0; }

signals:
    void MouseMove(int button, int shift, int x, int y);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void SelectionRectDrawn(int left, int top, int width, int height);
    void ToolPaletteHidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize pictureSize() const;   // as shown, orientation and edits applied
    QSize displaySize() const;   // at the zoom
    double pictureDpi() const;
    void render();
    void updateScrollBars();
    void dropEdits();
    QImage fullPicture() const;  // edited pixels or a full-resolution decode
    void setEdited(QImage image);
    QPoint toPicture(const QPoint& viewportPos) const;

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
    QImage m_shown;            // m_decoded scaled to the display size, when zoomed out
    QImage m_edited;           // full-resolution pixels after an edit
    MarkList m_marks;
    bool m_pixelsModified = false;
    bool m_marksModified = false;
    bool m_marksShown = true;
    QRect m_selection;
    QPoint m_dragStart;
    bool m_dragging = false;
};

}  // namespace imaging
