#pragma once

// `frm_Dlg_BigPicture`: a maximised modal window that shows the album window's current picture
// large, with its title, date and remarks and its position in the page. It keeps no state of its
// own: Previous and Next go through the album window's `NavigatePictures`, and after every move
// the view copies what the album window then shows. The album window makes it and runs it.

#include <functional>

#include <QDialog>
#include <QIcon>
#include <QRect>

class PictureBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace imaging {
class ImageEditView;
}

// What the view reads from the album window, and the move it asks of it.
struct BigPictureOwner {
    imaging::ImageEditView* ImgEdit1 = nullptr;
    QLineEdit* Txt_Title = nullptr;
    QLineEdit* Txt_PicTitle = nullptr;
    QLabel* Lbl_PicDate = nullptr;
    QPlainTextEdit* Txt_PicRemarks = nullptr;
    std::function<void(short direction)> NavigatePictures;  // 1 previous, 2 next
    std::function<QString()> filesPanel;                     // the main window's status panel "Files"
    std::function<QIcon(const QString& key)> icon;           // the main window's image list
};

// Places of the controls, in twips, for a window of inner size `inner` and outer height
// `outerHeight` whose logo strip ends at `logoRight`. The move buttons are `moveButtonWidth`
// wide and Exit `exitButtonWidth`, or their standard widths when those are more.
struct BigPictureLayout {
    QRect details, picture, previous, position, next, exit;
};
BigPictureLayout Big_Picture_Layout(QSize inner, int outerHeight, int logoRight, int moveButtonWidth = 0,
                                    int exitButtonWidth = 0);

class frm_Dlg_BigPicture : public QDialog {
    Q_OBJECT
public:
    explicit frm_Dlg_BigPicture(const BigPictureOwner& owner, QWidget* parent = nullptr);

    // Shows the window maximised and waits until it is closed.
    int exec() override;

    void Refresh_Big_Picture();
    void Arrange_Big_Picture();

    PictureBox* picLogo = nullptr;
    QTextEdit* Rich_PicDetails = nullptr;
    imaging::ImageEditView* ImgEdit1 = nullptr;
    QPushButton* CmdPrevious = nullptr;
    QLabel* Label_PicturePosition = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void Form_Load();
    void Move(short direction);
    void Show_Fitted();

    BigPictureOwner m_owner;
};
