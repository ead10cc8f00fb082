/*
 * Checks the centring arithmetic on plain rectangles, then the same placement on real widgets, and
 * finally that pending events run on request.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "platform/ui/Events.h"
#include "platform/ui/WindowPlacement.h"

namespace {

TEST(WindowPlacement, CentredTopLeftIsHalfTheDifferencePlusTheOrigin)
{
    // In the second row the left edge is 1500 + (12000 - 4000) / 2 = 5500.
    const struct { QRectF over; QSizeF size; QPointF topLeft; } cases[] = {
        {{0, 0, 12000, 9000}, {4000, 3000}, {4000, 3000}},
        {{1500, 300, 12000, 9000}, {4000, 3000}, {5500, 3300}},
        {{0, 0, 4000, 3000}, {4001, 3001}, {-0.5, -0.5}},     // single precision, not rounded
        {{100, 100, 2000, 2000}, {3000, 1000}, {-400, 600}},  // wider than the window: not clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::centeredTopLeft(c.over, c.size), c.topLeft);
}

TEST(WindowPlacement, CenterOverMovesTheWindowAndKeepsItsSize)
{
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    QWidget dialog;
    dialog.resize(200, 100);
    ui::centerOver(&dialog, &main);
    EXPECT_EQ(dialog.pos(), QPoint(100 + 300, 50 + 250));
    EXPECT_EQ(dialog.size(), QSize(200, 100));

    // The parent's screen position of 100, 50 must not be added here: (800 - 200) / 2 = 300 and
    // (600 - 100) / 2 = 250.
    QWidget child(&main);  // a child window is placed in its parent's coordinates
    child.resize(200, 100);
    ui::centerOver(&child, &main);
    EXPECT_EQ(child.pos(), QPoint(300, 250));
}

TEST(Events, DoEventsRunsPendingWork)
{
    bool ran = false;
    // A zero timer fires only once events are processed, so the flag stays false until then.
    QTimer::singleShot(0, [&] { ran = true; });
    ui::DoEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
