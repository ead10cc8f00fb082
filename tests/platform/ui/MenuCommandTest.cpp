// A checkable item runs its command with its tick as it stood; the command sets the new one.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "platform/ui/MenuCommand.h"

TEST(MenuCommand, ACheckableItemKeepsItsTickUntilItsCommandSetsIt)
{
    QMenu menu;
    QAction* item = menu.addAction("Gray");
    item->setCheckable(true);
    struct Case {
        bool commandTicks;  // the command sets the tick it wants
        bool before, seen, after;
    };
    // In the last row the item starts ticked. Qt's trigger unticks it, yet the command must see it
    // ticked, and its own setChecked(false) is what remains.
    const Case cases[] = {{false, false, false, false}, {false, true, true, true}, {true, false, false, true},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        item->setChecked(c.before);
        // Starts as the opposite of the tick, so a command that never runs fails the check.
        bool seen = !c.before;
        // One context per round: a command still connected from the round before would write to a
        // variable that is gone.
        QObject context;
        ui::Connect_Command(item, &context, [&] {
            seen = item->isChecked();
            if (c.commandTicks)
                item->setChecked(!seen);
        });
        item->trigger();
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(item->isChecked(), c.after);
    }
}

TEST(MenuCommand, AButtonClickOnACheckableItemIsUndoneAlike)
{
    QToolButton button;
    auto* item = new QAction("Select", &button);
    item->setCheckable(true);
    button.setDefaultAction(item);
    int runs = 0;
    ui::Connect_Command(item, &button, [&] { ++runs; });
    QTest::mouseClick(&button, Qt::LeftButton);
    // One click must run the command once, even though the tick is changed and put back.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(item->isChecked());
}
