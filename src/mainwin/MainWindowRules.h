#pragma once

// Decisions of the main window, kept apart from the widgets: geometry in twips, the quit
// question, the command table of the menus and the toolbar, and the dialler's pick.

#include <span>

#include <Qt>
#include <QString>

namespace mainwin {

// Stored window states (`MDI_State`).
constexpr int StateNormal = 0, StateMinimised = 1, StateMaximised = 2;

// Position and size in twips, as stored in the `MDI_...` properties.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// The rectangle to open with, from the stored one and the screen's size in twips: at least
// 0.7 of the screen wide and 0.75 high, never larger than the screen, kept on screen, and
// placed at 1 when stored at 0 or less.
TwipsRect restoredGeometry(const TwipsRect& stored, double screenWidth, double screenHeight);

// The smallest size a normal window may have: 0.7 of the screen wide, 0.75 high.
TwipsRect minimumSize(double screenWidth, double screenHeight);

// The state to store on the way out: maximised or normal, never minimised (a window closed
// while minimised would otherwise come back as an icon).
int stateToStore(Qt::WindowStates states);

// The state to open with: only a stored 2 opens maximised.
bool opensMaximised(long storedState);

// The first start has not been recorded yet (anything but "true" in some letter case).
bool isFirstRun(const QString& startForWeb);

// The start-up password is asked when the check is "true" in any case and a password is set;
// an empty password cannot protect anything, so it never turns the check on.
bool asksStartupPassword(const QString& checkPassword, const QString& password);

// What closing the main window does.
enum class QuitDecision { CloseNow, Ask, Refuse };
QuitDecision quitDecision(bool endingProgram, int dbMode);

// The commands of the menus and the toolbar.
enum class Command {
    None,
    AddressBook,
    PersonalInfo,
    SecurityOptions,
    SoundFX,
    Exit,
    AlbumOpen,
    AlbumNew,
    AlbumDelete,
    AlbumRename,
    AlbumRepair,
    AlbumCompact,
    Help,
    About,
};

// Commands that open a record window act only while browsing (mode 4); the others act always.
bool commandActs(Command command, int dbMode);

// The album manager's `Action` code of an album command, or -1.
int albumActionCode(Command command);

// One entry of the main toolbar; a separator has an empty key.
struct ToolbarEntry {
    const char* key;
    const char* tip;  // "Exit " is followed by the application title
    Command command;
};
std::span<const ToolbarEntry> mainToolbarEntries();

// The command of a toolbar key, compared exactly; None for an unknown key or a separator.
Command toolbarCommand(const QString& key);

// The number handed over by a click on item `index` of the dialler's popup: the title item
// (0) gives "0", every other item its own caption.
QString pickedDialNumber(int index, const QString& caption);

// The sound switch: the new value of `EnableSoundFX` from the item's tick.
QString toggledSoundFX(bool wasTicked);

}  // namespace mainwin
