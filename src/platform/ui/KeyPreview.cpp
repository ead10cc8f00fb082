/*
 * Filters events of the whole application, passing on to the handler only key events whose
 * receiver is the window or a widget inside it; its answer decides whether the receiver still gets
 * the key.
 */
#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

KeyPreview::KeyPreview(QWidget* window, Handler onKey, bool releases)
    : QObject(window), m_window(window), m_onKey(std::move(onKey)), m_releases(releases)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && !(m_releases && event->type() == QEvent::KeyRelease))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_window || (widget != m_window && !m_window->isAncestorOf(widget)))
        return false;

    // The same event at the parent of its last receiver is one already previewed; the event
    // pointer is only compared here, never read.
    const bool travelling = event == m_lastEvent && m_lastReceiver && m_lastReceiver->parentWidget() == widget;
    m_lastEvent = event;
    m_lastReceiver = widget;
    if (travelling)
        return false;
    return m_onKey && m_onKey(static_cast<QKeyEvent*>(event));
}

}  // namespace ui
