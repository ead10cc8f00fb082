/*
 * Shows a modal dialog in which the user's own name, address and telephone numbers are read and
 * changed. A table in createControls ties each box to a stored property and a global string, and
 * showing, clearing, saving and layout work from the m_fields array it fills. Boxes are filled
 * from the globals; a save copies them back and stores the properties inside a transaction.
 * Toolbar clicks and Return lead to Toolbar1_ButtonClick, which starts, saves or cancels an edit,
 * or closes. Set_Mode keeps the window's mode and the program's equal, and done() gives the
 * program back its browsing mode.
 */
#include "addressbook/Frm_Client_Info.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "addressbook/PrintForm.h"
#include "core/Colors.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

const QString kMenuSound = QStringLiteral("Zevode_Menu_Command.WAV");

// `key` serves as the action's object name, its picture in the image list and the command in
// Toolbar1_ButtonClick, so the three must agree. An empty key makes a separator.
struct ToolButton {
    const char* key;
    const char* tooltip;
};
// Positions 3 and 6 are spacers.
constexpr ToolButton kButtons[] = {{"Close1", "Exit"},
                                   {"kvx_print2", "Print Form"},
                                   {"", ""},
                                   {"PenTip", "Enter Your Personal Information"},
                                   {"Erase03", "Clear All"},
                                   {"", ""},
                                   {"ThumsUp", "Save Information"},
                                   {"ThumsDn", "Cancel Changes"}};

}  // namespace

Frm_Client_Info::Frm_Client_Info(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_Client_Info"));
    setWindowTitle(QStringLiteral("YOUR PERSONAL INFORMATION"));
    createControls();
    Form_Load();
}

void Frm_Client_Info::Show_Personal_Info_Window(QWidget* parent)
{
    // The program's mode: another window may be editing.
    if (gintDB_Mode != dbmode::Browse)
        return;
    // The window lives on the stack and exec() returns only after done() has let it close, so the
    // mode is back to Browse when the caller goes on.
    Frm_Client_Info window(parent);
    window.exec();
}

void Frm_Client_Info::createControls()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    picLogo = New_Logo_Surface(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(QStringLiteral("\r\nPlease enter you personal information here. \r\n\r\n"
                                   "This information will be used when you send an email message, etc."));

    // One row per field. `box` points to the member that receives the new line edit, `mirror` to
    // the global holding the saved value, and a null caption leaves the row without a label, as
    // for the second address line.
    struct FieldDef {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* property;
        QString* mirror;
        int maxLength;
    };
    // The order of the rows is the order on screen and of the Tab key, and Save_Personal_Info
    // refers to fields by their position here. A row put in the middle shifts the numbers in its
    // kOrder.
    const FieldDef fields[15] = {
        {&Txt_Client_FName, "Txt_Client_FName", "First Name:", "Client_fname", &gstrClient_fname, 25},
        {&Txt_Client_LName, "Txt_Client_LName", "Last Name:", "Client_lname", &gstrClient_lname, 25},
        {&Txt_Client_Company, "Txt_Client_Company", "Company:", "Client_Company", &gstrClient_Company, 50},
        {&Txt_Client_Email, "Txt_Client_Email", "Email:", "Client_Email", &gstrClient_Email, 50},
        {&Txt_Client_address1, "Txt_Client_address1", "Address:", "Client_Address1", &gstrClient_Address1, 50},
        {&Txt_Client_Address2, "Txt_Client_Address2", nullptr, "Client_Address2", &gstrClient_Address2, 50},
        {&Txt_Client_City, "Txt_Client_City", "City:", "Client_City", &gstrClient_City, 50},
        {&Txt_Client_State, "Txt_Client_State", "State/Province:", "Client_State", &gstrClient_State, 50},
        {&Txt_Client_Zip, "Txt_Client_Zip", "Zip:", "Client_Zip", &gstrClient_Zip, 12},
        {&Txt_Client_Country, "Txt_Client_Country", "Country:", "Client_Country", &gstrClient_Country, 50},
        {&Txt_Client_Phone, "Txt_Client_Phone", "Tel:", "Client_Phone", &gstrClient_Phone, 30},
        {&Txt_Client_Cell, "Txt_Client_Cell", "Cell:", "Client_Cell", &gstrClient_Cell, 30},
        {&Txt_Client_Fax, "Txt_Client_Fax", "Fax:", "Client_Fax", &gstrClient_Fax, 30},
        {&Txt_Client_Phone_Office, "Txt_Client_Phone_Office", "Tel(o):", "Client_Phone_Office",
         &gstrClient_Phone_Office, 30},
        {&Txt_Client_Fax_Office, "Txt_Client_Fax_Office", "Fax(o):", "Client_Fax_Office", &gstrClient_Fax_Office, 30},
    };
    QWidget* previous = nullptr;
    for (int i = 0; i < 15; ++i) {
        const FieldDef& s = fields[i];
        QLabel* caption = nullptr;
        if (s.caption) {
            caption = new QLabel(QLatin1String(s.caption), this);
            // mid(4) drops "Txt_": "Txt_Client_City" gives "Label_Client_City".
            caption->setObjectName(QStringLiteral("Label_") + QLatin1String(s.name).mid(4));
        }
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(s.name));
        box->setMaxLength(s.maxLength);
        // Needed for eventFilter to see the box get the focus.
        box->installEventFilter(this);
        *s.box = box;
        // The property name is kept as a plain pointer, which stays valid because it points to a
        // string literal.
        m_fields[i] = {box, caption, s.property, s.mirror};
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
}

void Frm_Client_Info::Build_Personal_Info_Toolbar()
{
    Toolbar1->clear();
    MDI_Project* main = MDI_Project::instance();
    for (const ToolButton& b : kButtons) {
        const QString key = QLatin1String(b.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(QLatin1String(b.tooltip));
        a->setObjectName(key);
        a->setToolTip(QLatin1String(b.tooltip));
        if (main && main->ImageList_Toolbar().Contains(key))
            a->setIcon(main->ImageList_Toolbar().Icon(key));
        // The key is captured by value, as the loop's own string is gone by the time the button is
        // clicked.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The print button exists but is not offered.
    button(QStringLiteral("kvx_print2"))->setVisible(false);
    // Tab goes on from the last field to the buttons.
    for (QAction* a : Toolbar1->actions())
        if (QWidget* w = Toolbar1->widgetForAction(a); w && !a->isSeparator())
            w->setFocusPolicy(Qt::TabFocus);
}

// Gives nullptr for an unknown key. applyButtons uses the result without a test, so the toolbar
// must be built first and its keys must match.
QAction* Frm_Client_Info::button(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void Frm_Client_Info::Form_Load()
{
    End_Transaction();
    if (MDI_Project* main = MDI_Project::instance(); main && main->ImageList_Toolbar().Contains("PersonalInfo"))
        setWindowIcon(main->ImageList_Toolbar().Icon(QStringLiteral("PersonalInfo")));
    Set_Form_Colors_MDI(this);
    Set_Form_Fonts(this);
    // Must come before Browse_Record, which enables and disables the buttons made here.
    Build_Personal_Info_Toolbar();
    // The window looks like browsing but holds the mode Search. Commands that ask for Browse, such
    // as opening this window again, are thus refused while it is open.
    Set_Mode(dbmode::Search);
    Show_Personal_Info();
    Browse_Record();
    // The controls get their places in resizeEvent, which calls Layout_Personal_Info.
    resize(ui::twipsToPixels(QSize(7900, 6700)));
    Txt_Client_FName->setFocus();
}

// ---- Looks --------------------------------------------------------------------------------------

void Frm_Client_Info::applyButtons(bool close, bool print, bool saveCancel, bool edit, bool erase)
{
    // Close and save/cancel are never enabled together: an edit has to be saved or cancelled
    // before the window can close, the same rule that done() enforces.
    button(QStringLiteral("Close1"))->setEnabled(close);
    button(QStringLiteral("kvx_print2"))->setEnabled(print);
    button(QStringLiteral("ThumsUp"))->setEnabled(saveCancel);
    button(QStringLiteral("ThumsDn"))->setEnabled(saveCancel);
    button(QStringLiteral("PenTip"))->setEnabled(edit);
    button(QStringLiteral("Erase03"))->setEnabled(erase);
}

void Frm_Client_Info::Edit_Record()
{
    Set_Form_Mode(this, dbmode::Modify);
    applyButtons(false, false, true, false, true);
}

void Frm_Client_Info::Browse_Record()
{
    Set_Form_Mode(this, dbmode::Browse);
    applyButtons(true, true, false, true, false);
}

void Frm_Client_Info::Query_Record()
{
    Set_Form_Mode(this, dbmode::Search);
    applyButtons(false, false, false, false, true);
}

// ---- Commands -----------------------------------------------------------------------------------

void Frm_Client_Info::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("PenTip")) {
        Change_Personal_Info_Mode(1);
    } else if (key == QLatin1String("Close1")) {
        Change_Personal_Info_Mode(3);
    } else if (key == QLatin1String("ThumsUp")) {
        // The commit follows only a successful save; after a failed one the changes have already
        // been rolled back and the edit goes on.
        if (Save_Or_Cancel_Personal_Info(0))
            Commit_Transaction();
    } else if (key == QLatin1String("ThumsDn")) {
        Save_Or_Cancel_Personal_Info(1);
    } else if (key == QLatin1String("Erase03")) {
        // Empties the boxes alone. The globals and the stored values stay until a save, so Cancel
        // brings the texts back.
        Clear_Personal_Info();
        setStatus(QString());
    } else if (key == QLatin1String("kvx_print2")) {
        setStatus(QStringLiteral("Print Record"));
        Print_Record();
        // Printing and unknown keys leave here, without the menu sound.
        return;
    } else {
        return;
    }
    Play_Sound(kMenuSound);
}

void Frm_Client_Info::Change_Personal_Info_Mode(short action)
{
    if (action == 1) {
        try {
            // The transaction is opened before the look or the mode changes, so when this throws
            // the window simply stays in browsing.
            Begin_Transaction();
        } catch (const std::exception&) {
            Ask_Commit_Transaction();
            Browse_Record();
            return;
        }
        Edit_Record();
        Set_Mode(dbmode::Modify);
        setStatus(QStringLiteral("Changing personal information..."));
        // The focus is set after Set_Mode because Select_Field_Text selects the text only when
        // editing() is already true.
        Txt_Client_FName->setFocus();
    } else if (action == 3) {
        // QDialog turns this into a call of done(), which can refuse it.
        close();
    }
}

bool Frm_Client_Info::Save_Or_Cancel_Personal_Info(short action)
{
    if (action == 0) {
        // On failure neither the mode nor the look changes, so the user is still editing what was
        // typed.
        if (!Save_Personal_Info())
            return false;
        Set_Mode(dbmode::Search);
        setStatus(QStringLiteral("Saved.."));
    } else {
        // The edit's transaction stays pending with nothing in it; closing commits it.
        Show_Personal_Info();
        Set_Mode(dbmode::Search);
        setStatus(QStringLiteral("Cancelled.."));
    }
    Browse_Record();
    return true;
}

// Stores the boxes as properties and copies them to the globals. On failure it puts back both,
// reports the cause and returns false; on success the commit is left to the caller.
bool Frm_Client_Info::Save_Personal_Info()
{
    // Stored in this order; all or nothing.
    static constexpr int kOrder[15] = {0, 1, 4, 5, 6, 10, 13, 14, 11, 2, 12, 3, 9, 8, 7};
    // The globals are overwritten one at a time during the loop, so their old values are kept here
    // first; a rollback does not reach them.
    std::array<QString, 15> before;
    for (int i = 0; i < 15; ++i)
        before[i] = *m_fields[i].mirror;
    bool stored = true;
    QString failed;
    try {
        Begin_Transaction();
        // The numbers are positions in the table of createControls, 10 being the telephone. If
        // storing number 6, the city, fails, fields 0, 1, 4 and 5 are already stored and five
        // globals are changed, the city's included.
        for (int i : kOrder) {
            const Field& f = m_fields[i];
            *f.mirror = f.box->text();
            if (!Store_Application_Property(QLatin1String(f.property), f.box->text(), gdbMain)) {
                stored = false;
                failed = QLatin1String(f.property);
                break;
            }
        }
    } catch (const std::exception& e) {
        stored = false;
        // The message then shows the exception's text in place of a property name.
        failed = QString::fromUtf8(e.what());
    }
    if (stored)
        return true;
    for (int i = 0; i < 15; ++i)
        *m_fields[i].mirror = before[i];
    // Done before the message box opens, so nothing half saved remains while the box waits for an
    // answer.
    Rollback_Transaction(true);
    Msg_Box(QStringLiteral("Your personal information could not be saved (") + failed
                + QStringLiteral("); nothing was changed."),
            16, QStringLiteral("SAVING PERSONAL INFORMATION"), 0, true);
    // Still editing, the typed values kept: a new transaction for the next try.
    try {
        Begin_Transaction();
    } catch (const std::exception& e) {
        // Only logged: the edit can continue, because the next save calls Begin_Transaction
        // itself.
        qWarning().noquote() << "personal information: no new transaction:" << e.what();
    }
    return false;
}

void Frm_Client_Info::Show_Personal_Info()
{
    for (const Field& f : m_fields)
        f.box->setText(*f.mirror);
}

void Frm_Client_Info::Clear_Personal_Info()
{
    for (const Field& f : m_fields)
        f.box->clear();
}

void Frm_Client_Info::Select_Field_Text(QLineEdit* box)
{
    if (editing())
        box->selectAll();
}

// Prints a picture of the window, so the toolbar is hidden and the colours turned white first and
// both are put back afterwards. Answering No returns true, as false stands for a failed print.
bool Frm_Client_Info::Print_Record()
{
    Toolbar1->hide();
    Set_Form_Colors_White(this);
    bool printed = true;
    if (Msg_Box(QStringLiteral("Print Form?"), 4, QStringLiteral("PRINT FORM"), 2, true) == msgbox::Yes)
        printed = Print_Form_Image(this, m_printerSetup);
    Set_Form_Colors_MDI(this);
    Toolbar1->show();
    Browse_Record();
    return printed;
}

void Frm_Client_Info::setStatus(const QString& text) const
{
    if (MDI_Project* main = MDI_Project::instance())
        main->SetPanelText(QStringLiteral("Comments"), text);
}

// ---- Window ----------------------------------------------------------------------------------------

void Frm_Client_Info::Set_Mode(short mode)
{
    // Both copies must change together. `m_mode` answers editing() for this window, while
    // `gintDB_Mode` is what other windows test.
    m_mode = mode;
    gintDB_Mode = mode;
}

bool Frm_Client_Info::editing() const noexcept
{
    return m_mode == dbmode::Add || m_mode == dbmode::Modify;
}

// QDialog brings the close button and Escape here as well as the toolbar's Exit. Returning without
// the base call keeps the window open and exec() running.
void Frm_Client_Info::done(int result)
{
    // Closing is refused while editing.
    if (editing())
        return;
    Commit_Transaction();
    Clear_StatusBar();
    // Set before the base call ends exec(), so the program is browsing again when control returns
    // to the opener.
    Set_Mode(dbmode::Browse);
    QDialog::done(result);
}

void Frm_Client_Info::keyPressEvent(QKeyEvent* event)
{
    // Escape and the rest keep their QDialog meaning. Return is handled here because QDialog would
    // otherwise look for a default push button.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A focused toolbar button is pressed; elsewhere Return modifies, or saves what was typed.
    if (auto* tool = qobject_cast<QToolButton*>(focusWidget()); tool && tool->defaultAction()) {
        tool->defaultAction()->trigger();
        return;
    }
    // In browsing Return starts the edit, and the next Return saves it. A disabled button makes
    // the key do nothing.
    QAction* action = button(editing() ? QStringLiteral("ThumsUp") : QStringLiteral("PenTip"));
    if (action && action->isEnabled())
        action->trigger();
}

bool Frm_Client_Info::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            Select_Field_Text(box);
    // The event is passed on, so the box still takes the focus in the normal way.
    return QDialog::eventFilter(watched, event);
}

void Frm_Client_Info::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Center_Form(this);
    Play_Sound(QStringLiteral("start.wav"));
}

void Frm_Client_Info::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (width() >= 1)
        Layout_Personal_Info();
}

// Works in twips and converts to pixels when placing, except for the toolbar. Heights follow the
// window, while the columns keep fixed widths.
void Frm_Client_Info::Layout_Personal_Info()
{
    using ui::pixelsToTwipsY;
    const int innerHeight = pixelsToTwipsY(height());
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: a
    // toolbar 30 pixels high gives 29, and the next free row is 30.
    const int toolbarBottom = pixelsToTwipsY(Toolbar1->geometry().bottom() + 1);
    const int logoTop = toolbarBottom - 100;
    // The strip runs from its own top to the window's bottom, the first layout included.
    Draw_Logo(this, QStringLiteral("Your Personal Information"), picLogo, logoTop, 0, innerHeight - logoTop, 350, 12,
              QStringLiteral("None"), 0xFF0000, 0x0000FF);
    const int frameLeft = 350 + 1;
    const int frameTop = toolbarBottom - 180;
    // The frame begins 180 twips above the toolbar's lower edge and reaches the window's bottom.
    const QRect frame(frameLeft, frameTop, 2000, innerHeight - frameTop);
    Frame1->setGeometry(ui::twipsToPixels(frame));
    Label1->setGeometry(ui::twipsToPixels(QRect(150, 540, frame.width() - 300, frame.height() - 1080)));

    // With the frame at 351 and 2000 wide, captions start at 2621 and boxes at 4101. A full box
    // ends at 6801, inside the initial width of 7900.
    const int captionLeft = frame.x() + frame.width() + 270;
    const int fieldLeft = captionLeft + 1300 + 180;
    int top = toolbarBottom + 90;
    for (const Field& f : m_fields) {
        const int width = f.box == Txt_Client_Zip ? 1350 : 2700;
        if (f.caption)
            f.caption->setGeometry(ui::twipsToPixels(QRect(captionLeft, top, 1300, 275)));
        f.box->setGeometry(ui::twipsToPixels(QRect(fieldLeft, top, width, 295)));
        // A box is 295 high, which leaves 70 between rows. The fifteenth starts 14 × 365 = 5110
        // below the first and ends 5495 below the toolbar, so another row needs a check against
        // the window's height.
        top += 365;
    }
}
