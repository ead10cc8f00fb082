/*
 * Keeps a drawing in an image matched to the widget's size and copies it to the screen on each
 * paint. Access, painting and resizing all call fitImage() first.
 */
#include "platform/ui/PictureBox.h"

#include <QPainter>
#include <QPalette>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent() covers the whole widget, so Qt need not erase it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PictureBox::Image()
{
    fitImage();
    return m_image;
}

QColor PictureBox::ForeColor() const
{
    return palette().color(QPalette::WindowText);
}

void PictureBox::SetForeColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    fitImage();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    fitImage();
}

// Keeps what was drawn when the surface grows or shrinks; new area takes the background.
void PictureBox::fitImage()
{
    const QSize wanted = size().expandedTo(QSize(0, 0));
    if (m_image.size() == wanted)
        return;
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Window));
    // The old drawing is copied unscaled from the top left; what shrinking cuts off does not
    // return on growing.
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}
