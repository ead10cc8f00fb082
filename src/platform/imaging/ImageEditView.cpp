#include "platform/imaging/ImageEditView.h"

#include <cmath>

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTransform>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

namespace imaging {

using Kind = ImageError::Kind;

namespace {

constexpr int kJpegCompression = 7;

int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The rectangle between two corners dragged with the mouse (empty when they coincide).
QRect spanned(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
}

MarkList transformed(const MarkList& marks, const QTransform& t)
{
    MarkList out = marks;
    for (AnnotationMark& m : out) {
        for (QPoint& p : m.points)
            p = t.map(p);
        if (!m.rect.isNull())
            m.rect = t.mapRect(m.rect);
    }
    return out;
}

QImage asPageType(const QImage& image, int pageType)
{
    switch (pageType) {
    case 1: return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case 3: return image.convertToFormat(QImage::Format_Grayscale8);
    case 6:
    case 7: return image.convertToFormat(QImage::Format_RGB888);
    default: return image;
    }
}

}  // namespace

ImageEditView::ImageEditView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    SetMousePointer(1);
}

ImageEditView::~ImageEditView() = default;

QString ImageEditView::Image() const { return m_path; }

void ImageEditView::SetImage(const QString& path)
{
    ClearDisplay();
    dropEdits();
    m_file.reset();
    m_blank = false;
    m_path.clear();
    m_page = 0;
    if (path.isEmpty())
        return;
    m_file = std::make_unique<PictureFile>(path);
    m_path = path;
    m_page = 1;
}

int ImageEditView::Page() const { return m_page; }

void ImageEditView::SetPage(int page)
{
    if (!m_file && !m_blank)
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture file is shown"));
    if (page < 1 || page > PageCount())
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(page), m_path, page);
    if (page == m_page)
        return;
    dropEdits();
    m_page = page;
    m_decoded = QImage();
    m_shown = QImage();
}

int ImageEditView::PageCount() const
{
    if (m_blank)
        return 1;
    return m_file ? m_file->pageCount() : 0;
}

void ImageEditView::Display()
{
    if (!m_file && !m_blank)
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture file is shown"));
    if (m_file && !m_pixelsModified && !m_marksModified)
        m_marks = m_file->marks(m_page);
    m_displayed = true;
    render();
}

void ImageEditView::ClearDisplay()
{
    m_displayed = false;
    m_decoded = QImage();
    m_decodedScale = 0;
    m_shown = QImage();
    m_selection = QRect();
    updateScrollBars();
    viewport()->update();
}

void ImageEditView::Refresh()
{
    if (m_displayed)
        render();
    viewport()->update();
}

double ImageEditView::Zoom() const { return m_zoom; }

void ImageEditView::SetZoom(double percent)
{
    if (!(percent > 0))
        throw ImageError(Kind::BadArgument, QStringLiteral("A zoom must be above 0 percent"));
    m_zoom = percent;
    if (m_displayed)
        render();
}

double ImageEditView::pictureDpi() const
{
    if (!m_edited.isNull() && m_edited.dotsPerMeterX() > 0)
        return m_edited.dotsPerMeterX() * 0.0254;
    if (m_file && m_page > 0)
        return m_file->pageInfo(m_page).dpi.width();
    return 0;
}

void ImageEditView::FitTo(int fit)
{
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"), m_path, m_page);
    const QSize area = maximumViewportSize();  // the viewport without scroll bars
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const double w = picture.width(), h = picture.height();
    double zoom = 100.0;
    switch (fit) {
    case BestFit:
        zoom = std::min(area.width() / w, area.height() / h) * 100.0;
        break;
    case FitToWidth:
        zoom = area.width() / w * 100.0;
        if (std::floor(h * zoom / 100.0) > area.height())  // a vertical scroll bar takes its share
            zoom = (area.width() - bar) / w * 100.0;
        break;
    case FitToHeight:
        zoom = area.height() / h * 100.0;
        if (std::floor(w * zoom / 100.0) > area.width())
            zoom = (area.height() - bar) / h * 100.0;
        break;
    case ActualSize: {
        const double dpi = pictureDpi();
        zoom = dpi > 0 ? logicalDpiX() / dpi * 100.0 : 100.0;
        break;
    }
    default:
        throw ImageError(Kind::BadArgument, QStringLiteral("Unknown fit code %1").arg(fit));
    }
    SetZoom(zoom);
}

void ImageEditView::ZoomToSelection()
{
    if (m_selection.isEmpty())
        return;
    const QSize area = maximumViewportSize();
    const QRect selection = m_selection;
    SetZoom(std::min(double(area.width()) / selection.width(), double(area.height()) / selection.height()) * 100.0);
    m_selection = QRect();
    const double s = DisplayScale();
    horizontalScrollBar()->setValue(int(selection.center().x() * s - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(selection.center().y() * s - viewport()->height() / 2.0));
    viewport()->update();
}

bool ImageEditView::ImageDisplayed() const { return m_displayed; }
bool ImageEditView::ImageModified() const { return m_pixelsModified || m_marksModified; }
int ImageEditView::ImageWidth() const { return pictureSize().width(); }
int ImageEditView::ImageHeight() const { return pictureSize().height(); }
int ImageEditView::AnnotationGroupCount() const { return markGroupCount(m_marks); }
int ImageEditView::GetAnnotationMarkCount() const { return int(m_marks.size()); }

void ImageEditView::SetDisplayScaleAlgorithm(int algorithm)
{
    m_scaleAlgorithm = algorithm;
    if (m_displayed)
        render();
}

void ImageEditView::SetMousePointer(int pointer)
{
    m_mousePointer = pointer;
    viewport()->setCursor(pointer == 2 ? Qt::CrossCursor : Qt::ArrowCursor);
}

QSize ImageEditView::pictureSize() const
{
    if (!m_edited.isNull())
        return m_edited.size();
    if (m_file && m_page > 0)
        return m_file->pageInfo(m_page).shownSize();
    return {};
}

QSize ImageEditView::displaySize() const
{
    const QSize picture = pictureSize();
    const double s = DisplayScale();
    return QSize(qMax(1, int(std::lround(picture.width() * s))), qMax(1, int(std::lround(picture.height() * s))));
}

void ImageEditView::render()
{
    const QSize full = pictureSize();
    if (full.isEmpty())
        return;
    const double need = std::min(DisplayScale(), 1.0);
    if (!m_edited.isNull()) {
        m_decoded = m_edited;
        m_decodedScale = 1.0;
    } else if (m_decoded.isNull() || m_decodedScale + 1e-9 < need || m_decodedScale > need * 4) {
        // Decode at the scale shown where the compression allows it; full resolution when zoomed in.
        try {
            m_decoded = m_file->readPage(m_page, need);
        } catch (...) {
            ClearDisplay();  // a picture that cannot be read shows nothing rather than half
            throw;
        }
        m_decodedScale = double(m_decoded.width()) / full.width();
    }
    const QSize target = displaySize();
    if (target.width() <= m_decoded.width() && target != m_decoded.size())
        m_shown = m_decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (target == m_decoded.size())
        m_shown = m_decoded;
    else
        m_shown = QImage();  // zoomed in: painted from m_decoded, pixel for pixel
    if (m_scaleAlgorithm == 2 && !m_shown.isNull())
        m_shown = m_shown.convertToFormat(QImage::Format_Grayscale8);
    updateScrollBars();
    viewport()->update();
}

void ImageEditView::updateScrollBars()
{
    const QSize content = m_displayed ? displaySize() : QSize();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - area.width()));
    verticalScrollBar()->setRange(0, qMax(0, content.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

QPointF ImageEditView::PictureOrigin() const
{
    const QSize content = displaySize();
    const QSize area = viewport()->size();
    // A picture smaller than the view stands in its middle; a larger one scrolls.
    const double x = content.width() < area.width() ? (area.width() - content.width()) / 2.0 : -horizontalScrollBar()->value();
    const double y = content.height() < area.height() ? (area.height() - content.height()) / 2.0 : -verticalScrollBar()->value();
    return {x, y};
}

void ImageEditView::paintEvent(QPaintEvent*)
{
    if (!m_displayed || m_decoded.isNull())
        return;
    QPainter painter(viewport());
    const QPointF origin = PictureOrigin();
    const QSize content = displaySize();
    if (!m_shown.isNull()) {
        painter.drawImage(origin, m_shown);
    } else {
        // Zoomed in: only the part in view, from the full-resolution pixels.
        const double s = DisplayScale() * m_decodedScale;
        const QRectF visible = QRectF(QPointF(0, 0), viewport()->size()).intersected(QRectF(origin, content));
        const QRectF source((visible.left() - origin.x()) / DisplayScale() * m_decodedScale,
                            (visible.top() - origin.y()) / DisplayScale() * m_decodedScale, visible.width() / s * m_decodedScale,
                            visible.height() / s * m_decodedScale);
        QImage part = m_decoded.copy(source.toAlignedRect());
        if (m_scaleAlgorithm == 2)
            part = part.convertToFormat(QImage::Format_Grayscale8);
        const QRectF aligned = source.toAlignedRect();
        const QRectF target(origin.x() + aligned.left() / m_decodedScale * DisplayScale(),
                            origin.y() + aligned.top() / m_decodedScale * DisplayScale(),
                            aligned.width() / m_decodedScale * DisplayScale(), aligned.height() / m_decodedScale * DisplayScale());
        painter.drawImage(target, part);
    }
    painter.translate(origin);
    painter.scale(DisplayScale(), DisplayScale());
    if (m_marksShown)
        paintMarks(painter, m_marks);
    if (!m_selection.isEmpty()) {
        QPen pen(Qt::DashLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_selection);
    }
}

void ImageEditView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ImageEditView::scrollContentsBy(int, int) { viewport()->update(); }

QPoint ImageEditView::toPicture(const QPoint& pos) const
{
    const QPointF origin = PictureOrigin();
    return QPoint(int(std::floor((pos.x() - origin.x()) / DisplayScale())), int(std::floor((pos.y() - origin.y()) / DisplayScale())));
}

void ImageEditView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    emit MouseDown(buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
    if (m_displayed && m_tool == SelectionPointer && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = p;
        m_selection = QRect();
        viewport()->update();
    }
}

void ImageEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    emit MouseMove(button, shiftOf(event->modifiers()), p.x(), p.y());
    if (m_dragging) {
        m_selection = spanned(m_dragStart, p).intersected(QRect(QPoint(0, 0), pictureSize()));
        viewport()->update();
    }
}

void ImageEditView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_selection = spanned(m_dragStart, p).intersected(QRect(QPoint(0, 0), pictureSize()));
        viewport()->update();
        emit SelectionRectDrawn(m_selection.left(), m_selection.top(), m_selection.width(), m_selection.height());
    }
    emit MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
}

void ImageEditView::SetSelection(const QRect& selection)
{
    m_selection = selection.normalized().intersected(QRect(QPoint(0, 0), pictureSize()));
    viewport()->update();
}

// ---- Edits

void ImageEditView::dropEdits()
{
    m_edited = QImage();
    m_marks.clear();
    m_pixelsModified = false;
    m_marksModified = false;
    m_selection = QRect();
}

QImage ImageEditView::fullPicture() const
{
    if (!m_edited.isNull())
        return m_edited;
    if (!m_file || m_page < 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"));
    return m_file->readPage(m_page, 1.0);
}

void ImageEditView::setEdited(QImage image)
{
    m_edited = std::move(image);
    m_pixelsModified = true;
    m_decoded = QImage();
    if (m_displayed)
        render();
}

void ImageEditView::RotateLeft()
{
    const QImage full = fullPicture();
    m_marks = transformed(m_marks, QTransform(0, -1, 1, 0, 0, full.width()));
    setEdited(full.transformed(QTransform().rotate(270)));
}

void ImageEditView::RotateRight()
{
    const QImage full = fullPicture();
    m_marks = transformed(m_marks, QTransform(0, 1, -1, 0, full.height(), 0));
    setEdited(full.transformed(QTransform().rotate(90)));
}

void ImageEditView::Flip()
{
    const QImage full = fullPicture();
    m_marks = transformed(m_marks, QTransform(1, 0, 0, -1, 0, full.height()));
    setEdited(full.mirrored(false, true));
}

void ImageEditView::BurnInAnnotations(int, int)
{
    if (m_marks.isEmpty() || !m_marksShown)
        return;
    setEdited(RenderPicture(true));
    m_marks.clear();
    m_marksModified = true;
    if (m_displayed)
        render();
}

void ImageEditView::ShowAnnotationGroup()
{
    m_marksShown = true;
    viewport()->update();
}

void ImageEditView::HideAnnotationGroup()
{
    m_marksShown = false;
    viewport()->update();
}

void ImageEditView::SelectTool(int tool)
{
    if (tool < 0 || tool > 9)
        throw ImageError(Kind::BadArgument, QStringLiteral("Unknown annotation tool %1").arg(tool));
    m_tool = tool;
}

void ImageEditView::SetMarks(const MarkList& marks)
{
    m_marks = marks;
    m_marksModified = true;
    viewport()->update();
}

void ImageEditView::AddMark(const AnnotationMark& mark)
{
    m_marks.append(mark);
    m_marksModified = true;
    viewport()->update();
}

QImage ImageEditView::RenderPicture(bool withMarks) const
{
    QImage picture = fullPicture();
    if (withMarks && !m_marks.isEmpty()) {
        const bool keepsAlpha = picture.hasAlphaChannel();
        picture = picture.convertToFormat(keepsAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        QPainter painter(&picture);
        paintMarks(painter, m_marks);
    }
    return picture;
}

// ---- Saving

void ImageEditView::Save()
{
    if (!ImageModified())
        return;
    if (m_blank || !m_file)
        throw ImageError(Kind::BadArgument, QStringLiteral("The picture has no file to be saved into"));
    if (m_file->type() != FileType::Tiff) {
        savePicture(RenderPicture(false), m_path, m_file->type());
    } else if (m_pixelsModified) {
        const bool photo = m_file->pageInfo(m_page).compression == kJpegCompression && m_edited.depth() > 1;
        replacePage(m_path, m_page, m_edited, m_marks, photo ? Encoding::Jpeg : Encoding::Auto);
    } else {
        setPageMarks(m_path, m_page, m_marks);
    }
    const int page = m_page;
    const bool shown = m_displayed;
    const QString path = m_path;
    SetImage(path);
    SetPage(qMin(page, PageCount()));
    if (shown)
        Display();
}

void ImageEditView::SaveAs(const QString& path, int fileType, int pageType)
{
    if (fileType != int(FileType::Tiff)) {
        SavePictureAs(path, fileType, pageType);
        return;
    }
    if (!m_file && !m_blank)
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"), path);
    if (m_file && QFileInfo(path) == QFileInfo(m_path)) {
        Save();
        return;
    }
    PageTiffWriter writer(path);
    if (m_blank) {
        writer.addImage(asPageType(m_edited, pageType), m_marks);
    } else if (const TiffDocument* doc = m_file->tiff()) {
        for (int p = 1; p <= doc->pageCount(); ++p) {
            if (p == m_page && m_pixelsModified)
                writer.addImage(m_edited, m_marks, doc->pageInfo(p).compression == kJpegCompression ? Encoding::Jpeg : Encoding::Auto);
            else if (p == m_page && m_marksModified)
                writer.copyPage(*doc, p, m_marks);
            else
                writer.copyPage(*doc, p);
        }
    } else if (m_pixelsModified) {
        writer.addImage(m_edited, m_marks);
    } else {
        writer.addPage(*m_file, 1);
    }
    writer.commit();
}

void ImageEditView::SavePictureAs(const QString& path, int fileType, int pageType)
{
    const auto type = FileType(fileType);
    if (type != FileType::Bmp && type != FileType::Jpeg && type != FileType::Png)
        throw ImageError(Kind::Unsupported, QStringLiteral("Pictures cannot be saved in this file type"), path);
    if (m_file && !m_pixelsModified && (type == FileType::Jpeg || pageType == 0)) {
        exportPage(*m_file, m_page, path, type);  // a stored JPEG goes out unchanged
        return;
    }
    savePicture(asPageType(RenderPicture(false), type == FileType::Bmp ? pageType : 0), path, type);
}

void ImageEditView::DisplayBlankImage(int width, int height, int xRes, int yRes, int pageType)
{
    if (width < 1 || height < 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("A blank picture needs a size"));
    SetImage({});
    QImage blank(width, height, pageType == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
    blank.fill(Qt::white);
    blank.setDotsPerMeterX(int(std::lround(xRes / 0.0254)));
    blank.setDotsPerMeterY(int(std::lround(yRes / 0.0254)));
    m_blank = true;
    m_page = 1;
    m_edited = blank;
    m_displayed = true;
    render();
}

}  // namespace imaging
