/*
 * Places a fixed set of controls from a table of twips and reports the outcome through two things
 * the owner can read: `mblnOK_Clicked` and the checked button of `Option1`. Since one object
 * serves several shows, `showEvent` resets both before the user can act. OK sets the flag and
 * accepts, while other ways of closing end in the overridden `reject`, which clears it.
 */
#include "album/pictures/frm_Dlg_AttachPictureOptions.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/Sound.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Places in twips within the 5430 x 3030 window.
constexpr QSize kClient(5430, 3030);
// The strip is as tall as the client area, so its 3030 has to change together with `kClient`.
const QRect kLogo(0, 0, 255, 3030);
const QRect kComments(480, 180, 4800, 255);
// Rows 420 twips apart, in the same order as the captions in `createControls`; the index is what
// tells the formats apart.
const QRect kOptions[3] = {{720, 660, 4500, 255}, {720, 1080, 4500, 255}, {720, 1500, 4500, 255}};
const QRect kOk(2640, 2460, 1215, 375);
const QRect kCancel(3990, 2460, 1215, 375);

void place(QWidget* w, const QRect& twips) { w->setGeometry(ui::twipsToPixels(twips)); }

}  // namespace

frm_Dlg_AttachPictureOptions::frm_Dlg_AttachPictureOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Dlg_AttachPictureOptions"));
    setWindowTitle(QStringLiteral("ATTACHING A PICTURE TO YOUR EMAIL"));
    setModal(true);
    createControls();
    Set_Form_Fonts(this);
    // Without an image list, or without this key in it, the window keeps its default icon.
    if (const ImageList* images = toolbarImages(); images && images->Contains(QStringLiteral("MAIL01B")))
        setWindowIcon(images->Icon(QStringLiteral("MAIL01B")));
    Play_Sound(QStringLiteral("start.wav"));
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Set before `accept`, so code that runs on closing already sees the flag.
        mblnOK_Clicked = true;
        accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &frm_Dlg_AttachPictureOptions::reject);
}

void frm_Dlg_AttachPictureOptions::createControls()
{
    picLogo = New_Logo_Surface(this);
    Label_Comments = new QLabel(QStringLiteral("Please select one of the following options:"), this);
    Label_Comments->setObjectName(QStringLiteral("Label_Comments"));
    const char* captions[3] = {"Attach picture as a JPG (smaller)", "Attach picture as a BMP (larger)",
                               "Attach picture in orignal format"};
    for (int i = 0; i < 3; ++i) {
        // The three share this dialog as parent, which makes Qt treat them as one exclusive group.
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        place(Option1[i], kOptions[i]);
    }
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    place(picLogo, kLogo);
    place(Label_Comments, kComments);
    place(cmdOk, kOk);
    place(CmdCancel, kCancel);
    // There is no layout to move the controls, so the window is held at the size the table was
    // made for.
    setFixedSize(ui::twipsToPixels(kClient));
}

void frm_Dlg_AttachPictureOptions::showEvent(QShowEvent* event)
{
    // Clears what an earlier OK left behind; otherwise a reused dialog would open already marked
    // as confirmed.
    mblnOK_Clicked = false;
    Center_Form(this);
    // Checking the first button unchecks the one left from the last use.
    Option1[0]->setChecked(true);
    Option1[0]->setFocus();  // the keyboard starts on the choice
    QDialog::showEvent(event);
}

// Qt also delivers a resize event with the first show, so the strip gets drawn although the size
// is fixed.
void frm_Dlg_AttachPictureOptions::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Draw_Logo_Strip();
}

void frm_Dlg_AttachPictureOptions::Draw_Logo_Strip()
{
    Draw_Logo(this, QStringLiteral("Attachment Options"), picLogo);
}

// `QDialog` calls this virtual method for Esc and for the close box too, so one override covers
// them along with Cancel.
void frm_Dlg_AttachPictureOptions::reject()
{
    mblnOK_Clicked = false;
    QDialog::reject();
}
