/*
 * Turns a date and time into text by scanning a pattern once from left to right. formatDateTime
 * does the work: formatDate adds midnight and calls it, and an empty pattern goes to generalDate,
 * which the c field uses too. Literal text and the multi-letter markers are tried first, then a
 * switch on the lower-cased letter measures a run and writes one field. The state carried between
 * fields is whether hours came last, which decides if m means month or minutes. Names, separators
 * and the short and long forms come from the locale.
 */
#include "platform/ui/ClassicFormat.h"

namespace ui {
namespace {

QString separatorIn(const QString& format, const QString& fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// Sunday = 1 .. Saturday = 7.
int weekdaySundayFirst(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// Shifts the day by the weekday of 1 January, so weeks turn over on Sunday. With 1 January a
// Saturday (7), 2 January gives (2 - 1 + 7 - 1) / 7 + 1 = 2.
int weekOfYear(const QDate& d)
{
    const QDate jan1(d.year(), 1, 1);
    return (d.dayOfYear() - 1 + weekdaySundayFirst(jan1) - 1) / 7 + 1;
}

QString timeText(const QTime& t, const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');  // no time zone in a classic time
    // Dropping the zone letters can leave a space at the end, hence the trim.
    return locale.toString(t, format.trimmed());
}

QString generalDate(const QDateTime& value, const QLocale& locale)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out = locale.toString(date, QLocale::ShortFormat);
    // Midnight counts as a date without a time, so it is left out, as is an invalid time.
    if (time.isValid() && time != QTime(0, 0))
        out += u' ' + timeText(time, locale);
    return out;
}

// Length of the run of `c` (case-insensitive) at `i`, at most `max`.
int runOf(const QString& p, int i, QChar c, int max)
{
    int n = 0;
    while (i + n < p.size() && n < max && p.at(i + n).toLower() == c)
        ++n;
    return n;
}

bool startsWithAt(const QString& p, int i, QLatin1StringView word)
{
    return p.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString dateSeparator(const QLocale& locale) { return separatorIn(locale.dateFormat(QLocale::ShortFormat), "/"); }
QString timeSeparator(const QLocale& locale) { return separatorIn(locale.timeFormat(QLocale::ShortFormat), ":"); }

QString formatDateTime(const QDateTime& value, const QString& pattern, const QLocale& locale)
{
    if (pattern.isEmpty())
        return generalDate(value, locale);

    const QDate d = value.date();
    // An invalid time is read as midnight, so the hour arithmetic below never sees -1.
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    QString out;
    bool afterHour = false;  // the last field written was hours: m and mm mean minutes
    // The marker often follows the hours, so the whole pattern is searched before the first field
    // is written.
    const bool twelveHour = pattern.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1StringView("a/p"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);

    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const bool pm = t.hour() >= 12;

    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        int n = 1;
        if (c == u'"') {
            const int end = pattern.indexOf(u'"', i + 1);
            // A missing closing quote makes the rest of the pattern literal; i then ends past the
            // size and the loop stops.
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            // A backslash at the very end writes nothing.
            if (i + 1 < pattern.size())
                out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        // These markers must come before the switch, which would copy the a and take the m as a
        // month.
        if (startsWithAt(pattern, i, QLatin1StringView("am/pm"))) {
            const QString m = pm ? "PM" : "AM";
            out += pattern.at(i).isUpper() ? m : m.toLower();
            i += 5;
            continue;
        }
        if (startsWithAt(pattern, i, QLatin1StringView("a/p"))) {
            const QString m = pm ? "P" : "A";
            out += pattern.at(i).isUpper() ? m : m.toLower();
            i += 3;
            continue;
        }
        if (startsWithAt(pattern, i, QLatin1StringView("ampm"))) {
            out += pm ? locale.pmText() : locale.amText();
            i += 4;
            continue;
        }
        if (startsWithAt(pattern, i, QLatin1StringView("ttttt"))) {
            out += timeText(t, locale);
            i += 5;
            continue;
        }
        switch (lc.unicode()) {
        case u'd':
            n = runOf(pattern, i, u'd', 6);
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += twoDigits(d.day());
            else if (n == 3) out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) out += locale.toString(d, QLocale::ShortFormat);
            else out += locale.toString(d, QLocale::LongFormat);
            afterHour = false;
            break;
        case u'm':
            n = runOf(pattern, i, u'm', 4);
            // Separators and literals leave afterHour set, so in hh:mm the mm is minutes, while
            // three or more m's are always a month name.
            if (afterHour && n <= 2)
                out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += twoDigits(d.month());
            else if (n == 3) out += locale.monthName(d.month(), QLocale::ShortFormat);
            else out += locale.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
            break;
        case u'y':
            // Two or three y's use up two; in yyy the third is read next as the day of the year.
            n = runOf(pattern, i, u'y', 4);
            if (n == 4) out += QString::number(d.year()).rightJustified(4, u'0');
            else if (n == 1) out += QString::number(d.dayOfYear());
            else { n = 2; out += twoDigits(d.year() % 100); }
            afterHour = false;
            break;
        case u'w':
            n = runOf(pattern, i, u'w', 2);
            out += QString::number(n == 1 ? weekdaySundayFirst(d) : weekOfYear(d));
            afterHour = false;
            break;
        case u'q':
            // May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case u'h': {
            n = runOf(pattern, i, u'h', 2);
            const int h = twelveHour ? hour12 : t.hour();
            out += n == 1 ? QString::number(h) : twoDigits(h);
            afterHour = true;
            break;
        }
        case u'n':
            n = runOf(pattern, i, u'n', 2);
            out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            afterHour = false;
            break;
        case u's':
            n = runOf(pattern, i, u's', 2);
            out += n == 1 ? QString::number(t.second()) : twoDigits(t.second());
            afterHour = false;
            break;
        case u'c':
            out += generalDate(QDateTime(d, t), locale);
            afterHour = false;
            break;
        case u'/':
            out += dateSeparator(locale);
            break;
        case u':':
            out += timeSeparator(locale);
            break;
        default:
            out += c;
            break;
        }
        i += n;
    }
    return out;
}

QString formatDate(const QDate& value, const QString& pattern, const QLocale& locale)
{
    // Midnight makes the general date leave the time out.
    return formatDateTime(QDateTime(value, QTime(0, 0)), pattern, locale);
}

}  // namespace ui
