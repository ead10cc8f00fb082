#include "platform/ui/cLogo.h"

#include <cmath>

#include <QPainter>

#include "platform/ui/OleColor.h"

namespace {

// The classic rounding: to the nearest whole number, halves to the even neighbour.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

}  // namespace

cLogo::cLogo() : m_endColor(olecolor::ButtonFace), m_end(components(olecolor::ButtonFace)) {}

cLogo::Rgb cLogo::components(qint32 oColor)
{
    qint32 plain = 0;
    olecolor::translate(oColor, plain);  // a failed translation leaves black
    return {olecolor::red(plain), olecolor::green(plain), olecolor::blue(plain)};
}

void cLogo::setStartColor(qint32 oColor)
{
    if (oColor == m_startColor)
        return;
    m_startColor = oColor;
    m_start = components(oColor);
    if (m_surface)
        Draw();
}

void cLogo::setEndColor(qint32 oColor)
{
    if (oColor == m_endColor)
        return;
    m_endColor = oColor;
    m_end = components(oColor);
    if (m_surface)
        Draw();
}

QFont cLogo::Get_Log_Font(const QFont& surfaceFont, int dotsPerInchY)
{
    QFont font(surfaceFont.family());
    const int points = roundEven(surfaceFont.pointSizeF() > 0 ? surfaceFont.pointSizeF()
                                                               : surfaceFont.pixelSize() * 72.0 / dotsPerInchY);
    // MulDiv rounds to the nearest.
    font.setPixelSize(int(std::lround(double(points) * dotsPerInchY / 72.0)));
    font.setWeight(surfaceFont.bold() ? QFont::Bold : QFont::Normal);
    font.setItalic(surfaceFont.italic());
    font.setUnderline(surfaceFont.underline());
    font.setStrikeOut(surfaceFont.strikeOut());
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void cLogo::Draw()
{
    if (!m_surface)
        return;
    QImage& image = m_surface->Image();
    const int H = image.height();
    const int W = image.width();
    if (H <= 0 || W <= 0)
        return;  // its only pass would lie above the surface

    // Bands rather than rows: about 255 of them, whatever the height.
    int b = roundEven(H / 255.0);
    if (b == 0)
        b = 1;

    QPainter painter(&image);
    Rgb current = m_start;
    const double dRed = m_end.red - m_start.red;
    const double dGreen = m_end.green - m_start.green;
    const double dBlue = m_end.blue - m_start.blue;
    int bottom = H;
    for (int y = H; y >= 0; y -= b) {
        const int top = bottom - b;
        painter.fillRect(QRect(0, top, W, b), QColor(current.red, current.green, current.blue));
        bottom = top;
        current.red = roundEven((H - y) * dRed / H + m_start.red);
        current.green = roundEven((H - y) * dGreen / H + m_start.green);
        current.blue = roundEven((H - y) * dBlue / H + m_start.blue);
    }

    // The caption runs from bottom to top, its first character 16 pixels above the bottom edge.
    const QFont font = Get_Log_Font(m_surface->font(), m_surface->logicalDpiY());
    painter.setFont(font);
    painter.setPen(m_surface->ForeColor());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(0, H - 16);
    painter.rotate(-90);
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), m_caption);
    painter.end();

    m_surface->Refresh();
}
