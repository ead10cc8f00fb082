#pragma once

#include <QString>

namespace platform {

// Renames a file without ever replacing an existing one (Linux `rename` would), then syncs the
// folders so the new name survives a power loss. False when the target exists or the rename fails.
bool renameNoReplace(const QString& from, const QString& to);

// Flushes the folder holding `path` to the disk, so a name made or changed there is kept. False
// when the folder cannot be opened or synced.
bool syncFolderOf(const QString& path);

}  // namespace platform
