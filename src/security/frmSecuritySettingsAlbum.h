#pragma once

// `frmSecuritySettingsAlbum`: the modal window in which the owner of the open album decides
// whether the album asks a password to be viewed and to be modified, and changes its owner's,
// view and modify passwords. Every change needs the owner's password and is written to the
// session's album and its settings at once; the session keeps the rights it was opened with.

#include <QDialog>
#include <QString>

#include "security/SecurityRules.h"

class AlbumSession;
struct AlbumProperties;
class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace dao {
class Database;
}
namespace ui {
class Line;
}

class frmSecuritySettingsAlbum : public QDialog {
    Q_OBJECT
public:
    // The session must outlive the window.
    explicit frmSecuritySettingsAlbum(AlbumSession& session, QWidget* parent = nullptr);
    ~frmSecuritySettingsAlbum() override;

    // Shows the window modally over the main window for the session's album.
    static void Show_Album_Security(AlbumSession& session);

    dao::Database* mdbAlbum = nullptr;  // the session's album

    PictureBox* picLogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Lbl_AlbumWriteSecurity = nullptr;
    QCheckBox* CheckRequireAuth_Read = nullptr;
    QLabel* Lbl_ChangeAlbumReadPWD = nullptr;
    QPushButton* CmdChangeAlbumReadPWD = nullptr;
    ui::Line* Line1 = nullptr;
    ui::Line* Line2 = nullptr;
    QLabel* Lbl_AlbumReadSecurity = nullptr;
    QCheckBox* CheckRequireAuth_Write = nullptr;
    QLabel* Lbl_ChangeAlbumWritePWD = nullptr;
    QPushButton* CmdChangeAlbumWritePWD = nullptr;
    ui::Line* Line3 = nullptr;
    ui::Line* Line4 = nullptr;
    QLabel* Lbl_ChangeAlbumOwnerPWD = nullptr;
    QPushButton* cmdChangeAlbumOwnerPWD = nullptr;
    QLabel* Lbl_Note = nullptr;
    QPushButton* cmdExit = nullptr;

    // A click on one of the two boxes (its new state is read from the box).
    void Toggle_Album_Requirement(QCheckBox* box);
    void Change_Album_Password(security::PasswordUse use);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void Arrange_Album_Security();

    QString m_albumName;
    AlbumProperties& m_settings;  // the session's
};
