// Decodes the marks tag's bytes and paints what it accepts, then checks they survive a round trip.

#include <cstdlib>

#include <QImage>
#include <QPainter>

#include "FuzzSupport.h"

#include "platform/imaging/AnnotationMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    imaging::MarkList marks;
    if (!imaging::decodeMarks(bytes, marks))
        return 0;
    QImage canvas(64, 48, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    imaging::paintMarks(painter, marks);
    painter.end();
    imaging::MarkList again;
    if (!imaging::decodeMarks(imaging::encodeMarks(marks), again) || again.size() != marks.size())
        std::abort();
    return 0;
}
