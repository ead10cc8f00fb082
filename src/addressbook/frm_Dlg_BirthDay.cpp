/*
 * Lists contacts with a due date and turns the selected ones into a greeting mail. A click or
 * Return leads to Mail_Greeting, which gathers recipients, body and subject from the selected rows
 * and hands the draft to the main window. mblnReminderExists starts false, and both triggers do
 * nothing until it is set. The dialog also closes itself when another modal window of the program
 * becomes active, but waits for a hand-over in progress to finish first.
 */
#include "addressbook/frm_Dlg_BirthDay.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/DatePicker.h"
#include "core/DrawLogo.h"
#include "core/Helpers.h"
#include "core/Properties.h"
#include "core/Reminders.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/cMessage.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"
#include "addressbook/ReminderRules.h"

frm_Dlg_BirthDay::frm_Dlg_BirthDay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_Dlg_BirthDay"));
    setWindowTitle(QStringLiteral("Reminder"));
    createControls();
    connectSignals();
    if (MDI_Project* main = MDI_Project::instance(); main && main->ImageList_Toolbar().Contains(QStringLiteral("MISC07")))
        setWindowIcon(main->ImageList_Toolbar().Icon(QStringLiteral("MISC07")));
    Setup_Reminder_List(ListViewSelectFrom);
    const QSignalBlocker showOnly(CheckAutoRemind);  // showing the setting stores nothing
    CheckAutoRemind->setChecked(gstrAutoBirthdayRemind.toLower() == QLatin1String("true"));
}

void frm_Dlg_BirthDay::createControls()
{
    setFixedSize(ui::twipsToPixels(QSize(8085, 3645)));
    picLogo = New_Logo_Surface(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsToPixels(QRect(600, 120, 7335, 2895)));
    Label1 = new QLabel(QStringLiteral("Click on a name to send an email.."), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(ui::twipsToPixels(QRect(360, 240, 6600, 375)));
    ListViewSelectFrom = new QTreeWidget(Frame1);
    ListViewSelectFrom->setObjectName(QStringLiteral("ListViewSelectFrom"));
    ListViewSelectFrom->setGeometry(ui::twipsToPixels(QRect(240, 720, 6855, 1695)));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(ui::twipsToPixels(QRect(6960, 3120, 975, 375)));
    cmdExit->setAutoDefault(true);  // Return on Exit leaves; Return on a name mails
    // Exit is auto-default, so a Return the list did not handle could reach the dialog and press
    // it; the filter takes the key first.
    ListViewSelectFrom->installEventFilter(this);
    ListViewSelectFrom->setFocus();
    CheckAutoRemind = new QCheckBox(QStringLiteral("Remind me automatically"), this);
    CheckAutoRemind->setObjectName(QStringLiteral("CheckAutoRemind"));
    CheckAutoRemind->hide();
}

void frm_Dlg_BirthDay::connectSignals()
{
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The signal comes on mouse release, when the click has already changed the selection that
    // Mail_Greeting reads.
    connect(ListViewSelectFrom, &QTreeWidget::itemClicked, this, [this] {
        if (mblnReminderExists)
            Mail_Greeting();
    });
    connect(CheckAutoRemind, &QCheckBox::toggled, this, [this](bool checked) {
        const QString wanted = checked ? QStringLiteral("true") : QStringLiteral("false");
        // The global follows only a successful store, so it never differs from what was saved
        // here; on failure the box goes back to its former state.
        if (Store_Setting(QStringLiteral("AutoBirthdayRemind"), wanted, gdbMain, QStringLiteral("REMINDER"))) {
            gstrAutoBirthdayRemind = wanted;
            return;
        }
        // Unblocked, putting the box back would fire this handler again and attempt a second
        // store.
        const QSignalBlocker quiet(CheckAutoRemind);
        CheckAutoRemind->setChecked(!checked);
    });
}

void frm_Dlg_BirthDay::Setup_Reminder_List(QTreeWidget* list)
{
    const QStringList captions = {QStringLiteral("Name"),  QStringLiteral("Birthday"),  QStringLiteral("Anniversary"),
                                  QStringLiteral("Email"), QStringLiteral("WhichDate"), QStringLiteral("cd"),
                                  QStringLiteral("SortIndex")};
    list->clear();
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderHidden(false);
    const int width = list->width();
    list->setColumnWidth(Name, width / 4);
    // The dates as wide as their longest text; the address takes what is left.
    const int dateWidth = std::max(list->header()->fontMetrics().horizontalAdvance(captions[Anniversary]),
                                   Widest_Date_Width(list->fontMetrics(), [](const QDate& d) { return Short_Date_Text(d); }))
                          + 16;
    list->setColumnWidth(Birthday, dateWidth);
    list->setColumnWidth(Anniversary, dateWidth);
    // Must come after the three widths above, because it subtracts them from the list's width.
    Fit_Address_Column(list);
    // Hidden columns still hold their text: Greeting_Subject reads WhichDate from them.
    for (int c : {int(WhichDate), int(Cd), int(SortIndex)})
        list->setColumnHidden(c, true);
}

void frm_Dlg_BirthDay::Fit_Address_Column(QTreeWidget* list)
{
    // A list 460 wide with a frame of 1, a name column of 115 and dates of 90 leaves 460 - 2 - 115
    // - 180 = 163.
    const int rest = list->width() - 2 * list->frameWidth() - list->columnWidth(Name) - list->columnWidth(Birthday) -
                     list->columnWidth(Anniversary);
    // The rest can be zero or negative in a narrow list; the header's minimum keeps the column
    // visible.
    list->setColumnWidth(Email, std::max(rest, list->header()->minimumSectionSize()));
}

QString frm_Dlg_BirthDay::Greeting_Subject() const
{
    QStringList which;
    // Rows are taken from top to bottom, not in the order they were selected. With "0" above "1"
    // the subject is the anniversary's; with nothing selected it stays empty.
    for (int i = 0; i < ListViewSelectFrom->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = ListViewSelectFrom->topLevelItem(i); item->isSelected())
            which << item->text(WhichDate);
    return addressbook::Greeting_Subject(which);
}

bool frm_Dlg_BirthDay::Add_Greeting_Recipients(MailDraft& message, QString& body) const
{
    bool taken = false;
    for (int i = 0; i < ListViewSelectFrom->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListViewSelectFrom->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const QString name = item->text(Name);
        const QString address = item->text(Email);
        // An address of one character or none is not mailed to, yet the row's name can still go
        // into the body below.
        if (address.trimmed().size() > 1) {
            message.recipients.append({name, address});
            taken = true;
        }
        if (!name.trimmed().isEmpty()) {
            // Replaces the earlier name rather than adding to it: with Ann above Bob the body ends
            // as "To: Bob", while both can be recipients.
            body = QStringLiteral("To: ") + name;
            taken = true;
        }
    }
    return taken;
}

void frm_Dlg_BirthDay::Mail_Greeting()
{
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    cmdExit->setFocus();
    MailDraft draft;
    QString body;
    Add_Greeting_Recipients(draft, body);
    draft.subject = Greeting_Subject();
    const QString blankLines = QStringLiteral("\r\n\r\n");
    // The parts are in reading order: the "To:" line, two pairs of line breaks, then the text from
    // Get_Client_Info.
    draft.textParts = {body, blankLines, blankLines, Get_Client_Info()};
    // A window opened during Send_Mail can deactivate this dialog. While the flag is set,
    // changeEvent only notes the wish to close, and the reject below acts on it once the call has
    // returned.
    m_mailing = true;
    main->Send_Mail(draft);
    m_mailing = false;
    if (m_closeAfterMail)
        reject();
}

void frm_Dlg_BirthDay::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event reports gaining activation as well as losing it; only a loss while the dialog is
    // visible goes further.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible())
        return;
    // It closes when another window of the program comes up over it (a message box, say),
    // though never under a greeting still being handed over. The windows it blocks do not
    // count, nor do other programs' windows.
    const QWidget* active = QApplication::activeWindow();
    // The active window is null when another program has taken over, which leaves the dialog open.
    if (!active || active == this || !active->isModal())
        return;
    // The queued call lets this event finish before the dialog closes, instead of closing it from
    // inside its own activation change.
    if (m_mailing)
        m_closeAfterMail = true;
    else
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool frm_Dlg_BirthDay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListViewSelectFrom && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (mblnReminderExists && !ListViewSelectFrom->selectedItems().isEmpty())
                Mail_Greeting();
            // Return is consumed even when nothing was mailed, so it cannot travel on and close
            // the dialog through Exit. Other keys keep their normal handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frm_Dlg_BirthDay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Center_Form(this);
    Play_Sound(QStringLiteral("REMINDER.WAV"));
}

void frm_Dlg_BirthDay::resizeEvent(QResizeEvent* event)
{
    // The size is fixed, yet Qt still delivers a resize event when the window is first shown, and
    // that is what gets the logo drawn.
    QDialog::resizeEvent(event);
    Draw_Logo(this, QStringLiteral("Date Reminder"), picLogo);
}
