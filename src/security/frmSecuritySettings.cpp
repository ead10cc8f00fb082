/*
 * Lets the user switch the start-up password check on or off and change the application password.
 * The window works on copies of two globals, which Refresh_Security_Options reads afresh at
 * construction, on each activation and after a change. A changed option or password goes to the
 * main database first and to its global only if that succeeded, so a failed write leaves both at
 * the old value. Positions are computed in twips by a function free of widgets and applied on show
 * and on resize, since the controls are created without places.
 */
#include "security/frmSecuritySettings.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "platform/ui/Line.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "security/SecurityRules.h"
#include "security/frmChangePWD.h"

namespace security {

// Stacks the controls from top to bottom, each placed from the one before. For a window of 5080 x
// 3880, a logo 255 wide at 0 and the sizes used below, the frame is at (405, 150), 4525 wide and
// 3155 high. Inside it the options start at 800 and 1155, the lines lie at 1610 and 1625, the
// button starts at 1825 and the note runs from 2400 to 3000. Exit lands at (3835, 3405), its right
// edge on the frame's.
SecurityOptionsLayout arrangeSecurityOptions(const QSize& scale, const QRect& logo, const QSize& option,
                                             const QSize& changeButton, const QSize& exitButton)
{
    SecurityOptionsLayout l;
    const int frameTop = 150;
    // Adds left and width instead of using QRect::right(), which gives left + width - 1 and would
    // shift everything by one.
    const int frameLeft = logo.left() + logo.width() + 150;
    l.frame = QRect(frameLeft, frameTop, scale.width() - 150 - frameLeft,
                    scale.height() - 200 - exitButton.height() - frameTop);
    // The frame's own top (150) serves here as part of the inner margin: the label starts 250
    // below the frame's edge, clear of its border.
    l.lblCheckPassword = QRect(200, l.frame.top() + 100, l.frame.width() - 400, 450);
    l.option0 = QRect(QPoint(600, l.lblCheckPassword.top() + l.lblCheckPassword.height() + 100), option);
    l.option1 = QRect(QPoint(600, l.option0.top() + l.option0.height() + 100), option);
    l.lineLeft = 50;
    l.lineRight = l.frame.width() - 50;
    l.line1Y = l.option1.top() + l.option1.height() + 200;
    l.line2Y = l.line1Y + 15;
    l.cmdChangePassword = QRect(QPoint(l.option0.left(), l.line2Y + 200), changeButton);
    l.lblChangePassword = QRect(l.lblCheckPassword.left(), l.cmdChangePassword.top() + changeButton.height() + 200,
                                l.frame.width() - 2 * l.lblCheckPassword.left(), 600);
    l.cmdExit = QRect(QPoint(l.frame.left() + l.frame.width() - exitButton.width(), l.frame.top() + l.frame.height() + 100),
                      exitButton);
    return l;
}

}  // namespace security

using namespace security;

namespace {

// In twips, like everything arrangeSecurityOptions takes and returns.
const QSize kOption(3800, 255), kChangeButton(1815, 375), kExitButton(1095, 375);

}  // namespace

frmSecuritySettings::frmSecuritySettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSecuritySettings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    createControls();
    // Load
    Play_Sound(QStringLiteral("start.wav"));
    if (const ImageList* images = toolbarImages(); images && images->Contains(QStringLiteral("SECUR02B")))
        setWindowIcon(images->Icon(QStringLiteral("SECUR02B")));
    setFixedSize(ui::twipsToPixels(QSize(5200 - 120, 4300 - 420)));
    Set_Form_Fonts(this);
    // Needs the option buttons from createControls. The window is still hidden at this point, so
    // this call also sets the focus on the stored option.
    Refresh_Security_Options();
}

frmSecuritySettings::~frmSecuritySettings()
{
    mstrClientPassword.clear();
}

void frmSecuritySettings::Show_Security_Options()
{
    frmSecuritySettings window(mainWindow());
    window.exec();
}

void frmSecuritySettings::createControls()
{
    picLogo = New_Logo_Surface(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    Lbl_CheckPassword = new QLabel(Frame1);
    Lbl_CheckPassword->setObjectName(QStringLiteral("Lbl_CheckPassword"));
    Lbl_CheckPassword->setWordWrap(true);

    Option1[0] = new QRadioButton(QStringLiteral("Password required when starting Vorlique"), Frame1);
    Option1[0]->setToolTip(QStringLiteral("Authentication will be done at the beginning of each session"));
    Option1[1] = new QRadioButton(QStringLiteral("Password not required"), Frame1);
    Option1[1]->setToolTip(QStringLiteral("No authentication will be done even if there is a password"));
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Listens to clicked and not to toggled: setChecked() emits only toggled, so putting the
        // stored option back never starts another change. The two buttons exclude each other
        // because they share Frame1 as parent.
        connect(Option1[i], &QRadioButton::clicked, this, [this](bool checked) {
            if (checked)
                Change_Startup_Option();
        });
    }

    Line1 = new ui::Line(Frame1, QStringLiteral("Line1"), 0, 0, 0, olecolor::ButtonShadow);
    Line2 = new ui::Line(Frame1, QStringLiteral("Line2"), 0, 0, 0, olecolor::ButtonHighlight);

    cmdChangePassword = new QPushButton(QStringLiteral("Change Password"), Frame1);
    cmdChangePassword->setObjectName(QStringLiteral("cmdChangePassword"));
    cmdChangePassword->setAutoDefault(true);  // Return on it, focused, changes the password
    Lbl_ChangePassword = new QLabel(Frame1);
    Lbl_ChangePassword->setObjectName(QStringLiteral("Lbl_ChangePassword"));
    Lbl_ChangePassword->setWordWrap(true);

    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Return closes the window unless the focus is on the change button, which takes it through
    // its autoDefault.
    cmdExit->setDefault(true);

    connect(cmdChangePassword, &QPushButton::clicked, this, &frmSecuritySettings::Change_Application_Password);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSecuritySettings::Arrange_Security_Options()
{
    Draw_Logo(this, QStringLiteral("Vorlique Security Options"), picLogo);
    // Measured after Draw_Logo, since this window gives the strip no geometry of its own. Pixels
    // become twips for the calculation and its results are turned back below.
    const QRect logo(ui::pixelsToTwipsX(picLogo->x()), ui::pixelsToTwipsY(picLogo->y()),
                     ui::pixelsToTwipsX(picLogo->width()), ui::pixelsToTwipsY(picLogo->height()));
    const QSize scale(ui::pixelsToTwipsX(width()), ui::pixelsToTwipsY(height()));
    const SecurityOptionsLayout l = arrangeSecurityOptions(scale, logo, kOption, kChangeButton, kExitButton);
    Frame1->setGeometry(ui::twipsToPixels(l.frame));
    Lbl_CheckPassword->setGeometry(ui::twipsToPixels(l.lblCheckPassword));
    Lbl_CheckPassword->setText(QStringLiteral("Decide whether authentication is required to start Vorlique."));
    Option1[0]->setGeometry(ui::twipsToPixels(l.option0));
    Option1[1]->setGeometry(ui::twipsToPixels(l.option1));
    Line1->Place(l.lineLeft, l.lineRight, l.line1Y);
    Line2->Place(l.lineLeft, l.lineRight, l.line2Y);
    cmdChangePassword->setGeometry(ui::twipsToPixels(l.cmdChangePassword));
    cmdChangePassword->setText(QStringLiteral("Change Password"));
    Lbl_ChangePassword->setGeometry(ui::twipsToPixels(l.lblChangePassword));
    Lbl_ChangePassword->setText(QStringLiteral("Note: This is the access password to Vorlique (application-level)."));
    cmdExit->setGeometry(ui::twipsToPixels(l.cmdExit));
    cmdExit->setText(QStringLiteral("&Exit"));
}

// Discards a selection that was not stored: the option buttons are set from the globals again,
// whatever the user clicked last.
void frmSecuritySettings::Refresh_Security_Options()
{
    if (isVisible())
        Center_Form(this);
    setWindowTitle(QStringLiteral("VORLIQUE SECURITY OPTIONS"));
    mstrCheckPassword = gstrClient_Check_Password;
    mstrClientPassword = gstrClient_Password;
    selectStoredOption();
}

void frmSecuritySettings::selectStoredOption()
{
    // Letter case is ignored, so "True" selects the first option; any other text, the empty one
    // included, selects "Password not required".
    QRadioButton* stored = Option1[mstrCheckPassword.toLower() == QLatin1String("true") ? 0 : 1];
    stored->setChecked(true);
    if (!isVisible())
        stored->setFocus();  // the window opens on the option in force
}

// Runs after the click has already moved the selection, so each way out that stores nothing has to
// put the stored option back. The one exception is Nothing, where the selection already agrees
// with it.
void frmSecuritySettings::Change_Startup_Option()
{
    const bool chosenOn = Option1[0]->isChecked();
    // Taken before any prompt opens. When the prompt closes, this window is activated and
    // refreshed, which can move the selection back to the stored option; reading the button later
    // could then store the wrong value.
    const QString chosen = chosenOn ? QStringLiteral("true") : QStringLiteral("false");
    const OptionStep step = startupOptionStep(chosenOn, mstrCheckPassword, mstrClientPassword);
    if (step == OptionStep::Nothing)
        return;
    if (step == OptionStep::NeedsPassword) {
        // Put back before the message, so the window behind it already shows the option in force.
        selectStoredOption();
        Msg_Box(QStringLiteral("There is no Vorlique password yet. Please set one first with \"Change Password\"."),
                48, QStringLiteral("ERROR"), 0, true);
        return;
    }
    try {
        cFrmInput& input = sharedInput();
        // The input form is shared, so everything this prompt relies on is set anew, including the
        // return value and default that an earlier use may have left.
        input.setReturnValue(QString());
        input.setMaxLength(50);
        input.setPrompt(QStringLiteral("Please enter the password "));
        input.setCaption(QStringLiteral("CHANGE AUTHENTICATION OPTION"));
        input.setDefault(QString());
        input.setIconName(QStringLiteral("SECUR02B"));
        input.setIsPassword(true);
        QString entry = input.Start();
        if (input.CancelClicked()) {
            Refresh_Security_Options();
            return;
        }
        const bool matches = Password_Matches(entry, mstrClientPassword);
        // Only the result of the comparison is needed from here on, so the typed text is
        // overwritten and dropped before a message can wait for the user.
        entry.fill(QChar(0));
        entry.clear();
        if (!matches) {
            selectStoredOption();
            Msg_Box(QStringLiteral("Incorrect Password."), 48, QStringLiteral("ERROR"), 0, true);
            return;
        }
        if (!Set_Application_Property(QStringLiteral("Client_Check_Password"), chosen, gdbMain)) {
            selectStoredOption();
            Msg_Box(QStringLiteral("The option could not be stored. The previous option is still in force."), 48,
                    QStringLiteral("ERROR"), 0, true);
            return;
        }
        mstrCheckPassword = chosen;
        // Must precede the success message: closing that activates the window, and the refresh
        // reads this global. With the old value still in it, the selection would jump back.
        gstrClient_Check_Password = chosen;
        Msg_Box(QStringLiteral("Option changed successfully."), 64, QStringLiteral("SUCCESS"), 0, true);
        Refresh_Security_Options();
    } catch (const std::exception& e) {
        // Follows mstrCheckPassword, so an error before the write shows the old option and one
        // after it shows the new.
        selectStoredOption();
        Msg_Box(unexpectedErrorMessage(e), 48, QStringLiteral("ERROR"), 0, true);
    }
}

void frmSecuritySettings::Change_Application_Password()
{
    // Prepare copies the authorising value, so the callback may overwrite the global while the
    // dialog is still open.
    Change_Password(PasswordUse::Application, gstrClient_Password, [](const QString& storedValue) {
        if (!Set_Application_Property(QStringLiteral("Client_Password"), storedValue, gdbMain))
            return false;
        gstrClient_Password = storedValue;
        return true;
    });
    // Needed after success and after cancelling alike, hence the ignored result; the dialog has
    // told the user how it went.
    Refresh_Security_Options();
}

bool frmSecuritySettings::event(QEvent* event)
{
    // The window is also activated when a dialog or message over it closes, which keeps copies and
    // selection in step with the globals.
    if (event->type() == QEvent::WindowActivate && isVisible())
        Refresh_Security_Options();
    return QDialog::event(event);
}

void frmSecuritySettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first point at which the controls get their places; until then the two lines sit at
    // zero.
    Arrange_Security_Options();
}

void frmSecuritySettings::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange_Security_Options();
}
