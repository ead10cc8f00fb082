// The address book's reminders and the actions behind a contact's fields: greeting mail,
// mail to the contact, web page, date picking and dialling.

#include "addressbook/Frm_AddressBook.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include "addressbook/Dialer.h"
#include "addressbook/ReminderRules.h"
#include "addressbook/frm_Dlg_BirthDay.h"
#include "core/DatePicker.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/cMessage.h"
#include "platform/database/Dao.h"
#include "platform/ui/MenuCommand.h"
#include "platform/ui/Twips.h"

using namespace addressbook;

// ---- Reminders ------------------------------------------------------------------------------

bool Frm_AddressBook::Find_Reminders(bool* read)
{
    gblnRefreshReminders = true;
    const bool complete =
        Get_Reminder_List(mintReminderRowCount, mstrReminderRows, {}, QStringLiteral(" ORDER BY BirthDay,lName,fName "));
    // A caller that passes null does not learn whether the read was complete. The rows that did
    // arrive are marked below in either case, so a false result can also mean that contacts are
    // missing; mnuBirthdayReminder_Click therefore tests `read` before it believes the answer.
    if (read)
        *read = complete;
    // `m_today`, when set, replaces the system clock, so the due dates can be worked out for a
    // chosen day.
    const QDate today = m_today ? m_today() : QDate::currentDate();
    return Mark_Due_Reminders(mstrReminderRows, mintReminderRowCount, today);
}

// Adds one item for each row that Find_Reminders marked, so it must run after it. The list is not
// cleared here; Show_Reminders hands over the list of a dialog it has just made.
void Frm_AddressBook::Fill_Reminder_List(QTreeWidget* list) const
{
    // In the desktop's own order with the whole year: the application's format may put the month
    // first where the desktop reads the day first.
    const auto shown = [](const QDate& date) { return Short_Date_Text(date); };
    // Rows count from 1 and index 0 is skipped. The second test stops the loop at the array's end
    // should the count be larger than the rows held.
    for (int i = 1; i <= mintReminderRowCount && i < mstrReminderRows.size(); ++i) {
        const ReminderRow& row = mstrReminderRows[i];
        // Column 6 holds the due mark as text.
        if (row[6] != QLatin1String("true"))
            continue;
        auto* item = new QTreeWidgetItem(list);
        // The key and the SortIndex column carry the row's index, not its place in the list: if
        // only rows 2 and 5 are due, the items get "key2" and "key5".
        item->setData(0, Qt::UserRole, QStringLiteral("key") + QString::number(i));
        item->setText(frm_Dlg_BirthDay::Name, row[4]);
        item->setText(frm_Dlg_BirthDay::Birthday, shown(row.birthDay));
        item->setText(frm_Dlg_BirthDay::Anniversary, shown(row.anniversary));
        item->setText(frm_Dlg_BirthDay::Email, row[5]);
        item->setText(frm_Dlg_BirthDay::WhichDate, row[14]);
        item->setText(frm_Dlg_BirthDay::Cd, row[0]);
        item->setText(frm_Dlg_BirthDay::SortIndex, QString::number(i));
    }
    // A name never cut: its column grows, the address's gives way.
    const int least = list->columnWidth(frm_Dlg_BirthDay::Name);
    // Fitting to the contents may also narrow the column, so the width it had before is kept as
    // the lower limit. The address column is fitted last because it depends on the width the name
    // column ends up with.
    list->resizeColumnToContents(frm_Dlg_BirthDay::Name);
    list->setColumnWidth(frm_Dlg_BirthDay::Name, std::max(least, list->columnWidth(frm_Dlg_BirthDay::Name)));
    frm_Dlg_BirthDay::Fit_Address_Column(list);
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
    }
}

void Frm_AddressBook::Show_Reminders()
{
    // exec() below runs its own event loop, so a call can arrive while the dialog is still open;
    // the flag makes that second call do nothing.
    if (m_showingReminders)
        return;
    ImgReminder->hide();
    Timer1.stop();
    m_showingReminders = true;
    {
        // The inner block destroys the dialog before the flag is cleared, so a new one cannot be
        // opened while the old one still exists.
        frm_Dlg_BirthDay dialog(window());
        dialog.mblnReminderExists = mblnReminderDue;
        Fill_Reminder_List(dialog.ListViewSelectFrom);
        dialog.exec();
    }
    m_showingReminders = false;
    setStatus(QStringLiteral("Comments"), QStringLiteral("Reminder..."));
}

// Reads the reminders again at each request, from the menu or from a click on the bell. A failed
// read is reported even when some of the rows read are due.
void Frm_AddressBook::mnuBirthdayReminder_Click()
{
    bool read = true;
    mblnReminderDue = Find_Reminders(&read);
    if (!read)
        Msg_Box(QStringLiteral("The reminders could not be read from the address book."), 48,
                QStringLiteral("REMINDER"), 0, true);
    else if (mblnReminderDue)
        Show_Reminders();
    else
        Msg_Box(QStringLiteral("Nothing to remind today !!!"), 64, QStringLiteral("REMINDER"), 0, true);
}

void Frm_AddressBook::mnuAutoRemind_Click()
{
    // The tick changes only when the choice is stored.
    const QString wanted = mnuAutoRemind->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
    if (Store_Setting(QStringLiteral("AutoBirthdayRemind"), wanted, gdbMain, QStringLiteral("REMINDER")))
        gstrAutoBirthdayRemind = wanted;
    // The tick is set from the global, which changes only after a successful store, so a failed
    // store puts the tick back to the value in force. The comparison ignores case: "True" counts
    // as ticked.
    mnuAutoRemind->setChecked(gstrAutoBirthdayRemind.toLower() == QLatin1String("true"));
}

// Shows the next picture of the bell on each tick: the step only counts up, and Bell_Image_Key
// turns it into a picture key.
void Frm_AddressBook::Timer1_Timer()
{
    ++m_bellStep;
    ImgReminder->raise();
    MDI_Project* main = MDI_Project::instance();
    const QString key = Bell_Image_Key(m_bellStep);
    if (main && main->ImageList_Toolbar().Contains(key))
        ImgReminder->setPixmap(main->ImageList_Toolbar().Icon(key).pixmap(ImgReminder->size()));
    // Set even when the picture is not in the image list, so the property follows the step and not
    // what is drawn.
    ImgReminder->setProperty("imageKey", key);
}

// ---- Mail, web, dates -------------------------------------------------------------------------

void Frm_AddressBook::Txt_Email_Click()
{
    // While adding or modifying, a click in this box is for editing the text and must not start a
    // mail.
    if (gintDB_Mode != dbmode::Browse)
        return;
    Play_Sound(QStringLiteral("start.wav"));
    Mail_Address();
}

// Builds a mail from what the fields show. It does not test the record mode itself;
// Txt_Email_Click does that before calling.
void Frm_AddressBook::Mail_Address()
{
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    const QString greeting = Join_Words(Frame1->Txt_Title->text(), Frame1->Txt_fName->text(), Frame1->Txt_lName->text());
    // The recipient's name leaves out the title that the greeting has. A contact with neither
    // first nor last name gives a draft without a recipient, even if an address is filled in.
    const QString name = Join_Words(QString(), Frame1->Txt_fName->text(), Frame1->Txt_lName->text());
    MailDraft draft;
    if (!name.trimmed().isEmpty())
        draft.recipients.append({name, Frame1->Txt_Email->text()});
    const QString blankLines = QStringLiteral("\r\n\r\n");
    // The blank lines go in twice, which makes four line breaks between the greeting and the
    // sender's own details.
    draft.textParts = {greeting, blankLines, blankLines, Get_Client_Info()};
    main->Send_Mail(draft);
}

void Frm_AddressBook::Txt_URL_Click()
{
    if (gintDB_Mode == dbmode::Browse)
        Open_URL(Frame1->Txt_URL->text(), this);
}

// Changes `stored` (ISO text, empty for no date) through the date picker, and does nothing outside
// Add and Modify. The new value is kept in the member passed in; this method writes nothing to the
// database.
void Frm_AddressBook::pickDate(QString& stored, QLabel* label)
{
    if (gintDB_Mode != dbmode::Add && gintDB_Mode != dbmode::Modify)
        return;
    // The date travels as a date, never through the label's text.
    const QDate storedDate = dao::dateOfIsoText(stored);
    const QDateTime start = storedDate.isValid() ? QDateTime(storedDate, QTime(0, 0)) : Today_Date();
    const QString shownBefore = label->text();
    QDateTime picked = start;
    Pick_Date(picked, label);
    // Both tests are needed. With no stored date the picker starts at today, so picking today
    // leaves `picked` equal to `start`, and only the label, no longer empty, tells it from a
    // cancel.
    if (picked == start && label->text() == shownBefore)
        return;  // cancelled
    // An invalid date from the picker clears the stored one.
    stored = picked.isValid() ? dao::toIsoText(picked.date()) : QString();
    // Both labels are written again from the stored texts, replacing whatever the picker left in
    // `label`.
    Frame1->ShowDates(mstrBirthDay, mstrAnniversary);
}

void Frm_AddressBook::Lbl_BirthDay_Click()
{
    pickDate(mstrBirthDay, Frame1->Lbl_BirthDay);
}

void Frm_AddressBook::Lbl_Anniversary_Click()
{
    pickDate(mstrAnniversary, Frame1->Lbl_Anniversary);
}

// ---- Dialling ----------------------------------------------------------------------------------

void Frm_AddressBook::Phone_Click(QLineEdit* box)
{
    MDI_Project* main = MDI_Project::instance();
    if (gintDB_Mode != dbmode::Browse || !main)
        return;
    struct Pair {
        QLineEdit* number;
        QLineEdit* code;
    };
    // A number and its area code belong together, so a click on either box finds the same pair. A
    // box outside these pairs falls through the loop and nothing is dialled.
    const Pair pairs[] = {{Frame1->Txt_Tel_Residence, Frame1->Txt_Tel_Residence_Code},
                          {Frame1->Txt_Tel_Office, Frame1->Txt_Tel_Office_Code},
                          {Frame1->Txt_mobile, Frame1->Txt_mobile_Code}};
    for (const Pair& p : pairs) {
        if (box != p.number && box != p.code)
            continue;
        // The area code is passed on only when its own box was clicked; a click on the number
        // passes an empty one.
        const QString areaCode = box == p.code ? p.code->text() : QString();
        const QString name = Frame1->Txt_fName->text() + QLatin1Char(' ') + Frame1->Txt_lName->text();
        // The box's corner is measured from the main window, since its position inside the frame
        // would mean nothing there, and is then given in twips.
        const QPoint at = box->mapTo(main, QPoint(0, 0));
        Dial_Number(*main, p.number->text(), name, ui::pixelsToTwipsX(at.x()), ui::pixelsToTwipsY(at.y()), areaCode);
        return;
    }
}

void Frm_AddressBook::connectContactClicks()
{
    // Labels and line edits have no clicked signal, so their clicks are caught in eventFilter. A
    // box added here also needs a branch there or, for a telephone box, a pair in Phone_Click.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Frame1->Txt_Email, Frame1->Txt_URL, Frame1->Lbl_BirthDay, Frame1->Lbl_Anniversary,
             Frame1->Txt_Tel_Residence, Frame1->Txt_Tel_Residence_Code, Frame1->Txt_Tel_Office,
             Frame1->Txt_Tel_Office_Code, Frame1->Txt_mobile, Frame1->Txt_mobile_Code})
        w->installEventFilter(this);
    connect(mnuBirthdayReminder, &QAction::triggered, this, &Frm_AddressBook::mnuBirthdayReminder_Click);
    ui::Connect_Command(mnuAutoRemind, this, [this] { mnuAutoRemind_Click(); });
    connect(&Timer1, &QTimer::timeout, this, &Frm_AddressBook::Timer1_Timer);
    ImgReminder->installEventFilter(this);
}

bool Frm_AddressBook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // The mail and web boxes must be tested before the cast to QLineEdit, which takes whatever
    // line edit is left as a telephone box.
    if (watched == ImgReminder)
        mnuBirthdayReminder_Click();
    else if (watched == Frame1->Txt_Email)
        Txt_Email_Click();
    else if (watched == Frame1->Txt_URL)
        Txt_URL_Click();
    else if (watched == Frame1->Lbl_BirthDay)
        Lbl_BirthDay_Click();
    else if (watched == Frame1->Lbl_Anniversary)
        Lbl_Anniversary_Click();
    else if (auto* box = qobject_cast<QLineEdit*>(watched))
        Phone_Click(box);
    // The event is passed on after the command too, so the box still gets its own mouse handling.
    return QWidget::eventFilter(watched, event);
}
