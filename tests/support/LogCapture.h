/*
 * Replaces Qt's message handler for the length of a scope and collects the text in `lines`. Qt
 * takes a plain function, so the static record() reaches the living object through current().
 * Captured messages are not passed on to the previous handler.
 */
#pragma once

#include <algorithm>

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records the program's logged lines while it lives (one at a time).
class LogCapture {
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::record)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether a logged line holds `text`.
    bool logged(const QString& text) const
    {
        return std::any_of(lines.begin(), lines.end(), [&text](const QString& l) { return l.contains(text); });
    }

    QStringList lines;

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // Null between installing the handler and setting the pointer.
        if (current())
            current()->lines << text;
    }

    QtMessageHandler m_previous;
};
