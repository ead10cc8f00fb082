#pragma once

// Key preview: the window sees every key pressed in it (in any of its controls) before the
// control does. The handler returns true only to swallow the key; otherwise the control still gets it.

#include <functional>

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace ui {

// Lives as a child of the window it watches, and stops with it.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent*)>;

    // Watches key presses (and releases when `releases` is true) for `window` and its children.
    KeyPreview(QWidget* window, Handler onKey, bool releases = false);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_onKey;
    bool m_releases;
    // A key a control ignores travels on to its parents; it is previewed once.
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

}  // namespace ui
