/*
 * Centres windows over another widget or on a screen. The arithmetic works in one coordinate
 * system, and centerOver() maps the result into the parent's coordinates for a child.
 */
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QPointF centeredTopLeft(const QRectF& over, const QSizeF& size)
{
    return {(over.width() - size.width()) / 2 + over.left(), (over.height() - size.height()) / 2 + over.top()};
}

QPoint centeredTopLeft(const QRect& over, const QSize& size)
{
    // Integer division drops the half toward zero: widths 101 and 50 give an offset of 25, and
    // swapped they give -25.
    return {(over.width() - size.width()) / 2 + over.left(), (over.height() - size.height()) / 2 + over.top()};
}

void centerOver(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    // Everything in global coordinates; a child window is then moved in its parent's.
    const QRect area = over->isWindow() ? over->frameGeometry()
                                        : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    const QPoint topLeft = centeredTopLeft(area, window->frameGeometry().size());
    if (window->isWindow() || !window->parentWidget())
        window->move(topLeft);
    else
        window->move(window->parentWidget()->mapFromGlobal(topLeft));
}

void centerOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out space the desktop reserves, such as a taskbar.
    window->move(centeredTopLeft(screen->availableGeometry(), window->frameGeometry().size()));
}

}  // namespace ui
