/*
 * Builds the extraction dialog in code at fixed places and records how it was left. The
 * constructor makes the controls, with the present state preselected, so the dialog holds a valid
 * choice from the start. OK raises `mblnOK_Clicked`; Cancel, Esc and the title bar's close button
 * all end in `reject`, which lowers it. The logo is drawn on each resize, the first of which comes
 * with the first show.
 */
#include "album/pictures/frm_Dlg_SavePictureOptions.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/Sound.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Places in twips within the 5430 x 2805 window.
constexpr QSize kClient(5430, 2805);
const QRect kComments(600, 240, 4620, 255);
const QRect kPresent(720, 720, 4560, 255);
const QRect kOriginal(720, 1200, 4560, 255);
// OK ends at 2700 + 1215 = 3915, which leaves 90 twips before Cancel; Cancel ends at 5220, inside
// the 5430 width.
const QRect kOk(2700, 2160, 1215, 375);
const QRect kCancel(4005, 2160, 1215, 375);

void place(QWidget* w, const QRect& twips) { w->setGeometry(ui::twipsToPixels(twips)); }

}  // namespace

frm_Dlg_SavePictureOptions::frm_Dlg_SavePictureOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Dlg_SavePictureOptions"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("EXTRACTING PICTURE TO DISK"));
    setModal(true);
    picLogo = New_Logo_Surface(this);
    Label_Comments = new QLabel(QStringLiteral("Please select one of the following options:"), this);
    Label_Comments->setObjectName(QStringLiteral("Label_Comments"));
    Option1[0] = new QRadioButton(QStringLiteral("Extract  picture in its present state (bmp or jpg)"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Extract picture in orignal format"), this);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    Option1[0]->setChecked(true);
    Option1[0]->setFocus();  // the keyboard starts on the choice
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    place(Label_Comments, kComments);
    place(Option1[0], kPresent);
    place(Option1[1], kOriginal);
    place(cmdOk, kOk);
    place(CmdCancel, kCancel);
    // At 96 dpi, 15 twips make a pixel, so the window is 362 x 187 pixels.
    setFixedSize(ui::twipsToPixels(kClient));
    Set_Form_Fonts(this);

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Set before `accept`, so that whatever runs on the dialog's closing already sees the
        // answer.
        mblnOK_Clicked = true;
        accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &frm_Dlg_SavePictureOptions::reject);

    Play_Sound(QStringLiteral("start.wav"));
}

void frm_Dlg_SavePictureOptions::reject()
{
    // The flag outlives a closing, so a dialog shown again after an OK would otherwise still
    // report that OK when cancelled.
    mblnOK_Clicked = false;
    QDialog::reject();
}

void frm_Dlg_SavePictureOptions::showEvent(QShowEvent* event)
{
    Center_Form(this);
    QDialog::showEvent(event);
}

void frm_Dlg_SavePictureOptions::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Draw_Logo(this, QStringLiteral("Photo Extract Options"), picLogo);
}
