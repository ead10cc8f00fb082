/*
 * Lets commands control their item's tick by undoing Qt's flip.
 */
#include "platform/ui/MenuCommand.h"

#include <QAction>

namespace ui {

void Connect_Command(QAction* action, QObject* context, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, context, [action, command = std::move(command)](bool checked) {
        // Qt has already flipped the tick, so !checked is the old state; setChecked() does not
        // emit triggered again.
        if (action->isCheckable())
            action->setChecked(!checked);
        if (command)
            command();
    });
}

void Undo_Click_Tick(QAction* action)
{
    if (action && action->isCheckable())
        action->setChecked(!action->isChecked());
}

}  // namespace ui
