/*
 * Sends each message either to the installed sink or to one shared message window, made at first
 * use. Two helpers compose the text beforehand and shorten a long path or reason to the room its
 * fixed parts leave.
 */
#include "core/MsgBox.h"

#include "core/LogFailure.h"
#include "core/cFrmMsgBox.h"
#include "core/moduleConstants.h"

namespace {
MessageSink* g_sink = nullptr;
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }
MessageSink* messageSink() { return g_sink; }

namespace {

constexpr qsizetype MaxMessage = 150;
const QChar Ellipsis(0x2026);

}  // namespace

QString Path_Message(const QString& before, const QString& path, const QString& after)
{
    const qsizetype room = MaxMessage - before.size() - after.size();
    if (path.size() <= room)
        return before + path + after;
    // Below 3 there is no place for one character on each side of the ellipsis. With 30 fixed
    // characters the room is 120, and a longer path keeps 40 characters of its start, the ellipsis
    // and 79 of its end.
    if (room < 3)
        return (before + after).left(MaxMessage);
    // The file name matters most: the end keeps the larger share.
    const qsizetype tail = (room - 1) * 2 / 3, head = room - 1 - tail;
    return before + path.left(head) + Ellipsis + path.right(tail) + after;
}

QString Reason_Message(const QString& text, const QString& reason, const QString& separator)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return text;
    const qsizetype room = MaxMessage - text.size() - separator.size();
    // A shortened reason needs room for at least one character and the ellipsis.
    if (room < 2)
        return text;
    return text + separator + (trimmed.size() <= room ? trimmed : trimmed.left(room - 1) + Ellipsis);
}

int Msg_Box(const QString& Prompt, int ButtonOption, const QString& Caption, int PromptAlignment, bool MakeASound)
{
    try {
        if (g_sink)
            return g_sink->answer({Prompt, ButtonOption, Caption, PromptAlignment, MakeASound});
        if (!gcFrmMsgBox)
            gcFrmMsgBox = new cFrmMsgBox;  // lives until the program ends
        // The window is reused, so each property is set again; one left out would keep the value
        // of the message before.
        gcFrmMsgBox->setButtonOption(ButtonOption);
        gcFrmMsgBox->setCaption(Caption);
        gcFrmMsgBox->setPrompt(Prompt);
        gcFrmMsgBox->setPromptAlignment(PromptAlignment);
        gcFrmMsgBox->setMakeASound(MakeASound);
        gcFrmMsgBox->Start();
        return gcFrmMsgBox->ButtonClicked();
    } catch (...) {
        // The caller sees a failure only as 0, the code for no button.
        Log_Failure("Msg_Box", std::current_exception());
        return 0;
    }
}
