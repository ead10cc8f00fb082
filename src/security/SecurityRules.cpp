/*
 * Holds the decisions and texts for changing passwords and the options they guard. The functions
 * work on values passed in and store nothing themselves; the caller acts on the returned step,
 * text or value. An empty stored password means that none is set, a convention that
 * Stored_Password_Value() and the option checks share.
 */
#include "security/SecurityRules.h"

#include <new>

#include "core/Passwords.h"
#include "platform/database/Dao.h"

namespace security {

PasswordCheck Validate_Password_Change(const QString& typedOld, const QString& storedOld, const QString& newPassword,
                                       const QString& confirmation)
{
    // The first failed test decides the message: a wrong old password hides the other faults, and
    // 51 characters with a different confirmation report TooLong. An empty new password passes
    // when its confirmation is empty too.
    if (!Password_Matches(typedOld, storedOld))
        return PasswordCheck::IncorrectPassword;
    if (newPassword.size() > MaxPasswordLength)
        return PasswordCheck::TooLong;
    if (newPassword != confirmation)
        return PasswordCheck::Mismatch;
    return PasswordCheck::Accepted;
}

QString passwordCheckMessage(PasswordCheck check)
{
    switch (check) {
    case PasswordCheck::IncorrectPassword: return QStringLiteral("Incorrect Password.");
    case PasswordCheck::TooLong: return QStringLiteral("The password must be 50 characters or less.");
    case PasswordCheck::Mismatch: return QStringLiteral("The confirmed password does not match the new password.");
    case PasswordCheck::Accepted: break;
    }
    return {};
}

QString unexpectedErrorMessage(const std::exception& error)
{
    int number = 5;  // invalid procedure call
    QString description = QString::fromLocal8Bit(error.what());
    // The pointer form of dynamic_cast gives null on a mismatch, so other exceptions keep the
    // general number and their what() text.
    if (const auto* db = dynamic_cast<const dao::Error*>(&error)) {
        number = db->number();
        description = db->text();
    } else if (dynamic_cast<const std::bad_alloc*>(&error)) {
        number = 7;
        description = QStringLiteral("Out of memory");
    }
    // The description goes in last, so a percent mark followed by a digit inside it is not taken
    // for a placeholder.
    return QStringLiteral("ERROR #%1: %2").arg(number).arg(description);
}

QString Stored_Password_Value(const QString& newPassword)
{
    // Hashing an empty password could give a non-empty value, and the isEmpty() tests below would
    // then take it for a password that is set.
    return newPassword.isEmpty() ? QString() : Hash_Password(newPassword);
}

const PasswordUseTexts& passwordUseTexts(PasswordUse use)
{
    // Rows are picked by the numeric value of PasswordUse, so their order must match the
    // enumerators and a new one needs its row here.
    static const PasswordUseTexts texts[] = {
        {"Current Password: ", "New Passowrd: ", "Confirm Password: ",
         "Note: This password is used when Vorlique is started.", "Change Vorlique Password", "Client_Password"},
        {"Current Album Owner's Pwd.: ", "New Album Owner's Pwd.: ", "Confirm Password: ",
         "Note: This password is for setting this album's secutriy options.", "Change Album Owner's Pwd",
         "AlbumOwnerPWD"},
        {"Album Owner's Password: ", "New View password: ", "Confirm View Password: ",
         "Note: This password is used to open the album as read-only.", "Change View Password", "AlbumReadPWD"},
        {"Album Owner's Password: ", "New Modify password: ", "Confirm Modify Password: ",
         "Note: This password is used to modify the album.", "Change Modify Password", "AlbumWritePWD"},
    };
    return texts[static_cast<int>(use)];
}

OptionStep startupOptionStep(bool chosenOn, const QString& storedCheck, const QString& storedPassword)
{
    // The stored option is text: "True" in any letter case counts as on, anything else, even
    // empty, as off.
    if ((storedCheck.toLower() == QLatin1String("true")) == chosenOn)
        return OptionStep::Nothing;
    // Only switching on needs a stored password; switching off goes straight to AskPassword.
    if (chosenOn && storedPassword.isEmpty())
        return OptionStep::NeedsPassword;
    return OptionStep::AskPassword;
}

OptionStep requirementStep(bool boxTicked, bool storedFlag, const QString& storedOwnerPassword)
{
    if (boxTicked == storedFlag)
        return OptionStep::Nothing;
    // Here ticking and unticking alike need an owner password to ask for.
    if (storedOwnerPassword.isEmpty())
        return OptionStep::NeedsPassword;
    return OptionStep::AskPassword;
}

bool albumPasswordChangeAllowed(PasswordUse use, const QString& storedOwnerPassword)
{
    // The owner's password is exempt because otherwise the first one could never be set; the view
    // and modify passwords depend on it.
    return use == PasswordUse::AlbumOwner || use == PasswordUse::Application || !storedOwnerPassword.isEmpty();
}

}  // namespace security
