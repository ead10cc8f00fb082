/*
 * Runs the address book window, joining the contact record, the field frame, the result grid and
 * the reminders to the toolbar, menus and keys. A query fills the grid, navigation picks a grid
 * row, and showing that row copies it into the record and the fields. An edit opens in
 * Change_Address_Mode and ends in Save_Or_Cancel_Address, which returns to browsing. The record's
 * mode decides whether the window may close and which keys act, so it has to be set along with the
 * look of the form.
 */
#include "addressbook/Frm_AddressBook.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>

#include "addressbook/AddressRules.h"
#include "addressbook/PrintForm.h"
#include "core/Colors.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/LogFailure.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MenuCommand.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

using namespace addressbook;

namespace {

// The one open window. As a QPointer it turns null when the window is destroyed, so instance()
// does not return a dangling pointer.
QPointer<Frm_AddressBook> g_open;

const QString kMenuSound = QStringLiteral("Zevode_Menu_Command.WAV");

}  // namespace

// The order matters: the reminders are given the bell label and the Auto Remind action, so
// controls and menus must exist before them.
Frm_AddressBook::Frm_AddressBook(QWidget* parent) : QWidget(parent), m_record(gdbMain)
{
    setObjectName(QStringLiteral("Frm_AddressBook"));
    setWindowTitle(QStringLiteral("Address Book "));
    createControls();
    createMenus();
    m_reminders = new AddressReminders(this, ImgReminder, &Timer1, m_actions.mnuAutoRemind);
    Build_Address_Toolbar();
    connectSignals();
    connectContactClicks();
}

Frm_AddressBook::~Frm_AddressBook() = default;

Frm_AddressBook* Frm_AddressBook::instance()
{
    return g_open;
}

// Returns the window already open, after bringing it to the front. Otherwise it opens one only
// while the shared mode is Browse, and returns null when an add, modify or search is in progress,
// so callers must expect null.
Frm_AddressBook* Frm_AddressBook::Show_Address_Book(MDI_Project& main)
{
    if (g_open) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g_open->parentWidget()))
            main.MdiArea()->setActiveSubWindow(sub);
        return g_open;
    }
    if (gintDB_Mode != dbmode::Browse)
        return nullptr;
    auto* book = new Frm_AddressBook;
    g_open = book;
    main.UnloadAlbumManager();
    End_Transaction();
    book->Form_Load();
    if (QMdiSubWindow* sub = main.ShowChild(book, true)) {
        // No minimise button; the window stays maximised.
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
        sub->showMaximized();
    }
    // Form_Load ran before the window had its place in the MDI area, so the layout is made again
    // from the final size.
    book->Layout_Address_Book();
    return book;
}

// ---- Building ---------------------------------------------------------------------------

void Frm_AddressBook::createControls()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));

    picLogo = New_Logo_Surface(this);

    Frame1 = new AddressFields(m_record, this);

    MsfG1 = new AddressGrid(this);

    ImgReminder = new QLabel(this);
    ImgReminder->setObjectName(QStringLiteral("ImgReminder"));
    ImgReminder->setToolTip(QStringLiteral("Reminder"));
    ImgReminder->setScaledContents(true);
    ImgReminder->hide();
    Timer1.setInterval(1000);
}

// A menu item's member and its name, spelt once.
#define ITEM(member) m_actions.member, #member

void Frm_AddressBook::createMenus()
{
    // Makes a top-level menu, or a submenu when a parent is given. The menu and its action get the
    // same object name, and the action is stored in the member passed in.
    auto menu = [this](QAction*& item, const char* name, const QString& caption, QMenu* parent = nullptr) {
        auto* m = parent ? parent->addMenu(caption) : new QMenu(caption, this);
        m->setObjectName(QLatin1String(name));
        item = m->menuAction();
        item->setObjectName(QLatin1String(name));
        return m;
    };
    auto add = [](QMenu* m, QAction*& item, const char* name, const QString& caption) {
        item = m->addAction(caption);
        item->setObjectName(QLatin1String(name));
    };
    QMenu* file = menu(ITEM(mnuFile), QStringLiteral("&File"));
    add(file, ITEM(mnuExit), QStringLiteral("E&xit"));

    QMenu* options = menu(ITEM(mnuOptions), QStringLiteral("&Options"));
    add(options, ITEM(mnuBirthdayReminder), QStringLiteral("&Birthday Reminder"));
    add(options, ITEM(mnuAutoRemind), QStringLiteral("&Auto Remind On Start"));
    m_actions.mnuAutoRemind->setCheckable(true);
    options->addSeparator();
    QMenu* dateFormat = menu(ITEM(mnuDateFormat), QStringLiteral("&Date Format"), options);
    auto* first = new QAction(QStringLiteral("mm/dd/yyyy"), this);
    first->setObjectName(QStringLiteral("mnuDateFormatVal"));
    dateFormat->addAction(first);

    QMenu* help = menu(ITEM(mnuHelp), QStringLiteral("&Help"));
    add(help, ITEM(mnuHelpFile), QStringLiteral("&Help"));
    add(help, ITEM(mnuAboutMe), QStringLiteral("&About Me"));
}

#undef ITEM

void Frm_AddressBook::Build_Address_Toolbar()
{
    Toolbar1->clear();
    MDI_Project* main = MDI_Project::instance();
    for (const ToolbarButton& b : Address_Toolbar()) {
        const QString key = QLatin1String(b.key);
        // An entry with an empty key stands for a separator. For the others the key becomes the
        // object name, by which button() finds the action and Toolbar1_ButtonClick chooses the
        // command.
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(QString());
        a->setObjectName(key);
        a->setToolTip(QLatin1String(b.tooltip));
        a->setText(QLatin1String(b.tooltip));
        if (main && main->ImageList_Toolbar().Contains(key))
            a->setIcon(main->ImageList_Toolbar().Icon(key));
        ui::Connect_Command(a, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The print button exists but is not offered.
    button(QStringLiteral("kvx_print2"))->setVisible(false);
}

void Frm_AddressBook::connectSignals()
{
    ui::Connect_Command(m_actions.mnuExit, this, [this] {
        Change_Address_Mode(3);
        Play_Sound(kMenuSound);
    });
    ui::Connect_Command(m_actions.mnuHelpFile, this, [] {
        if (MDI_Project* main = MDI_Project::instance())
            main->OpenHelp();
    });
    ui::Connect_Command(m_actions.mnuAboutMe, this, [] {
        if (MDI_Project* main = MDI_Project::instance(); main && main->hooks().showAbout)
            main->hooks().showAbout();
    });
    ui::Connect_Command(m_actions.mnuBirthdayReminder, this, [this] { m_reminders->mnuBirthdayReminder_Click(); });
    ui::Connect_Command(m_actions.mnuAutoRemind, this, [this] { m_reminders->mnuAutoRemind_Click(); });
    // The text "Saved" hangs on the record's signal, which is sent after the commit, so a failed
    // save does not show it.
    connect(&m_record, &ContactRecord::saved, this,
            [this] { setStatus(QStringLiteral("Comments"), QStringLiteral("Saved")); });
    new ui::KeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
}

// Gives null for a key that is not on the toolbar; callers either test for it or rely on the key
// being there.
QAction* Frm_AddressBook::button(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

QList<QMenu*> Frm_AddressBook::childMenus() const
{
    return {m_actions.mnuFile->menu(), m_actions.mnuOptions->menu(), m_actions.mnuHelp->menu()};
}

Frm_AddressBook::AddressControls Frm_AddressBook::Controls()
{
    return {Toolbar1, MsfG1, Frame1, ImgReminder, &Timer1};
}

// ---- Load, activate, close ------------------------------------------------------------------

void Frm_AddressBook::Form_Load()
{
    try {
        setStatus(QStringLiteral("Records"), QString());
        setStatus(QStringLiteral("Files"), QString());
        setStatus(QStringLiteral("Others"), QString());
        if (MDI_Project* main = MDI_Project::instance(); main && main->ImageList_Toolbar().Contains("AddressBook"))
            setWindowIcon(main->ImageList_Toolbar().Icon(QStringLiteral("AddressBook")));
        Set_Form_Colors_MDI(this);
        Set_Form_Fonts(this);
        MsfG1->Setup_Address_Grid();
        Frame1->CboReminderDays->setCurrentIndex(1);

        // Set before the first read, so that a later cancelled search has a query to run again
        // even if this read fails.
        mstrLastQuery = All_Addresses_Query();
        // While this is set, an empty book is told in the status bar instead of a message box.
        mblnFirstLoad = true;
        Load_Addresses(false);
        // A failed read leaves Load_Addresses before it switches to browsing, so the switch is
        // made here as well.
        Browse_Record();
        Move_To_Address(0);
        Fill_Date_Format_Menu(this, gstrDate_Format);
        // Fetched after the menu has been filled, so that the added formats are connected too.
        // Each item passes its position in this list, and the handler looks up the format text by
        // it.
        const QList<QAction*> items = Date_Format_Menu_Items(this);
        for (int i = 0; i < items.size(); ++i)
            ui::Connect_Command(items[i], this, [this, i] { mnuDateFormatVal_Click(i); });
        m_reminders->Load();
    } catch (const std::exception& e) {
        Log_Failure("Address book: load not finished", e);  // what was done stays
    }
}

void Frm_AddressBook::childActivated()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    Play_Sound(QStringLiteral("start.wav"));
    m_reminders->Activated();
    Layout_Address_Book();
}

// Brings the window back to maximised whenever it gets another size, except when minimised.
// showMaximized would also make a hidden window visible, so one not yet shown is left alone. The
// call can cause another resize event, which the isMaximized test keeps from repeating it.
void Frm_AddressBook::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() < 1)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->isMinimized())
        return;
    if (sub && !sub->isMaximized() && sub->isVisible())
        sub->showMaximized();
    Layout_Address_Book();
}

void Frm_AddressBook::closeEvent(QCloseEvent* event)
{
    // Outside browsing the close is refused, so an open edit or search must first be saved or
    // cancelled. When the program is ending the window closes in any mode.
    if (!gblnEndingProgram && m_record.Mode() != dbmode::Browse) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Frm_AddressBook::Form_Unload()
{
    // A failure here is only logged, so that the timer, the window pointer and the main window are
    // still put in order.
    try {
        End_Transaction();
    } catch (const std::exception& e) {
        Log_Failure("Address book: transaction not ended", e);
    }
    Timer1.stop();
    // Cleared now and not at destruction, so Show_Address_Book builds a new window even if this
    // object still lives for a while.
    if (g_open == this)
        g_open = nullptr;
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    main->Clear_StatusBar();
    if (!gblnEndingProgram)
        main->ShowAlbumManager();
}

// ---- Record modes -----------------------------------------------------------------------------

void Frm_AddressBook::Browse_Record()
{
    m_record.Set_Mode(dbmode::Browse);
    // The browse look disables frames for a moment; the focus stays where it was.
    const QPointer<QWidget> focused = focusWidget();
    Set_Form_Mode(this, dbmode::Browse);
    Set_Toolbar_Mode(this, dbmode::Browse, false);
    // Comes after Set_Toolbar_Mode, so the address book's own button states override the general
    // ones.
    applyOwnButtons(dbmode::Browse);
    Frame1->setEnabled(true);
    if (focused && focused->isEnabled() && focused != focusWidget())
        focused->setFocus();
    Frame1->CboReminderDays->setEnabled(false);
    Frame1->ApplyCursors(dbmode::Browse);
}

// Serves adding and modifying alike, with the Modify look for both. It leaves the record's mode
// alone, because Begin_Add or Begin_Modify has already set it.
void Frm_AddressBook::Edit_Record()
{
    Set_Form_Mode(this, dbmode::Modify);
    Set_Toolbar_Mode(this, dbmode::Modify, false);
    applyOwnButtons(dbmode::Modify);
    Frame1->setEnabled(true);
    Frame1->CboReminderDays->setEnabled(true);
    Frame1->ApplyCursors(dbmode::Modify);
}

// Sets the mode itself, unlike Edit_Record. The frame stays enabled because its boxes take the
// search texts, while the reminder days cannot be chosen.
void Frm_AddressBook::Query_Record()
{
    m_record.Set_Mode(dbmode::Search);
    Set_Form_Mode(this, dbmode::Search);
    Set_Toolbar_Mode(this, dbmode::Search, false);
    applyOwnButtons(dbmode::Search);
    Frame1->setEnabled(true);
    Frame1->CboReminderDays->setEnabled(false);
    Frame1->ApplyCursors(dbmode::Search);
}

void Frm_AddressBook::applyOwnButtons(short mode)
{
    // Buttons named in the table but absent from the toolbar are passed over.
    for (const ButtonState& s : Own_Button_States(mode))
        if (QAction* a = button(s.key))
            a->setEnabled(s.enabled);
}

// ---- Toolbar, keys, menus ----------------------------------------------------------------------

void Frm_AddressBook::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Close1")) {
        // Goes through the menu action, so the button and the Exit item share one handler and its
        // sound.
        m_actions.mnuExit->trigger();
    } else if (key == QLatin1String("kvx_print2")) {
        setStatus(QStringLiteral("Comments"), QStringLiteral("Print Record"));
        Print_Record();
    } else if (key == QLatin1String("First7")) {
        Move_To_Address(0);
    } else if (key == QLatin1String("Prev7")) {
        Move_To_Address(1);
    } else if (key == QLatin1String("Next7")) {
        Move_To_Address(2);
    } else if (key == QLatin1String("Last7")) {
        Move_To_Address(3);
    } else if (key == QLatin1String("Add3")) {
        Change_Address_Mode(0);
        Play_Sound(kMenuSound);
    } else if (key == QLatin1String("Delete")) {
        Change_Address_Mode(2);
    } else if (key == QLatin1String("PenTip")) {
        Change_Address_Mode(1);
        Play_Sound(kMenuSound);
    } else if (key == QLatin1String("Erase03")) {
        // Also forgets the record's code and dates. During a modify the code to write is held
        // separately, so a save after this still updates the same contact, with its dates removed
        // unless new ones are set.
        Clear_Address_Fields();
        setStatus(QStringLiteral("Comments"), QString());
    } else if (key == QLatin1String("ThumsUp")) {
        Save_Or_Cancel_Address(0);
        Play_Sound(kMenuSound);
    } else if (key == QLatin1String("ThumsDn")) {
        Save_Or_Cancel_Address(1);
    } else if (key == QLatin1String("Binoculr")) {
        enterSearchMode();
    } else if (key == QLatin1String("Binoculr_Start1")) {
        if (Load_Addresses(false))
            setStatus(QStringLiteral("Comments"), QStringLiteral("Query Executed"));
    } else if (key == QLatin1String("Binoculr_Cancel1")) {
        Cancel_Address_Search();
        Play_Sound(kMenuSound);
    } else if (key == QLatin1String("MAIL01B")) {
        Txt_Email_Click();
    } else if (key == QLatin1String("IE")) {
        Txt_URL_Click();
    } else if (key == QLatin1String("MISC07")) {
        m_reminders->mnuBirthdayReminder_Click();
    }
}

void Frm_AddressBook::enterSearchMode()
{
    // The boxes double as search criteria, so they are emptied first; otherwise the contact shown
    // would become the search.
    Clear_Address_Fields();
    End_Transaction_Search();
    Query_Record();
    Play_Sound(kMenuSound);
    setStatus(QStringLiteral("Comments"), QStringLiteral("Enter Query"));
}

// Returns true for a key dealt with here and false for one left to the focused control. Navigation
// keys with Shift, Ctrl or Alt, or outside browsing, are left to the text boxes.
bool Frm_AddressBook::onKey(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = event->key();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home: {
        // The grid's key handler: one step of navigation while browsing, with no modifier held.
        const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (!plain || m_record.Mode() != dbmode::Browse)
            return false;
        Toolbar1_ButtonClick(key == Qt::Key_PageUp     ? QStringLiteral("Prev7")
                             : key == Qt::Key_PageDown ? QStringLiteral("Next7")
                             : key == Qt::Key_End      ? QStringLiteral("Last7")
                                                       : QStringLiteral("First7"));
        return true;
    }
    case Qt::Key_Delete:
        // While browsing, the key counts as dealt with and nothing is deleted; deleting goes
        // through the toolbar. In other modes the key reaches the field being typed in.
        return m_record.Mode() == dbmode::Browse;
    case Qt::Key_Escape:
        if (m_record.Mode() != dbmode::Search)
            return false;
        Cancel_Address_Search();
        return true;
    default:
        return false;
    }
}

void Frm_AddressBook::mnuDateFormatVal_Click(int index)
{
    const QList<QAction*> items = Date_Format_Menu_Items(this);
    if (index < 0 || index >= items.size())
        return;
    const QString format = items[index]->text();
    // The setting is stored before anything changes. If that fails, the check mark goes back to
    // the format still in use.
    if (!Store_Setting(QStringLiteral("Date_Format"), format, gdbMain, QStringLiteral("ADDRESS BOOK"))) {
        Check_Date_Format_Menu(this, gstrDate_Format);
        return;
    }
    gstrDate_Format = format;
    // Must be renewed before the layout below, which takes it as the least width of the date
    // fields.
    gintDate_Width = Get_Date_Width(gstrDate_Format);
    // The record holds the dates as ISO text, so they can be shown in the new format without
    // reading the contact again.
    Frame1->ShowDates(m_record.BirthDay(), m_record.Anniversary());
    Check_Date_Format_Menu(this, gstrDate_Format);
    Layout_Address_Book();
}

void Frm_AddressBook::setStatus(const QString& key, const QString& text) const
{
    if (MDI_Project* main = MDI_Project::instance())
        main->SetPanelText(key, text);
}

// ---- Records ------------------------------------------------------------------------------------

void Frm_AddressBook::ShowContact(const Contact& c)
{
    // The record comes first, because the dates shown below are read back from it.
    m_record.Show(c);
    Frame1->Show(c);
    Frame1->ShowDates(m_record.BirthDay(), m_record.Anniversary());
}

void Frm_AddressBook::Clear_Address_Fields()
{
    Frame1->Clear();
    m_record.Clear();
}

// Shows the grid's current row. Only the record's mode is set to Browse here; the form's look is
// left to Browse_Record. Fields and record are cleared before the row is looked at, so without a
// current row nothing stays shown.
void Frm_AddressBook::Show_Address_Row()
{
    m_record.Set_Mode(dbmode::Browse);
    Clear_Address_Fields();
    setStatus(QStringLiteral("Records"), QString());
    setStatus(QStringLiteral("Files"), QString());
    setStatus(QStringLiteral("Others"), QString());
    Play_Sound(kMenuSound);
    const int row = MsfG1->Row();
    if (row < 1)
        return;
    ShowContact(MsfG1->ContactAt(row));
    showRecordCount(row);
}

void Frm_AddressBook::showRecordCount(int row)
{
    // The third of twelve rows reads "Record : 3/12 ".
    setStatus(QStringLiteral("Records"), QStringLiteral("Record : %1/%2 ").arg(row).arg(MsfG1->DataRows()));
}

bool Frm_AddressBook::Validate_Address()
{
    if (!Frame1->Txt_fName->text().isEmpty())
        return true;
    Msg_Box(QStringLiteral("First Name cannot be zero length!"), 48, QStringLiteral("VALIDATION"), 0, true);
    return false;
}

bool Frm_AddressBook::Save_Address()
{
    // Noted before the save, since it decides below whether a grid row is rewritten or added.
    const bool adding = m_record.Mode() == dbmode::Add;
    // The boxes do not supply the code or the ISO dates, so the record adds them before the write.
    Contact contact = m_record.With_Record(Frame1->Read());
    if (const Outcome saved = m_record.save(contact); !saved) {
        Msg_Box(QStringLiteral("The address could not be saved.\r\n") + saved.reason(), 16,
                QStringLiteral("SAVING ADDRESS"), 0, true);
        return false;
    }
    if (!adding) {
        // FindKey gives 0 when the contact is not in the list; the database is then up to date and
        // the grid has no row to rewrite.
        if (const int row = MsfG1->FindKey(contact.Cd))
            MsfG1->WriteContact(row, contact);
        return true;
    }
    // An empty list still has one data row, with a blank code. The first contact takes that row
    // instead of a new one, which would leave a blank line above it.
    const bool emptyList = MsfG1->DataRows() == 1 && MsfG1->ContactAt(1).Cd.isEmpty();
    const int row = emptyList ? 1 : MsfG1->AppendRow();
    MsfG1->SetRow(row);
    // Column 0 holds the running number, counted after the row was added: a sixth contact is
    // numbered 6, and the first one in an empty list 1.
    MsfG1->SetText(row, 0, QString::number(MsfG1->DataRows()));
    MsfG1->WriteContact(row, contact);
    showRecordCount(row);
    return true;
}

// Action 0 saves and 1 cancels. A refused or failed save returns before End_Edit, so the mode and
// the code being modified stay as they were and the user can try again.
void Frm_AddressBook::Save_Or_Cancel_Address(short action)
{
    if (action == 0) {
        if (!Validate_Address() || !Save_Address())
            return;  // still editing, nothing lost
    } else if (action == 1) {
        // Read before Show_Address_Row, which sets the mode to Browse; Cancel_Target chooses its
        // answer by the mode and would then no longer name the contact modified.
        const QString back = m_record.Cancel_Target();
        // With no contact to return to, or one not in the list, the grid keeps its row and that
        // row is shown.
        if (const int row = back.isEmpty() ? 0 : MsfG1->FindKey(back))
            MsfG1->SetRow(row);
        Show_Address_Row();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Cancelled"));
    }
    m_record.End_Edit();
    Browse_Record();
}

// Action 0 adds, 1 modifies, 2 deletes and 3 closes the window; other values do nothing.
void Frm_AddressBook::Change_Address_Mode(short action)
{
    switch (action) {
    case 0:
        m_record.Begin_Add();
        // Begin_Add has cleared only the record, so the boxes are emptied here to match it.
        Frame1->Clear();
        Edit_Record();
        Frame1->Txt_Title->setFocus();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Add An Address"));
        break;
    case 1:
        // With no contact shown nothing is changed, and the window goes on browsing.
        if (!m_record.Begin_Modify())
            return;
        Edit_Record();
        Frame1->Txt_Title->setFocus();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Edit Address"));
        break;
    case 2:
        deleteAddress();
        break;
    case 3:
        // Inside the MDI area the surrounding subwindow is closed, so that no empty frame stays
        // behind.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        break;
    default:
        break;
    }
}

void Frm_AddressBook::deleteAddress()
{
    if (m_record.Cd().isEmpty())
        return;
    if (Msg_Box(QStringLiteral("Are you sure?"), 4, QStringLiteral("Deleting Address"), 2, true) != msgbox::Yes)
        return;
    const QString cd = m_record.Cd();
    if (const Outcome removed = m_record.remove(); !removed) {
        Msg_Box(QStringLiteral("The address could not be deleted.\r\n") + removed.reason(), 16,
                QStringLiteral("Deleting Address"), 0, true);
        return;
    }
    // The grid is touched only after the delete was committed, so a failed delete leaves the row
    // in the list.
    MsfG1->Remove_Address_Grid_Row(cd);
    const int row = MsfG1->Row();
    // Covers both ways the list can be empty: no current row, or the blank row that stands for an
    // empty book. Either gives an empty code.
    mstrGotoCd = row >= 1 ? MsfG1->ContactAt(row).Cd : QString();
    // The neighbour the grid marks is the contact shown; an emptied book shows nothing.
    if (mstrGotoCd.isEmpty()) {
        Clear_Address_Fields();
        MsfG1->clearSelection();
    } else
        Move_To_Address(4);
    setStatus(QStringLiteral("Comments"), QStringLiteral("Address Deleted!"));
}

// ---- Navigation ------------------------------------------------------------------------------------

bool Frm_AddressBook::goToCode()
{
    if (mstrGotoCd.isEmpty())
        return false;
    if (const int row = MsfG1->FindKey(mstrGotoCd))
        MsfG1->SetRow(row);
    return true;
}

// Uses the four buttons without a null test, so their keys must stay in the toolbar's table.
void Frm_AddressBook::applyNavigation(const QString& status, bool first, bool prev, bool next, bool last)
{
    button(QStringLiteral("First7"))->setEnabled(first);
    button(QStringLiteral("Prev7"))->setEnabled(prev);
    button(QStringLiteral("Next7"))->setEnabled(next);
    button(QStringLiteral("Last7"))->setEnabled(last);
    setStatus(QStringLiteral("Comments"), status);
}

// Moves to the first (0), previous (1), next (2) or last (3) row, or to the code in mstrGotoCd
// (4). A step past either end becomes a move to that end: with ten rows, Next on row 10 is handled
// as 3, so the buttons and status text are those of the last record.
void Frm_AddressBook::Move_To_Address(short where)
{
    const int rows = MsfG1->DataRows();
    const int current = MsfG1->Row();
    int target = 0;
    switch (where) {
    case 0: target = 1; break;
    case 1:
        if (current <= 1)
            return Move_To_Address(0);
        target = current - 1;
        break;
    case 2:
        if (current >= rows)
            return Move_To_Address(3);
        target = current + 1;
        break;
    case 3: target = rows; break;
    case 4:
        if (!goToCode())
            return;
        // A jump to a code does not work out where the row lies in the list, so all four buttons
        // are enabled.
        applyNavigation(QString(), true, true, true, true);
        Show_Address_Row();
        return;
    default: return;
    }
    MsfG1->SetRow(target);
    mstrGotoCd = MsfG1->ContactAt(target).Cd;
    goToCode();
    const NavigationState state = Navigation_State(where);
    applyNavigation(state.status, state.first, state.prev, state.next, state.last);
    // Runs after SetRow, since it takes the row to show from the grid.
    Show_Address_Row();
}

// ---- Search -------------------------------------------------------------------------------------------

bool Frm_AddressBook::Load_Addresses(bool useLastQuery)
{
    const AddressQuery query = useLastQuery ? mstrLastQuery : Build_Address_Query(Frame1->Criteria());
    QList<Contact> contacts;
    try {
        contacts = Read_Addresses(gdbMain, query);
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const dao::Error*>(&e);
        Msg_Box(QStringLiteral("The address book could not be read.\r\n") +
                    (dbError ? dbError->text() : QString::fromUtf8(e.what())),
                16, QStringLiteral("SEARCHING"), 0, true);
        mblnFirstLoad = false;
        return false;
    }

    mintAddressCount = 0;
    MsfG1->Clear_Address_Grid();
    mblnNoCriteria = query.noCriteria;
    Browse_Record();
    // Kept only after a successful read, even one without rows, so cancelling a later search runs
    // a query that has already worked.
    mstrLastQuery = query;
    if (contacts.isEmpty()) {
        // An empty result with criteria means nothing matched; without criteria the book itself is
        // empty. The second case needs no message box during the first load, as the user has asked
        // for nothing yet.
        if (!mblnNoCriteria)
            Msg_Box(QStringLiteral("Your query did not return any results!\r\nTry a different query!"), 48,
                    QStringLiteral("SEARCHING"), 0, true);
        else if (mblnFirstLoad)
            setStatus(QStringLiteral("Comments"), QStringLiteral("The Address Book Is Empty!"));
        else
            Msg_Box(QStringLiteral("The Address Book Is Empty!"), 48, QStringLiteral("ADDRESS BOOK"), 0, true);
    } else {
        mintAddressCount = MsfG1->Fill_Address_Grid(contacts);
        Move_To_Address(0);
    }
    mblnFirstLoad = false;
    return true;
}

void Frm_AddressBook::Cancel_Address_Search()
{
    Clear_Address_Fields();
    setStatus(QStringLiteral("Comments"), QString());
    // A failed read returns before Load_Addresses switches to browsing, and the window would stay
    // in search mode.
    if (!Load_Addresses(true))
        Browse_Record();
}

// ---- Layout and print ----------------------------------------------------------------------------------

void Frm_AddressBook::Layout_Address_Book()
{
    try {
        Toolbar1->setGeometry(0, 0, width(), Toolbar1->sizeHint().height());
        const int innerWidth = ui::pixelsToTwipsX(width());
        const int innerHeight = ui::pixelsToTwipsY(height());
        // QRect's bottom is the last row inside it, hence the added 1: a toolbar 26 pixels high at
        // the top has bottom 25 and ends at 26. A hidden toolbar takes no space.
        const int toolbarBottom = ui::pixelsToTwipsY(Toolbar1->isVisible() ? Toolbar1->geometry().bottom() + 1 : 0);
        // The date fields hold the longest date of the format, in the fields' own font.
        const QLabel* date = Frame1->Lbl_BirthDay;
        const int longestDate = Widest_Date_Width(
            date->fontMetrics(), [](const QDate& d) { return Format_Date(QDateTime(d, QTime(0, 0))); });
        // The wider of the format's set width and the measured text with its edges. A longest date
        // of 70 pixels with frame width 1 and margin 2 needs 70 + 2 + 4 + 6 = 82 pixels.
        const int dateWidth = std::max<int>(
            gintDate_Width, ui::pixelsToTwipsX(longestDate + 2 * date->frameWidth() + 2 * date->margin() + 6));
        const WindowLayout layout = Address_Window_Layout(innerWidth, innerHeight, toolbarBottom, gintLogoWidth,
                                                          Spacing(gblnLargeScreen), dateWidth);
        // Without a valid layout the logo, fields and grid keep their places; only the toolbar has
        // been fitted to the width.
        if (!layout.valid)
            return;
        Draw_Logo(this, QStringLiteral("   A D D R E S S   B O O K"), picLogo, layout.logo.top(), layout.logo.left(),
                  layout.logo.height(), layout.logo.width());
        Frame1->setGeometry(ui::twipsToPixels(layout.frame));

        Frame1->ApplyLayout(layout.fields);
        MsfG1->setGeometry(ui::twipsToPixels(layout.grid));
        // The bell stands in the record frame's top right corner, clear of the toolbar.
        const QRect frame = Frame1->geometry();
        // At 96 dots per inch 480 twips are 32 pixels and 60 twips are 4, so a frame whose right
        // edge is 799 puts the bell at 763.
        const int bell = ui::twipsToPixelsY(480), margin = ui::twipsToPixelsX(60);
        const int top = std::max(frame.top(), Toolbar1->isVisible() ? Toolbar1->geometry().bottom() + 1 : 0);
        ImgReminder->setGeometry(frame.right() - margin - bell, top + margin, bell, bell);
        ImgReminder->raise();
        // Raised after the bell, so the toolbar stays on top should the two overlap.
        Toolbar1->raise();
    } catch (const std::exception& e) {
        Log_Failure("Address book: layout not finished", e);  // the controls keep the places reached
    }
}

// The toolbar is hidden and the form turned white before the question, so the user sees the form
// as it will be printed. Both are undone whatever the answer. Declining returns true; false means
// that printing was tried and failed.
bool Frm_AddressBook::Print_Record()
{
    Toolbar1->hide();
    Set_Form_Colors_White(this);
    bool printed = true;
    if (Msg_Box(QStringLiteral("Print Form?"), 4, QStringLiteral("PRINT FORM"), 2, true) == msgbox::Yes) {
        printed = printWindow();
        if (!printed)
            Msg_Box(QStringLiteral("The form could not be printed: no printer is ready."), 16,
                    QStringLiteral("PRINT FORM"), 0, true);
    }
    Set_Form_Colors_MDI(this);
    Toolbar1->show();
    // The colours and the toolbar were changed for the print, so the browse look is applied
    // afresh.
    Browse_Record();
    return printed;
}

bool Frm_AddressBook::printWindow()
{
    return Print_Form_Image(this, m_printerSetup);
}
