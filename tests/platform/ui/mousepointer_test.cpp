#include <gtest/gtest.h>

#include <stdexcept>

#include <QCursor>
#include <QGuiApplication>

#include "platform/ui/MousePointer.h"

namespace {

// The shape over every window, or -1 when no override is in force.
int overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

TEST(MousePointer, ScreenPointerValuesSetAndClearTheOverride)
{
    ui::setScreenMousePointer(ui::pointer::Hourglass);
    EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
    ui::setScreenMousePointer(ui::pointer::Hourglass);  // twice is still one override
    ui::setScreenMousePointer(ui::pointer::Arrow);
    EXPECT_EQ(overrideShape(), int(Qt::ArrowCursor));
    ui::setScreenMousePointer(4711);  // unknown: ignored
    EXPECT_EQ(ui::screenMousePointer(), ui::pointer::Arrow);
    ui::setScreenMousePointer(ui::pointer::Default);
    EXPECT_EQ(overrideShape(), -1);
    EXPECT_EQ(ui::screenMousePointer(), ui::pointer::Default);
}

TEST(MousePointer, HourglassGuardRestoresThePointerHoweverTheScopeEnds)
{
    {
        ui::HourglassGuard outer;
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
        {
            ui::HourglassGuard inner;
        }
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));  // the inner guard gives back the hourglass
    }
    EXPECT_EQ(overrideShape(), -1);

    try {
        ui::HourglassGuard guard;
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(overrideShape(), -1);
    EXPECT_EQ(ui::screenMousePointer(), ui::pointer::Default);

    // Work that sets the default pointer itself inside the guard: the guard still ends clean.
    {
        ui::HourglassGuard guard;
        ui::setScreenMousePointer(ui::pointer::Default);
    }
    EXPECT_EQ(overrideShape(), -1);
}

}  // namespace
