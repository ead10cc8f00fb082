#include "core/MsgBox.h"

#include "core/cFrmMsgBox.h"
#include "core/moduleConstants.h"

namespace {
MessageSink* g_sink = nullptr;
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }
MessageSink* messageSink() { return g_sink; }

int Msg_Box(const QString& Prompt, int ButtonOption, const QString& Caption, int PromptAlignment, bool MakeASound)
{
    try {
        if (g_sink)
            return g_sink->answer({Prompt, ButtonOption, Caption, PromptAlignment, MakeASound});
        if (!gcFrmMsgBox)
            gcFrmMsgBox = new cFrmMsgBox;  // lives until the program ends
        gcFrmMsgBox->setButtonOption(ButtonOption);
        gcFrmMsgBox->setCaption(Caption);
        gcFrmMsgBox->setPrompt(Prompt);
        gcFrmMsgBox->setPromptAlignment(PromptAlignment);
        gcFrmMsgBox->setMakeASound(MakeASound);
        gcFrmMsgBox->Start();
        return gcFrmMsgBox->ButtonClicked();
    } catch (...) {
        return 0;
    }
}
