/*
 * Turns lists of annotation marks into bytes and back, answers geometry questions about single
 * marks, and paints them. Encoding writes a versioned CBOR map; decoding checks each number's
 * range before narrowing it to int, and a list comes back whole or not at all. A mark with points
 * is measured and hit by those points, one without by its box. No state is held between calls:
 * moving and resizing return changed copies, and painting leaves the painter's settings as it
 * found them. Geometry and painting must agree on pen widths, since callers repaint by the bounds
 * given here.
 */
#include "platform/imaging/AnnotationMarks.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>
#include <limits>
#include <optional>

namespace imaging {

namespace {

// Flattens the points, so that (3,4) and (5,6) are stored as [3, 4, 5, 6]; pointsFromCbor() reads
// them back in the same pairs.
QCborArray pointsToCbor(const QList<QPoint>& points)
{
    QCborArray out;
    for (const QPoint& p : points) {
        out.append(p.x());
        out.append(p.y());
    }
    return out;
}

constexpr qint64 kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();

// Coordinates, sizes and pen widths a stored mark may hold: far beyond any picture, and small
// enough that every end, sum and margin computed from them fits an int.
constexpr qint64 kMarkReach = qint64(1) << 24;
// Points in one mark, and marks in one list.
constexpr qsizetype kMaxMarkPoints = qsizetype(1) << 20, kMaxMarks = qsizetype(1) << 16;

int clampToInt(qint64 v) { return int(qBound(kIntMin, v, kIntMax)); }

// The value as an integer within [lo, hi]; a missing value gives `fallback`. Empty for anything
// else: a stored number beyond the range is never converted (that would be undefined).
std::optional<qint64> integerIn(const QCborValue& v, qint64 lo, qint64 hi, std::optional<qint64> fallback = {})
{
    if (v.isUndefined())
        return fallback;
    if (v.isInteger()) {
        const qint64 n = v.toInteger();
        return n >= lo && n <= hi ? std::optional<qint64>(n) : std::nullopt;
    }
    // A double is accepted too and truncated toward zero, so 7.9 is read as 7. NaN and infinity
    // have no integer value and are refused.
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d >= double(lo) && d <= double(hi))
            return qint64(d);
    }
    return std::nullopt;
}

bool pointsFromCbor(const QCborArray& array, QList<QPoint>& out)
{
    // Two numbers make a point, so the limit is tested on half the array size, before anything is
    // appended. An odd number left over at the end is ignored by the loop.
    if (array.size() / 2 > kMaxMarkPoints)
        return false;
    for (qsizetype i = 0; i + 1 < array.size(); i += 2) {
        const auto x = integerIn(array.at(i), -kMarkReach, kMarkReach);
        const auto y = integerIn(array.at(i + 1), -kMarkReach, kMarkReach);
        if (!x || !y)
            return false;
        out.append(QPoint(int(*x), int(*y)));
    }
    return true;
}

// Relies on the kinds being numbered without gaps from 2 to 10. A kind added beyond either end
// must be let in here, or one such mark makes the whole list unreadable.
bool knownKind(qint64 kind) { return kind >= int(MarkKind::FreehandLine) && kind <= int(MarkKind::RubberStamp); }

}  // namespace

// Points, box, text and turns are left out when empty or zero, and decodeMarks() then restores
// them as the defaults.
QByteArray encodeMarks(const MarkList& marks)
{
    if (marks.isEmpty())
        return {};
    QCborArray list;
    for (const AnnotationMark& m : marks) {
        QCborMap map;
        map.insert(QStringLiteral("kind"), int(m.kind));
        if (!m.points.isEmpty())
            map.insert(QStringLiteral("points"), pointsToCbor(m.points));
        // The sizes are computed in 64 bits from the edges, because an int could overflow for
        // edges far apart. Edges are inclusive: a box from 10 to 29 is stored with width 20.
        if (!m.rect.isNull())
            map.insert(QStringLiteral("rect"), QCborArray{m.rect.x(), m.rect.y(), qint64(m.rect.right()) - m.rect.left() + 1,
                                                          qint64(m.rect.bottom()) - m.rect.top() + 1});
        // Stored as a positive 64-bit number: an opaque colour has its top bit set and would be
        // negative as an int, which decoding refuses.
        map.insert(QStringLiteral("color"), qint64(m.color.rgba()));
        map.insert(QStringLiteral("width"), m.lineWidth);
        if (!m.text.isEmpty())
            map.insert(QStringLiteral("text"), m.text);
        map.insert(QStringLiteral("font"), m.fontFamily);
        map.insert(QStringLiteral("size"), m.fontPointSize);
        map.insert(QStringLiteral("group"), m.group);
        if (m.quarterTurns != 0)
            map.insert(QStringLiteral("turns"), m.quarterTurns);
        list.append(map);
    }
    QCborMap root;
    root.insert(QStringLiteral("version"), kMarksFormatVersion);
    root.insert(QStringLiteral("marks"), list);
    return root.toCborValue().toCbor();
}

bool decodeMarks(const QByteArray& bytes, MarkList& out)
{
    // Cleared first and assigned only at the very end, so each failing return below leaves the
    // caller an empty list.
    out.clear();
    if (bytes.isEmpty())
        return true;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return false;
    const QCborMap root = value.toMap();
    const auto version = integerIn(root.value(QStringLiteral("version")), 1, kMarksFormatVersion);
    if (!version)
        return false;
    const QCborArray items = root.value(QStringLiteral("marks")).toArray();
    if (items.size() > kMaxMarks)
        return false;
    MarkList marks;
    for (const QCborValue& item : items) {
        const QCborMap map = item.toMap();
        // An item that is not a map reads as an empty one, has no kind, and so fails the list
        // here.
        const auto kind = integerIn(map.value(QStringLiteral("kind")), kIntMin, kIntMax);
        if (!kind || !knownKind(*kind))
            return false;
        AnnotationMark m;
        m.kind = MarkKind(*kind);
        if (!pointsFromCbor(map.value(QStringLiteral("points")).toArray(), m.points))
            return false;
        const QCborArray r = map.value(QStringLiteral("rect")).toArray();
        if (r.size() == 4) {
            // Each corner and both ends within reach, so the box's far edges are ints too.
            std::optional<qint64> v[4];
            for (int i = 0; i < 4; ++i)
                if (!(v[i] = integerIn(r.at(i), -kMarkReach, kMarkReach)))
                    return false;
            // Position plus size is tested as well: with a reach of 16777216, x 16777000 and width
            // 300 pass one by one, but their sum 16777300 does not.
            if (qAbs(*v[0] + *v[2]) > kMarkReach || qAbs(*v[1] + *v[3]) > kMarkReach)
                return false;
            m.rect = QRect(int(*v[0]), int(*v[1]), int(*v[2]), int(*v[3]));
        }
        // The fallbacks are the fresh mark's own values. A missing field therefore keeps its
        // default, while one that is present but unusable rejects the whole list.
        const auto color = integerIn(map.value(QStringLiteral("color")), 0, 0xFFFFFFFFLL, qint64(m.color.rgba()));
        const auto width = integerIn(map.value(QStringLiteral("width")), 0, kMarkReach, m.lineWidth);
        const auto size = integerIn(map.value(QStringLiteral("size")), kIntMin, kIntMax, m.fontPointSize);
        const auto turns = integerIn(map.value(QStringLiteral("turns")), 0, 3, 0);
        if (!color || !width || !size || !turns)
            return false;
        m.quarterTurns = int(*turns);
        m.color = QColor::fromRgba(QRgb(*color));
        m.lineWidth = int(*width);
        m.text = map.value(QStringLiteral("text")).toString();
        m.fontFamily = map.value(QStringLiteral("font")).toString(m.fontFamily);
        m.fontPointSize = int(*size);
        m.group = map.value(QStringLiteral("group")).toString(m.group);
        marks.append(m);
    }
    out = marks;
    return true;
}

int markGroupCount(const MarkList& marks)
{
    QSet<QString> groups;
    for (const AnnotationMark& m : marks)
        groups.insert(m.group);
    return int(groups.size());
}

// A stored box may have negative sizes, hence normalized(). QRect's corners are inclusive: points
// (2,3) and (5,9) give a box 4 wide and 7 high, and a single point gives 1 by 1.
QRect markGeometry(const AnnotationMark& mark)
{
    if (mark.points.isEmpty())
        return mark.rect.normalized();
    int left = mark.points.front().x(), right = left, top = mark.points.front().y(), bottom = top;
    for (const QPoint& p : mark.points) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect markPaintBounds(const AnnotationMark& mark)
{
    // The minimum of 8 must match the highlight pen in paintMarks(), or a dragged highlight would
    // leave traces. A pen of 2 grows the box by 3 on each side, a highlight of the same width by
    // 6.
    const qint64 pen = mark.kind == MarkKind::HighlightLine ? qMax(mark.lineWidth, 8) : mark.lineWidth;
    const qint64 grow = qAbs(pen) / 2 + 2;
    const QRect g = markGeometry(mark);
    return QRect(QPoint(clampToInt(g.left() - grow), clampToInt(g.top() - grow)),
                 QPoint(clampToInt(g.right() + grow), clampToInt(g.bottom() + grow)));
}

namespace {

// Projects p onto the segment as a fraction t of its length, held within 0 and 1 so that points
// beyond an end are measured to that end. A segment of no length would divide by zero and uses its
// first point instead.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

}  // namespace

bool markHit(const AnnotationMark& mark, QPoint p, int tolerance)
{
    if (mark.points.isEmpty())
        return mark.rect.normalized().adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(p);
    // Half the pen counts as part of the line: tolerance 4 and width 2 reach 5 pixels from its
    // middle, and 9 for a highlight.
    const double reach = tolerance + mark.lineWidth / 2.0 + (mark.kind == MarkKind::HighlightLine ? 4 : 0);
    if (mark.points.size() == 1)
        return distanceToSegment(p, mark.points.front(), mark.points.front()) <= reach;
    for (qsizetype i = 1; i < mark.points.size(); ++i)
        if (distanceToSegment(p, mark.points.at(i - 1), mark.points.at(i)) <= reach)
            return true;
    return false;
}

AnnotationMark markMoved(const AnnotationMark& mark, QPoint delta)
{
    AnnotationMark out = mark;
    for (QPoint& p : out.points)
        p += delta;
    if (!out.rect.isNull())
        out.rect.translate(delta);
    return out;
}

AnnotationMark markResized(const AnnotationMark& mark, const QRect& from, const QRect& to)
{
    // A side of no size keeps scale 1 instead of dividing by zero. From x 10, width 20 to x 10,
    // width 40 the scale is 2, and a point at x 15 lands on 20.
    const double sx = from.width() > 0 ? double(to.width()) / from.width() : 1.0;
    const double sy = from.height() > 0 ? double(to.height()) / from.height() : 1.0;
    const auto map = [&](QPoint p) {
        return QPoint(int(std::lround(to.left() + (p.x() - from.left()) * sx)),
                      int(std::lround(to.top() + (p.y() - from.top()) * sy)));
    };
    AnnotationMark out = mark;
    for (QPoint& p : out.points)
        p = map(p);
    if (!out.rect.isNull()) {
        const QRect r = out.rect.normalized();
        // The far corner is taken one past the last pixel, so the distance between the mapped
        // corners is the scaled size. Each side keeps at least one pixel.
        const QPoint a = map(r.topLeft()), b = map(r.topLeft() + QPoint(r.width(), r.height()));
        out.rect = QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                         QSize(qMax(1, qAbs(b.x() - a.x())), qMax(1, qAbs(b.y() - a.y()))));
    }
    return out;
}

void paintMarks(QPainter& painter, const MarkList& marks)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const AnnotationMark& m : marks) {
        QPen pen(m.color, m.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (m.kind) {
        case MarkKind::FreehandLine:
        case MarkKind::StraightLine:
            painter.drawPolyline(m.points.data(), int(m.points.size()));
            break;
        case MarkKind::HighlightLine: {
            QColor c = m.color;
            c.setAlpha(96);
            pen.setColor(c);
            pen.setWidth(qMax(m.lineWidth, 8));
            painter.setPen(pen);
            painter.drawPolyline(m.points.data(), int(m.points.size()));
            break;
        }
        case MarkKind::HollowRectangle:
            painter.drawRect(m.rect);
            break;
        case MarkKind::FilledRectangle:
            painter.fillRect(m.rect, m.color);
            break;
        case MarkKind::AttachNote:
            painter.fillRect(m.rect, QColor(255, 255, 160));
            painter.setPen(Qt::black);
            painter.drawRect(m.rect);
            [[fallthrough]];
        case MarkKind::TypedText:
        case MarkKind::TextFromFile:
        case MarkKind::RubberStamp: {
            QFont font(m.fontFamily);
            font.setPointSize(qMax(1, m.fontPointSize));
            painter.setFont(font);
            if (m.kind != MarkKind::AttachNote)
                painter.setPen(m.color);
            if (m.quarterTurns % 4 == 0) {
                painter.drawText(m.rect, Qt::TextWordWrap, m.text);
                break;
            }
            // Laid out in the box it had before the turns, then turned with the picture.
            painter.save();
            const QRectF box(m.rect);
            painter.translate(box.center());
            painter.rotate(90.0 * (m.quarterTurns % 4));
            // After an odd number of turns the stored box has its sides swapped: a box of 60 by
            // 240 is laid out as 240 by 60 round the same centre, which keeps the line breaks it
            // had before the turn.
            const QSizeF upright = m.quarterTurns % 2 ? box.size().transposed() : box.size();
            painter.drawText(QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright), Qt::TextWordWrap,
                             m.text);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

}  // namespace imaging
