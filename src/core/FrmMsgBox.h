#pragma once

// The message window `FrmMsgBox` and its geometry. One window exists for each box shown; the
// class `cFrmMsgBox` fills it, lays it out and shows it modally.

#include <array>
#include <optional>

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

// The eight buttons, in the window's tab order.
enum class MsgBoxButton { OK, Cancel, No, Yes, Retry, Ignore, Abort, Help };
constexpr int MsgBoxButtonCount = 8;

// Which buttons a box shows, indexed by MsgBoxButton.
using MsgBoxButtons = std::array<bool, MsgBoxButtonCount>;

// One row of the button-option table.
struct ButtonOptionRow {
    MsgBoxButtons shown{};
    QString iconKey;
    QString wavFileName;
    bool allowClose = true;
};

// The row of a button option; nullopt for a value outside the table.
std::optional<ButtonOptionRow> buttonOptionRow(int buttonOption);
// The button that has the focus when the box opens.
MsgBoxButton defaultFocusButton(int buttonOption);
// The result code a button returns: OK 1, Cancel 2, Help 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
int resultCodeOf(MsgBoxButton button);

// Width of the prompt label in twips for a prompt of `length` characters (2640 to 3845).
int promptWidthFor(int length);

// Geometry of the window in twips (window coordinates; the prompt inside the frame).
struct MsgBoxLayout {
    QRect frame;
    QRect prompt;
    std::array<QRect, MsgBoxButtonCount> buttons;  // hidden buttons too, at their anchor
    QSize window;                                  // outer size
};

namespace msgboxgeometry {
constexpr int Margin = 100;
constexpr int FrameLeft = 110, FrameTop = 120;
constexpr int PromptLeft = 120, PromptTop = 360;
constexpr int ButtonWidth = 855, ButtonHeight = 330;
}  // namespace msgboxgeometry

// Lays out a box whose prompt is `promptWidth` wide and `promptHeight` high (twips).
MsgBoxLayout layoutMsgBox(int promptWidth, int promptHeight, const MsgBoxButtons& shown);

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);

    QPushButton* button(MsgBoxButton which) const;

    QFrame* Frame1;
    QLabel* LblPrompt;
    QPushButton* CmdHelp;
    QPushButton* CmdAbort;
    QPushButton* CmdIgnore;
    QPushButton* CmdRetry;
    QPushButton* CmdYes;
    QPushButton* CmdNo;
    QPushButton* CmdCancel;
    QPushButton* CmdOk;

    short mintButtonClicked = 0;         // the code of the button pressed; 0 when closed
    bool mblnAllowCloseButton = false;   // the close box may close the window

public slots:
    // Closing by the user follows the close rule: refused while the close box is off.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, const char* name, MsgBoxButton which);
};
