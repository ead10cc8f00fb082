#pragma once

// An open album whose page list or a page cannot be read: the album closes with a message and
// the offer to repair it, rather than staying open as an empty album the user could save into.

#include <functional>

#include <QString>

// True for an engine failure that says the album file itself is damaged (a repair may help),
// not for a refused value, a full disk or a locked file.
bool Is_Album_Damage(int engineNumber);

// Says that the album `path` is damaged and asks whether to repair it, then closes the album
// through `closeAlbum` (which frees the file and writes nothing to it) and repairs it when the
// user answered Yes.
void Close_Damaged_Album(const QString& path, const std::function<void()>& closeAlbum);
