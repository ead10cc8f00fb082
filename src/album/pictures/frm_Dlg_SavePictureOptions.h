#pragma once

// `frm_Dlg_SavePictureOptions` ("EXTRACTING PICTURE TO DISK"): asks whether a picture save writes
// the picture as shown (BMP or JPEG) or the source file stored for it. OK and Cancel hide it;
// `mblnOK_Clicked` tells which, `Option1` which way.

#include <QDialog>

class PictureBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frm_Dlg_SavePictureOptions : public QDialog {
    Q_OBJECT
public:
    explicit frm_Dlg_SavePictureOptions(QWidget* parent = nullptr);

    PictureBox* picLogo = nullptr;
    QLabel* Label_Comments = nullptr;
    QRadioButton* Option1[2] = {};
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    bool mblnOK_Clicked = false;

    void reject() override;  // Cancel and Esc

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
