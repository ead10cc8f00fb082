#pragma once

// The one way a menu item or button runs its command. A command owns the tick of its item: a
// click on a checkable item would flip the tick before the command runs, so that flip is undone
// first and the command reads the tick as it stood and sets the new one itself (or leaves it
// when the command is refused or fails).

#include <functional>

class QAction;
class QObject;

namespace ui {

void Connect_Command(QAction* action, QObject* context, std::function<void()> command);
// The same undo for a command dispatched by its menu (QMenu::triggered) rather than by its item.
void Undo_Click_Tick(QAction* action);

}  // namespace ui
