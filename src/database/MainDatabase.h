#pragma once

// The tables of the shipped main database that the schema code owns; the build tool adds `icons`.

namespace dao {
class Database;
}

// `application_property` with every default row and an empty `AddressBook`, in an open database.
// Throws dao::Error on failure.
void Make_Main_Database_Tables(dao::Database& db);
