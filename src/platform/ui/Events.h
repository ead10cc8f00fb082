#pragma once

// DoEvents: lets pending window events run (timers, repaints, posted calls) inside a long
// operation on the user-interface thread. Safe without an application object.

namespace ui {

void DoEvents();

}  // namespace ui
