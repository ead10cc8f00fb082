/*
 * Walks the controls that formControls lists for a window and sets each one by its controlKind.
 * The mode procedures fold the mode through lookOf and return when isKnownLook rejects it, so an
 * unknown mode changes nothing. Record_Toolbar_States works out command states from a table
 * without touching a widget, and Set_Toolbar_Mode applies them to the toolbar's actions. Colours,
 * icon size, album permission and the image list are shared globals read during the call. When an
 * exception reaches Log_Failure, controls already handled keep their new state.
 */
#include "core/FormLook.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

#include "core/FormControls.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/LogFailure.h"
#include "core/moduleConstants.h"
#include "platform/ui/Twips.h"

namespace {

// The look has three variants; adding shares modifying's.
short lookOf(short mode)
{
    // Add (0) becomes Modify (1); other values, unknown ones such as 3 included, pass unchanged
    // and are left for isKnownLook to judge.
    return mode == dbmode::Add ? dbmode::Modify : mode;
}

bool isKnownLook(short look)
{
    return look == dbmode::Modify || look == dbmode::Browse || look == dbmode::Search;
}

void setFontSize(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

void setHeightTwips(QWidget* w, int twips)
{
    w->resize(w->width(), ui::twipsToPixelsY(twips));
}

// Read-only rather than disabled, so the text of a locked box can still be selected and copied.
// The two classes share no base with setReadOnly, hence two casts; another class is left alone.
void setLocked(QWidget* textBox, bool locked)
{
    if (auto* line = qobject_cast<QLineEdit*>(textBox))
        line->setReadOnly(locked);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        plain->setReadOnly(locked);
}

void setToolButtonSize(QToolBar* bar, int twips)
{
    const QSize size(ui::twipsToPixelsX(twips), ui::twipsToPixelsY(twips));
    bar->setProperty("ButtonWidth", twips);
    bar->setProperty("ButtonHeight", twips);
    // Some actions have no widget, or one that is not a button, such as a separator; the cast
    // gives null for both and they are skipped. The size is a minimum, so a button needing more
    // room can still grow.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action); qobject_cast<QAbstractButton*>(button))
            button->setMinimumSize(size);
}

}  // namespace

void Set_Form_Fonts(QWidget* frm)
{
    try {
        // Qt passes the window's font on to children that have set none of their own, so kinds
        // without a case below can still pick up size 8.
        setFontSize(frm, 8);
        for (QWidget* c : formControls(frm)) {
            switch (controlKind(c)) {
            case ControlKind::Label:
                setHeightTwips(c, 255);
                setFontSize(c, 8);
                break;
            case ControlKind::TextBox:
                setFontSize(c, 8);
                setHeightTwips(c, 295);
                // Tab moves on in a multi-line box too: the form's tab order holds, no tab is typed.
                if (auto* box = qobject_cast<QPlainTextEdit*>(c))
                    box->setTabChangesFocus(true);
                break;
            case ControlKind::CheckBox:
            case ControlKind::OptionButton:
                setFontSize(c, 8);
                setHeightTwips(c, 255);
                break;
            case ControlKind::ListBox:
            case ControlKind::Thumbnail:
                setFontSize(c, 8);
                break;
            case ControlKind::Toolbar:
                setToolButtonSize(static_cast<QToolBar*>(c), 20 * gintToolbarIconSize);
                break;
            default:
                break;
            }
        }
    } catch (...) {
        Log_Failure("Set_Form_Fonts", std::current_exception());
    }
}

void Set_Form_Mode(QWidget* frm, short intMode, const QList<QWidget*>& enabled)
{
    try {
        const short look = lookOf(intMode);
        if (!isKnownLook(look))
            return;
        // Modify and Search share the edit colours and unlocked text boxes; they differ over check
        // boxes and combo boxes below.
        const bool browsing = look == dbmode::Browse;
        const qint32 back = browsing ? glngText_Back_Color_Browse_Mode : glngText_Back_Color_Edit_Mode;
        const qint32 fore = browsing ? glngText_Fore_Color_Browse_Mode : glngText_Fore_Color_Edit_Mode;

        for (QWidget* c : formControls(frm)) {
            switch (controlKind(c)) {
            case ControlKind::Label:
                if (!isCaptionLabel(c)) {
                    setBackColor(c, back);
                    setForeColor(c, fore);
                }
                break;
            case ControlKind::TextBox:
                setBackColor(c, back);
                setForeColor(c, fore);
                setLocked(c, browsing);
                setMousePointer(c, browsing ? 1 : 0);
                break;
            case ControlKind::CheckBox:
                c->setEnabled(true);
                if (look == dbmode::Search)
                    static_cast<QCheckBox*>(c)->setCheckState(Qt::Unchecked);
                break;
            case ControlKind::OptionButton:
            case ControlKind::Frame:
                // In Qt a child of a disabled frame stays disabled even after setEnabled(true) on
                // the child. A control inside a frame that must work while browsing therefore
                // needs its frame in the list as well.
                c->setEnabled(!browsing || enabled.contains(c));
                break;
            case ControlKind::ComboBox:
                setBackColor(c, glngText_Back_Color_Browse_Mode);
                setForeColor(c, glngText_Fore_Color_Browse_Mode);
                c->setVisible(true);
                // Narrower than the rule for option buttons: a combo box is disabled in a search
                // too, unless listed. Adding counts as Modify here.
                c->setEnabled(look == dbmode::Modify || enabled.contains(c));
                break;
            case ControlKind::TreeView:
                c->setEnabled(true);
                break;
            case ControlKind::RichTextBox:
                c->setVisible(browsing);
                if (browsing)
                    c->raise();
                break;
            default:
                break;
            }
        }
    } catch (...) {
        Log_Failure("Set_Form_Mode", std::current_exception());
    }
}

// P means on unless permission is set and writeAllowed is false. In browse mode Add3 with (true,
// false) gives false || false, so off; with (false, false) !permission is true, so on. The keys
// are string literals, so the pointers in the returned array stay valid.
std::array<RecordCommandState, 15> Record_Toolbar_States(short intMode, bool permission, bool writeAllowed)
{
    enum State { Off, On, P };
    struct Row {
        const char* key;
        State modify, browse, search;
    };
    static constexpr Row kTable[15] = {
        {"Close1", Off, On, Off},          {"kvx_print2", Off, On, Off},
        {"ThumsUp", On, Off, Off},         {"ThumsDn", On, Off, Off},
        {"Add3", Off, P, Off},             {"PenTip", Off, P, Off},
        {"Delete", Off, P, Off},           {"First7", Off, On, Off},
        {"Prev7", Off, On, Off},           {"Next7", Off, On, Off},
        {"Last7", Off, On, Off},           {"Erase03", On, Off, On},
        {"Binoculr", Off, On, Off},        {"Binoculr_Start1", Off, Off, On},
        {"Binoculr_Cancel1", Off, Off, On},
    };
    const short look = lookOf(intMode);
    std::array<RecordCommandState, 15> out{};
    for (int i = 0; i < 15; ++i) {
        const Row& row = kTable[i];
        State s = Off;
        if (look == dbmode::Modify)
            s = row.modify;
        else if (look == dbmode::Browse)
            s = row.browse;
        else if (look == dbmode::Search)
            s = row.search;
        out[i] = {row.key, s == On || (s == P && (!permission || writeAllowed))};
    }
    return out;
}

void Set_Toolbar_Mode(QWidget* frm, short intMode, bool blnPermission)
{
    try {
        if (!isKnownLook(lookOf(intMode)))
            return;
        const auto states = Record_Toolbar_States(intMode, blnPermission, gblnAlbumWriteAllowed);
        for (QWidget* c : formControls(frm)) {
            if (controlKind(c) != ControlKind::Toolbar || c->objectName().toLower() != QLatin1String("toolbar1"))
                continue;
            const QList<QAction*> buttons = static_cast<QToolBar*>(c)->actions();
            // States are applied one by one as the keys are found. If First7, the eighth key, were
            // missing, the seven before it would already be set, the seven after it would keep
            // their old state, and later toolbars would not be reached.
            for (const RecordCommandState& state : states) {
                QAction* button = nullptr;
                for (QAction* a : buttons)
                    if (a->objectName().compare(QLatin1String(state.key), Qt::CaseInsensitive) == 0) {
                        button = a;
                        break;
                    }
                if (!button)
                    return;  // a toolbar without one of the keys stops here
                button->setEnabled(state.enabled);
            }
        }
    } catch (...) {
        Log_Failure("Set_Toolbar_Mode", std::current_exception());
    }
}

void Set_Control_Cursor(QWidget* control, qint32 lngMousePointer, const QString& strPicKey,
                        const QString& strToolTip)
{
    try {
        control->setToolTip(strToolTip);
        setMousePointer(control, lngMousePointer);
        const ImageList* images = toolbarImages();
        // The image list can be null, so it is tested before Contains. The picture is set apart
        // from the pointer code, and code 99 is the one that shows it.
        if (!strPicKey.isEmpty() && images && images->Contains(strPicKey))
            setMouseIcon(control, images->Picture(strPicKey));
    } catch (...) {
        Log_Failure("Set_Control_Cursor", std::current_exception());
    }
}
