#pragma once

// `frm_Dlg_AttachPictureOptions` ("ATTACHING A PICTURE TO YOUR EMAIL"): asks in which format a
// picture goes into a page mail: JPEG, BMP or its file as first stored. The mail dialog keeps
// one, hidden between uses; every show starts with JPEG chosen. OK sets `mblnOK_Clicked`;
// Cancel, Esc and the close box clear it.

#include <QDialog>

class PictureBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frm_Dlg_AttachPictureOptions : public QDialog {
    Q_OBJECT
public:
    explicit frm_Dlg_AttachPictureOptions(QWidget* parent = nullptr);

    PictureBox* picLogo;
    QLabel* Label_Comments;
    // (0) JPG, (1) BMP, (2) the file in its first format.
    QRadioButton* Option1[3];
    QPushButton* cmdOk;
    QPushButton* CmdCancel;

    bool mblnOK_Clicked = false;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void Draw_Logo_Strip();
};
