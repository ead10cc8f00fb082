#pragma once

// `frmSecuritySettings`: the modal window in which the user decides whether the application
// password is asked at start-up, and changes that password. Works on the main database's
// `Client_Check_Password` and `Client_Password` and their mirrors; opened from the main
// window's File menu while browsing.

#include <array>

#include <QDialog>
#include <QRect>
#include <QString>

class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class Line;
}

namespace security {

// Places of `Arrange_Security_Options`, in twips: the frame in the window, the rest in the frame
// (the exit button in the window).
struct SecurityOptionsLayout {
    QRect frame, lblCheckPassword, option0, option1;
    int lineLeft = 0, lineRight = 0, line1Y = 0, line2Y = 0;
    QRect cmdChangePassword, lblChangePassword, cmdExit;
};

SecurityOptionsLayout arrangeSecurityOptions(const QSize& scale, const QRect& logo, const QSize& option,
                                             const QSize& changeButton, const QSize& exitButton);

}  // namespace security

class frmSecuritySettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSecuritySettings(QWidget* parent = nullptr);
    ~frmSecuritySettings() override;

    // Shows the window modally over the main window.
    static void Show_Security_Options();

    QString mstrCheckPassword;   // copy of gstrClient_Check_Password
    QString mstrClientPassword;  // copy of gstrClient_Password

    PictureBox* picLogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Lbl_CheckPassword = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    ui::Line* Line1 = nullptr;
    ui::Line* Line2 = nullptr;
    QPushButton* cmdChangePassword = nullptr;
    QLabel* Lbl_ChangePassword = nullptr;
    QPushButton* cmdExit = nullptr;

    void Change_Startup_Option();
    void Change_Application_Password();
    // What each activation does: the copies read afresh and the stored option selected.
    void Refresh_Security_Options();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void Arrange_Security_Options();
    void selectStoredOption();
};
