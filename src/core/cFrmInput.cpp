/*
 * Asks the user for one line of text in a modal window. Start copies the settings of the cFrmInput
 * object into a new FrmInput, waits in its event loop, then writes the outcome to the shared
 * instance and returns the text. The window records whether the user cancelled it, which lets
 * Start tell that from a close made by the program. Positions and sizes are given in twips and
 * converted to pixels for the screen's resolution.
 */
#include "core/cFrmInput.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/moduleConstants.h"

namespace {

// Adding 720, half of 1440, rounds to the nearest pixel instead of down. At 96 dpi 1815 twips give
// (174240 + 720) / 1440 = 121 pixels. Without a widget 96 dpi is assumed.
int px(const QWidget* w, int twips)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return (twips * dpi + 720) / 1440;
}

// The window's frame is 6135 wide; the entry stops 300 short of it.
constexpr int kFrameWidth = 6135;

}  // namespace

cFrmInput& sharedInput()
{
    if (!gcFrmInput)
        gcFrmInput = new cFrmInput;
    return *gcFrmInput;
}

// The results go to gcFrmInput even when Start is called on another cFrmInput.
QString cFrmInput::Start()
{
    FrmInput window(mainWindow());
    window.InitializeFrmInput(m_isPassword, m_maxLength, m_default, m_caption, m_prompt, m_iconName);
    // Read before exec, whose event loop can run other code that changes the settings of this
    // object.
    const bool isPassword = m_isPassword;
    const int code = window.exec();
    QString typed;
    // A window closed by the program is neither accepted nor cancelled: the shared results then
    // keep their earlier values and the call returns "".
    const bool answered = code == QDialog::Accepted || window.cancelled();
    if (answered) {
        cFrmInput& shared = sharedInput();
        shared.m_cancelClicked = code != QDialog::Accepted;
        typed = shared.m_cancelClicked ? QString() : window.enteredText();
        shared.m_returnValue = isPassword ? QString() : typed;
    }
    // The text has been copied by now, so the entry can be emptied before the window goes.
    window.wipe();
    return typed;
}

FrmInput::FrmInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInput"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(px(this, 120), px(this, 120), px(this, kFrameWidth), px(this, 1815));

    LblPrompt = new QLabel(Frame1);
    LblPrompt->setObjectName(QStringLiteral("LblPrompt"));
    LblPrompt->setWordWrap(true);
    LblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblPrompt->setGeometry(px(this, 240), px(this, 240), px(this, 4695), px(this, 855));

    TxtInput = new QLineEdit(Frame1);
    TxtInput->setObjectName(QStringLiteral("TxtInput"));
    TxtInput->setGeometry(px(this, 120), px(this, 1320), px(this, entryWidthTwips(10)), px(this, 285));

    cmdOk = new QPushButton(QStringLiteral("OK"), Frame1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(px(this, 5160), px(this, 240), px(this, 855), px(this, 330));
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), Frame1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(this, 5160), px(this, 720), px(this, 855), px(this, 330));
    cmdCancel->setAutoDefault(false);

    setTabOrder(TxtInput, cmdCancel);
    setTabOrder(cmdCancel, cmdOk);
    setFixedSize(px(this, 6420 - 120), px(this, 2130 - 120));

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_cancelled = false;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &FrmInput::reject);
}

// Allows 120 twips a character and stops at 5835. A limit of 10 gives 1200; 50 would give 6000 and
// is cut to 5835. A limit below 1 counts as 10, the same rule InitializeFrmInput applies to the
// text length.
int FrmInput::entryWidthTwips(int maxLength)
{
    const int limit = maxLength < 1 ? 10 : maxLength;
    return std::min(120 * limit, kFrameWidth - 300);
}

void FrmInput::InitializeFrmInput(bool blnIsPassword, short intMaxLength, const QVariant& varDefault,
                                  const QString& strCaption, const QString& strPrompt, const QString& strIconName)
{
    TxtInput->setEchoMode(blnIsPassword ? QLineEdit::Password : QLineEdit::Normal);
    TxtInput->setText(varDefault.isValid() && varDefault.canConvert<QString>() ? varDefault.toString() : QString());
    const int limit = intMaxLength < 1 ? 10 : intMaxLength;
    // Also cuts a default text that is longer than the limit.
    TxtInput->setMaxLength(limit);
    TxtInput->resize(px(this, entryWidthTwips(limit)), TxtInput->height());
    setWindowTitle(strCaption);
    LblPrompt->setText(strPrompt);
    if (const ImageList* images = toolbarImages()) {
        try {
            setWindowIcon(images->Icon(strIconName.isEmpty() ? QStringLiteral("KVX") : strIconName));
        } catch (const ImageListError&) {
            // A key the list does not hold leaves the window without its icon.
        }
    }
    cmdOk->setText(QStringLiteral("OK"));
    cmdCancel->setText(QStringLiteral("Cancel"));
    TxtInput->setFocus();
}

QString FrmInput::enteredText() const
{
    return TxtInput->text();
}

void FrmInput::wipe()
{
    TxtInput->clear();
}

void FrmInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Center_Form(this);
    TxtInput->setFocus();
}

void FrmInput::closeEvent(QCloseEvent* event)
{
    // A close asked by the user (Alt+F4) is Cancel; a close by the program leaves the results.
    m_programClose = !event->spontaneous();
    // QDialog::closeEvent calls reject() while the dialog is visible, so m_programClose must be
    // set before this call. It is cleared afterwards so that a later Esc or Cancel counts as the
    // user's.
    QDialog::closeEvent(event);
    m_programClose = false;
}

void FrmInput::reject()
{
    // Esc, the Cancel button and the user's close request come here.
    if (!m_programClose)
        m_cancelled = true;
    QDialog::reject();
}
