/*
 * Shows a small window laid out in a scale of its own, whose units differ in width and height. The
 * constructor makes the controls without positions; each resize event places them again from the
 * current size and redraws the logo strip. OK and Esc both go through close(), so closeEvent is
 * the one place that announces the end.
 */
#include "about/frmCredex.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/Version.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Line.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/cLogo.h"

namespace {

const QString kProduct = QStringLiteral("Vorlique");

// Units of the window's scale to pixels.
int ux(double units)
{
    // For example, 250 units are 250 * 1.0649 = 266.2 twips, or about 17.7 pixels at 15 twips a
    // pixel.
    return ui::twipsToPixelsX(units * frmCredex::UnitTwipsX);
}
int uy(double units)
{
    return ui::twipsToPixelsY(units * frmCredex::UnitTwipsY);
}
// The way back from pixels: a width of 7515 twips is 7515 / 1.0649, about 7057 units.
double unitsX(int pixels)
{
    return ui::pixelsToTwipsX(pixels) / frmCredex::UnitTwipsX;
}
double unitsY(int pixels)
{
    return ui::pixelsToTwipsY(pixels) / frmCredex::UnitTwipsY;
}

}  // namespace

frmCredex::frmCredex(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCredex"));
    // The picture is built into the library, which the linker keeps only when asked to.
    Q_INIT_RESOURCE(about);
    picLogo = new PictureBox(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->SetForeColor(olecolor::toQColor(olecolor::WindowBackground));
    QFont logoFont(QStringLiteral("Arial"));
    logoFont.setBold(true);
    picLogo->setFont(logoFont);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/KVX.png")));
    Image1->setScaledContents(true);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // Both lines start with no extent; placeControls gives them their ends.
    Line1[0] = new ui::Line(this, QStringLiteral("Line1_0"), 0, 0, 0, olecolor::ButtonShadow);
    Line1[1] = new ui::Line(this, QStringLiteral("Line1_1"), 0, 0, 0, olecolor::ButtonHighlight);
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setDefault(true);
    CmdOk->setFocus();
    connect(CmdOk, &QPushButton::clicked, this, &QWidget::close);

    // Comes before Form_Load, which centres the window. Qt holds back the resize event of a hidden
    // window until it is shown, so the first placing finds the title's text already set.
    resize(ui::twipsToPixels(QSize(7515, 3570)));
    Form_Load();
}

// Defined here, where cLogo is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
frmCredex::~frmCredex() = default;

void frmCredex::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + kProduct);
    ui::centerOnScreen(this);
    // Key preview: Esc ends the program whatever control has the focus.
    new ui::KeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        close();
        return true;
    });
    // The macro must expand to a string literal, since QStringLiteral builds its text at compile
    // time.
    lblDisclaimer->setText(QStringLiteral(VQ_CREDEX_NOTICE));
    lblTitle->setText(kProduct);
    lblVersion->setText(QStringLiteral("Version ") + QString::number(Program_Major_Version()));
}

void frmCredex::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
    Draw_About_Logo();
}

void frmCredex::Draw_About_Logo()
{
    picLogo->setGeometry(ux(1), uy(1), ux(250), height());
    QFont f = picLogo->font();
    f.setPointSize(10);
    picLogo->setFont(f);
    // The logo object is kept between drawings; its settings are given again each time.
    if (!m_logo)
        m_logo = std::make_unique<cLogo>();
    m_logo->setCaption(QStringLiteral("               About ") + kProduct);
    // In these colour numbers red is the lowest byte and green the next: 65280 is 255 * 256, full
    // green, and 255 is full red.
    m_logo->setStartColor(65280);
    m_logo->setEndColor(255);
    m_logo->setDrawingObject(picLogo);
    m_logo->Draw();
}

void frmCredex::placeControls()
{
    // Title and picture at the top beside the strip, the notice and OK along the foot.
    const double w = unitsX(width()), h = unitsY(height());
    Image1->setGeometry(ux(450), uy(150), ux(600), uy(420));
    lblTitle->move(ux(1250), uy(150));
    lblTitle->adjustSize();
    lblVersion->setGeometry(ux(1250), uy(560), ux(3000), uy(200));
    const double footTop = h - 700;
    // The lines take whole twips, not pixels, so the scale is applied here without ux and uy.
    const int lineLeft = qRound(450 * UnitTwipsX), lineRight = qRound((w - 150) * UnitTwipsX);
    Line1[0]->Place(lineLeft, lineRight, qRound((footTop - 120) * UnitTwipsY));
    // The light line lies 15 twips below the dark one: at the starting height, 2397 against 2382.
    Line1[1]->Place(lineLeft, lineRight, qRound((footTop - 120) * UnitTwipsY) + 15);
    CmdOk->setGeometry(ux(w - 150 - 1150), uy(h - 150 - 300), ux(1150), uy(300));
    // 1450 is the button's 1150 plus a margin of 150 on either side of it. The lower bound stops a
    // narrow window from giving a negative width.
    lblDisclaimer->setGeometry(ux(450), uy(footTop), ux(std::max(0.0, w - 450 - 1450)), uy(550));
}

void frmCredex::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A refused close leaves the window open and must not signal the end.
    if (event->isAccepted())
        emit unloaded();
}
