#pragma once

// `ContactRecord`: the model of the contact the address book shows or edits, without widgets.
// It owns the window's record mode (published to `gintDB_Mode`, which the main window reads),
// the shown contact's code and stored dates, the add or modify in progress (which contact a
// modify writes, which one a cancel shows again) and the writes, each committed at once. The
// window shows the fields and the grid; it reads the mode and the contact from here.

#include <QObject>
#include <QString>

#include "addressbook/AddressStore.h"
#include "album/session/Outcome.h"

namespace dao {
class Database;
}

namespace addressbook {

class ContactRecord : public QObject {
    Q_OBJECT
public:
    // Writes go to `db` (the main database), inside a transaction of the shared workspace.
    explicit ContactRecord(dao::Database& db, QObject* parent = nullptr);

    // ---- Record mode ----------------------------------------------------------------------
    // 0 adding, 1 modifying, 4 browsing, 5 searching (dbmode); also published to `gintDB_Mode`.
    short Mode() const noexcept { return m_mode; }
    void Set_Mode(short mode);
    // An add or a modify is open: the fields may hold what is not stored.
    bool isModified() const noexcept;

    // ---- The shown contact ----------------------------------------------------------------
    // Its code, "" when none is shown; its dates as ISO text, "" for none.
    const QString& Cd() const noexcept { return m_cd; }
    const QString& BirthDay() const noexcept { return m_birthDay; }
    const QString& Anniversary() const noexcept { return m_anniversary; }
    void Set_BirthDay(const QString& date) { m_birthDay = date; }
    void Set_Anniversary(const QString& date) { m_anniversary = date; }
    // Takes code and dates of a contact shown; Clear forgets them.
    void Show(const Contact& contact);
    void Clear();
    // `fields` (the boxes' values) with the shown contact's code and dates.
    Contact With_Record(Contact fields) const;

    // ---- Adding and modifying -------------------------------------------------------------
    // Opens an add: the shown contact is the one a cancel shows again; nothing is shown now.
    void Begin_Add();
    // Opens a modify of the shown contact; false (nothing changes) when none is shown.
    bool Begin_Modify();
    // The contact a cancel shows again: the one modified, or the one shown before the add.
    QString Cancel_Target() const;
    // Forgets the add or modify (after a save or a cancel); the mode is the caller's.
    void End_Edit();

    // ---- Writing --------------------------------------------------------------------------
    // Writes `contact` and commits at once: a modify writes the contact being modified, whatever
    // is shown; an add stores it under the next free code. On success `contact` and the record
    // hold the code and saved() is told; a failure has rolled back, leaves nothing pending and
    // gives the reason in plain words.
    Outcome save(Contact& contact);
    // Deletes the shown contact, committed at once; a failure changes nothing.
    Outcome remove();

signals:
    // The contact was written and committed.
    void saved(const QString& cd);

private:
    dao::Database& m_db;
    short m_mode = 4;
    QString m_cd;
    QString m_birthDay;
    QString m_anniversary;
    // The contact being modified, and the one shown when adding or modifying began.
    QString m_modifyCd;
    QString m_shownBeforeEdit;
};

}  // namespace addressbook
