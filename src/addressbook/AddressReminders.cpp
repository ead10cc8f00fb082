/*
 * Keeps the reminder rows read last and decides from them whether the bell shows, whether
 * activation opens the list and what the list holds. Load and mnuBirthdayReminder_Click refresh
 * the rows through Find_Reminders, while Activated and Fill_Reminder_List use what the last
 * refresh left. The due flag starts false, so Activated opens nothing until one of the two has
 * run. The bell, timer and menu item are passed in and are not deleted here.
 */
#include "addressbook/AddressReminders.h"

#include <algorithm>

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include "addressbook/ReminderRules.h"
#include "addressbook/frm_Dlg_BirthDay.h"
#include "core/DatePicker.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"

namespace addressbook {

AddressReminders::AddressReminders(QWidget* owner, QLabel* bell, QTimer* timer, QAction* autoRemind)
    : QObject(owner), m_owner(owner), ImgReminder(bell), Timer1(timer), mnuAutoRemind(autoRemind)
{
    connect(Timer1, &QTimer::timeout, this, &AddressReminders::Timer1_Timer);
    // A QLabel has no click signal, so the bell's clicks are picked out of its events in
    // eventFilter.
    ImgReminder->installEventFilter(this);
}

void AddressReminders::Load()
{
    mblnReminderDue = Find_Reminders();
    ImgReminder->setVisible(mblnReminderDue);
    if (mblnReminderDue)
        Timer1->start();
}

void AddressReminders::Activated()
{
    // "true" in any mix of upper and lower case ticks the item; every other value, empty included,
    // clears it.
    mnuAutoRemind->setChecked(gstrAutoBirthdayRemind.toLower() == QLatin1String("true"));
    // Shown once the activation is over, not from inside it.
    if (mnuAutoRemind->isChecked() && mblnReminderDue && !m_reminderQueued) {
        // Further activations before the queued call has run find this set and queue nothing, so a
        // burst of them opens the list once. With `this` as the context, Qt drops the call if the
        // object is destroyed first.
        m_reminderQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_reminderQueued = false;
            Show_Reminders();
        }, Qt::QueuedConnection);
    }
}

bool AddressReminders::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImgReminder && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        mnuBirthdayReminder_Click();
    // The base returns false, so the label still gets the event after the command has run.
    return QObject::eventFilter(watched, event);
}

bool AddressReminders::Find_Reminders(bool* read)
{
    const bool complete =
        Get_Reminder_List(mintReminderRowCount, mstrReminderRows, {}, QStringLiteral(" ORDER BY BirthDay,lName,fName "));
    if (read)
        *read = complete;
    // The marking runs even after an incomplete read, so a caller that must tell a failure from
    // nothing due passes `read` and checks it first. The date is taken anew at each call.
    return Mark_Due_Reminders(mstrReminderRows, mintReminderRowCount, QDate::currentDate());
}

void AddressReminders::Fill_Reminder_List(QTreeWidget* list) const
{
    // In the desktop's own order with the whole year: the application's format may put the month
    // first where the desktop reads the day first.
    const auto shown = [](const QDate& date) { return Short_Date_Text(date); };
    // Rows are used from index 1; the second test keeps the index inside the list should the count
    // be larger.
    for (int i = 1; i <= mintReminderRowCount && i < mstrReminderRows.size(); ++i) {
        const ReminderRow& row = mstrReminderRows[i];
        // Skipped rows still count in i, so the key and SortIndex give the position in
        // mstrReminderRows, not the line in the list: with rows 1 and 2 skipped, the first line
        // gets "key3".
        if (row[6] != QLatin1String("true"))
            continue;
        auto* item = new QTreeWidgetItem(list);
        item->setData(0, Qt::UserRole, QStringLiteral("key") + QString::number(i));
        item->setText(frm_Dlg_BirthDay::Name, row[4]);
        item->setText(frm_Dlg_BirthDay::Birthday, shown(row.birthDay));
        item->setText(frm_Dlg_BirthDay::Anniversary, shown(row.anniversary));
        item->setText(frm_Dlg_BirthDay::Email, row[5]);
        item->setText(frm_Dlg_BirthDay::WhichDate, row[14]);
        item->setText(frm_Dlg_BirthDay::Cd, row[0]);
        item->setText(frm_Dlg_BirthDay::SortIndex, QString::number(i));
    }
    // A name never cut: its column grows, the address's gives way.
    const int least = list->columnWidth(frm_Dlg_BirthDay::Name);
    // This can also narrow the column, so the old width was taken first and serves as the minimum:
    // 120 before and 90 by contents stays 120, while 160 by contents gives 160.
    list->resizeColumnToContents(frm_Dlg_BirthDay::Name);
    list->setColumnWidth(frm_Dlg_BirthDay::Name, std::max(least, list->columnWidth(frm_Dlg_BirthDay::Name)));
    frm_Dlg_BirthDay::Fit_Address_Column(list);
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
    }
}

void AddressReminders::Show_Reminders()
{
    // The dialog's exec runs its own event loop, in which a click or a queued call can arrive here
    // again.
    if (m_showingReminders)
        return;
    ImgReminder->hide();
    Timer1->stop();
    m_showingReminders = true;
    {
        // The inner block destroys the dialog before the flag is cleared, so a second one cannot
        // be made while this one exists.
        frm_Dlg_BirthDay dialog(m_owner->window());
        dialog.mblnReminderExists = mblnReminderDue;
        Fill_Reminder_List(dialog.ListViewSelectFrom);
        dialog.exec();
    }
    m_showingReminders = false;
    if (MDI_Project* main = MDI_Project::instance())
        main->SetPanelText(QStringLiteral("Comments"), QStringLiteral("Reminder..."));
}

void AddressReminders::mnuBirthdayReminder_Click()
{
    bool read = true;
    mblnReminderDue = Find_Reminders(&read);
    if (!read)
        Msg_Box(QStringLiteral("The reminders could not be read from the address book."), 48,
                QStringLiteral("REMINDER"), 0, true);
    else if (mblnReminderDue)
        Show_Reminders();
    else
        Msg_Box(QStringLiteral("Nothing to remind today !!!"), 64, QStringLiteral("REMINDER"), 0, true);
}

void AddressReminders::mnuAutoRemind_Click()
{
    const QString wanted = mnuAutoRemind->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
    if (Store_Setting(QStringLiteral("AutoBirthdayRemind"), wanted, gdbMain, QStringLiteral("REMINDER")))
        gstrAutoBirthdayRemind = wanted;
    // Set from the global and not from `wanted`: when storing fails the global keeps its old
    // value, and the tick agrees with it.
    mnuAutoRemind->setChecked(gstrAutoBirthdayRemind.toLower() == QLatin1String("true"));
}

void AddressReminders::Timer1_Timer()
{
    ++m_bellStep;
    ImgReminder->raise();
    MDI_Project* main = MDI_Project::instance();
    const QString key = Bell_Image_Key(m_bellStep);
    // Without a main window or a picture of this key the label keeps its last picture; the
    // property below records the step's key all the same.
    if (main && main->ImageList_Toolbar().Contains(key))
        ImgReminder->setPixmap(main->ImageList_Toolbar().Icon(key).pixmap(ImgReminder->size()));
    ImgReminder->setProperty("imageKey", key);
}

}  // namespace addressbook
