#pragma once

// A drawing surface whose drawing persists across repaints (a picture box with automatic
// redraw): code paints into its image, the widget shows that image. Owned by its parent window.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The persistent drawing, at the widget's size; painting here shows after Refresh().
    QImage& Image();
    const QImage& Image() const { return m_image; }

    // The colour that text drawn on the surface takes (the window-text colour of its palette).
    QColor ForeColor() const;
    void SetForeColor(const QColor& colour);

    void Refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage();
    QImage m_image;
};
