#include "platform/imaging/AnnotationMarks.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace imaging {

namespace {

QCborArray pointsToCbor(const QList<QPoint>& points)
{
    QCborArray out;
    for (const QPoint& p : points) {
        out.append(p.x());
        out.append(p.y());
    }
    return out;
}

QList<QPoint> pointsFromCbor(const QCborArray& array)
{
    QList<QPoint> out;
    for (qsizetype i = 0; i + 1 < array.size(); i += 2)
        out.append(QPoint(int(array.at(i).toInteger()), int(array.at(i + 1).toInteger())));
    return out;
}

bool knownKind(qint64 kind) { return kind >= int(MarkKind::FreehandLine) && kind <= int(MarkKind::RubberStamp); }

}  // namespace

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
        if (!m.rect.isNull())
            map.insert(QStringLiteral("rect"), QCborArray{m.rect.x(), m.rect.y(), m.rect.width(), m.rect.height()});
        map.insert(QStringLiteral("color"), qint64(m.color.rgba()));
        map.insert(QStringLiteral("width"), m.lineWidth);
        if (!m.text.isEmpty())
            map.insert(QStringLiteral("text"), m.text);
        map.insert(QStringLiteral("font"), m.fontFamily);
        map.insert(QStringLiteral("size"), m.fontPointSize);
        map.insert(QStringLiteral("group"), m.group);
        list.append(map);
    }
    QCborMap root;
    root.insert(QStringLiteral("version"), kMarksFormatVersion);
    root.insert(QStringLiteral("marks"), list);
    return root.toCborValue().toCbor();
}

bool decodeMarks(const QByteArray& bytes, MarkList& out)
{
    out.clear();
    if (bytes.isEmpty())
        return true;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return false;
    const QCborMap root = value.toMap();
    const qint64 version = root.value(QStringLiteral("version")).toInteger(-1);
    if (version < 1 || version > kMarksFormatVersion)
        return false;
    MarkList marks;
    for (const QCborValue& item : root.value(QStringLiteral("marks")).toArray()) {
        const QCborMap map = item.toMap();
        const qint64 kind = map.value(QStringLiteral("kind")).toInteger();
        if (!knownKind(kind))
            return false;
        AnnotationMark m;
        m.kind = MarkKind(kind);
        m.points = pointsFromCbor(map.value(QStringLiteral("points")).toArray());
        const QCborArray r = map.value(QStringLiteral("rect")).toArray();
        if (r.size() == 4)
            m.rect = QRect(int(r.at(0).toInteger()), int(r.at(1).toInteger()), int(r.at(2).toInteger()),
                           int(r.at(3).toInteger()));
        m.color = QColor::fromRgba(QRgb(map.value(QStringLiteral("color")).toInteger(qint64(m.color.rgba()))));
        m.lineWidth = int(map.value(QStringLiteral("width")).toInteger(m.lineWidth));
        m.text = map.value(QStringLiteral("text")).toString();
        m.fontFamily = map.value(QStringLiteral("font")).toString(m.fontFamily);
        m.fontPointSize = int(map.value(QStringLiteral("size")).toInteger(m.fontPointSize));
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
            painter.drawText(m.rect, Qt::TextWordWrap, m.text);
            break;
        }
        }
    }
    painter.restore();
}

}  // namespace imaging
