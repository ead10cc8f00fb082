#pragma once

// The album window's page toolbar `Toolbar1`, picture toolbar `Toolbar2` and zoom box `cboZoom`:
// their buttons, built from the entries of AlbumWindowRules; the counts the layout sizes them by;
// the attachment buttons' looks; and the enabled states the rules give. The window owns one
// instance, places the three controls and runs their clicks (Toolbar1_ButtonClick,
// Toolbar2_ButtonClick); nothing here runs a command.

#include <QString>

#include "album/pages/AlbumWindowRules.h"

class ButtonBlock;
class QAction;
class QComboBox;
class QToolBar;
class QWidget;

class AlbumToolbars {
public:
    // Makes the three controls on `window`; they stay empty until Build.
    explicit AlbumToolbars(QWidget* window);
    AlbumToolbars(const AlbumToolbars&) = delete;
    AlbumToolbars& operator=(const AlbumToolbars&) = delete;

    QToolBar* Toolbar1() const noexcept { return m_toolbar1; }
    ButtonBlock* Toolbar2() const noexcept { return m_toolbar2; }
    QComboBox* cboZoom() const noexcept { return m_cboZoom; }

    // `Build_Album_Toolbars`: the zoom presets and both toolbars' buttons, afresh; the album's
    // name goes into two tooltips, the attachment buttons as Set_Attachment_Buttons sets them.
    void Build(const QString& albumName, short writeUpFormat, short writeUpDocType);
    // The attachment buttons for the album's attachment format and the page's attachment kind
    // (-1 none).
    void Set_Attachment_Buttons(short writeUpFormat, short writeUpDocType);
    // Sets the enabled state of each button named; throws for a key the toolbar lacks.
    void Apply_Button_States(const albumwin::ItemStates& states, bool pageToolbar);

    // A button of `Toolbar1` / `Toolbar2` by key; nullptr for none.
    QAction* Page_Button(const QString& key) const;
    QAction* Picture_Button(const QString& key) const;

    // Toolbar counts the layout sizes by.
    struct ToolbarCounts {
        short mintPageButtonCount = 0, mintPageSeparatorCount = 0;
        short mintPictureButtonCount = 0, mintPictureSeparatorCount = 0;
    };
    const ToolbarCounts& Counts() const noexcept { return m_counts; }
    // Current images of the attachment buttons.
    struct AttachmentImages {
        QString mstrAttachEditImage, mstrAttachAddImage, mstrAttachDeleteImage, mstrAttachExtractImage;
    };
    const AttachmentImages& Attachment_Images() const noexcept { return m_attachImages; }

private:
    void Fill_Zoom_Box();
    void Build_Page_Toolbar(const QString& albumName, short writeUpFormat, short writeUpDocType);
    void Build_Picture_Toolbar();

    QWidget* m_window;
    QToolBar* m_toolbar1;
    ButtonBlock* m_toolbar2;
    QComboBox* m_cboZoom;
    ToolbarCounts m_counts;
    AttachmentImages m_attachImages;
};
