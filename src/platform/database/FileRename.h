#pragma once

#include <QString>

namespace platform {

// Renames a file without ever replacing an existing one (Linux `rename` would). False when the
// target exists or the rename fails.
bool renameNoReplace(const QString& from, const QString& to);

}  // namespace platform
