#pragma once

// Placing one window over another: the arithmetic is pure (any unit: twips or pixels), the
// widget helpers move a window by its frame and keep its size.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QWidget;

namespace ui {

// Top-left corner that centres a box of `size` over `over`:
// left = (over width - width) / 2 + over left, top likewise. Never clamped: a larger box
// starts above or left of `over`.
QPointF centeredTopLeft(const QRectF& over, const QSizeF& size);
QPoint centeredTopLeft(const QRect& over, const QSize& size);

// Moves `window` so that its frame is centred over `over` (its frame when it is a window);
// a child window such as an MDI child is moved in its parent's coordinates.
void centerOver(QWidget* window, const QWidget* over);
// Centres `window` on the available area of its screen (the primary screen before it is shown).
void centerOnScreen(QWidget* window);

}  // namespace ui
