#pragma once

// `ModuleDate`: the five display formats of dates and the label width each needs.

#include <QList>
#include <QString>

struct DateFormatRow {
    QString format;  // the pattern, e.g. "mm/dd/yyyy"
    QString width;   // twips, as decimal text
};

// Fills the table with the five rows in menu order.
void Get_Date_Formats(QList<DateFormatRow>& table);

// Width in twips of the format (compared exactly); 2000 when it is none of the five.
short Get_Date_Width(const QString& format);
