/*
 * Tracks which contact an edit concerns and turns the edit into one committed write. Begin_Add or
 * Begin_Modify notes the code concerned, and save picks insert or update from the mode alone.
 * Neither save, remove nor End_Edit changes the mode, so the caller moves it on afterwards. The
 * code and dates travel beside the form's fields: Show takes them in, and With_Record puts them
 * into the contact to be written.
 */
#include "addressbook/ContactRecord.h"

#include "core/FormLook.h"
#include "core/moduleConstants.h"

namespace addressbook {

ContactRecord::ContactRecord(dao::Database& db, QObject* parent) : QObject(parent), m_db(db) {}

void ContactRecord::Set_Mode(short mode)
{
    m_mode = mode;
    gintDB_Mode = mode;
}

bool ContactRecord::isModified() const noexcept
{
    return m_mode == dbmode::Add || m_mode == dbmode::Modify;
}

void ContactRecord::Show(const Contact& contact)
{
    m_cd = contact.Cd;
    m_birthDay = contact.BirthDay;
    m_anniversary = contact.Anniversary;
}

void ContactRecord::Clear()
{
    m_cd.clear();
    m_birthDay.clear();
    m_anniversary.clear();
}

Contact ContactRecord::With_Record(Contact fields) const
{
    fields.Cd = m_cd;
    fields.BirthDay = m_birthDay;
    fields.Anniversary = m_anniversary;
    return fields;
}

void ContactRecord::Begin_Add()
{
    // Kept before Clear empties m_cd, or a cancelled add would have no contact to go back to.
    m_shownBeforeEdit = m_cd;
    Clear();
    Set_Mode(dbmode::Add);
}

bool ContactRecord::Begin_Modify()
{
    if (m_cd.isEmpty())
        return false;
    m_modifyCd = m_cd;
    m_shownBeforeEdit = m_cd;
    Set_Mode(dbmode::Modify);
    return true;
}

QString ContactRecord::Cancel_Target() const
{
    return m_mode == dbmode::Modify ? m_modifyCd : m_shownBeforeEdit;
}

void ContactRecord::End_Edit()
{
    m_modifyCd.clear();
    m_shownBeforeEdit.clear();
}

Outcome ContactRecord::save(Contact& contact)
{
    QString error;
    // Modes other than Add write under m_modifyCd, so Begin_Modify must have run first.
    if (m_mode != dbmode::Add) {
        contact.Cd = m_modifyCd;
        m_cd = m_modifyCd;
        if (!Committed_At_Once([this, &contact] { Update_Address(m_db, contact); }, &error))
            return Outcome::Failed(error);
    } else {
        // The code is found and used inside one transaction, so a failure stores nothing.
        if (!Committed_At_Once(
                [this, &contact] {
                    contact.Cd = Next_Address_Code(m_db);
                    Insert_Address(m_db, contact);
                },
                &error))
            return Outcome::Failed(error);
        // The record takes the new code only after the commit; the caller's contact can already
        // carry it when the insert fails.
        m_cd = contact.Cd;
    }
    emit saved(m_cd);
    return Outcome::Ok();
}

Outcome ContactRecord::remove()
{
    const QString cd = m_cd;
    QString error;
    if (!Committed_At_Once([this, &cd] { Delete_Address(m_db, cd); }, &error))
        return Outcome::Failed(error);
    return Outcome::Ok();
}

}  // namespace addressbook
