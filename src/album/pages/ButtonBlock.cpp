/*
 * Arranges icon buttons from left to right in rows that wrap at the widget's width, and reports
 * each click as one signal carrying the button's action. The list of actions holds the order, and
 * a button's widget is found through its default action instead of being stored. One routine both
 * measures and places, so the height given to the layout agrees with the real arrangement.
 */
#include "album/pages/ButtonBlock.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolButton>

#include "platform/ui/MenuCommand.h"

ButtonBlock::ButtonBlock(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QAction* ButtonBlock::addButton(const QString& key, const QIcon& icon, const QString& toolTip)
{
    auto* action = new QAction(icon, QString(), this);
    action->setObjectName(key);
    action->setToolTip(toolTip);
    auto* tool = new QToolButton(this);
    tool->setDefaultAction(action);
    tool->setAutoRaise(true);
    tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tool->setFixedSize(m_buttonSize);
    // A child created after its parent is on screen stays hidden until it is shown explicitly.
    tool->show();
    connect(tool, &QToolButton::triggered, this, [this](QAction* a) {
        ui::Undo_Click_Tick(a);
        emit ButtonClick(a);
    });
    addAction(action);
    m_entries.append(action);
    flow(width(), true);
    return action;
}

QAction* ButtonBlock::addSeparator(const QString& key)
{
    auto* action = new QAction(this);
    action->setSeparator(true);
    action->setObjectName(key);
    addAction(action);
    m_entries.append(action);
    return action;
}

void ButtonBlock::clear()
{
    for (QAction* a : std::as_const(m_entries)) {
        // The widget goes first, because it can be found only while its action exists. Action
        // pointers handed out earlier are invalid after this.
        if (QToolButton* tool = widgetFor(a))
            delete tool;
        removeAction(a);
        delete a;
    }
    m_entries.clear();
}

QAction* ButtonBlock::button(const QString& key) const
{
    for (QAction* a : m_entries)
        if (!a->isSeparator() && a->objectName() == key)
            return a;
    return nullptr;
}

QToolButton* ButtonBlock::widgetFor(QAction* action) const
{
    for (QToolButton* tool : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (tool->defaultAction() == action)
            return tool;
    return nullptr;
}

void ButtonBlock::setButtonSize(const QSize& size)
{
    m_buttonSize = size;
    for (QToolButton* tool : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        tool->setFixedSize(size);
    flow(width(), true);
}

int ButtonBlock::heightForWidth(int width) const
{
    return flow(width, false);
}

QSize ButtonBlock::sizeHint() const
{
    const int w = 2 * m_buttonSize.width();
    return {w, flow(w, false)};
}

void ButtonBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    flow(event->size().width(), true);
}

// With 24-pixel buttons and width 60, two fit in a row; the third would end at 72, so it starts
// the next row, and five buttons return 72.
int ButtonBlock::flow(int width, bool apply) const
{
    const int bw = m_buttonSize.width(), bh = m_buttonSize.height();
    width = std::max(width, bw);
    int x = 0, y = 0;
    bool any = false;
    for (QAction* a : m_entries) {
        if (a->isSeparator()) {
            // A gap is added only after a button and only if another still fits behind it, so
            // separators leave no space at row edges.
            if (x > 0 && x + m_separatorWidth + bw <= width)
                x += m_separatorWidth;
            continue;
        }
        // Hidden actions take no room, so the rest close up at the next flow.
        if (!a->isVisible())
            continue;
        if (x > 0 && x + bw > width) {
            x = 0;
            y += bh;
        }
        if (apply)
            if (QToolButton* tool = widgetFor(a))
                tool->move(x, y);
        x += bw;
        any = true;
    }
    return any ? y + bh : 0;
}
