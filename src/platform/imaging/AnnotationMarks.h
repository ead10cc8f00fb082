#pragma once

// Annotation marks of one picture: the value type the view edits and draws, and their stored
// form, which travels with the page in a private TIFF tag (a versioned list; the format is ours).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace imaging {

// Kinds of mark, numbered as the annotation tools that make them.
enum class MarkKind : int {
    FreehandLine = 2,
    HighlightLine = 3,
    StraightLine = 4,
    HollowRectangle = 5,
    FilledRectangle = 6,
    TypedText = 7,
    AttachNote = 8,
    TextFromFile = 9,
    RubberStamp = 10
};

// One mark in picture pixels. Lines use `points`; rectangles and texts use `rect`.
struct AnnotationMark {
    MarkKind kind = MarkKind::StraightLine;
    QList<QPoint> points;
    QRect rect;
    QColor color = Qt::red;
    int lineWidth = 2;
    QString text;
    QString fontFamily = QStringLiteral("Liberation Sans");
    int fontPointSize = 12;
    QString group = QStringLiteral("[Untitled]");
    // A text turned with its picture: quarter turns clockwise, 0 to 3. Its `rect` is the turned box.
    int quarterTurns = 0;

    friend bool operator==(const AnnotationMark&, const AnnotationMark&) = default;
};

using MarkList = QList<AnnotationMark>;

// Version written into every list; a list of a later version is read as unreadable.
constexpr int kMarksFormatVersion = 1;

// The stored form: CBOR {"version": 1, "marks": [...]}. An empty list stores as empty bytes.
QByteArray encodeMarks(const MarkList& marks);
// Returns false (and leaves `out` empty) for bytes that are not a list this version can read.
bool decodeMarks(const QByteArray& bytes, MarkList& out);

// Number of distinct groups among the marks.
int markGroupCount(const MarkList& marks);

// The clipboard format of copied marks (the stored form), offered beside a picture of them.
inline constexpr char kMarksMimeType[] = "application/x-vorlique-marks";

// The rectangle a mark's points or box span (without its pen).
QRect markGeometry(const AnnotationMark& mark);
// What drawing the mark can touch: the geometry grown by the pen and a margin for antialiasing.
QRect markPaintBounds(const AnnotationMark& mark);
// True when `p` lies on the mark: within `tolerance` of a line, or inside a box.
bool markHit(const AnnotationMark& mark, QPoint p, int tolerance);
AnnotationMark markMoved(const AnnotationMark& mark, QPoint delta);
// The mark stretched so that its geometry `from` becomes `to`.
AnnotationMark markResized(const AnnotationMark& mark, const QRect& from, const QRect& to);

// Draws the marks; the painter's transform maps picture pixels to the device.
void paintMarks(QPainter& painter, const MarkList& marks);

}  // namespace imaging
