#pragma once

// Writes an output file whole or not at all: the content goes into a new file of its own beside
// the target (same folder, so the rename never crosses file systems), which takes the target's
// place only when complete, with the permissions of the file it replaces.

#include <functional>
#include <stdexcept>
#include <string>

#include <QString>

namespace platform {

// Why a file operation failed, in the user's words ("the disk is full", "there is no
// permission to write there", "the folder does not exist", ...), for an errno value.
QString failureReason(int error);

// A failed write with the errno the system gave, kept from before the writer cleaned up after it.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& text, int error) : std::runtime_error(text), m_error(error) {}
    int error() const noexcept { return m_error; }

private:
    int m_error;
};

// Fills the new file through `write` (given its path; the file exists, empty) and renames it
// over `target`. Returns "" when the target holds the new content; otherwise why it failed,
// with the target as it was and nothing of the new file left. `write` fails by returning false
// (its errno is then the reason), by throwing a WriteError (its errno is the reason when the system
// named one) or by throwing another std::exception (its text is the reason).
QString saveWhole(const QString& target, const std::function<bool(const QString& part)>& write);

}  // namespace platform
