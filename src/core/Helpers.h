#pragma once

// Small procedures the windows share, and the few services of the main window that shared
// dialogs need (the window to centre over, its status bar, its image list).

#include <functional>

#include <QString>
#include <QStringList>

namespace dao {
class Error;
}

class ImageList;
class QLineEdit;
class QObject;
class QStatusBar;
class QTreeWidget;
class QWidget;

// The main window `MDI_Project`, registered by it when it loads; nullptr before.
void setMainWindow(QWidget* window);
QWidget* mainWindow();
// The main window's shared `ImageList_Toolbar`, registered when the splash has filled it.
void setToolbarImages(const ImageList* images);
const ImageList* toolbarImages();

// A status bar's panels are QLabel children whose object names are the panel keys
// ("Comments", "Others", "Cords", "Files", "WriteUp", "Records").
void Set_Status_Panel_Text(QStatusBar* bar, const QString& key, const QString& text);
QString Status_Panel_Text(QStatusBar* bar, const QString& key);

// Form of `SQL_Value`.
namespace sqlform {
constexpr short Number = 0, Text = 1, Date = 2;
}

// One value for an INSERT value list or UPDATE SET list: " null " when empty, " value " for a
// number, " 'value' " with quotes doubled for text and dates, "" for any other form.
QString SQL_Value(const QString& value, short form);

// Key filter for a text box: backspace always; nothing once the text is longer than maximum;
// a key equal to the first character of an allowed element; digits. Refused keys become 0.
void Filter_KeyAscii(const QLineEdit* box, short& keyAscii, short maximum, const QStringList& allowed);

// The address as it is opened: http and https addresses as given, a bare host with "http://"
// in front, blanks and the like inside percent-encoded; "" for anything else (other schemes,
// a blank in the host, control characters).
QString Web_Address(const QString& address);
// Plays "start.wav" and hands a web address to the desktop's browser without waiting; says in a
// box when no browser took it. Any other address that is not blank is refused in a box; false.
// No box once `context` is gone.
bool Open_URL(const QString& address, QObject* context);

// Moves the selected items (key in column 0's user data, text, sub-items 1..columns-1) from one
// list to the end of another. Stops at a key the target already holds; then nothing is removed.
void Move_Selected_ListItems(QTreeWidget* source, QTreeWidget* target, short columns);

// Centres a window over the main window (over the screen when there is none); keeps its size.
void Center_Form(QWidget* window);

// Empties the six panels of the main window's status bar.
void Clear_StatusBar();

// Up to three words joined by single blanks, empty ones left out.
QString Join_Words(const QString& first, const QString& second, const QString& third);

// The text with one-character pad in front up to width; unchanged when empty, too long or the
// pad is not one character.
QString Pad_Left(const QString& text, const QString& pad, short width);

// The hourglass pointer while it lives; the default pointer comes back however the work ends.
class HourglassPointer {
public:
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

// A value refused by its column's rule (too long, out of range, empty or missing) in plain
// words, naming the field by `label` (given the column's name; "" leaves the column's name);
// "" for any other failure.
QString Field_Rule_Message(const dao::Error& error, const std::function<QString(const QString& column)>& label);
// "<name> is too long or not a valid value."
QString Field_Too_Long_Message(const QString& name);
