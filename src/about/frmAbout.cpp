/*
 * Builds a modal dialog of fixed size in code: the constructor makes the controls and then fills
 * them, in that order because the filling writes through the control pointers. The link's colour
 * then follows the mouse and the focus: the event filter sets the hover colour, and a mouse move
 * that reaches the window itself sets the plain one back. The link and the maker's picture share
 * that filter, and both open the web address.
 */
#include "about/frmAbout.h"

#include <QEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "about/SysInfo.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/Version.h"
#include "core/moduleConstants.h"
#include "platform/ui/Line.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

namespace {

// The parent owns the label. An empty size is allowed when the caller fits the label to its text
// later.
QLabel* label(QWidget* parent, const char* name, const QRect& twips)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(ui::twipsToPixels(twips));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QFont sansSerif(double points, bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setTextColour(QLabel* l, const QColor& colour)
{
    // The palette is changed as a copy and set again, so the label's other colour roles stay as
    // they are.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

QPixmap toolbarPicture(const QString& key)
{
    const ImageList* images = toolbarImages();
    // A missing list or an unknown key gives a null pixmap, which callers can test with isNull().
    return images && images->Contains(key) ? images->Picture(key) : QPixmap();
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Without tracking, Qt reports moves over the window only while a button is held, and the link
    // would keep its hover colour after the mouse left it.
    setMouseTracking(true);
    createControls();
    Fill_About_Box();
}

void frmAbout::Show_About()
{
    frmAbout window(mainWindow());
    window.exec();
}

void frmAbout::createControls()
{
    picIcon = label(this, "picIcon", {240, 120, 855, 615});
    picIcon->setScaledContents(true);

    // The size is zero here because Fill_About_Box fits the label once its text is known.
    lblTitle = label(this, "lblTitle", {1800, 120, 0, 0});
    lblTitle->setFont(sansSerif(13.5, true));
    setTextColour(lblTitle, Qt::black);

    lblVersion = label(this, "lblVersion", {1800, 600, 2925, 225});

    // Two lines: a long web address wraps.
    Label_OurURL = label(this, "Label_OurURL", {600, 2760, 4605, 600});
    Label_OurURL->setWordWrap(true);
    Label_OurURL->setFont(sansSerif(8.25, true));
    Label_OurURL->setMouseTracking(true);
    Label_OurURL->setCursor(Qt::PointingHandCursor);
    Label_OurURL->installEventFilter(this);

    Line1[0] = new ui::Line(this, QStringLiteral("Line1_0"), 120, 5895, 3480, olecolor::ButtonHighlight, 2);
    Line1[1] = new ui::Line(this, QStringLiteral("Line1_1"), 120, 5880, 3480, olecolor::ButtonShadow);

    ImgCompany = label(this, "ImgCompany", {120, 3720, 615, 615});
    ImgCompany->setScaledContents(true);
    ImgCompany->setCursor(Qt::PointingHandCursor);
    ImgCompany->installEventFilter(this);

    lblDisclaimer = label(this, "lblDisclaimer", {960, 3840, 3615, 750});
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(lblDisclaimer, Qt::black);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(ui::twipsToPixels(4800, 3720, 975, 375));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(ui::twipsToPixels(4800, 4200, 975, 375));
    // An auto-default button would take over as the default one while it has the focus; this keeps
    // OK the default.
    cmdSysInfo->setAutoDefault(false);

    // That is 5925 by 4650 twips, just enough for the lowest control, the notice, which ends at
    // 3840 + 750 = 4590.
    setFixedSize(ui::twipsToPixels(QSize(6015 - 90, 4710 - 60)));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // The link is reached by Tab after the buttons and opened by Return or Space.
    Label_OurURL->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(cmdOK, cmdSysInfo);
    setTabOrder(cmdSysInfo, Label_OurURL);
    cmdOK->setFocus();
}

void frmAbout::Fill_About_Box()
{
    const QString title = QStringLiteral("Vorlique");
    setWindowTitle(QStringLiteral("About ") + title);
    if (const QPixmap kvx = toolbarPicture(QStringLiteral("KVX")); !kvx.isNull())
        setWindowIcon(QIcon(kvx));
    cmdOK->setText(QStringLiteral("OK"));
    cmdSysInfo->setText(QStringLiteral("Sys Info"));
    setLinkColour(glngLinkColor);
    picIcon->setPixmap(toolbarPicture(QStringLiteral("Snapshot")));
    ImgCompany->setPixmap(toolbarPicture(QStringLiteral("Quillmont2_small")));
    lblVersion->setText(QStringLiteral("Version ") + Program_Version());
    lblTitle->setText(title);
    // Must follow both the font and the text, since the size is worked out from them.
    lblTitle->adjustSize();
    Label_OurURL->setText(QStringLiteral("Please visit our website at: ") + gstrWebAddress);
    lblDisclaimer->setText(gstrNotice);
}

void frmAbout::setLinkColour(qint32 classicColour)
{
    setTextColour(Label_OurURL, olecolor::toQColor(classicColour));
}

void frmAbout::StartSysInfo()
{
    if (!about::startSysInfoProgram())
        Msg_Box(QStringLiteral("System Information Is Unavailable At This Time"), 0, QStringLiteral("SYS INFO"), 0,
                false);
}

bool frmAbout::event(QEvent* event)
{
    // Activation comes again whenever the user returns to the window, so the centring and the
    // sound are repeated then, not just at opening.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        Center_Form(this);
        Play_Sound(QStringLiteral("start.wav"));
    }
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (watched == Label_OurURL) {
            // Enter and MouseMove both colour the link, but only the move is swallowed; Enter goes
            // on to the label.
            setLinkColour(glngLinkHoverColor);
            // A move the label leaves unhandled would reach the window and colour it back.
            return event->type() == QEvent::MouseMove;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The watched object is not tested here, because the link and the picture open the same
        // address.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Open_URL(gstrWebAddress, this);
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == Label_OurURL)
            setLinkColour(event->type() == QEvent::FocusIn ? glngLinkHoverColor : glngLinkColor);
        break;
    case QEvent::KeyPress:
        if (watched == Label_OurURL) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                Open_URL(gstrWebAddress, this);
                // Swallowing the key keeps Return from going on to the dialog, where it would
                // press the default OK button and close the window.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event)
{
    setLinkColour(glngLinkColor);
    QDialog::mouseMoveEvent(event);
}
