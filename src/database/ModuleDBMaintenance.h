#pragma once

// `ModuleDBMaintenance`: opening, repairing, renaming, deleting and compacting database files.
// Reports to the user through Msg_Box and to the caller by the result.

#include <QString>

#include "core/moduleConstants.h"

class QStatusBar;

namespace dao {
class Database;
}

// Opens folder/fileName (".mdb" added to a name without extension) exclusively with the
// password into db; on false db is left as it was. A file in use shows "Critical Error !!" and
// ends the program (End_Program). A missing file, a wrong password, a foreign or locked file get their own
// message and are left alone; a damaged file is repaired only when the user agrees.
bool Open_Database(const QString& folder, const QString& fileName, const QString& password, dao::Database& db);

// Repairs folder/fileName from every record that can still be read: the damaged original stays
// beside it as ".bak". True only when the result opens and checks clean; the message says what
// was recovered when records were lost. A failure says why and leaves the file as it was; a
// missing file is not repaired (false, no message).
bool Repair_Database(const QString& folder, const QString& fileName, const QString& password = gstrDBPassword);

// Renames folder/albumName.extension to the new name (asked through gcFrmInput when empty);
// its journal moves with it. 1 renamed, 0 cancelled, -1 nothing renamed (empty, same or not a
// plain name, an existing file of the new name, the file missing or in use). Writes the outcome into the status bar's
// "Comments" panel.
short Rename_Album(const QString& albumName, const QString& extension, const QString& folder, QStatusBar* statusBar,
                   const QString& newName);

// Deletes the one file folder/albumName.extension and its journal; false when the name is not
// plain or the file is missing, in use or cannot be removed.
bool Delete_Album(const QString& albumName, const QString& extension, const QString& folder);

// Writes a compacted copy of folder/albumName.extension as folder/newName.extension. Refuses a
// name that is not plain and an existing target (the source is thus never touched); builds under
// a hidden temporary name and renames on success. The copy keeps the password: the two
// passwords must be the same.
bool Compact_Database(const QString& albumName, const QString& newName, const QString& extension,
                      const QString& folder, const QString& sourcePassword, const QString& targetPassword);
