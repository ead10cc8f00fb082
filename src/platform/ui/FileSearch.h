#pragma once

// Directory searches like the classic `Dir`: the normal files of one folder whose names match a
// pattern, without regard to case. Hidden files (a leading dot), folders and special files are
// never found.

#include <QString>
#include <QStringList>

namespace ui {

// `*` any run of characters, `?` one character; "*.*" also matches names without an extension,
// and a pattern ending in "." matches only names without one.
bool matchesPattern(const QString& fileName, const QString& pattern);

// The names (without folder) of the normal files in `folder` that match `pattern`, sorted
// without regard to case. A missing folder gives an empty list.
QStringList Dir(const QString& folder, const QString& pattern);

// The on-disk name of `fileName` in `folder`, matched without regard to case and without
// wildcards; empty when there is none.
QString findFileNoCase(const QString& folder, const QString& fileName);

}  // namespace ui
