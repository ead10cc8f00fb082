#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>

#include "core/FrmMsgBox.h"
#include "core/MsgBox.h"
#include "support/Modal.h"

// Shows `prompt` in the program's own message box and says what of it cannot be read there: ""
// when the box shows it whole (every word within the prompt's width, every line within its height).
inline QString Text_Cut_In_Box(const QString& prompt, int option = 16)
{
    MessageSink* sink = messageSink();
    setMessageSink(nullptr);
    QString cut = QStringLiteral("the box did not open");
    onNextModal([&](QWidget* w) {
        auto* box = qobject_cast<FrmMsgBox*>(w);
        if (!box) {
            cut = QStringLiteral("another window opened");
            return;
        }
        const QLabel* label = box->LblPrompt;
        cut.clear();
        if (label->text() != prompt)
            cut += QStringLiteral("shown: \"%1\"; ").arg(label->text());
        const QFontMetrics metrics(label->font());
        for (const QString& word : prompt.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > label->width())
                cut += QStringLiteral("wider than the box: \"%1\"; ").arg(word);
        if (label->heightForWidth(label->width()) > label->height())
            cut += QStringLiteral("lines below the box's edge; ");
        box->CmdOk->click();
    }, 10000);
    Msg_Box(prompt, option, QStringLiteral("TEST"), 0, false);
    setMessageSink(sink);
    return cut;
}
