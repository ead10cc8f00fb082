/*
 * Shows a modal message box from stored settings and keeps the code of the button chosen. The
 * setters derive the buttons, icon, close rule, sound and prompt width; Start then builds a
 * window, fills it, sizes it, sets the focus, places it and waits for the answer. Each step traps
 * and logs its own failure, so a box without its icon, sound or placement is still shown.
 */
#include "core/cFrmMsgBox.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "core/ImageList.h"
#include "core/LogFailure.h"
#include "core/Sound.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowPlacement.h"

namespace {
constexpr int MaxPromptLength = 150;
}

cFrmMsgBox::cFrmMsgBox() { RestoreDefaults(); }

// Resets the sound file and prompt width that setButtonOption and setPrompt derive, so it has to
// run before those two.
void cFrmMsgBox::RestoreDefaults()
{
    m_promptAlignment = 0;
    m_promptWidth = 3845;
    m_makeASound = true;
    m_wavFileName.clear();
}

// Overwrites the icon key and the sound file, so a caller's own choice of either must be set after
// the option. The value itself is kept as given, even outside the table, and later picks the
// default button.
void cFrmMsgBox::setButtonOption(int value)
{
    m_buttonOption = value;
    // A value outside the table shows OK alone and can be closed, like option 0.
    const ButtonOptionRow row = buttonOptionRow(value).value_or(*buttonOptionRow(0));
    m_show = row.shown;
    m_iconKey = row.iconKey;
    m_allowClose = row.allowClose;
    m_wavFileName = row.wavFileName;
}

void cFrmMsgBox::setPrompt(const QString& value)
{
    m_prompt = value.left(MaxPromptLength);
    // Measured on the shortened text: a prompt of 200 characters gets the width for 150.
    m_promptWidth = promptWidthFor(int(m_prompt.size()));
}

void cFrmMsgBox::Start()
{
    m_buttonClicked = 0;  // a failed box never hands back an earlier answer
    // Widgets need a QApplication. Without one the message goes to the log and the answer stays 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s: %s", qPrintable(m_caption), qPrintable(m_prompt));
        return;
    }
    try {
        // Taken before the box is created, so that it is the window the user was working in.
        QWidget* active = QApplication::activeWindow();
        auto window = std::make_unique<FrmMsgBox>();
        Set_Up_Box(*window);
        Size_iT(*window);
        Set_Default_Focus(*window);
        try {
            if (active) {
                ui::centerOver(window.get(), active);
                // No owner widget, but the window system keeps the box above that window.
                window->winId();
                // winId() has made the native window by now; before the first show windowHandle()
                // would otherwise be null and the box could not be tied to the active window.
                if (window->windowHandle() && active->windowHandle())
                    window->windowHandle()->setTransientParent(active->windowHandle());
            } else {
                ui::centerOnScreen(window.get());
            }
        } catch (...) {
            Log_Failure("Message box not placed", std::current_exception());
        }
        // Comes before exec, which does not return until the box is closed.
        if (m_makeASound)
            Play_Box_Sound();
        window->exec();
        m_buttonClicked = window->mintButtonClicked;
        window->hide();
    } catch (...) {
        Log_Failure("Message box not shown", std::current_exception());
        m_buttonClicked = 0;
    }
}

void cFrmMsgBox::Set_Up_Box(FrmMsgBox& window) const
{
    try {
        for (int i = 0; i < MsgBoxButtonCount; ++i)
            window.button(MsgBoxButton(i))->setVisible(m_show[size_t(i)]);
        window.setWindowTitle(m_caption);
        try {
            if (m_imgList && m_imgList->Contains(m_iconKey))
                window.setWindowIcon(m_imgList->Icon(m_iconKey));
        } catch (...) {
            Log_Failure("Message box goes on without its icon", std::current_exception());
        }
        window.LblPrompt->setText(m_prompt);
        window.mblnAllowCloseButton = m_allowClose;
        // An unknown alignment leaves the label as the window set it up.
        switch (m_promptAlignment) {
        case 0: window.LblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
        case 1: window.LblPrompt->setAlignment(Qt::AlignRight | Qt::AlignTop); break;
        case 2: window.LblPrompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop); break;
        default: break;
        }
    } catch (...) {
        Log_Failure("Message box not set up", std::current_exception());
    }
}

void cFrmMsgBox::Size_iT(FrmMsgBox& window) const
{
    try {
        QLabel* label = window.LblPrompt;
        const int widthPx = ui::twipsToPixelsX(m_promptWidth);
        int heightPx = label->heightForWidth(widthPx);
        // QLabel gives no usable height for a width when its text does not wrap; the size hint
        // stands in.
        if (heightPx <= 0)
            heightPx = label->sizeHint().height();
        // The layout works in twips, so the measured height is converted back: at 15 twips a
        // pixel, 40 pixels become 600.
        const int heightTwips = int(std::lround(heightPx * ui::twipsPerPixelY()));

        const MsgBoxLayout layout = layoutMsgBox(m_promptWidth, heightTwips, m_show);
        window.Frame1->setGeometry(ui::twipsToPixels(layout.frame));
        label->setGeometry(ui::twipsToPixels(layout.prompt));
        for (int i = 0; i < MsgBoxButtonCount; ++i)
            window.button(MsgBoxButton(i))->setGeometry(ui::twipsToPixels(layout.buttons[size_t(i)]));
        // The classic outer size becomes the client size: window decorations differ per desktop.
        window.setFixedSize(ui::twipsToPixels(layout.window));
    } catch (...) {
        Log_Failure("Message box not sized", std::current_exception());
    }
}

void cFrmMsgBox::Set_Default_Focus(FrmMsgBox& window) const
{
    try {
        QPushButton* b = window.button(defaultFocusButton(m_buttonOption));
        // The window is not shown yet, so isVisible() would be false for every button; isVisibleTo
        // tells whether this one will appear with it. A hidden choice falls back to OK.
        if (!b->isVisibleTo(&window))
            b = window.CmdOk;
        b->setFocus();
    } catch (...) {
        Log_Failure("Message box default button not focused", std::current_exception());
    }
}

void cFrmMsgBox::Play_Box_Sound() const
{
    try {
        if (!m_wavFileName.isEmpty())
            Play_Sound(m_wavFileName);
    } catch (...) {
        Log_Failure("Message box sound not played", std::current_exception());
    }
}
