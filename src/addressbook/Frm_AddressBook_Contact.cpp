// The actions behind a contact's fields: mail to the contact, web page, date picking and dialling.

#include "addressbook/Frm_AddressBook.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "addressbook/Dialer.h"
#include "core/DatePicker.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/Reminders.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/cMessage.h"
#include "platform/database/Dao.h"
#include "platform/ui/Twips.h"

using namespace addressbook;

// ---- Mail, web, dates -------------------------------------------------------------------------

void Frm_AddressBook::Txt_Email_Click()
{
    if (m_record.Mode() != dbmode::Browse)
        return;
    Play_Sound(QStringLiteral("start.wav"));
    Mail_Address();
}

void Frm_AddressBook::Mail_Address()
{
    MDI_Project* main = MDI_Project::instance();
    if (!main)
        return;
    const QString greeting = Join_Words(Frame1->Txt_Title->text(), Frame1->Txt_fName->text(), Frame1->Txt_lName->text());
    const QString name = Join_Words(QString(), Frame1->Txt_fName->text(), Frame1->Txt_lName->text());
    MailDraft draft;
    if (!name.trimmed().isEmpty())
        draft.recipients.append({name, Frame1->Txt_Email->text()});
    const QString blankLines = QStringLiteral("\r\n\r\n");
    draft.textParts = {greeting, blankLines, blankLines, Get_Client_Info()};
    main->Send_Mail(draft);
}

void Frm_AddressBook::Txt_URL_Click()
{
    if (m_record.Mode() == dbmode::Browse)
        Open_URL(Frame1->Txt_URL->text(), this);
}

std::optional<QString> Frm_AddressBook::pickDate(const QString& stored, QLabel* label)
{
    if (!m_record.isModified())
        return std::nullopt;
    // The date travels as a date, never through the label's text.
    const QDate storedDate = dao::dateOfIsoText(stored);
    const QDateTime start = storedDate.isValid() ? QDateTime(storedDate, QTime(0, 0)) : Today_Date();
    const QString shownBefore = label->text();
    QDateTime picked = start;
    Pick_Date(picked, label, m_record.Mode());
    if (picked == start && label->text() == shownBefore)
        return std::nullopt;  // cancelled
    return picked.isValid() ? dao::toIsoText(picked.date()) : QString();
}

void Frm_AddressBook::Lbl_BirthDay_Click()
{
    if (const std::optional<QString> date = pickDate(m_record.BirthDay(), Frame1->Lbl_BirthDay)) {
        m_record.Set_BirthDay(*date);
        Frame1->ShowDates(m_record.BirthDay(), m_record.Anniversary());
    }
}

void Frm_AddressBook::Lbl_Anniversary_Click()
{
    if (const std::optional<QString> date = pickDate(m_record.Anniversary(), Frame1->Lbl_Anniversary)) {
        m_record.Set_Anniversary(*date);
        Frame1->ShowDates(m_record.BirthDay(), m_record.Anniversary());
    }
}

// ---- Dialling ----------------------------------------------------------------------------------

void Frm_AddressBook::Phone_Click(QLineEdit* box)
{
    MDI_Project* main = MDI_Project::instance();
    if (m_record.Mode() != dbmode::Browse || !main)
        return;
    struct Pair {
        QLineEdit* number;
        QLineEdit* code;
    };
    const Pair pairs[] = {{Frame1->Txt_Tel_Residence, Frame1->Txt_Tel_Residence_Code},
                          {Frame1->Txt_Tel_Office, Frame1->Txt_Tel_Office_Code},
                          {Frame1->Txt_mobile, Frame1->Txt_mobile_Code}};
    for (const Pair& p : pairs) {
        if (box != p.number && box != p.code)
            continue;
        const QString areaCode = box == p.code ? p.code->text() : QString();
        const QString name = Frame1->Txt_fName->text() + QLatin1Char(' ') + Frame1->Txt_lName->text();
        const QPoint at = box->mapTo(main, QPoint(0, 0));
        Dial_Number(*main, p.number->text(), name, ui::pixelsToTwipsX(at.x()), ui::pixelsToTwipsY(at.y()), areaCode);
        return;
    }
}

void Frm_AddressBook::connectContactClicks()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             Frame1->Txt_Email, Frame1->Txt_URL, Frame1->Lbl_BirthDay, Frame1->Lbl_Anniversary,
             Frame1->Txt_Tel_Residence, Frame1->Txt_Tel_Residence_Code, Frame1->Txt_Tel_Office,
             Frame1->Txt_Tel_Office_Code, Frame1->Txt_mobile, Frame1->Txt_mobile_Code})
        w->installEventFilter(this);
}

bool Frm_AddressBook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == Frame1->Txt_Email)
        Txt_Email_Click();
    else if (watched == Frame1->Txt_URL)
        Txt_URL_Click();
    else if (watched == Frame1->Lbl_BirthDay)
        Lbl_BirthDay_Click();
    else if (watched == Frame1->Lbl_Anniversary)
        Lbl_Anniversary_Click();
    else if (auto* box = qobject_cast<QLineEdit*>(watched))
        Phone_Click(box);
    return QWidget::eventFilter(watched, event);
}
