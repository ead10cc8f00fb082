/*
 * Keeps the date format menu of a window, turns dates into text and runs the calendar dialog. The
 * menu items are recognised by their shared object name and found again on each call, so no list
 * of them is stored. Filling the menu ends by checking the item of the current format. Album dates
 * and general dates go through one helper with different global patterns, while the short form
 * follows the locale.
 */
#include "core/DatePicker.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QtGlobal>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include "core/DateFormats.h"
#include "core/Frm_Get_Date.h"
#include "core/LogFailure.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "platform/ui/ClassicFormat.h"

namespace {

const QString kItemName = QStringLiteral("mnuDateFormatVal");

QAction* firstItem(QWidget* frm)
{
    if (!frm)
        return nullptr;
    // An action with the right name counts only if it sits in a menu; one that is attached
    // elsewhere or nowhere is passed over.
    for (QAction* a : frm->findChildren<QAction*>(kItemName))
        for (QObject* owner : a->associatedObjects())
            if (qobject_cast<QMenu*>(owner))
                return a;
    return nullptr;
}

QMenu* menuOf(QAction* item)
{
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

QString formatWith(const QDateTime& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    // A pattern that cannot be applied is logged and gives empty text, the same result as an
    // invalid date.
    try {
        return ui::formatDateTime(date, pattern);
    } catch (...) {
        Log_Failure("Date not formatted", std::current_exception());
        return {};
    }
}

}  // namespace

QList<QAction*> Date_Format_Menu_Items(QWidget* frm)
{
    QList<QAction*> items;
    QAction* first = firstItem(frm);
    QMenu* menu = first ? menuOf(first) : nullptr;
    if (!menu)
        return items;
    // Walking the menu itself gives the items in displayed order, which the callers match with the
    // table rows by index.
    for (QAction* a : menu->actions())
        if (a->objectName() == kItemName)
            items.append(a);
    return items;
}

bool Fill_Date_Format_Menu(QWidget* frm, const QString& strFormat)
{
    try {
        QList<DateFormatRow> table;
        Get_Date_Formats(table);
        QList<QAction*> items = Date_Format_Menu_Items(frm);
        // At least one item must already exist, because it tells which menu to extend.
        if (items.isEmpty())
            return false;
        QMenu* menu = menuOf(items.first());
        for (int n = 0; n < table.size(); ++n) {
            if (n >= items.size()) {
                // New items go right after the previous one, so they stay together in table order.
                const QList<QAction*> all = menu->actions();
                // With the last item at index 2, the new one goes before the action at index 3; if
                // there is none, the null position appends it to the menu.
                const qsizetype after = all.indexOf(items.last()) + 1;
                auto* item = new QAction(menu);
                item->setObjectName(kItemName);
                menu->insertAction(after < all.size() ? all.at(after) : nullptr, item);
                items.append(item);
            }
            items[n]->setCheckable(true);
            items[n]->setText(table[n].format);
        }
        return Check_Date_Format_Menu(frm, strFormat);
    } catch (...) {
        Log_Failure("Fill_Date_Format_Menu", std::current_exception());
        return false;
    }
}

bool Check_Date_Format_Menu(QWidget* frm, const QString& strFormat)
{
    const QList<QAction*> items = Date_Format_Menu_Items(frm);
    for (int n = 0; n < 5; ++n) {
        // A missing item gives false, but the items before it have already been updated. A format
        // equal to none of the texts leaves every item unchecked and still returns true.
        if (n >= items.size())
            return false;
        items[n]->setCheckable(true);
        items[n]->setChecked(items[n]->text() == strFormat);
    }
    return true;
}

QString Format_Album_Date(const QDateTime& dtDate)
{
    return formatWith(dtDate, gstrAlbumDate_Format);
}

QString Format_Date(const QDateTime& dtDate)
{
    return formatWith(dtDate, gstrDate_Format);
}

QString Short_Date_Text(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened so the century shows: "M/d/yy" becomes "M/d/yyyy".
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return locale.toString(date, pattern);
}

QString Short_Date_Text(const QString& stored)
{
    const QDate date = dao::dateOfIsoText(stored);
    // Text that is not an ISO date is returned unchanged, so the stored value stays visible.
    return date.isValid() ? Short_Date_Text(date) : stored;
}

int Widest_Date_Width(const QFontMetrics& metrics, const std::function<QString(const QDate&)>& format)
{
    // Every month and weekday name of a leap year, with two-digit days.
    int widest = 0;
    // Each day is measured through the caller's own format, because in a proportional font the
    // longest text need not be the widest. A label of this width fits any day of that year.
    for (QDate d(2028, 1, 1); d.year() == 2028; d = d.addDays(1))
        widest = std::max(widest, metrics.horizontalAdvance(format(d)));
    return widest;
}

QDateTime Today_Date()
{
    // The time is midnight, so the value stands for the day alone.
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

void Pick_Date(QDateTime& dtDate, QLabel* lblDate, short mode)
{
    if (mode != 0 && mode != 1)
        return;
    try {
        // While adding the calendar opens at today, whatever the label shows.
        Frm_Get_Date picker(lblDate ? lblDate->window() : nullptr, mode == 1 ? dtDate : Today_Date());
        picker.Lbl_Date = lblDate ? lblDate->text() : QString();
        picker.exec();
        // Cancelling leaves both date and label alone. Otherwise the date is taken even without a
        // label, and an invalid one, meaning no date, empties the label.
        if (picker.Answer() != Frm_Get_Date::Cancelled) {
            dtDate = picker.Picked_Date();
            if (lblDate)
                lblDate->setText(dtDate.isValid() ? Format_Album_Date(dtDate) : QString());
        }
    } catch (const std::exception& e) {
        // The date stays as it was.
        qWarning("Date picker: %s", e.what());
    }
}
