// Every command of the main window reached as the user reaches it (the menu item triggered, the
// toolbar button clicked) with an album chosen in the manager: each enabled one must show what
// it is for or turn its tick. Every box is answered by closing it, so nothing is changed.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "MainWindowFixture.h"
#include "support/ModalWatch.h"

namespace {

// Decides how run judges a command: Tick wants the action's checked state to differ from before,
// Dialog wants the total of seenSoFar to have risen.
enum class Effect { Tick, Dialog };

struct Command {
    bool button;       // a toolbar button, else a menu item
    const char* name;  // its object name
    Effect effect;
};

// Collects evidence that commands did something. The counter takes the modal dialogs reported by
// the watch and the windows replaced by hooks, while boxes and opened gather message boxes and
// links, so one sum covers every form of answer.
class MainActionTable : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        modalWatch.start();
    }
    void TearDown() override
    {
        // The watch stops before the base class deletes the main window, so nothing that happens
        // during teardown is counted.
        modalWatch.stop();
        MainWindowTest::TearDown();
    }

    // What shows itself: boxes, other windows, the browser, modal dialogs.
    int seenSoFar() const { return shown + int(boxes.asked.size()) + int(opened.size()); }

    // Looks a button up among the toolbar's own actions and a menu item through the main window. A
    // name with no button gives null, which run reports as "not offered" instead of crashing.
    QAction* find(const Command& c) const
    {
        if (c.button) {
            for (QAction* a : mdi->Toolbar1()->actions())
                if (a->objectName() == QLatin1String(c.name))
                    return a;
            return nullptr;
        }
        return mdi->action(QLatin1String(c.name));
    }

    // Guards the table's completeness by returning the visible, enabled commands it lacks. Buttons
    // carry the prefix "button:", so a button and a menu item with the same object name count as
    // two commands. Only the direct entries of each menu are looked at.
    QStringList untested(const std::vector<Command>& table) const
    {
        QSet<QString> listed;
        for (const Command& c : table)
            listed.insert(QLatin1String(c.button ? "button:" : "") + QLatin1String(c.name));
        QStringList out;
        for (QAction* bar : mdi->menuBar()->actions())
            if (bar->menu())
                for (QAction* a : bar->menu()->actions())
                    if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !listed.contains(a->objectName()))
                        out << a->objectName();
        for (QAction* a : mdi->Toolbar1()->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !listed.contains("button:" + a->objectName()))
                out << "button:" + a->objectName();
        return out;
    }

    // Carries out the commands in table order and gathers one line per failure, so a single bad
    // command does not hide the others.
    QStringList run(const std::vector<Command>& table)
    {
        QStringList faults;
        for (const Command& c : table) {
            QAction* a = find(c);
            if (!a || !a->isEnabled() || !a->isVisible()) {
                faults << QLatin1String(c.name) + QStringLiteral(": not offered");
                continue;
            }
            // Both starting values are read before the command runs, so what earlier commands
            // showed cannot count for this one: with 3 seen before, a Dialog command needs at
            // least 4.
            const bool tick = a->isChecked();
            const int before = seenSoFar();
            // A button gets a real mouse click on its widget, which tests the path from toolbar to
            // action; a menu item is triggered directly.
            if (c.button)
                QTest::mouseClick(mdi->Toolbar1()->widgetForAction(a), Qt::LeftButton);
            else
                a->trigger();
            const auto happened = [&] { return c.effect == Effect::Tick ? a->isChecked() != tick : seenSoFar() > before; };
            // Queued work and the modal watch answer later.
            const bool done = happened() || QTest::qWaitFor(happened, 120000);
            if (!done)
                faults << QLatin1String(c.name) + QStringLiteral(": nothing happened");
        }
        return faults;
    }

    ScriptedMessages boxes;
    int shown = 0;
    ModalWatch modalWatch{[this] { ++shown; }};
};

}  // namespace

TEST_F(MainActionTable, EveryOfferedCommandShowsWhatItIsForOrTurnsItsTick)
{
    makeAlbum("Trip");
    start();
    // Opening for writing creates an empty help page in the program folder before the help command
    // is run.
    QFile help(QDir(gstrAppPath).filePath("help.html"));
    help.open(QIODevice::WriteOnly);
    // These four windows are replaced by a count, so their commands pass by raising the number
    // seen without building the real window.
    for (auto* hook : {&mdi->hooks().showAddressBook, &mdi->hooks().showPersonalInfo,
                       &mdi->hooks().showSecurityOptions, &mdi->hooks().showAbout})
        *hook = [this] { ++shown; };
    // The node's key is "P" followed by the album's name. The click comes before the table is run,
    // because a command that is still disabled would be reported as a fault.
    click("PTrip");
    // The sound item stands twice because it is a tick: the first run turns it, the second turns
    // it back, and each must differ from the state just before it. The set in untested absorbs the
    // duplicate.
    const std::vector<Command> table = {
        {false, "mnuAddressBook", Effect::Dialog},
        {false, "mnuPersonal_Info", Effect::Dialog},
        {false, "mnuSecurityOptions", Effect::Dialog},
        {false, "mnuSoundFX", Effect::Tick},
        {false, "mnuSoundFX", Effect::Tick},
        {false, "mnuAlbum_Open", Effect::Dialog},
        {false, "mnuAlbum_New", Effect::Dialog},
        {false, "mnuAlbum_Delete", Effect::Dialog},
        {false, "mnuAlbum_Rename", Effect::Dialog},
        {false, "mnuAlbum_Repair", Effect::Dialog},
        {false, "mnuAlbum_Compact", Effect::Dialog},
        {false, "mnu_help_help", Effect::Dialog},
        {false, "mnuhelp_about", Effect::Dialog},
        {false, "mnufile_exit", Effect::Dialog},
    };
    // Buttons are taken from the live toolbar, and each must show something. The name is copied
    // because the text from qPrintable dies with the statement while Command keeps only a pointer.
    std::vector<Command> buttons;
    for (QAction* a : mdi->Toolbar1()->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled())
            buttons.push_back({true, qstrdup(qPrintable(a->objectName())), Effect::Dialog});
    std::vector<Command> all = table;
    all.insert(all.end(), buttons.begin(), buttons.end());

    EXPECT_EQ(untested(all), QStringList());
    EXPECT_EQ(run(all), QStringList());
    EXPECT_TRUE(mdi->isVisible());  // every question was answered No
}
