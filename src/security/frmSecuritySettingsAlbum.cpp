/*
 * Lets an album's owner decide whether viewing and modifying need a password, and change the
 * album's three passwords. The owner's password authorises all of it, so until one is set the
 * other settings are refused with a message. Each change follows the same path: test whether it is
 * allowed, ask for the owner's password, write the property to the album's database and only then
 * update m_settings. A failure on the way leaves m_settings as it was, and a requirement box is
 * set back to match it.
 */
#include "security/frmSecuritySettingsAlbum.h"

#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "album/session/AlbumSession.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/frmLogin.h"
#include "platform/ui/Line.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "security/frmChangePWD.h"

using namespace security;

namespace {

// W must have a constructor taking a text and a parent, as QLabel, QCheckBox and QPushButton do.
// The place is in twips relative to `parent`, which also owns the control.
template <class W>
W* control(QWidget* parent, const char* name, const QString& text, const QRect& twips)
{
    auto* w = new W(text, parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(ui::twipsToPixels(twips));
    return w;
}

QPushButton* dotsButton(QWidget* parent, const char* name, const QRect& twips)
{
    auto* b = control<QPushButton>(parent, name, QStringLiteral("..."), twips);
    QFont f(QStringLiteral("MS Sans Serif"));
    // Set through the floating-point call because setPointSize() takes whole points only.
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->setAutoDefault(true);  // Return on a focused "..." presses it, not Exit
    return b;
}

// Shared by the requirement boxes and the password buttons, so both refusals read the same.
void ownerPasswordFirst()
{
    Msg_Box(QStringLiteral("This album has no owner's password yet. Please set the Album Owner's Password "
                           "first: every other security option of the album needs it."),
            48, QStringLiteral("ALBUM OWNER PASSWORD"), 0, true);
}

}  // namespace

frmSecuritySettingsAlbum::frmSecuritySettingsAlbum(AlbumSession& session, QWidget* parent)
    : QDialog(parent), m_albumName(session.Name()), m_settings(session.Settings())
{
    setObjectName(QStringLiteral("frmSecuritySettingsAlbum"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    createControls();
    // Load
    if (const ImageList* images = toolbarImages(); images && images->Contains(QStringLiteral("SECUR02B")))
        setWindowIcon(images->Icon(QStringLiteral("SECUR02B")));
    setWindowTitle(QStringLiteral("SECURITY FOR '") + m_albumName + QStringLiteral("' "));
    // Only the address is kept, so the session has to outlive the window; Show_Album_Security
    // ensures this by blocking in exec().
    mdbAlbum = &session.Database();
    // setChecked() does not emit clicked, so showing the stored flags asks for no password.
    CheckRequireAuth_Read->setChecked(m_settings.albumRequiresReadPWD);
    CheckRequireAuth_Write->setChecked(m_settings.albumRequiresWritePWD);
    Set_Form_Fonts(this);
    Play_Sound(QStringLiteral("start.wav"));
}

frmSecuritySettingsAlbum::~frmSecuritySettingsAlbum() = default;

void frmSecuritySettingsAlbum::Show_Album_Security(AlbumSession& session)
{
    // A closed session opens no window and gives no message.
    if (!session.Is_Open())
        return;
    frmSecuritySettingsAlbum window(session, mainWindow());
    window.exec();
}

void frmSecuritySettingsAlbum::createControls()
{
    picLogo = New_Logo_Surface(this);
    // 6120 twips against a window height of 6135, so the strip covers all but 15 twips, one pixel
    // at 96 dpi.
    picLogo->setGeometry(ui::twipsToPixels(0, 0, 255, 6120));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsToPixels(600, 240, 5415, 5295));

    // Texts run to the "..." buttons at the frame's right edge: the desktop's font is wider than the
    // one the places were drawn for.
    Lbl_AlbumWriteSecurity = control<QLabel>(Frame1, "Lbl_AlbumWriteSecurity",
                                             QStringLiteral("Decide on the security required to view this album"),
                                             {480, 360, 4815, 255});
    CheckRequireAuth_Read = control<QCheckBox>(Frame1, "CheckRequireAuth_Read",
                                               QStringLiteral("This album requires a password to be viewed"),
                                               {480, 720, 4815, 255});
    Lbl_ChangeAlbumReadPWD = control<QLabel>(Frame1, "Lbl_ChangeAlbumReadPWD",
                                             QStringLiteral("Change the password for viewing this album:"),
                                             {840, 1200, 3960, 255});
    // The label before it ends at 840 + 3960 = 4800, which leaves 100 twips to the button; a wider
    // label would run into it.
    CmdChangeAlbumReadPWD = dotsButton(Frame1, "CmdChangeAlbumReadPWD", {4900, 1080, 375, 375});
    // The same pair returns at 3600 and 3615: dark over light, 15 twips apart, they part the view,
    // modify and owner sections.
    Line1 = new ui::Line(Frame1, QStringLiteral("Line1"), 0, 5405, 1800, olecolor::ButtonShadow);
    Line2 = new ui::Line(Frame1, QStringLiteral("Line2"), 0, 5405, 1815, olecolor::ButtonHighlight);

    Lbl_AlbumReadSecurity = control<QLabel>(Frame1, "Lbl_AlbumReadSecurity",
                                            QStringLiteral("Decide on the security required to modify this album"),
                                            {480, 2040, 4815, 255});
    CheckRequireAuth_Write = control<QCheckBox>(Frame1, "CheckRequireAuth_Write",
                                                QStringLiteral("This album requires a password to be modified. "),
                                                {480, 2400, 4815, 375});
    Lbl_ChangeAlbumWritePWD = control<QLabel>(Frame1, "Lbl_ChangeAlbumWritePWD",
                                              QStringLiteral("Change the password for modifying this album:"),
                                              {840, 2880, 3960, 255});
    CmdChangeAlbumWritePWD = dotsButton(Frame1, "CmdChangeAlbumWritePWD", {4900, 2760, 375, 360});
    Line3 = new ui::Line(Frame1, QStringLiteral("Line3"), 0, 5405, 3600, olecolor::ButtonShadow);
    Line4 = new ui::Line(Frame1, QStringLiteral("Line4"), 0, 5405, 3615, olecolor::ButtonHighlight);

    Lbl_ChangeAlbumOwnerPWD = control<QLabel>(Frame1, "Lbl_ChangeAlbumOwnerPWD",
                                              QStringLiteral("Change the Album Owner's Password:"),
                                              {840, 3960, 3960, 255});
    cmdChangeAlbumOwnerPWD = dotsButton(Frame1, "cmdChangeAlbumOwnerPWD", {4900, 3840, 375, 375});
    Lbl_Note = control<QLabel>(Frame1, "Lbl_Note",
                               QStringLiteral("Note: To change any album-level security options, the Album Owner's "
                                              "Password is required !"),
                               {480, 4440, 4815, 510});
    Lbl_Note->setWordWrap(true);

    // 4920 + 1095 = 6015 matches the frame's right edge, 600 + 5415, and the top lies 105 below
    // the frame's bottom at 5535.
    cmdExit = control<QPushButton>(this, "cmdExit", QStringLiteral("E&xit"), {4920, 5640, 1095, 375});
    cmdExit->setDefault(true);
    CheckRequireAuth_Read->setFocus();

    setFixedSize(ui::twipsToPixels(QSize(6330 - 120, 6165 - 30)));

    // These handlers depend on clicked rather than toggled: Toggle_Album_Requirement calls
    // setChecked() to put a box back, and with toggled that would call it again.
    connect(CheckRequireAuth_Read, &QCheckBox::clicked, this, [this] { Toggle_Album_Requirement(CheckRequireAuth_Read); });
    connect(CheckRequireAuth_Write, &QCheckBox::clicked, this,
            [this] { Toggle_Album_Requirement(CheckRequireAuth_Write); });
    connect(cmdChangeAlbumOwnerPWD, &QPushButton::clicked, this,
            [this] { Change_Album_Password(PasswordUse::AlbumOwner); });
    connect(CmdChangeAlbumReadPWD, &QPushButton::clicked, this, [this] { Change_Album_Password(PasswordUse::AlbumView); });
    connect(CmdChangeAlbumWritePWD, &QPushButton::clicked, this,
            [this] { Change_Album_Password(PasswordUse::AlbumModify); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Called after the box has already flipped, with `flag` still holding the stored state. Say the
// flag is false and the user ticks the box: a refused password unticks it again, while an accepted
// one stores true and then sets the flag to true.
void frmSecuritySettingsAlbum::Toggle_Album_Requirement(QCheckBox* box)
{
    const bool read = box == CheckRequireAuth_Read;
    // A reference into m_settings, so the assignment further down changes the setting itself and
    // each setChecked(flag) shows its current state.
    bool& flag = read ? m_settings.albumRequiresReadPWD : m_settings.albumRequiresWritePWD;
    const QString key = read ? QStringLiteral("AlbumRequiresReadPWD") : QStringLiteral("AlbumRequiresWritePWD");
    try {
        switch (requirementStep(box->isChecked(), flag, m_settings.albumOwnerPWD)) {
        case OptionStep::Nothing:
            return;
        case OptionStep::NeedsPassword:
            box->setChecked(flag);
            ownerPasswordFirst();
            return;
        case OptionStep::AskPassword:
            break;
        }
        // False stands for every outcome that does not authorise the change; the box goes back and
        // no further message is shown here.
        if (!Ask_Password(m_settings.albumOwnerPWD, QStringLiteral("ALBUM OWNER PASSWORD"),
                          QStringLiteral("Please enter Album Owner password."))) {
            box->setChecked(flag);
            return;
        }
        // No database counts as a failed write. Storing !flag equals storing the box's new state,
        // because a box that agrees with the flag has already returned under Nothing.
        if (!mdbAlbum || !Set_Application_Property(key, !flag, *mdbAlbum)) {
            box->setChecked(flag);
            Msg_Box(QStringLiteral("The setting could not be stored in the album. The album keeps its previous setting."),
                    48, QStringLiteral("ERROR"), 0, true);
            return;
        }
        flag = !flag;
        box->setChecked(flag);
    } catch (const std::exception& e) {
        // An error before the flag is turned restores the old tick; once it is turned, the box
        // keeps the new one.
        box->setChecked(flag);
        Msg_Box(unexpectedErrorMessage(e), 48, QStringLiteral("ERROR"), 0, true);
    }
}

// All three passwords are authorised by the owner's password, not by the one being replaced, so an
// owner can set a new view password without knowing the old.
void frmSecuritySettingsAlbum::Change_Album_Password(PasswordUse use)
{
    if (!albumPasswordChangeAllowed(use, m_settings.albumOwnerPWD)) {
        ownerPasswordFirst();
        return;
    }
    // The last branch takes whatever is neither owner nor view. The three buttons pass only album
    // uses, so for them it means the modify password.
    QString& mirror = use == PasswordUse::AlbumOwner  ? m_settings.albumOwnerPWD
                      : use == PasswordUse::AlbumView ? m_settings.albumReadPWD
                                                      : m_settings.albumWritePWD;
    const QString key = QString::fromUtf8(passwordUseTexts(use).propertyName);
    // `mirror` can be captured by reference because it points into m_settings and Change_Password
    // returns only once the dialog is closed. For the owner's password it is also the authorising
    // value, which Prepare has copied by the time the callback overwrites it.
    Change_Password(use, m_settings.albumOwnerPWD, [this, &mirror, key](const QString& storedValue) {
        if (!mdbAlbum || !Set_Application_Property(key, storedValue, *mdbAlbum))
            return false;
        // Reached only after a successful write, so the next authorisation never expects a
        // password the album does not hold.
        mirror = storedValue;
        return true;
    });
}

bool frmSecuritySettingsAlbum::event(QEvent* event)
{
    // Only the position is renewed on activation; boxes and settings are kept in step by the
    // handlers themselves.
    if (event->type() == QEvent::WindowActivate && isVisible())
        Center_Form(this);
    return QDialog::event(event);
}

void frmSecuritySettingsAlbum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Arrange_Album_Security();
}

void frmSecuritySettingsAlbum::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange_Album_Security();
}

void frmSecuritySettingsAlbum::Arrange_Album_Security()
{
    Draw_Logo(this, QStringLiteral("'") + m_albumName + QStringLiteral("' Security Options"), picLogo);
    // Two lines of note, measured by a one-line label: 255 twips there give the 510 the note was
    // created with. Taken from the label's present height, so repeated calls do not make it grow.
    Lbl_Note->resize(Lbl_Note->width(), 2 * Lbl_AlbumReadSecurity->height());
}
