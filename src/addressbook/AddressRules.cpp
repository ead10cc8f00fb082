/*
 * Computes button states, phone and search texts, new codes and control positions from arguments
 * and constant tables, without touching a database or a widget. The tables are built at the first
 * call and returned by reference. Layout is the largest part: Address_Window_Layout divides the
 * window and takes the frame's height from Address_Field_Layout, which places captions and boxes
 * on numbered rows. The order of Grid_Columns is the column numbering that the contact grid relies
 * on.
 */
#include "addressbook/AddressRules.h"

#include <algorithm>
#include <cmath>

namespace addressbook {

const std::array<ToolbarButton, 23>& Address_Toolbar()
{
    static const std::array<ToolbarButton, 23> kButtons = {{
        {"Close1", "Exit Address Book"},
        {"", ""},
        {"kvx_print2", "Print Screen"},
        {"MAIL01B", "Send Email"},
        {"IE", "Browse URL"},
        {"MISC07", "Check Reminder"},
        {"", ""},
        {"First7", "First Address"},
        {"Prev7", "Previous Address"},
        {"Next7", "Next Address"},
        {"Last7", "Last Address"},
        {"", ""},
        {"", ""},
        {"Add3", "Add a New Address"},
        {"Delete", "Delete This Address"},
        {"PenTip", "Modify Current Address"},
        {"Erase03", "Clear This Address"},
        {"ThumsUp", "Save Changes"},
        {"ThumsDn", "Cancel Change"},
        {"", ""},
        {"Binoculr", "Search For An Address"},
        {"Binoculr_Start1", "Start Searching"},
        {"Binoculr_Cancel1", "Cancel Search"},
    }};
    return kButtons;
}

QList<ButtonState> Own_Button_States(short mode)
{
    const bool browsing = mode == 4;
    return {{QStringLiteral("MAIL01B"), browsing}, {QStringLiteral("IE"), browsing}, {QStringLiteral("MISC07"), browsing}};
}

NavigationState Navigation_State(short where)
{
    switch (where) {
    case 0: return {false, false, true, true, QStringLiteral("1st Address")};
    case 1: return {true, true, true, true, QStringLiteral("Previous Address")};
    case 2: return {true, true, true, true, QStringLiteral("Next Address")};
    case 3: return {true, true, false, false, QStringLiteral("Last Address")};
    // A move by code (4) and any unlisted value leave all four buttons on and the status empty, as
    // nothing here tells which row was reached.
    default: return {true, true, true, true, QString()};
    }
}

QString Area_Code_Part(const QString& value, QChar separator)
{
    // A single character counts as no value: Join_Phone makes "-" of two empty parts, and this
    // turns it back into an empty part.
    if (value.size() < 2)
        return {};
    const qsizetype at = value.indexOf(separator);
    return at < 0 ? value : value.left(at);
}

QString Number_Part(const QString& value, QChar separator)
{
    if (value.size() < 2)
        return {};
    // Searches from the end, while Area_Code_Part searches from the start: "1-212-5550147" gives
    // "5550147" here and "1" there. With just one separator the two parts join back to the same
    // value.
    const qsizetype at = value.lastIndexOf(separator);
    return at < 0 ? value : value.mid(at + 1);
}

QString Join_Phone(const QString& areaCode, const QString& number)
{
    return areaCode + u'-' + number;
}

bool Phone_Key_Accepted(short mode, int textLength, QChar typed, bool commaAllowed)
{
    // The order of the tests matters: browsing refuses even backspace, and backspace passes before
    // the length test so that a full box can still be shortened.
    if (mode == 4)
        return false;
    if (typed == QChar(8))
        return true;
    if (textLength > 23)
        return false;
    if (typed == u',' && commaAllowed)
        return true;
    // Compared with the plain digits 0 to 9, so digits of other scripts are refused.
    return typed >= u'0' && typed <= u'9';
}

QString Contains_Pattern(const QString& typed)
{
    QString pattern = QStringLiteral("*");
    for (const QChar c : typed) {
        // Typed "#5[a" becomes "*[#]5[[]a*". Empty text would give "**", but Build_Address_Query
        // skips blank criteria before calling this.
        if (c == u'#' || c == u'[')
            pattern += u'[' + QString(c) + u']';
        else
            pattern += c;
    }
    return pattern + u'*';
}

QString Next_Code(const QVariant& largest)
{
    if (!largest.isValid() || largest.isNull())
        return QStringLiteral("1");
    const double value = std::floor(largest.toDouble());
    // A largest code of 12.9 gives "13". A negative one is raised to 0 first and gives "1", so a
    // new code is never below 1.
    return QString::number(qlonglong(std::max(value, 0.0)) + 1);
}

QString Field_Caption(const QString& column)
{
    // The test for an empty header passes over Cd, which has a field but no caption. Ignoring case
    // lets "lname", as the SQL spells it, find "Last Name".
    for (const GridColumn& c : Grid_Columns())
        if (*c.header && column.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.header);
    return {};
}

const std::array<GridColumn, 23>& Grid_Columns()
{
    // Position is the grid column number, so a change of order here must be matched in the grid's
    // cells() and ContactAt. An entry too few would still compile and leave a null header at the
    // end, which Field_Caption reads through.
    static const std::array<GridColumn, 23> kColumns = {{
        {"SN", 300, ""},
        {"Title", 550, "Title"},
        {"First Name", 900, "fName"},
        {"Last Name", 1100, "lName"},
        {"Birthday", 1100, "BirthDay"},
        {"Anniversary", 1100, "Anniversary"},
        {"Days", 550, "ReminderDays"},
        {"Company", 1900, "Company"},
        {"Email", 2400, "Email"},
        {"URL", 2000, "URL"},
        {"Address 1", 1500, "Address"},
        {"Address 2", 1500, "Address2"},
        {"City", 1100, "City"},
        {"State", 900, "State"},
        {"Zip", 700, "Zip"},
        {"Country", 1100, "Country"},
        {"Tel", 1400, "tel_residence"},
        {"Cell", 1400, "Mobile"},
        {"Fax", 1400, "Fax_Residence"},
        {"Tel(o)", 1400, "tel_office"},
        {"Fax(o)", 1400, "Fax_office"},
        {"Remarks", 0, "Remarks"},
        {"", 0, "Cd"},
    }};
    return kColumns;
}

int Spacing(bool largeScreen)
{
    return largeScreen ? 60 : 50;
}

Place FieldLayout::find(const QString& name) const
{
    for (const Place& p : places)
        if (p.name == name)
            return p;
    // An unknown name gives a default Place with an empty name and an empty rectangle.
    return {};
}

FieldLayout Address_Field_Layout(int frameWidth, int a, int dateWidth)
{
    const int h = kCaptionHeight;
    const int box = kTextBoxHeight;
    // Rows repeat every h + a below a margin of 3a: with a = 50, row 0 is at 150 and row 2 at 150
    // + 2 * 305 = 760. A box of 295 then leaves 10 before the next row; an a below 40 would make
    // boxes overlap.
    const auto rowTop = [a, h](int r) { return 3 * a + r * (h + a); };
    // The left edge of the left fields: captions start at 1 and are 1400 wide, with one unit
    // between.
    const int F = 1 + 1400 + a;
    // A frame of 12000 with a = 50 gives F = 1451 and W = 6000 - 100 - 1451 = 4449. Short fields
    // stop at 2850 and shrink with W in a narrower frame.
    const int W = frameWidth / 2 - 2 * a - F;
    const int S = std::min(2850, W);

    FieldLayout out;
    int tab = 0;
    const auto caption = [&out](const QString& name, const QString& text, int left, int top, int width) {
        out.places.append({name, text, QRect(left, top, width, kCaptionHeight), 0, 0});
    };
    const auto field = [&out, &tab](const QString& name, int left, int top, int width, int height, int maxLength) {
        // Tab positions count the calls of this lambda from 1, so the order of the calls below is
        // the tab order; captions get 0.
        out.places.append({name, QString(), QRect(left, top, width, height), maxLength, ++tab});
    };

    struct Left {
        const char* caption;
        const char* label;
        const char* field;
        char width;  // 't' title, 'w' wide, 's' short, 'z' half of short
        int maxLength;
    };
    static const Left kLeft[] = {
        {"Title", "Label_Title", "Txt_Title", 't', 20},
        {"First Name", "Label_fName", "Txt_fName", 'w', 50},
        {"Last Name", "Label_lName", "Txt_lName", 'w', 50},
        {"Company", "Label_Company", "Txt_Company", 'w', 50},
        {"Email", "Label_Email", "Txt_Email", 'w', 50},
        {"URL", "Label_URL", "Txt_URL", 'w', 50},
        {"Address", "Label_Address", "Txt_Address", 'w', 100},
        {"", "", "Txt_Address2", 'w', 100},
        {"City", "Label_City", "Txt_City", 's', 50},
        {"State/Prov.", "Label_State", "Txt_State", 's', 50},
        {"Zip", "Label_Zip", "Txt_Zip", 'z', 12},
        {"Country", "Label_Country", "Txt_Country", 's', 50},
    };
    int row = 0;
    for (const Left& l : kLeft) {
        // The second address line has no caption but still takes a row.
        if (*l.label)
            caption(QLatin1String(l.label), QLatin1String(l.caption), 1, rowTop(row), 1400);
        const int width = l.width == 't' ? 1900 : l.width == 'w' ? W : l.width == 's' ? S : S / 2;
        field(QLatin1String(l.field), F, rowTop(row), width, box, l.maxLength);
        ++row;
    }

    // Continuing the example, captions start at X1 = 5900, area codes at X2 = 7350 and numbers at
    // X3 = 8300.
    const int X1 = F + W;
    const int X2 = X1 + 1400 + a;
    const int X3 = X2 + 900 + a;
    // Lowers the headings toward the boxes of row 1; the integer division gives 41 for a = 50 and
    // 50 for a = 60.
    const int headingTop = rowTop(0) + 5 * a / 6;
    caption(QStringLiteral("Label_AreaCode"), QStringLiteral("Area Code"), X2, headingTop, 900);
    caption(QStringLiteral("Label_Number"), QStringLiteral("Number"), X3, headingTop, 1900);

    struct Phone {
        const char* caption;
        const char* label;
        const char* code;
        const char* number;
    };
    static const Phone kPhones[] = {
        {"Tel", "Label_Tel", "Txt_Tel_Residence_Code", "Txt_Tel_Residence"},
        {"Cell", "Label_Cell", "Txt_mobile_Code", "Txt_mobile"},
        {"Fax", "Label_Fax", "Txt_Fax_Residence_Code", "Txt_Fax_Residence"},
        {"Tel (o)", "Label_Tel_Office", "Txt_Tel_Office_Code", "Txt_Tel_Office"},
        {"Fax (o)", "Label_Fax_Office", "Txt_Fax_Office_Code", "Txt_Fax_Office"},
    };
    // Row 0 holds the two headings, so the phones take rows 1 to 5.
    row = 1;
    int dash = 1;
    for (const Phone& p : kPhones) {
        const int top = rowTop(row);
        caption(QLatin1String(p.label), QLatin1String(p.caption), X1, top, 1400);
        // The code box gives up room for the dash. With a = 50 it is 795 wide, the dash covers 820
        // to 925 from X2, and the number box starts at 950.
        const int codeWidth = 900 - kDashWidth;
        field(QLatin1String(p.code), X2, top, codeWidth, box, 6);
        caption(QStringLiteral("Label_Dash%1").arg(dash++), QStringLiteral("-"), X2 + codeWidth + a / 2, top, kDashWidth);
        field(QLatin1String(p.number), X3, top, 1900, box, 23);
        ++row;
    }

    // From here the row numbers are fixed, so another phone would need rows 6 to 9 moved down.
    caption(QStringLiteral("Label_BirthDay"), QStringLiteral("Birthday"), X1, rowTop(6), 1400);
    field(QStringLiteral("Lbl_BirthDay"), X2, rowTop(6), dateWidth, kCaptionHeight, 0);
    caption(QStringLiteral("Label_Anniversary"), QStringLiteral("Anniversary"), X1, rowTop(7), 1400);
    field(QStringLiteral("Lbl_Anniversary"), X2, rowTop(7), dateWidth, kCaptionHeight, 0);
    caption(QStringLiteral("Label_Remind"), QStringLiteral("Remind me"), X1, rowTop(8), 1400);
    field(QStringLiteral("CboReminderDays"), X2, rowTop(8), 600, box, 0);
    caption(QStringLiteral("Label_DaysInAdvance"), QStringLiteral("days in advance "), X2 + 600 + a / 2, rowTop(8), 1400);
    caption(QStringLiteral("Label_Memo"), QStringLiteral("Memo"), X1, rowTop(9), 1400);
    // Reaches at least to the right end of the number boxes, and in a wide frame to 15 units
    // before its edge: in the example the larger of 2850 and 12000 - 7350 - 750 = 3900.
    const int memoWidth = std::max(X3 + 1900 - X2, frameWidth - X2 - 15 * a);
    field(QStringLiteral("Txt_Remarks"), X2, rowTop(9), memoWidth, 3 * box, 250);

    // Row 11 is the last row on the left. With a = 50 the height is 3505 + 255 + 90 = 3850, which
    // also holds the memo ending at 3780.
    out.frameHeight = rowTop(11) + h + 90;
    return out;
}

WindowLayout Address_Window_Layout(int innerWidth, int innerHeight, int toolbarBottom, int logoWidth, int a,
                                   int dateWidth)
{
    WindowLayout out;
    // A window too small comes back with `valid` false and empty rectangles, so callers test
    // `valid` before placing anything.
    if (innerWidth < 3000 || innerHeight < 3000)
        return out;
    out.valid = true;
    out.logo = QRect(0, toolbarBottom, logoWidth, innerHeight - toolbarBottom);
    // QRect::right() is left + width - 1, hence the + 1; the 10 is the gap beside the strip.
    const int frameLeft = out.logo.right() + 1 + 10;
    const int frameWidth = innerWidth - frameLeft;
    // The fields are laid out before the frame's rectangle is made, because its height comes from
    // them.
    out.fields = Address_Field_Layout(frameWidth, a, dateWidth);
    out.frame = QRect(frameLeft, out.logo.top() - 100, frameWidth, out.fields.frameHeight);
    const int gridTop = out.frame.top() + out.frame.height() + 10;
    // The grid takes the height left over: with innerHeight 9000, toolbarBottom 600 and a = 50 the
    // frame covers 500 to 4350, and the grid starts at 4360 and is 4630 high.
    out.grid = QRect(frameLeft, gridTop, frameWidth, innerHeight - gridTop - 10);
    return out;
}

}  // namespace addressbook
