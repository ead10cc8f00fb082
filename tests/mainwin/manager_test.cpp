/*
 * Tests the album manager, the tree of album files with a property list beside it, on real files
 * in the albums folder. A test makes albums, calls start(), picks one, runs a command through
 * Action or a key, and then compares the folder, the tree, the property list, the status text and
 * gstrAlbumName, which names the open album. click() and select() differ: opening takes the album
 * clicked last, while rename, delete, repair and compact take the highlighted one. Answers to
 * boxes and prompts must be scripted before the command, because it waits for them.
 */
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "MainWindowFixture.h"
#include "support/LockHolder.h"

using ManagerTest = MainWindowTest;

namespace {

// Gives the path in the form the manager shows it, so it can be compared with "Full Path" and with
// the paths in messages.
QString albumFile(const QString& name)
{
    return QDir(gstrAlbumsFolder).filePath(name + ".mdb");
}

}  // namespace

TEST_F(ManagerTest, ListsTheAlbumFilesSortedUnderAnExpandedRoot)
{
    QDir().mkpath(gstrAlbumsFolder);
    for (const char* name : {"b", "a", "c"})
        makeAlbum(name);
    // A file that is not an album must not show up in the tree. The albums above are made out of
    // order to show the sorting.
    QFile(QDir(gstrAlbumsFolder).filePath("notes.txt")).open(QIODevice::WriteOnly);
    start();

    QTreeWidgetItem* root = tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Albums");
    // The root's key is "Root" and an album's is "P" followed by its name, so an album that is
    // itself called Root gets "PRoot" and cannot be mistaken for it.
    EXPECT_EQ(Frm_DataBaseAdmin::NodeKey(root), "Root");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(treeNames(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Frm_DataBaseAdmin::NodeKey(root->child(1)), "Pb");
    auto* sub = qobject_cast<QMdiSubWindow*>(manager()->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    // The manager fills the area and cannot be minimised out of the way.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(manager()->windowTitle(), "Album Manager");
}

TEST_F(ManagerTest, AMissingAlbumsFolderIsMadeAndGivesTheRootAlone)
{
    // No album is made first, so the folder does not come from the test; the start has to create
    // it.
    start();
    EXPECT_TRUE(QFileInfo(gstrAlbumsFolder).isDir());
    EXPECT_TRUE(treeNames().isEmpty());
}

TEST_F(ManagerTest, ClickingAnAlbumShowsItsPropertiesAndTheRootEmptiesThem)
{
    // The three passwords are view, modify and owner, in that order. Only the first is set here,
    // which gives "Required" for viewing and "Not required" for modifying.
    makeAlbum("Trip", {"v", "", ""}, "Summer 2004");
    start();

    click("PTrip");
    EXPECT_EQ(manager()->SelectedKey(), "PTrip");
    EXPECT_EQ(property("Title"), "Summer 2004");
    EXPECT_EQ(property("Full Path"), albumFile("Trip"));
    EXPECT_TRUE(property("File Size").endsWith(" KBs "));
    EXPECT_EQ(property("Password To View"), "Required");
    EXPECT_EQ(property("Password To Modify"), "Not required");
    QTreeWidget* list = manager()->ListViewProperties();
    // The frame on both sides is taken off before the split into a quarter and three quarters: 400
    // pixels inside give columns of 100 and 300.
    const int inside = list->width() - 2 * list->frameWidth();
    EXPECT_EQ(list->columnWidth(0), inside / 4);
    EXPECT_EQ(list->columnWidth(1), inside * 3 / 4);
    EXPECT_TRUE(list->isColumnHidden(2));
    EXPECT_TRUE(manager()->AlbumValid());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    // Showing the properties reads the file and lets go of it again; the album counts as open only
    // after the open command.
    EXPECT_FALSE(albumHeld("Trip"));

    click("Root");
    EXPECT_EQ(manager()->ListViewProperties()->topLevelItemCount(), 0);
}

TEST_F(ManagerTest, AFileWithoutAPropertyTableIsShownAsNotValid)
{
    QDir().mkpath(gstrAlbumsFolder);
    // A readable database with the right password but no tables, so the file opens and yet is no
    // album.
    dao::DefaultWorkspace().CreateDatabase(albumFile("Bare"), Password).Close();
    start();

    click("PBare");
    EXPECT_EQ(property("Database"), "This album's database is not valid !!");
    ScriptedMessages boxes;
    // Refused with one box: the "Open ?" question does not come first for an album already known
    // not to be valid.
    manager()->Action(13);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].prompt, "'Bare' Is Not A Valid Album!!!");
    EXPECT_EQ(albumWindows, 0);
}

// ---- Create ------------------------------------------------------------------------------

class CreateAlbum : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CreateAlbum, MakesTheFileAsksTheTitleAndSelectsTheNewAlbum)
{
    const QString name = GetParam();
    start();
    ScriptedMessages boxes;
    boxes.then(1);  // "This action will create a new album."
    ModalScript modals;
    // The first prompt takes the name of the file, the second the title stored inside it.
    modals.type(name).type("Our Holiday");
    modals.arm();

    manager()->Action(0);

    EXPECT_TRUE(modals.done());
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_EQ(modals.seen[0].caption, "CREATE A NEW ALBUM.");
    EXPECT_EQ(modals.seen[0].prompt, "Enter New Album Name:");
    EXPECT_EQ(modals.seen[1].caption, "Album Title");
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked[0].caption, "CREATE A NEW ALBUM");
    EXPECT_TRUE(QFileInfo::exists(albumFile(name)));
    EXPECT_EQ(treeNames(), QStringList({name}));
    EXPECT_EQ(comments(), "Album Created.");
    EXPECT_EQ(manager()->SelectedKey(), "P" + name);
    EXPECT_EQ(property("Title"), "Our Holiday");
    // The new album is written, shown and let go; creating does not open it.
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(albumHeld(name));
}

// Names with dots show that ".mdb" is added to the whole name: "Trip.2004" becomes
// "Trip.2004.mdb", and its last part is not taken for an extension.
INSTANTIATE_TEST_SUITE_P(Names, CreateAlbum,
                         ::testing::Values("Trip", "Trip.2004", "Summer in Rome", "Trip..2024", ".Trip"));

TEST_F(ManagerTest, CreateAsksAgainForATakenOrUnusableName)
{
    makeAlbum("Trip");
    start();
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    // "TRIP" is taken although the file is Trip.mdb, so case does not make a name new. "a/b" would
    // point into another folder. "Journey" is accepted, and the Cancel then answers the title
    // prompt, which leaves the album in place.
    modals.type("TRIP").type("a/b").type("Journey").cancel();
    modals.arm();

    manager()->Action(0);

    ASSERT_EQ(modals.seen.size(), 4u);
    EXPECT_EQ(modals.seen[1].prompt, "Name Already Exist! \r\nPlease Enter A New Album Name:");
    // The refused name is offered again for correction instead of an empty box.
    EXPECT_EQ(modals.seen[1].defaultText, "TRIP");
    EXPECT_EQ(modals.seen[2].prompt, "That name cannot be used for an album file.\r\nPlease Enter A New Album Name:");
    EXPECT_EQ(modals.seen[2].defaultText, "a/b");
    EXPECT_EQ(albumFiles(), QStringList({"Journey.mdb", "Trip.mdb"}));
    EXPECT_EQ(comments(), "Album Created.");
}

TEST_F(ManagerTest, CreateWhileAnAlbumIsOpenAsksNoTitle)
{
    makeAlbum("Trip", {}, "First");
    start();
    click("PTrip");
    {
        ScriptedMessages boxes;
        boxes.then(1);
        // Opens the clicked album. The block ends this script, so that the boxes checked later
        // come from the create alone.
        manager()->Action(13);
    }
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    modals.type("New");
    modals.arm();
    manager()->Action(0);
    // One prompt, for the name. The title prompt is left out while an album is open.
    EXPECT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(albumFiles(), QStringList({"New.mdb", "Trip.mdb"}));
    EXPECT_EQ(tree()->currentItem(), manager()->Node("PNew"));
    // The new album is highlighted, but the property list goes on showing the open one.
    EXPECT_EQ(property("Title"), "First");
    EXPECT_EQ(gstrAlbumName, "Trip");
}

TEST_F(ManagerTest, CancellingCreateChangesNothing)
{
    start();
    mdi->SetPanelText("Comments", "Manage albums");
    {
        ScriptedMessages boxes;
        // The first way out, at the question: nothing has begun, so the status text stays.
        boxes.then(2);
        manager()->Action(0);
    }
    EXPECT_EQ(comments(), "Manage albums");
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    // The second way out, at the name: the status text has been cleared by then, but no file is
    // made.
    modals.cancel();
    modals.arm();
    manager()->Action(0);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(comments(), "");
    EXPECT_TRUE(albumFiles().isEmpty());
}

// ---- Rename ------------------------------------------------------------------------------

TEST_F(ManagerTest, RenameByDialogAsksFirstAndRebuildsTheTree)
{
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    click("PTrip");
    ScriptedMessages boxes;
    // Answer 6 is Yes and 1 is OK, in the order the boxes come.
    boxes.then(6).then(1);  // "Do you want to rename", then "Album Renamed Successfully!"
    ModalScript modals;
    modals.type("Journey");
    modals.arm();

    manager()->Action(1);

    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].prompt, "Do you want to rename 'Trip' ?");
    EXPECT_EQ(boxes.asked[1].prompt, "Album Renamed Successfully!");
    EXPECT_EQ(modals.seen.at(0).caption, "RENAME Trip");
    EXPECT_EQ(albumFiles(), QStringList({"Journey.mdb", "Zoo.mdb"}));
    // The tree is in order again under the new name, and the selection has followed it.
    EXPECT_EQ(treeNames(), QStringList({"Journey", "Zoo"}));
    EXPECT_EQ(manager()->SelectedKey(), "PJourney");
    EXPECT_EQ(comments(), "Album Renamed.");
    EXPECT_EQ(property("Full Path"), albumFile("Journey"));
}

TEST_F(ManagerTest, F2AnywhereInTheWindowStartsTheRenameOfTheSelectedAlbum)
{
    makeAlbum("Trip");
    start();
    select("Trip");
    ScriptedMessages boxes;
    // Both are declined, so the album keeps its name and the second key press has the same album
    // to ask about.
    boxes.then(7).then(7);
    QTest::keyClick(tree(), Qt::Key_F2);
    // The same key from the property list, to show that the tree need not have the focus.
    QTest::keyClick(manager()->ListViewProperties(), Qt::Key_F2);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_EQ(boxes.asked[0].prompt, "Do you want to rename 'Trip' ?");
    EXPECT_EQ(boxes.asked[1].prompt, "Do you want to rename 'Trip' ?");
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
}

namespace {

// Edits a node's label in place and ends the edit with Enter.
void editLabel(QTreeWidget* tree, QTreeWidgetItem* node, const QString& text)
{
    tree->setCurrentItem(node);
    tree->editItem(node);
    // Qt puts the editor of a tree label into the viewport, and it exists only while the edit is
    // going on.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the old name; typing over the selection replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits the text in a queued call after Enter, so the rename takes place
    // while these events are handled.
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(ManagerTest, RenameByLabelKeepsTheNodeAndMovesItsKeyAndTheSelection)
{
    makeAlbum("Trip");
    start();
    click("PTrip");
    // Kept to show that renaming by label changes this node in place; a rebuilt tree would have a
    // new one.
    QTreeWidgetItem* node = manager()->Node("PTrip");
    ScriptedMessages boxes;

    editLabel(tree(), node, "Journey");

    EXPECT_TRUE(boxes.asked.empty()) << boxes.prompts().join('|').toStdString();
    EXPECT_EQ(albumFiles(), QStringList({"Journey.mdb"}));
    EXPECT_EQ(manager()->Node("PJourney"), node);
    EXPECT_EQ(node->text(0), "Journey");
    EXPECT_EQ(manager()->SelectedKey(), "PJourney");
    EXPECT_EQ(manager()->SelectedAlbum(), "Journey");
    EXPECT_EQ(comments(), "Album Renamed.");
    EXPECT_EQ(property("Full Path"), albumFile("Journey"));

    // The stored selection opens the album under its new name.
    boxes.then(1);
    // Opening uses the stored name of the clicked album. Had the rename not updated it, this would
    // look for Trip.mdb, which is gone.
    manager()->Action(13);
    EXPECT_EQ(albumWindows, 1);
    EXPECT_EQ(gstrAlbumName, "Journey");
}

TEST_F(ManagerTest, RenameByLabelToATakenNameOrTheSameNamePutsTheLabelBack)
{
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    QTreeWidgetItem* node = manager()->Node("PTrip");
    // A name already taken and an unchanged name end the same way: the label, the key and the file
    // stay "Trip". The node can be used for both rounds because a failed rename does not replace
    // it.
    for (const QString& label : {QString("Zoo"), QString("Trip")}) {
        editLabel(tree(), node, label);
        EXPECT_EQ(node->text(0), "Trip") << label.toStdString();
        EXPECT_EQ(Frm_DataBaseAdmin::NodeKey(node), "PTrip");
        EXPECT_EQ(comments(), "Couldn't Rename Album!");
    }
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb", "Zoo.mdb"}));
}

TEST_F(ManagerTest, TheRootsLabelCannotBeEdited)
{
    start();
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    // Qt opens no editor for an item that is not editable, so the absence of a line edit proves
    // the point.
    tree()->editItem(root);
    EXPECT_EQ(tree()->viewport()->findChild<QLineEdit*>(), nullptr);
}

// ---- Delete, repair, compact ---------------------------------------------------------------

TEST_F(ManagerTest, DeleteAsksAndRemovesOnlyOnYes)
{
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    select("Trip");
    {
        ScriptedMessages boxes;
        // Answer 7 is No; both files must still be there.
        boxes.then(7);
        manager()->Action(2);
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(boxes.asked[0].prompt, "Are you sure you want to delete  'Trip' ?");
        EXPECT_EQ(boxes.asked[0].caption, "DELETE ALBUM");
        EXPECT_EQ(albumFiles().size(), 2);
    }
    ScriptedMessages boxes;
    // Answer 6 is Yes, and now just the highlighted album goes.
    boxes.then(6);
    manager()->Action(2);
    EXPECT_EQ(albumFiles(), QStringList({"Zoo.mdb"}));
    EXPECT_EQ(treeNames(), QStringList({"Zoo"}));
    EXPECT_EQ(comments(), "Album Deleted.");
}

TEST_F(ManagerTest, DeletingTheClickedAlbumEmptiesItsProperties)
{
    makeAlbum("Trip", {}, "Summer");
    makeAlbum("Zoo");
    start();
    // The click fills the property list, so there is something to empty; select() alone would
    // leave it blank and the test would prove nothing.
    click("PTrip");
    ASSERT_EQ(property("Title"), "Summer");
    select("Trip");
    ScriptedMessages boxes;
    boxes.then(6);
    manager()->Action(2);
    EXPECT_EQ(manager()->ListViewProperties()->topLevelItemCount(), 0);
}

TEST_F(ManagerTest, AReadOnlyAlbumIsNotDeleted)
{
    makeAlbum("Trip");
    // On Unix the right to delete belongs to the folder and not to the file, so the read-only mark
    // alone would not keep the file from being removed.
    QFile::setPermissions(albumFile("Trip"), QFile::ReadOwner);
    start();
    select("Trip");
    ScriptedMessages boxes;
    boxes.then(6);
    manager()->Action(2);
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
    EXPECT_EQ(comments(), "Error: Couldn't Delete Album!");
}

TEST_F(ManagerTest, RepairRebuildsTheAlbumAndKeepsTheOriginal)
{
    makeAlbum("Trip", {}, "Summer");
    start();
    select("Trip");
    ScriptedMessages boxes;
    boxes.then(1);
    manager()->Action(12);
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked[0].prompt, "This action will correct any problems with 'Trip' .");
    EXPECT_EQ(comments(), "Album Repaired.");
    click("PTrip");
    // The title is read from the rebuilt file and shows that the contents came through.
    EXPECT_EQ(property("Title"), "Summer");
}

TEST_F(ManagerTest, CompactMakesANewAlbumAndLeavesTheSource)
{
    makeAlbum("Trip", {}, "Summer");
    start();
    select("Trip");
    // The bytes are kept from before the command, so that any write to the source, however small,
    // is noticed.
    const QByteArray before = [] { QFile f(albumFile("Trip")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    modals.type("Trip small");
    modals.arm();

    manager()->Action(11);

    EXPECT_EQ(boxes.asked.at(0).prompt, "This action will create a compact version of 'Trip' .");
    EXPECT_EQ(modals.seen.at(0).caption, "CREATE COMPACT VERSION OF 'Trip' .");
    EXPECT_EQ(comments(), "Compact Album Created.");
    EXPECT_EQ(treeNames(), QStringList({"Trip", "Trip small"}));
    QFile f(albumFile("Trip"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    // The new album is clicked to show that it is a full copy with its own readable title.
    click("PTrip small");
    EXPECT_EQ(property("Title"), "Summer");
}

TEST_F(ManagerTest, CancellingTheCompactNameSaysSo)
{
    makeAlbum("Trip");
    start();
    select("Trip");
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    modals.cancel();
    modals.arm();
    // The question was answered with OK; cancelling at the name still leaves the folder as it was.
    manager()->Action(11);
    EXPECT_EQ(comments(), "Operation Cancelled!");
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
}

// Says yes to every question and OK to every box.
class AgreeToAll : public ScriptedMessages {
public:
    int answer(const MessageRequest& request) override
    {
        // The base class records the request in asked; its scripted answer is ignored.
        ScriptedMessages::answer(request);
        // Option 4 marks the questions with Yes and No, where agreeing is 6; the other boxes are
        // answered with 1, OK. This suits tests in which the number of boxes does not matter.
        return request.buttonOption == 4 ? 6 : 1;
    }
};

struct FollowUp {
    const char* name;
    const char* first;  // the menu item run first
    const char* then;   // the one run right after it, with no click between
    const char* question;  // what the second one asks
    const char* status;
    // Shared by both commands: with two names the first command takes the first one and the second
    // command the next.
    QStringList names;  // typed into the name prompts, in turn
};

class CommandAfterCommand : public MainWindowTest, public ::testing::WithParamInterface<FollowUp> {};

TEST_P(CommandAfterCommand, ActsOnTheAlbumTheDetailsStillShow)
{
    const FollowUp c = GetParam();
    makeAlbum("Trip", {}, "Summer");
    makeAlbum("Zoo");
    start();
    // The one click of the test. Both commands must find their album from it.
    click("PTrip");
    AgreeToAll boxes;
    ModalScript modals;
    for (const QString& name : c.names)
        modals.type(name);
    modals.arm();

    mdi->action(c.first)->trigger();
    // Read between the two commands, since the second could fill a list that the first had wrongly
    // emptied.
    const QString shown = property("Title");
    // The number of boxes so far is also the index of the first box of the second command.
    const std::size_t before = boxes.asked.size();
    mdi->action(c.then)->trigger();

    EXPECT_EQ(shown, "Summer");
    // Stops here when no box was added, because the next line would read past the end of the list.
    ASSERT_GT(boxes.asked.size(), before) << "the second command did nothing";
    EXPECT_EQ(boxes.asked[before].prompt, c.question);
    EXPECT_EQ(comments(), c.status);
    EXPECT_EQ(property("Title"), "Summer");
}

// After a rename the second command asks about "Journey", the new name. After a compact it asks
// about "Trip", the source, and not about the copy just made. This is what lets CompactThenCompact
// make two copies of the same album, "Trip small" and "Trip smaller".
INSTANTIATE_TEST_SUITE_P(
    Menu, CommandAfterCommand,
    ::testing::Values(
        FollowUp{"RenameThenRepair", "mnuAlbum_Rename", "mnuAlbum_Repair",
                 "This action will correct any problems with 'Journey' .", "Album Repaired.", {"Journey"}},
        FollowUp{"RenameThenCompact", "mnuAlbum_Rename", "mnuAlbum_Compact",
                 "This action will create a compact version of 'Journey' .", "Compact Album Created.",
                 {"Journey", "Trip small"}},
        FollowUp{"CompactThenRepair", "mnuAlbum_Compact", "mnuAlbum_Repair",
                 "This action will correct any problems with 'Trip' .", "Album Repaired.", {"Trip small"}},
        FollowUp{"CompactThenCompact", "mnuAlbum_Compact", "mnuAlbum_Compact",
                 "This action will create a compact version of 'Trip' .", "Compact Album Created.",
                 {"Trip small", "Trip smaller"}},
        FollowUp{"RepairThenCompact", "mnuAlbum_Repair", "mnuAlbum_Compact",
                 "This action will create a compact version of 'Trip' .", "Compact Album Created.", {"Trip small"}}),
    [](const ::testing::TestParamInfo<FollowUp>& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, CompactNamesTheAlbumItMade)
{
    makeAlbum("Extra");
    start();
    click("PExtra");
    AgreeToAll boxes;
    ModalScript modals;
    modals.type("ExtraSmall");
    modals.arm();
    mdi->action("mnuAlbum_Compact")->trigger();
    // The list is searched for whole texts, so the path of "Extra" is not found inside that of
    // "ExtraSmall", and the two checks tell the names apart.
    EXPECT_TRUE(boxes.prompts().contains("Database " + albumFile("ExtraSmall") + " Created !")) << boxes.prompts().join(" | ").toStdString();
    EXPECT_FALSE(boxes.prompts().contains("Database " + albumFile("Extra") + " Created !"));
}

TEST_F(ManagerTest, ARepairShowsTheRepairedFilesDate)
{
    makeAlbum("Trip");
    {
        QFile f(albumFile("Trip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // An old date makes the change visible; with a file made a moment ago, the date before and
        // after the repair could read the same.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
    }
    start();
    click("PTrip");
    const QString before = property("Last Modified");
    AgreeToAll boxes;
    mdi->action("mnuAlbum_Repair")->trigger();
    ASSERT_EQ(comments(), "Album Repaired.");
    EXPECT_NE(property("Last Modified"), before);
    EXPECT_NE(property("Last Modified"), "<none>");
}

TEST_F(ManagerTest, CommandsWithTheRootOrNothingSelectedDoNothing)
{
    makeAlbum("Trip");
    start();
    ScriptedMessages boxes;
    // Rename, delete, compact and repair are tried with nothing highlighted and then with the
    // root, eight runs in all, and none may show a box.
    for (bool root : {false, true}) {
        if (root)
            tree()->setCurrentItem(tree()->topLevelItem(0));
        else
            tree()->setCurrentItem(nullptr);
        for (short code : {1, 2, 11, 12})
            manager()->Action(code);
    }
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
}

// ---- The open album is refused --------------------------------------------------------------

struct Refusal {
    // The number passed to Action, which picks the command.
    short code;
    const char* prompt;
    const char* caption;
};

class OpenAlbumRefused : public MainWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OpenAlbumRefused, WithItsOwnTextWhileTheSameCommandWorksOnAnother)
{
    const Refusal r = GetParam();
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    // Opening goes by the click, the command under test by the highlight, so the album is picked
    // in both ways, here and after the block.
    click("PTrip");
    {
        ScriptedMessages boxes;
        boxes.then(1);
        manager()->Action(13);
        ASSERT_EQ(gstrAlbumName, "Trip");
    }
    select("Trip");
    ScriptedMessages boxes;
    manager()->Action(r.code);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].prompt, r.prompt);
    EXPECT_EQ(boxes.asked[0].caption, r.caption);
    // Option 64 sets the refusal apart from a question; the check on the other album relies on
    // this difference.
    EXPECT_EQ(boxes.asked[0].buttonOption, 64);
    EXPECT_TRUE(QFileInfo::exists(albumFile("Trip")));

    // The other album is not refused: its confirmation is asked.
    select("Zoo");
    // Shows that the refusal depends on which album is picked, and not on whether some album is
    // open.
    manager()->Action(r.code);
    ASSERT_EQ(boxes.asked.size(), 2u);
    EXPECT_NE(boxes.asked[1].buttonOption, 64);
}

// The codes are 1 for rename, 2 for delete, 12 for repair and 11 for compact.
INSTANTIATE_TEST_SUITE_P(Commands, OpenAlbumRefused, ::testing::Values(
    Refusal{1, "Cannot Rename, album is open!", "RENAME ALBUM"},
    Refusal{2, "Cannot Delete, album is open!", "DELETE ALBUM"},
    Refusal{12, "Cannot Repair, album is open!", "REPAIR ALBUM"},
    Refusal{11, "Cannot Compact, album is open!", "COMPACT ALBUM"}));

TEST_F(ManagerTest, TheOpenAlbumsLabelIsNotRenamed)
{
    makeAlbum("Trip");
    start();
    click("PTrip");
    {
        ScriptedMessages boxes;
        boxes.then(1);
        manager()->Action(13);
    }
    ScriptedMessages boxes;
    // The label can be edited although the album is open; the refusal comes when the edit ends,
    // and the old text is put back.
    editLabel(tree(), manager()->Node("PTrip"), "Journey");
    ASSERT_EQ(boxes.asked.size(), 1u) << boxes.prompts().join('|').toStdString();
    EXPECT_EQ(boxes.asked[0].prompt, "Cannot Rename, album is already open!");
    EXPECT_EQ(manager()->Node("PTrip")->text(0), "Trip");
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
}

TEST_F(ManagerTest, WhileAnAlbumIsOpenClickingAnotherKeepsThePropertiesAndOpeningIsRefused)
{
    makeAlbum("Trip", {}, "First");
    makeAlbum("Zoo", {}, "Second");
    start();
    click("PTrip");
    {
        ScriptedMessages boxes;
        boxes.then(1);
        manager()->Action(13);
    }
    click("PZoo");
    // The list belongs to the open album, so a click on another one does not replace it.
    EXPECT_EQ(property("Title"), "First");
    ScriptedMessages boxes;
    // Item views receive the mouse in their viewport, so the click goes there, to the middle of
    // the album's row.
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(manager()->Node("PZoo")).center());
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().prompt, "Cannot Open! \r\nAn album is already open!");
    EXPECT_EQ(gstrAlbumName, "Trip");
}

// ---- Modify permission of the maintenance commands ------------------------------------------

TEST_F(ManagerTest, DeletingAProtectedAlbumNeedsItsModifyPassword)
{
    // Only the modify password is set. With no view or owner password to fall back on, one Cancel
    // is enough to be refused.
    makeAlbum("Trip", {"", "m", ""});
    start();
    select("Trip");
    {
        ScriptedMessages boxes;
        // Yes to the delete question is not sufficient; the password prompt must be passed too.
        boxes.then(6);
        ModalScript modals;
        modals.cancel();
        modals.arm();
        manager()->Action(2);
        ASSERT_EQ(modals.seen.size(), 1u);
        EXPECT_EQ(modals.seen[0].caption, "MODIFY PERMISSION");
        EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
    }
    ScriptedMessages boxes;
    boxes.then(6);
    ModalScript modals;
    modals.type("m");
    modals.arm();
    manager()->Action(2);
    EXPECT_TRUE(albumFiles().isEmpty());
}

TEST_F(ManagerTest, RenamingAProtectedAlbumByLabelNeedsItsPasswordToo)
{
    // No modify password is set, so the view password is asked for instead and, after a Cancel,
    // the owner's.
    makeAlbum("Trip", {"v", "", "o"});
    start();
    ScriptedMessages boxes;
    ModalScript modals;
    modals.cancel().cancel();
    modals.arm();
    editLabel(tree(), manager()->Node("PTrip"), "Journey");
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_EQ(modals.seen[0].caption, "VIEW PERMISSION");
    EXPECT_EQ(modals.seen[1].caption, "ALBUM OWNER'S PASSWORD");
    EXPECT_EQ(albumFiles(), QStringList({"Trip.mdb"}));
    // The typed label has to go back too, or the tree would show a name that no file has.
    EXPECT_EQ(manager()->Node("PTrip")->text(0), "Trip");
}

// ---- Opening ----------------------------------------------------------------------------------

struct OpenCase {
    const char* name;
    // The view, modify and owner passwords of the album; an empty one is not set.
    MainWindowTest::Security security;
    std::vector<std::optional<QString>> answers;  // per prompt: the password typed, or Cancel
    std::vector<QString> prompts;                  // the captions of the prompts shown
    bool opens;
    // Whether the opened album may be changed. It is looked at only when the album opens.
    bool write;
};

class OpenAlbum : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenAlbum, AsksThePasswordsTheAlbumRequiresAndSetsThePermissions)
{
    const OpenCase& c = GetParam();
    makeAlbum("Trip", c.security);
    {
        // An album made before the page list had its index.
        dao::Database db = dao::DefaultWorkspace().OpenDatabase(albumFile("Trip"), true, false, Password);
        // Dropped before the start, so that if the index is there at the end, the open has put it
        // back.
        db.Execute("DROP INDEX idx_Pictures_List");
    }
    start();
    click("PTrip");
    ScriptedMessages boxes;
    boxes.then(1);
    ModalScript modals;
    for (const auto& a : c.answers)
        a ? modals.type(*a) : modals.cancel();
    modals.arm();

    manager()->Action(13);

    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked[0].prompt, "Open 'Trip' ?");
    EXPECT_EQ(boxes.asked[0].caption, "OPEN ALBUM");
    std::vector<QString> shown;
    for (const auto& s : modals.seen)
        shown.push_back(s.caption);
    EXPECT_EQ(shown, c.prompts);
    EXPECT_EQ(albumWindows, c.opens ? 1 : 0);
    EXPECT_EQ(gstrAlbumName, c.opens ? "Trip" : "");
    // The file is held exactly when the album is open, so a refused open must let go of it again.
    EXPECT_EQ(albumHeld("Trip"), c.opens);
    if (c.opens) {
        EXPECT_TRUE(gblnAlbumReadAllowed);
        EXPECT_EQ(gblnAlbumWriteAllowed, c.write);
        EXPECT_EQ(comments(), "Opened album: Trip");
        // Only the right to change the album adds the index.
        EXPECT_EQ(session->Database().Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'idx_Pictures_List'").toInt(),
                  c.write ? 1 : 0);
    } else {
        EXPECT_EQ(comments(), "Couldn't open album: Trip");
    }
}

namespace {
const QString Modify = "MODIFY PERMISSION", View = "VIEW PERMISSION", Owner = "ALBUM OWNER'S PASSWORD";
// Gives the empty answer a name, so the table below reads as what the user does.
const std::nullopt_t Cancel = std::nullopt;
}  // namespace

// The prompts come in the order modify, view, owner, and one without a password set is left out.
// In both_view, Cancel and then "v" opens the album for reading. In both_owner the third prompt
// gives full rights. With no modify password, as in view_view, the view password gives the right
// to change as well. With no view password, cancelling the modify prompt still opens for reading.
// In both_no_owner_set nothing is left after two Cancels, and the album stays closed.
INSTANTIATE_TEST_SUITE_P(Passwords, OpenAlbum, ::testing::Values(
    OpenCase{"none", {}, {}, {}, true, true},
    OpenCase{"both_modify", {"v", "m", "o"}, {"m"}, {Modify}, true, true},
    OpenCase{"both_view", {"v", "m", "o"}, {Cancel, "v"}, {Modify, View}, true, false},
    OpenCase{"both_owner", {"v", "m", "o"}, {Cancel, Cancel, "o"}, {Modify, View, Owner}, true, true},
    OpenCase{"both_none", {"v", "m", "o"}, {Cancel, Cancel, Cancel}, {Modify, View, Owner}, false, false},
    OpenCase{"both_no_owner_set", {"v", "m", ""}, {Cancel, Cancel}, {Modify, View}, false, false},
    OpenCase{"view_view", {"v", "", "o"}, {"v"}, {View}, true, true},
    OpenCase{"view_owner", {"v", "", "o"}, {Cancel, "o"}, {View, Owner}, true, true},
    OpenCase{"view_empty_owner_refused", {"v", "", ""}, {Cancel}, {View}, false, false},
    OpenCase{"modify_cancelled_opens_read_only", {"", "m", "o"}, {Cancel}, {Modify}, true, false},
    OpenCase{"modify_given", {"", "m", "o"}, {"m"}, {Modify}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, CancelOnTheOpenQuestionChangesNothing)
{
    makeAlbum("Trip");
    start();
    click("PTrip");
    ScriptedMessages boxes;
    boxes.then(2);
    manager()->Action(13);
    EXPECT_EQ(albumWindows, 0);
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(albumHeld("Trip"));
}

TEST_F(ManagerTest, EnterOpensTheAlbumClickedLastNotTheOneHighlighted)
{
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    click("PTrip");
    // Moves the highlight without a click. The album whose details are shown is still Trip, and
    // that is the one Enter opens.
    select("Zoo");
    ScriptedMessages boxes;
    boxes.then(1);
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(boxes.asked.at(0).prompt, "Open 'Trip' ?");
    EXPECT_EQ(gstrAlbumName, "Trip");
}

TEST_F(ManagerTest, OpeningAfterTheClickedAlbumWasDeletedReportsItCannotBeOpened)
{
    makeAlbum("Trip");
    makeAlbum("Zoo");
    start();
    click("PTrip");
    // The delete goes by the highlight. The name remembered from the click is not cleared by it,
    // so the open below still looks for Trip.
    select("Trip");
    {
        ScriptedMessages boxes;
        boxes.then(6);
        manager()->Action(2);
    }
    ScriptedMessages boxes;
    boxes.then(1);
    manager()->Action(13);
    // The reason alone, no second message.
    EXPECT_TRUE(boxes.prompts().contains("Database File Not Found: " + albumFile("Trip"))) << boxes.prompts().join('|').toStdString();
    EXPECT_FALSE(boxes.prompts().contains("Unexpected Error: Couldn't Open Album!!"));
    EXPECT_EQ(comments(), "Couldn't open album: Trip");
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    // A file that cannot be opened is an error of that album and must not end the program.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ManagerTest, AnAlbumHeldByAnotherProgramIsReportedInUseAndTheProgramGoesOn)
{
    makeAlbum("Trip", {}, "Summer");
    makeAlbum("Zoo");
    start();
    click("PTrip");
    // Taken after the click, so that the properties have been read once, and held to the end of
    // the test.
    LockHolder other(albumFile("Trip"));
    ScriptedMessages boxes;
    boxes.then(1);

    manager()->Action(13);

    EXPECT_EQ(boxes.prompts(), QStringList({"Open 'Trip' ?", "'Trip' is in use by another program."}));
    EXPECT_EQ(comments(), "Couldn't open album: Trip");
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    // No backup copy: a file in use is not treated as a damaged one and no repair is begun.
    EXPECT_FALSE(QFileInfo::exists(albumFile("Trip") + ".bak"));

    // A click on it says the same and leaves the list as it was; other albums still work.
    boxes.asked.clear();
    click("PTrip");
    EXPECT_EQ(boxes.prompts(), QStringList({"'Trip' is in use by another program."}));
    EXPECT_EQ(property("Title"), "Summer");
    click("PZoo");
    // Zoo was made without a title; the empty text shows that the list has changed over from
    // "Summer".
    EXPECT_EQ(property("Title"), "");
    EXPECT_EQ(programEnds, 0);

    // Opened after a click that could not read it: the same one message, not "not valid".
    click("PTrip");
    boxes.asked.clear();
    boxes.then(1);
    manager()->Action(13);
    EXPECT_EQ(boxes.prompts(), QStringList({"Open 'Trip' ?", "'Trip' is in use by another program."}));
}

TEST_F(ManagerTest, ADamagedAlbumIsRepairedOnAClickOnlyOnYesAndTheTreeStaysAsItWas)
{
    makeAlbum("Trip", {}, "Summer");
    {
        QFile f(albumFile("Trip"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(100, 'x'));  // not a whole number of pages
    }
    start();
    {
        ScriptedMessages boxes;
        // No to the repair: the status says so, and without a repair there is no backup copy.
        boxes.then(7);
        click("PTrip");
        ASSERT_EQ(boxes.asked.size(), 1u) << boxes.prompts().join('|').toStdString();
        EXPECT_EQ(boxes.asked[0].prompt, "Database Damaged, Repair It? " + albumFile("Trip"));
        EXPECT_EQ(boxes.asked[0].caption, "ALBUM PROPERTIES");
        EXPECT_EQ(comments(), "Album not repaired: Trip");
        EXPECT_FALSE(QFileInfo::exists(albumFile("Trip") + ".bak"));
    }
    ScriptedMessages boxes;
    boxes.then(6);
    click("PTrip");
    // The backup copy appears with the repair, so the damaged file is kept beside the new one.
    EXPECT_TRUE(QFileInfo::exists(albumFile("Trip") + ".bak"));
    EXPECT_EQ(property("Title"), "Summer");
    EXPECT_EQ(treeNames(), QStringList({"Trip"}));
    EXPECT_TRUE(tree()->findChildren<QLineEdit*>().isEmpty());  // no label edit started
    // The repair asked for by a click must not also report a failure while the title reads
    // correctly.
    EXPECT_FALSE(boxes.prompts().contains("Error: Couldn't Repair Album!"));
    EXPECT_EQ(comments(), "Album repaired: Trip");
}

// A click shows an album's details without waiting for its page tables to be checked: damage
// there is left to the open, which offers the repair.
TEST_F(ManagerTest, AClickShowsTheDetailsOfAnAlbumWithoutCheckingItsPageTables)
{
    makeAlbum("Trip", {}, "Summer");
    {
        dao::Database db = dao::DefaultWorkspace().OpenDatabase(albumFile("Trip"), true, false, Password);
        // SQLite's catalogue tells on which page a table begins, which is where the damage has to
        // go.
        const qint64 root = db.Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Pictures_Orignal'").toLongLong();
        // Closed before the file is written to directly, so that the database cannot write over
        // the damage or hold the file.
        db.Close();
        QFile f(albumFile("Trip"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, and the sum takes pages of 4096 bytes. A table starting on
        // page 5 begins at byte 16384, so the damage starts at 17384. It covers 200 bytes inside
        // that page, which leaves the length of the file unchanged.
        ASSERT_TRUE(f.seek((root - 1) * 4096 + 1000));
        f.write(QByteArray(200, 'x'));
    }
    start();
    ScriptedMessages boxes;
    click("PTrip");
    EXPECT_TRUE(boxes.asked.empty()) << boxes.prompts().join('|').toStdString();
    EXPECT_EQ(property("Title"), "Summer");
    EXPECT_FALSE(albumHeld("Trip"));
}

TEST_F(ManagerTest, AnAlbumWindowThatFailsToLoadLeavesTheAlbumClosedAndSaysSo)
{
    makeAlbum("Trip");
    start();
    // Set after the start, in place of the fixture's own. The session is handed over by value, so
    // it is destroyed when the call ends, and the hold on the file with it.
    mdi->hooks().showAlbumWindow = [](std::unique_ptr<AlbumSession>) { return false; };
    click("PTrip");
    ScriptedMessages boxes;
    boxes.then(1);
    manager()->Action(13);
    EXPECT_EQ(comments(), "Couldn't open album: Trip");
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(albumHeld("Trip"));
}

TEST_F(ManagerTest, ADamagedAlbumIsRepairedOnlyWhenTheUserAgrees)
{
    QDir().mkpath(gstrAlbumsFolder);
    {
        QFile f(albumFile("Broken"));
        f.open(QIODevice::WriteOnly);
        // Two pages of 4096 bytes, so the length is plausible and the contents alone give the
        // damage away.
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = [] { QFile f(albumFile("Broken")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    start();
    ScriptedMessages boxes;
    boxes.then(7);
    click("PBroken");
    EXPECT_EQ(boxes.asked.size(), 1u) << boxes.prompts().join('|').toStdString();
    QFile f(albumFile("Broken"));
    f.open(QIODevice::ReadOnly);
    // After a No the damaged file must be the same to the last byte, since it may be all the user
    // has.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(albumFile("Broken") + ".bak"));
}

// ---- Window life cycle ---------------------------------------------------------------------------

TEST_F(ManagerTest, TheUserCannotCloseTheManagerButAWindowThatReplacesItCan)
{
    start();
    auto* sub = qobject_cast<QMdiSubWindow*>(manager()->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Stands for the user's close button; the window stays and is still shown.
    sub->close();
    ASSERT_NE(manager(), nullptr);
    EXPECT_TRUE(sub->isVisible());

    mdi->SetPanelText("Records", "Record : 3");
    mdi->UnloadAlbumManager();
    // Gone from the main window's view at once, although the closed window is deleted later.
    EXPECT_EQ(manager(), nullptr);
    EXPECT_EQ(mdi->PanelText("Records"), "");

    // Shown again before the closed one is gone: a new manager, which stays.
    mdi->ShowAlbumManager();
    // Deletes the old manager while the new one is already shown. This must not clear the pointer
    // to the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(manager(), nullptr);
    EXPECT_TRUE(manager()->isVisible());
    // One window left, so the old one is really gone and no second manager was made.
    EXPECT_EQ(mdi->MdiArea()->subWindowList().size(), 1);
    auto* again = qobject_cast<QMdiSubWindow*>(manager()->parentWidget());
    ASSERT_NE(again, nullptr);
    again->close();  // the new one does not inherit the leave to close
    EXPECT_TRUE(again->isVisible());
}
