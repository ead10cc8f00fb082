/*
 * Draws a line as a frameless widget filled with its Window colour. The constructor and later
 * moves both go through Place().
 */
#include "platform/ui/Line.h"

#include <algorithm>

#include <QPalette>

#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

namespace ui {

Line::Line(QWidget* parent, const QString& name, int x1, int x2, int y, qint32 classicColour, int pixels)
    : QFrame(parent), m_pixels(pixels)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, olecolor::toQColor(classicColour));
    setPalette(p);
    Place(x1, x2, y);
}

void Line::Place(int x1, int x2, int y)
{
    m_y = y;
    // The right end is converted by itself, and max() keeps a line shorter than a pixel visible.
    const int left = twipsToPixelsX(x1);
    setGeometry(left, twipsToPixelsY(y), std::max(1, twipsToPixelsX(x2) - left), m_pixels);
}

}  // namespace ui
