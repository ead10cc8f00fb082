#include "core/MsgBox.h"

namespace {
MessageSink* g_sink = nullptr;
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }
MessageSink* messageSink() { return g_sink; }

int Msg_Box(const QString& Prompt, int ButtonOption, const QString& Caption, int PromptAlignment, bool MakeASound)
{
    if (!g_sink)
        return 0;
    return g_sink->answer({Prompt, ButtonOption, Caption, PromptAlignment, MakeASound});
}
