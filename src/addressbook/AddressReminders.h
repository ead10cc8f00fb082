#pragma once

// `AddressReminders`: the address book's birthday and anniversary reminders. It reads the
// contacts afresh and marks the due ones (ReminderRules.h), shows the bell while one is due and
// cycles its picture on the window's timer, opens the reminder list (`frm_Dlg_BirthDay`) and
// stores the auto-remind choice. The window makes one over its bell, timer and auto-remind item
// and calls it at load, on activation and for the Birthday Reminder command.

#include <QList>
#include <QObject>

#include "core/Reminders.h"

class QAction;
class QLabel;
class QTimer;
class QTreeWidget;
class QWidget;

namespace addressbook {

class AddressReminders : public QObject {
    Q_OBJECT
public:
    // `owner` is the window the reminder list opens over; a click on `bell` runs the command.
    AddressReminders(QWidget* owner, QLabel* bell, QTimer* timer, QAction* autoRemind);

    // At load: reads the reminders; the bell shows and rings exactly when one is due.
    void Load();
    // On activation: ticks auto-remind from the setting; when it is ticked and one is due, shows
    // the list once the activation is over.
    void Activated();
    // The Birthday Reminder command: reads afresh, then the list, or a box that nothing is due or
    // that the reminders could not be read.
    void mnuBirthdayReminder_Click();
    // Flips the stored auto-remind choice; the tick changes only when the choice is stored.
    void mnuAutoRemind_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the rows afresh and marks the due ones: true when one is; `read` false when the
    // address book could not be read.
    bool Find_Reminders(bool* read = nullptr);
    void Fill_Reminder_List(QTreeWidget* list) const;
    // The reminder dialog; the bell stops for good.
    void Show_Reminders();
    // One step of the bell's picture cycle.
    void Timer1_Timer();

    QWidget* m_owner;
    QLabel* ImgReminder;
    QTimer* Timer1;
    QAction* mnuAutoRemind;

    bool mblnReminderDue = false;
    QList<ReminderRow> mstrReminderRows;
    short mintReminderRowCount = 0;
    int m_bellStep = 0;
    bool m_reminderQueued = false;
    bool m_showingReminders = false;
};

}  // namespace addressbook
