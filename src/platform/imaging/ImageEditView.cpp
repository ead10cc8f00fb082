/*
 * Shows one page of a picture file in a scrolling view, lets marks be drawn and edited on it, and
 * writes the result back. The edited picture is one value, m_state: marks, a pending turn, and
 * pixels once these are replaced. Finished edits go through applyEdit() and an undo command to
 * setState(), which renders again when the picture changed. Rendering fills m_decoded from a
 * read-ahead, the part in view or a whole decode, and derives m_shown for painting. A file must be
 * set before a page is chosen or displayed, and saving picks its route by the parts of the state
 * in use.
 */
#include "platform/imaging/ImageEditView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QTransform>
#include <QUndoStack>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

namespace imaging {

using Kind = ImageError::Kind;

namespace {

constexpr int kJpegCompression = 7;
constexpr int kHandleSize = 7;         // viewport pixels
constexpr int kHitTolerance = 4;       // viewport pixels
constexpr qint64 kMaxTextFileBytes = 64 * 1024;
const QSize kDefaultTextBox(240, 60);  // picture pixels, for a text placed with a click

// Packs the modifier keys into one number for the mouse signals: Shift 1, Ctrl 2, Alt 4, so Shift
// with Alt gives 5.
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
    // The size is the plain distance, not the inclusive one QRect makes of two corners: (10,10) to
    // (4,7) gives a box at (4,7) of 6 by 3.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QSize(qAbs(b.x() - a.x()), qAbs(b.y() - a.y())));
}

bool isTextMark(MarkKind kind)
{
    return kind == MarkKind::TypedText || kind == MarkKind::AttachNote || kind == MarkKind::TextFromFile ||
           kind == MarkKind::RubberStamp;
}

// Marks move with the picture. A text turns with it as a whole: its lines stay as they were
// laid out, so two texts side by side never run into each other; a flip only moves it.
MarkList transformed(const MarkList& marks, const QTransform& t)
{
    // The sign of m12 tells the turn: RotateRight() passes 1 (one clockwise quarter), RotateLeft()
    // -1 (three), and Flip() 0. This works only for such quarter turns and mirrors, not for angles
    // in between.
    const int quarterTurns = t.m12() > 0 ? 1 : t.m12() < 0 ? 3 : 0;
    MarkList out = marks;
    for (AnnotationMark& m : out) {
        for (QPoint& p : m.points)
            p = t.map(p);
        if (!m.rect.isNull())
            m.rect = t.mapRect(m.rect);
        // The sum wraps at 4 to stay within 0 to 3: a text at 3 turned right once more is back at
        // 0.
        if (isTextMark(m.kind))
            m.quarterTurns = (m.quarterTurns + quarterTurns) % 4;
    }
    return out;
}

// Type 1 gives one bit per pixel by a plain threshold, 3 gives 8-bit grey, and 6 or 7 give 24-bit
// colour; another code leaves the picture as it is.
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

// The threads that turn JPEG data ahead of a save. They end as soon as they are idle, so none
// outlives its work (a process that forks later finds no thread of ours).
QThreadPool& turnThreads()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setExpiryTimeout(0);
        pool.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// The turned data made off the window's thread, awaited; none when nothing was started.
std::optional<PreparedTurn> awaited(const std::shared_future<PreparedTurn>& job)
{
    // An invalid future means that no turned data was started. Otherwise the get() below blocks
    // until the job is done; it copies from a shared future, so the data can be asked for again.
    if (!job.valid())
        return std::nullopt;
    try {
        return job.get();
    } catch (const std::future_error&) {
        return std::nullopt;  // the job never ran: the save turns the data itself
    }
}

}  // namespace

// One undo step, kept as the whole state before and after it. QUndoStack::push() calls redo() at
// once, so pushing the command is also what carries out the edit. Qt shares images and lists until
// they are written to, so a step that changes only marks does not duplicate the pixels.
class ImageEditView::EditCommand : public QUndoCommand {
public:
    EditCommand(ImageEditView& view, EditState before, EditState after, const QString& text)
        : QUndoCommand(text), m_view(view), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void redo() override { m_view.setState(m_after); }
    void undo() override { m_view.setState(m_before); }

private:
    ImageEditView& m_view;
    EditState m_before, m_after;
};

ImageEditView::ImageEditView(QWidget* parent) : QAbstractScrollArea(parent), m_undo(new QUndoStack(this))
{
    chooseTextFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Text From File"), QString(),
                                            QStringLiteral("Text files (*.txt);;All files (*)"));
    };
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
    // The old picture goes before the new file is opened. If opening throws, the view is left
    // empty with no path and page 0, rather than showing the old picture.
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

// Chooses a page without drawing it: Display() then reads its marks and renders. Going to another
// page drops unsaved edits, while choosing the current one again keeps them.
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
    m_part = QRect();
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
    // Stored marks are read only while the undo stack is empty; later they would overwrite marks
    // edited since.
    if (m_file && m_undo->count() == 0)
        m_state.marks = m_file->marks(m_page);
    m_displayed = true;
    render();
}

void ImageEditView::ClearDisplay()
{
    // Cleared before updateScrollBars(), which gives a picture that is not displayed no content to
    // scroll. File, page and edits stay, so Display() can bring the picture back.
    m_displayed = false;
    m_rest = {};
    m_decoded = QImage();
    m_part = QRect();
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
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(percent > 0))
        throw ImageError(Kind::BadArgument, QStringLiteral("A zoom must be above 0 percent"));
    m_zoom = percent;
    if (m_displayed)
        render();
}

// Dots per inch across the picture as shown, or 0 with nothing open. Replaced pixels carry their
// own value: 11811 dots per metre times 0.0254 is about 300. A quarter turn makes the file's
// vertical resolution the horizontal one.
double ImageEditView::pictureDpi() const
{
    if (!m_state.pixels.isNull() && m_state.pixels.dotsPerMeterX() > 0)
        return m_state.pixels.dotsPerMeterX() * 0.0254;
    if (m_file && m_page > 0) {
        const QSizeF dpi = m_file->pageInfo(m_page).dpi;
        return m_state.turn.swapsSides() ? dpi.height() : dpi.width();
    }
    return 0;
}

void ImageEditView::FitTo(int fit)
{
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"), m_path, m_page);
    SetZoom(fitZoom(picture, fit));
}

double ImageEditView::fitZoom(QSize picture, int fit) const
{
    const QSize area = maximumViewportSize();  // the viewport without scroll bars
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const double w = picture.width(), h = picture.height();
    double zoom = 100.0;
    switch (fit) {
    case BestFit:
        // The smaller ratio lets both sides fit: 1600 by 1400 in an area of 800 by 600 gives the
        // lesser of 0.5 and 0.43, about 43 percent.
        zoom = std::min(area.width() / w, area.height() / h) * 100.0;
        break;
    case FitToWidth:
        zoom = area.width() / w * 100.0;
        // In an area of 800 by 600, a picture of 1600 by 1400 first gets 50 percent and is 700
        // high. That brings in a vertical bar, so with a bar of 16 the zoom becomes 784 / 1600, or
        // 49 percent. Otherwise the bar would take width from the picture and bring in a
        // horizontal one too.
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
        // A 300 dpi picture on a 96 dpi screen gets 32 percent; without a known resolution one
        // picture pixel takes one screen pixel.
        zoom = dpi > 0 ? logicalDpiX() / dpi * 100.0 : 100.0;
        break;
    }
    default:
        throw ImageError(Kind::BadArgument, QStringLiteral("Unknown fit code %1").arg(fit));
    }
    return zoom;
}

void ImageEditView::keepAhead(PictureAhead ahead)
{
    // Keeps one entry for a path and two in all, the oldest standing first. Dropping an entry
    // neither stops its decode nor waits for it, since futures of this kind do not block when
    // destroyed.
    std::erase_if(m_ahead, [&](const PictureAhead& a) { return a.path == ahead.path; });
    if (m_ahead.size() >= 2)
        m_ahead.erase(m_ahead.begin());
    m_ahead.push_back(std::move(ahead));
}

void ImageEditView::KeepShownAsReadAhead(const QString& movedTo)
{
    // Only a whole, unedited decode of page 1 qualifies. A part, replaced pixels, a turn or
    // unsaved steps would differ from what reading the file gives.
    if (!m_displayed || !m_file || m_page != 1 || m_decoded.isNull() || !m_part.isEmpty() || !m_state.pixels.isNull() ||
        !m_state.turn.isNone() || !m_undo->isClean())
        return;
    const double need = std::min(DisplayScale(), 1.0);
    if (m_decodedScale + 1e-9 < need || m_decodedScale > need * 4)
        return;  // not what showing it at this scale would take
    const QFileInfo info(movedTo);
    // A promise fulfilled at once gives these pixels the same form as a decode on a thread, so
    // takeReadAhead() treats both alike. Size and time are those of the new location, where they
    // are compared later.
    std::promise<QImage> pixels;
    pixels.set_value(m_decoded);
    keepAhead({movedTo, m_page, need, info.size(), info.lastModified(), pixels.get_future()});
}

void ImageEditView::ReadAhead(const QString& path, int page, int fit, double percent)
{
    std::erase_if(m_ahead, [&](const PictureAhead& a) { return a.path == path; });
    try {
        const PictureFile file(path);
        if (page < 1 || page > file.pageCount())
            return;
        const QSize picture = file.pageInfo(page).shownSize();
        if (picture.isEmpty())
            return;
        const double zoom = fit >= 0 ? fitZoom(picture, fit) : percent;
        if (!(zoom > 0))
            return;
        const QFileInfo info(path);
        // The scale is cut to 1.0 just as render() does it, because takeReadAhead() accepts the
        // entry only if the two values are equal.
        PictureAhead ahead{path, page, std::min(zoom / 100.0, 1.0), info.size(), info.lastModified(), {}, {}};
        // A packaged_task cannot be copied, but the function given to the pool must be, hence the
        // shared pointer. The job opens the file itself and touches nothing of the view, so it may
        // outlast it; an exception ends up in the future.
        auto whole = std::make_shared<std::packaged_task<QImage()>>(
            [path, page, scale = ahead.scale] { return PictureFile(path).readPage(page, scale); });
        ahead.pixels = whole->get_future();
        // At full size a new picture shows its top left first: that part is decoded before the
        // whole, which is queued once the part is done.
        QRect first;
        if (zoom >= 100.0 && isVisible()) {
            const double s = zoom / 100.0;
            // The view's size in picture pixels, with 2 to spare for rounding: a view 800 wide at
            // 200 percent asks for 402 columns.
            first = QRect(0, 0, int(std::ceil(viewport()->width() / s)) + 2, int(std::ceil(viewport()->height() / s)) + 2)
                        .intersected(QRect(QPoint(), picture));
            // No separate part when it would be more than three quarters of the picture, where it
            // saves little; decodePartInView() uses the same limit.
            if (qint64(first.width()) * first.height() * 4 > qint64(picture.width()) * picture.height() * 3)
                first = QRect();
        }
        if (first.isEmpty()) {
            QThreadPool::globalInstance()->start([whole] { (*whole)(); });
        } else {
            auto part = std::make_shared<std::packaged_task<std::pair<QImage, QRect>()>>([path, page, first] {
                // The area is handed over as a variable and returned as it stands after the call,
                // since that is what the pixels are taken to cover.
                QRect area = first;
                QImage pixels = PictureFile(path).readPagePart(page, area);
                return std::make_pair(std::move(pixels), area);
            });
            ahead.part = part->get_future();
            QThreadPool::globalInstance()->start([part, whole] {
                (*part)();
                QThreadPool::globalInstance()->start([whole] { (*whole)(); });
            });
        }
        keepAhead(std::move(ahead));
    } catch (const ImageError&) {
        // nothing read ahead: the picture is read when shown, and says then what is wrong
    }
}

QImage ImageEditView::DecodedPicture() const
{
    // Gives pixels only when m_decoded is the whole picture just as the file has it, though
    // perhaps at a reduced scale.
    if (!m_displayed || !m_part.isEmpty() || !m_state.pixels.isNull() || !m_state.turn.isNone())
        return {};
    return m_decoded;
}

QImage ImageEditView::takeReadAhead(double scale)
{
    const auto found = std::find_if(m_ahead.begin(), m_ahead.end(), [&](const PictureAhead& a) { return a.path == m_path; });
    if (found == m_ahead.end())
        return {};  // read ahead for other files: kept for them
    // Taken out of the list whether or not it turns out to fit, so an outdated entry is tried once
    // at most.
    PictureAhead ahead = std::move(*found);
    m_ahead.erase(found);
    const QFileInfo info(m_path);
    // A changed size or time means the file was written since, and the pixels could be those of
    // its earlier content.
    if (ahead.page != m_page || ahead.scale != scale || info.size() != ahead.size || info.lastModified() != ahead.modified)
        return {};
    // At full size the part in view alone decodes sooner than the rest of a whole decode: the
    // part read ahead when it covers the view, else that part decoded here.
    if (scale >= 1.0 && ahead.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Waiting for zero seconds only asks whether the result is there. If neither the whole nor
        // the part is ready, render() decodes the part in view itself.
        if (!ahead.part.valid() || ahead.part.wait_for(std::chrono::seconds(0)) != std::future_status::ready ||
            !m_state.turn.isNone() || !isVisible())
            return {};
        std::pair<QImage, QRect> part;
        try {
            part = ahead.part.get();
        } catch (const std::exception&) {
            return {};  // decoded again here, where a failure is reported
        }
        const QRect need = pictureArea(viewport()->rect());
        if (part.first.isNull() || need.isEmpty() || !part.second.contains(need))
            return {};
        // The new number makes completions queued for an earlier part do nothing. The whole, still
        // decoding, is kept in m_rest for completeWhenDecoded().
        m_part = part.second;
        ++m_partNumber;
        m_rest = std::move(ahead.pixels);
        return std::move(part.first);
    }
    try {
        // Below full size this waits for a decode still under way rather than starting the same
        // one again here.
        return ahead.pixels.get();
    } catch (const std::exception&) {
        return {};  // decoded again here, where a failure is reported
    }
}

void ImageEditView::ZoomToSelection()
{
    if (m_selection.isEmpty())
        return;
    const QSize area = maximumViewportSize();
    const QRect selection = m_selection;
    // The tighter side decides: a selection of 200 by 100 in an area of 800 by 600 gives the
    // lesser of 4 and 6, or 400 percent.
    SetZoom(std::min(double(area.width()) / selection.width(), double(area.height()) / selection.height()) * 100.0);
    m_selection = QRect();
    const double s = DisplayScale();
    // Centres the selection. This has to follow SetZoom(), whose rendering sets the new scroll
    // ranges; the bars would cut these values to the old ones before.
    horizontalScrollBar()->setValue(int(selection.center().x() * s - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(int(selection.center().y() * s - viewport()->height() / 2.0));
    viewport()->update();
}

bool ImageEditView::ImageDisplayed() const { return m_displayed; }
bool ImageEditView::ImageModified() const
{
    // Text still in the editor counts as a change although it has no undo step yet: a new text
    // when it is not blank, an existing one when it differs from its mark.
    if (m_textEditor) {
        const QString typed = m_textEditor->toPlainText();
        const bool changed = m_textMark < 0 ? !typed.trimmed().isEmpty()
                                            : m_textMark < m_state.marks.size() && m_state.marks.at(m_textMark).text != typed;
        if (changed)
            return true;
    }
    return !m_undo->isClean();
}

void ImageEditView::CommitText() { closeTextEditor(true); }
int ImageEditView::ImageWidth() const { return pictureSize().width(); }
int ImageEditView::ImageHeight() const { return pictureSize().height(); }
int ImageEditView::AnnotationGroupCount() const { return markGroupCount(m_state.marks); }
int ImageEditView::GetAnnotationMarkCount() const { return int(m_state.marks.size()); }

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
    // Replaced pixels already include their turns, so only the stored page has the pending turn
    // applied. An empty size is the sign for callers that nothing is open.
    if (!m_state.pixels.isNull())
        return m_state.pixels.size();
    if (m_file && m_page > 0)
        return m_state.turn.applied(m_file->pageInfo(m_page).shownSize());
    return {};
}

QSize ImageEditView::displaySize() const
{
    const QSize picture = pictureSize();
    const double s = DisplayScale();
    return QSize(qMax(1, int(std::lround(picture.width() * s))), qMax(1, int(std::lround(picture.height() * s))));
}

// Makes sure that m_decoded is fine enough for the zoom, then derives m_shown and asks for a
// repaint. A failed decode clears the display and is thrown on to the caller.
void ImageEditView::render()
{
    const QSize full = pictureSize();
    if (full.isEmpty())
        return;
    updateScrollBars();  // the part in view follows from them
    // Nothing finer than the stored pixels can be decoded, so the need ends at 1.0. Existing
    // pixels are used again if at least that fine and at most four times finer: a full decode
    // serves down to 25 percent, while at 20 percent a smaller one replaces it. The 1e-9 absorbs
    // rounding.
    const double need = std::min(DisplayScale(), 1.0);
    try {
        if (!m_state.pixels.isNull()) {
            m_decoded = m_state.pixels;
            m_decodedScale = 1.0;
            m_part = QRect();
        } else if (m_decoded.isNull() || m_decodedScale + 1e-9 < need || m_decodedScale > need * 4) {
            // Decode at the scale shown where the compression allows it; full resolution when
            // zoomed in, where only the part in view is decoded until the first paint is done.
            m_part = QRect();
            // Three sources are tried in turn: the read-ahead, the part in view at full size, and
            // the whole page. The first two give an empty image on failure, so the last is the one
            // that reports it.
            m_decoded = takeReadAhead(need);
            if (!m_decoded.isNull())
                m_decoded = m_state.turn.applied(std::move(m_decoded));
            else if (need >= 1.0)
                m_decoded = decodePartInView();
            if (m_decoded.isNull())
                m_decoded = m_state.turn.applied(m_file->readPage(m_page, need));
            // Measured from the pixels received, not from the scale asked for, as the two can
            // differ. A part is in full resolution, and its width says nothing about the scale.
            m_decodedScale = m_part.isEmpty() ? double(m_decoded.width()) / full.width() : 1.0;
        }
        if (!m_part.isEmpty() && displaySize().width() < full.width())
            decodeRest();  // zoomed out: the scaled picture is made from all of it
    } catch (...) {
        ClearDisplay();  // a picture that cannot be read shows nothing rather than half
        throw;
    }
    makeShown();
    viewport()->update();
}

// Prepares the image that paintEvent() copies out one to one. It stays null when zoomed in, or for
// a part at a zoom other than 100 percent; paintEvent() then scales the exposed area from
// m_decoded.
void ImageEditView::makeShown()
{
    const QSize target = displaySize();
    if (!m_part.isEmpty())
        m_shown = target == pictureSize() ? m_decoded : QImage();
    else if (target.width() <= m_decoded.width() && target != m_decoded.size())
        m_shown = m_decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (target == m_decoded.size())
        m_shown = m_decoded;
    else
        m_shown = QImage();  // zoomed in: painted from m_decoded, pixel for pixel
    // Grey is applied to the image shown and not to m_decoded, so going back to colour needs no
    // new decode.
    if (m_scaleAlgorithm == 2 && !m_shown.isNull())
        m_shown = m_shown.convertToFormat(QImage::Format_Grayscale8);
}

QRect ImageEditView::pictureArea(const QRect& viewportRect) const
{
    // The picture pixels under a viewport rectangle, with a pixel to spare for rounding.
    const double s = DisplayScale();
    const QPointF origin = PictureOrigin();
    const QRectF shown = QRectF(viewportRect).intersected(QRectF(origin, QSizeF(displaySize())));
    if (shown.isEmpty())
        return {};
    // Takes off the origin and divides by the scale: with the origin at -200 and scale 2, view
    // column 0 lies on picture column 100.
    const QRectF area((shown.left() - origin.x()) / s, (shown.top() - origin.y()) / s, shown.width() / s, shown.height() / s);
    return area.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(), pictureSize()));
}

QImage ImageEditView::decodePartInView()
{
    // Worth it for a picture larger than the view, as stored (no turn), on screen.
    if (!m_file || !m_state.turn.isNone() || !isVisible())
        return {};
    const QSize full = pictureSize();
    QRect area = pictureArea(viewport()->rect());
    // Multiplied in 64 bits, since width times height times 4 can pass the range of an int.
    if (area.isEmpty() || qint64(area.width()) * area.height() * 4 > qint64(full.width()) * full.height() * 3)
        return {};
    QImage part;
    try {
        part = m_file->readPagePart(m_page, area);
    } catch (const ImageError&) {
        return {};  // the whole decode says what is wrong, or shows what it can
    }
    if (!part.isNull()) {
        m_part = area;
        ++m_partNumber;
        m_rest = {};
    }
    return part;
}

// Replaces the part by the whole picture in full resolution, from the read-ahead if that has the
// right size, else from the file. A read that throws leaves the part in place for the callers,
// which clear the display.
void ImageEditView::decodeRest()
{
    if (m_part.isEmpty())
        return;
    // A part is only decoded with no turn.
    QImage whole = takeRest();
    m_decoded = whole.size() == pictureSize() ? std::move(whole) : m_file->readPage(m_page, 1.0);
    m_part = QRect();
    m_decodedScale = double(m_decoded.width()) / pictureSize().width();
}

QImage ImageEditView::takeRest()
{
    if (!m_rest.valid())
        return {};
    try {
        // Moved out before get(), so m_rest is invalid afterwards even if get() throws, and a
        // failed result is not asked for twice.
        return std::exchange(m_rest, {}).get();
    } catch (const std::exception&) {
        return {};  // decoded again, where the failure is reported
    }
}

// Runs while painting and from a timer, where nobody could catch an exception, so a failure ends
// in an empty display instead.
void ImageEditView::completePicture()
{
    if (m_part.isEmpty() || !m_displayed)
        return;
    try {
        decodeRest();
        makeShown();
    } catch (const std::exception&) {
        ClearDisplay();  // damage below the part first shown: the picture shows nothing
    }
}

void ImageEditView::completeWhenDecoded(quint64 part)
{
    // Another part has taken the place of the one this call was queued for, and its own paint
    // queues its completion.
    if (part != m_partNumber)
        return;
    // The whole read ahead still decoding elsewhere: looked for again shortly, the view free meanwhile.
    if (m_rest.valid() && m_rest.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        QTimer::singleShot(10, this, [this, part] { completeWhenDecoded(part); });
        return;
    }
    completePicture();
}

void ImageEditView::updateScrollBars()
{
    const QSize content = m_displayed ? displaySize() : QSize();
    // While held, an emptied view scrolls to the start but keeps its ranges, so the bars do not
    // vanish and return between two pictures. A picture displayed meanwhile sets its ranges below
    // as usual and clears the stale mark.
    if (m_scrollBarsHeld > 0 && content.isEmpty()) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        m_scrollBarsStale = true;
        return;
    }
    m_scrollBarsStale = false;
    const QSize area = viewport()->size();
    // Content of 1000 in a view of 800 scrolls from 0 to 200, where its last pixel meets the edge;
    // content that fits gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - area.width()));
    verticalScrollBar()->setRange(0, qMax(0, content.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

ImageEditView::ScrollBarsHeld::ScrollBarsHeld(ImageEditView& view) : m_view(view)
{
    ++m_view.m_scrollBarsHeld;
}

ImageEditView::ScrollBarsHeld::~ScrollBarsHeld()
{
    // Holds are counted and may be nested: only the end of the last one updates the bars, and only
    // if an update was put off.
    if (--m_view.m_scrollBarsHeld == 0 && m_view.m_scrollBarsStale)
        m_view.updateScrollBars();
}

QPointF ImageEditView::PictureOrigin() const
{
    // The top left corner of the picture in the viewport, from which positions are converted both
    // ways. Content 600 wide in a view of 800 starts at 100; content of 1000 scrolled by 50 starts
    // at -50.
    const QSize content = displaySize();
    const QSize area = viewport()->size();
    // A picture smaller than the view stands in its middle; a larger one scrolls.
    const double x = content.width() < area.width() ? (area.width() - content.width()) / 2.0 : -horizontalScrollBar()->value();
    const double y = content.height() < area.height() ? (area.height() - content.height()) / 2.0 : -verticalScrollBar()->value();
    return {x, y};
}

void ImageEditView::paintEvent(QPaintEvent* event)
{
    // Emitted on each way out, the early return included. It is declared before the painter and so
    // runs after the painter has ended.
    const auto painted = qScopeGuard([this] { emit Painted(); });
    if (!m_part.isEmpty()) {
        if (const QRect need = pictureArea(event->rect()); !need.isEmpty() && !m_part.contains(need))
            completePicture();  // scrolled or grown past the part decoded so far
    }
    // Tested after the completion above, which may have failed and cleared the display.
    if (!m_displayed || m_decoded.isNull())
        return;
    if (!m_part.isEmpty() && m_completeQueued != m_partNumber) {
        // The rest of the picture is decoded once this paint is done, unless another is shown by then.
        m_completeQueued = m_partNumber;
        QTimer::singleShot(0, this, [this, part = m_partNumber] { completeWhenDecoded(part); });
    }
    QPainter painter(viewport());
    const QPointF origin = PictureOrigin();
    const QSize content = displaySize();
    const QRect exposed = event->rect();
    if (!m_shown.isNull()) {
        // Only the exposed part: a mark dragged over a large picture redraws a small rectangle.
        const QPointF at = origin + QPointF(m_part.topLeft());
        // Drawn at 100 percent or as a whole picture, so the part's corner can be added to the
        // origin unscaled; without a part it is (0,0).
        const QRect target = exposed.intersected(QRectF(at, QSizeF(m_shown.size())).toAlignedRect());
        if (!target.isEmpty())
            painter.drawImage(target, m_shown, target.translated(-at.toPoint()));
    } else {
        // Zoomed in: only the part in view, from the full-resolution pixels.
        const double s = DisplayScale() * m_decodedScale;
        const QRectF visible = QRectF(exposed).intersected(QRectF(origin, content));
        const QRectF source((visible.left() - origin.x()) / DisplayScale() * m_decodedScale,
                            (visible.top() - origin.y()) / DisplayScale() * m_decodedScale, visible.width() / s * m_decodedScale,
                            visible.height() / s * m_decodedScale);
        // The source is rounded outward to whole pixels, and the target below is computed from
        // that same rounded rectangle. Otherwise repaints of neighbouring areas would put the same
        // pixel in slightly different places. m_decoded begins at the part's corner, hence the
        // shift.
        QImage part = m_decoded.copy(source.toAlignedRect().translated(-m_part.topLeft()));
        if (m_scaleAlgorithm == 2)
            part = part.convertToFormat(QImage::Format_Grayscale8);
        const QRectF aligned = source.toAlignedRect();
        const QRectF target(origin.x() + aligned.left() / m_decodedScale * DisplayScale(),
                            origin.y() + aligned.top() / m_decodedScale * DisplayScale(),
                            aligned.width() / m_decodedScale * DisplayScale(), aligned.height() / m_decodedScale * DisplayScale());
        painter.drawImage(target, part);
    }
    painter.save();
    painter.translate(origin);
    painter.scale(DisplayScale(), DisplayScale());
    if (m_marksShown) {
        paintMarks(painter, m_state.marks);
        // The mark being drawn is not in m_state before the button is released, so it is painted
        // separately, on top.
        if (m_drag == Drag::Draw)
            paintMarks(painter, {m_drawing});
    }
    if (!m_selection.isEmpty()) {
        QPen pen(Qt::DashLine);
        // A cosmetic pen ignores the painter's scale, so the frame keeps its thickness at any
        // zoom.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_selection);
    }
    painter.restore();
    if (m_marksShown && !m_selectedMarks.isEmpty()) {
        // Selected marks: a dotted frame with eight handles, the same size at any zoom.
        const QRect frame = toViewport(selectedGeometry());
        painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // Handles count clockwise from the top left: 0, 2, 4 and 6 are corners, with the middles
        // of the sides between them. handleAt() and mouseMoveEvent() hold the same tables, and all
        // three must stay alike.
        for (int h = 0; h < 8; ++h) {
            const int xs[] = {frame.left(), frame.center().x(), frame.right()};
            const int ys[] = {frame.top(), frame.center().y(), frame.bottom()};
            static const int hx[] = {0, 1, 2, 2, 2, 1, 0, 0}, hy[] = {0, 0, 0, 1, 2, 2, 2, 1};
            painter.drawRect(QRect(xs[hx[h]] - kHandleSize / 2, ys[hy[h]] - kHandleSize / 2, kHandleSize, kHandleSize));
        }
    }
}

void ImageEditView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ImageEditView::scrollContentsBy(int dx, int dy)
{
    // The editor is a child widget of the viewport and does not follow the painted picture by
    // itself.
    if (m_textEditor)
        m_textEditor->move(m_textEditor->pos() + QPoint(dx, dy));
    viewport()->update();
}

QPoint ImageEditView::toPicture(const QPoint& pos) const
{
    const QPointF origin = PictureOrigin();
    // Rounded down and not toward zero, so a point just left of the picture gives -1 instead of
    // counting as column 0. The result is not limited to the picture.
    return QPoint(int(std::floor((pos.x() - origin.x()) / DisplayScale())), int(std::floor((pos.y() - origin.y()) / DisplayScale())));
}

QRect ImageEditView::toViewport(const QRect& r) const
{
    const QPointF origin = PictureOrigin();
    const double s = DisplayScale();
    return QRectF(origin.x() + r.left() * s, origin.y() + r.top() * s, r.width() * s, r.height() * s).toAlignedRect();
}

void ImageEditView::updatePicture(const QRect& pictureRect)
{
    // Room for the handles, which stick out beyond the marks, so that their old places are
    // repainted as well.
    const int grow = kHandleSize + 2;
    viewport()->update(toViewport(pictureRect).adjusted(-grow, -grow, grow, grow));
}

QRect ImageEditView::selectedGeometry() const
{
    QRect bounds;
    for (int i : m_selectedMarks)
        if (i >= 0 && i < m_state.marks.size())
            bounds = bounds.united(markGeometry(m_state.marks.at(i)));
    return bounds;
}

int ImageEditView::handleAt(const QPoint& pos) const
{
    if (m_selectedMarks.isEmpty() || !m_marksShown)
        return -1;
    const QRect frame = toViewport(selectedGeometry());
    const int xs[] = {frame.left(), frame.center().x(), frame.right()};
    const int ys[] = {frame.top(), frame.center().y(), frame.bottom()};
    static const int hx[] = {0, 1, 2, 2, 2, 1, 0, 0}, hy[] = {0, 0, 0, 1, 2, 2, 2, 1};
    // Within 4 pixels of a handle's middle, one more than is drawn. Where handles overlap on a
    // small frame, the lowest number wins.
    for (int h = 0; h < 8; ++h)
        if (qAbs(pos.x() - xs[hx[h]]) <= kHandleSize / 2 + 1 && qAbs(pos.y() - ys[hy[h]]) <= kHandleSize / 2 + 1)
            return h;
    return -1;
}

int ImageEditView::markAt(const QPoint& p) const
{
    if (!m_marksShown)
        return -1;
    // The tolerance is meant in view pixels and converted to picture pixels: 4 becomes 16 at 25
    // percent, and the minimum of 1 applies at 800 percent.
    const int tolerance = qMax(1, int(std::ceil(kHitTolerance / DisplayScale())));
    // Runs backwards because later marks are painted over earlier ones, and the topmost should be
    // hit.
    for (qsizetype i = m_state.marks.size() - 1; i >= 0; --i)
        if (markHit(m_state.marks.at(i), p, tolerance))
            return int(i);
    return -1;
}

AnnotationMark ImageEditView::newMark(MarkKind kind) const
{
    AnnotationMark m;
    m.kind = kind;
    m.color = m_attributes.color;
    m.lineWidth = m_attributes.lineWidth;
    m.fontFamily = m_attributes.fontFamily;
    m.fontPointSize = m_attributes.fontPointSize;
    return m;
}

void ImageEditView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint p = toPicture(pos);
    // Open text is stored first, so that it is part of m_state before a drag copies that into
    // m_dragBefore.
    closeTextEditor(true);
    emit MouseDown(buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
    if (!m_displayed || event->button() != Qt::LeftButton || m_drag != Drag::None)
        return;
    m_dragStart = p;
    switch (m_tool) {
    case SelectionPointer: {
        // Moves and resizes are computed from this copy, and it becomes the state that undo
        // returns to.
        m_dragBefore = m_state;
        if (const int handle = handleAt(pos); handle >= 0) {
            m_drag = Drag::Resize;
            m_handle = handle;
            m_resizeFrom = selectedGeometry();
            return;
        }
        if (const int hit = markAt(p); hit >= 0) {
            // With Ctrl a click adds or removes the mark. Without it, a mark already selected
            // leaves the selection alone, so several can be dragged together.
            if (event->modifiers() & Qt::ControlModifier) {
                if (!m_selectedMarks.removeOne(hit))
                    m_selectedMarks.append(hit);
            } else if (!m_selectedMarks.contains(hit)) {
                m_selectedMarks = {hit};
            }
            m_drag = Drag::Move;
            viewport()->update();
            return;
        }
        m_selectedMarks.clear();
        m_drag = Drag::Area;
        m_selection = QRect();
        viewport()->update();
        return;
    }
    case NoTool:
        return;
    case StampTool: {
        AnnotationMark stamp = newMark(MarkKind::RubberStamp);
        stamp.text = m_stampText;
        QFont font(stamp.fontFamily);
        font.setPointSize(qMax(1, stamp.fontPointSize));
        // The box is measured at the picture's resolution, where the mark is drawn.
        const QSize size = QFontMetrics(font).size(0, stamp.text) + QSize(8, 4);
        stamp.rect = QRect(p, size);
        AddMark(stamp);
        return;
    }
    default:
        m_drag = Drag::Draw;
        // The tool numbers that get here are used as mark kinds directly, so a new tool without a
        // kind of its own needs a case above.
        m_drawing = newMark(MarkKind(m_tool));
        if (m_tool == int(MarkKind::FreehandLine) || m_tool == int(MarkKind::HighlightLine))
            m_drawing.points = {p};
        else if (m_tool == int(MarkKind::StraightLine))
            m_drawing.points = {p, p};
        else
            m_drawing.rect = QRect(p, QSize(1, 1));
        return;
    }
}

void ImageEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    // A sum of the buttons held, unlike the single button of a press: left and right together give
    // 3.
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    emit MouseMove(button, shiftOf(event->modifiers()), p.x(), p.y());
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Area:
        m_selection = spanned(m_dragStart, p).intersected(QRect(QPoint(0, 0), pictureSize()));
        viewport()->update();
        return;
    case Drag::Draw: {
        // The bounds before and after the change are both repainted, since the old shape has to be
        // wiped too.
        const QRect before = markPaintBounds(m_drawing);
        if (m_drawing.kind == MarkKind::FreehandLine || m_drawing.kind == MarkKind::HighlightLine)
            m_drawing.points.append(p);
        else if (m_drawing.kind == MarkKind::StraightLine)
            m_drawing.points.back() = p;
        else
            m_drawing.rect = spanned(m_dragStart, p);
        updatePicture(before.united(markPaintBounds(m_drawing)));
        return;
    }
    case Drag::Move:
    case Drag::Resize: {
        QRect touched;
        for (int i : m_selectedMarks)
            touched = touched.united(markPaintBounds(m_state.marks.at(i)));
        // Positions are worked out from the state at the press, not from the last move, so
        // rounding does not add up and going back to the start restores the marks exactly.
        if (m_drag == Drag::Move) {
            for (int i : m_selectedMarks)
                m_state.marks[i] = markMoved(m_dragBefore.marks.at(i), p - m_dragStart);
        } else {
            // The handle follows the mouse; the opposite side stays.
            static const int hx[] = {0, 1, 2, 2, 2, 1, 0, 0}, hy[] = {0, 0, 0, 1, 2, 2, 2, 1};
            // `right` and `bottom` are one past the last pixel here. The moved side stops a pixel
            // short of the opposite one: with right at 30, a mouse at 40 gives left 29 and width
            // 1, so a mark cannot be turned inside out.
            int left = m_resizeFrom.left(), right = m_resizeFrom.left() + m_resizeFrom.width();
            int top = m_resizeFrom.top(), bottom = m_resizeFrom.top() + m_resizeFrom.height();
            if (hx[m_handle] == 0)
                left = qMin(p.x(), right - 1);
            if (hx[m_handle] == 2)
                right = qMax(p.x(), left + 1);
            if (hy[m_handle] == 0)
                top = qMin(p.y(), bottom - 1);
            if (hy[m_handle] == 2)
                bottom = qMax(p.y(), top + 1);
            const QRect to(left, top, right - left, bottom - top);
            for (int i : m_selectedMarks)
                m_state.marks[i] = markResized(m_dragBefore.marks.at(i), m_resizeFrom, to);
        }
        for (int i : m_selectedMarks)
            touched = touched.united(markPaintBounds(m_state.marks.at(i)));
        updatePicture(touched);
        return;
    }
    }
}

void ImageEditView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_drag != Drag::None) {
        const Drag drag = m_drag;
        // Reset first, since finishing may open a file dialog, and mouse events arriving meanwhile
        // must not continue this drag.
        m_drag = Drag::None;
        switch (drag) {
        case Drag::None:
            break;
        case Drag::Area: {
            m_selection = spanned(m_dragStart, p).intersected(QRect(QPoint(0, 0), pictureSize()));
            // The marks wholly inside the rectangle are selected with it.
            if (!m_selection.isEmpty() && m_marksShown)
                for (qsizetype i = 0; i < m_state.marks.size(); ++i)
                    if (m_selection.contains(markGeometry(m_state.marks.at(i))))
                        m_selectedMarks.append(int(i));
            viewport()->update();
            emit SelectionRectDrawn(m_selection.left(), m_selection.top(), m_selection.width(), m_selection.height());
            break;
        }
        case Drag::Draw:
            // Exceptions must not leave a Qt event handler, so a text file that cannot be used is
            // reported by a signal.
            try {
                finishDrawing(p);
            } catch (const ImageError& error) {
                emit EditFailed(error.message());
            }
            break;
        case Drag::Move:
        case Drag::Resize:
            // The drag changed m_state directly as a preview. It is put back so that applyEdit()
            // records the true state before, which makes one undo step of the whole drag; a drag
            // that changed nothing makes none.
            if (m_state.marks != m_dragBefore.marks) {
                const EditState after = m_state;
                m_state = m_dragBefore;
                applyEdit(after, drag == Drag::Move ? QStringLiteral("Move") : QStringLiteral("Resize"));
            }
            break;
        }
    }
    emit MouseUp(buttonOf(event->button()), shiftOf(event->modifiers()), p.x(), p.y());
}

void ImageEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = toPicture(event->position().toPoint());
    if (m_displayed && m_tool == SelectionPointer && event->button() == Qt::LeftButton) {
        const int hit = markAt(p);
        if (hit >= 0 && !m_state.marks.at(hit).rect.isNull() && m_state.marks.at(hit).kind != MarkKind::FilledRectangle &&
            m_state.marks.at(hit).kind != MarkKind::HollowRectangle) {
            openTextEditor(hit, m_state.marks.at(hit));
            return;
        }
    }
    mousePressEvent(event);
}

void ImageEditView::finishDrawing(const QPoint& p)
{
    AnnotationMark mark = m_drawing;
    // The drag has ended by now, so this repaint removes the preview; a mark added below is then
    // painted from m_state.
    updatePicture(markPaintBounds(mark));
    switch (mark.kind) {
    case MarkKind::FreehandLine:
    case MarkKind::HighlightLine:
    case MarkKind::StraightLine:
        if (markGeometry(mark).width() + markGeometry(mark).height() > 0)
            AddMark(mark);
        return;
    case MarkKind::HollowRectangle:
    case MarkKind::FilledRectangle:
        // Taken from the release point itself, as no move need have come before it. A plain click
        // gives an empty box and adds nothing.
        mark.rect = spanned(m_dragStart, p);
        if (!mark.rect.isEmpty())
            AddMark(mark);
        return;
    case MarkKind::TypedText:
    case MarkKind::AttachNote:
    case MarkKind::TextFromFile:
    case MarkKind::RubberStamp: {
        mark.rect = spanned(m_dragStart, p);
        if (mark.rect.width() < 8 || mark.rect.height() < 8)
            mark.rect = QRect(m_dragStart, kDefaultTextBox);  // a click: a box of the usual size
        if (mark.kind != MarkKind::TextFromFile) {
            // The index -1 says that no stored mark has this text yet; closeTextEditor() adds the
            // mark if something was typed.
            openTextEditor(-1, mark);
            return;
        }
        const QString path = chooseTextFile ? chooseTextFile(this) : QString();
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ImageError(Kind::Unreadable, QStringLiteral("The text file could not be read: ") + file.errorString(), path);
        // Tested before reading, so a large file is not loaded at all; exactly 64 KiB is still
        // accepted.
        if (file.size() > kMaxTextFileBytes)
            throw ImageError(Kind::TooLarge, QStringLiteral("The text file is too long for a note"), path);
        mark.text = QString::fromUtf8(file.readAll());
        if (!mark.text.trimmed().isEmpty())
            AddMark(mark);
        return;
    }
    }
}

// ---- Text edited in place

void ImageEditView::openTextEditor(int markIndex, const AnnotationMark& mark)
{
    // There is one editor and one m_textMark to go with it, so text already open is stored first.
    closeTextEditor(true);
    m_textMark = markIndex;
    m_textDraft = mark;
    m_textEditor = new QPlainTextEdit(viewport());
    m_textEditor->setObjectName(QStringLiteral("AnnotationTextEditor"));
    m_textEditor->setPlainText(mark.text);
    QFont font(mark.fontFamily);
    // The font follows the zoom so that the text looks as it will be painted: 12 points become 6
    // at 50 percent, and never less than 1.
    font.setPointSizeF(qMax(1.0, mark.fontPointSize * DisplayScale()));
    m_textEditor->setFont(font);
    m_textEditor->setGeometry(toViewport(mark.rect).adjusted(0, 0, 2, 2));
    m_textEditor->installEventFilter(this);
    m_textEditor->show();
    m_textEditor->setFocus();
}

void ImageEditView::closeTextEditor(bool keep)
{
    if (!m_textEditor)
        return;
    // The member is cleared before the widget is hidden. Hiding takes the focus away, which must
    // not lead back here through eventFilter() and store the text twice.
    QPlainTextEdit* editor = std::exchange(m_textEditor, nullptr);
    editor->removeEventFilter(this);
    const QString text = editor->toPlainText();
    editor->setObjectName(QString());  // gone for findChild before its deferred delete
    editor->hide();
    editor->deleteLater();
    if (!keep)
        return;
    AnnotationMark mark = m_textDraft;
    mark.text = text;
    // A new text is added unless blank. An existing mark changes only if its text does, so merely
    // opening the editor leaves no undo step; its index is tested in case the list has become
    // shorter.
    if (m_textMark < 0) {
        if (!text.trimmed().isEmpty())
            AddMark(mark);
    } else if (m_textMark < m_state.marks.size() && m_state.marks.at(m_textMark).text != text) {
        EditState after = m_state;
        after.marks[m_textMark].text = text;
        applyEdit(after, QStringLiteral("Edit Text"));
    }
}

bool ImageEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEditor) {
        if (event->type() == QEvent::FocusOut) {
            closeTextEditor(true);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                closeTextEditor(false);
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
                closeTextEditor(true);
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ImageEditView::SetSelection(const QRect& selection)
{
    m_selection = selection.normalized().intersected(QRect(QPoint(0, 0), pictureSize()));
    viewport()->update();
}

void ImageEditView::SelectMarks(const QList<int>& indices)
{
    m_selectedMarks.clear();
    for (int i : indices)
        if (i >= 0 && i < m_state.marks.size() && !m_selectedMarks.contains(i))
            m_selectedMarks.append(i);
    viewport()->update();
}

// ---- Edits

void ImageEditView::dropEdits()
{
    // The text is discarded, since keeping it would make an edit of the picture being left.
    closeTextEditor(false);
    m_drag = Drag::None;
    m_undo->clear();
    m_state = EditState();
    m_prepared = {};
    m_selectedMarks.clear();
    m_selection = QRect();
}

QImage ImageEditView::fullPicture() const
{
    // The picture in full resolution with its turn or pixel edits, but without marks. m_decoded is
    // not used, as it may be reduced or a mere part, so an unreplaced page is read from the file
    // each time.
    if (!m_state.pixels.isNull())
        return m_state.pixels;
    if (!m_file || m_page < 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"));
    return m_state.turn.applied(m_file->readPage(m_page, 1.0));
}

void ImageEditView::applyEdit(const EditState& after, const QString& text)
{
    // m_state is recorded as the state before, so callers must not have changed it yet. The push
    // runs setState(), and `after` is current when this returns.
    m_undo->push(new EditCommand(*this, m_state, after, text));
}

void ImageEditView::setState(const EditState& state)
{
    // Images are compared by cacheKey(), which is equal for copies sharing the same data and needs
    // no look at the pixels.
    const bool pictureChanged = state.turn != m_state.turn || state.pixels.cacheKey() != m_state.pixels.cacheKey();
    // A turn of the stored picture turns what was decoded of it, rather than decoding it again.
    const bool onlyTurned = pictureChanged && state.pixels.isNull() && m_state.pixels.isNull() && m_part.isEmpty() &&
                            !m_decoded.isNull();
    // The step from the old turn to the new one, worked out before m_state is overwritten. Undoing
    // a single right turn goes from right to none, so the change is a left turn.
    const PictureTurn change = m_state.turn.inverse().then(state.turn);
    m_state = state;
    // Undo may shorten the list, and an index past its end would break later edits of the
    // selection.
    m_selectedMarks.removeIf([this](int i) { return i >= m_state.marks.size(); });
    if (onlyTurned) {
        // Zoomed out, the picture as scaled for the view is all that is turned; a zoom that needs
        // more decodes again.
        const bool scaledOnly = !m_shown.isNull() && m_scaleAlgorithm != 2 && m_shown.cacheKey() != m_decoded.cacheKey();
        m_decoded = change.applied(scaledOnly ? m_shown : m_decoded);
        m_decodedScale = double(m_decoded.width()) / qMax(1, pictureSize().width());
        m_shown = QImage();
        prepareTurnedData();
        if (m_displayed)
            render();
    } else if (pictureChanged) {
        m_decoded = QImage();
        m_part = QRect();
        m_shown = QImage();
        prepareTurnedData();
        if (m_displayed)
            render();
    }
    viewport()->update();
    emit Edited();
}

void ImageEditView::turn(PictureTurn turn, const QTransform& marks, const QString& text)
{
    if (!m_file && m_state.pixels.isNull())
        throw ImageError(Kind::BadArgument, QStringLiteral("No picture is shown"));
    // Comes before m_state is read: storing the text is an edit of its own, which `after` would
    // otherwise overwrite.
    closeTextEditor(true);
    EditState after = m_state;
    after.marks = transformed(after.marks, marks);
    // Replaced pixels are turned at once. For the stored page only the combined turn is noted, so
    // that saving can turn the stored data instead of encoding new pixels.
    if (!after.pixels.isNull())
        after.pixels = turn.applied(after.pixels);
    else
        after.turn = after.turn.then(turn);
    m_selection = QRect();
    applyEdit(after, text);
}

void ImageEditView::prepareTurnedData()
{
    m_prepared = {};
    const TiffDocument* doc = m_file && m_state.pixels.isNull() && !m_state.turn.isNone() ? m_file->tiff() : nullptr;
    if (!doc)
        return;
    const PageInfo info = doc->pageInfo(m_page);
    if (info.compression != kJpegCompression)
        return;
    // The page may be stored with an orientation already, which is applied first and the pending
    // turn after it. If the two cancel out, there is nothing to prepare.
    const PictureTurn whole = PictureTurn::fromOrientation(info.orientation).then(m_state.turn);
    const QByteArray stream = whole.isNone() ? QByteArray() : storedJpegStream(*doc, m_page);
    if (stream.isEmpty())
        return;  // saved by its Orientation tag: nothing to make
    auto promise = std::make_shared<std::promise<PreparedTurn>>();
    m_prepared = promise->get_future().share();
    // The job holds its own copies of the data and the turn and shares the promise, so it can
    // finish even when the view has dropped m_prepared or is gone.
    turnThreads().start([promise, stream, whole] { promise->set_value(prepareTurn(stream, whole)); });
}

void ImageEditView::RotateLeft()
{
    // Maps (x, y) to (y, width - x): in a picture 200 wide, a box at (10,20) of 30 by 5 moves to
    // (20,160) and becomes 5 by 30.
    turn(PictureTurn::left(), QTransform(0, -1, 1, 0, 0, pictureSize().width()), QStringLiteral("Rotate Left"));
}

void ImageEditView::RotateRight()
{
    // Maps (x, y) to (height - y, x): in a picture 100 high, a box at (10,20) of 30 by 5 moves to
    // (75,10) and becomes 5 by 30.
    turn(PictureTurn::right(), QTransform(0, 1, -1, 0, pictureSize().height(), 0), QStringLiteral("Rotate Right"));
}

void ImageEditView::Flip()
{
    turn(PictureTurn::flip(), QTransform(1, 0, 0, -1, 0, pictureSize().height()), QStringLiteral("Flip"));
}

void ImageEditView::editPixels(const std::function<void(QImage&)>& edit, const QString& text)
{
    // fullPicture() has the pending turn applied already, so the turn is reset with it; left in
    // place, it would be applied a second time on undoing or saving. If reading or `edit` throws,
    // the state is unchanged.
    EditState after = m_state;
    after.pixels = fullPicture();
    after.turn = PictureTurn();
    edit(after.pixels);
    applyEdit(after, text);
}

void ImageEditView::BurnInAnnotations(int, int)
{
    if (m_state.marks.isEmpty() || !m_marksShown)
        return;
    closeTextEditor(true);
    EditState after = m_state;
    // The marks go into the pixels and the list is emptied in the same step, so one undo brings
    // them back as separate marks.
    after.pixels = RenderPicture(true);
    after.turn = PictureTurn();
    after.marks.clear();
    m_selectedMarks.clear();
    applyEdit(after, QStringLiteral("Burn in Annotation"));
}

void ImageEditView::ShowAnnotationGroup()
{
    m_marksShown = true;
    viewport()->update();
}

void ImageEditView::HideAnnotationGroup()
{
    closeTextEditor(true);
    m_marksShown = false;
    viewport()->update();
}

void ImageEditView::SelectTool(int tool)
{
    // The rubber stamp is refused too, as it needs a text first: ShowRubberStampDialog() sets that
    // tool.
    if (tool < 0 || tool > 9)
        throw ImageError(Kind::BadArgument, QStringLiteral("Unknown annotation tool %1").arg(tool));
    closeTextEditor(true);
    m_tool = tool;
    if (tool != SelectionPointer && !m_selectedMarks.isEmpty()) {
        m_selectedMarks.clear();
        viewport()->update();
    }
    if (m_toolPalette)
        m_toolPalette->showTool(tool);
}

void ImageEditView::SetMarks(const MarkList& marks)
{
    EditState after = m_state;
    after.marks = marks;
    // The old indices would name other marks in the new list.
    m_selectedMarks.clear();
    applyEdit(after, QStringLiteral("Annotation"));
}

void ImageEditView::AddMark(const AnnotationMark& mark)
{
    EditState after = m_state;
    after.marks.append(mark);
    applyEdit(after, QStringLiteral("Annotation"));
}

void ImageEditView::DeleteSelectedAnnotations()
{
    if (m_selectedMarks.isEmpty())
        return;
    EditState after = m_state;
    QList<int> gone = m_selectedMarks;
    // Removes from the highest index down, so the ones still to come stay valid: of 1 and 3, 3
    // goes first and 1 still names the same mark.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int i : gone)
        after.marks.removeAt(i);
    m_selectedMarks.clear();
    applyEdit(after, QStringLiteral("Delete"));
}

void ImageEditView::SetAttributes(const MarkAttributes& attributes)
{
    // Remembered even with nothing selected, because newMark() takes the attributes of the next
    // mark from here.
    m_attributes = attributes;
    if (m_selectedMarks.isEmpty())
        return;
    EditState after = m_state;
    for (int i : m_selectedMarks) {
        AnnotationMark& m = after.marks[i];
        m.color = attributes.color;
        m.lineWidth = attributes.lineWidth;
        m.fontFamily = attributes.fontFamily;
        m.fontPointSize = attributes.fontPointSize;
    }
    if (after.marks != m_state.marks)
        applyEdit(after, QStringLiteral("Properties"));
}

bool ImageEditView::ShowAttribsDialog()
{
    MarkAttributes start = m_attributes;
    if (!m_selectedMarks.isEmpty()) {
        const AnnotationMark& m = m_state.marks.at(m_selectedMarks.front());
        start = {m.color, m.lineWidth, m.fontFamily, m.fontPointSize};
    }
    MarkAttributesDialog dialog(start, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetAttributes(dialog.attributes());
    return true;
}

bool ImageEditView::ShowRubberStampDialog()
{
    RubberStampDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.stampText().isEmpty())
        return false;
    closeTextEditor(true);
    m_stampText = dialog.stampText();
    m_tool = StampTool;
    if (m_toolPalette)
        m_toolPalette->showTool(StampTool);
    return true;
}

void ImageEditView::ShowAnnotationToolPalette()
{
    // Made on first use and then kept. It is placed only then, so showing it again does not move
    // it back to the corner of the view.
    if (!m_toolPalette) {
        m_toolPalette = new AnnotationToolPalette(this);
        connect(m_toolPalette, &AnnotationToolPalette::toolChosen, this, [this](int tool) {
            SelectTool(tool);
            emit ToolChosen(tool);
        });
        connect(m_toolPalette, &AnnotationToolPalette::stampChosen, this, [this] {
            if (ShowRubberStampDialog())
                emit ToolChosen(StampTool);
            else
                m_toolPalette->showTool(m_tool);
        });
        connect(m_toolPalette, &AnnotationToolPalette::closed, this, &ImageEditView::ToolPaletteHidden);
        m_toolPalette->move(mapToGlobal(QPoint(8, 8)));
    }
    m_toolPalette->showTool(m_tool);
    m_toolPalette->show();
    m_toolPalette->raise();
}

void ImageEditView::HideAnnotationToolPalette()
{
    if (m_toolPalette)
        m_toolPalette->hide();
}

void ImageEditView::Undo()
{
    closeTextEditor(true);
    m_undo->undo();
}

void ImageEditView::Redo()
{
    // If storing the open text makes a new step, the stack discards the undone ones and nothing is
    // left to redo.
    closeTextEditor(true);
    m_undo->redo();
}

bool ImageEditView::CanUndo() const { return m_undo->canUndo(); }
bool ImageEditView::CanRedo() const { return m_undo->canRedo(); }

// ---- Clipboard

void ImageEditView::ClipboardCopy(const QRect& area)
{
    closeTextEditor(true);
    auto* data = new QMimeData;
    // A given area comes first, then the selected marks, then the selection rectangle. With none
    // of them the clipboard stays as it was.
    if (!area.isNull()) {
        data->setImageData(RenderPicture(m_marksShown).copy(area.intersected(QRect(QPoint(0, 0), pictureSize()))));
    } else if (!m_selectedMarks.isEmpty()) {
        MarkList marks;
        for (int i : m_selectedMarks)
            marks.append(m_state.marks.at(i));
        QRect painted;
        for (const AnnotationMark& m : marks)
            painted = painted.united(markPaintBounds(m));
        QImage picture(painted.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.translate(-painted.topLeft());
        paintMarks(painter, marks);
        painter.end();
        // Offered in two forms: the stored form, which ClipboardPaste() turns back into marks, and
        // a picture on a transparent ground for programs that know only images.
        data->setData(QString::fromLatin1(kMarksMimeType), encodeMarks(marks));
        data->setImageData(picture);
    } else if (!m_selection.isEmpty()) {
        data->setImageData(RenderPicture(m_marksShown).copy(m_selection));
    } else {
        // setMimeData() takes ownership of the data, so it is deleted only here, where it is not
        // handed over.
        delete data;
        return;
    }
    QApplication::clipboard()->setMimeData(data);
}

void ImageEditView::ClipboardCut()
{
    if (!m_selectedMarks.isEmpty()) {
        ClipboardCopy();
        DeleteSelectedAnnotations();
    } else if (!m_selection.isEmpty()) {
        ClipboardCopy();
        const QRect area = m_selection;
        editPixels([area](QImage& pixels) {
            if (pixels.format() == QImage::Format_Indexed8 || pixels.depth() < 8)
                pixels = pixels.convertToFormat(QImage::Format_RGB32);
            QPainter painter(&pixels);
            painter.fillRect(area, Qt::white);
        }, QStringLiteral("Cut"));
    }
}

bool ImageEditView::IsClipboardDataAvailable() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasFormat(QString::fromLatin1(kMarksMimeType)) || data->hasImage());
}

void ImageEditView::ClipboardPaste()
{
    closeTextEditor(true);
    if (!m_displayed)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // A picture is pasted at the corner of the selection, which is read here because m_selection
    // is cleared before the pixels are edited.
    const QPoint corner = m_selection.isEmpty() ? QPoint(0, 0) : m_selection.topLeft();
    MarkList pasted;
    if (data->hasFormat(QString::fromLatin1(kMarksMimeType)) &&
        decodeMarks(data->data(QString::fromLatin1(kMarksMimeType)), pasted) && !pasted.isEmpty()) {
        // Where they were, or beside the marks they would cover exactly.
        const bool covers = std::any_of(pasted.begin(), pasted.end(),
                                        [this](const AnnotationMark& m) { return m_state.marks.contains(m); });
        // One exact duplicate is enough to shift the whole group, which keeps the marks' places
        // relative to each other.
        const QPoint shift = covers ? QPoint(16, 16) : QPoint();
        EditState after = m_state;
        QList<int> added;
        for (const AnnotationMark& m : pasted) {
            added.append(int(after.marks.size()));
            after.marks.append(markMoved(m, shift));
        }
        m_selection = QRect();
        applyEdit(after, QStringLiteral("Paste"));
        // Has to follow applyEdit(), as SelectMarks() drops indices that the list does not have
        // yet.
        SelectMarks(added);
        return;
    }
    if (!data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return;
    m_selection = QRect();
    editPixels([&](QImage& pixels) {
        // QPainter cannot draw on an 8-bit indexed image, and one of 1 bit could not hold the
        // pasted colours, so such a page becomes RGB32.
        if (pixels.format() == QImage::Format_Indexed8 || pixels.depth() < 8)
            pixels = pixels.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&pixels);
        painter.drawImage(corner, image);
    }, QStringLiteral("Paste"));
}

QImage ImageEditView::RenderPicture(bool withMarks) const
{
    QImage picture = fullPicture();
    if (withMarks && !m_state.marks.isEmpty()) {
        const bool keepsAlpha = picture.hasAlphaChannel();
        picture = picture.convertToFormat(keepsAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        QPainter painter(&picture);
        paintMarks(painter, m_state.marks);
    }
    return picture;
}

QImage ImageEditView::RenderThumbnail(QSize box) const
{
    const QSize full = pictureSize();
    if (full.isEmpty() || box.isEmpty())
        return {};
    // At most 1, so no page is decoded larger than it is. 2000 by 1000 in a box of 100 by 100
    // gives 0.05, a picture of 100 by 50.
    const double scale = qMin(1.0, qMin(double(box.width()) / full.width(), double(box.height()) / full.height()));
    QImage picture;
    if (!m_state.pixels.isNull())
        picture = m_state.pixels.scaled(full * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (m_file && m_page >= 1)
        picture = m_state.turn.applied(m_file->readPage(m_page, scale));
    if (picture.isNull())
        return {};
    picture = picture.convertToFormat(QImage::Format_RGB32);
    if (!m_state.marks.isEmpty()) {
        QPainter painter(&picture);
        // Taken from the size actually decoded, which can differ from the scale asked for, so that
        // the marks sit in the right place.
        painter.scale(double(picture.width()) / full.width(), double(picture.height()) / full.height());
        paintMarks(painter, m_state.marks);
    }
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// ---- Saving

void ImageEditView::Save()
{
    // Open text becomes an edit first, so that the check for changes counts it and it is saved
    // with the rest.
    closeTextEditor(true);
    if (!ImageModified())
        return;
    if (m_blank || !m_file)
        throw ImageError(Kind::BadArgument, QStringLiteral("The picture has no file to be saved into"));
    m_lastSaveLossless = false;
    if (m_file->type() != FileType::Tiff) {
        // A JPEG file turned alone moves its blocks where that is exact; else it is encoded again.
        m_lastSaveLossless = m_state.pixels.isNull() && turnJpegFile(*m_file, m_state.turn);
        if (!m_lastSaveLossless)
            savePicture(RenderPicture(false), m_path, m_file->type());
    } else if (!m_state.pixels.isNull()) {
        // A JPEG page whose pixels were edited is encoded as JPEG again, unless it now has 1 bit
        // per pixel, which JPEG does not hold.
        const bool photo = m_file->pageInfo(m_page).compression == kJpegCompression && m_state.pixels.depth() > 1;
        replacePage(m_path, m_page, m_state.pixels, m_state.marks, photo ? Encoding::Jpeg : Encoding::Auto);
    } else if (!m_state.turn.isNone()) {
        const std::optional<PreparedTurn> prepared = awaited(m_prepared);
        turnPage(m_path, m_page, m_state.turn, m_state.marks, prepared ? &*prepared : nullptr);
        m_lastSaveLossless = true;
    } else {
        setPageMarks(m_path, m_page, m_state.marks);
    }
    {
        // The file replaced by the save is closed off this thread: its last close frees its blocks.
        std::shared_ptr<PictureFile> replaced(std::move(m_file));
        m_file = std::make_unique<PictureFile>(m_path);
        turnThreads().start([replaced = std::move(replaced)]() mutable { replaced.reset(); });
    }
    if (m_state.pixels.isNull() && m_part.isEmpty() && !m_decoded.isNull()) {
        // The file now holds the picture as shown: what was decoded and scaled stays on show.
        const QImage decoded = m_decoded, shown = m_shown;
        const double scale = m_decodedScale;
        const MarkList marks = m_state.marks;
        // Clears the turn, which is now part of the file and would be applied twice, and the undo
        // steps, which describe changes to the file as it was. The marks go with them and are put
        // back.
        dropEdits();
        m_state.marks = marks;
        m_decoded = decoded;
        m_shown = shown;
        m_decodedScale = scale;
        viewport()->update();
        return;
    }
    // Copied before the reload because SetImage() resets them. The path needs its own copy too:
    // passed by reference, m_path would be emptied while still in use as the argument.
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
    // Writing over the file whose pages are still being copied must not happen, so the same file
    // goes through Save().
    if (m_file && QFileInfo(path) == QFileInfo(m_path)) {
        Save();
        return;
    }
    const bool pixelsChanged = !m_state.pixels.isNull() || !m_state.turn.isNone();
    PageTiffWriter writer(path);
    if (m_blank) {
        writer.addImage(asPageType(m_state.pixels, pageType), m_state.marks);
    } else if (const TiffDocument* doc = m_file->tiff()) {
        // The new file is built page by page. Only the current page can carry edits: it is turned,
        // encoded anew or copied with its new marks, while the others are copied as they are.
        for (int p = 1; p <= doc->pageCount(); ++p) {
            if (p == m_page && m_state.pixels.isNull() && !m_state.turn.isNone()) {
                const std::optional<PreparedTurn> prepared = awaited(m_prepared);
                addTurnedPage(writer, *doc, p, m_state.turn, m_state.marks, prepared ? &*prepared : nullptr);
            } else if (p == m_page && pixelsChanged)
                writer.addImage(fullPicture(), m_state.marks,
                                doc->pageInfo(p).compression == kJpegCompression ? Encoding::Jpeg : Encoding::Auto);
            else if (p == m_page && ImageModified())
                writer.copyPage(*doc, p, m_state.marks);
            else
                writer.copyPage(*doc, p);
        }
    } else if (pixelsChanged) {
        writer.addImage(fullPicture(), m_state.marks);
    } else {
        writer.addPage(*m_file, 1);
    }
    // Reached only when every page has been added; an exception on the way leaves without
    // committing.
    writer.commit();
}

void ImageEditView::SavePictureAs(const QString& path, int fileType, int pageType)
{
    const auto type = FileType(fileType);
    if (type != FileType::Bmp && type != FileType::Jpeg && type != FileType::Png)
        throw ImageError(Kind::Unsupported, QStringLiteral("Pictures cannot be saved in this file type"), path);
    const bool pixelsChanged = !m_state.pixels.isNull() || !m_state.turn.isNone();
    if (m_file && !pixelsChanged && (type == FileType::Jpeg || pageType == 0)) {
        exportPage(*m_file, m_page, path, type);  // a stored JPEG goes out unchanged
        return;
    }
    savePicture(asPageType(RenderPicture(false), type == FileType::Bmp ? pageType : 0), path, type);
}

void ImageEditView::DisplayBlankImage(int width, int height, int xRes, int yRes, int pageType)
{
    if (width < 1 || height < 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("A blank picture needs a size"));
    // Resets the file, the edits and the blank flag, so it has to come before the new values are
    // set.
    SetImage({});
    QImage blank(width, height, pageType == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Dots per inch become dots per metre: 300 / 0.0254 rounds to 11811.
    blank.setDotsPerMeterX(int(std::lround(xRes / 0.0254)));
    blank.setDotsPerMeterY(int(std::lround(yRes / 0.0254)));
    m_blank = true;
    m_page = 1;
    // Set directly and not as an edit, so a fresh blank picture counts as unmodified and has
    // nothing to undo.
    m_state.pixels = blank;
    m_displayed = true;
    render();
}

}  // namespace imaging
