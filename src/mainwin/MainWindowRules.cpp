/*
 * Turns stored property values, window flags and command keys into decisions, without touching a
 * widget or keeping state. Geometry is restored size first, because the position is then fitted to
 * the size that was settled on. One constant table ties toolbar keys to commands, and separate
 * switches tell whether a command acts in a given mode and which album code it has.
 */
#include "mainwin/MainWindowRules.h"

#include <array>

namespace mainwin {

namespace {

// The lower bound is tested first, so a stored 0 gives the minimum. With a screen of 10000 and a
// share of 0.7, 5000 becomes 7000, 8000 stays and 12000 becomes 10000.
double restoredExtent(double stored, double screen, double share)
{
    const double least = share * screen;
    if (least > stored)
        return least;
    return stored <= screen ? stored : screen;
}

// Needs the extent already restored: with a screen of 10000 and an extent of 7000 the furthest
// origin that fits is 3000, so 5000 is pulled back to 3000 while 2000 stays.
double restoredOrigin(double stored, double screen, double extent)
{
    if (stored < 1)
        return 1;
    return screen - extent >= stored ? stored : screen - extent;
}

constexpr std::array<ToolbarEntry, 14> kToolbar{{
    {"Close1", "Exit ", Command::Exit},
    {"", "", Command::None},
    {"PersonalInfo", "Your Personal Information", Command::PersonalInfo},
    {"AddressBook", "Address Book", Command::AddressBook},
    {"SECUR02B", "Vorlique Security Options", Command::SecurityOptions},
    {"", "", Command::None},
    {"Snapshot", "Open Album", Command::AlbumOpen},
    {"", "", Command::None},
    {"Add3", "Create A New Album", Command::AlbumNew},
    {"Delete", "Delete Album", Command::AlbumDelete},
    {"PenTip", "Rename Album", Command::AlbumRename},
    {"", "", Command::None},
    {"WRENCH", "Repair Album", Command::AlbumRepair},
    {"AlbumZip1", "Compact Album", Command::AlbumCompact},
}};

}  // namespace

TwipsRect restoredGeometry(const TwipsRect& stored, double screenWidth, double screenHeight)
{
    TwipsRect r;
    r.width = restoredExtent(stored.width, screenWidth, 0.7);
    r.height = restoredExtent(stored.height, screenHeight, 0.75);
    r.top = restoredOrigin(stored.top, screenHeight, r.height);
    r.left = restoredOrigin(stored.left, screenWidth, r.width);
    return r;
}

TwipsRect minimumSize(double screenWidth, double screenHeight)
{
    return {0, 0, 0.7 * screenWidth, 0.75 * screenHeight};
}

int stateToStore(Qt::WindowStates states)
{
    // A minimised window that was maximised before keeps its maximised flag in Qt.
    return states.testFlag(Qt::WindowMaximized) ? StateMaximised : StateNormal;
}

bool opensMaximised(long storedState)
{
    return storedState == StateMaximised;
}

bool isFirstRun(const QString& startForWeb)
{
    return startForWeb.toLower() != QLatin1String("true");
}

bool asksStartupPassword(const QString& checkPassword, const QString& password)
{
    return checkPassword.toLower() == QLatin1String("true") && !password.isEmpty();
}

// The ending flag wins over the mode, so a program already being ended is not held up by a
// question.
QuitDecision quitDecision(bool endingProgram, int dbMode)
{
    if (endingProgram)
        return QuitDecision::CloseNow;
    return dbMode == 4 ? QuitDecision::Ask : QuitDecision::Refuse;
}

bool commandActs(Command command, int dbMode)
{
    switch (command) {
    case Command::AddressBook:
    case Command::PersonalInfo:
    case Command::SecurityOptions:
        return dbMode == 4;
    // Separators and unknown toolbar keys arrive as None, so they act in no mode.
    case Command::None:
        return false;
    default:
        return true;
    }
}

// The codes do not follow the order of the enum, so a cast cannot replace the switch. 0 is a real
// code (AlbumNew); test for -1, not for zero.
int albumActionCode(Command command)
{
    switch (command) {
    case Command::AlbumOpen: return 13;
    case Command::AlbumNew: return 0;
    case Command::AlbumDelete: return 2;
    case Command::AlbumRename: return 1;
    case Command::AlbumRepair: return 12;
    case Command::AlbumCompact: return 11;
    default: return -1;
    }
}

std::span<const ToolbarEntry> mainToolbarEntries()
{
    return kToolbar;
}

Command toolbarCommand(const QString& key)
{
    if (key.isEmpty())
        return Command::None;
    for (const auto& e : kToolbar)
        if (key == QLatin1String(e.key))
            return e.command;
    return Command::None;
}

QString pickedDialNumber(int index, const QString& caption)
{
    return index > 0 ? caption : QStringLiteral("0");
}

QString toggledSoundFX(bool wasTicked)
{
    return wasTicked ? QStringLiteral("false") : QStringLiteral("true");
}

}  // namespace mainwin
