#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// While it runs, closes every modal box that opens (a dialog is rejected) and counts each one
// through `shown`. A box whose object name is in `leaveOpen` is counted once and left to end by
// itself (a scan's progress box, whose cancel would race the scan's own end).
class ModalWatch {
public:
    explicit ModalWatch(std::function<void()> shown, QStringList leaveOpen = {})
        : m_shown(std::move(shown)), m_leaveOpen(std::move(leaveOpen))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    }
    void start() { m_timer.start(20); }
    void stop() { m_timer.stop(); }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_leaveOpen.contains(modal->objectName())) {
            if (!modal->property("vqCounted").toBool()) {
                modal->setProperty("vqCounted", true);
                m_shown();
            }
            return;
        }
        m_shown();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::function<void()> m_shown;
    QStringList m_leaveOpen;
    QTimer m_timer;
};
