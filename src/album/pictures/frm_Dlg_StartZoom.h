#pragma once

// `frm_Dlg_StartZoom` ("DEFAULT ZOOM"): the modal dialog in which the user picks the zoom every
// picture is first shown at. It starts from the two mirrors it is given; OK writes them and their
// rows `Start_Zoom_Type` and `Start_Zoom_Val` of the main database (when they cannot be stored it
// says so and stays open, the mirrors unchanged); Cancel and Esc store nothing.

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace dao {
class Database;
}

class frm_Dlg_StartZoom : public QDialog {
    Q_OBJECT
public:
    // The mirrors (`gintStart_Zoom_Type`, `gintStart_Zoom_Val`) and the database that keeps them.
    frm_Dlg_StartZoom(short& zoomType, short& zoomVal, dao::Database& mainDb, QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboZoom;
    QPushButton* cmdOKbutton;
    QPushButton* cmdCancelButton;

    // The pending choice.
    short ZoomType() const { return mintZoomType; }
    QString ZoomVal() const { return mstrZoomVal; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ZoomChoice {
        QString entry;
        QString type;
    };
    void createControls();
    void connectSignals();
    void Fill_Zoom_List();
    void Set_Zoom_Button_Captions();
    void pick(int index);
    void ok();

    short& m_zoomType;
    short& m_zoomVal;
    dao::Database& m_mainDb;
    QList<ZoomChoice> mstrZoomList;
    short mintZoomType = 4;
    QString mstrZoomVal;
};
