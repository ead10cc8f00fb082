#pragma once

// `ModuleMakeTables`: makes album files and the tables of album and main databases. Each table
// is one CREATE TABLE carrying its rules (text sizes, required and empty-text rules, 16- and
// 32-bit ranges, ISO dates), with named keys and indexes and the one relation.

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// Makes folder/albumName.extension with every album table, reserved row and default property.
// Refuses a name that is not a plain file name and an existing file; builds under a hidden
// temporary name and renames it on success, so a failure leaves no album behind. Shows
// "Creating New Database At: " and "New Database Created!".
bool Create_Database(const QString& albumName, const QString& extension, const QString& folder,
                     const QString& password);

// The table makers, in the order a new album needs them (the relation of Pictures needs the key
// of AddressBook). Each makes its table with its keys, indexes and reserved row or default rows
// in an open database and returns whether all of it was made; what was made before a failure
// stays. The second form opens folder/fileName (the name with its extension) itself.
bool Make_Table_Application_Property(dao::Database& db);
bool Make_Table_AddressBook(dao::Database& db);
bool Make_Table_Pictures(dao::Database& db);
bool Make_Table_Pictures_Orignal(dao::Database& db);
bool Make_Table_WriteUp(dao::Database& db);

bool Make_Table_Application_Property(const QString& folder, const QString& fileName, const QString& password);
bool Make_Table_AddressBook(const QString& folder, const QString& fileName, const QString& password);
bool Make_Table_Pictures(const QString& folder, const QString& fileName, const QString& password);
bool Make_Table_Pictures_Orignal(const QString& folder, const QString& fileName, const QString& password);
bool Make_Table_WriteUp(const QString& folder, const QString& fileName, const QString& password);

// Adds the page list's index to an album made before it had one; a new album has it. Only for an
// album opened with the right to change it. False when it could not be made.
bool Ensure_Page_List_Index(dao::Database& album);

// The tables of an album's pages, pictures and attachments, by far its largest: an album opened
// for its window has their pages checked while the window is made (OpenDatabase's `checkLater`).
QStringList Album_Page_Tables();

// After a repair: the property table (made again if it was lost) gets each default row it lacks,
// and a picture whose page row was lost gets an empty page of its key, so it can be reached.
// Returns the number of properties and of pages so restored. Throws the engine's failure.
struct RestoredRows {
    int properties = 0;
    int pages = 0;
};
RestoredRows Restore_Lost_Rows(dao::Database& db);

// The statements that make each table, its indexes and its reserved row, in order.
QStringList Application_Property_Statements(const QString& tableName);
QStringList AddressBook_Statements();
QStringList Pictures_Statements();
QStringList Pictures_Orignal_Statements();
QStringList WriteUp_Statements();
