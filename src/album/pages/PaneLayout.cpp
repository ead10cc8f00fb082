/*
 * Turns a layout kept in twips into pixel geometry on the window's widgets, and turns splitter
 * drags back into that layout. A full pass fetches the inputs, reads the sizes and visibility the
 * widgets decide, has layout::Arrange_Window compute the boxes and then applies them; each step
 * reads what the one before left in m_controls, so the order is fixed. Mouse events arrive through
 * an event filter and are handed to the drag object with the inputs and metrics of the latest
 * pass. When a drag ends, the new splitter places are offered for storing, and a refusal brings
 * the stored ones back.
 */
#include "album/pages/PaneLayout.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "album/session/Outcome.h"
#include "core/FormControls.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

using layout::AlbumWindowControls;
using layout::Box;
using layout::Line;

namespace {

// Ties a widget's object name to its box through a pointer to member, so one loop can move sizes
// between the widgets and the controls record in either direction.
struct Placed {
    const char* name;
    Box AlbumWindowControls::*box;
    // With false, the widget's visibility is neither read before a pass nor set after it.
    bool showHide;  // the layout decides whether it shows
};

// A name that has no widget in the window is skipped by the loops. The splitter lines are not
// listed, because applyMovers places them by their end points.
const Placed kPlaced[] = {
    {"Toolbar1", &AlbumWindowControls::Toolbar1, false},
    {"cboZoom", &AlbumWindowControls::cboZoom, true},
    {"Txt_AlbumTitle", &AlbumWindowControls::Txt_AlbumTitle, false},
    {"Label_Cord", &AlbumWindowControls::Label_Cord, false},
    {"Toolbar2", &AlbumWindowControls::Toolbar2, true},
    {"ImgEdit1", &AlbumWindowControls::ImgEdit1, true},
    {"ImgThumbnail1", &AlbumWindowControls::ImgThumbnail1, true},
    {"FrameDetails", &AlbumWindowControls::FrameDetails, true},
    {"FramePicDetails", &AlbumWindowControls::FramePicDetails, true},
    {"Label_Title", &AlbumWindowControls::Label_Title, false},
    {"Txt_Title", &AlbumWindowControls::Txt_Title, false},
    {"Label_Date", &AlbumWindowControls::Label_Date, false},
    {"Lbl_Date", &AlbumWindowControls::Lbl_Date, false},
    {"Label_Remarks", &AlbumWindowControls::Label_Remarks, false},
    {"Txt_Remarks", &AlbumWindowControls::Txt_Remarks, false},
    {"Rich_Details", &AlbumWindowControls::Rich_Details, false},
    {"Label_PicTitle", &AlbumWindowControls::Label_PicTitle, false},
    {"Txt_PicTitle", &AlbumWindowControls::Txt_PicTitle, false},
    {"Label_PicDate", &AlbumWindowControls::Label_PicDate, false},
    {"Lbl_PicDate", &AlbumWindowControls::Lbl_PicDate, false},
    {"Label_PicRemarks", &AlbumWindowControls::Label_PicRemarks, false},
    {"Txt_PicRemarks", &AlbumWindowControls::Txt_PicRemarks, false},
    {"Rich_PicDetails", &AlbumWindowControls::Rich_PicDetails, false},
};

// Edges, not sizes, are converted, so panes that meet in twips meet in pixels.
QRect pixels(const Box& b)
{
    // Suppose 15 twips to a pixel and rounding down: boxes from 20 to 40 and from 40 to 60 become
    // 1 to 2 and 2 to 4, sharing the edge at 2. Converting the second box's width of 20 by itself
    // would give 1 pixel and leave a gap before a pane that starts at 60.
    const int left = ui::twipsToPixelsX(b.left);
    const int top = ui::twipsToPixelsY(b.top);
    const int right = ui::twipsToPixelsX(b.left + b.width);
    const int bottom = ui::twipsToPixelsY(b.top + b.height);
    // A box whose right or bottom edge lies before its left or top one becomes an empty rectangle
    // instead of one with a negative size.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The way back from pixels keeps fractions, so mouse positions and size hints enter the layout
// unrounded; at 15 twips to a pixel, 10 pixels become 150.
double twipsX(double px) { return px * ui::twipsPerPixelX(); }
double twipsY(double px) { return px * ui::twipsPerPixelY(); }

}  // namespace

// The border lines, drawn on the window's surface below every pane.
class PaneLayout::LinesOverlay : public QWidget {
public:
    // Holds a reference to the layout's record, not a copy: after a pass a plain update() is
    // enough to draw the new lines.
    LinesOverlay(QWidget* parent, const AlbumWindowControls& c) : QWidget(parent), m_c(c)
    {
        setObjectName(QStringLiteral("PaneBorders"));
        // The overlay is as large as the window's surface; unless it lets the mouse through, it
        // would take the presses that start a splitter drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (const auto* lines : {&m_c.LineBorderImg, &m_c.LineBorderThumb, &m_c.LineBorderFrm}) {
            for (const Line& l : *lines) {
                if (!l.visible)
                    continue;
                // The end points are converted from twips, while the pen's width of 2 is in pixels
                // already.
                p.setPen(QPen(olecolor::toQColor(l.color), 2));
                p.drawLine(QPointF(ui::twipsToPixelsX(l.x1), ui::twipsToPixelsY(l.y1)),
                           QPointF(ui::twipsToPixelsX(l.x2), ui::twipsToPixelsY(l.y2)));
            }
        }
    }

private:
    const AlbumWindowControls& m_c;
};

PaneLayout::PaneLayout(QWidget* frm, InputsSource inputs, AlbumProperties& settings)
    : QObject(frm), m_frm(frm), m_inputs(std::move(inputs)), m_settings(settings)
{
    // Made in the body, when m_controls has been constructed, since the overlay keeps a reference
    // to it.
    m_overlay = new LinesOverlay(frm, m_controls);
    m_overlay->lower();
    // Without tracking, Qt reports moves only while a button is down, and the pointer could not
    // change when it merely passes over a splitter.
    frm->setMouseTracking(true);
    frm->installEventFilter(this);
    // These panes are watched so that moving onto them resets the pointer shape that was set over
    // the surface.
    for (const char* name : {"FrameDetails", "FramePicDetails", "ImgThumbnail1"}) {
        if (QWidget* w = control(name)) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    // The strip's mouse events arrive at its viewport, so tracking and the filter are needed there
    // as well as on the strip itself.
    if (auto* thumbs = qobject_cast<imaging::ThumbnailStrip*>(control("ImgThumbnail1"))) {
        thumbs->viewport()->setMouseTracking(true);
        thumbs->viewport()->installEventFilter(this);
    }
    if (auto* label = qobject_cast<QLabel*>(control("Label_PicTitle")))
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A splitter line lies under the pointer while it is dragged, so it has to let the mouse
    // through to the window. Its own frame is removed because styleMover draws the dotted line as
    // a border.
    for (const char* name : {"LineMoverV", "LineMoverH"}) {
        if (QWidget* line = control(name)) {
            if (auto* frame = qobject_cast<QFrame*>(line))
                frame->setFrameShape(QFrame::NoFrame);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->hide();
        }
    }
    // Only the splitter coordinates are set here; the panes themselves wait for the first full
    // pass.
    Place_Splitters(m_settings.lineMoverXcord, m_settings.lineMoverHYcord);
}

PaneLayout::~PaneLayout() = default;

// Searches the window's children at all depths on every call and gives null for a name that is not
// found, so callers have to test the result.
QWidget* PaneLayout::control(const char* name) const
{
    return m_frm->findChild<QWidget*>(QLatin1String(name));
}

// Each line gets one coordinate for both its ends, which keeps it straight; its extent in the
// other direction is left to the layout.
void PaneLayout::Place_Splitters(double x, double y)
{
    m_controls.LineMoverV.x1 = m_controls.LineMoverV.x2 = x;
    m_controls.LineMoverH.y1 = m_controls.LineMoverH.y2 = y;
    m_controls.LineMoverV.visible = m_controls.LineMoverH.visible = false;
    applyMovers();
}

void PaneLayout::applyThumbnailSettings()
{
    // The clamp comes first, so that the comparison and the strip below work with sizes already
    // within their limits.
    layout::Clamp_Thumb_Size(m_settings.thumbWidthPixel, m_settings.thumbHeightPixel);
    auto* thumbs = qobject_cast<imaging::ThumbnailStrip*>(control("ImgThumbnail1"));
    if (!thumbs)
        return;
    // Has to be worked out before SetThumbSize, after which the strip no longer knows its old
    // size.
    const bool resized = thumbs->ThumbWidth() != m_settings.thumbWidthPixel || thumbs->ThumbHeight() != m_settings.thumbHeightPixel;
    thumbs->SetThumbSize(m_settings.thumbWidthPixel, m_settings.thumbHeightPixel);
    thumbs->SetBackColor(olecolor::toQColor(m_settings.thumbBgcolor));
    thumbs->SetThumbCaptionColor(olecolor::toQColor(m_settings.thumbCaptionColor));
    // New sizes need new thumbnails; colours only a repaint.
    if (resized && !thumbs->Image().isEmpty())
        Guard("Thumbnails not drawn in their new size", [thumbs] { thumbs->Refresh(); });
}

// Sizes the platform decides: the zoom box's height and the auto-sized captions.
void PaneLayout::readPlatformSizes()
{
    AlbumWindowControls& c = m_controls;
    // A control that is not found yields QSize(), which is -1 by -1, so the caption heights below
    // need their floor for that case too.
    auto hint = [this](const char* name) { QWidget* w = control(name); return w ? w->sizeHint() : QSize(); };
    c.cboZoom.height = twipsY(hint("cboZoom").height());
    c.Label_Cord.height = twipsY(hint("Label_Cord").height());
    for (auto [name, box] : {std::pair{"Label_Title", &c.Label_Title}, {"Label_Date", &c.Label_Date},
                             {"Label_Remarks", &c.Label_Remarks}, {"Label_PicTitle", &c.Label_PicTitle},
                             {"Label_PicDate", &c.Label_PicDate}, {"Label_PicRemarks", &c.Label_PicRemarks},
                             {"Lbl_Date", &c.Lbl_Date}, {"Lbl_PicDate", &c.Lbl_PicDate}}) {
        // Captions are at least 250 twips high: at 15 twips to a pixel, a hint of 13 pixels gives
        // 195 and is raised to 250, while 20 pixels give 300 and stay.
        box->height = std::max(twipsY(hint(name).height()), 250.0);
    }
    // Only these three captions take their width from the size hint; the widths of the other
    // captions are left as the record has them.
    for (auto [name, box] : {std::pair{"Label_Remarks", &c.Label_Remarks}, {"Label_PicDate", &c.Label_PicDate},
                             {"Label_PicRemarks", &c.Label_PicRemarks}}) {
        box->width = twipsX(hint(name).width());
    }
    // Whether a pane shows is the window's to say between passes (a drag hides them).
    for (const Placed& p : kPlaced)
        if (p.showHide)
            if (QWidget* w = control(p.name))
                (c.*p.box).visible = !w->isHidden();
}

void PaneLayout::Arrange_Window()
{
    // A layout that fails keeps what it had placed; it runs on every resize, so it says so in the log.
    Guard("Album window not laid out", [this] {
        // Kept in a member because a drag between two passes needs the same inputs. Without a
        // source the pass runs on default inputs.
        m_lastInputs = m_inputs ? m_inputs() : layout::LayoutInputs{};
        readPlatformSizes();
        applyThumbnailSettings();
        // Cleared before the layout runs, so that apply() repaints the strip only when this pass
        // asks for it and not because an earlier one did.
        m_controls.ImgThumbnail1_Refresh = false;
        layout::Arrange_Window(m_lastInputs, m_metrics, m_controls);
        // The widgets are placed before the arranged callback runs, so its handler finds them at
        // their new places.
        apply();
        if (arranged)
            arranged(m_metrics);
    });
}

void PaneLayout::apply()
{
    const AlbumWindowControls& c = m_controls;
    for (const Placed& p : kPlaced) {
        QWidget* w = control(p.name);
        if (!w)
            continue;
        const Box& b = c.*p.box;
        // Geometry goes before visibility, so that a control being shown appears at its new place
        // and not first at its old one.
        w->setGeometry(pixels(b));
        if (p.showHide)
            w->setVisible(b.visible);
    }
    if (auto* title = qobject_cast<QLabel*>(control("Label_Title")))
        title->setText(QStringLiteral("Page Title:"));
    // QLineEdit cuts text that is longer than its maximum, so a smaller limit in the record also
    // shortens what the box already holds.
    if (auto* box = qobject_cast<QLineEdit*>(control("Txt_Title")))
        box->setMaxLength(c.Txt_Title_MaxLength);
    if (auto* box = qobject_cast<QLineEdit*>(control("Txt_PicTitle")))
        box->setMaxLength(c.Txt_PicTitle_MaxLength);
    if (c.ImgThumbnail1_Refresh)
        if (QWidget* thumbs = control("ImgThumbnail1"))
            thumbs->update();
    applyMovers();
    // Labels sit beneath the window's other controls: one that overlaps a toolbar never takes its clicks.
    if (QWidget* cord = control("Label_Cord"))
        cord->lower();
    // The overlay follows the window's size only through this call. It is lowered after Label_Cord
    // and so ends up beneath that label too.
    m_overlay->setGeometry(m_frm->rect());
    m_overlay->lower();
    m_overlay->update();
}

// A dotted line that shows on the window's background, whatever its colour.
static void styleMover(QWidget* line, bool vertical, const QColor& background)
{
    // Lightness runs from 0 to 255: a background at 127 gets a white line, one at 128 a black one.
    const QString colour = background.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black");
    const QString style = QStringLiteral("background: transparent; border: none; %1: 1px dotted %2;")
                              .arg(vertical ? QStringLiteral("border-left") : QStringLiteral("border-top"), colour);
    // Setting a style sheet makes Qt style the widget again, and this runs on every move of a
    // drag, so an unchanged style is skipped.
    if (line->styleSheet() != style)
        line->setStyleSheet(style);
}

// Brings both splitter lines to where the record has them. It touches no pane, which keeps it
// cheap enough for each mouse move of a drag.
void PaneLayout::applyMovers()
{
    const AlbumWindowControls& c = m_controls;
    const QColor background = m_frm->palette().color(m_frm->backgroundRole());
    if (QWidget* v = control("LineMoverV")) {
        const int x = ui::twipsToPixelsX(c.LineMoverV.x1);
        const int top = ui::twipsToPixelsY(c.LineMoverV.y1);
        // A line whose ends fall on the same pixel is still given a length of 1.
        v->setGeometry(x, top, 1, std::max(1, ui::twipsToPixelsY(c.LineMoverV.y2) - top));
        v->setVisible(c.LineMoverV.visible);
        if (c.LineMoverV.visible) {
            styleMover(v, true, background);
            v->raise();
        }
    }
    if (QWidget* h = control("LineMoverH")) {
        const int y = ui::twipsToPixelsY(c.LineMoverH.y1);
        const int left = ui::twipsToPixelsX(c.LineMoverH.x1);
        h->setGeometry(left, y, std::max(1, ui::twipsToPixelsX(c.LineMoverH.x2) - left), 1);
        h->setVisible(c.LineMoverH.visible);
        if (c.LineMoverH.visible) {
            styleMover(h, false, background);
            h->raise();
        }
    }
}

int PaneLayout::pointer() const
{
    return mousePointer(m_frm);
}

// Called for mouse moves in quick succession, so the window's pointer is touched only when its
// shape changes.
void PaneLayout::setPointer(int value)
{
    if (value != mousePointer(m_frm))
        setMousePointer(m_frm, value);
}

// The width goes into the record as well as onto the label, so the two agree until a full pass
// places the label again.
void PaneLayout::Set_Page_Date_Width(double twips)
{
    m_controls.Lbl_Date.width = twips;
    if (QWidget* w = control("Lbl_Date"))
        w->setGeometry(pixels(m_controls.Lbl_Date));
}

void PaneLayout::Set_Picture_Date_Width(double twips)
{
    m_controls.Lbl_PicDate.width = twips;
    if (QWidget* w = control("Lbl_PicDate"))
        w->setGeometry(pixels(m_controls.Lbl_PicDate));
}

void PaneLayout::mouseOnSurface(QEvent* event)
{
    // The cast relies on eventFilter handing over only presses, moves and releases.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const double x = twipsX(mouse->position().x());
    const double y = twipsY(mouse->position().y());
    // Passed to the drag object and back: it starts as the present pointer, so it stays the same
    // unless the drag object changes it.
    int pointerValue = pointer();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_drag.MouseDown(recordMode(), mouse->button(), x, y, m_lastInputs, m_metrics, m_controls, pointerValue);
        setPointer(pointerValue);
        // Starting a drag can change which panes show. The zoom box and the second toolbar are
        // left out and keep the visibility they have.
        if (m_drag.dragging()) {
            for (const Placed& p : kPlaced)
                if (p.showHide && p.box != &AlbumWindowControls::cboZoom && p.box != &AlbumWindowControls::Toolbar2)
                    if (QWidget* w = control(p.name))
                        w->setVisible((m_controls.*p.box).visible);
            applyMovers();
        }
        break;
    case QEvent::MouseMove:
        m_drag.MouseMove(recordMode(), x, y, m_lastInputs, m_metrics, m_controls, pointerValue);
        // During a drag only the dotted line moves; the panes are laid out once, at the release.
        if (m_drag.dragging())
            applyMovers();
        else
            setPointer(pointerValue);
        // Raised after applyMovers has raised the lines, so the picture view ends above them.
        if (QWidget* picture = control("ImgEdit1"))
            picture->raise();
        break;
    case QEvent::MouseButtonRelease:
        if (m_drag.MouseUp(recordMode(), mouse->button(), m_controls, pointerValue)) {
            applyMovers();
            Arrange_Window();
            // Read after the full pass, which can raise a splitter to its floor, so the places
            // stored are the ones the panes really took.
            const qint32 x = layout::splitterX(m_controls), y = layout::splitterY(m_controls);
            // The settings change only once the places are stored. If the settings hold 3000 and a
            // drag ends at 4500, a refusal, or having no storeSplitters at all, puts the line back
            // at 3000 and the second pass lays the panes out for it.
            if (storeSplitters && storeSplitters(x, y)) {
                m_settings.lineMoverXcord = x;
                m_settings.lineMoverHYcord = y;
            } else {
                Place_Splitters(m_settings.lineMoverXcord, m_settings.lineMoverHYcord);
                Arrange_Window();
            }
        }
        setPointer(pointerValue);
        break;
    default:
        break;
    }
}

// Returns false on every path: the filter only watches, and the widgets still get their events.
bool PaneLayout::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_frm) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            // A control that ignores the mouse passes its events on to the window; only the
            // surface itself counts, and a drag follows the mouse wherever it goes.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (m_drag.dragging() || !m_frm->childAt(at))
                mouseOnSurface(event);
        }
        return false;
    }
    // Panes matter only for plain moves. While a drag is on, its pointer shape must stay, even
    // when the mouse passes over a pane.
    if (type != QEvent::MouseMove || m_drag.dragging())
        return false;
    // Over the panes the window's pointer is the default one again; over the thumbnails the
    // hourglass stays.
    auto* thumbs = qobject_cast<imaging::ThumbnailStrip*>(control("ImgThumbnail1"));
    if (thumbs && (watched == thumbs || watched == thumbs->viewport())) {
        // The label is emptied before the hourglass test, so that happens under a busy pointer
        // too.
        if (auto* cord = qobject_cast<QLabel*>(control("Label_Cord")))
            cord->clear();
        if (pointer() == ui::pointer::Hourglass)
            return false;
    }
    setPointer(ui::pointer::Default);
    return false;
}
