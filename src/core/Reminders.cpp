/*
 * Reads the address book into a list of reminder rows and builds the signature block from the
 * shared client variables. The shorter overload passes `gdbMain` to the full one, which joins the
 * fixed statement with the caller's condition and order, then walks the recordset once. Small
 * helpers turn each field into text or a date, so that a null never reaches a row as anything but
 * an empty value. The signature block uses no database: it only reads the `gstrClient_...`
 * variables as they stand at the call.
 */
#include "core/Reminders.h"

#include <QDebug>

#include "core/DatePicker.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"

namespace {

// The WHERE clause is already open and the text ends in a blank, so a condition can follow
// directly with " AND ..." and an order clause after it.
const QString kStatement = QStringLiteral(
    "SELECT cd,Title,fName,lName,Email,BirthDay,Anniversary,ReminderDays "
    ", Day(BirthDay) AS bDay,Month(BirthDay) AS bMonth "
    ", Day(Anniversary) AS aDay,Month(Anniversary) AS aMonth "
    " FROM AddressBook "
    " WHERE cd <> 'KVX' AND cd <> 'Blank' ");

QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString dateText(const QVariant& value)
{
    return value.isNull() ? QString() : Short_Date_Text(value.toString());
}

QDate dateOf(const QVariant& value)
{
    return value.isNull() ? QDate() : dao::dateOfIsoText(value.toString());
}

// Needs columns 1 to 3 filled first. An empty title with "Ann" and "Lee" gives " Ann Lee", which
// is trimmed to "Ann Lee". Only leading blanks go: a missing first name leaves two blanks inside,
// and three empty parts leave a single blank, not an empty text.
QString displayName(const ReminderRow& row)
{
    QString name = row[1] + ' ' + row[2] + ' ' + row[3];
    while (name.size() > 1 && name.startsWith(' '))
        name.remove(0, 1);
    return name;
}

}  // namespace

bool Get_Reminder_List(dao::Database& db, short& intRowCount, QList<ReminderRow>& Rows,
                       const QString& strCondition, const QString& strOrderBy, const QVariantList& params)
{
    try {
        // Two empty rows stand before the query runs, so an empty result or a failed query still
        // leaves rows 0 and 1 with a count of 0.
        Rows = QList<ReminderRow>(2);
        intRowCount = 0;
        dao::Recordset rs = db.OpenRecordset(kStatement + strCondition + strOrderBy, params);
        if (rs.BOF() || rs.EOF())
            return true;  // nothing to remind of: the next call reads again
        while (!rs.EOF()) {
            // The count is a short, and 32767 is its largest value. Contacts beyond that are left
            // out, and the result is still true.
            if (intRowCount == 32767)
                return true;
            ++intRowCount;
            // The append comes before the fill and keeps the empty row at the end: for the first
            // contact the size goes from 2 to 3, row 1 is filled and row 2 stays empty.
            Rows.append(ReminderRow{});
            ReminderRow& row = Rows[intRowCount];
            row[0] = text(rs.Field("cd"));
            row[1] = text(rs.Field("Title"));
            row[2] = text(rs.Field("fName"));
            row[3] = text(rs.Field("lName"));
            row[4] = displayName(row);
            row[5] = text(rs.Field("Email"));
            row[6] = QStringLiteral("false");
            row[7] = dateText(rs.Field("BirthDay"));
            row.birthDay = dateOf(rs.Field("BirthDay"));
            row[8] = text(rs.Field("ReminderDays"));
            row[9] = text(rs.Field("bDay"));
            row[10] = text(rs.Field("bMonth"));
            row[11] = dateText(rs.Field("Anniversary"));
            row.anniversary = dateOf(rs.Field("Anniversary"));
            row[12] = text(rs.Field("aDay"));
            row[13] = text(rs.Field("aMonth"));
            row[14] = QStringLiteral("2");
            rs.MoveNext();
        }
        rs.Close();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reminder list not read:" << e.what();
        return false;
    }
}

bool Get_Reminder_List(short& intRowCount, QList<ReminderRow>& Rows, const QString& strCondition,
                       const QString& strOrderBy, const QVariantList& params)
{
    return Get_Reminder_List(gdbMain, intRowCount, Rows, strCondition, strOrderBy, params);
}

QString Get_Client_Info()
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString block;
    const QString name = gstrClient_fname + ' ' + gstrClient_lname;
    // With both names empty the text is just the joining blank, of size 1, and is left out.
    if (name.size() > 1)
        block += name;
    auto line = [&](const QString& value, const QString& label = {}) {
        if (!value.isEmpty())
            block += lineBreak + label + value;
    };
    line(gstrClient_Company);
    line(gstrClient_Address1);
    line(gstrClient_Address2);
    line(gstrClient_City);
    line(gstrClient_State);
    // State "TX" and code "75001" share the line "TX 75001"; without a state the code starts its
    // own line.
    if (!gstrClient_Zip.isEmpty())
        block += (gstrClient_State.isEmpty() ? lineBreak : QStringLiteral(" ")) + gstrClient_Zip;
    line(gstrClient_Country);
    line(gstrClient_Phone, QStringLiteral("Phone: "));
    line(gstrClient_Cell, QStringLiteral("Cell: "));
    line(gstrClient_Fax, QStringLiteral("Fax: "));
    line(gstrClient_Phone_Office, QStringLiteral("Phone(o): "));
    line(gstrClient_Fax_Office, QStringLiteral("Fax(o): "));
    line(gstrClient_Email, QStringLiteral("Email: "));
    return block;
}
