/*
 * Decides which contact rows are due and words the result. Mark_Due_Reminders gets a row's lead
 * days from Reminder_Days, tests its two dates with Reminder_Due and leaves a code in column 14,
 * the same codes Greeting_Subject turns into text.
 */
#include "addressbook/ReminderRules.h"


namespace addressbook {

int Reminder_Days(const QString& stored)
{
    bool ok = false;
    const int days = stored.trimmed().toInt(&ok);
    if (!ok)
        return kDefaultReminderDays;
    return qBound(0, days, 7);
}

namespace {

QDate occurrence(int year, int day, int month)
{
    // QDate would be invalid for 29 February in a common year, and Reminder_Due would then drop
    // the contact.
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        day = 28;
    return QDate(year, month, day);
}

}  // namespace

bool Reminder_Due(int day, int month, int days, const QDate& today)
{
    QDate next = occurrence(today.year(), day, month);
    if (!next.isValid())
        return false;
    // On 30 December, 2 January has already passed this year, so next year's is taken, 3 days
    // ahead.
    if (next < today)
        next = occurrence(today.year() + 1, day, month);
    const qint64 ahead = today.daysTo(next);
    return ahead >= 0 && ahead <= days;
}

bool Mark_Due_Reminders(QList<ReminderRow>& rows, int count, const QDate& today)
{
    bool anyDue = false;
    for (int i = 1; i <= count && i < rows.size(); ++i) {
        ReminderRow& row = rows[i];
        const int days = Reminder_Days(row[8]);
        auto due = [&](int dateColumn, int dayColumn, int monthColumn) {
            bool dayOk = false, monthOk = false;
            const int d = row[dayColumn].toInt(&dayOk);
            const int m = row[monthColumn].toInt(&monthOk);
            return !row[dateColumn].trimmed().isEmpty() && dayOk && monthOk && Reminder_Due(d, m, days, today);
        };
        if (due(7, 9, 10)) {
            row[6] = QStringLiteral("true");
            row[14] = QStringLiteral("0");
            anyDue = true;
        }
        if (due(11, 12, 13)) {
            row[6] = QStringLiteral("true");
            // The birthday test must run first: its "0" is what turns into "3" when both dates are
            // due.
            row[14] = row[14] == QLatin1String("0") ? QStringLiteral("3") : QStringLiteral("1");
            anyDue = true;
        }
    }
    return anyDue;
}

QString Greeting_Subject(const QStringList& whichDates)
{
    QString subject;
    for (const QString& which : whichDates) {
        bool ok = false;
        switch (which.trimmed().toInt(&ok)) {
        case 0:
            // Unreadable text also converts to 0, so ok tells a real birthday code from a failed
            // conversion.
            if (ok)
                subject = QStringLiteral("Happy Birthday");
            break;
        case 1: subject = QStringLiteral("Happy Anniversary"); break;
        case 3: subject = QStringLiteral("Happy Birthday and Anniversary"); break;
        default: break;
        }
    }
    return subject;
}

QString Bell_Image_Key(int step)
{
    static const QString keys[] = {QStringLiteral("MISC07"), QStringLiteral("MISC07mid"), QStringLiteral("MISC07left"),
                                   QStringLiteral("MISC07mid")};
    // The second modulo keeps negative steps in range: -1 gives index 3.
    return keys[((step % 4) + 4) % 4];
}

}  // namespace addressbook
