#pragma once

// `frm_Dlg` ("CUSTOM ZOOM"): the modal dialog that sets the picture view's zoom to a typed whole
// percentage between 2 and 6554. It starts from the view's zoom; OK checks the value, sets it and
// draws the picture again; Cancel and Esc change nothing. Made for one use.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace imaging {
class ImageEditView;
}

class frm_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit frm_Dlg(imaging::ImageEditView& view, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Txt_ZoomVal;
    QScrollBar* VS1;
    QPushButton* CmdZoomOk;
    QPushButton* CmdZoomCancel;

    // True when the typed value is a zoom the view can take; else warns and keeps the dialog open.
    bool Validate_Zoom();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void Set_Up_Custom_Zoom();

    imaging::ImageEditView& m_view;
};

// The whole value of the text's leading number (" 133.6x" gives 134), as the dialog reads it.
int Zoom_Value_Of(const QString& text);
