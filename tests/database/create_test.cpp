/*
 * Covers the making of a new album file: the two messages shown, the names accepted, and what is
 * left on disk when creation is refused or fails. Each test works in the fixture's own temporary
 * folder and lists it afterwards, so a stray or half-built file shows up as an extra name.
 */
#include "AlbumFixture.h"

class CreateDatabase : public AlbumTest {};

TEST_F(CreateDatabase, TellsBeforeAndAfterAndLeavesOnlyTheAlbum)
{
    ScriptedMessages messages;
    ASSERT_TRUE(Create_Database("Holidays", "mdb", folder(), Password));
    EXPECT_EQ(messages.prompts(),
              QStringList({"Creating New Database At: " + file("Holidays.mdb"), "New Database Created!"}));
    for (const auto& m : messages.asked) {
        EXPECT_EQ(m.buttonOption, 64);
        EXPECT_EQ(m.caption, "CREATE DATABASE");
        EXPECT_EQ(m.promptAlignment, 0);
    }
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb"}));
    EXPECT_EQ(errorOf([&] { open("Holidays.mdb"); }), 0);  // nothing of it stays open
}

TEST_F(CreateDatabase, ANameWithDotsMakesThatFile)
{
    // The extension is added to the whole name, so " 2004" after the dot... is kept as part of the
    // name and not replaced as an old extension.
    makeAlbum("My.Trip 2004");
    EXPECT_EQ(filesHere(), QStringList({"My.Trip 2004.mdb"}));
    dao::Database db = open("My.Trip 2004.mdb");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property").toInt(), 73);
}

TEST_F(CreateDatabase, AnExistingFileIsNeverReplaced)
{
    QFile existing(file("Holidays.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Any file of that name blocks creation, not just an album; its bytes are compared afterwards
    // to show it was not touched.
    existing.write("keep me");
    existing.close();
    ScriptedMessages messages;
    EXPECT_FALSE(Create_Database("Holidays", "mdb", folder(), Password));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(bytesOf("Holidays.mdb"), "keep me");
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb"}));
}

TEST_F(CreateDatabase, NamesThatAreNotPlainAreRefusedBeforeAnything)
{
    ScriptedMessages messages;
    // Separators of both kinds, relative folders, wildcards, an empty name, a control character
    // and a drive colon are all refused before the first message appears.
    for (const char* name : {"a\\b", "a/b", "..", ".", "../Holidays", "Hol*", "Hol?", "", "tab\there", "c:Holidays"})
        EXPECT_FALSE(Create_Database(name, "mdb", folder(), Password)) << name;
    EXPECT_FALSE(Create_Database("Holidays", "m/db", folder(), Password));
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(filesHere().isEmpty());
}

TEST_F(CreateDatabase, AFailureLeavesNoHalfBuiltAlbum)
{
    ScriptedMessages messages;
    EXPECT_FALSE(Create_Database("Holidays", "mdb", file("no-such-folder"), Password));
    // The folder is checked no earlier than the first announcement, so that message is seen and
    // "New Database Created!" is not.
    EXPECT_EQ(messages.prompts(), QStringList({"Creating New Database At: " + file("no-such-folder/Holidays.mdb")}));
    EXPECT_TRUE(filesHere().isEmpty());
}

TEST_F(CreateDatabase, ATableMakerRunTwiceFails)
{
    makeAlbum("Holidays");
    ScriptedMessages messages;
    EXPECT_FALSE(Make_Table_WriteUp(folder(), "Holidays.mdb", Password));
    EXPECT_FALSE(Make_Table_Application_Property(folder(), "Holidays.mdb", Password));
    dao::Database db = open("Holidays.mdb");
    // The failed second runs must not add rows either: the 73 properties and the one WriteUp row
    // are those from the album's creation.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Application_Property").toInt(), 73);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM WriteUp").toInt(), 1);
}

TEST_F(CreateDatabase, IsRefusedWhileATransactionIsPending)
{
    makeAlbum("Holidays");
    dao::Database other = open("Holidays.mdb");
    dao::DefaultWorkspace().BeginTrans();
    ScriptedMessages messages;
    EXPECT_FALSE(Create_Database("Summer", "mdb", folder(), Password));
    // Ended before the check, so the shared workspace is free again for later tests.
    dao::DefaultWorkspace().Rollback();
    EXPECT_EQ(filesHere(), QStringList({"Holidays.mdb"}));
}
