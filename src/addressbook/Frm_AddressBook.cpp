#include "addressbook/Frm_AddressBook.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <QToolBar>

#include "addressbook/AddressRules.h"
#include "core/Colors.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

using namespace addressbook;

namespace {

QPointer<Frm_AddressBook> g_open;

const QString kMenuSound = QStringLiteral("Zevode_Menu_Command.WAV");

QDateTime storedDate(const QString& iso)
{
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

}  // namespace

Frm_AddressBook::Frm_AddressBook(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_AddressBook"));
    setWindowTitle(QStringLiteral("Address Book "));
    createControls();
    createMenus();
    Build_Address_Toolbar();
    connectSignals();
}

Frm_AddressBook::~Frm_AddressBook() = default;

Frm_AddressBook* Frm_AddressBook::instance()
{
    return g_open;
}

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

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    const auto line = [this](const char* name) {
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(QLatin1String(name));
        box->installEventFilter(this);
        return box;
    };
    Txt_Title = line("Txt_Title");
    Txt_fName = line("Txt_fName");
    Txt_lName = line("Txt_lName");
    Txt_Company = line("Txt_Company");
    Txt_Email = line("Txt_Email");
    Txt_URL = line("Txt_URL");
    Txt_Address = line("Txt_Address");
    Txt_Address2 = line("Txt_Address2");
    Txt_City = line("Txt_City");
    Txt_State = line("Txt_State");
    Txt_Zip = line("Txt_Zip");
    Txt_Country = line("Txt_Country");
    Txt_Tel_Residence_Code = line("Txt_Tel_Residence_Code");
    Txt_Tel_Residence = line("Txt_Tel_Residence");
    Txt_mobile_Code = line("Txt_mobile_Code");
    Txt_mobile = line("Txt_mobile");
    Txt_Fax_Residence_Code = line("Txt_Fax_Residence_Code");
    Txt_Fax_Residence = line("Txt_Fax_Residence");
    Txt_Tel_Office_Code = line("Txt_Tel_Office_Code");
    Txt_Tel_Office = line("Txt_Tel_Office");
    Txt_Fax_Office_Code = line("Txt_Fax_Office_Code");
    Txt_Fax_Office = line("Txt_Fax_Office");

    Txt_Remarks = new QPlainTextEdit(Frame1);
    Txt_Remarks->setObjectName(QStringLiteral("Txt_Remarks"));
    Txt_Remarks->installEventFilter(this);

    Lbl_BirthDay = new QLabel(Frame1);
    Lbl_BirthDay->setObjectName(QStringLiteral("Lbl_BirthDay"));
    Lbl_Anniversary = new QLabel(Frame1);
    Lbl_Anniversary->setObjectName(QStringLiteral("Lbl_Anniversary"));
    for (QLabel* date : {Lbl_BirthDay, Lbl_Anniversary}) {
        date->setFrameShape(QFrame::Panel);
        date->setFrameShadow(QFrame::Sunken);
        date->setAutoFillBackground(true);
    }

    CboReminderDays = new QComboBox(Frame1);
    CboReminderDays->setObjectName(QStringLiteral("CboReminderDays"));
    for (int days = 0; days <= 7; ++days)
        CboReminderDays->addItem(QString::number(days), days);

    // Captions, from the layout's table; the fields take their limits at once.
    for (const Place& p : Address_Field_Layout(10000, Spacing(false), gintDate_Width).places) {
        if (p.caption.isEmpty()) {
            if (auto* line = Frame1->findChild<QLineEdit*>(p.name); line && p.maxLength > 0)
                line->setMaxLength(p.maxLength);
            continue;
        }
        auto* label = new QLabel(p.caption, Frame1);
        label->setObjectName(p.name);
        const bool rowCaption = p.twips.width() == 1400 && p.name != QLatin1String("Label_DaysInAdvance");
        label->setAlignment(rowCaption ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }

    MsfG1 = new AddressGrid(this);

    ImgReminder = new QLabel(this);
    ImgReminder->setObjectName(QStringLiteral("ImgReminder"));
    ImgReminder->setToolTip(QStringLiteral("Reminder"));
    ImgReminder->hide();
    Timer1.setInterval(1000);
}

void Frm_AddressBook::createMenus()
{
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuOptions = new QMenu(QStringLiteral("&Options"), this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuBirthdayReminder = mnuOptions->addAction(QStringLiteral("&Birthday Reminder"));
    mnuBirthdayReminder->setObjectName(QStringLiteral("mnuBirthdayReminder"));
    mnuAutoRemind = mnuOptions->addAction(QStringLiteral("&Auto Remind On Start"));
    mnuAutoRemind->setObjectName(QStringLiteral("mnuAutoRemind"));
    mnuAutoRemind->setCheckable(true);
    mnuOptions->addSeparator();
    mnuDateFormat = mnuOptions->addMenu(QStringLiteral("&Date Format"));
    mnuDateFormat->setObjectName(QStringLiteral("mnuDateFormat"));
    auto* first = new QAction(QStringLiteral("mm/dd/yyyy"), this);
    first->setObjectName(QStringLiteral("mnuDateFormatVal"));
    mnuDateFormat->addAction(first);

    mnuHelp = new QMenu(QStringLiteral("&Help"), this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpFile = mnuHelp->addAction(QStringLiteral("&Help"));
    mnuHelpFile->setObjectName(QStringLiteral("mnuHelpFile"));
    mnuAboutMe = mnuHelp->addAction(QStringLiteral("&About Me"));
    mnuAboutMe->setObjectName(QStringLiteral("mnuAboutMe"));
}

void Frm_AddressBook::Build_Address_Toolbar()
{
    Toolbar1->clear();
    MDI_Project* main = MDI_Project::instance();
    for (const ToolbarButton& b : Address_Toolbar()) {
        const QString key = QLatin1String(b.key);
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
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The print button exists but is not offered.
    button(QStringLiteral("kvx_print2"))->setVisible(false);
}

void Frm_AddressBook::connectSignals()
{
    connect(mnuExit, &QAction::triggered, this, [this] {
        Change_Address_Mode(3);
        Play_Sound(kMenuSound);
    });
    connect(mnuHelpFile, &QAction::triggered, this, [] {
        if (MDI_Project* main = MDI_Project::instance())
            main->OpenHelp();
    });
    connect(mnuAboutMe, &QAction::triggered, this, [] {
        if (MDI_Project* main = MDI_Project::instance(); main && main->hooks().showAbout)
            main->hooks().showAbout();
    });
    connect(Txt_Remarks, &QPlainTextEdit::textChanged, this, [this] {
        // The memo holds at most 250 characters.
        const QString text = Txt_Remarks->toPlainText();
        if (text.size() > 250) {
            const QSignalBlocker block(Txt_Remarks);
            Txt_Remarks->setPlainText(text.left(250));
            Txt_Remarks->moveCursor(QTextCursor::End);
        }
    });
    new ui::KeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
}

QAction* Frm_AddressBook::button(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

QList<QMenu*> Frm_AddressBook::childMenus() const
{
    return {mnuFile, mnuOptions, mnuHelp};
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
        CboReminderDays->setCurrentIndex(1);

        mstrLastQuery = All_Addresses_Query();
        mblnFirstLoad = true;
        Load_Addresses(false);
        Browse_Record();
        Move_To_Address(0);
        Fill_Date_Format_Menu(this, gstrDate_Format);
        const QList<QAction*> items = Date_Format_Menu_Items(this);
        for (int i = 0; i < items.size(); ++i)
            connect(items[i], &QAction::triggered, this, [this, i] { mnuDateFormatVal_Click(i); });
        // The reminders decide whether the bell shows; none is due until they are read.
        ImgReminder->setVisible(mblnReminderDue);
        if (mblnReminderDue)
            Timer1.start();
    } catch (const std::exception&) {
        // A failing step ends the load; what was done stays.
    }
    m_loaded = true;
}

void Frm_AddressBook::childActivated()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    Play_Sound(QStringLiteral("start.wav"));
    mnuAutoRemind->setChecked(gstrAutoBirthdayRemind.toLower() == QLatin1String("true"));
    Layout_Address_Book();
}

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
    if (!gblnEndingProgram && gintDB_Mode != dbmode::Browse) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Frm_AddressBook::Form_Unload()
{
    try {
        End_Transaction();
    } catch (const std::exception&) {
    }
    Timer1.stop();
    if (g_open == this)
        g_open = nullptr;
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    main->mnuAddressBook()->setChecked(false);
    main->Clear_StatusBar();
    if (!gblnEndingProgram)
        main->ShowAlbumManager();
}

// ---- Record modes -----------------------------------------------------------------------------

void Frm_AddressBook::Browse_Record()
{
    gintDB_Mode = dbmode::Browse;
    // The browse look disables frames for a moment; the focus stays where it was.
    const QPointer<QWidget> focused = focusWidget();
    Set_Form_Mode(this, dbmode::Browse);
    Set_Toolbar_Mode(this, dbmode::Browse, false);
    applyOwnButtons(dbmode::Browse);
    Frame1->setEnabled(true);
    if (focused && focused->isEnabled() && focused != focusWidget())
        focused->setFocus();
    CboReminderDays->setEnabled(false);
    applyFieldCursors(dbmode::Browse);
}

void Frm_AddressBook::Edit_Record()
{
    Set_Form_Mode(this, dbmode::Modify);
    Set_Toolbar_Mode(this, dbmode::Modify, false);
    applyOwnButtons(dbmode::Modify);
    Frame1->setEnabled(true);
    CboReminderDays->setEnabled(true);
    applyFieldCursors(dbmode::Modify);
}

void Frm_AddressBook::Query_Record()
{
    gintDB_Mode = dbmode::Search;
    Set_Form_Mode(this, dbmode::Search);
    Set_Toolbar_Mode(this, dbmode::Search, false);
    applyOwnButtons(dbmode::Search);
    Frame1->setEnabled(true);
    CboReminderDays->setEnabled(false);
    applyFieldCursors(dbmode::Search);
}

void Frm_AddressBook::applyOwnButtons(short mode)
{
    for (const ButtonState& s : Own_Button_States(mode))
        if (QAction* a = button(s.key))
            a->setEnabled(s.enabled);
}

void Frm_AddressBook::applyFieldCursors(short mode)
{
    const bool browsing = mode == dbmode::Browse;
    const bool editing = mode == dbmode::Modify || mode == dbmode::Add;
    const QString several = QStringLiteral("Muliple numbers seperated by comma");
    for (QLineEdit* box : {Txt_Tel_Residence, Txt_Tel_Office, Txt_mobile}) {
        if (browsing)
            Set_Control_Cursor(box, 99, QStringLiteral("PHONE01_mouse"), QStringLiteral("Click to dial number"));
        else
            Set_Control_Cursor(box, 0, QString(), editing ? several : QString());
    }
    for (QLineEdit* box : {Txt_Fax_Residence, Txt_Fax_Office})
        box->setToolTip(editing ? several : QString());
    for (QLineEdit* box : {Txt_Tel_Residence_Code, Txt_Tel_Office_Code, Txt_mobile_Code}) {
        if (browsing)
            Set_Control_Cursor(box, 99, QStringLiteral("PHONE01_mouse"), QStringLiteral("Click to dial with area code"));
        else
            Set_Control_Cursor(box, 0, QString(), editing ? QStringLiteral("Numeric") : QString());
    }
    for (QLineEdit* box : {Txt_Fax_Residence_Code, Txt_Fax_Office_Code})
        box->setToolTip(editing ? QStringLiteral("Numeric") : QString());
    if (browsing) {
        Set_Control_Cursor(Txt_Email, 99, QStringLiteral("MAIL01B_mouse"), QStringLiteral("Click to send email"));
        Set_Control_Cursor(Txt_URL, 99, QStringLiteral("IE_mouse"), QStringLiteral("Click to browse"));
    } else {
        Set_Control_Cursor(Txt_Email, 0, QString(), QString());
        Set_Control_Cursor(Txt_URL, 0, QString(), QString());
    }
    for (QLabel* date : {Lbl_BirthDay, Lbl_Anniversary}) {
        if (editing)
            Set_Control_Cursor(date, 99, QStringLiteral("MOUSE01_mouse"), QStringLiteral("Click to modify"));
        else
            Set_Control_Cursor(date, 0, QString(), QString());
    }
}

// ---- Toolbar, keys, menus ----------------------------------------------------------------------

void Frm_AddressBook::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Close1")) {
        mnuExit->trigger();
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
    }
    // Mail, web and reminder buttons come with their own commands.
}

void Frm_AddressBook::enterSearchMode()
{
    Clear_Address_Fields();
    End_Transaction_Search();
    Query_Record();
    Play_Sound(kMenuSound);
    setStatus(QStringLiteral("Comments"), QStringLiteral("Enter Query"));
}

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
        if (!plain || gintDB_Mode != dbmode::Browse)
            return false;
        Toolbar1_ButtonClick(key == Qt::Key_PageUp     ? QStringLiteral("Prev7")
                             : key == Qt::Key_PageDown ? QStringLiteral("Next7")
                             : key == Qt::Key_End      ? QStringLiteral("Last7")
                                                       : QStringLiteral("First7"));
        return true;
    }
    case Qt::Key_Delete:
        return gintDB_Mode == dbmode::Browse;
    case Qt::Key_Escape:
        if (gintDB_Mode != dbmode::Search)
            return false;
        Cancel_Address_Search();
        return true;
    default:
        return false;
    }
}

bool Frm_AddressBook::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget) {
        Select_Field_Text(widget);
    } else if (event->type() == QEvent::FocusOut) {
        // A selection stays only in the field being typed into.
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            line->deselect();
    } else if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (box && phoneBoxes().contains(box) && !key->text().isEmpty() && key->key() != Qt::Key_Delete) {
            const bool comma = !box->objectName().endsWith(QLatin1String("_Code"));
            if (!Filter_Phone_Key(box, key->text().at(0), comma))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<QLineEdit*> Frm_AddressBook::phoneBoxes() const
{
    return {Txt_Tel_Residence_Code, Txt_Tel_Residence, Txt_mobile_Code, Txt_mobile, Txt_Fax_Residence_Code,
            Txt_Fax_Residence, Txt_Tel_Office_Code, Txt_Tel_Office, Txt_Fax_Office_Code, Txt_Fax_Office};
}

bool Frm_AddressBook::Filter_Phone_Key(QLineEdit* box, QChar typed, bool commaAllowed) const
{
    return Phone_Key_Accepted(gintDB_Mode, int(box->text().size()), typed, commaAllowed);
}

void Frm_AddressBook::Select_Field_Text(QWidget* field)
{
    // After the box's own focus handling, which may select or place the cursor itself.
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, this, [target] {
        if (!target)
            return;
        const bool editing = (gintDB_Mode == dbmode::Add || gintDB_Mode == dbmode::Modify) && target->hasFocus();
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            if (editing)
                line->selectAll();
            else
                line->deselect();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
            QTextCursor cursor = memo->textCursor();
            if (editing)
                cursor.select(QTextCursor::Document);
            else
                cursor.clearSelection();
            memo->setTextCursor(cursor);
        }
    });
}

void Frm_AddressBook::mnuDateFormatVal_Click(int index)
{
    const QList<QAction*> items = Date_Format_Menu_Items(this);
    if (index < 0 || index >= items.size())
        return;
    gstrDate_Format = items[index]->text();
    gintDate_Width = Get_Date_Width(gstrDate_Format);
    Set_Application_Property(QStringLiteral("Date_Format"), gstrDate_Format, gdbMain);
    showDates();
    Check_Date_Format_Menu(this, gstrDate_Format);
    Layout_Address_Book();
}

void Frm_AddressBook::setStatus(const QString& key, const QString& text) const
{
    if (MDI_Project* main = MDI_Project::instance())
        main->SetPanelText(key, text);
}

// ---- Records ------------------------------------------------------------------------------------

Contact Frm_AddressBook::FieldsContact() const
{
    Contact c;
    c.Cd = mstrCurrentCd;
    c.Title = Txt_Title->text();
    c.fName = Txt_fName->text();
    c.lName = Txt_lName->text();
    c.Company = Txt_Company->text();
    c.Email = Txt_Email->text();
    c.URL = Txt_URL->text();
    c.Address = Txt_Address->text();
    c.Address2 = Txt_Address2->text();
    c.City = Txt_City->text();
    c.State = Txt_State->text();
    c.Zip = Txt_Zip->text();
    c.Country = Txt_Country->text();
    c.Remarks = Txt_Remarks->toPlainText();
    c.tel_residence = Join_Phone(Txt_Tel_Residence_Code->text(), Txt_Tel_Residence->text());
    c.Mobile = Join_Phone(Txt_mobile_Code->text(), Txt_mobile->text());
    c.Fax_residence = Join_Phone(Txt_Fax_Residence_Code->text(), Txt_Fax_Residence->text());
    c.tel_office = Join_Phone(Txt_Tel_Office_Code->text(), Txt_Tel_Office->text());
    c.Fax_office = Join_Phone(Txt_Fax_Office_Code->text(), Txt_Fax_Office->text());
    c.BirthDay = mstrBirthDay;
    c.Anniversary = mstrAnniversary;
    c.ReminderDays = CboReminderDays->currentIndex() < 0 ? -1 : CboReminderDays->currentData().toInt();
    return c;
}

void Frm_AddressBook::ShowContact(const Contact& c)
{
    mstrCurrentCd = c.Cd;
    Txt_Title->setText(c.Title);
    Txt_fName->setText(c.fName);
    Txt_lName->setText(c.lName);
    Txt_Company->setText(c.Company);
    CboReminderDays->setCurrentIndex(CboReminderDays->findData(c.ReminderDays));
    mstrBirthDay = c.BirthDay;
    mstrAnniversary = c.Anniversary;
    showDates();
    Txt_State->setText(c.State);
    Txt_Address->setText(c.Address);
    Txt_Address2->setText(c.Address2);
    Txt_City->setText(c.City);
    Txt_Zip->setText(c.Zip);
    Txt_Country->setText(c.Country);
    Txt_Email->setText(c.Email);
    Txt_URL->setText(c.URL);
    Txt_Remarks->setPlainText(c.Remarks);
    const struct {
        QLineEdit* code;
        QLineEdit* number;
        const QString& value;
    } phones[] = {
        {Txt_Tel_Residence_Code, Txt_Tel_Residence, c.tel_residence},
        {Txt_Tel_Office_Code, Txt_Tel_Office, c.tel_office},
        {Txt_Fax_Residence_Code, Txt_Fax_Residence, c.Fax_residence},
        {Txt_Fax_Office_Code, Txt_Fax_Office, c.Fax_office},
        {Txt_mobile_Code, Txt_mobile, c.Mobile},
    };
    for (const auto& p : phones) {
        p.code->setText(Area_Code_Part(p.value));
        p.number->setText(Number_Part(p.value));
    }
}

void Frm_AddressBook::showDates()
{
    Lbl_BirthDay->setText(mstrBirthDay.isEmpty() ? QString() : Format_Date(storedDate(mstrBirthDay)));
    Lbl_Anniversary->setText(mstrAnniversary.isEmpty() ? QString() : Format_Date(storedDate(mstrAnniversary)));
}

void Frm_AddressBook::Clear_Address_Fields()
{
    for (QLineEdit* box : Frame1->findChildren<QLineEdit*>())
        box->clear();
    Txt_Remarks->clear();
    mstrCurrentCd.clear();
    mstrBirthDay.clear();
    mstrAnniversary.clear();
    Lbl_BirthDay->clear();
    Lbl_Anniversary->clear();
    CboReminderDays->setCurrentIndex(1);
}

void Frm_AddressBook::Show_Address_Row()
{
    gintDB_Mode = dbmode::Browse;
    Clear_Address_Fields();
    setStatus(QStringLiteral("Records"), QString());
    setStatus(QStringLiteral("Files"), QString());
    setStatus(QStringLiteral("Others"), QString());
    Play_Sound(kMenuSound);
    const int row = MsfG1->Row();
    if (row < 1)
        return;
    ShowContact(MsfG1->ContactAt(row));
    setStatus(QStringLiteral("Records"),
              QStringLiteral("Record : %1/%2 ").arg(row).arg(MsfG1->DataRows()));
}

bool Frm_AddressBook::Validate_Address()
{
    if (!Txt_fName->text().isEmpty())
        return true;
    Msg_Box(QStringLiteral("First Name cannot be zero length!"), 48, QStringLiteral("VALIDATION"), 0, true);
    return false;
}

bool Frm_AddressBook::Save_Address()
{
    Contact contact = FieldsContact();
    QString error;
    if (gintDB_Mode != dbmode::Add) {
        contact.Cd = m_modifyCd;
        mstrCurrentCd = m_modifyCd;
        if (!Committed_At_Once([&contact] { Update_Address(gdbMain, contact); }, &error)) {
            Msg_Box(QStringLiteral("The address could not be saved.\r\n") + error, 16, QStringLiteral("SAVING ADDRESS"), 0,
                    true);
            return false;
        }
        if (const int row = MsfG1->FindKey(contact.Cd))
            MsfG1->WriteContact(row, contact);
        return true;
    }

    // The code is found and used inside one transaction, so a failure stores nothing.
    if (!Committed_At_Once(
            [&contact] {
                contact.Cd = Next_Address_Code(gdbMain);
                Insert_Address(gdbMain, contact);
            },
            &error)) {
        Msg_Box(QStringLiteral("The address could not be saved.\r\n") + error, 16, QStringLiteral("SAVING ADDRESS"), 0,
                true);
        return false;
    }
    mstrCurrentCd = contact.Cd;
    const bool emptyList = MsfG1->DataRows() == 1 && MsfG1->ContactAt(1).Cd.isEmpty();
    const int row = emptyList ? 1 : MsfG1->AppendRow();
    MsfG1->SetRow(row);
    MsfG1->SetText(row, 0, QString::number(MsfG1->DataRows()));
    MsfG1->WriteContact(row, contact);
    return true;
}

void Frm_AddressBook::Save_Or_Cancel_Address(short action)
{
    if (action == 0) {
        if (!Validate_Address() || !Save_Address())
            return;  // still editing, nothing lost
        setStatus(QStringLiteral("Comments"), QStringLiteral("Saved"));
        gblnRefreshReminders = true;
    } else if (action == 1) {
        const QString back = gintDB_Mode == dbmode::Modify ? m_modifyCd : m_shownBeforeEdit;
        if (const int row = back.isEmpty() ? 0 : MsfG1->FindKey(back))
            MsfG1->SetRow(row);
        Show_Address_Row();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Cancelled"));
    }
    m_modifyCd.clear();
    m_shownBeforeEdit.clear();
    Browse_Record();
}

void Frm_AddressBook::Change_Address_Mode(short action)
{
    switch (action) {
    case 0:
        m_shownBeforeEdit = mstrCurrentCd;
        Clear_Address_Fields();
        gintDB_Mode = dbmode::Add;
        Edit_Record();
        Txt_Title->setFocus();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Add An Address"));
        break;
    case 1:
        if (mstrCurrentCd.isEmpty())
            return;
        m_modifyCd = mstrCurrentCd;
        m_shownBeforeEdit = mstrCurrentCd;
        gintDB_Mode = dbmode::Modify;
        Edit_Record();
        Txt_Title->setFocus();
        setStatus(QStringLiteral("Comments"), QStringLiteral("Edit Address"));
        break;
    case 2:
        deleteAddress();
        break;
    case 3:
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
    if (mstrCurrentCd.isEmpty())
        return;
    if (Msg_Box(QStringLiteral("Are you sure?"), 4, QStringLiteral("Deleting Address"), 2, true) != msgbox::Yes)
        return;
    const QString cd = mstrCurrentCd;
    QString error;
    if (!Committed_At_Once([&cd] { Delete_Address(gdbMain, cd); }, &error)) {
        Msg_Box(QStringLiteral("The address could not be deleted.\r\n") + error, 16, QStringLiteral("Deleting Address"),
                0, true);
        return;
    }
    MsfG1->Remove_Address_Grid_Row(cd);
    const int row = MsfG1->Row();
    mstrGotoCd = row >= 1 ? MsfG1->ContactAt(row).Cd : QString();
    Move_To_Address(4);
    Clear_Address_Fields();
    setStatus(QStringLiteral("Comments"), QStringLiteral("Address Deleted!"));
    gblnRefreshReminders = true;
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

void Frm_AddressBook::applyNavigation(const QString& status, bool first, bool prev, bool next, bool last)
{
    button(QStringLiteral("First7"))->setEnabled(first);
    button(QStringLiteral("Prev7"))->setEnabled(prev);
    button(QStringLiteral("Next7"))->setEnabled(next);
    button(QStringLiteral("Last7"))->setEnabled(last);
    setStatus(QStringLiteral("Comments"), status);
}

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
    Show_Address_Row();
}

// ---- Search -------------------------------------------------------------------------------------------

QList<Criterion> Frm_AddressBook::searchCriteria() const
{
    return {{"Title", Txt_Title->text()},
            {"fName", Txt_fName->text()},
            {"lName", Txt_lName->text()},
            {"Company", Txt_Company->text()},
            {"Email", Txt_Email->text()},
            {"URL", Txt_URL->text()},
            {"Address", Txt_Address->text()},
            {"Address2", Txt_Address2->text()},
            {"City", Txt_City->text()},
            {"State", Txt_State->text()},
            {"Zip", Txt_Zip->text()},
            {"Country", Txt_Country->text()},
            {"tel_residence", Txt_Tel_Residence->text()},
            {"tel_office", Txt_Tel_Office->text()},
            {"Mobile", Txt_mobile->text()},
            {"Fax_Residence", Txt_Fax_Residence->text()},
            {"Fax_office", Txt_Fax_Office->text()},
            {"Remarks", Txt_Remarks->toPlainText()}};
}

bool Frm_AddressBook::Load_Addresses(bool useLastQuery)
{
    const AddressQuery query = useLastQuery ? mstrLastQuery : Build_Address_Query(searchCriteria());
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
    mstrLastQuery = query;
    if (contacts.isEmpty()) {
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
        const int toolbarBottom = ui::pixelsToTwipsY(Toolbar1->isVisible() ? Toolbar1->geometry().bottom() + 1 : 0);
        const WindowLayout layout = Address_Window_Layout(innerWidth, innerHeight, toolbarBottom, gintLogoWidth,
                                                          Spacing(gblnLargeScreen), gintDate_Width);
        if (!layout.valid)
            return;
        Draw_Logo(this, QStringLiteral("   A D D R E S S   B O O K"), picLogo, layout.logo.top(), layout.logo.left(),
                  layout.logo.height(), layout.logo.width());
        Frame1->setGeometry(ui::twipsToPixels(layout.frame));

        QList<QWidget*> tabOrder;
        for (const Place& p : layout.fields.places) {
            auto* control = Frame1->findChild<QWidget*>(p.name);
            if (!control)
                continue;
            control->setGeometry(ui::twipsToPixels(p.twips));
            if (auto* line = qobject_cast<QLineEdit*>(control); line && p.maxLength > 0)
                line->setMaxLength(p.maxLength);
            if (p.tab > 0 && control->focusPolicy() != Qt::NoFocus)
                tabOrder.append(control);
        }
        for (int i = 1; i < tabOrder.size(); ++i)
            setTabOrder(tabOrder[i - 1], tabOrder[i]);

        MsfG1->setGeometry(ui::twipsToPixels(layout.grid));
        Toolbar1->raise();
    } catch (const std::exception&) {
        // The controls keep the places reached.
    }
}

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
    Browse_Record();
    return printed;
}

bool Frm_AddressBook::printWindow()
{
    QPrinter printer(QPrinter::HighResolution);
    if (m_printerSetup)
        m_printerSetup(printer);
    if (!printer.isValid())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The window's image, as large as the page allows with its proportions kept.
    const QRect page = painter.viewport();
    const double scale = std::min(double(page.width()) / std::max(1, width()),
                                  double(page.height()) / std::max(1, height()));
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end();
}
