/*
 * Builds the SQL for the address table and moves contacts between its rows and Contact. A search
 * runs from the criteria through Build_Address_Query to Read_Addresses, which adds the sort order
 * itself. Empty text and negative days become Null on the way in, and Null becomes empty text and
 * -1 on the way out. The writing functions open no transaction of their own; Committed_At_Once
 * puts one around the write it is given and turns a failure into false and a message.
 */
#include "addressbook/AddressStore.h"

#include "addressbook/AddressRules.h"
#include "core/Helpers.h"
#include "core/LogFailure.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"

namespace addressbook {

namespace {

QString table()
{
    return QLatin1String(kTableName);
}

// An empty text is stored as Null.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant daysValue(int days)
{
    // 0 is a value in its own right and is stored; negative numbers stand for no value.
    return days < 0 ? QVariant() : QVariant(days);
}

QString text(const dao::Recordset& rs, const char* field)
{
    const QVariant v = rs.Field(QLatin1String(field));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QString Address_Order_By()
{
    // The spaces at both ends let this follow any query text directly. Cd comes last to settle the
    // order of contacts that are equal in everything before it.
    return QStringLiteral(" ORDER BY lname,fName,Title,Country,City,Zip,Cd ");
}

AddressQuery All_Addresses_Query()
{
    // `noCriteria` starts true, which tells Build_Address_Query that no WHERE has been written
    // yet.
    return {QStringLiteral("Select * From ") + table(), {}, true};
}

AddressQuery Build_Address_Query(const QList<Criterion>& criteria)
{
    AddressQuery query = All_Addresses_Query();
    for (const Criterion& c : criteria) {
        // Blanks alone count as no criterion. Otherwise the text is used untrimmed, so a leading
        // space is part of the search.
        if (c.typed.trimmed().isEmpty())
            continue;
        // "Sm" for lName and "York" for City give " WHERE lName LIKE ? AND City LIKE ?" with
        // "*Sm*" and "*York*". Placeholder and parameter are added in the same pass, which keeps
        // their order equal. The column goes into the SQL as it stands, so it must be a column
        // name and not typed text.
        query.sql += (query.noCriteria ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                     QLatin1String(c.column) + QStringLiteral(" LIKE ?");
        query.params.append(Contains_Pattern(c.typed));
        query.noCriteria = false;
    }
    return query;
}

QList<Contact> Read_Addresses(dao::Database& db, const AddressQuery& query)
{
    QList<Contact> out;
    // The order is appended here, so a query passed in must not bring an ORDER BY of its own.
    dao::Recordset rs = db.OpenRecordset(query.sql + Address_Order_By(), query.params);
    while (!rs.EOF()) {
        Contact c;
        c.Cd = text(rs, "Cd");
        c.Title = text(rs, "Title");
        c.fName = text(rs, "fName");
        c.lName = text(rs, "lName");
        c.Company = text(rs, "Company");
        c.Email = text(rs, "Email");
        c.URL = text(rs, "URL");
        c.Address = text(rs, "Address");
        c.Address2 = text(rs, "Address2");
        c.City = text(rs, "City");
        c.State = text(rs, "State");
        c.Zip = text(rs, "Zip");
        c.Country = text(rs, "Country");
        c.Remarks = text(rs, "Remarks");
        c.tel_residence = text(rs, "tel_residence");
        c.Mobile = text(rs, "Mobile");
        c.Fax_residence = text(rs, "Fax_residence");
        c.tel_office = text(rs, "tel_office");
        c.Fax_office = text(rs, "Fax_office");
        c.BirthDay = text(rs, "BirthDay");
        c.Anniversary = text(rs, "Anniversary");
        const QVariant days = rs.Field(QStringLiteral("ReminderDays"));
        // Null must not become 0, which is a valid number of days.
        c.ReminderDays = days.isNull() ? -1 : days.toInt();
        out.append(c);
        rs.MoveNext();
    }
    rs.Close();
    return out;
}

QString Next_Address_Code(dao::Database& db)
{
    // VAL compares the codes as numbers; as text "9" would rank above "10" and the next code would
    // be one in use. Nothing reserves the result until Insert_Address has stored it.
    return Next_Code(db.Scalar(QStringLiteral(" SELECT MAX(VAL(CD)) FROM ") + table()));
}

void Insert_Address(dao::Database& db, const Contact& c)
{
    // Values are matched to columns by position alone, so a new column goes into the column list,
    // the placeholders and the values at the same place.
    db.Execute(QStringLiteral("INSERT INTO ") + table() +
                   QStringLiteral(" (Cd, Title, fName, lname, Email, URL, Address, Address2, City, Company, BirthDay,"
                                  " Anniversary, ReminderDays, State, Zip, Country, Remarks, tel_residence, tel_office,"
                                  " Fax_residence, Fax_office, Mobile)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {c.Cd, textValue(c.Title), textValue(c.fName), textValue(c.lName), textValue(c.Email),
                textValue(c.URL), textValue(c.Address), textValue(c.Address2), textValue(c.City),
                textValue(c.Company), textValue(c.BirthDay), textValue(c.Anniversary), daysValue(c.ReminderDays),
                textValue(c.State), textValue(c.Zip), textValue(c.Country), textValue(c.Remarks),
                textValue(c.tel_residence), textValue(c.tel_office), textValue(c.Fax_residence),
                textValue(c.Fax_office), textValue(c.Mobile)});
}

void Update_Address(dao::Database& db, const Contact& c)
{
    // The order differs from that of Insert_Address, and Cd comes last for the WHERE. The code
    // identifies the row and is not itself changed.
    db.Execute(QStringLiteral("UPDATE ") + table() +
                   QStringLiteral(" SET Title = ?, fName = ?, lname = ?, Address = ?, Address2 = ?, City = ?,"
                                  " Company = ?, BirthDay = ?, Anniversary = ?, ReminderDays = ?, State = ?, Zip = ?,"
                                  " Country = ?, tel_residence = ?, tel_office = ?, Fax_residence = ?, Fax_office = ?,"
                                  " Email = ?, URL = ?, Mobile = ?, Remarks = ? WHERE Cd = ?"),
               {textValue(c.Title), textValue(c.fName), textValue(c.lName), textValue(c.Address),
                textValue(c.Address2), textValue(c.City), textValue(c.Company), textValue(c.BirthDay),
                textValue(c.Anniversary), daysValue(c.ReminderDays), textValue(c.State), textValue(c.Zip),
                textValue(c.Country), textValue(c.tel_residence), textValue(c.tel_office),
                textValue(c.Fax_residence), textValue(c.Fax_office), textValue(c.Email), textValue(c.URL),
                textValue(c.Mobile), textValue(c.Remarks), c.Cd});
    // An UPDATE that matches no row is no error in SQL, so the count is what reveals a contact
    // deleted in the meantime. The throw makes Committed_At_Once roll back.
    if (db.RecordsAffected() != 1)
        throw dao::Error(dao::err::NoCurrentRecord, QStringLiteral("The address is no longer in the address book."));
}

void Delete_Address(dao::Database& db, const QString& cd)
{
    db.Execute(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE Cd = ?"), {cd});
    // The statement has already run when the count is tested, so undoing it is left to the
    // transaction around the call.
    if (db.RecordsAffected() != 1)
        throw dao::Error(dao::err::NoCurrentRecord, QStringLiteral("The address is no longer in the address book."));
}

bool Committed_At_Once(const std::function<void()>& write, QString* error)
{
    try {
        // Begin and commit are inside the try as well, so a failure in either is reported and
        // rolled back like one in `write`. `write` has to signal failure by throwing, since a
        // normal return commits.
        Begin_Transaction();
        write();
        Commit_Transaction();
        return true;
    } catch (const std::exception& e) {
        if (error) {
            const auto* dbError = dynamic_cast<const dao::Error*>(&e);
            // The message is the first one available: the text for a broken field rule, else the
            // database error's own text, else what() for other exceptions. Field_Caption is handed
            // over to look up the grid's caption for a column name.
            const QString plain = dbError ? Field_Rule_Message(*dbError, &Field_Caption) : QString();
            *error = !plain.isEmpty() ? plain : dbError ? dbError->text() : QString::fromUtf8(e.what());
        }
        try {
            Rollback_Transaction(true);
        } catch (...) {
            // The exception logged is the rollback's own, not `e`. It goes no further, so the
            // caller still gets false and the message of the first failure.
            Log_Failure("Contacts not rolled back", std::current_exception());  // the workspace has ended it
        }
        return false;
    }
}

}  // namespace addressbook
