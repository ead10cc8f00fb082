#pragma once

// The screen's mouse pointer, as the classic `Screen.MousePointer` values (0 default, 11 hourglass),
// kept as one application-wide override cursor, and the guard that shows the hourglass for a scope.

#include <optional>

#include <Qt>

namespace ui {

namespace pointer {
constexpr int Default = 0, Arrow = 1, Cross = 2, IBeam = 3, SizeAll = 5, SizeNESW = 6, SizeNS = 7,
              SizeNWSE = 8, SizeWE = 9, UpArrow = 10, Hourglass = 11, NoDrop = 12, ArrowHourglass = 13,
              ArrowQuestion = 14, SizeAll2 = 15;
}

// The cursor shape of a pointer value; nullopt for 0 (the default: no override) and unknown values.
std::optional<Qt::CursorShape> cursorShapeFor(int pointerValue);

// Screen.MousePointer: setting 0 removes the override, any other known value shows its shape
// over every window. Unknown values are ignored.
void setScreenMousePointer(int pointerValue);
int screenMousePointer();

// Shows the hourglass while it lives and puts the previous screen pointer back however the
// scope ends.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    int m_previous;
};

}  // namespace ui
