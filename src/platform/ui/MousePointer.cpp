/*
 * Shows numbered pointers as a Qt override cursor and remembers the current number in one
 * variable. Each change passes through setScreenMousePointer(), which the guard uses both to set
 * and to put back.
 */
#include "platform/ui/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {
namespace {
int g_pointer = pointer::Default;
}

std::optional<Qt::CursorShape> cursorShapeFor(int value)
{
    switch (value) {
    case pointer::Arrow: return Qt::ArrowCursor;
    case pointer::Cross: return Qt::CrossCursor;
    case pointer::IBeam: return Qt::IBeamCursor;
    case pointer::SizeAll: return Qt::SizeAllCursor;
    case pointer::SizeNESW: return Qt::SizeBDiagCursor;
    case pointer::SizeNS: return Qt::SizeVerCursor;
    case pointer::SizeNWSE: return Qt::SizeFDiagCursor;
    case pointer::SizeWE: return Qt::SizeHorCursor;
    case pointer::UpArrow: return Qt::UpArrowCursor;
    case pointer::Hourglass: return Qt::WaitCursor;
    case pointer::NoDrop: return Qt::ForbiddenCursor;
    case pointer::ArrowHourglass: return Qt::BusyCursor;
    case pointer::ArrowQuestion: return Qt::WhatsThisCursor;
    case pointer::SizeAll2: return Qt::SizeAllCursor;
    default: return std::nullopt;
    }
}

void setScreenMousePointer(int value)
{
    const auto shape = cursorShapeFor(value);
    // Default has no shape either, but it must pass as the request to remove the override.
    if (value != pointer::Default && !shape)
        return;
    if (value == g_pointer)
        return;
    // With no GUI application there is no cursor to change, yet the number is kept for readers and
    // guards.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        g_pointer = value;
        return;
    }
    // Qt stacks override cursors, so 0, 11, 2, 0 must run set, change, restore to leave the stack
    // empty.
    if (g_pointer == pointer::Default)
        QGuiApplication::setOverrideCursor(QCursor(*shape));
    else if (value == pointer::Default)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::changeOverrideCursor(QCursor(*shape));
    g_pointer = value;
}

int screenMousePointer() { return g_pointer; }

// A nested guard saves 11 and restores 11, so the hourglass stays until the outer one ends.
HourglassGuard::HourglassGuard() : m_previous(g_pointer) { setScreenMousePointer(pointer::Hourglass); }

HourglassGuard::~HourglassGuard() { setScreenMousePointer(m_previous); }

}  // namespace ui
