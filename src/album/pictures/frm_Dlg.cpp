/*
 * Keeps a text box and a scroll bar on the same percentage, the bar holding it negated, and hands
 * the number to the picture view on OK. The constructor builds the controls, connects them and
 * then fills them from the view's zoom. Typing moves the bar with its signals blocked, and moving
 * the bar rewrites the text, so neither change echoes back. `eventFilter` restricts typed keys,
 * but the range is checked by `Validate_Zoom` when OK is pressed.
 */
#include "album/pictures/frm_Dlg.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "album/pictures/Zoom.h"
#include "album/session/Outcome.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "platform/database/SqlFunctions.h"
#include "platform/imaging/ImageEditView.h"

namespace {
// Enough for the upper limit 6554 and for the bar's far end, 9999.
constexpr int kMaxDigits = 4;
}

// Rounds to the nearest whole, halves away from zero: "99.5" gives 100.
int Zoom_Value_Of(const QString& text) { return int(std::lround(dao::basicVal(text).toDouble())); }

frm_Dlg::frm_Dlg(imaging::ImageEditView& view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_view(view)
{
    setObjectName(QStringLiteral("frm_Dlg"));
    setWindowTitle(QStringLiteral("Go To"));
    createControls();
    connectSignals();
    Set_Form_Fonts(this);
    Set_Up_Custom_Zoom();
}

void frm_Dlg::createControls()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame_Zoom"));
    Label2 = new QLabel(QStringLiteral("Specify required Zoom!"), frame);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Zoom to:"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Txt_ZoomVal = new QLineEdit(frame);
    Txt_ZoomVal->setObjectName(QStringLiteral("Txt_ZoomVal"));
    Txt_ZoomVal->setAlignment(Qt::AlignCenter);
    // Sends the box's key presses through `eventFilter` before the box sees them.
    Txt_ZoomVal->installEventFilter(this);
    VS1 = new QScrollBar(Qt::Vertical, frame);
    VS1->setObjectName(QStringLiteral("VS1"));
    CmdZoomOk = new QPushButton(QStringLiteral("OK"), this);
    CmdZoomOk->setObjectName(QStringLiteral("CmdZoomOk"));
    CmdZoomOk->setDefault(true);
    Txt_ZoomVal->setFocus();  // the dialog opens ready for the value
    CmdZoomCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdZoomCancel->setObjectName(QStringLiteral("CmdZoomCancel"));
    // Without auto-default, Return still means OK while Cancel has the focus.
    CmdZoomCancel->setAutoDefault(false);

    auto* entry = new QHBoxLayout;
    entry->addWidget(Label1);
    entry->addWidget(Txt_ZoomVal);
    entry->addWidget(VS1);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(Label2);
    inFrame->addLayout(entry);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdZoomOk);
    buttons->addWidget(CmdZoomCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(frame);
    all->addLayout(buttons);
}

void frm_Dlg::connectSignals()
{
    // The bar runs from -9999 at the top to 0, so its up arrow raises the zoom.
    connect(VS1, &QScrollBar::valueChanged, this, [this](int value) {
        // A bar value of -150 writes "150". `setText` does not emit `textEdited`, so the handler
        // below is not called in return.
        const QString text = QString::number(-value);
        if (Txt_ZoomVal->text() != text)
            Txt_ZoomVal->setText(text);
    });
    connect(Txt_ZoomVal, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Unblocked, the bar would write its number back while the user types: "007" would turn
        // into "7" under the cursor.
        const QSignalBlocker blocker(VS1);
        VS1->setValue(-Zoom_Value_Of(text));
    });
    connect(CmdZoomOk, &QPushButton::clicked, this, [this] {
        if (!Validate_Zoom())
            return;
        try {
            m_view.SetZoom(Zoom_Value_Of(Txt_ZoomVal->text()));
            m_view.Display();
        } catch (const std::exception& e) {
            // A failing view is logged and the dialog still closes as accepted, so an accepted
            // result does not prove that the zoom changed.
            Log_Failure("Custom zoom", e);
        }
        accept();
    });
    connect(CmdZoomCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Dlg::Set_Up_Custom_Zoom()
{
    setWindowTitle(QStringLiteral("CUSTOM ZOOM"));
    CmdZoomOk->setText(QStringLiteral("OK"));
    CmdZoomCancel->setText(QStringLiteral("Cancel"));
    // Blocked because both the new range and the new value can emit `valueChanged`, which would
    // write to the text box during setup.
    const QSignalBlocker blocker(VS1);
    // The range must come before the value: a new scroll bar runs from 0 to 99 and would clamp
    // -134 to 0.
    VS1->setRange(-9999, 0);
    VS1->setPageStep(10);
    VS1->setSingleStep(1);
    // Whole percents, as the box takes them and the bar shows them.
    const long whole = std::lround(m_view.Zoom());
    VS1->setValue(-int(whole));
    Txt_ZoomVal->setText(QString::number(whole));
    Label2->setWordWrap(true);
    Label2->setText(QStringLiteral("Specify required Zoom!\r\n(Between %1 and %2.)").arg(kMinZoom).arg(kMaxZoom));
}

bool frm_Dlg::Validate_Zoom()
{
    // Both limits are allowed: 2 and 6554 pass, 1 and 6555 bring the warning. The digit filter
    // alone would let 9999 through.
    const int value = Zoom_Value_Of(Txt_ZoomVal->text());
    QString prompt;
    if (value < kMinZoom)
        prompt = QStringLiteral("Zoom cannot be less than %1% ").arg(kMinZoom);
    else if (value > kMaxZoom)
        prompt = QStringLiteral("Zoom cannot be greater than %1% ").arg(kMaxZoom);
    if (prompt.isEmpty())
        return true;
    Msg_Box(prompt, 48, windowTitle(), 0, true);
    return false;
}

void frm_Dlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Center_Form(this);
}

// Only digits and backspace reach the box, and no digit past the fourth.
bool frm_Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_ZoomVal && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Returning false lets the key go on: Return and Escape to the dialog's buttons, Tab to
        // the focus change. Keys without text, such as the arrows, pass too.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || text.isEmpty())
            return false;
        // `isDigit` also accepts digits of other scripts, hence the test for codes below 128.
        const bool digit = text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128;
        // Selected characters are replaced by the new digit and so do not count. With "1234" fully
        // selected `kept` is 0 and the digit enters; with nothing selected it is 4 and the key is
        // swallowed.
        const int kept = int(Txt_ZoomVal->text().size() - Txt_ZoomVal->selectedText().size());
        if (!digit || kept >= kMaxDigits)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
