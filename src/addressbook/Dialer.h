#pragma once

// `Module_TAPI`: the telephone dialler of the address book. `Pick_Number_To_Dial` finds the
// numbers in a phone text and lets the user pick one from the main window's "&Phone Numbers"
// popup when there are several; `Dial_Number` confirms and hands the call to the telephone
// service.

#include <QString>
#include <QStringList>

class MDI_Project;

namespace addressbook {

// Every run of 4 or more digits of the text, in order (repeats included).
QStringList Dial_Candidates(const QString& phone);

// The number to dial: the area code's digits (and a leading "+") followed by the picked
// candidate; "" when nothing is left or it is longer than a number can be.
QString Dial_Destination(const QString& areaCode, const QString& picked);

// The text after "Error dialing number : " for a call request's result.
QString Dial_Error_Text(long code);

}  // namespace addressbook

// The picked candidate, or "0" when there is none ("InCorrect Number" for a text of 3 or more
// characters without one). x and y: where the click was, in twips of the main window.
QString Pick_Number_To_Dial(MDI_Project& main, const QString& phone, int x, int y);

// Picks, confirms ("CALLING:  " and the name) and requests the call.
void Dial_Number(MDI_Project& main, const QString& phone, const QString& contactName, int x, int y,
                 const QString& areaCode);
