#pragma once

// `frmSplash`: shown modally in the middle of the main window's load. It fills the main window's
// image list from the icon rows of the main database while showing the product on a face of a
// random colour, then closes itself after about six seconds, or on a click or key after the first.

#include <optional>

#include <QDialog>
#include <QTimer>

#include "mainwin/SplashLayout.h"
#include "platform/database/Dao.h"

class ImageList;
class QFrame;
class QLabel;
class QProgressBar;

class frmSplash : public QDialog {
    Q_OBJECT

public:
    // Fills `images`; a failure shows its message and ends the program (End_Program).
    explicit frmSplash(ImageList& images, QWidget* parent = nullptr);
    ~frmSplash() override;

    // Shows the splash of the main window modally; false when it failed and ended the program.
    static bool ShowModal(class MDI_Project& mainWindow);

    // The two timers' ticks, callable directly.
    void Timer2_Timer();
    void Timer1_Timer();

    QTimer& Timer1() { return m_timer1; }
    QTimer& Timer2() { return m_timer2; }
    bool Failed() const { return m_failed; }
    int Seconds() const { return m_clock.seconds; }
    QColor FaceColor() const { return m_face; }
    QColor TextColor() const { return m_text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Open_Icons_Table();
    void Fill_Splash_Labels();
    void Arrange_Splash();
    void closeOnInput();
    void fail();

    ImageList& m_images;
    // The icon rows, kept open until the splash closes.
    std::optional<dao::Recordset> m_icons;
    QFrame* Frame1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblProductNameShaddow = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblWarning = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer m_timer1;
    QTimer m_timer2;
    splash::Clock m_clock;
    QColor m_face;
    QColor m_text;
    bool m_closing = false;
    bool m_failed = false;
};
