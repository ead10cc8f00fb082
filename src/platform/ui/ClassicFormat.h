#pragma once

// Date and time patterns of the classic `Format` function:
//   d dd ddd dddd ddddd dddddd   day, day with zero, short and full weekday, short and long date
//   m mm mmm mmmm                 month, month with zero, short and full month name
//                                 (m and mm right after h or hh are minutes)
//   y yy yyyy                     day of the year, two- and four-digit year
//   w ww q                        weekday (Sunday 1), week of the year (week 1 holds 1 January), quarter
//   h hh n nn s ss                hours, minutes, seconds; ttttt the whole time; c date and time
//   AM/PM am/pm A/P a/p AMPM      12-hour clock with that marker
//   /  :                          the locale's date and time separators
//   "text" \c                     literal text and a literal character
// Letters are matched without regard to case; anything else is copied.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ui {

// An empty pattern gives the general date: the short date, and the time when it is not midnight.
QString formatDateTime(const QDateTime& value, const QString& pattern, const QLocale& locale = QLocale::system());
QString formatDate(const QDate& value, const QString& pattern, const QLocale& locale = QLocale::system());

// The locale's date separator ("/" in the United States, "." in Germany) and time separator.
QString dateSeparator(const QLocale& locale);
QString timeSeparator(const QLocale& locale);

}  // namespace ui
