#pragma once

// The decisions of the album window `Frm_Pictures_Tif` as pure functions: the entries of its
// two toolbars, the enabled sets of its toolbars and menus per command state, the attachment
// buttons' looks, the menu ticks read from the album's settings, the close rule and the key
// dispatch. The window only applies what these return.

#include <optional>
#include <vector>

#include <QString>

#include "album/pictures/AlbumMenuActions.h"

namespace albumwin {

// Command states passed to the enabling rules.
namespace cmdstate {
constexpr short NewPage = 0, Edit = 1, Browse = 4, Search = 5, Source = 7;
}

// One toolbar entry. Style 0 is a button, 3 a separator.
struct ToolbarEntry {
    QString key;
    short style = 0;
    QString image;    // "" for separators and for images set later
    QString tooltip;  // "" for none
    short widthCount = 1;  // button widths the layout counts for it
    bool hidden = false;
};

// `Toolbar1`, in order; the album name goes into two tooltips.
std::vector<ToolbarEntry> pageToolbarEntries(const QString& albumName);
// `Toolbar2`, in order.
std::vector<ToolbarEntry> pictureToolbarEntries();
// The zoom presets of `cboZoom`.
QStringList zoomPresets();

struct ItemState {
    QString name;
    bool on = false;
};
using ItemStates = std::vector<ItemState>;

// A menu item's enabled state or tick.
struct MenuState {
    MenuItem item = nullptr;
    bool on = false;
};
using MenuStates = std::vector<MenuState>;

// The five attachment buttons of `Toolbar1`: the images kept between calls, and what a call
// changes. An empty optional leaves that tooltip or the enabled state as it was.
struct AttachmentImages {
    QString edit, add, remove, extract;
};
struct AttachmentLook {
    AttachmentImages images;
    std::optional<QString> editTip, addTip, deleteTip, extractTip;
    std::optional<bool> editEnabled;
};
AttachmentLook attachmentLook(short writeUpFormat, short writeUpDocType, const AttachmentImages& previous);

// Page buttons of `Toolbar1` (security, load-image, save, mail, attachments); A = hasWriteUp.
// Browsing without a page (an empty album or list) also turns Modify and Delete off.
ItemStates pageToolbarState(short state, bool hasWriteUp, bool hasPage = true);
// All 23 buttons of `Toolbar2`, in the order they are set.
ItemStates pictureToolbarState(short state);

struct PictureFacts {
    short mode = 4;        // gintDB_Mode
    bool imageShown = false;  // the edit view has an image path
    int pageCount = 0;     // pictures in it
};

// Browsing without a page or without a picture: the commands that need one, turned off on top of
// the browse tables (nothing here turns a command on).
struct EmptyBrowseState {
    ItemStates pageButtons, pictureButtons;
    MenuStates menuItems;
};
EmptyBrowseState emptyBrowseState(bool hasPage, bool hasPicture);
// A new page without its first picture: the edit, annotation and zoom items, all off until a
// picture is placed (the picture toolbar has its own state for this).
MenuStates noPictureMenuState();

// `marksShown`: the picture's marks are in view (Burn in is offered only then).
MenuStates annotationMenuState(short state, bool marksShown = true);
MenuStates fileMenuState(short state);
MenuStates viewMenuState(short state);
MenuStates editMenuState(short state);
MenuStates pictureMenuState(short state, const PictureFacts& facts);
MenuStates zoomMenuState(bool enabled);
MenuStates optionsMenuState(bool enabled, bool writeAllowed);

// The album settings that tick menu items when the window loads.
struct AlbumSettings {
    QString showPage, showThumb, showDetails, showToolbar2;
    short saveOption = 0;
    short printFormat = 2;
    QString printAnnotation;
    qint32 layout = 2;
    short writeUpFormat = 0;
    qint32 orderBy = 0;
    short scanFileType = 6;
};
// A text setting that counts as true.
bool isTrue(const QString& setting);
// The ticks in the order they are set (a later entry for the same item wins).
MenuStates optionMenuTicks(const AlbumSettings& settings);

// Whether a close request may close the window.
bool closeAllowed(bool endingProgram, short mode);
// Why a close request in this record mode waits, and what ends the wait.
QString closeRefusal(short mode);

// What a key pressed anywhere in the window runs.
struct KeyCommand {
    enum Kind { None, PictureCommand, PageButton, DeleteAnnotations };
    Kind kind = None;
    MenuItem item = nullptr;  // for PictureCommand
    QString name;             // the `Toolbar1` key, for PageButton
};
// `shift` adds 1 for Shift, 2 for Ctrl, 4 for Alt. `textFocused`: a text field has the focus,
// where Delete and Shift+Home/End edit the text and leave the picture alone.
KeyCommand keyCommand(int keyCode, int shift, short mode, bool textFocused);

// `Toolbar1` keys after whose command "Zevode_Menu_Command.WAV" plays.
bool pageCommandSounds(const QString& key);
// `Toolbar2`: 0 no sound, 1 after the command, 2 before it.
int pictureCommandSound(const QString& key);

}  // namespace albumwin
