/*
 * Runs one password change from opening to result. Change_Password builds the dialog on the stack,
 * Prepare gives it its texts and the stored value that authorises the change, and exec() blocks
 * until Submit succeeds or the user leaves. Submit checks the entries and then hands the new
 * password's stored form to the caller's storeNewPassword; a failure at either step leaves the
 * dialog open for another try. The outcome travels back in mblnPWDChangedSuccess rather than in
 * exec()'s result, so Prepare and storeNewPassword must both be set before exec().
 */
#include "security/frmChangePWD.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "platform/ui/Line.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

using namespace security;

namespace {

// The place is in twips relative to `parent`, which owns the box. QLineEdit enforces the length
// itself: 60 characters pasted into an empty box leave the first 50.
QLineEdit* passwordBox(QWidget* parent, const char* name, const QRect& twips)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(MaxPasswordLength);
    box->setGeometry(ui::twipsToPixels(twips));
    return box;
}

QLabel* rightLabel(QWidget* parent, const char* name, const QRect& twips)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(ui::twipsToPixels(twips));
    return label;
}

}  // namespace

frmChangePWD::frmChangePWD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePWD"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    createControls();
    Set_Form_Fonts(this);
    // Comes after Set_Form_Fonts so that this height is the one that stands.
    Label_Note->resize(Label_Note->width(), ui::twipsToPixelsY(495));  // two lines of note
}

frmChangePWD::~frmChangePWD()
{
    // Exit empties only the new password's box, so whatever is left in the others goes here.
    wipe();
}

void frmChangePWD::createControls()
{
    picLogo = New_Logo_Surface(this);
    picLogo->setGeometry(ui::twipsToPixels(0, 0, 255, 4200));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsToPixels(600, 120, 6255, 3375));

    Label_OldPWD = rightLabel(Frame1, "Label_OldPWD", {60, 480, 2640, 255});
    Txt_OldPWD = passwordBox(Frame1, "Txt_OldPWD", {2760, 480, 3015, 300});
    // Dark over light, 15 twips apart (one pixel at 96 dpi), the two lines read as one groove
    // between the old password and the new one.
    Line1 = new ui::Line(Frame1, QStringLiteral("Line1"), 0, 6240, 1200, olecolor::ButtonShadow);
    Line2 = new ui::Line(Frame1, QStringLiteral("Line2"), 0, 6240, 1215, olecolor::ButtonHighlight);
    Label_NewPWD = rightLabel(Frame1, "Label_NewPWD", {60, 1560, 2640, 255});
    Txt_NewPWD = passwordBox(Frame1, "Txt_NewPWD", {2760, 1560, 3015, 300});
    Label_ConfirmPWD = rightLabel(Frame1, "Label_ConfirmPWD", {60, 2040, 2640, 255});
    Txt_ConfirmPWD = passwordBox(Frame1, "Txt_ConfirmPWD", {2760, 2040, 3015, 300});
    Label_OldPWD->setBuddy(Txt_OldPWD);
    Label_NewPWD->setBuddy(Txt_NewPWD);
    Label_ConfirmPWD->setBuddy(Txt_ConfirmPWD);

    Label_Note = new QLabel(Frame1);
    Label_Note->setObjectName(QStringLiteral("Label_Note"));
    Label_Note->setWordWrap(true);
    Label_Note->setGeometry(ui::twipsToPixels(480, 2640, 5295, 495));

    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(ui::twipsToPixels(4440, 3600, 1215, 375));
    // Without this, Return on a focused Exit would press it; now Return goes to Submit, the
    // default button.
    cmdExit->setAutoDefault(false);

    cmdChangePassword = new QPushButton(QStringLiteral("&Submit"), this);
    cmdChangePassword->setObjectName(QStringLiteral("cmdChangePassword"));
    // 5760 + 1095 = 6855 is also the frame's right edge, 600 + 6255; moving one means moving the
    // other.
    cmdChangePassword->setGeometry(ui::twipsToPixels(5760, 3600, 1095, 375));
    cmdChangePassword->setDefault(true);

    setTabOrder(Txt_OldPWD, Txt_NewPWD);
    setTabOrder(Txt_NewPWD, Txt_ConfirmPWD);
    setTabOrder(Txt_ConfirmPWD, cmdChangePassword);
    Txt_OldPWD->setFocus();  // the dialog opens ready for the first password
    setTabOrder(cmdChangePassword, cmdExit);

    setFixedSize(ui::twipsToPixels(QSize(7020, 4100)));

    connect(cmdChangePassword, &QPushButton::clicked, this, &frmChangePWD::cmdChangePassword_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmChangePWD::cmdExit_Click);
}

// Must run before the dialog is shown, because showEvent draws the icon and the logo strip from
// the key and caption set here. Emptying the boxes and resetting the flag keeps an earlier use
// from showing through.
void frmChangePWD::Prepare(PasswordUse use, const QString& authorisingStoredValue)
{
    const PasswordUseTexts& t = passwordUseTexts(use);
    Label_ConfirmPWD->setText(QString::fromUtf8(t.confirmLabel));
    Label_NewPWD->setText(QString::fromUtf8(t.newLabel));
    Label_OldPWD->setText(QString::fromUtf8(t.oldLabel));
    Label_Note->setText(QString::fromUtf8(t.note));
    wipe();
    for (QLineEdit* box : {Txt_ConfirmPWD, Txt_NewPWD, Txt_OldPWD})
        box->setMaxLength(MaxPasswordLength);
    setWindowTitle(QStringLiteral("CHANGE PASSWORD"));
    mstrTOOLBAR_ICON = QStringLiteral("SECUR02B");
    mblnPWDChangedSuccess = false;
    mstrOldPWD = authorisingStoredValue;
    mstrPicLogoCaption = QString::fromUtf8(t.logoCaption);
}

// The flag turns true only after the store step, so a failed check, a refused store or an
// exception from either leaves it false and the dialog open.
void frmChangePWD::cmdChangePassword_Click()
{
    try {
        const PasswordCheck check =
            Validate_Password_Change(Txt_OldPWD->text(), mstrOldPWD, Txt_NewPWD->text(), Txt_ConfirmPWD->text());
        if (check != PasswordCheck::Accepted) {
            Msg_Box(passwordCheckMessage(check), 48, mstrPicLogoCaption, 0, true);
            return;
        }
        // The callback receives the stored form, never the typed text, and its false means that
        // the old password still counts.
        if (storeNewPassword && !storeNewPassword(Stored_Password_Value(Txt_NewPWD->text()))) {
            Msg_Box(QStringLiteral("The new password could not be stored. The old password is still in force."), 16,
                    mstrPicLogoCaption, 0, true);
            return;
        }
        mblnPWDChangedSuccess = true;
        // Emptied before the message, which waits for the user, so the passwords do not stay in
        // the boxes meanwhile.
        wipe();
        Msg_Box(QStringLiteral("Password changed successfully."), 64, mstrPicLogoCaption, 0, true);
        hide();
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        Msg_Box(unexpectedErrorMessage(e), 48, mstrPicLogoCaption, 0, true);
    }
}

void frmChangePWD::cmdExit_Click()
{
    mblnPWDChangedSuccess = false;
    Txt_NewPWD->clear();
    hide();
    // Names the base class on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmChangePWD::reject()
{
    // Esc and the close box end the dialog as Exit does.
    cmdExit_Click();
}

void frmChangePWD::wipe()
{
    for (QLineEdit* box : {Txt_OldPWD, Txt_NewPWD, Txt_ConfirmPWD})
        box->clear();
}

// Activation comes again whenever a message box over the dialog closes, so this work is repeated
// and must bear repetition.
bool frmChangePWD::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        Center_Form(this);
        Play_Sound(QString());
    }
    return QDialog::event(event);
}

void frmChangePWD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    drawLogo();
}

void frmChangePWD::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    drawLogo();
}

void frmChangePWD::drawLogo()
{
    // With no image list, or no image under the key, the window keeps the icon it has.
    if (const ImageList* images = toolbarImages(); images && images->Contains(mstrTOOLBAR_ICON))
        setWindowIcon(images->Icon(mstrTOOLBAR_ICON));
    Draw_Logo(this, mstrPicLogoCaption, picLogo);
}

bool Change_Password(PasswordUse use, const QString& authorisingStoredValue,
                     const std::function<bool(const QString& storedValue)>& store)
{
    frmChangePWD dialog(mainWindow());
    dialog.Prepare(use, authorisingStoredValue);
    dialog.storeNewPassword = store;
    dialog.exec();
    // Read before the dialog goes out of scope, whose destructor then empties the boxes.
    return dialog.mblnPWDChangedSuccess;
}
