#pragma once

// Classic 32-bit colour values as the settings store them: red + green x 256 + blue x 65536
// for a plain colour, or &H80000000 plus a system-colour index, which takes the colour of the
// running desktop's palette.

#include <QColor>
#include <QtGlobal>

namespace olecolor {

constexpr qint32 SystemFlag = qint32(0x80000000u);
constexpr qint32 ButtonFace = qint32(0x8000000Fu);
constexpr qint32 WindowBackground = qint32(0x80000005u);
constexpr qint32 ButtonShadow = qint32(0x80000010u);
constexpr qint32 ButtonHighlight = qint32(0x80000014u);

// The plain colour a value stands for; false (and 0) for a system index the desktop lacks
// or a value with stray high bits.
bool translate(qint32 value, qint32& plain);
// As translate(), black when the value stands for no colour.
QColor toQColor(qint32 value);
qint32 fromQColor(const QColor& colour);

inline int red(qint32 plain) { return plain & 0xFF; }
inline int green(qint32 plain) { return (plain >> 8) & 0xFF; }
inline int blue(qint32 plain) { return (plain >> 16) & 0xFF; }
inline qint32 rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

}  // namespace olecolor
