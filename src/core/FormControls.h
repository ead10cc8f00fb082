#pragma once

// How the look procedures see a window: its controls, nested ones included, each told by its
// kind from its Qt class, and the classic properties (colours, pointer, height in twips) set
// the same way on every kind. Windows build their controls from these classes:
//
//   label QLabel, text box QLineEdit or QPlainTextEdit, check box QCheckBox, option button
//   QRadioButton, combo box QComboBox, list box QListView, frame QGroupBox, toolbar QToolBar,
//   tree view QTreeView, rich text box QTextEdit, thumbnail control a class named ImgThumbnail.
//
// A compound control (a combo box, a calendar, a spin box, a list) is one control: the walk
// never enters it, nor a separate window parented to the form.

#include <QList>
#include <QPixmap>
#include <QString>

class QWidget;

enum class ControlKind {
    Other,
    Label,
    TextBox,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    Frame,
    Toolbar,
    TreeView,
    RichTextBox,
    Thumbnail,
};

ControlKind controlKind(const QWidget* control);

// A label whose name begins with "LABEL" in any case names a field; every other label shows data.
bool isCaptionLabel(const QWidget* control);

// Every control of the window in tree order (a frame before the controls inside it).
QList<QWidget*> formControls(QWidget* form);

// Classic colour values (plain or system colour) into the palette roles the control's kind draws with.
void setBackColor(QWidget* control, qint32 colour);
void setForeColor(QWidget* control, qint32 colour);
QColor backColor(const QWidget* control);
QColor foreColor(const QWidget* control);
// BackStyle: 0 transparent (the parent shows through), 1 opaque.
void setBackStyle(QWidget* control, int style);

// Mouse pointer codes: 0 the control's default, 1 arrow, 2 cross, 3 I-beam, 5 size all,
// 6-9 the sizing arrows, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass,
// 14 arrow and question mark, 15 size all, 99 the control's MouseIcon picture.
void setMousePointer(QWidget* control, int code);
int mousePointer(const QWidget* control);
void setMouseIcon(QWidget* control, const QPixmap& picture);
QPixmap mouseIcon(const QWidget* control);
