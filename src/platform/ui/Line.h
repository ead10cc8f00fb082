#pragma once

// A line control: a horizontal line drawn in one classic colour, as the etched separators of
// the dialogs are made (a shadow line with a highlight line under it). Owned by its parent.

#include <QFrame>

namespace ui {

class Line : public QFrame {
    Q_OBJECT
public:
    // From x1 to x2 at y, in twips of the parent; `pixels` thick.
    Line(QWidget* parent, const QString& name, int x1, int x2, int y, qint32 classicColour, int pixels = 1);

    // Moves the line (twips).
    void Place(int x1, int x2, int y);
    int Y() const { return m_y; }

private:
    int m_y = 0;
    int m_pixels = 1;
};

}  // namespace ui
