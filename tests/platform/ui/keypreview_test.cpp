#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/KeyPreview.h"

namespace {

TEST(KeyPreview, WindowSeesEveryKeyOnceAndTheControlStillGetsIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    QString seen;
    new ui::KeyPreview(&window, [&](QKeyEvent* e) {
        seen += e->text();
        return e->key() == Qt::Key_X;  // the window swallows X
    });
    QWidget elsewhere;  // another window's keys are not previewed
    auto* outside = new QLineEdit(&elsewhere);

    QTest::keyClicks(edit, "abx");
    QTest::keyClick(other, Qt::Key_F5);  // ignored by the line edit, travels to the window
    QTest::keyClicks(outside, "z");

    EXPECT_EQ(seen, "abx");
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_EQ(outside->text(), "z");
}

TEST(KeyPreview, KeyTravellingToParentsIsPreviewedOnce)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    int count = 0;
    new ui::KeyPreview(&window, [&](QKeyEvent*) { ++count; return false; });
    QTest::keyClick(edit, Qt::Key_F5);  // the line edit ignores F5; it goes on to the window
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(count, 2);
}

}  // namespace
