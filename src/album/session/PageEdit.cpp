/*
 * Runs a page's changes as one transaction that is either committed whole or rolled back.
 * `PageTransaction` remembers the number of the transaction it began and acts only while that one
 * is pending. `PageEdit` holds at most one of these and drops it after a commit or rollback, so
 * `Begin` must come before each `save`.
 */
#include "album/session/PageEdit.h"

namespace {

dao::Workspace& workspaceOf(const dao::Database& album)
{
    dao::Workspace* owner = album.Owner();
    if (!owner)
        throw dao::Error(dao::err::Unknown, QStringLiteral("The album is not open."));
    return *owner;
}

}  // namespace

PageTransaction::PageTransaction(dao::Database& album, std::function<void()> beforeCommit)
    : m_workspace(workspaceOf(album)), m_beforeCommit(std::move(beforeCommit))
{
    // A pending transaction is someone else's: the workspace refuses to begin a second one.
    m_workspace.BeginTrans();
    // Read after the begin, when the number is that of the new transaction.
    m_number = m_workspace.TransactionNumber();
}

PageTransaction::~PageTransaction()
{
    Rollback();
}

bool PageTransaction::Pending() const noexcept
{
    // The number guards against a successor: if transaction 7 was ended elsewhere and 8 is now
    // open, this object, holding 7, is no longer pending.
    return m_open && m_workspace.InTransaction() && m_workspace.TransactionNumber() == m_number;
}

Outcome PageTransaction::Commit()
{
    if (!Pending())
        return Outcome::Failed(QStringLiteral("No transaction is pending."));
    // Given up before the attempt, so the destructor will not try again; the check after the
    // commit therefore asks the workspace directly instead of `Pending`.
    m_open = false;
    const Outcome committed = Trap("Commit", [this] {
        if (m_beforeCommit)
            m_beforeCommit();
        m_workspace.CommitTrans();
    });
    // A seam that failed before the commit leaves it pending: end it the same way. A failed
    // commit has rolled everything back already.
    if (!committed && m_workspace.InTransaction() && m_workspace.TransactionNumber() == m_number)
        Guard("Rollback", [this] { m_workspace.Rollback(); });
    return committed;
}

void PageTransaction::Rollback() noexcept
{
    if (!Pending())
        return;
    m_open = false;
    Guard("Rollback", [this] { m_workspace.Rollback(); });
}

void PageEdit::Set_Key(const QString& key)
{
    const bool changed = key != m_key;
    m_key = key;
    // The key is already stored here, so a slot that asks `Key` gets the new one.
    if (changed)
        emit keyChanged(key);
}

void PageEdit::Set_WriteUp_File(const QString& file)
{
    m_writeUpFile = file;
}

void PageEdit::Set_WriteUp_Source_File(const QString& name)
{
    m_writeUpSourceFile = name;
}

void PageEdit::Set_WriteUp_Doc_Type(short type)
{
    m_writeUpDocType = type;
}

void PageEdit::Set_Has_WriteUp(bool present)
{
    m_hasWriteUp = present;
}

void PageEdit::Clear_Changes()
{
    // Edits still held by the picture view are not touched, so `isModified` can stay true until
    // the view drops them.
    Set_Image_Replaced(false);
    Set_Pictures_Changed(false);
    Set_WriteUp_Changed(false);
    mblnNoPictureYet = false;
}

void PageEdit::Clear_Pictures()
{
    mstrPageDetails.clear();
    mstrPicDate.clear();
    mintCurrentPicture = 0;
}

void PageEdit::Begin(dao::Database& album, std::function<void()> beforeCommit)
{
    if (In_Transaction())
        return;
    // Drops a transaction object whose transaction has ended elsewhere; if the new one throws, the
    // page is left with none.
    m_transaction.reset();
    m_transaction.emplace(album, std::move(beforeCommit));
}

Outcome PageEdit::Commit()
{
    if (!m_transaction)
        return Outcome::Failed(QStringLiteral("No transaction is pending."));
    const Outcome committed = m_transaction->Commit();
    m_transaction.reset();
    return committed;
}

void PageEdit::Rollback() noexcept
{
    // Destroying the object rolls back whatever is still pending.
    m_transaction.reset();
}

bool PageEdit::In_Transaction() const noexcept
{
    return m_transaction && m_transaction->Pending();
}

Outcome PageEdit::save(const std::function<Outcome()>& write)
{
    if (!In_Transaction())
        return Outcome::Failed(QStringLiteral("No transaction is pending."));
    // An exception from `write` skips the rollback below, so a caller that catches it must call
    // `Rollback` itself.
    const Outcome written = write();
    if (!written) {
        Rollback();
        return written;
    }
    const Outcome committed = Commit();
    // Sent once the transaction is gone, so a slot may begin another. The dirty flags are still
    // set; `Clear_Changes` is left to the caller.
    if (committed)
        emit saved(m_key);
    return committed;
}
