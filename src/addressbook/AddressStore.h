#pragma once

// The address book's statements on the main database's `AddressBook`: the contacts of a query,
// one insert, update or delete committed at once, and the next contact code. Every value is a
// bound parameter; table and column names are fixed text of this file. Failures throw dao::Error.

#include <functional>

#include <QList>
#include <QString>
#include <QVariantList>

namespace dao {
class Database;
}

namespace addressbook {

// One contact as stored. Texts are stored as typed, an empty one as Null; dates are ISO text
// ("" none); the five phone values hold area code, "-", number; ReminderDays is -1 for none.
struct Contact {
    QString Cd, Title, fName, lName, Company, Email, URL, Address, Address2, City, State, Zip, Country,
        Remarks, tel_residence, Mobile, Fax_residence, tel_office, Fax_office, BirthDay, Anniversary;
    int ReminderDays = -1;

    bool operator==(const Contact&) const = default;
};

// One search criterion: the column and the text typed for it.
struct Criterion {
    const char* column;
    QString typed;
};

// An address query without its ordering; `noCriteria` when it has no condition.
struct AddressQuery {
    QString sql;
    QVariantList params;
    bool noCriteria = true;
};

// The table every statement names.
inline constexpr const char* kTableName = "addressBook";
// The ordering appended to every address query.
QString Address_Order_By();

// Every row of the table.
AddressQuery All_Addresses_Query();
// The rows whose columns contain the typed texts (the `*` and `?` typed stay wildcards); a
// text of blanks adds no condition, other texts are searched as typed, blanks included.
AddressQuery Build_Address_Query(const QList<Criterion>& criteria);

// Runs the query with the ordering.
QList<Contact> Read_Addresses(dao::Database& db, const AddressQuery& query);

// The code after the largest numeric code of the table.
QString Next_Address_Code(dao::Database& db);

void Insert_Address(dao::Database& db, const Contact& contact);
// Throws when no row has the contact's code.
void Update_Address(dao::Database& db, const Contact& contact);
// Throws when no row has the code.
void Delete_Address(dao::Database& db, const QString& cd);

// Runs `write` inside a transaction of the shared workspace and commits it; on failure rolls
// it back and returns false with the reason: a refused field in plain words, else the engine's
// text. Nothing stays pending either way.
bool Committed_At_Once(const std::function<void()>& write, QString* error);

}  // namespace addressbook
