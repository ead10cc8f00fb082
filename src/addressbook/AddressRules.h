#pragma once

// The address book's decisions as pure functions: its toolbar and what each record mode
// enables, the phone values and their key filter, the search pattern, new contact codes, the
// grid's columns and the two-column field layout in twips. The window only applies them.

#include <array>

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

namespace addressbook {

// ---- Toolbar --------------------------------------------------------------------------------

struct ToolbarButton {
    const char* key;      // also the picture key; "" for a separator
    const char* tooltip;
};

// The 23 buttons of `Toolbar1` in their order, five of them separators.
const std::array<ToolbarButton, 23>& Address_Toolbar();

struct ButtonState {
    QString key;
    bool enabled;
};

// The window's own buttons beside the record toolbar's (mail, web, reminder) in a record mode:
// on only while browsing.
QList<ButtonState> Own_Button_States(short mode);

// The four navigation buttons after a move: 0 first, 1 previous, 2 next, 3 last, 4 by code.
// Previous on the first row and next on the last row give the states of first and last.
struct NavigationState {
    bool first, prev, next, last;
    QString status;
};
NavigationState Navigation_State(short where);

// ---- Phone values -----------------------------------------------------------------------------

// The text before the first separator (all of it when there is none); "" below two characters.
QString Area_Code_Part(const QString& value, QChar separator = u'-');
// The text after the last separator (all of it when there is none); "" below two characters.
QString Number_Part(const QString& value, QChar separator = u'-');
// Area code, "-", number: always joined, also when a part is empty.
QString Join_Phone(const QString& areaCode, const QString& number);

// Whether a typed character may enter a phone box of the given text length: nothing while
// browsing; otherwise backspace, digits, and the comma where it is allowed, while the text is
// not longer than 23.
bool Phone_Key_Accepted(short mode, int textLength, QChar typed, bool commaAllowed);

// ---- Search and codes -------------------------------------------------------------------------

// The LIKE pattern that finds the typed text anywhere: `*` and `?` stay wildcards, every other
// character matches itself (`#` and `[` are bracketed so that they do).
QString Contains_Pattern(const QString& typed);

// The code after the largest numeric code (`MAX(VAL(Cd))`, Null for an empty table): 1 for an
// empty table, else the whole part plus one, as text without leading zeros.
QString Next_Code(const QVariant& largest);

// ---- Grid ---------------------------------------------------------------------------------------

constexpr int kKeyColumn = 22;
constexpr int kRemarksColumn = 21;

struct GridColumn {
    const char* header;
    int widthTwips;
    const char* field;  // the column of AddressBook; "" for the row number
};
const std::array<GridColumn, 23>& Grid_Columns();
// The grid's caption of a column of AddressBook (any case), or "" for a column it lacks.
QString Field_Caption(const QString& column);

// ---- Layout -------------------------------------------------------------------------------------

constexpr int kTextBoxHeight = 295;  // twips, as the standard fonts set them
constexpr int kCaptionHeight = 255;
constexpr int kDashWidth = 105;      // the "-" caption between area code and number

// Spacing unit: 60 on a large screen, else 50.
int Spacing(bool largeScreen);

// One control's place inside the frame, in twips, with its maximum length (0 none) and tab
// position (0 none).
struct Place {
    QString name;
    QString caption;  // the text of a caption label; "" for a field
    QRect twips;
    int maxLength = 0;
    int tab = 0;
};

struct FieldLayout {
    QList<Place> places;  // captions and fields in the order placed
    int frameHeight = 0;
    Place find(const QString& name) const;
};

// The captions and fields of the frame for its width, the spacing unit and the width of the
// application's date format.
FieldLayout Address_Field_Layout(int frameWidth, int a, int dateWidth);

// The window: the logo strip from the toolbar's bottom down the left edge, the frame to its
// right with its fields, the grid below the frame; not valid when the window is smaller than
// 3000 either way.
struct WindowLayout {
    bool valid = false;
    QRect logo, frame, grid;
    FieldLayout fields;
};
WindowLayout Address_Window_Layout(int innerWidth, int innerHeight, int toolbarBottom, int logoWidth, int a,
                                   int dateWidth);

}  // namespace addressbook
