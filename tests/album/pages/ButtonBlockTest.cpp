/*
 * Checks how a block of equal-sized tool buttons wraps and reports clicks. A button's widget is
 * found through its action, which addButton returns and button looks up by name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "album/pages/ButtonBlock.h"

TEST(ButtonBlock, WrapsIntoRowsThatFitItsWidthWithSeparatorsOnlyWhereThereIsRoom)
{
    ButtonBlock block;
    block.setButtonSize({20, 20});
    for (int i = 0; i < 23; ++i) {
        block.addButton(QString("B%1").arg(i), QIcon(), {});
        // Separators follow B3, B7, B11, B15 and B19, five in all, so the single row below needs
        // 460 + 40 = 500 pixels.
        if (i % 4 == 3)
            block.addSeparator();
    }
    // Two buttons wide: 12 rows, the separators take no room.
    EXPECT_EQ(block.heightForWidth(40), 240);
    // One row when wide enough for all, separators included.
    EXPECT_EQ(block.heightForWidth(23 * 20 + 5 * 8), 20);
    block.resize(40, 240);
    block.show();
    EXPECT_EQ(block.widgetFor(block.button("B2"))->pos(), QPoint(0, 20));
    EXPECT_EQ(block.widgetFor(block.button("B3"))->pos(), QPoint(20, 20));
}

TEST(ButtonBlock, AClickReportsItsButtonAndDisabledButtonsStaySilent)
{
    ButtonBlock block;
    block.setButtonSize({20, 20});
    QAction* add = block.addButton("Add3", QIcon(), "Append");
    QAction* del = block.addButton("Delete", QIcon(), "Delete");
    block.resize(40, 20);
    block.show();
    QSignalSpy clicks(&block, &ButtonBlock::ButtonClick);

    // The disabled button is clicked first, so a report from it would become clicks[0] and raise
    // the count to 2.
    del->setEnabled(false);
    QTest::mouseClick(block.widgetFor(del), Qt::LeftButton);
    QTest::mouseClick(block.widgetFor(add), Qt::LeftButton);

    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].value<QAction*>(), add);
    EXPECT_EQ(block.button("Add3")->toolTip(), "Append");
}
