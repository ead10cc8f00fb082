#pragma once

#include <deque>
#include <vector>

#include "core/MsgBox.h"

// Answers every `Msg_Box` from a script while it lives and records what was asked.
// A box with no scripted answer gets 0 (closed), and is recorded all the same.
class ScriptedMessages : public MessageSink {
public:
    ScriptedMessages() : m_previous(messageSink()) { setMessageSink(this); }
    ~ScriptedMessages() override { setMessageSink(m_previous); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ScriptedMessages& then(int answer) { m_answers.push_back(answer); return *this; }

    int answer(const MessageRequest& request) override
    {
        asked.push_back(request);
        if (m_answers.empty())
            return 0;
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    QStringList prompts() const
    {
        QStringList out;
        for (const auto& r : asked)
            out << r.prompt;
        return out;
    }

    std::vector<MessageRequest> asked;

private:
    MessageSink* m_previous;
    std::deque<int> m_answers;
};
