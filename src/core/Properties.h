#pragma once

// `ModuleApplicationProperty`: the named settings of the main database and of an album, kept
// as rows of `application_property` and mirrored in the shared variables, or for the keys only
// an album holds in its AlbumProperties. The only code that reads that table or writes into it
// after it was made.

#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include <QString>
#include <QVariant>

#include "core/AlbumProperties.h"

namespace dao {
class Database;
}

// One default row of the property table, and how the program reads and writes its key.
struct PropertyRow {
    enum class Column { Long, String };       // the column that carries the value
    enum class Load { Main, Album, Both, None };
    enum class Mirror { Long, Short, Float, Text, Bool, None };

    qint32 property_cd;
    const char* property_name;
    qint32 value_long;
    const char* value_string;
    Column column;
    Load load;
    Mirror mirrorType;
    void* mirror;  // the shared variable; Date_Format has two and is handled by name
    // A key only an album holds: its field in the album's AlbumProperties (`mirror` is null).
    std::variant<std::monostate, qint32 AlbumProperties::*, short AlbumProperties::*, float AlbumProperties::*,
                 QString AlbumProperties::*, bool AlbumProperties::*>
        albumField{};
};

// Every key in insertion order, with its default values: all the rows a property table holds.
const std::vector<PropertyRow>& Property_Rows();
// The row of a key, compared exactly; nullptr for no key.
const PropertyRow* Find_Property(const QString& key);

// Fills the mirrors of the main keys from gdbMain. Reports nothing: a failure stops the load.
void Load_Application_Properties();
// Resets `settings` and the album half of the shared mirrors to their defaults, then fills them
// from `album`. True when the whole table was read.
bool Load_Album_Properties(dao::Database& album, AlbumProperties& settings);
// The same loads on any open database; the keys only an album holds go into `album` (skipped
// without one).
bool Load_Properties(dao::Database& db, PropertyRow::Load which, AlbumProperties* album = nullptr);

// Writes the value into the one existing row of the key (found without regard to case, first
// in table order) in the column the key uses. Never creates a row. True only when the value
// was stored: a missing row, a key spelled otherwise, a value the column cannot take or a
// database failure give false and leave the row as it was.
bool Set_Application_Property(const QString& name, const QVariant& value, dao::Database& db);

// As Set_Application_Property, but a known key whose row is missing first gets its row with
// the key's defaults. True only when the value was stored.
bool Store_Application_Property(const QString& name, const QVariant& value, dao::Database& db);

// The longest text a property row holds.
constexpr int kPropertyTextLength = 250;

// Settings written together, by key.
using Settings = std::vector<std::pair<QString, QVariant>>;

// Stores every setting as Store_Application_Property does, all or none (under a savepoint).
// True only when all were stored.
bool Store_Application_Properties(const Settings& settings, dao::Database& db);

// Stores settings the user has just chosen, all or none. When they cannot be stored a message
// under the caption says so and the result is false: the caller leaves its mirrors and ticks as
// they were.
bool Store_Settings(const Settings& settings, dao::Database& db, const QString& caption);
bool Store_Setting(const QString& name, const QVariant& value, dao::Database& db, const QString& caption);

// As Store_Settings where no box may show (the program is ending, or the user did not act): a
// failure is a logged line naming `where` and the keys.
bool Store_Settings_Logged(const Settings& settings, dao::Database& db, const char* where);

// Asks for the album title and stores it in `album` and `settings`; the title afterwards (the old
// one after Cancel or when it could not be stored).
QString Ask_Album_Title(dao::Database& album, AlbumProperties& settings);

// Where `Back_Color` goes besides its mirror when the main properties load (the main window).
void setBackColorTarget(std::function<void(qint32)> target);

// The folder `Dir_Path` falls back to when nothing exists at the stored path.
QString Default_Dir_Path();
