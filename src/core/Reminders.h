#pragma once

// The contacts of the main database's address book as a reminder list, and the user's
// signature block for outgoing mail.

#include <array>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace dao {
class Database;
}

// One contact of the reminder list, by column:
//  0 cd, 1 Title, 2 fName, 3 lName, 4 display name (title, first and last name without leading
//  blanks), 5 Email, 6 reminder mark ("false" as read), 7 BirthDay (short date), 8 ReminderDays,
//  9 day and 10 month of the birthday, 11 Anniversary (short date), 12 day and 13 month of the
//  anniversary, 14 which date is due ("2" as read). Null fields are empty texts.
// The two dates also travel as dates, so that no reader has to parse the short form back (whose
// two-digit year would put a 1925 birthday in 2025).
struct ReminderRow : std::array<QString, 15> {
    QDate birthDay;
    QDate anniversary;
};

// Reads the contacts (never the reserved rows "KVX" and "Blank") of `gdbMain` afresh for every
// caller: `Rows` gets rows 0 to count + 1, rows 1 to count holding the contacts in the order
// asked and rows 0 and count + 1 empty. `strCondition` (starting " AND ...") and `strOrderBy`
// are fixed SQL text; values go in `params`, bound to the condition's "?" marks. A failure
// leaves the rows read so far.
// False when the address book could not be read (the reason is logged); the caller tells the user.
bool Get_Reminder_List(short& intRowCount, QList<ReminderRow>& Rows, const QString& strCondition = {},
                       const QString& strOrderBy = {}, const QVariantList& params = {});
// The same on a given database.
bool Get_Reminder_List(dao::Database& db, short& intRowCount, QList<ReminderRow>& Rows,
                       const QString& strCondition = {}, const QString& strOrderBy = {},
                       const QVariantList& params = {});

// The signature block from the `gstrClient_...` mirrors: the name, then company, address lines,
// city, state (the postal code on its line), country and the numbers and address with their
// labels, each on its own line; "" when none is set.
QString Get_Client_Info();
