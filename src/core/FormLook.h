#pragma once

// The record-mode look of windows: standard fonts and heights, the colours, locks and
// visibility of a record window's controls in one record mode, the record toolbar's commands,
// and a control's pointer and tooltip. Windows call these while they load and each time they
// change mode; the procedures never touch `gintDB_Mode`. Controls are told apart as
// core/FormControls.h says. Every procedure traps its own failures and stops silently.

#include <array>

#include <QList>
#include <QString>

class QWidget;

// Record modes: 0 adding, 1 modifying, 4 browsing, 5 searching. Adding shows the look of modifying.
namespace dbmode {
constexpr short Add = 0, Modify = 1, Browse = 4, Search = 5;
}

// The window's font size 8, labels and check and option buttons 255 twips high, text boxes
// 295, tool buttons 20 x `gintToolbarIconSize` twips square, the thumbnail caption size 8.
void Set_Form_Fonts(QWidget* frm);

// Colours of the mode's pair on text boxes and data labels (the browse pair on combo boxes
// always), text boxes locked only while browsing, option buttons and frames disabled while
// browsing, check boxes cleared for a search, the rich text summaries shown only while browsing.
// Controls in `enabled` are left enabled whatever the mode does to their kind.
void Set_Form_Mode(QWidget* frm, short intMode, const QList<QWidget*>& enabled = {});

// The commands of the toolbar named "Toolbar1" (any case): its actions are found by object name
// under the 15 keys below, in that order; a missing key ends the procedure there.
void Set_Toolbar_Mode(QWidget* frm, short intMode, bool blnPermission);

// Tooltip, pointer code (see setMousePointer) and, when the shared image list holds the key,
// the pointer picture. An empty or unknown key leaves the picture as it was.
void Set_Control_Cursor(QWidget* control, qint32 lngMousePointer, const QString& strPicKey,
                        const QString& strToolTip);

struct RecordCommandState {
    const char* key;
    bool enabled;
};

// The record toolbar in one mode: in browse mode add, modify and delete follow the album's
// modify permission when `permission` is set, else they are on. An unknown mode gives all off.
std::array<RecordCommandState, 15> Record_Toolbar_States(short intMode, bool permission, bool writeAllowed);
