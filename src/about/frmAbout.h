#pragma once

// `frmAbout`: the main program's modal about window: title, icon, version, the link to the web
// address (`gstrWebAddress`, opened through Open_URL), the maker's picture, the notice
// (`gstrNotice`) and a button that starts the desktop's system-information program. Opened from
// the main window, the album window and the address book in any record mode.

#include <array>

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class Line;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows the window modally over the main window.
    static void Show_About();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label_OurURL = nullptr;
    std::array<ui::Line*, 2> Line1{};
    QLabel* ImgCompany = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void StartSysInfo();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createControls();
    void Fill_About_Box();
    void setLinkColour(qint32 classicColour);
};
