/*
 * Creates the album window's two toolbars and zoom box, fills them from the entry lists of
 * AlbumWindowRules and later updates their buttons by key. Build fills the zoom box, then the page
 * toolbar, then the picture toolbar, which is placed by the height of the first. The build steps
 * also count buttons and separators for the layout. The current attachment images are kept in
 * m_attachImages and fed back into the rules at each update. Set_Attachment_Buttons and
 * Apply_Button_States look buttons up by object name or key, so they have an effect only once the
 * buttons exist.
 */
#include "album/pages/AlbumToolbars.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "album/pages/ButtonBlock.h"
#include "album/session/Outcome.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/NamedControl.h"
#include "platform/ui/Twips.h"

namespace {

const ImageList* images()
{
    // The main window's own list is preferred; toolbarImages() serves when there is no main window
    // instance.
    if (auto* m = MDI_Project::instance())
        return &m->ImageList_Toolbar();
    return toolbarImages();
}

QIcon iconFor(const QString& key)
{
    const ImageList* list = images();
    // A missing image is an error, not a blank button. The exception ends the Guard body it is
    // thrown in, so the steps after it in that body are skipped.
    if (!list || !list->Contains(key))
        throw ImageListError(("No image " + key).toStdString());
    return list->Icon(key);
}

// Square tool buttons of 20 x the icon size in twips (icons of 16 before the splash sets it).
QSize toolButtonSize()
{
    // An icon size of 16 gives 320 twips, about 21 pixels at 96 dpi, which leaves a margin round
    // the icon. Zero or a negative size counts as not set.
    const int twips = 20 * (gintToolbarIconSize > 0 ? gintToolbarIconSize : 16);
    return {ui::twipsToPixelsX(twips), ui::twipsToPixelsY(twips)};
}

using ui::makeControl;

}  // namespace

AlbumToolbars::AlbumToolbars(QWidget* window)
    : m_window(window),
      m_toolbar1(makeControl<QToolBar>(window, "Toolbar1")),
      m_toolbar2(makeControl<ButtonBlock>(window, "Toolbar2")),
      m_cboZoom(makeControl<QComboBox>(window, "cboZoom"))
{
    m_toolbar1->setMovable(false);
    m_toolbar1->setFloatable(false);
    m_toolbar1->setIconSize(QSize(16, 16));
    m_toolbar2->hide();
    // A combo box has a line edit only while it is editable, so this must precede the lineEdit()
    // call.
    m_cboZoom->setEditable(true);
    m_cboZoom->lineEdit()->setReadOnly(true);  // shows any zoom; only the list chooses one
    // Build fills the box but does not show it; that is left to the code that places it.
    m_cboZoom->hide();
}

void AlbumToolbars::Build(const QString& albumName, short writeUpFormat, short writeUpDocType)
{
    // The order matters for the last two steps: the picture toolbar's position uses the page
    // toolbar's height.
    Fill_Zoom_Box();
    Build_Page_Toolbar(albumName, writeUpFormat, writeUpDocType);
    Build_Picture_Toolbar();
}

void AlbumToolbars::Fill_Zoom_Box()
{
    Guard("Fill_Zoom_Box", [&] {
        // Cleared first so that a second Build does not list the presets twice.
        m_cboZoom->clear();
        m_cboZoom->addItems(albumwin::zoomPresets());
    });
}

void AlbumToolbars::Build_Page_Toolbar(const QString& albumName, short writeUpFormat, short writeUpDocType)
{
    Guard("Build_Page_Toolbar", [&] {
        // Build can run again, and the counts add up from zero each time.
        m_counts.mintPageButtonCount = 0;
        m_counts.mintPageSeparatorCount = 0;
        m_toolbar1->move(0, 0);
        m_toolbar1->clear();
        const QSize buttonSize = toolButtonSize();
        for (const albumwin::ToolbarEntry& e : albumwin::pageToolbarEntries(albumName)) {
            // Style 3 marks a separator; it has its own count and needs no image.
            if (e.style == 3) {
                QAction* sep = m_toolbar1->addSeparator();
                sep->setObjectName(e.key);
                ++m_counts.mintPageSeparatorCount;
                continue;
            }
            // An entry may have no image and then gets an empty icon, but a key that is given must
            // exist or iconFor throws.
            const QIcon icon = e.image.isEmpty() ? QIcon() : iconFor(e.image);
            QAction* a = m_toolbar1->addAction(icon, QString());
            a->setObjectName(e.key);
            a->setToolTip(e.tooltip);
            // The minimum size goes on the button widget that the toolbar made for the action,
            // since an action has no size.
            if (QWidget* w = m_toolbar1->widgetForAction(a))
                w->setMinimumSize(buttonSize);
            // A hidden button still exists and is found by Page_Button, but it takes no room and
            // so is not counted.
            if (e.hidden) {
                a->setVisible(false);
                continue;
            }
            // The entry says how many button widths it fills: one with a widthCount of 2 raises
            // the count by 2.
            m_counts.mintPageButtonCount += e.widthCount;
        }
        m_toolbar1->setVisible(true);
        // Must follow the loop, as it finds the attachment buttons by key among those just added.
        Set_Attachment_Buttons(writeUpFormat, writeUpDocType);
    });
}

void AlbumToolbars::Build_Picture_Toolbar()
{
    Guard("Build_Picture_Toolbar", [&] {
        m_counts.mintPictureButtonCount = 0;
        m_counts.mintPictureSeparatorCount = 0;
        m_toolbar2->hide();
        m_toolbar2->setButtonSize(toolButtonSize());
        // Aligned to the window's right edge, below the page toolbar: a window of 800 and a
        // toolbar of 150 give x = 650. A window narrower than the toolbar gives 0 instead of a
        // negative position.
        m_toolbar2->move(std::max(0, m_window->width() - m_toolbar2->width()), m_toolbar1->height());
        m_toolbar2->clear();
        for (const albumwin::ToolbarEntry& e : albumwin::pictureToolbarEntries()) {
            if (e.style == 3) {
                m_toolbar2->addSeparator(e.key);
                ++m_counts.mintPictureSeparatorCount;
                continue;
            }
            QAction* a = m_toolbar2->addButton(e.key, iconFor(e.image), e.tooltip);
            // These two can stay pressed; the other picture buttons only fire.
            if (e.key == QLatin1String("Select") || e.key == QLatin1String("Annotation"))
                a->setCheckable(true);
            ++m_counts.mintPictureButtonCount;
        }
        m_toolbar2->setVisible(true);
    });
}

void AlbumToolbars::Set_Attachment_Buttons(short writeUpFormat, short writeUpDocType)
{
    Guard("Set_Attachment_Buttons", [&] {
        AttachmentImages& now = m_attachImages;
        // The images in use now are an input to the rule, and its answer replaces them below, so
        // they carry over from one call to the next.
        const albumwin::AttachmentLook look =
            albumwin::attachmentLook(writeUpFormat, writeUpDocType,
                                     {now.mstrAttachEditImage, now.mstrAttachAddImage, now.mstrAttachDeleteImage,
                                      now.mstrAttachExtractImage});
        m_attachImages.mstrAttachEditImage = look.images.edit;
        m_attachImages.mstrAttachAddImage = look.images.add;
        m_attachImages.mstrAttachDeleteImage = look.images.remove;
        m_attachImages.mstrAttachExtractImage = look.images.extract;
        // An empty optional means no change, so the button keeps the tooltip it had. A missing
        // button is passed over here, unlike in Apply_Button_States.
        auto tip = [this](const char* key, const std::optional<QString>& text) {
            if (text)
                if (QAction* a = Page_Button(QLatin1String(key)))
                    a->setToolTip(*text);
        };
        tip("WriteUpAddName", look.addTip);
        tip("WriteUpDeleteName", look.deleteTip);
        tip("WriteUpExtractName", look.extractTip);
        tip("WriteUpEditName", look.editTip);
        // Likewise, without a value the edit button's enabled state stays as it is.
        if (look.editEnabled)
            if (QAction* a = Page_Button(QStringLiteral("WriteUpEditName")))
                a->setEnabled(*look.editEnabled);

        // An image not set yet leaves that button without one; the attach button always gets its own.
        auto image = [this](const char* key, const QString& imageKey) {
            QAction* a = Page_Button(QLatin1String(key));
            if (a && !imageKey.isEmpty())
                a->setIcon(iconFor(imageKey));
        };
        image("WriteUpEditName", m_attachImages.mstrAttachEditImage);
        image("WriteUpAddName", m_attachImages.mstrAttachAddImage);
        image("WriteUpDeleteName", m_attachImages.mstrAttachDeleteImage);
        image("WriteUpExtractName", m_attachImages.mstrAttachExtractImage);
        image("WriteUpAttach", QStringLiteral("Attach1"));
    });
}

void AlbumToolbars::Apply_Button_States(const albumwin::ItemStates& states, bool pageToolbar)
{
    for (const albumwin::ItemState& s : states) {
        QAction* a = pageToolbar ? Page_Button(s.name) : Picture_Button(s.name);
        // An unknown key stops the update here; the states before it in the list have already been
        // applied.
        if (!a)
            throw std::runtime_error("no button");
        a->setEnabled(s.on);
        // "Select" is always left up.
        if (!pageToolbar && s.name == QLatin1String("Select"))
            a->setChecked(false);
    }
}

QAction* AlbumToolbars::Page_Button(const QString& key) const
{
    // Separators carry an object name too, so they are skipped to keep one from being returned as
    // a button.
    for (QAction* a : m_toolbar1->actions())
        if (!a->isSeparator() && a->objectName() == key)
            return a;
    return nullptr;
}

QAction* AlbumToolbars::Picture_Button(const QString& key) const
{
    return m_toolbar2->button(key);
}
