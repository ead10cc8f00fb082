#pragma once

// `frm_Dlg_ThumbSize`: the thumbnails' own size dialog, asking the width and height in pixels
// of the box each thumbnail is fitted into. Modal, made for one question.

#include <QDialog>

class QDialogButtonBox;
class QSpinBox;

class frm_Dlg_ThumbSize : public QDialog {
    Q_OBJECT
public:
    explicit frm_Dlg_ThumbSize(int widthPixels, int heightPixels, QWidget* parent = nullptr);

    int ThumbWidth() const;
    int ThumbHeight() const;

    QSpinBox* Spin_Width;
    QSpinBox* Spin_Height;
    QDialogButtonBox* Buttons;
};
