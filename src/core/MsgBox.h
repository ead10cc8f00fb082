#pragma once

// `Msg_Box`: every message and question of the program goes through here. The answer comes
// from the message window, or from an installed sink (tests script their answers that way).

#include <QString>

struct MessageRequest {
    QString prompt;
    int buttonOption = 0;
    QString caption;
    int promptAlignment = 0;
    bool makeASound = true;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Returns the result code of the button "pressed".
    virtual int answer(const MessageRequest& request) = 0;
};

// Installs a sink that answers every box instead of the window; nullptr restores the window.
void setMessageSink(MessageSink* sink);
MessageSink* messageSink();

// Result codes: 0 none, 1 OK, 2 Cancel or Help, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int Msg_Box(const QString& Prompt, int ButtonOption = 0, const QString& Caption = {},
            int PromptAlignment = 0, bool MakeASound = true);

// A message box shows at most 150 characters. These compose a message within that, so the part
// the user must read stays whole:
// `before` + path + `after`, the path shortened in its middle ("/home/ann/…/Trip.mdb").
QString Path_Message(const QString& before, const QString& path, const QString& after = {});
// `text` + `separator` + reason, the reason shortened at its end.
QString Reason_Message(const QString& text, const QString& reason, const QString& separator = QStringLiteral("\n"));

namespace msgbox {
constexpr int None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}
