/*
 * Asks which pictures of a multi-picture file to insert and returns the range, or nothing when the
 * user backs out. Two scroll bars hold the state, and the labels only mirror them; each bar's
 * change handler moves the other bar when needed so that from never exceeds to. Choosing all
 * pictures resets the bars to the full range, so OK can read them in either case. Ask runs the
 * dialog, and the first show event sets texts, ranges and layout.
 */
#include "album/pictures/frm_Dlg_InsertPage.h"

#include <algorithm>
#include <iterator>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/Sound.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Places in twips within the 7200 x 3465 window.
constexpr QSize kClient(7200, 3465);
const QRect kLogo(0, 0, 255, 3465);
const QRect kFrame(360, 60, 6720, 2760);
const QRect kLabel4(120, 300, 6400, 255);
const QRect kLabelImg(120, 660, 1920, 255);
const QRect kImage(2040, 660, 4560, 300);  // its left follows the label before it
constexpr int kLabelGap = 90;
const QRect kAll(120, 1140, 2400, 255);
const QRect kSelect(120, 1740, 2400, 255);
const QRect kLabelFrom(2640, 1740, 600, 255);
const QRect kFrom(3240, 1740, 600, 255);
const QRect kScrollFrom(3840, 1560, 255, 615);
const QRect kLabelTo(4560, 1740, 480, 255);
const QRect kTo(5040, 1740, 600, 255);
const QRect kScrollTo(5640, 1560, 255, 615);
const QRect kOK(4560, 2940, 1215, 375);
const QRect kCancel(5865, 2940, 1215, 375);

void place(QWidget* w, const QRect& twips) { w->setGeometry(ui::twipsToPixels(twips)); }

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The range bars count upward, as a spin control does: their value is the negated picture
// number, so the up arrow, Up and the wheel turned up all raise the number.
QScrollBar* scrollBar(QWidget* parent, const char* name)
{
    auto* s = new QScrollBar(Qt::Vertical, parent);
    s->setObjectName(QString::fromLatin1(name));
    // StrongFocus lets the bar be reached by Tab as well as by click, which the tab order set in
    // createControls relies on.
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

// With 10 pictures the bar runs from -10 at the top to -1 at the bottom, so the value -10 means
// picture 10. Use this pair of functions rather than the raw value, or the sign gets lost.
int pictureOf(const QScrollBar* bar) { return -bar->value(); }
void setPicture(QScrollBar* bar, int picture) { bar->setValue(-picture); }

}  // namespace

frm_Dlg_InsertPage::frm_Dlg_InsertPage(const QString& sourceFile, short pageCount, QWidget* parent)
    : QDialog(parent), m_pageCount(pageCount)
{
    setObjectName(QStringLiteral("frm_Dlg_InsertPage"));
    // Customised hints with only a title leave out the close button, so the ways out are OK,
    // Cancel and Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    createControls();
    connectSignals();
    // Load
    m_sourceFile = sourceFile;
    Lbl_Image->setText(sourceFile);
    Set_Form_Fonts(this);
    QFont font = Lbl_Image->font();
    // Taken from the font in force after Set_Form_Fonts and made one point larger, fractions
    // dropped: 8.25 gives 9. Show_Source_File later measures the path with this font.
    font.setPointSize(int(font.pointSizeF()) + 1);
    font.setBold(true);
    Lbl_Image->setFont(font);
}

void frm_Dlg_InsertPage::createControls()
{
    picLogo = New_Logo_Surface(this);
    Frame_Range = new QGroupBox(this);
    Frame_Range->setObjectName(QStringLiteral("Frame_Range"));
    Label4 = label(Frame_Range, "Label4", QStringLiteral("Select pictures to insert into the current page."));
    Label_img = label(Frame_Range, "Label_img", QStringLiteral("Inserting pictures from:"));
    Lbl_Image = label(Frame_Range, "Lbl_Image", {});
    Lbl_Image->setStyleSheet(QStringLiteral("color: #0000C0;"));
    OptionRange[0] = new QRadioButton(QStringLiteral("All Pictures"), Frame_Range);
    OptionRange[0]->setObjectName(QStringLiteral("OptionRange0"));
    OptionRange[1] = new QRadioButton(QStringLiteral("Select Pictures"), Frame_Range);
    OptionRange[1]->setObjectName(QStringLiteral("OptionRange1"));
    OptionRange[0]->setChecked(true);
    Label_From = label(Frame_Range, "Label_From", QStringLiteral("From:"));
    Lbl_From = label(Frame_Range, "Lbl_From", {});
    VS_From = scrollBar(Frame_Range, "VS_From");
    Label_To = label(Frame_Range, "Label_To", QStringLiteral("To:"));
    Lbl_To = label(Frame_Range, "Lbl_To", {});
    VS_To = scrollBar(Frame_Range, "VS_To");
    cmdOKbutton = new QPushButton(this);
    cmdOKbutton->setObjectName(QStringLiteral("cmdOKbutton"));
    cmdOKbutton->setDefault(true);
    cmdCancelButton = new QPushButton(this);
    cmdCancelButton->setObjectName(QStringLiteral("cmdCancelButton"));

    place(picLogo, kLogo);
    place(Frame_Range, kFrame);
    place(Label4, kLabel4);
    place(Label_img, kLabelImg);
    place(Lbl_Image, kImage);
    place(OptionRange[0], kAll);
    place(OptionRange[1], kSelect);
    place(Label_From, kLabelFrom);
    place(Lbl_From, kFrom);
    place(VS_From, kScrollFrom);
    place(Label_To, kLabelTo);
    place(Lbl_To, kTo);
    place(VS_To, kScrollTo);
    place(cmdOKbutton, kOK);
    place(cmdCancelButton, kCancel);
    setFixedSize(ui::twipsToPixels(kClient));
    // Every control in reading order.
    QWidget* const order[] = {OptionRange[0], OptionRange[1], VS_From, VS_To, cmdOKbutton, cmdCancelButton};
    // Each call links one pair, and going through the array in order joins the pairs into a single
    // chain.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frm_Dlg_InsertPage::connectSignals()
{
    // Both buttons share one handler that looks at the first button's state. clicked answers the
    // user's action only, so setChecked in createControls does not set it off.
    for (QRadioButton* option : OptionRange)
        connect(option, &QRadioButton::clicked, this, [this]() { Enable_Page_Range(!OptionRange[0]->isChecked()); });
    connect(VS_From, &QScrollBar::valueChanged, this, [this]() {
        const int from = pictureOf(VS_From);
        // Raising from above to takes to along: from 7 with to 5 gives 7 to 7. The other bar's
        // handler does the reverse and pulls from down.
        const int to = std::max(pictureOf(VS_To), from);
        Show_Page_Range(from, to);
    });
    connect(VS_To, &QScrollBar::valueChanged, this, [this]() {
        const int to = pictureOf(VS_To);
        const int from = std::min(pictureOf(VS_From), to);
        Show_Page_Range(from, to);
    });
    connect(cmdOKbutton, &QPushButton::clicked, this, [this]() {
        // The range is stored before accept ends exec, since Ask reads it straight afterwards. The
        // bars cannot go beyond the page count, itself a short, so the casts lose nothing.
        m_range = InsertRange{short(pictureOf(VS_From)), short(pictureOf(VS_To))};
        accept();
    });
    connect(cmdCancelButton, &QPushButton::clicked, this, &frm_Dlg_InsertPage::reject);
}

void frm_Dlg_InsertPage::showEvent(QShowEvent* event)
{
    // Show events can come more than once, for instance when Ask is called again. The flag keeps
    // later ones from resetting the chosen range and the position.
    if (!m_arranged) {
        m_arranged = true;
        Arrange_Insert_Dialog();
        OptionRange[0]->setFocus();  // the keyboard starts on the choice of pictures
        Center_Form(this);
        Play_Sound(QStringLiteral("start.wav"));
    }
    QDialog::showEvent(event);
}

// Clearing first keeps the answer of an earlier call from being returned; only OK fills the range
// again.
std::optional<InsertRange> frm_Dlg_InsertPage::Ask()
{
    m_range.reset();
    exec();
    return m_range;
}

// Cancel and Esc both end here, so leaving without OK returns no range.
void frm_Dlg_InsertPage::reject()
{
    m_range.reset();
    QDialog::reject();
}

void frm_Dlg_InsertPage::Arrange_Insert_Dialog()
{
    cmdOKbutton->setText(QStringLiteral("OK"));
    cmdCancelButton->setText(QStringLiteral("Cancel"));
    setWindowTitle(QStringLiteral("INSERTING PICTURES FROM A TIFF FILE"));
    Draw_Logo(this, QStringLiteral("Inserting Pictures"), picLogo);
    // A count of zero or less is treated as one, so that the bars always have a valid picture to
    // stand on.
    const int count = std::max<int>(1, m_pageCount);
    VS_To->setRange(-count, -1);
    setPicture(VS_To, count);
    // New bars stand at 0, which lies outside this range, so setting it already moves them and
    // runs the change handlers. The labels are therefore written below, once both bars have their
    // final values.
    VS_From->setRange(VS_To->minimum(), VS_To->maximum());
    setPicture(VS_From, 1);
    Lbl_From->setText(QString::number(pictureOf(VS_From)));
    Lbl_To->setText(QString::number(pictureOf(VS_To)));
    Enable_Page_Range(!OptionRange[0]->isChecked());
    Show_Source_File();
}

void frm_Dlg_InsertPage::Show_Source_File()
{
    // The label is as wide as its text; the path follows it after a gap and, when longer than
    // the room left, keeps its start and its file name.
    Label_img->resize(Label_img->sizeHint().width(), Label_img->height());
    // right() is the last pixel inside the rectangle, hence the + 1 here and in the width. A label
    // ending at pixel 137 with a 6 pixel gap gives left 144; with right at 439 the path gets 296
    // pixels.
    const int left = Label_img->geometry().right() + 1 + ui::twipsToPixelsX(kLabelGap);
    const int right = ui::twipsToPixels(kImage).right();
    Lbl_Image->setGeometry(left, Lbl_Image->y(), std::max(0, right - left + 1), Lbl_Image->height());
    Lbl_Image->setText(QFontMetrics(Lbl_Image->font()).elidedText(m_sourceFile, Qt::ElideMiddle, Lbl_Image->width()));
    // The tooltip holds the whole path, since the label may show it shortened.
    Lbl_Image->setToolTip(m_sourceFile);
}

void frm_Dlg_InsertPage::Enable_Page_Range(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(VS_From), static_cast<QWidget*>(VS_To), static_cast<QWidget*>(Lbl_From),
                       static_cast<QWidget*>(Lbl_To)})
        w->setEnabled(enabled);
    if (!enabled) {
        // Going back to all pictures discards the chosen range. From 4 to 6 of 10, the first call
        // gives 1 to 6 and the second 1 to 10; the handlers keep the labels in step.
        setPicture(VS_From, 1);
        setPicture(VS_To, std::max<int>(1, m_pageCount));
    }
}

// Called from both bars' handlers and sets both bars in turn, which can call a handler again. That
// ends by itself: the nested call carries the same pair, and setting a bar to the value it already
// has emits no signal.
void frm_Dlg_InsertPage::Show_Page_Range(int from, int to)
{
    Lbl_To->setText(QString::number(to));
    Lbl_From->setText(QString::number(from));
    setPicture(VS_From, from);
    setPicture(VS_To, to);
}
