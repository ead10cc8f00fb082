/*
 * Paints windows in one of two colour schemes, computes single colours and writes formatted page
 * summaries. The two Set_Form_Colors functions only choose a scheme; Apply_Color_Scheme does the
 * painting, taking the screen colours from globals at the time of the call, so a later change of
 * those globals needs another call. The clock-seeded Random_Color supplies a generator to the
 * overload that does the work, which lets a caller pass its own number source instead.
 */
#include "core/Colors.h"

#include <cmath>
#include <random>

#include <QDateTime>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include "core/FormControls.h"
#include "core/LogFailure.h"
#include "core/moduleConstants.h"
#include "platform/ui/OleColor.h"

void Apply_Color_Scheme(QWidget* frm, short intScheme)
{
    // Any scheme value other than Print gets the screen colours.
    const qint32 fore = intScheme == colorscheme::Print ? 0 : glngFore_Color;
    const qint32 back = intScheme == colorscheme::Print ? 0xFFFFFF : glngBack_Color;

    setForeColor(frm, fore);
    setBackColor(frm, back);
    for (QWidget* c : formControls(frm)) {
        switch (controlKind(c)) {
        case ControlKind::Label:
            // A label that is not a caption is skipped entirely, so its record-mode colours
            // survive.
            if (isCaptionLabel(c)) {
                setForeColor(c, fore);
                setBackStyle(c, 0);
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            setBackColor(c, back);
            setForeColor(c, fore);
            break;
        case ControlKind::Frame:
            setForeColor(c, fore);
            setBackColor(c, back);
            break;
        // Only the background is set, since the text carries its own character formats.
        case ControlKind::RichTextBox:
            setBackColor(c, back);
            break;
        default:
            break;
        }
    }
}

void Set_Form_Colors_MDI(QWidget* frm)
{
    Apply_Color_Scheme(frm, colorscheme::Screen);
}

void Set_Form_Colors_White(QWidget* frm)
{
    Apply_Color_Scheme(frm, colorscheme::Print);
}

qint32 Inverse_Color(short intRed, short intGreen, short intBlue)
{
    // The 0 returned for a bad part equals the inverse of white, so the result alone does not
    // reveal an error. A valid example: 255, 0, 100 gives 0, 255, 155.
    for (short part : {intRed, intGreen, intBlue})
        if (part < 0 || part > 255)
            return 0;
    return olecolor::rgb(255 - intRed, 255 - intGreen, 255 - intBlue);
}

bool Random_Color(short& intRed, short& intGreen, short& intBlue, const std::function<double()>& draw)
{
    try {
        // Each part is r x 255 rounded halves to even, so 0 and 255 can both come out.
        for (short* part : {&intRed, &intGreen, &intBlue})
            *part = short(std::nearbyint(draw() * 255.0));
        return true;
    } catch (...) {
        Log_Failure("Random_Color", std::current_exception());
        return false;
    }
}

bool Random_Color(short& intRed, short& intGreen, short& intBlue)
{
    // Static, so the seed is taken once and later calls continue the sequence; reseeding each time
    // would repeat a colour within the same millisecond.
    static std::mt19937 generator(unsigned(QDateTime::currentMSecsSinceEpoch()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return Random_Color(intRed, intGreen, intBlue, [&] { return unit(generator); });
}

bool Show_Rich_Details(QTextEdit* rtfBox, const QString& strTitle, const QString& strDate,
                       const QString& strRemarks, short intTitleSize)
{
    try {
        if (!rtfBox)
            return false;
        QString text;
        if (!strTitle.isEmpty())
            text = strTitle + '\n';
        // Measured before the date is added, so the format covers the title and its line break.
        // Without a title the span is 0 and no text is formatted.
        const int titleSpan = int(text.size());
        if (!strDate.isEmpty())
            text += QStringLiteral("Date: ") + strDate + QStringLiteral("\n\n");
        QString remarks = strRemarks;
        // Pairs are replaced first; otherwise each "\r\n" would become two line breaks.
        remarks.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        text += remarks;
        rtfBox->setPlainText(text);

        // The title line stands out from the date line and the remarks.
        QTextCursor cursor(rtfBox->document());
        cursor.setPosition(0);
        cursor.setPosition(titleSpan, QTextCursor::KeepAnchor);
        QTextCharFormat title;
        title.setFontPointSize(intTitleSize);
        title.setFontWeight(QFont::Bold);
        title.setFontUnderline(true);
        cursor.mergeCharFormat(title);
        return true;
    } catch (...) {
        Log_Failure("Show_Rich_Details", std::current_exception());
        return false;
    }
}
