/*
 * Mirrors the album window's picture and texts in a large window, reading them anew through the
 * pointers and callbacks in `BigPictureOwner`. `Form_Load` takes the image once; after that a move
 * only changes the page, which `Refresh_Big_Picture` copies over along with the texts. Positions
 * come from `Big_Picture_Layout`, a pure calculation in twips, which `Arrange_Big_Picture` applies
 * at each resize. Both paths end in `Show_Fitted`, so the picture is fitted again after a new page
 * as well as after a new size.
 */
#include "album/pictures/frm_Dlg_BigPicture.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QtDebug>

#include "core/Colors.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Sound.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Twips, like the layout below. The button widths are minimums that grow with the caption, while
// the heights are fixed.
constexpr int kGap = 20;
constexpr QSize kMoveButton(735, 750);
constexpr QSize kExitButton(735, 375);
constexpr QSize kPosition(1215, 255);

void place(QWidget* w, const QRect& twips) { w->setGeometry(ui::twipsToPixels(twips)); }

}  // namespace

// Lays out a top row of details, Previous, position and Next, with the picture filling the rest.
// For an inner size of 15000 x 9000, outer height 9500, logo edge 255 and standard buttons, `left`
// is 275 and the details are 12000 wide and 1055 high. Previous then starts at 12295, the position
// at 13030 and Next at 14245, ending at 14980, one gap short of the edge. The picture starts at
// 1075 and is 7925 high.
BigPictureLayout Big_Picture_Layout(QSize inner, int outerHeight, int logoRight, int moveButtonWidth,
                                    int exitButtonWidth)
{
    BigPictureLayout l;
    const QSize moveButton(std::max(kMoveButton.width(), moveButtonWidth), kMoveButton.height());
    const int left = logoRight + kGap;
    // What remains after two move buttons, the position text and two gaps, held at 0 in a narrow
    // window so that no rectangle gets a negative width.
    const int width = std::max(0, inner.width() - left - 2 * moveButton.width() - kPosition.width() - 2 * kGap);
    // A ninth of the outer height, but at least the height of a move button. The buttons are
    // aligned to the bottom of this row, so a lower one would push their tops above the window.
    l.details = QRect(left, 0, width, std::max(outerHeight / 9, kMoveButton.height()));
    // Added up by hand because `QRect::bottom()` is one less than top plus height.
    const int bottom = l.details.top() + l.details.height();
    const int pictureTop = bottom + kGap;
    l.picture = QRect(left, pictureTop, std::max(0, inner.width() - left), std::max(0, inner.height() - pictureTop));
    l.previous = QRect(QPoint(left + width + kGap, bottom - moveButton.height()), moveButton);
    l.position = QRect(QPoint(l.previous.left() + moveButton.width(), bottom - kPosition.height()), kPosition);
    l.next = QRect(QPoint(l.position.left() + kPosition.width(), bottom - moveButton.height()), moveButton);
    // Exit stands above the position text, between the two move buttons.
    const QSize exitButton(std::max(kExitButton.width(), exitButtonWidth), kExitButton.height());
    // Centred over the position text: with standard widths (1215 - 735) / 2 = 240, so Exit starts
    // at 13270 in the example above. It ends at 680, clear of the position text at 800.
    l.exit = QRect(QPoint(l.position.left() + (kPosition.width() - exitButton.width()) / 2, l.previous.top()),
                   exitButton);
    return l;
}

// The owner struct is copied, but its pointers still refer to the album window's widgets, which
// must outlive this dialog. `Form_Load` comes last because it fills the controls made before it.
frm_Dlg_BigPicture::frm_Dlg_BigPicture(const BigPictureOwner& owner, QWidget* parent)
    : QDialog(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("frm_Dlg_BigPicture"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    createControls();
    connectSignals();
    Set_Form_Fonts(this);
    Form_Load();
}

void frm_Dlg_BigPicture::createControls()
{
    picLogo = New_Logo_Surface(this);
    Rich_PicDetails = new QTextEdit(this);
    Rich_PicDetails->setObjectName(QStringLiteral("Rich_PicDetails"));
    Rich_PicDetails->setReadOnly(true);
    // Set on the viewport, since that is the part of a text edit the mouse is over.
    Rich_PicDetails->viewport()->setCursor(Qt::ArrowCursor);
    Rich_PicDetails->setStyleSheet(QStringLiteral("QTextEdit { background: palette(window); }"));
    // For reading only: it takes no keys, so the window's own keys work wherever the mouse was.
    Rich_PicDetails->setFocusPolicy(Qt::NoFocus);
    ImgEdit1 = new imaging::ImageEditView(this);
    ImgEdit1->setObjectName(QStringLiteral("ImgEdit1"));
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Return tied to the default button, Exit, even when Tab has moved the focus to
        // Previous or Next.
        b->setAutoDefault(false);
        return b;
    };
    CmdPrevious = button("CmdPrevious", QStringLiteral("Previous"));
    CmdNext = button("CmdNext", QStringLiteral("Next"));
    CmdExit = button("CmdExit", QStringLiteral("Exit"));
    CmdExit->setDefault(true);
    CmdExit->setFocus();  // Return and Escape close it at once; Tab reaches the moves
    Label_PicturePosition = new QLabel(this);
    Label_PicturePosition->setObjectName(QStringLiteral("Label_PicturePosition"));
    Label_PicturePosition->setAlignment(Qt::AlignCenter);
    for (QPushButton* b : {CmdPrevious, CmdNext})
        b->setIconSize(QSize(24, 24));
}

void frm_Dlg_BigPicture::connectSignals()
{
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { Move(1); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { Move(2); });
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Dlg_BigPicture::Form_Load()
{
    try {
        Play_Sound(QStringLiteral("start.wav"));
        // Calling an empty std::function throws, and the catch below would then skip the picture
        // as well as the icons.
        if (m_owner.icon) {
            setWindowIcon(m_owner.icon(QStringLiteral("Expand")));
            CmdPrevious->setIcon(m_owner.icon(QStringLiteral("PagePrevious1")));
            CmdNext->setIcon(m_owner.icon(QStringLiteral("PageNext1")));
        }
        // Must precede `Refresh_Big_Picture`, which sets no page and draws nothing while this
        // view's image is empty.
        if (m_owner.ImgEdit1 && !m_owner.ImgEdit1->Image().isEmpty())
            ImgEdit1->SetImage(m_owner.ImgEdit1->Image());
        Refresh_Big_Picture();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Large picture view not loaded:" << e.what();
    }
}

int frm_Dlg_BigPicture::exec()
{
    // Without a window manager that maximises, the window keeps the size it is given: the
    // screen's, so every control is placed inside it either way.
    const QWidget* owner = parentWidget();
    // The owner's screen is preferred, so the view opens on the monitor where the album is;
    // without a parent the dialog's own screen is used.
    if (const QScreen* where = owner ? owner->screen() : screen())
        setGeometry(where->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    return QDialog::exec();
}

// Absent owner widgets give empty texts. A failure is logged and not passed on, so the window
// stays usable, though what follows the failing step keeps its earlier content.
void frm_Dlg_BigPicture::Refresh_Big_Picture()
{
    try {
        setWindowTitle(m_owner.Txt_Title ? m_owner.Txt_Title->text() : QString());
        Show_Rich_Details(Rich_PicDetails, m_owner.Txt_PicTitle ? m_owner.Txt_PicTitle->text() : QString(),
                          m_owner.Lbl_PicDate ? m_owner.Lbl_PicDate->text() : QString(),
                          m_owner.Txt_PicRemarks ? m_owner.Txt_PicRemarks->toPlainText() : QString(), 8);
        if (m_owner.ImgEdit1) {
            // The scale algorithm and the page are set before `Show_Fitted`, so that the one
            // drawing it makes already uses both.
            ImgEdit1->SetDisplayScaleAlgorithm(m_owner.ImgEdit1->DisplayScaleAlgorithm());
            if (!ImgEdit1->Image().isEmpty()) {
                ImgEdit1->SetPage(m_owner.ImgEdit1->Page());
                Show_Fitted();
            }
        }
        Label_PicturePosition->setText(m_owner.filesPanel ? m_owner.filesPanel() : QString());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Large picture view not refreshed:" << e.what();
    }
}

void frm_Dlg_BigPicture::Arrange_Big_Picture()
{
    try {
        Draw_Logo(this, windowTitle(), picLogo);
        const QSize inner(ui::pixelsToTwipsX(width()), ui::pixelsToTwipsY(height()));
        const int outerHeight = ui::pixelsToTwipsY(frameGeometry().height());
        // `QRect::right()` is the last pixel inside, so 1 is added to get the edge where free
        // space begins.
        const int logoRight = ui::pixelsToTwipsX(picLogo->geometry().right() + 1);
        // The buttons are as wide as their picture and caption need.
        const int moveWidth =
            ui::pixelsToTwipsX(std::max(CmdPrevious->sizeHint().width(), CmdNext->sizeHint().width()));
        const BigPictureLayout l = Big_Picture_Layout(inner, outerHeight, logoRight, moveWidth,
                                                      ui::pixelsToTwipsX(CmdExit->sizeHint().width()));
        place(Rich_PicDetails, l.details);
        place(ImgEdit1, l.picture);
        ImgEdit1->raise();
        place(CmdPrevious, l.previous);
        place(Label_PicturePosition, l.position);
        place(CmdNext, l.next);
        place(CmdExit, l.exit);
        // The picture area has just changed size, so the earlier fit no longer applies.
        Show_Fitted();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Large picture view not arranged:" << e.what();
    }
}

// The zoom is worked out afresh at each call, so no zoom of this window's own survives a move or a
// resize.
void frm_Dlg_BigPicture::Show_Fitted()
{
    // Fitted before it is drawn, so the picture is decoded once, at the scale shown. Until the
    // window is laid out there is nothing to fit into.
    if (ImgEdit1->Image().isEmpty() || ImgEdit1->maximumViewportSize().isEmpty())
        return;
    ImgEdit1->FitTo(imaging::ImageEditView::BestFit);
    ImgEdit1->Display();
}

void frm_Dlg_BigPicture::Move(short direction)
{
    // The owner's fields are read straight after this call, so `NavigatePictures` has to finish
    // the move before it returns. Without a callback the view just shows the current state again.
    if (m_owner.NavigatePictures)
        m_owner.NavigatePictures(direction);
    Refresh_Big_Picture();
}

// The first show brings a resize event too, so this is also where the controls get their initial
// places.
void frm_Dlg_BigPicture::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange_Big_Picture();
}

void frm_Dlg_BigPicture::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is not in the mask, so Page Up and Page Down on the keypad count as
    // plain keys.
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (event->key() == Qt::Key_PageUp && plain)
        CmdPrevious->click();
    else if (event->key() == Qt::Key_PageDown && plain)
        CmdNext->click();
    else if (event->key() == Qt::Key_F1)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}
