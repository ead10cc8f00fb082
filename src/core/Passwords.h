#pragma once

// How every password of the program is stored and compared. A stored value is either a hash
// (libsodium's Argon2id string, which carries its own salt and limits) or a plain value found
// in an existing file; plain values are still accepted and are hashed when next changed.

#include <QString>

// Whether the typed text is the password whose stored value is given. Exact: case and blanks
// count. A plain stored value is compared in constant time.
bool Password_Matches(const QString& typed, const QString& stored);

// The stored form of a new password (fits the 250 characters of a property value). The empty
// text is a password like any other. Throws std::runtime_error when hashing fails (out of memory).
QString Hash_Password(const QString& text);

// The stored value is a hash made by Hash_Password.
bool Is_Hashed_Password(const QString& stored);

// The cost of new hashes. Programs keep Interactive; a test program takes Minimum, the library's
// lowest limits. A hash carries its own cost, so checking works whatever the setting.
enum class HashCost { Interactive, Minimum };
void setPasswordHashCost(HashCost cost) noexcept;
