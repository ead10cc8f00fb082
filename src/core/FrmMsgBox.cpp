/*
 * Turns a button option into the parts of a message box. buttonOptionRow tells which buttons show,
 * promptWidthFor and layoutMsgBox work out the geometry in twips, and FrmMsgBox is the dialog that
 * holds the controls. The free functions keep no state and never touch the window, so the caller
 * applies their results to it. A click stores its code in mintButtonClicked and ends the dialog,
 * while closing without a button depends on mblnAllowCloseButton, which starts false.
 */
#include "core/FrmMsgBox.h"

#include <cmath>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/Twips.h"

namespace {

MsgBoxButtons buttons(std::initializer_list<MsgBoxButton> shown)
{
    MsgBoxButtons flags{};
    for (MsgBoxButton b : shown)
        flags[size_t(b)] = true;
    return flags;
}

}  // namespace

// Options are matched whole, not split into bits: 4 and 32 each have a row, but their sum 36 gives
// nullopt. Rows 2 and 4 are the ones with allowClose false, for boxes that ask for an answer by
// button.
std::optional<ButtonOptionRow> buttonOptionRow(int option)
{
    using B = MsgBoxButton;
    const QString snapshot = QStringLiteral("Snapshot");
    switch (option) {
    case 0: return ButtonOptionRow{buttons({B::OK}), snapshot, {}, true};
    case 1: return ButtonOptionRow{buttons({B::OK, B::Cancel}), snapshot, "msgback.wav", true};
    case 2: return ButtonOptionRow{buttons({B::Abort, B::Ignore, B::Retry}), snapshot, {}, false};
    case 3: return ButtonOptionRow{buttons({B::Yes, B::No, B::Cancel}), snapshot, {}, true};
    case 4: return ButtonOptionRow{buttons({B::Yes, B::No}), snapshot, "online.wav", false};
    case 5: return ButtonOptionRow{buttons({B::Retry, B::Cancel}), snapshot, {}, true};
    case 16: return ButtonOptionRow{buttons({B::OK}), "W95MBX01", "Zevode_Error.WAV", true};
    case 32: return ButtonOptionRow{buttons({B::OK}), "W95MBX02", {}, true};
    case 48: return ButtonOptionRow{buttons({B::OK}), "W95MBX03", "Zevode_Exclamation.WAV", true};
    case 64: return ButtonOptionRow{buttons({B::OK}), "W95MBX04", "REMINDER.WAV", true};
    case 16384: return ButtonOptionRow{buttons({B::Help, B::OK}), snapshot, {}, true};
    case 256: case 512: case 768: case 4096: case 65536: case 524288: case 1048576:
        return ButtonOptionRow{buttons({B::OK}), snapshot, {}, true};
    default: return std::nullopt;
    }
}

// The result is a button that the same option shows in buttonOptionRow, so the two switches have
// to change together; a hidden button cannot take the focus.
MsgBoxButton defaultFocusButton(int option)
{
    switch (option) {
    case 2: case 5: return MsgBoxButton::Retry;
    case 3: case 4: return MsgBoxButton::Yes;
    default: return MsgBoxButton::OK;
    }
}

// Cancel and Help share code 2, so the code alone cannot tell them apart. No button returns 0,
// which leaves it free to mean closed without a button.
int resultCodeOf(MsgBoxButton button)
{
    switch (button) {
    case MsgBoxButton::OK: return 1;
    case MsgBoxButton::Cancel: return 2;
    case MsgBoxButton::Help: return 2;
    case MsgBoxButton::Abort: return 3;
    case MsgBoxButton::Retry: return 4;
    case MsgBoxButton::Ignore: return 5;
    case MsgBoxButton::Yes: return 6;
    case MsgBoxButton::No: return 7;
    }
    return 0;
}

int promptWidthFor(int length)
{
    // The cap at 150 keeps the product at 16800 or less; 293 characters would give 32816, past the
    // qint16 limit of 32767. As examples, 10 characters give 1120, raised to 2200 and widened to
    // 2640; 28 give 3136, then 3763; 29 give 3248, then 3897.6, cut to 3845.
    int t = qint16(112 * std::min(length, 150));
    if (t < 2200)
        t = 2200;
    const double wide = 1.2 * t;
    return wide < 3845 ? int(std::lround(wide)) : 3845;
}

MsgBoxLayout layoutMsgBox(int promptWidth, int promptHeight, const MsgBoxButtons& shown)
{
    using namespace msgboxgeometry;
    using B = MsgBoxButton;
    MsgBoxLayout out;
    out.prompt = QRect(PromptLeft, PromptTop, promptWidth, promptHeight);
    out.frame = QRect(FrameLeft, FrameTop, 2 * PromptLeft + promptWidth, 2 * PromptTop + promptHeight);
    const int rowTop = out.frame.y() + out.frame.height() + Margin;

    // Each button's left edge comes from an anchor; a hidden button takes the anchor's edge and
    // passes it on, so it takes no room.
    std::array<int, MsgBoxButtonCount> left{};
    const auto place = [&](B which, int anchor) {
        left[size_t(which)] = shown[size_t(which)] ? anchor - (ButtonWidth + Margin) : anchor;
    };
    // OK, No and Retry all start from Cancel's edge, so a box can use just one of the chains
    // OK-Help, No-Yes and Retry-Ignore-Abort; mixing them would stack buttons. An anchor must be
    // placed before the buttons that lean on it. With Yes, No, Cancel and a prompt 2640 wide, the
    // frame ends at 110 + 2880 = 2990, so Cancel starts at 2135, No at 1180 and Yes at 225.
    const int frameRight = out.frame.x() + out.frame.width();
    left[size_t(B::Cancel)] = shown[size_t(B::Cancel)] ? frameRight - ButtonWidth : frameRight;
    place(B::OK, left[size_t(B::Cancel)]);
    place(B::Help, left[size_t(B::OK)]);
    place(B::No, left[size_t(B::Cancel)]);
    place(B::Yes, left[size_t(B::No)]);
    place(B::Retry, left[size_t(B::Cancel)]);
    place(B::Ignore, left[size_t(B::Retry)]);
    place(B::Abort, left[size_t(B::Ignore)]);
    for (int i = 0; i < MsgBoxButtonCount; ++i)
        out.buttons[size_t(i)] = QRect(left[size_t(i)], rowTop, ButtonWidth, ButtonHeight);

    out.window = QSize(2 * out.frame.x() + out.frame.width() + Margin, rowTop + ButtonHeight + 5 * Margin);
    return out;
}

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    resize(ui::twipsToPixels(QSize(4305, 3570)));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    LblPrompt = new QLabel(Frame1);
    LblPrompt->setObjectName(QStringLiteral("LblPrompt"));
    LblPrompt->setWordWrap(true);
    LblPrompt->setTextFormat(Qt::PlainText);  // a prompt is never markup
    LblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CmdHelp = addButton(tr("Help"), "CmdHelp", MsgBoxButton::Help);
    CmdAbort = addButton(tr("Abort"), "CmdAbort", MsgBoxButton::Abort);
    CmdIgnore = addButton(tr("Ignore"), "CmdIgnore", MsgBoxButton::Ignore);
    CmdRetry = addButton(tr("Retry"), "CmdRetry", MsgBoxButton::Retry);
    CmdYes = addButton(tr("Yes"), "CmdYes", MsgBoxButton::Yes);
    CmdNo = addButton(tr("No"), "CmdNo", MsgBoxButton::No);
    CmdCancel = addButton(tr("Cancel"), "CmdCancel", MsgBoxButton::Cancel);
    CmdOk = addButton(tr("OK"), "CmdOk", MsgBoxButton::OK);
    CmdOk->setDefault(true);

    // Qt's tab order follows creation, which here runs from Help to OK; these calls reverse it.
    // Each starts with the button the one before has placed, so their sequence matters.
    setTabOrder(CmdOk, CmdCancel);
    setTabOrder(CmdCancel, CmdNo);
    setTabOrder(CmdNo, CmdYes);
    setTabOrder(CmdYes, CmdRetry);
    setTabOrder(CmdRetry, CmdIgnore);
    setTabOrder(CmdIgnore, CmdAbort);
    setTabOrder(CmdAbort, CmdHelp);
}

QPushButton* FrmMsgBox::addButton(const QString& caption, const char* name, MsgBoxButton which)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1StringView(name));
    b->setAutoDefault(true);  // Enter presses the focused button
    b->resize(ui::twipsToPixels(QSize(msgboxgeometry::ButtonWidth, msgboxgeometry::ButtonHeight)));
    const int code = resultCodeOf(which);
    // The code is stored before done, which ends a modal loop and emits finished, so whoever reads
    // it then finds it set. done does not go through reject, so buttons work even while closing is
    // refused.
    connect(b, &QPushButton::clicked, this, [this, code]() {
        mintButtonClicked = short(code);
        done(code);
    });
    return b;
}

QPushButton* FrmMsgBox::button(MsgBoxButton which) const
{
    switch (which) {
    case MsgBoxButton::OK: return CmdOk;
    case MsgBoxButton::Cancel: return CmdCancel;
    case MsgBoxButton::No: return CmdNo;
    case MsgBoxButton::Yes: return CmdYes;
    case MsgBoxButton::Retry: return CmdRetry;
    case MsgBoxButton::Ignore: return CmdIgnore;
    case MsgBoxButton::Abort: return CmdAbort;
    case MsgBoxButton::Help: return CmdHelp;
    }
    return nullptr;
}

void FrmMsgBox::closeEvent(QCloseEvent* event)
{
    if (!mblnAllowCloseButton) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);  // hides the window; mintButtonClicked stays 0
}

void FrmMsgBox::reject()
{
    if (mblnAllowCloseButton)
        QDialog::reject();
}

// Esc is caught before QDialog can turn it into reject. A shown Cancel gives code 2 as a click
// would; without it, close leaves mintButtonClicked at 0, or does nothing while
// mblnAllowCloseButton is false.
void FrmMsgBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Esc presses Cancel; without Cancel it acts as the close box.
    if (CmdCancel->isVisibleTo(this))
        CmdCancel->click();
    else
        close();
}
