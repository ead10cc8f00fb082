/*
 * Turns a zoom type and a percentage into one row of an eight-row list, and back. Rows 0 to 3 are
 * the fit types, whose type number equals the row; rows 4 to 7 all have type 4 and differ by
 * percentage. The constructor finds the row for the values it is given, `pick` keeps the pending
 * pair in step with the list, and `ok` stores that pair before it touches the caller's variables.
 */
#include "album/pictures/frm_Dlg_StartZoom.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "platform/ui/Twips.h"

namespace {
// In the order of list rows 4 to 7: the constructor and `pick` both convert with row - 4, so this
// array and `Fill_Zoom_List` must change together.
constexpr int kPercents[] = {50, 75, 100, 200};
}

// Keeps references to both variables and the database, so all three must outlive the dialog.
frm_Dlg_StartZoom::frm_Dlg_StartZoom(short& zoomType, short& zoomVal, dao::Database& mainDb, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_zoomType(zoomType),
      m_zoomVal(zoomVal),
      m_mainDb(mainDb)
{
    setObjectName(QStringLiteral("frm_Dlg_StartZoom"));
    setWindowTitle(QStringLiteral("DEFAULT ZOOM"));
    createControls();

    Fill_Zoom_List();
    mintZoomType = m_zoomType;
    mstrZoomVal = QString::number(m_zoomVal);
    // Row 6 is 100%, the fallback for a percentage that the list does not offer.
    int index = 6;
    if (mintZoomType >= 0 && mintZoomType <= 3) {
        index = mintZoomType;
    } else {
        // Any type outside 0 to 3 is treated as a percentage. Type 4 with 75 gives row 5 and "75";
        // type 4 with 60 matches nothing and stays at row 6 with "100". Only the pending values
        // are corrected here, the caller's change on OK.
        mintZoomType = 4;
        mstrZoomVal = QStringLiteral("100");
        for (int i = 0; i < 4; ++i)
            if (m_zoomVal == kPercents[i]) {
                index = 4 + i;
                mstrZoomVal = QString::number(m_zoomVal);
            }
    }
    {
        const QSignalBlocker blocker(ComboZoom);
        ComboZoom->setCurrentIndex(index);
    }
    Set_Form_Fonts(this);
    Label1->setMinimumHeight(ui::twipsToPixelsY(600));
    // Connected last, because adding the first entry to an empty combo box selects it and signals,
    // which is not a choice of the user's.
    connectSignals();
}

void frm_Dlg_StartZoom::createControls()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("Specify the default zoom option for viewing your pictures."), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ComboZoom = new QComboBox(frame);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->setEditable(false);
    cmdOKbutton = new QPushButton(QStringLiteral("OK"), this);
    cmdOKbutton->setObjectName(QStringLiteral("cmdOKbutton"));
    cmdOKbutton->setDefault(true);
    ComboZoom->setFocus();  // the arrow keys pick the zoom at once
    cmdCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancelButton->setObjectName(QStringLiteral("cmdCancelButton"));
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // press it instead of OK.
    cmdCancelButton->setAutoDefault(false);

    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(Label1);
    inFrame->addWidget(ComboZoom);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOKbutton);
    buttons->addWidget(cmdCancelButton);
    auto* all = new QVBoxLayout(this);
    all->addWidget(frame);
    all->addLayout(buttons);
}

void frm_Dlg_StartZoom::connectSignals()
{
    connect(ComboZoom, &QComboBox::currentIndexChanged, this, &frm_Dlg_StartZoom::pick);
    connect(cmdOKbutton, &QPushButton::clicked, this, &frm_Dlg_StartZoom::ok);
    connect(cmdCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Dlg_StartZoom::Fill_Zoom_List()
{
    ComboZoom->clear();
    // The type alone does not identify a row, since four rows share "4"; the percentage is taken
    // from the row number.
    mstrZoomList = {{QStringLiteral("Best Fit"), QStringLiteral("0")},     {QStringLiteral("Fit Width"), QStringLiteral("1")},
                    {QStringLiteral("Fit Height"), QStringLiteral("2")},   {QStringLiteral("Inch To Inch"), QStringLiteral("3")},
                    {QStringLiteral("50%"), QStringLiteral("4")},          {QStringLiteral("75%"), QStringLiteral("4")},
                    {QStringLiteral("100%"), QStringLiteral("4")},         {QStringLiteral("200%"), QStringLiteral("4")}};
    for (const ZoomChoice& choice : mstrZoomList)
        ComboZoom->addItem(choice.entry);
}

void frm_Dlg_StartZoom::Set_Zoom_Button_Captions()
{
    cmdOKbutton->setText(QStringLiteral("OK"));
    cmdCancelButton->setText(QStringLiteral("Cancel"));
}

void frm_Dlg_StartZoom::pick(int index)
{
    // The combo box reports -1 when nothing is selected.
    if (index < 0 || index >= mstrZoomList.size())
        return;
    mintZoomType = short(mstrZoomList[index].type.toInt());
    // Row 5 gives kPercents[1], so "75". A fit row leaves the percentage as it was: starting from
    // 75% and choosing Fit Width, OK stores type 1 with 75.
    if (index >= 4)
        mstrZoomVal = QString::number(kPercents[index - 4]);
}

void frm_Dlg_StartZoom::ok()
{
    // A choice that cannot be stored leaves the mirrors and keeps the dialog open for Cancel.
    const short val = short(mstrZoomVal.toInt());
    if (!Store_Settings({{QStringLiteral("Start_Zoom_Type"), mintZoomType}, {QStringLiteral("Start_Zoom_Val"), val}},
                        m_mainDb, QStringLiteral("DEFAULT ZOOM")))
        return;
    m_zoomType = mintZoomType;
    m_zoomVal = val;
    accept();
}

void frm_Dlg_StartZoom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Center_Form(this);
    Set_Zoom_Button_Captions();
    Play_Sound(QStringLiteral("start.wav"));
}
