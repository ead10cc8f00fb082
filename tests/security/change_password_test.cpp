/*
 * Tests a password change at two levels: the rule that picks the first failing check, and the
 * dialog that applies it. The dialog tests mostly go through one helper, which arms the typing,
 * runs the modal dialog with a store callback and returns everything observed as a record. Tables
 * of cases feed both levels, and separate tests cover the texts, the empty password, leaving
 * without a change, a failing store and the entry boxes.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Passwords.h"
#include "security/SecurityFixture.h"
#include "security/SecurityRules.h"
#include "security/frmChangePWD.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"

using namespace security;

namespace {

// What one showing of the change dialog did.
struct DialogRun {
    bool changed = false;
    std::vector<MessageRequest> messages;
    QStringList labels;           // old, new, confirm, note, as the dialog showed them
    bool openAfterSubmit = false;  // the dialog stayed open after the first Submit
    // Being optional, it tells a store step that never ran from one that was given an empty
    // password.
    std::optional<QString> stored;  // what the store step was given
};

// Applies only while the dialog is still open after Submit; a successful change closes it by
// itself.
enum class Then { Nothing, Exit, Esc };

// Shows the dialog for `use`, types the three entries, presses Submit, then Exit or Esc when the
// dialog is still open.
DialogRun change(PasswordUse use, const QString& storedOld, const QString& old, const QString& typedNew,
               const QString& confirm, Then then = Then::Exit, bool storeWorks = true)
{
    DialogRun out;
    ScriptedMessages boxes;
    // Arming comes first because Change_Password blocks until the dialog closes. Capturing by
    // reference works since the locals outlive that call.
    onNextModal([&](QWidget* w) {
        auto* d = qobject_cast<frmChangePWD*>(w);
        ASSERT_NE(d, nullptr);
        // Six texts are collected, the window title and logo caption after the four labels, in the
        // order used by the table of expected texts further down.
        out.labels = {d->Label_OldPWD->text(), d->Label_NewPWD->text(), d->Label_ConfirmPWD->text(),
                      d->Label_Note->text(), d->windowTitle(), d->mstrPicLogoCaption};
        QTest::keyClicks(d->Txt_OldPWD, old);
        QTest::keyClicks(d->Txt_NewPWD, typedNew);
        QTest::keyClicks(d->Txt_ConfirmPWD, confirm);
        QTest::mouseClick(d->cmdChangePassword, Qt::LeftButton);
        // Read before Exit or Esc is sent, since afterwards the dialog would be closed in either
        // case.
        out.openAfterSubmit = d->isVisible();
        if (d->isVisible() && then == Then::Exit)
            QTest::mouseClick(d->cmdExit, Qt::LeftButton);
        else if (d->isVisible() && then == Then::Esc)
            QTest::keyClick(d, Qt::Key_Escape);
    });
    // The callback stands in for the database: it records the value it is given, and its result
    // decides whether the change counts as stored.
    out.changed = Change_Password(use, storedOld, [&](const QString& value) {
        out.stored = value;
        return storeWorks;
    });
    out.messages = boxes.asked;
    return out;
}

// Made on first use: test_main lowers the hash cost only once statics are made.
const QString& ownerHash()
{
    static const QString hash = Hash_Password("own3r");
    return hash;
}

}  // namespace

// ---- The check order ---------------------------------------------------------------------------

struct CheckCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique within the list.
    const char* name;
    QString old, typedNew, confirm;
    PasswordCheck expected;
};

class CheckOrder : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckOrder, TheFirstFailingCheckDecides)
{
    const CheckCase& c = GetParam();
    // The old password is passed as typed and compared with a stored hash, while the new one and
    // its confirmation are compared as plain text.
    EXPECT_EQ(Validate_Password_Change(c.old, ownerHash(), c.typedNew, c.confirm), c.expected);
}

// The early cases break several rules at once, so the expected result reveals the order: old
// password, then length, then confirmation. The first has a wrong old password, 51 characters and
// a mismatch, yet reports only the old password. Lengths of 51 and 50 mark both sides of the
// limit.
INSTANTIATE_TEST_SUITE_P(Cases, CheckOrder, ::testing::Values(
    CheckCase{"wrong_old_before_everything", "own3", QString(51, 'x'), "y", PasswordCheck::IncorrectPassword},
    CheckCase{"wrong_old_and_mismatch", "nope", "abc", "abd", PasswordCheck::IncorrectPassword},
    CheckCase{"too_long_before_mismatch", "own3r", QString(51, 'x'), "y", PasswordCheck::TooLong},
    CheckCase{"fifty_is_fine", "own3r", QString(50, 'x'), QString(50, 'x'), PasswordCheck::Accepted},
    CheckCase{"case_counts_in_the_confirmation", "own3r", "Secret", "secret", PasswordCheck::Mismatch},
    CheckCase{"case_counts_in_the_old_password", "OWN3R", "a", "a", PasswordCheck::IncorrectPassword},
    CheckCase{"empty_new_and_confirmation", "own3r", "", "", PasswordCheck::Accepted},
    CheckCase{"accepted", "own3r", "new one", "new one", PasswordCheck::Accepted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckOrder, CodesAndMessages)
{
    // The numeric values are fixed here as well as the names, so reordering the enumeration or
    // inserting a value must leave them unchanged.
    EXPECT_EQ(int(PasswordCheck::Mismatch), 32000);
    EXPECT_EQ(int(PasswordCheck::TooLong), 32001);
    EXPECT_EQ(int(PasswordCheck::IncorrectPassword), 32002);
    EXPECT_EQ(passwordCheckMessage(PasswordCheck::IncorrectPassword), "Incorrect Password.");
    EXPECT_EQ(passwordCheckMessage(PasswordCheck::TooLong), "The password must be 50 characters or less.");
    EXPECT_EQ(passwordCheckMessage(PasswordCheck::Mismatch), "The confirmed password does not match the new password.");
}

// ---- The dialog -----------------------------------------------------------------------------------

struct DialogCase {
    const char* name;
    QString old, typedNew, confirm;
    const char* message;  // the one message shown
    // In these cases 48 goes with a refusal and 64 with success; a failed store, tested
    // separately, uses 16.
    int buttonOption;
    bool changed;
};

class ChangeDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ChangeDialog, SubmitShowsTheMessageOfTheFirstFailingCheckOrStoresTheNewPassword)
{
    const DialogCase& c = GetParam();
    const DialogRun out = change(PasswordUse::AlbumView, ownerHash(), c.old, c.typedNew, c.confirm);
    // Exactly one message per Submit: a refusal stops at the first failing check. The size is
    // asserted because the lines below index the first element.
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].prompt, c.message);
    EXPECT_EQ(out.messages[0].buttonOption, c.buttonOption);
    EXPECT_EQ(out.messages[0].caption, "Change View Password");
    EXPECT_EQ(out.messages[0].promptAlignment, 0);
    EXPECT_TRUE(out.messages[0].makeASound);
    EXPECT_EQ(out.changed, c.changed);
    // A refused attempt keeps the dialog open for another try, and only an accepted one reaches
    // the store step.
    EXPECT_EQ(out.openAfterSubmit, !c.changed);
    EXPECT_EQ(out.stored.has_value(), c.changed);
    // An empty new password is left out because it is stored as an empty value rather than a hash;
    // a later test covers it.
    if (c.changed && !c.typedNew.isEmpty()) {
        EXPECT_TRUE(Password_Matches(c.typedNew, *out.stored));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeDialog, ::testing::Values(
    DialogCase{"wrong_old_and_mismatch", "nope", "abc", "abd", "Incorrect Password.", 48, false},
    DialogCase{"mismatch_in_case_only", "own3r", "Secret", "secret",
               "The confirmed password does not match the new password.", 48, false},
    DialogCase{"accepted", "own3r", "see me", "see me", "Password changed successfully.", 64, true},
    DialogCase{"empty_password_accepted", "own3r", "", "", "Password changed successfully.", 64, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeDialog, ShowsTheTextsOfEachUse)
{
    const struct {
        PasswordUse use;
        QStringList labels;
    } uses[] = {
        {PasswordUse::Application,
         {"Current Password: ", "New Passowrd: ", "Confirm Password: ",
          "Note: This password is used when Vorlique is started.", "CHANGE PASSWORD", "Change Vorlique Password"}},
        {PasswordUse::AlbumOwner,
         {"Current Album Owner's Pwd.: ", "New Album Owner's Pwd.: ", "Confirm Password: ",
          "Note: This password is for setting this album's secutriy options.", "CHANGE PASSWORD",
          "Change Album Owner's Pwd"}},
        {PasswordUse::AlbumModify,
         {"Album Owner's Password: ", "New Modify password: ", "Confirm Modify Password: ",
          "Note: This password is used to modify the album.", "CHANGE PASSWORD", "Change Modify Password"}},
    };
    // The old password "x" is wrong on purpose. The texts are read before Submit, so the refusal
    // doesn't affect them, and nothing gets changed.
    for (const auto& u : uses)
        EXPECT_EQ(change(u.use, ownerHash(), "x", "", "").labels, u.labels);
}

TEST(ChangeDialog, AnEmptyStoredPasswordIsMatchedByAnEmptyFirstBoxAndAnEmptyNewOneStaysEmpty)
{
    // With nothing stored yet, leaving the first box empty is the matching entry, which is how a
    // first password can be set.
    const DialogRun set = change(PasswordUse::AlbumOwner, QString(), "", "first", "first");
    EXPECT_TRUE(set.changed);
    ASSERT_TRUE(set.stored);
    // The value handed to the store step is already hashed, so callers save it as it is.
    EXPECT_TRUE(Is_Hashed_Password(*set.stored));
    EXPECT_TRUE(Password_Matches("first", *set.stored));

    // The empty password is stored as "no password", not as a hash of nothing.
    const DialogRun cleared = change(PasswordUse::AlbumOwner, *set.stored, "first", "", "");
    EXPECT_TRUE(cleared.changed);
    // This also proves that the store step ran: an optional without a value would not equal an
    // empty string.
    EXPECT_EQ(cleared.stored, QString());
}

TEST(ChangeDialog, ExitOrEscAfterARefusedAttemptStoresNothing)
{
    // Both ways of closing the dialog must give the same outcome.
    for (const Then then : {Then::Exit, Then::Esc}) {
        const DialogRun out = change(PasswordUse::Application, ownerHash(), "wrong", "a", "a", then);
        EXPECT_FALSE(out.changed);
        EXPECT_FALSE(out.stored.has_value());
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0].prompt, "Incorrect Password.");
    }
}

TEST(ChangeDialog, AFailedStoreIsReportedAndNeverCalledSuccess)
{
    // Old password and confirmation are right here, so the false returned by the store step is the
    // only thing that can fail.
    const DialogRun out = change(PasswordUse::Application, ownerHash(), "own3r", "b", "b", Then::Exit, false);
    EXPECT_FALSE(out.changed);
    // The dialog stays open after a failed store, and the helper then closes it with Exit.
    EXPECT_TRUE(out.openAfterSubmit);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].prompt, "The new password could not be stored. The old password is still in force.");
    EXPECT_EQ(out.messages[0].buttonOption, 16);
}

TEST(ChangeDialog, TheBoxesAreMaskedTakeFiftyCharactersAndAreEmptiedOnSuccess)
{
    // A successful submit shows a message, which has to be answered by script because no one is
    // there to close it.
    ScriptedMessages boxes;
    frmChangePWD d;
    // The dialog is used directly here, without Change_Password, so that its boxes can still be
    // read after it has closed.
    d.Prepare(PasswordUse::AlbumView, ownerHash());
    for (QLineEdit* box : {d.Txt_OldPWD, d.Txt_NewPWD, d.Txt_ConfirmPWD}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->maxLength(), 50);
    }
    d.show();
    QTest::keyClicks(d.Txt_OldPWD, "own3r");
    // Sixty characters are typed but the box keeps fifty, which then equal the fifty typed as
    // confirmation, so the change is accepted.
    QTest::keyClicks(d.Txt_NewPWD, QString(60, 'n'));
    QTest::keyClicks(d.Txt_ConfirmPWD, QString(50, 'n'));
    EXPECT_EQ(d.Txt_NewPWD->text().size(), 50);
    QTest::keyClick(d.Txt_ConfirmPWD, Qt::Key_Return);  // Enter submits
    EXPECT_TRUE(d.mblnPWDChangedSuccess);
    EXPECT_FALSE(d.isVisible());
    // The dialog object outlives its closing, so typed passwords would remain in the boxes if they
    // were not emptied.
    for (QLineEdit* box : {d.Txt_OldPWD, d.Txt_NewPWD, d.Txt_ConfirmPWD})
        EXPECT_TRUE(box->text().isEmpty());
}
