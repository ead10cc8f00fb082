#pragma once

// The engine's functions that every connection registers for SQL (VAL, DAY, MONTH, YEAR, LIKE),
// also callable from C++.

#include <QString>
#include <QVariant>

namespace dao {

// The classic BASIC Val: blanks, tabs and line feeds are skipped anywhere, then an optional sign,
// digits, a decimal point and an exponent (E or D), or &H / &O followed by hex or octal digits;
// reading stops at the first other character. No number at the start gives 0. The result is a
// qlonglong when the text has no fraction or exponent and fits, else a double; &H and &O values
// of up to 16 bits are read as a signed 16-bit number, up to 32 bits as a signed 32-bit one.
QVariant basicVal(const QString& text);

// The engine's pattern match: `*` any run, `?` any one character, `#` one digit, `[list]` one
// character in the list (ranges as a-z), `[!list]` one not in it; case does not matter. Every
// other character, `%` and `_` included, matches itself.
bool likeMatch(const QString& text, const QString& pattern);

}  // namespace dao
