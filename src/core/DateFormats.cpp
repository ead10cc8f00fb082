/*
 * Builds the fixed table of date patterns with their label widths, and finds a width by building
 * that table anew for each lookup.
 */
#include "core/DateFormats.h"

void Get_Date_Formats(QList<DateFormatRow>& table)
{
    static const char* const patterns[] = {"mm/dd/yyyy", "mmm dd, yyyy", "dd/mm/yyyy", "dd mmm, yyyy",
                                           "dddd, mmm d yyyy"};
    table.clear();
    for (int row = 0; row < 5; ++row) {
        const QString pattern = QString::fromLatin1(patterns[row]);
        // The weekday pattern is shorter than what it shows: five characters more.
        const int width = row < 4 ? pattern.size() * 100 : (pattern.size() + 5) * 100;
        // "mm/dd/yyyy" has 10 characters and gets 1000; the weekday pattern has 16 and gets (16 +
        // 5) * 100 = 2100.
        table.append({pattern, QString::number(width)});
    }
}

short Get_Date_Width(const QString& format)
{
    short width = 2000;
    QList<DateFormatRow> table;
    Get_Date_Formats(table);
    for (const DateFormatRow& row : table)
        if (row.format == format)
            width = short(row.width.toInt());
    return width;
}
