/*
 * Shows the product splash and fills the main window's image list while it is up. The constructor
 * runs Form_Load, which picks the colours, opens the icon rows, fills the labels and starts the
 * short timer; once exec runs the event loop, Timer2_Timer loads the icons and Timer1_Timer counts
 * down to the close. A resize leads to Arrange_Splash, which applies the arrangement computed in
 * twips. Failures set m_failed, and ShowModal reports that flag rather than the dialog's result.
 */
#include "mainwin/frmSplash.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "core/Colors.h"
#include "core/EndProgram.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/LoadIcons.h"
#include "core/MsgBox.h"
#include "core/Version.h"
#include "core/cFrmMsgBox.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, double points, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

}  // namespace

frmSplash::frmSplash(ImageList& images, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_images(images)
{
    setObjectName(QStringLiteral("frmSplash"));
    setModal(true);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    Frame1->installEventFilter(this);
    // The shadow is created before the name because later siblings are stacked on top, which keeps
    // the name in front where the two overlap.
    lblProductNameShaddow = makeLabel(Frame1, "lblProductNameShaddow", 48, true);
    lblProductName = makeLabel(Frame1, "lblProductName", 48, true);
    lblVersion = makeLabel(Frame1, "lblVersion", 9.75, true);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPlatform = makeLabel(Frame1, "lblPlatform", 9.75, true);
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWarning = makeLabel(Frame1, "lblWarning", 8.25, false);
    lblWarning->setWordWrap(true);
    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);

    // One shot after 200 ms: the timer is started during construction but fires only once events
    // are processed, so the splash can appear before the loading starts.
    m_timer2.setSingleShot(true);
    m_timer2.setInterval(200);
    m_timer1.setInterval(1000);
    connect(&m_timer2, &QTimer::timeout, this, &frmSplash::Timer2_Timer);
    connect(&m_timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    try {
        Form_Load();
    } catch (const std::exception&) {
        fail();
    }
}

frmSplash::~frmSplash()
{
    m_icons.reset();
}

bool frmSplash::ShowModal(MDI_Project& mainWindow)
{
    frmSplash splash(mainWindow.ImageList_Toolbar());
    // The constructor may already have failed, and then there is no dialog worth running.
    if (!splash.Failed())
        splash.exec();
    return !splash.Failed();
}

void frmSplash::Form_Load()
{
    short r = 0, g = 0, b = 0;
    Random_Color(r, g, b);
    gintSplashRed = r;
    // The face colour is also published in the splash globals, and the text takes its inverse so
    // that it stands out.
    gintSplashGreen = g;
    gintSplashBlue = b;
    m_face = QColor(r, g, b);
    m_text = olecolor::toQColor(Inverse_Color(r, g, b));
    QPalette p = palette();
    p.setColor(QPalette::Window, m_face);
    setPalette(p);
    Frame1->setPalette(p);

    const double tppX = ui::twipsPerPixelX();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen a width of 1024 pixels is assumed; at 15 twips per pixel that is 15360
    // twips, which counts as large.
    const double screenTwips = (s ? s->geometry().width() : 1024) * tppX;
    gblnLargeScreen = splash::isLargeScreen(screenTwips);

    Open_Icons_Table();
    Fill_Splash_Labels();
    // Only a starting size: Arrange_Splash replaces the height with the one its contents need. At
    // 15 twips per pixel the width is 6020 / 15, rounded to 401.
    resize(qRound(splash::Width / tppX), qRound(splash::StartHeight / ui::twipsPerPixelY()));
    m_timer2.start();
}

void frmSplash::Open_Icons_Table()
{
    // The recordset is kept as a member because it is opened here but read later, in Timer2_Timer.
    m_icons.emplace(gdbMain.OpenRecordset(Icons_Row_Source));
}

void frmSplash::Fill_Splash_Labels()
{
    const QString title = QCoreApplication::applicationName();
    lblProductName->setText(title);
    lblProductNameShaddow->setText(title);
    lblPlatform->setText(QStringLiteral("For Linux"));
    lblVersion->setText(QStringLiteral("Version ") + Program_Version());
    lblWarning->setText(gstrNotice);
    for (QLabel* l : {lblProductName, lblVersion, lblPlatform, lblWarning})
        setTextColor(l, m_text);
    setTextColor(lblProductNameShaddow, Qt::black);
}

void frmSplash::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Arrange_Splash();
}

void frmSplash::Arrange_Splash()
{
    const double tx = ui::twipsPerPixelX(), ty = ui::twipsPerPixelY();
    const auto twipsSize = [tx, ty](QWidget* w) {
        const QSize px = w->sizeHint();
        return QSizeF(px.width() * tx, px.height() * ty);
    };
    splash::Input in;
    in.insideWidth = width() * tx;
    in.title = twipsSize(lblProductName);
    in.version = twipsSize(lblVersion);
    in.platform = twipsSize(lblPlatform);
    in.noticeLineHeight = lblWarning->fontMetrics().height() * ty;
    in.barHeight = ProgressBar1->sizeHint().height() * ty;
    const auto l = splash::arrange(in);
    const auto px = [tx, ty](const QRectF& r) {
        return QRect(qRound(r.left() / tx), qRound(r.top() / ty), qRound(r.width() / tx), qRound(r.height() / ty));
    };
    Frame1->setGeometry(px(l.frame));
    lblProductName->setGeometry(px(l.title));
    lblProductNameShaddow->setGeometry(px(l.shadow));
    lblVersion->setGeometry(px(l.version));
    lblPlatform->setGeometry(px(l.platform));
    lblWarning->setGeometry(px(l.notice));
    ProgressBar1->setGeometry(px(l.bar));
    const int h = qRound(l.windowHeight / ty);
    // This resize leads to another resizeEvent and so back into this method. The computed height
    // depends on the width and the fonts, not on the current height, so the next pass finds it
    // matching and the recursion ends.
    if (h != height())
        resize(width(), h);
    if (const QScreen* s = screen())
        move(s->geometry().center() - rect().center());
}

void frmSplash::Timer2_Timer()
{
    m_timer2.stop();
    // The closing clock starts before the icons load, and processEvents lets waiting paint events
    // through before the load occupies this thread.
    m_timer1.start();
    QCoreApplication::processEvents();
    try {
        gintToolbarIconSize = 16;
        m_images.ImageWidth = gintToolbarIconSize;
        m_images.ImageHeight = gintToolbarIconSize;
        Load_Icons(m_images, *m_icons, ProgressBar1, lblProductName);
        // Load_Icons hides the bar only when every icon went in; otherwise it has shown its
        // message and ended the program.
        if (!ProgressBar1->isHidden()) {
            // With m_failed set, ShowModal returns false; stopping the clock prevents a later tick
            // from closing the dialog as accepted.
            m_failed = true;
            m_timer1.stop();
            done(QDialog::Rejected);
            return;
        }
        if (!gcFrmMsgBox)
            gcFrmMsgBox = new cFrmMsgBox;  // the shared box lives until the program ends
        gcFrmMsgBox->setImgList(&m_images);
        setToolbarImages(&m_images);
    } catch (const std::exception&) {
        fail();
    }
}

void frmSplash::Timer1_Timer()
{
    // The first tick comes after one second and lengthens the interval to five, so the second tick
    // closes the splash after about six seconds.
    if (m_clock.tick()) {
        m_timer1.stop();
        m_closing = true;
        m_icons.reset();
        done(QDialog::Accepted);
        return;
    }
    m_timer1.setInterval(m_clock.intervalMs);
}

void frmSplash::closeOnInput()
{
    // Input during the first second is dropped, because seconds is still 0 until the first tick.
    if (!m_clock.inputCloses())
        return;
    // The icon rows are not released on this path; the destructor does that.
    m_timer1.stop();
    m_closing = true;
    done(QDialog::Accepted);
}

void frmSplash::keyPressEvent(QKeyEvent* /*event*/)
{
    closeOnInput();
}

void frmSplash::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    closeOnInput();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the frame is consumed here and not passed on to the frame; all other events take
    // the normal route.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        closeOnInput();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::reject()
{
    // No close box: Esc and the window manager's close count as any other input.
    closeOnInput();
}

void frmSplash::fail()
{
    // Set first, as this may run from the constructor, before exec: ShowModal then skips the
    // dialog and returns false.
    m_failed = true;
    m_timer1.stop();
    m_timer2.stop();
    Msg_Box(QStringLiteral("Unexpected Error !!"), 16, QStringLiteral("LOADING VORLIQUE"), 2, true);
    End_Program(1);
    done(QDialog::Rejected);
}
