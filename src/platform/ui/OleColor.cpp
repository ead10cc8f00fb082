#include "platform/ui/OleColor.h"

#include <iterator>

#include <QGuiApplication>
#include <QPalette>

namespace olecolor {

namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The classic desktop's system-colour indexes, each matched to the palette role that plays its part.
constexpr SystemColour kSystemColours[] = {
    {QPalette::Active, QPalette::Button},           // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},      // 3 inactive title bar
    {QPalette::Active, QPalette::Window},           // 4 menu bar
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 title bar text
    {QPalette::Active, QPalette::Button},           // 10 active border
    {QPalette::Inactive, QPalette::Button},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText},     // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
};

}  // namespace

bool translate(qint32 value, qint32& plain)
{
    plain = 0;
    const quint32 v = quint32(value);
    if (v & 0x80000000u) {
        const quint32 index = v & 0x7FFFFFFFu;
        if (index >= std::size(kSystemColours))
            return false;
        const SystemColour& s = kSystemColours[index];
        plain = fromQColor(QGuiApplication::palette().color(s.group, s.role));
        return true;
    }
    if (v > 0xFFFFFFu)
        return false;
    plain = value;
    return true;
}

QColor toQColor(qint32 value)
{
    qint32 plain = 0;
    translate(value, plain);
    return QColor(red(plain), green(plain), blue(plain));
}

qint32 fromQColor(const QColor& colour)
{
    return rgb(colour.red(), colour.green(), colour.blue());
}

}  // namespace olecolor
