// The placement of the album window's panes. This plain version stacks the panes: the page
// toolbar across the top, the picture toolbar with the zoom box at the right edge, the page
// details at the left, the picture in the middle with its details and thumbnails below it.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

#include "album/pages/ButtonBlock.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/Twips.h"

namespace {

// Labels, a box and the summary stacked in a detail pane; the summary covers the boxes.
void stackFields(QGroupBox* frame, const std::vector<QWidget*>& fields, QTextEdit* summary)
{
    const int margin = 6, rowGap = 2;
    const int width = std::max(10, frame->width() - 2 * margin);
    int y = 18;
    for (QWidget* w : fields) {
        const bool tall = qobject_cast<QPlainTextEdit*>(w) != nullptr;
        const int h = tall ? std::max(40, frame->height() - y - margin) : w->sizeHint().height();
        w->setGeometry(margin, y, width, h);
        y += h + rowGap;
    }
    summary->setGeometry(margin, 18, width, std::max(10, frame->height() - 18 - margin));
}

}  // namespace

void Frm_Pictures_Tif::registerLayoutCommands()
{
    // The hidden picture-toolbar item: editing shows the toolbar and keeps the choice.
    Set_Menu_Command(QStringLiteral("mnuToolbar"), [this] {
        mblnShowToolbar2 = !mblnShowToolbar2;
        Menu_Item(QStringLiteral("mnuToolbar"))->setChecked(mblnShowToolbar2);
        gstrShow_Toolbar2 = mblnShowToolbar2 ? QStringLiteral("true") : QStringLiteral("false");
        Set_Application_Property(QStringLiteral("Show_Toolbar2"), gstrShow_Toolbar2, gdbAlbum);
        Arrange_Window();
    });
}

void Frm_Pictures_Tif::Arrange_Window()
{
    const int w = width(), h = height();
    const int barHeight = std::max(Toolbar1->sizeHint().height(), 24);
    Toolbar1->setGeometry(0, 0, w, barHeight);

    int right = w;
    if (mblnShowToolbar2) {
        const int blockWidth = 2 * Toolbar2->buttonSize().width();
        cboZoom->setGeometry(w - blockWidth - 4, barHeight + 2, blockWidth + 2, cboZoom->sizeHint().height());
        const int top = cboZoom->geometry().bottom() + 4;
        Toolbar2->setGeometry(w - blockWidth - 2, top, blockWidth, Toolbar2->heightForWidth(blockWidth));
        Toolbar2->show();
        right = w - blockWidth - 6;
    } else {
        Toolbar2->hide();
        cboZoom->setGeometry(w - 90, barHeight + 2, 86, cboZoom->sizeHint().height());
        right = w - 94;
    }

    int left = 0;
    const int top = barHeight + 2;
    const int titleHeight = ui::twipsToPixelsY(300);
    FrameDetails->setVisible(mblnShowDetails);
    if (mblnShowDetails) {
        FrameDetails->setGeometry(2, top, std::max(120, w / 4), std::max(100, h - top - 2));
        stackFields(FrameDetails, {Label_Title, Txt_Title, Label_Date, Lbl_Date, Label_Remarks, Txt_Remarks},
                    Rich_Details);
        left = FrameDetails->geometry().right() + 4;
    }
    Txt_AlbumTitle->setGeometry(left, top, std::max(10, right - left), titleHeight);

    const int thumbHeight = ImgThumbnail1->isHidden() ? 0 : 110;
    const int picDetailsHeight = 130;
    const int pictureTop = top + titleHeight + 2;
    const int pictureHeight = std::max(40, h - pictureTop - thumbHeight - picDetailsHeight - 6);
    ImgEdit1->setGeometry(left, pictureTop, std::max(10, right - left), pictureHeight);
    FramePicDetails->setGeometry(left, pictureTop + pictureHeight + 2, std::max(10, right - left), picDetailsHeight);
    stackFields(FramePicDetails,
                {Label_PicTitle, Txt_PicTitle, Label_PicDate, Lbl_PicDate, Label_PicRemarks, Txt_PicRemarks},
                Rich_PicDetails);
    ImgThumbnail1->setGeometry(left, FramePicDetails->geometry().bottom() + 2, std::max(10, right - left),
                               std::max(0, thumbHeight));
}
