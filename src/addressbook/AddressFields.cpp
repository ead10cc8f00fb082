/*
 * Moves one contact between a Contact record and the controls that show it. Show splits each phone
 * number over a code box and a number box, and Read joins the pairs again; dates go one way,
 * through ShowDates. The layout table knows the controls by objectName, so the constructor, which
 * takes captions and limits from it, and ApplyLayout, which takes positions and tab order, both
 * depend on matching names. An event filter on the text fields handles selection and phone keys
 * according to the record's mode.
 */
#include "addressbook/AddressFields.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include "addressbook/AddressRules.h"
#include "addressbook/ContactRecord.h"
#include "core/DatePicker.h"
#include "core/FormLook.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "platform/ui/Twips.h"

namespace addressbook {

namespace {

// The memo's limit in UTF-16 units. QPlainTextEdit has no length limit of its own, so the
// constructor's textChanged handler enforces it.
constexpr int kMemoLength = 250;

QString shownDate(const QString& stored)
{
    const QDate date = dao::dateOfIsoText(stored);
    // An empty or unreadable stored date shows as an empty label. Midnight is added only because
    // Format_Date is given a date with a time.
    return date.isValid() ? Format_Date(QDateTime(date, QTime(0, 0))) : QString();
}

}  // namespace

// The record is held by reference and read on later events, so it must outlive this widget.
AddressFields::AddressFields(const ContactRecord& record, QWidget* parent) : QGroupBox(parent), m_record(record)
{
    setObjectName(QStringLiteral("Frame1"));
    Txt_Title = makeBox("Txt_Title");
    Txt_fName = makeBox("Txt_fName");
    Txt_lName = makeBox("Txt_lName");
    Txt_Company = makeBox("Txt_Company");
    Txt_Email = makeBox("Txt_Email");
    Txt_URL = makeBox("Txt_URL");
    Txt_Address = makeBox("Txt_Address");
    Txt_Address2 = makeBox("Txt_Address2");
    Txt_City = makeBox("Txt_City");
    Txt_State = makeBox("Txt_State");
    Txt_Zip = makeBox("Txt_Zip");
    Txt_Country = makeBox("Txt_Country");
    Txt_Tel_Residence_Code = makeBox("Txt_Tel_Residence_Code");
    Txt_Tel_Residence = makeBox("Txt_Tel_Residence");
    Txt_mobile_Code = makeBox("Txt_mobile_Code");
    Txt_mobile = makeBox("Txt_mobile");
    Txt_Fax_Residence_Code = makeBox("Txt_Fax_Residence_Code");
    Txt_Fax_Residence = makeBox("Txt_Fax_Residence");
    Txt_Tel_Office_Code = makeBox("Txt_Tel_Office_Code");
    Txt_Tel_Office = makeBox("Txt_Tel_Office");
    Txt_Fax_Office_Code = makeBox("Txt_Fax_Office_Code");
    Txt_Fax_Office = makeBox("Txt_Fax_Office");

    Txt_Remarks = new QPlainTextEdit(this);
    Txt_Remarks->setObjectName(QStringLiteral("Txt_Remarks"));
    Txt_Remarks->installEventFilter(this);
    connect(Txt_Remarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Txt_Remarks->toPlainText();
        // The cut is made at the end of the whole text: pasting 10 characters into the middle of a
        // full memo keeps them and drops the last 10.
        if (text.size() > kMemoLength) {
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again.
            const QSignalBlocker block(Txt_Remarks);
            Txt_Remarks->setPlainText(text.left(kMemoLength));
            // setPlainText puts the cursor at the start, where further typing would land.
            Txt_Remarks->moveCursor(QTextCursor::End);
        }
    });

    Lbl_BirthDay = new QLabel(this);
    Lbl_BirthDay->setObjectName(QStringLiteral("Lbl_BirthDay"));
    Lbl_Anniversary = new QLabel(this);
    Lbl_Anniversary->setObjectName(QStringLiteral("Lbl_Anniversary"));
    for (QLabel* date : {Lbl_BirthDay, Lbl_Anniversary}) {
        date->setFrameShape(QFrame::Panel);
        date->setFrameShadow(QFrame::Sunken);
        date->setAutoFillBackground(true);
    }

    CboReminderDays = new QComboBox(this);
    CboReminderDays->setObjectName(QStringLiteral("CboReminderDays"));
    // Each item carries its number as data, for findData in Show and currentData in Read. Starting
    // at 0 makes index and days equal, which Clear relies on.
    for (int days = 0; days <= 7; ++days)
        CboReminderDays->addItem(QString::number(days), days);

    // Captions from the layout's table; the boxes take their limits at once.
    for (const Place& p : Address_Field_Layout(10000, Spacing(false), gintDate_Width).places) {
        // An entry without a caption names a control rather than a label to make. Positions are
        // not applied here; that is left to ApplyLayout.
        if (p.caption.isEmpty()) {
            // The search by type passes over the memo, list and date labels. A limit of 0 leaves
            // the box at Qt's default.
            if (auto* line = findChild<QLineEdit*>(p.name); line && p.maxLength > 0)
                line->setMaxLength(p.maxLength);
            continue;
        }
        auto* label = new QLabel(p.caption, this);
        label->setObjectName(p.name);
        // A width of exactly 1400 twips marks a caption that is set to the right. Changing that
        // width in the layout table would also change the alignment.
        const bool rowCaption = p.twips.width() == 1400 && p.name != QLatin1String("Label_DaysInAdvance");
        label->setAlignment(rowCaption ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// The name given here is more than a label: ApplyLayout finds the box by it, and the key filter
// tells code boxes by its ending.
QLineEdit* AddressFields::makeBox(const char* name)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->installEventFilter(this);
    return box;
}

QList<QLineEdit*> AddressFields::PhoneBoxes() const
{
    return {Txt_Tel_Residence_Code, Txt_Tel_Residence, Txt_mobile_Code, Txt_mobile, Txt_Fax_Residence_Code,
            Txt_Fax_Residence, Txt_Tel_Office_Code, Txt_Tel_Office, Txt_Fax_Office_Code, Txt_Fax_Office};
}

void AddressFields::Clear()
{
    // Searching the children covers all the line edits, phone pairs included, so a box added with
    // makeBox needs no line here.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    Txt_Remarks->clear();
    Lbl_BirthDay->clear();
    Lbl_Anniversary->clear();
    // Forgets the last contact's days, so they cannot be carried into a new one.
    m_shownDays = -1;
    CboReminderDays->setCurrentIndex(1);
}

void AddressFields::Show(const Contact& c)
{
    Txt_Title->setText(c.Title);
    Txt_fName->setText(c.fName);
    Txt_lName->setText(c.lName);
    Txt_Company->setText(c.Company);
    // Days the list does not hold show no choice, and saving keeps them as stored.
    m_shownDays = c.ReminderDays;
    // findData gives -1 for a value outside the list, and index -1 clears the choice.
    CboReminderDays->setCurrentIndex(CboReminderDays->findData(c.ReminderDays));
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
        // Refers into the contact passed in, so this table must not be kept beyond the call.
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

Contact AddressFields::Read() const
{
    // Fields not set below, the code and dates among them, keep the defaults of a new Contact; the
    // caller has to supply them before storing.
    Contact c;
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
    // The joining counterpart of the split in Show; code comes first, then number.
    c.tel_residence = Join_Phone(Txt_Tel_Residence_Code->text(), Txt_Tel_Residence->text());
    c.Mobile = Join_Phone(Txt_mobile_Code->text(), Txt_mobile->text());
    c.Fax_residence = Join_Phone(Txt_Fax_Residence_Code->text(), Txt_Fax_Residence->text());
    c.tel_office = Join_Phone(Txt_Tel_Office_Code->text(), Txt_Tel_Office->text());
    c.Fax_office = Join_Phone(Txt_Fax_Office_Code->text(), Txt_Fax_Office->text());
    // With a stored 10, Show leaves the index at -1 and 10 is returned here. If the user then
    // picks 3, the index is no longer negative and 3 is returned.
    c.ReminderDays = CboReminderDays->currentIndex() < 0 ? m_shownDays : CboReminderDays->currentData().toInt();
    return c;
}

void AddressFields::ShowDates(const QString& birthDay, const QString& anniversary)
{
    // The label keeps just the formatted text, so the stored form cannot be taken from it again.
    Lbl_BirthDay->setText(shownDate(birthDay));
    Lbl_Anniversary->setText(shownDate(anniversary));
}

QList<Criterion> AddressFields::Criteria() const
{
    // All 18 columns are returned, with empty texts for boxes left blank. Phones are searched by
    // the number box alone, without the area code.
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

void AddressFields::ApplyCursors(short mode)
{
    // Modes that are neither browsing nor editing get plain pointers and no tips. Each control is
    // set in every mode, so nothing stays over from the one before.
    const bool browsing = mode == dbmode::Browse;
    const bool editing = mode == dbmode::Modify || mode == dbmode::Add;
    const QString several = QStringLiteral("Muliple numbers seperated by comma");
    for (QLineEdit* box : {Txt_Tel_Residence, Txt_Tel_Office, Txt_mobile}) {
        if (browsing)
            Set_Control_Cursor(box, 99, QStringLiteral("PHONE01_mouse"), QStringLiteral("Click to dial number"));
        else
            Set_Control_Cursor(box, 0, QString(), editing ? several : QString());
    }
    // The fax boxes change their tip but have no dialling pointer in any mode.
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
    // The dates work the other way round from the phone, mail and web boxes: they invite a click
    // while editing, not while browsing.
    for (QLabel* date : {Lbl_BirthDay, Lbl_Anniversary}) {
        if (editing)
            Set_Control_Cursor(date, 99, QStringLiteral("MOUSE01_mouse"), QStringLiteral("Click to modify"));
        else
            Set_Control_Cursor(date, 0, QString(), QString());
    }
}

void AddressFields::ApplyLayout(const FieldLayout& layout)
{
    QList<QWidget*> tabOrder;
    for (const Place& p : layout.places) {
        auto* control = findChild<QWidget*>(p.name);
        // A name in the table with no matching control is passed over.
        if (!control)
            continue;
        control->setGeometry(ui::twipsToPixels(p.twips));
        if (auto* line = qobject_cast<QLineEdit*>(control); line && p.maxLength > 0)
            line->setMaxLength(p.maxLength);
        // The date labels hold a place in the order but never take the focus.
        if (p.tab > 0 && control->focusPolicy() != Qt::NoFocus)
            tabOrder.append(control);
    }
    // Links neighbours in pairs: A, B, C gives A to B, then B to C. The order is that of the
    // table's rows; the tab value itself is tested only for being above 0.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

bool AddressFields::Filter_Phone_Key(QLineEdit* box, QChar typed, bool commaAllowed) const
{
    // The length is the one before the key takes effect, and it still counts selected text that
    // the key would replace.
    return Phone_Key_Accepted(m_record.Mode(), int(box->text().size()), typed, commaAllowed);
}

void AddressFields::Select_Field_Text(QWidget* field)
{
    // After the box's own focus handling, which may select or place the cursor itself.
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, this, [this, target] {
        // The field may have been destroyed between queuing and running; QPointer is null then.
        if (!target)
            return;
        // Mode and focus are read when the timer fires, not when it was queued, so a field the
        // user has already left is not selected.
        const bool editing = m_record.isModified() && target->hasFocus();
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            if (editing)
                line->selectAll();
            else
                line->deselect();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
            // textCursor() returns a copy; the change shows only once setTextCursor puts it back.
            QTextCursor cursor = memo->textCursor();
            if (editing)
                cursor.select(QTextCursor::Document);
            else
                cursor.clearSelection();
            memo->setTextCursor(cursor);
        }
    });
}

bool AddressFields::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget) {
        // The event is not swallowed, so the field still does its own focus handling before the
        // queued selection runs.
        Select_Field_Text(widget);
    } else if (event->type() == QEvent::FocusOut) {
        // A selection stays only in the field being typed into.
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            line->deselect();
    } else if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Characters that would enter the box; moving keys (Tab, Esc, Delete) pass.
        const QChar typed = key->text().isEmpty() ? QChar() : key->text().at(0);
        // Backspace, character 8, is not printable and so is named separately to have the rule
        // judge it as well. Keys without text give a null character, which is not printable
        // either, and pass.
        if (box && PhoneBoxes().contains(box) && (typed == QChar(8) || typed.isPrint())) {
            // Only the number boxes may list several numbers, so a comma is refused in boxes whose
            // name ends in _Code.
            const bool comma = !box->objectName().endsWith(QLatin1String("_Code"));
            // Returning true stops the rejected key before the box sees it.
            if (!Filter_Phone_Key(box, typed, comma))
                return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace addressbook
