/*
 * Turns a stored phone text into a call. The text is split into digit runs, one run is picked, the
 * area code is put before it, and after a confirmation the request goes to the telephone service.
 * The text "0" stands for nothing picked and ends the path quietly, while an unusable number or a
 * refused request ends in a message.
 */
#include "addressbook/Dialer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/MsgBox.h"
#include "core/Sound.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/Telephony.h"
#include "platform/ui/Twips.h"

namespace addressbook {

// Any character that is not a digit ends a run, and runs under four digits are dropped:
// "212-5551234 x77" gives only "5551234".
QStringList Dial_Candidates(const QString& phone)
{
    QStringList candidates;
    QString run;
    auto close = [&] {
        if (run.size() >= 4)
            candidates << run;
        run.clear();
    };
    for (QChar c : phone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            run += c;
        else
            close();
    }
    // A run that reaches the end of the text has no separator after it, so it is closed here.
    close();
    return candidates;
}

QString Dial_Destination(const QString& areaCode, const QString& picked)
{
    QString number;
    const QString code = areaCode.trimmed();
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // A plus sign counts only as the first character after trimming: " +1 (212)" becomes
        // "+1212".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c == QLatin1Char('+') && i == 0))
            number += c;
    }
    for (QChar c : picked)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number += c;
    return telephony::Valid_Destination(number) ? number : QString();
}

QString Dial_Error_Text(long code)
{
    switch (code) {
    case telephony::kNoRequestRecipient:
        return QStringLiteral("No dialing application of the telephone service is running and none could be started.");
    case telephony::kRequestQueueFull:
        return QStringLiteral("The queue of pending dialing requests of the telephone service is full.");
    case telephony::kRequestFailed: return QStringLiteral("The dialing application refused the call.");
    case telephony::kInvalidDestAddress: return QStringLiteral("The phone number is not valid.");
    default: return QStringLiteral("Unknown error.");
    }
}

}  // namespace addressbook

QString Pick_Number_To_Dial(MDI_Project& main, const QString& phone, int x, int y)
{
    // A text such as "12" ends without a message, while "123" goes on and gets the message for
    // having no candidate.
    if (phone.size() < 3)
        return QStringLiteral("0");
    const QStringList candidates = addressbook::Dial_Candidates(phone);
    QString picked = QStringLiteral("0");
    if (candidates.size() == 1) {
        picked = candidates.first();
    } else if (candidates.size() > 1) {
        for (const QString& number : candidates)
            main.AddDialerNumber(number);
        Play_Sound(QStringLiteral("pop.wav"));
        const QPoint at(ui::twipsToPixelsX(x - 1500), ui::twipsToPixelsY(y - 1000));
        picked = main.PopupDialer(main.mapToGlobal(at));
        // The numbers were added to the main window's popup one by one, so they are taken out
        // again before the next call adds its own.
        main.ClearDialerNumbers();
    }
    if (candidates.isEmpty())
        Msg_Box(QStringLiteral("InCorrect Number"), 16, QStringLiteral("DIALER"), 0, true);
    return picked;
}

void Dial_Number(MDI_Project& main, const QString& phone, const QString& contactName, int x, int y,
                 const QString& areaCode)
{
    const QString picked = Pick_Number_To_Dial(main, phone, x, y);
    // Candidates have at least four digits, so "0" cannot be mistaken for a picked number.
    if (picked == QLatin1String("0"))
        return;
    const QString number = addressbook::Dial_Destination(areaCode, picked);
    auto report = [](long result) {
        Msg_Box(QStringLiteral("Error dialing number : ") + addressbook::Dial_Error_Text(result), 64,
                QStringLiteral("DIALING"), 0, true);
    };
    if (number.isEmpty()) {
        report(telephony::kInvalidDestAddress);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString prompt = QStringLiteral("Number to dial:  ") + number + crlf + crlf + QStringLiteral("Go ahead and dial?")
        + crlf + crlf + QStringLiteral("Note: Make sure that the microphone and speakers are free!");
    // Only OK goes on: Cancel and closing the box both stop.
    if (Msg_Box(prompt, 1, QStringLiteral("CALLING:  ") + contactName, 0, true) != msgbox::OK)
        return;
    const QString app = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The answer comes later: the window goes on meanwhile.
    const long result = tapiRequestMakeCall(number, app, contactName, QStringLiteral("Dialing"), &main, [report](long answer) {
        if (answer != telephony::kRequestOk)
            report(answer);
    });
    if (result != telephony::kRequestOk)
        report(result);
}
