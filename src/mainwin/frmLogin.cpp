/*
 * Builds and runs the modal password prompt. Ask_Password creates the dialog, hands it the stored
 * value, title and note, and blocks in exec until OK with a matching entry or Cancel ends it. The
 * outcome travels in mblnLoginSucceeded, which Ask_Password reads after exec: cmdOk_Click sets it
 * on a match, while reject and an activation of the visible window clear it. A wrong entry keeps
 * the prompt open for another try.
 */
#include "mainwin/frmLogin.h"

#include <QCloseEvent>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/LogFailure.h"
#include "core/MsgBox.h"
#include "core/Passwords.h"

namespace {
int px(const QWidget* w, int twips)
{
    // Adding 720, half of 1440, rounds to the nearest pixel instead of cutting off: 330 twips at
    // 96 dpi give (31680 + 720) / 1440 = 22.
    return (twips * w->logicalDpiX() + 720) / 1440;
}
}  // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Authentication"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);

    Label_Note = new QLabel(QStringLiteral("Note:"), Frame1);
    Label_Note->setObjectName(QStringLiteral("Label_Note"));
    Label_Note->setWordWrap(true);

    LabelPassword = new QLabel(QStringLiteral("Password:"), Frame1);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));

    txtPassword = new QLineEdit(Frame1);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(50);
    txtPassword->setMinimumWidth(px(this, 2565));
    LabelPassword->setBuddy(txtPassword);
    txtPassword->setFocus();  // the prompt opens ready for typing

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Cancel from taking over the role of default button when it gets the focus.
    cmdCancel->setAutoDefault(false);
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setMinimumSize(px(this, 855), px(this, 330));

    // Laid out rather than placed, so the buttons stay inside the window whatever the fonts and
    // the window manager; the window takes the size its contents ask for.
    auto* entry = new QHBoxLayout;
    entry->addWidget(LabelPassword);
    entry->addWidget(txtPassword, 1);
    auto* inFrame = new QVBoxLayout(Frame1);
    inFrame->addWidget(Label_Note);
    inFrame->addLayout(entry);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(px(this, 4380));

    Set_Form_Fonts(this);
    if (const ImageList* images = toolbarImages()) {
        // A missing icon must not stop the prompt, so an ImageListError is swallowed and the
        // window keeps the icon it has.
        try {
            setWindowIcon(images->Icon(QStringLiteral("SECUR02B")));
        } catch (const ImageListError&) {
        }
    }

    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
}

frmLogin::~frmLogin()
{
    // The child widgets are deleted only after this body has run, so the field still exists here.
    txtPassword->clear();
}

bool frmLogin::event(QEvent* event)
{
    // An activation that arrives after OK or Cancel has hidden the window changes nothing.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        Center_Form(this);
        mblnLoginSucceeded = false;
    }
    return QDialog::event(event);
}

void frmLogin::cmdOk_Click()
{
    if (Password_Matches(txtPassword->text(), PWD)) {
        // The flag is set and the window hidden before done ends exec, because event() clears the
        // flag on an activation while the window is visible.
        mblnLoginSucceeded = true;
        hide();
        done(QDialog::Accepted);
        return;
    }
    Msg_Box(QStringLiteral("Invalid Password, try again!"), 0, windowTitle(), 0, true);
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    // No close box: only OK and Cancel end the prompt.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLogin::reject()
{
    // Esc arrives here as well as the Cancel button, so both leave the flag false.
    mblnLoginSucceeded = false;
    QDialog::reject();
}

bool Ask_Password(const QString& expectedPassword, const QString& caption, const QString& note)
{
    try {
        frmLogin login(mainWindow());
        login.PWD = expectedPassword;
        login.setWindowTitle(caption);
        login.Label_Note->setText(note);
        login.exec();
        return login.mblnLoginSucceeded;
    } catch (...) {
        // An exception is logged and counts as a refused password, so callers never see it.
        Log_Failure("Ask_Password", std::current_exception());
        return false;
    }
}
