#pragma once

// `frmChangePWD`: the one modal dialog through which every password is changed. Its caller fills
// the labels, note and captions, hands it the stored value the first box must match and the step
// that stores the new value; the dialog checks the entries in a fixed order and reports success
// only once that step has stored the value. Callers go through Change_Password().

#include <functional>

#include <QDialog>
#include <QString>

#include "security/SecurityRules.h"

class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class Line;
}

class frmChangePWD : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePWD(QWidget* parent = nullptr);
    ~frmChangePWD() override;

    QString mstrOldPWD;                 // stored value of the authorising password
    QString mstrPicLogoCaption;         // logo strip caption, and the caption of the messages
    bool mblnPWDChangedSuccess = false;  // true once a new password was accepted and stored
    QString mstrTOOLBAR_ICON;           // key of the window icon in the shared image list

    // Stores the stored value of an accepted new password (see Stored_Password_Value); true when
    // it was written. Unset: nothing is stored and the change counts as done.
    std::function<bool(const QString& storedValue)> storeNewPassword;

    PictureBox* picLogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label_OldPWD = nullptr;
    QLineEdit* Txt_OldPWD = nullptr;
    ui::Line* Line1 = nullptr;
    ui::Line* Line2 = nullptr;
    QLabel* Label_NewPWD = nullptr;
    QLineEdit* Txt_NewPWD = nullptr;
    QLabel* Label_ConfirmPWD = nullptr;
    QLineEdit* Txt_ConfirmPWD = nullptr;
    QLabel* Label_Note = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdChangePassword = nullptr;

    // Fills the dialog for one of its four uses (labels, note, captions, icon, emptied boxes).
    void Prepare(security::PasswordUse use, const QString& authorisingStoredValue);

    void cmdChangePassword_Click();
    void cmdExit_Click();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void createControls();
    void drawLogo();
    void wipe();
};

// The caller's whole sequence for one use: prepares and shows the dialog; an accepted password
// is stored through `store` (which writes the property and then its mirror). True when the new
// password was stored.
bool Change_Password(security::PasswordUse use, const QString& authorisingStoredValue,
                     const std::function<bool(const QString& storedValue)>& store);
