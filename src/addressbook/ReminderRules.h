#pragma once

// The reminder rules of the address book: which birthdays and anniversaries are due, the
// greeting's subject and the bell's picture. Pure functions of their arguments.

#include <QDate>
#include <QList>
#include <QString>

#include "core/Reminders.h"

namespace addressbook {

// Days in advance a contact is reminded when its own number is missing or unreadable.
constexpr int kDefaultReminderDays = 1;

// The stored `ReminderDays` text as 0 to 7 days: empty or unreadable gives the default, other
// numbers are held to the range.
int Reminder_Days(const QString& stored);

// Whether the next occurrence of day/month (today's included) is at most `days` days away.
// 29 February stands for 28 February in other years; a date early in January is found from
// the end of December.
bool Reminder_Due(int day, int month, int days, const QDate& today);

// Marks the due rows 1 to count (column 6 "true", column 14 "0" birthday, "1" anniversary,
// "3" both); true when any row is due. A row without a readable date is skipped.
bool Mark_Due_Reminders(QList<ReminderRow>& rows, int count, const QDate& today);

// The subject for the chosen entries' due dates ("0", "1", "3" as in column 14); the last
// entry with one of these decides.
QString Greeting_Subject(const QStringList& whichDates);

// The bell's picture for a timer step: "MISC07", "MISC07mid", "MISC07left", "MISC07mid".
QString Bell_Image_Key(int step);

}  // namespace addressbook
