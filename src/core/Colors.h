#pragma once

// The colour schemes of windows and the read-only page summaries. Scheme 1 (the screen look)
// paints in `glngFore_Color` on `glngBack_Color`, scheme 0 (the print look) black on white; both
// reach the window, its caption labels, check and option buttons, frames and rich text boxes,
// never text boxes, combo boxes or data labels, which keep their record-mode colours.

#include <functional>

#include <QString>

class QTextEdit;
class QWidget;

namespace colorscheme {
constexpr short Print = 0, Screen = 1;
}

// Paints until a control fails; the failure reaches the caller, earlier controls keep their colours.
void Apply_Color_Scheme(QWidget* frm, short intScheme);
void Set_Form_Colors_MDI(QWidget* frm);    // scheme 1
void Set_Form_Colors_White(QWidget* frm);  // scheme 0

// The opposite plain colour of red, green and blue (each 0 to 255); 0 for components out of range.
qint32 Inverse_Color(short intRed, short intGreen, short intBlue);

// A random colour, each part 0 to 255. `draw` gives numbers in [0, 1); by default the
// generator seeded from the clock.
bool Random_Color(short& intRed, short& intGreen, short& intBlue);
bool Random_Color(short& intRed, short& intGreen, short& intBlue, const std::function<double()>& draw);

// Writes a page's or picture's summary: the title line (set in the title size, bold and
// underlined), "Date: " and the date then a blank line when there is a date, then the remarks.
bool Show_Rich_Details(QTextEdit* rtfBox, const QString& strTitle, const QString& strDate,
                       const QString& strRemarks, short intTitleSize);
