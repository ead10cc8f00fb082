#pragma once

// Decisions of the password and security windows, kept apart from the windows so that they can
// be checked from tables: the change dialog's check order and its four uses, the start-up option
// and the album requirement steps, and the stored form of a new password.

#include <exception>

#include <QString>

namespace security {

// Results of the change dialog's checks, in the order they are made; the code of the first
// check that fails decides the message.
enum class PasswordCheck { Accepted = 0, Mismatch = 32000, TooLong = 32001, IncorrectPassword = 32002 };

constexpr int MaxPasswordLength = 50;

PasswordCheck Validate_Password_Change(const QString& typedOld, const QString& storedOld, const QString& newPassword,
                                       const QString& confirmation);
// "Incorrect Password." and the others; "" for Accepted.
QString passwordCheckMessage(PasswordCheck check);

// "ERROR #" + number + ": " + description for an error nobody expected on the way.
QString unexpectedErrorMessage(const std::exception& error);

// The stored value of a new password: the hash, or "" for the empty password, so that an empty
// password reads as "no password" everywhere (start-up check, owner fallback, this window).
QString Stored_Password_Value(const QString& newPassword);

// The passwords the change dialog changes, and what it shows for each.
enum class PasswordUse { Application, AlbumOwner, AlbumView, AlbumModify };

struct PasswordUseTexts {
    const char* oldLabel;
    const char* newLabel;
    const char* confirmLabel;
    const char* note;
    const char* logoCaption;
    const char* propertyName;  // the row the new value is stored in
};
const PasswordUseTexts& passwordUseTexts(PasswordUse use);

// What a click on a start-up option or a requirement box does.
enum class OptionStep {
    Nothing,         // the choice is what is stored
    NeedsPassword,   // switching on needs a password to be set first: say so, put the choice back
    AskPassword,     // ask the authorising password, then store
};

// `chosenOn`: "Password required" is selected. The start-up check is "true" in any letter case.
OptionStep startupOptionStep(bool chosenOn, const QString& storedCheck, const QString& storedPassword);

// `boxTicked`: the box's new state. Without an owner's password nothing can be changed here.
OptionStep requirementStep(bool boxTicked, bool storedFlag, const QString& storedOwnerPassword);

// Whether the view or modify password may be changed: only once the album has an owner's password.
bool albumPasswordChangeAllowed(PasswordUse use, const QString& storedOwnerPassword);

}  // namespace security
