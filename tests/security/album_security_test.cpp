/*
 * Drives the album's security window with simulated clicks and checks each result in three places:
 * the check box on screen, the session's settings and the property stored in the album database. A
 * test first brings session and database to the state it needs, then builds the window, arms an
 * answer for any modal dialog and clicks. Together the tests show that the owner's password must
 * exist first and then authorises the other changes.
 */
#include <QCheckBox>
#include <QLabel>

#include "security/SecurityFixture.h"
#include "security/frmSecuritySettingsAlbum.h"

using namespace security;

namespace {

// Made on first use: test_main lowers the hash cost only once statics are made.
const QString& ownerHash()
{
    // The hash is kept after the first call, so session and database receive the same string from
    // setOwner.
    static const QString hash = Hash_Password("own");
    return hash;
}
// Compared word for word with the message shown, so a change of wording in the window must be
// repeated here.
const QString OwnerFirst = "This album has no owner's password yet. Please set the Album Owner's Password first: "
                           "every other security option of the album needs it.";

class AlbumSecurity : public SecurityTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: openAlbum creates the album through the workspace that
        // it assigns.
        SecurityTest::SetUp();
        openAlbum();
    }

    void setOwner()
    {
        // Session and database are both written, because the tests compare the two and a value in
        // only one of them would start them out of step.
        session->Settings().albumOwnerPWD = ownerHash();
        ASSERT_TRUE(Set_Application_Property("AlbumOwnerPWD", ownerHash(), album()));
    }
};

}  // namespace

TEST_F(AlbumSecurity, OpensAsksNothingAndShowsTheStoredFlags)
{
    // The two flags differ so that boxes wired to the wrong setting would show up. They are set
    // before the window is built, which reads them from the session.
    session->Settings().albumRequiresReadPWD = false;
    session->Settings().albumRequiresWritePWD = true;
    frmSecuritySettingsAlbum w(*session);
    w.show();
    EXPECT_EQ(w.windowTitle(), "SECURITY FOR 'Trip' ");
    EXPECT_FALSE(w.CheckRequireAuth_Read->isChecked());
    EXPECT_TRUE(w.CheckRequireAuth_Write->isChecked());
    EXPECT_EQ(w.Lbl_Note->height(), 2 * w.Lbl_AlbumReadSecurity->height());
    EXPECT_EQ(QApplication::activeModalWidget(), &w);  // no prompt over it
}

TEST_F(AlbumSecurity, WithoutAnOwnersPasswordOnlyTheOwnersPasswordCanBeSet)
{
    ScriptedMessages boxes;
    frmSecuritySettingsAlbum w(*session);
    w.show();
    QTest::mouseClick(w.CheckRequireAuth_Read, Qt::LeftButton);
    QTest::mouseClick(w.CheckRequireAuth_Write, Qt::LeftButton);
    QTest::mouseClick(w.CmdChangeAlbumReadPWD, Qt::LeftButton);
    QTest::mouseClick(w.CmdChangeAlbumWritePWD, Qt::LeftButton);
    // Four clicks give four messages, one for each refused control, and the checks below confirm
    // that neither box stayed ticked and nothing was stored.
    EXPECT_EQ(boxes.prompts(), QStringList({OwnerFirst, OwnerFirst, OwnerFirst, OwnerFirst}));
    EXPECT_FALSE(w.CheckRequireAuth_Read->isChecked());
    EXPECT_FALSE(w.CheckRequireAuth_Write->isChecked());
    EXPECT_EQ(stored(album(), "AlbumRequiresReadPWD"), "False");
    EXPECT_EQ(stored(album(), "AlbumReadPWD"), "");

    // The empty owner's password authorises setting the first one.
    QString caption;
    // The answer has to be armed before the click, because the click does not return until the
    // modal dialog has closed.
    answerChange("", "own", "own", &caption);
    QTest::mouseClick(w.cmdChangeAlbumOwnerPWD, Qt::LeftButton);
    EXPECT_EQ(caption, "Change Album Owner's Pwd");
    EXPECT_TRUE(Password_Matches("own", stored(album(), "AlbumOwnerPWD")));
    EXPECT_EQ(session->Settings().albumOwnerPWD, stored(album(), "AlbumOwnerPWD"));
}

TEST_F(AlbumSecurity, ARequirementNeedsTheOwnersPasswordAndACancelledPromptPutsTheBoxBack)
{
    setOwner();
    ScriptedMessages boxes;
    frmSecuritySettingsAlbum w(*session);
    w.show();
    QString caption;
    // Both wrong entries leave the prompt open, so the helper ends by pressing Cancel. The box,
    // the session and the stored value must then all be as before the click.
    answerLogin({"bad", "worse"}, &caption);  // wrong twice, then Cancel
    QTest::mouseClick(w.CheckRequireAuth_Read, Qt::LeftButton);
    EXPECT_EQ(caption, "ALBUM OWNER PASSWORD");
    EXPECT_FALSE(w.CheckRequireAuth_Read->isChecked());
    EXPECT_FALSE(session->Settings().albumRequiresReadPWD);
    EXPECT_EQ(stored(album(), "AlbumRequiresReadPWD"), "False");

    answerLogin({"own"});
    QTest::mouseClick(w.CheckRequireAuth_Read, Qt::LeftButton);
    EXPECT_TRUE(w.CheckRequireAuth_Read->isChecked());
    EXPECT_TRUE(session->Settings().albumRequiresReadPWD);
    EXPECT_EQ(stored(album(), "AlbumRequiresReadPWD"), "True");

    // Lifting a requirement asks for the owner's password just as setting it does.
    answerLogin({"own"});
    QTest::mouseClick(w.CheckRequireAuth_Read, Qt::LeftButton);
    EXPECT_FALSE(session->Settings().albumRequiresReadPWD);
    EXPECT_EQ(stored(album(), "AlbumRequiresReadPWD"), "False");
}

TEST_F(AlbumSecurity, ViewAndModifyPasswordsAreAuthorisedByTheOwnerNeverByTheirOldValue)
{
    setOwner();
    // A view password is put in place so that entering its correct old value can be shown to give
    // no right to change it.
    session->Settings().albumReadPWD = Hash_Password("oldview");
    ASSERT_TRUE(Set_Application_Property("AlbumReadPWD", session->Settings().albumReadPWD, album()));
    ScriptedMessages boxes;
    frmSecuritySettingsAlbum w(*session);
    w.show();
    const QString before = session->Settings().albumReadPWD;
    // The first entry is checked against the owner's password, so "oldview" is refused. The dialog
    // stays open and the helper leaves it with Exit.
    answerChange("oldview", "v2", "v2");
    QTest::mouseClick(w.CmdChangeAlbumReadPWD, Qt::LeftButton);
    EXPECT_EQ(session->Settings().albumReadPWD, before);

    QString caption;
    answerChange("own", "v2", "v2", &caption);
    QTest::mouseClick(w.CmdChangeAlbumReadPWD, Qt::LeftButton);
    EXPECT_EQ(caption, "Change View Password");
    answerChange("own", "m2", "m2", &caption);
    QTest::mouseClick(w.CmdChangeAlbumWritePWD, Qt::LeftButton);
    EXPECT_EQ(caption, "Change Modify Password");
    // The first message belongs to the refused attempt with the old view password, the other two
    // to the changes authorised by the owner.
    EXPECT_EQ(boxes.prompts(), QStringList({"Incorrect Password.", "Password changed successfully.",
                                            "Password changed successfully."}));
    EXPECT_TRUE(Password_Matches("v2", stored(album(), "AlbumReadPWD")));
    EXPECT_TRUE(Password_Matches("m2", stored(album(), "AlbumWritePWD")));
    EXPECT_EQ(session->Settings().albumReadPWD, stored(album(), "AlbumReadPWD"));
    EXPECT_EQ(session->Settings().albumWritePWD, stored(album(), "AlbumWritePWD"));
}

TEST_F(AlbumSecurity, ARequirementThatCannotBeStoredIsReportedAndTheBoxGoesBack)
{
    setOwner();
    // With its row gone the setting has nowhere to be stored, which makes the store step fail
    // after the owner's password has been accepted.
    album().Execute("DELETE FROM application_property WHERE property_name = 'AlbumRequiresWritePWD'");
    ScriptedMessages boxes;
    frmSecuritySettingsAlbum w(*session);
    w.show();
    answerLogin({"own"});
    QTest::mouseClick(w.CheckRequireAuth_Write, Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(),
              QStringList({"The setting could not be stored in the album. The album keeps its previous setting."}));
    // The box and the session must both fall back to the old value, or they would claim a
    // requirement that the album does not hold.
    EXPECT_FALSE(w.CheckRequireAuth_Write->isChecked());
    EXPECT_FALSE(session->Settings().albumRequiresWritePWD);
}
