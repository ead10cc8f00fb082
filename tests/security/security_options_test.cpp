/*
 * Exercises the security options form through mouse clicks and scripted answers, then lays out its
 * controls as plain rectangles. A setting lives in three places that must agree after each step:
 * the property table in gdbMain, the global mirror, and what the form shows. The tests therefore
 * prepare table and mirror together, create the form, click, and compare. Two tests delete the
 * property row first to see what remains after a failed save.
 */
#include <optional>

#include <QRadioButton>

#include "security/SecurityFixture.h"
#include "security/frmSecuritySettings.h"

using namespace security;

namespace {

// Made on first use: test_main lowers the hash cost only once statics are made.
const QString& storedHash()
{
    // A single hash serves the whole run, so a later comparison with storedHash() sees the
    // identical string.
    static const QString hash = Hash_Password("p4ss");
    return hash;
}

struct OptionCase {
    const char* name;
    const char* storedCheck;
    bool passwordSet;
    int clicked;                        // Option1 element clicked
    // The table writes std::nullopt for the outer none, while std::optional<QString>() gives a
    // filled outer value with an empty inner one, which is Cancel.
    std::optional<std::optional<QString>> entry;  // none: no input box; inner none: Cancel
    QStringList messages;
    const char* storedAfter;
    int selectedAfter;
};

class StartupOption : public SecurityTest, public ::testing::WithParamInterface<OptionCase> {};

}  // namespace

// Runs one click per case. Table and mirror are set before the form exists, and the answer is
// scripted before the click that brings up the input box.
TEST_P(StartupOption, IsChangedOnlyWithTheApplicationPassword)
{
    const OptionCase& c = GetParam();
    gstrClient_Check_Password = c.storedCheck;
    ASSERT_TRUE(Set_Application_Property("Client_Check_Password", gstrClient_Check_Password, gdbMain));
    gstrClient_Password = c.passwordSet ? storedHash() : QString();
    ASSERT_TRUE(Set_Application_Property("Client_Password", gstrClient_Password, gdbMain));

    // Declared before the form, so it is already recording when the form is made and outlives it.
    ScriptedMessages boxes;
    frmSecuritySettings w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "VORLIQUE SECURITY OPTIONS");
    // Element 0 stands for on and element 1 for off, and capitals do not matter: "TRUE" becomes
    // "true" and selects 0, "false" selects 1.
    EXPECT_TRUE(w.Option1[QString(c.storedCheck).toLower() == "true" ? 0 : 1]->isChecked());
    QString caption, prompt;
    if (c.entry)
        answerInput(*c.entry, &caption, &prompt);
    QTest::mouseClick(w.Option1[c.clicked], Qt::LeftButton);
    w.Refresh_Security_Options();  // what the activation after the boxes does

    if (c.entry) {
        EXPECT_EQ(caption, "CHANGE AUTHENTICATION OPTION");
        EXPECT_EQ(prompt, "Please enter the password ");
    }
    // The whole list is compared, so an extra box fails the case just as a missing one does.
    EXPECT_EQ(boxes.prompts(), c.messages);
    EXPECT_EQ(stored(gdbMain, "Client_Check_Password"), c.storedAfter);
    EXPECT_EQ(gstrClient_Check_Password, c.storedAfter);
    EXPECT_TRUE(w.Option1[c.selectedAfter]->isChecked());
    EXPECT_EQ(sharedInput().ReturnValue(), "");  // the typed password is not kept
}

// The cases where the option changes store lower case, so "TRUE" switched off becomes "false",
// while clicking the option already in force leaves "TRUE" as it was. "P4SS" differs from the
// password only in case and is refused. Without a password, an empty entry can switch the check
// off, but switching it on ends in a message with no input box.
INSTANTIATE_TEST_SUITE_P(Cases, StartupOption, ::testing::Values(
    OptionCase{"the_stored_option_asks_nothing", "false", true, 1, std::nullopt, {}, "false", 1},
    OptionCase{"capitals_count_as_true", "TRUE", true, 0, std::nullopt, {}, "TRUE", 0},
    OptionCase{"switched_on", "false", true, 0, std::optional<QString>("p4ss"), {"Option changed successfully."}, "true", 0},
    OptionCase{"switched_off", "TRUE", true, 1, std::optional<QString>("p4ss"), {"Option changed successfully."}, "false", 1},
    OptionCase{"wrong_password", "true", true, 1, std::optional<QString>("P4SS"), {"Incorrect Password."}, "true", 0},
    OptionCase{"cancelled", "true", true, 1, std::optional<QString>(), {}, "true", 0},
    OptionCase{"off_with_no_password_by_an_empty_entry", "true", false, 1, std::optional<QString>(""),
               {"Option changed successfully."}, "false", 1},
    OptionCase{"never_on_without_a_password", "false", false, 0, std::nullopt,
               {"There is no Vorlique password yet. Please set one first with \"Change Password\"."}, "false", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecurityTest, AChangedPasswordIsStoredAndTheNextOptionChangeNeedsIt)
{
    ScriptedMessages boxes;
    frmSecuritySettings w;
    w.show();
    QString caption;
    answerChange("", "n3w", "n3w", &caption);
    QTest::mouseClick(w.cmdChangePassword, Qt::LeftButton);
    EXPECT_EQ(caption, "Change Vorlique Password");
    // The table holds a hash, so the new password is checked against it instead of being compared
    // as text.
    EXPECT_TRUE(Password_Matches("n3w", stored(gdbMain, "Client_Password")));
    EXPECT_EQ(gstrClient_Password, stored(gdbMain, "Client_Password"));
    EXPECT_EQ(w.mstrClientPassword, gstrClient_Password);

    // The empty entry must now fail, and the same click with the new password must succeed; the
    // message list below proves both in order.
    answerInput(QString(""));
    QTest::mouseClick(w.Option1[0], Qt::LeftButton);
    answerInput(QString("n3w"));
    QTest::mouseClick(w.Option1[0], Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(), QStringList({"Password changed successfully.", "Incorrect Password.",
                                            "Option changed successfully."}));
    EXPECT_EQ(stored(gdbMain, "Client_Check_Password"), "true");
}

TEST_F(SecurityTest, AnOptionThatCannotBeStoredIsReportedAndTheMirrorKeepsTheOldValue)
{
    gstrClient_Password = storedHash();
    ASSERT_TRUE(Set_Application_Property("Client_Password", storedHash(), gdbMain));
    // Deleting the row is what makes the save fail.
    gdbMain.Execute("DELETE FROM application_property WHERE property_name = 'Client_Check_Password'");
    ScriptedMessages boxes;
    frmSecuritySettings w;
    w.show();
    // The right password is given, so the failure comes from storing and not from the password
    // check.
    answerInput(QString("p4ss"));
    QTest::mouseClick(w.Option1[0], Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(), QStringList({"The option could not be stored. The previous option is still in force."}));
    EXPECT_EQ(gstrClient_Check_Password.toLower(), "false");
    EXPECT_TRUE(w.Option1[1]->isChecked());
}

TEST_F(SecurityTest, APasswordThatCannotBeStoredKeepsTheOldOneAndItsMirror)
{
    gstrClient_Password = storedHash();
    ASSERT_TRUE(Set_Application_Property("Client_Password", storedHash(), gdbMain));
    // The hash stays in the mirror while its row goes, so the old password can still be confirmed
    // and only the save fails.
    gdbMain.Execute("DELETE FROM application_property WHERE property_name = 'Client_Password'");
    ScriptedMessages boxes;
    frmSecuritySettings w;
    w.show();
    answerChange("p4ss", "other", "other");
    QTest::mouseClick(w.cmdChangePassword, Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(), QStringList({"The new password could not be stored. The old password is still in force."}));
    EXPECT_EQ(gstrClient_Password, storedHash());
}

TEST(SecurityOptionsLayout, KeepsEveryControlInsideItsFrameAndExitUnderIt)
{
    // The strip on the left is 320 wide and the margin 150, so the frame runs from 470 to 5080 -
    // 150 = 4930.
    const QSize scale(5080, 3880);
    const auto l = arrangeSecurityOptions(scale, QRect(0, 0, 320, 3880), {3800, 255}, {1815, 375}, {1095, 375});
    EXPECT_EQ(l.frame.left(), 320 + 150);
    // Left plus width is used because QRect::right() is one less than the true edge.
    EXPECT_EQ(l.frame.left() + l.frame.width(), scale.width() - 150);
    // The controls are placed relative to the frame, so their bounds start at 0,0; the frame and
    // the exit button use the form's coordinates.
    const QRect inner(0, 0, l.frame.width(), l.frame.height());
    for (const QRect& r : {l.lblCheckPassword, l.option0, l.option1, l.cmdChangePassword, l.lblChangePassword})
        EXPECT_TRUE(inner.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_LT(l.option1.bottom(), l.line1Y);
    EXPECT_LT(l.line2Y, l.cmdChangePassword.top());
    EXPECT_EQ(l.cmdExit.left() + l.cmdExit.width(), l.frame.left() + l.frame.width());
    EXPECT_EQ(l.cmdExit.top(), l.frame.top() + l.frame.height() + 100);
    EXPECT_LE(l.cmdExit.top() + l.cmdExit.height(), scale.height());
}
