#pragma once

// The file key as SQLCipher derives it from a password (PBKDF2-HMAC-SHA1 over the salt in the
// file's first 16 bytes), derived once per open and handed to each of the open's connections as
// a raw key. Not for callers outside this folder.

#include <QByteArray>

namespace dao::detail {

// PBKDF2-HMAC-SHA1: `length` bytes into `out`; throws Error for no rounds or no length.
void pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length);

// The key text for sqlite3_key: the raw key derived from `password` for a file whose first bytes
// are `head`, with `iterations` rounds. A password the engine itself takes as a raw key is
// returned as it is, by the engine's own rule. The caller wipes the result with wipe().
QByteArray rawFileKey(const QByteArray& password, const QByteArray& head, int iterations);

void wipe(QByteArray& secret) noexcept;

}  // namespace dao::detail
