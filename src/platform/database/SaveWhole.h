#pragma once

// Writes an output file whole or not at all: the content goes into a new file of its own beside
// the target (same folder, so the rename never crosses file systems), which takes the target's
// place only when complete, with the permissions of the file it replaces.

#include <functional>

#include <QString>

namespace platform {

// Why a file operation failed, in the user's words ("the disk is full", "there is no
// permission to write there", "the folder does not exist", ...), for an errno value.
QString failureReason(int error);

// Fills the new file through `write` (given its path; the file exists, empty) and renames it
// over `target`. Returns "" when the target holds the new content; otherwise why it failed,
// with the target as it was and nothing of the new file left. `write` fails by returning false
// (its errno is then the reason) or by throwing a std::exception (its text is the reason).
QString saveWhole(const QString& target, const std::function<bool(const QString& part)>& write);

}  // namespace platform
