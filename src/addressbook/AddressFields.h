#pragma once

// `Frame1`: the address book's contact fields, one contact at a time. It owns the captions,
// the text boxes with their limits, the phone pairs and their key filter, the two date labels,
// the reminder-days list and the memo; it reads a contact from the boxes, shows one in them
// and lays them out in two columns. Which contact it shows is the window's business; the record
// mode it follows (phone keys, selecting a field's text) is the window's ContactRecord's.

#include <QGroupBox>

#include "addressbook/AddressStore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace addressbook {

struct FieldLayout;
class ContactRecord;

class AddressFields : public QGroupBox {
    Q_OBJECT

public:
    explicit AddressFields(const ContactRecord& record, QWidget* parent = nullptr);

    // Empties every box and date label; the reminder list shows 1.
    void Clear();
    // Shows a contact's texts, phone pairs and reminder days (the dates go through ShowDates).
    void Show(const Contact& contact);
    // The contact the boxes hold, phone pairs joined; code and dates are left empty.
    Contact Read() const;
    // Stored dates ("" none) in the application's date format.
    void ShowDates(const QString& birthDay, const QString& anniversary);

    // The search texts typed, by column, in the order the conditions are added.
    QList<Criterion> Criteria() const;

    // Pointers and tips of the fields in a record mode.
    void ApplyCursors(short mode);
    // Places, limits and tab order from the layout.
    void ApplyLayout(const FieldLayout& layout);

    // Whether a typed character may enter a phone box.
    bool Filter_Phone_Key(QLineEdit* box, QChar typed, bool commaAllowed) const;
    // Selects a field's whole text when adding or modifying, nothing otherwise.
    void Select_Field_Text(QWidget* field);
    QList<QLineEdit*> PhoneBoxes() const;

    QLineEdit *Txt_Title, *Txt_fName, *Txt_lName, *Txt_Company, *Txt_Email, *Txt_URL, *Txt_Address,
        *Txt_Address2, *Txt_City, *Txt_State, *Txt_Zip, *Txt_Country;
    QLineEdit *Txt_Tel_Residence_Code, *Txt_Tel_Residence, *Txt_mobile_Code, *Txt_mobile,
        *Txt_Fax_Residence_Code, *Txt_Fax_Residence, *Txt_Tel_Office_Code, *Txt_Tel_Office,
        *Txt_Fax_Office_Code, *Txt_Fax_Office;
    QPlainTextEdit* Txt_Remarks = nullptr;
    QLabel* Lbl_BirthDay = nullptr;
    QLabel* Lbl_Anniversary = nullptr;
    QComboBox* CboReminderDays = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeBox(const char* name);

    const ContactRecord& m_record;
    // Reminder days shown that the list does not hold (none: -1); kept unless a choice is made.
    int m_shownDays = -1;
};

}  // namespace addressbook
