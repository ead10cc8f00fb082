// The album window's record modes, the enabling of its toolbars and menus, and the dispatch of
// toolbar clicks and keys.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>

#include "album/pages/AlbumMenus.h"
#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pages/PageCommands.h"
#include "album/pages/PageRecords.h"
#include "album/pages/PageRecordsPane.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/AnnotationCommands.h"
#include "core/FormLook.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"

using namespace albumwin;

namespace {

const QString kMenuSound = QStringLiteral("Zevode_Menu_Command.WAV");

void setComments(const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QStringLiteral("Comments"), text);
}

}  // namespace

// ---- Applying the rules --------------------------------------------------------------------

void Frm_Pictures_Tif::applyMenuStates(const MenuStates& states)
{
    m_menus->Apply_States(states);
}

void Frm_Pictures_Tif::Set_Page_Toolbar_State(short state)
{
    Guard("Set_Page_Toolbar_State", [&] {
        Set_Attachment_Buttons();
        // An attachment opened for editing earlier in this add or modify is still to be stored.
        const QString editedFile = Page().WriteUp_File(), editedSource = Page().WriteUp_Source_File();
        // The read may replace the file names held by the page, which is why both were copied
        // first. present tells what this read found and does not follow the names put back below.
        const bool present = m_attachments->Read_Page_Attachment();
        // Only the edit state puts the names back; in the other states the page keeps what was
        // just read. An empty editedFile means that nothing is waiting to be stored.
        if (state == cmdstate::Edit && !editedFile.isEmpty()) {
            Page().Set_WriteUp_File(editedFile);
            Page().Set_WriteUp_Source_File(editedSource);
        }
        m_toolbars->Apply_Button_States(pageToolbarState(state, present, !Pages().Current_Key().isEmpty()), true);
    });
}

void Frm_Pictures_Tif::Apply_Empty_Browse_State()
{
    // Takes away what cannot be used without a page or without a picture. A key value below 1 or
    // an empty current key means no page, and then there is no picture either: with key value 0
    // both flags are false and the picture pane is not asked. The picture's page count is read
    // only when a picture is there.
    const bool hasPage = Page_Key_Value(Page().Key()) >= 1 && !Pages().Current_Key().isEmpty();
    const bool hasPicture = hasPage && m_pictures->Has_Picture() && m_pictures->Picture_Pages() > 0;
    const EmptyBrowseState off = emptyBrowseState(hasPage, hasPicture);
    m_toolbars->Apply_Button_States(off.pageButtons, true);
    m_toolbars->Apply_Button_States(off.pictureButtons, false);
    applyMenuStates(off.menuItems);
    cboZoom->setEnabled(hasPicture);
}

void Frm_Pictures_Tif::Set_Picture_Toolbar_State(short state)
{
    m_toolbars->Apply_Button_States(pictureToolbarState(state), false);
}

void Frm_Pictures_Tif::Set_Annotation_Menu_State(short state)
{
    applyMenuStates(annotationMenuState(state, m_pictures->Annotations_Shown()));
}

void Frm_Pictures_Tif::Set_File_Menu_State(short state)
{
    applyMenuStates(fileMenuState(state));
}

void Frm_Pictures_Tif::Set_View_Menu_State(short state)
{
    // Outside mode 0, editing shows the picture unscaled and clears the gray scaling tick before
    // the menu states are applied. Enter_Page_Edit_Mode does not call Set_Mode itself, as the
    // browse and search entries do, so the mode tested is the one the session already has.
    if (state == cmdstate::Edit && Session().Mode() != 0) {
        m_pictures->Show_Unscaled();
        Actions().mnuScaleToGray->setChecked(false);
    }
    applyMenuStates(viewMenuState(state));
}

void Frm_Pictures_Tif::Set_Edit_Menu_State(short state)
{
    Guard("Set_Edit_Menu_State", [&] {
        applyMenuStates(editMenuState(state));
    });
}

void Frm_Pictures_Tif::Set_Picture_Menu_State(short state)
{
    PictureFacts facts;
    facts.mode = Session().Mode();
    facts.imageShown = m_pictures->Has_Picture();
    facts.pageCount = facts.imageShown ? m_pictures->Picture_Pages() : 0;
    applyMenuStates(pictureMenuState(state, facts));
}

void Frm_Pictures_Tif::Set_Zoom_Menu_State(bool enabled)
{
    applyMenuStates(zoomMenuState(enabled));
}

void Frm_Pictures_Tif::Set_Options_Menu_State(bool enabled)
{
    applyMenuStates(optionsMenuState(enabled, gblnAlbumWriteAllowed));
}

void Frm_Pictures_Tif::Enable_Blank_Page_Commands()
{
    // The general state goes first and the single items after it, since a later state overrides an
    // earlier one. A first picture can be created, loaded or scanned; inserting, appending and
    // deleting are switched off.
    Set_Picture_Toolbar_State(cmdstate::Source);
    using A = AlbumMenuActions;
    applyMenuStates({{&A::mnuNewBlankPicture, true},
                     {&A::mnuLoadPicture, true},
                     {&A::mnuScan, true},
                     {&A::mnuInsertPicture, false},
                     {&A::mnuAppendPicture, false},
                     {&A::mnuDeletePicture, false}});
    // This is the page toolbar's OPENFOLD1. The picture toolbar has a button with the same key,
    // which is not touched here.
    if (QAction* a = m_toolbars->Page_Button(QStringLiteral("OPENFOLD1")))
        a->setEnabled(false);
}

// ---- Record modes --------------------------------------------------------------------------

void Frm_Pictures_Tif::Enter_Page_Edit_Mode()
{
    Guard("Enter_Page_Edit_Mode", [&] {
        Set_Form_Mode(this, 1);
        Set_Toolbar_Mode(this, 1, false);
        cboZoom->setVisible(true);
        Set_Page_Toolbar_State(cmdstate::Edit);
        m_pictures->Select_No_Tool();
        // 1 stands for no tool. The Select button of the picture toolbar tests for it to choose
        // between picking the pointer and dropping the tool.
        Annotation().State().mintAnnotationTool = 1;
        m_pictures->Enable_View();
        // The command toggles the picture toolbar, so it runs only while its item is unticked;
        // otherwise it would hide a toolbar that is already shown.
        if (!Actions().mnuToolbar->isChecked())
            Run_Menu_Command(Actions().mnuToolbar);
        Set_Picture_Toolbar_State(cmdstate::Edit);
        Set_Annotation_Menu_State(cmdstate::Edit);
        Set_Zoom_Menu_State(true);
        Set_Options_Menu_State(false);
        Set_Picture_Menu_State(cmdstate::Edit);
        Set_Edit_Menu_State(cmdstate::Edit);
        Set_View_Menu_State(cmdstate::Edit);
        Set_File_Menu_State(cmdstate::Edit);
        Txt_AlbumTitle->setVisible(true);
        // The cursor and the tip mark both dates as clickable while editing. Browse and search
        // mode clear them with 0 and empty strings, so a label added here has to be cleared there
        // too.
        Set_Control_Cursor(Lbl_Date(), 99, QStringLiteral("MOUSE01_mouse"), QStringLiteral("Click to modify"));
        Set_Control_Cursor(Lbl_PicDate(), 99, QStringLiteral("MOUSE01_mouse"), QStringLiteral("Click to modify"));
        if (Page().View_Edited())
            m_pictures->Show_Edited_Picture();  // a turn made while browsing is now the page's to keep
    });
}

void Frm_Pictures_Tif::Enter_Browse_Mode()
{
    // Set before anything else, because steps below read the session mode, as
    // Set_Picture_Menu_State does. Since both lines stand outside the guarded body, the mode and
    // the flag are changed even if a later step fails.
    Session().Set_Mode(dbmode::Browse);
    m_pictureMenusOff = false;
    Guard("Enter_Browse_Mode", [&] {
        // The zoom box and the detail frames stay enabled: toggling them repaints all they hold.
        Set_Form_Mode(this, 4, {cboZoom, FrameDetails, FramePicDetails});
        Set_Toolbar_Mode(this, 4, true);
        m_annotation->Choose_Tool(0);
        cboZoom->setVisible(true);
        cboZoom->setEnabled(true);
        FrameDetails->setEnabled(true);
        FramePicDetails->setEnabled(true);
        Set_Page_Toolbar_State(cmdstate::Browse);
        m_pictures->Select_No_Tool();
        Annotation().State().mintAnnotationTool = 1;
        Set_Picture_Toolbar_State(cmdstate::Browse);
        // Run only while the palette is shown, so that this click closes it and does not open it.
        if (Annotation().State().mblnToolPaletteShown)
            m_annotation->mnuShowTools_Click();
        Set_Annotation_Menu_State(cmdstate::Browse);
        Set_Zoom_Menu_State(true);
        Set_Options_Menu_State(true);
        Set_Picture_Menu_State(cmdstate::Browse);
        Set_Edit_Menu_State(cmdstate::Browse);
        Set_View_Menu_State(cmdstate::Browse);
        Set_File_Menu_State(cmdstate::Browse);
        m_pageRecords->Show_Album_Title();
        m_pageRecords->Show_Page_Summary();
        m_pictures->Show_Picture_Summary();
        // Has to follow the browse states above. Placed earlier, the buttons and items it switches
        // off for a missing page or picture would be set again by those states.
        Apply_Empty_Browse_State();
        Set_Control_Cursor(Lbl_Date(), 0, QString(), QString());
        Set_Control_Cursor(Lbl_PicDate(), 0, QString(), QString());
    });
}

void Frm_Pictures_Tif::Enter_Search_Mode()
{
    Guard("Enter_Search_Mode", [&] {
        m_pageRecords->Clear_Page_Display();
        End_Transaction_Search();
        Set_Form_Mode(this, 5);
        Set_Toolbar_Mode(this, 5, false);
        cboZoom->setVisible(true);
        // Unlike in Enter_Browse_Mode, the mode changes only here. Clearing the display, ending
        // the transaction and setting the form still run under the old mode, while the toolbar and
        // menu states below see the new one.
        Session().Set_Mode(dbmode::Search);
        Set_Page_Toolbar_State(cmdstate::Search);
        m_pictures->Select_No_Tool();
        Annotation().State().mintAnnotationTool = 1;
        Set_Picture_Toolbar_State(cmdstate::Search);
        Set_Annotation_Menu_State(cmdstate::Search);
        Set_Zoom_Menu_State(false);
        Set_Options_Menu_State(false);
        Set_Picture_Menu_State(cmdstate::Search);
        Set_Edit_Menu_State(cmdstate::Search);
        Set_View_Menu_State(cmdstate::Search);
        Set_File_Menu_State(cmdstate::Search);
        setComments(QStringLiteral("Search for a page!"));
        Set_Control_Cursor(Lbl_Date(), 0, QString(), QString());
        Set_Control_Cursor(Lbl_PicDate(), 0, QString(), QString());
    });
}

// ---- Dispatch ------------------------------------------------------------------------------

void Frm_Pictures_Tif::registerPageButtons()
{
    // The menu items are fetched while the table is built, so the menus must exist by then. The
    // panes and command objects are reached through this at click time and may be made later.
    const auto menu = [this](QAction* item) { return [this, item] { Run_Menu_Command(item); }; };
    const auto attachment = [this](short action) {
        return [this, action] { m_attachments->Run_Attachment_Action(action); };
    };
    m_pageButtons = {
        {"SECUR02B", menu(Actions().mnuAuthentication)},
        {"First7", [this] { Move_To_Page(0); }},
        {"Prev7", [this] { Move_To_Page(1); }},
        {"Next7", [this] { Move_To_Page(2); }},
        {"Last7", [this] { Move_To_Page(3); }},
        {"Add3", [this] { m_pageCommands->Add_New_Page(); }},
        {"PenTip", [this] { m_pageCommands->Modify_Page(); }},
        {"Delete", [this] { m_pageCommands->Delete_Page(); }},
        {"OPENFOLD1",
         [this] {
             // Mode 1 asks first, because the loaded file takes the place of the current image;
             // any answer but Yes leaves the page as it is. Mode 0 loads without asking. In the
             // other modes the button does nothing.
             if (Session().Mode() == 1) {
                 if (Msg_Box(QStringLiteral("This will delete current Image, continue?"), 4,
                             QStringLiteral("LOAD IMAGE FROM FILE ONTO PAGE"), 0, true) != msgbox::Yes)
                     return;
             } else if (Session().Mode() != 0) {
                 return;
             }
             Load_Page_Image_File();
         }},
        {"Close1", [this] { mnuExit_Click(); }},
        {"ThumsUp", [this] { Save_Or_Cancel_Page(0); }},
        {"ThumsDn", [this] { Save_Or_Cancel_Page(1); }},
        {"Binoculr", [this] { Enter_Search_Mode(); }},
        {"Binoculr_Start1", [this] { m_pageRecords->Run_Page_Search(false, false); }},
        {"Binoculr_Cancel1", [this] { m_pageRecords->Cancel_Search(); }},
        {"kvx_print2", menu(Actions().mnuPrintPage)},
        {"DISKS04", menu(Actions().mnuSaveAs)},
        {"WriteUpAttach", attachment(3)},
        {"WriteUpEditName", attachment(1)},
        {"WriteUpAddName", attachment(0)},
        {"WriteUpDeleteName", [this] { m_attachments->Delete_Attachment(true); }},
        {"WriteUpExtractName", [this] { m_attachments->Extract_Attachment(); }},
        {"MAIL01B", [this] { Email_This_Page(); }},
    };
}

bool Frm_Pictures_Tif::Toolbar1_ButtonClick(const QString& key)
{
    m_pageRecords->Set_Page_Command(1);
    // The result tells only whether the key has a command. It is true even when the user declines
    // a question or the command does nothing; an unknown key is logged and gives false.
    const auto it = m_pageButtons.constFind(key);
    if (it == m_pageButtons.constEnd()) {
        Log_Failure("Toolbar1", QStringLiteral("no command for ") + key);
        return false;
    }
    Guard("Toolbar1", [&] {
        // Text still being typed on the picture is committed first, since the command may save the
        // page or move to another one.
        m_pictures->Commit_Text();
        (*it)();
        if (pageCommandSounds(key))
            Play_Sound(kMenuSound);
    });
    return true;
}

void Frm_Pictures_Tif::Toolbar2_ButtonClick(const QString& key)
{
    using A = AlbumMenuActions;
    // Keys are local to a toolbar: Delete removes the picture here but the page on Toolbar1, and
    // Add3 appends a picture here but adds a page there. The table holds member pointers, not
    // items, so one static copy can serve more than one window.
    static const QHash<QString, MenuItem> menuOf = {
        {"Delete", &A::mnuDeletePicture},     {"OPENFOLD1", &A::mnuLoadPicture},
        {"Scanner", &A::mnuScan},             {"New_File", &A::mnuNewBlankPicture},
        {"kvx_print2", &A::mnuPrintThisPicture}, {"DISK04", &A::mnuSavePictureOrignal},
        {"Annotation", &A::mnuShowTools},     {"ZoomIn1", &A::mnuZoomIn},
        {"ZoomOut1", &A::mnuZoomOut},         {"RotateLeft", &A::mnuLeft},
        {"RotateRight", &A::mnuRight},        {"Copy", &A::mnuCopy},
        {"Cut", &A::mnuCut},                  {"Paste", &A::mnuPaste},
        {"Add2", &A::mnuInsertPicture},       {"Add3", &A::mnuAppendPicture},
    };
    Guard("Toolbar2_ButtonClick", [&] {
        m_pictures->Commit_Text();
        // 2 plays the sound before the command and 1 after it. A key that nothing handles returns
        // before the second place.
        const int sound = pictureCommandSound(key);
        if (sound == 2)
            Play_Sound(kMenuSound);
        // The iterator gives a member pointer, which is applied to this window's items, so ZoomIn1
        // runs mnuZoomIn. Keys outside the table need a decision or an argument and are handled
        // one by one below.
        if (const auto it = menuOf.constFind(key); it != menuOf.constEnd())
            Run_Menu_Command(Actions().**it);
        else if (key == QLatin1String("Palm")) {
            // On a page that has no picture yet this does the same as ThumsDn; otherwise it starts
            // editing.
            if (Page().No_Picture_Yet())
                Save_Or_Cancel_Page(1);
            else
                Enter_Page_Edit_Mode();
        } else if (key == QLatin1String("Select"))
            Run_Menu_Command(Annotation().State().mintAnnotationTool == 1 ? Actions().mnuSelectPointer : Actions().mnuNoTool);
        else if (key == QLatin1String("PagePrevious1"))
            m_pictures->NavigatePictures(1);
        else if (key == QLatin1String("PageNext1"))
            m_pictures->NavigatePictures(2);
        else if (key == QLatin1String("ARW08UP"))
            m_pictures->ShiftPicture(0);
        else if (key == QLatin1String("ARW08DN"))
            m_pictures->ShiftPicture(1);
        else if (key == QLatin1String("Expand"))
            m_pictures->Show_Big_Picture();
        else
            return;
        if (sound == 1)
            Play_Sound(kMenuSound);
    });
}

bool Frm_Pictures_Tif::Form_KeyDown(int keyCode, int shift)
{
    // Worked out before the guarded body because the return value needs it too, and a command that
    // runs in between may change the mode or the focus.
    const KeyCommand command = keyCommand(keyCode, shift, Session().Mode(), Text_Field_Focused());
    Guard("Form_KeyDown", [&] {
        switch (command.kind) {
        case KeyCommand::PictureCommand:
            Run_Menu_Command(Actions().*command.item);
            break;
        case KeyCommand::PageButton:
            Toolbar1_ButtonClick(command.name);
            break;
        case KeyCommand::DeleteAnnotations:
            // Without marks or a drawn selection there is nothing to delete. Either way the key is
            // reported as not used up, so the focused control still gets it.
            if (m_pictures->Has_Marks() || Annotation().State().mblnSelectionDrawn)
                m_pictures->Delete_Selected_Marks();
            break;
        case KeyCommand::None:
            break;
        }
    });
    // A page or picture move is the key's whole work: the focused control (the zoom box, a list)
    // does not step as well.
    return command.kind == KeyCommand::PictureCommand || command.kind == KeyCommand::PageButton;
}

bool Frm_Pictures_Tif::Text_Field_Focused() const
{
    QWidget* focus = focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return true;
    // An editable combo box holds the focus in place of its inner line edit, so the test above
    // misses it. A list-only box takes no typing and does not count as a text field.
    auto* combo = qobject_cast<QComboBox*>(focus);
    return combo && combo->isEditable();
}

bool Frm_Pictures_Tif::Key_Preview(QKeyEvent* event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_PageUp: code = 33; break;
    case Qt::Key_PageDown: code = 34; break;
    case Qt::Key_End: code = 35; break;
    case Qt::Key_Home: code = 36; break;
    case Qt::Key_Delete: code = 46; break;
    default: return false;
    }
    // The modifiers add up as bits: Shift 1, Ctrl 2, Alt 4. Ctrl+Delete arrives as code 46 with
    // shift 2, and Ctrl+Shift+Delete with shift 3. Keys outside the switch above have already
    // returned false.
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    return Form_KeyDown(code, shift);
}
