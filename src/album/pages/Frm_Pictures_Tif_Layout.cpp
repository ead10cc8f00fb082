// The album window's layout, its splitters, and the View and Options commands that change them.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include "album/pages/AlbumMenus.h"
#include "album/pages/AlbumOptions.h"
#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageRecordsPane.h"
#include "album/pages/PaneLayout.h"
#include "album/pages/PicturePane.h"
#include "album/pages/ViewCommands.h"
#include "core/DatePicker.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/MenuCommand.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

using layout::View;

namespace {

// Toolbar1's button and separator widths, such that the counts give the tool bar's own width.
void toolbar1Sizes(QToolBar* bar, int buttons, int separators, layout::LayoutInputs& in)
{
    // Solves total = buttons * width + separators * separator width for the button width, using
    // the size hint of the whole bar. With a bar of 500 pixels, 20 buttons and 5 separators of 8
    // pixels, a button is (500 - 40) / 20 = 23 pixels wide. That is an average, so a single button
    // may differ from it. The button height is at least the icon height.
    double separatorPx = 0, buttonHeightPx = bar->iconSize().height();
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        if (!w)
            continue;
        // The widest separator stands for all of them, and the tallest button sets the height.
        if (a->isSeparator())
            separatorPx = std::max<double>(separatorPx, w->sizeHint().width());
        else
            buttonHeightPx = std::max<double>(buttonHeightPx, w->sizeHint().height());
    }
    const double totalPx = bar->sizeHint().width();
    // With no buttons the width is 0 instead of a division by zero.
    const double buttonPx = buttons > 0 ? (totalPx - separators * separatorPx) / buttons : 0;
    in.toolbar1ButtonWidth = buttonPx * ui::twipsPerPixelX();
    in.toolbar1SeparatorWidth = separatorPx * ui::twipsPerPixelX();
    in.toolbar1ButtonHeight = buttonHeightPx * ui::twipsPerPixelY();
}

layout::LayoutInputs layoutInputs(Frm_Pictures_Tif& w)
{
    // Pixel sizes are converted to twips on the way in. The window is read afresh on each call and
    // nothing is kept between calls.
    layout::LayoutInputs in;
    in.scaleWidth = w.width() * ui::twipsPerPixelX();
    in.scaleHeight = w.height() * ui::twipsPerPixelY();
    in.layout = w.Session().Settings().layout;
    in.view = Current_View(w.Actions());
    in.showDetails = w.Shows_Details();
    in.showToolbar2 = w.Shows_Toolbar2();
    in.largeScreen = gblnLargeScreen;
    // The counts passed here have to be the ones stored in the inputs below. The button width was
    // found by dividing by them, so only with them do widths times counts add up to the bar's own
    // width.
    toolbar1Sizes(w.Controls().Toolbar1, w.Toolbars().Counts().mintPageButtonCount, w.Toolbars().Counts().mintPageSeparatorCount, in);
    in.toolbar2ButtonHeight = w.Controls().Toolbar2->buttonSize().height() * ui::twipsPerPixelY();
    in.pageButtonCount = w.Toolbars().Counts().mintPageButtonCount;
    in.pageSeparatorCount = w.Toolbars().Counts().mintPageSeparatorCount;
    in.pictureButtonCount = w.Toolbars().Counts().mintPictureButtonCount;
    in.albumDateWidth = gintAlbumDate_Width;
    in.backColor = olecolor::fromQColor(w.palette().color(w.backgroundRole()));
    return in;
}

}  // namespace

void Frm_Pictures_Tif::registerLayoutCommands()
{
    // Passes a function, not a snapshot, so that the inputs can be read again for each
    // arrangement.
    m_paneLayout = new PaneLayout(this, [this] { return layoutInputs(*this); }, Session().Settings());
    // Every pass, also the one that ends a splitter drag, leaves its metrics here.
    m_paneLayout->arranged = [this](const layout::LayoutMetrics& m) { m_metrics = m; };
    m_paneLayout->storeSplitters = [this](qint32 x, qint32 y) {
        return layout::Store_Splitter_Positions(x, y, Session().Database());
    };
    m_paneLayout->recordMode = [this] { return Session().Mode(); };

    const AlbumMenuActions& items = Actions();
    const auto arrange = [this] { Arrange_Window(); };
    const auto repaint = [this] { m_pictures->Repaint_Shown(); };
    // The return type is written out because the lambda would otherwise deduce dao::Database and
    // return a copy, not the session's own database.
    const auto album = [this]() -> dao::Database& { return Session().Database(); };
    Set_Menu_Command(items.mnuOnePage, [this, arrange, album] { Choose_View(Actions(), album(), Session().Settings(), View::OnePicture, arrange); });
    Set_Menu_Command(items.mnuThumbnail, [this, arrange, album] { Choose_View(Actions(), album(), Session().Settings(), View::Thumbnail, arrange); });
    Set_Menu_Command(items.mnuPageThumbnail,
                     [this, arrange, album] { Choose_View(Actions(), album(), Session().Settings(), View::PictureAndThumbnail, arrange); });
    Set_Menu_Command(items.mnuDetails, [this, arrange, repaint, album] {
        Toggle_Details(Actions(), album(), Session().Settings(), mblnShowDetails, arrange, repaint);
    });
    // Hidden in the menu; editing a page runs it to show the picture toolbar.
    Set_Menu_Command(items.mnuToolbar, [this, arrange, repaint, album] {
        // isHidden is true only for a bar that was itself hidden. isVisible would also be false
        // while the whole window is not showing, and the toggle would then start from the wrong
        // state.
        Toggle_Toolbar(Actions(), album(), Session().Settings(), !Toolbar2->isHidden(), mblnShowToolbar2, arrange, repaint);
    });
    Set_Menu_Command(items.mnuPageLayout1, [this, arrange, album] { Choose_Layout(Actions(), album(), Session().Settings(), 1, arrange); });
    Set_Menu_Command(items.mnuPageLayout2, [this, arrange, album] { Choose_Layout(Actions(), album(), Session().Settings(), 2, arrange); });

    // The option commands from here on pass their place in the group: 0 to 2 for saving, printing
    // and ordering, 0 or 1 for the write-up format. The functions that take these numbers depend
    // on them, so a new item must not shift the old ones.
    Set_Menu_Command(items.mnuSaveAll, [this, album] { Choose_Save_Option(Actions(), album(), Session().Settings(), 0); });
    Set_Menu_Command(items.mnuSaveTiffOnly, [this, album] { Choose_Save_Option(Actions(), album(), Session().Settings(), 1); });
    Set_Menu_Command(items.mnuAskMe, [this, album] { Choose_Save_Option(Actions(), album(), Session().Settings(), 2); });
    Set_Menu_Command(items.mnuPrintPixel, [this, album] { Choose_Print_Format(Actions(), album(), Session().Settings(), 0); });
    Set_Menu_Command(items.mnuPrintInch, [this, album] { Choose_Print_Format(Actions(), album(), Session().Settings(), 1); });
    Set_Menu_Command(items.mnuPrintFit, [this, album] { Choose_Print_Format(Actions(), album(), Session().Settings(), 2); });
    Set_Menu_Command(items.mnuPrintWithAnno, [this, album] { Switch_Print_Annotation(Actions(), album(), Session().Settings(), ImgAdmin1); });
    Set_Menu_Command(items.mnuWriteDoc, [this, album] {
        Choose_Write_Up_Format(Actions(), album(), 0, [this] { Set_Attachment_Buttons(); });
    });
    Set_Menu_Command(items.mnuWriteText, [this, album] {
        Choose_Write_Up_Format(Actions(), album(), 1, [this] { Set_Attachment_Buttons(); });
    });
    Set_Menu_Command(items.mnuOrderBYCd, [this, album] { Choose_Order_By(Actions(), album(), Session().Settings(), 0); });
    Set_Menu_Command(items.mnuOrderByName, [this, album] { Choose_Order_By(Actions(), album(), Session().Settings(), 1); });
    Set_Menu_Command(items.mnuOrderByDate, [this, album] { Choose_Order_By(Actions(), album(), Session().Settings(), 2); });

    // Shared by both thumbnail color commands. Without a main window there is no dialog to show,
    // and the empty optional says that no color was picked.
    const auto colorDialog = [](const QString& title, const QColor& initial) -> std::optional<QColor> {
        if (auto* main = MDI_Project::instance())
            return main->CommonDialog1().ShowColor(initial, title);
        return std::nullopt;
    };
    Set_Menu_Command(items.mnuThumbBgcolor, [this, colorDialog] {
        Choose_Thumb_Color(ThumbColor::Background, Session().Database(), Session().Settings(), colorDialog, ImgThumbnail1);
    });
    Set_Menu_Command(items.mnuThumbCaptionColor, [this, colorDialog] {
        Choose_Thumb_Color(ThumbColor::Caption, Session().Database(), Session().Settings(), colorDialog, ImgThumbnail1);
    });
    Set_Menu_Command(items.mnuThumbSize, [this] { Choose_Thumb_Size(this, Session().Database(), Session().Settings(), ImgThumbnail1); });

    // The five date-format items share one name: they are told apart by their place.
    if (QMenu* formats = m_menus->Menu_Of(&AlbumMenuActions::mnuDateFormat))
        connect(formats, &QMenu::triggered, this, [this](QAction* item) {
            // Qt flips the tick of a checkable item before it sends triggered, so the click's own
            // change is taken back before the choice is handled.
            ui::Undo_Click_Tick(item);
            // indexOf gives -1 for an item that is not a date format, which becomes 0 and is
            // ignored. The first format becomes 1, because mnuDateFormatVal_Click counts from 1.
            const int index = int(Date_Format_Menu_Items(this).indexOf(item)) + 1;
            if (index > 0)
                mnuDateFormatVal_Click(index);
        });
}

void Frm_Pictures_Tif::Arrange_Window()
{
    // Until registerLayoutCommands has made the pane layout, a call does nothing.
    if (m_paneLayout)
        m_paneLayout->Arrange_Window();
}

void Frm_Pictures_Tif::mnuDateFormatVal_Click(int index)
{
    Guard("mnuDateFormatVal_Click", [&] {
        // Kept before the choice is made, because the picture's date is reformatted afterwards
        // with the old format in hand. If the choice returns false, the guarded body ends here and
        // the labels stay as they are.
        const QString previous = gstrAlbumDate_Format;
        if (!Choose_Album_Date_Format(this, Session().Database(), index))
            return;
        // The page's label keeps on its right the margin the title caption keeps on its left.
        const layout::AlbumWindowControls& c = m_paneLayout->controls();
        m_paneLayout->Set_Page_Date_Width(
            Album_Date_Label_Width(gintAlbumDate_Width, c.FrameDetails.width, c.Lbl_Date.left, c.Label_Title.left));
        // Each date label gets its new width first and its new text after that. The two summaries
        // are shown again last, when both labels are done.
        Lbl_Date()->setText(Reformat_Date_Caption(Lbl_Date()->text(), Page().Page_Date()));
        m_paneLayout->Set_Picture_Date_Width(gintAlbumDate_Width);
        m_pictures->Reformat_Picture_Date(previous);
        m_pageRecords->Show_Page_Summary();
        m_pictures->Show_Picture_Summary();
    });
}
