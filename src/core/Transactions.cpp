/*
 * Guards the shared workspace's transaction for the windows. Every public call first checks
 * pending(): a begin then joins the open transaction, and the ending calls do nothing when there
 * is none. The two End calls share endAsking, which traps engine failures; the other calls let
 * them reach the caller. No state is kept here.
 */
#include "core/Transactions.h"

#include "core/MsgBox.h"
#include "core/moduleConstants.h"

namespace {

// Turns a null gwsMain into a dao::Error. Only Begin_Transaction can meet it, since the other
// callers have already passed pending().
dao::Workspace& workspace()
{
    if (!gwsMain)
        throw dao::Error(dao::err::Unknown, QStringLiteral("No workspace"));
    return *gwsMain;
}

bool askedYes(const char* prompt, const char* caption, int alignment)
{
    return Msg_Box(QString::fromLatin1(prompt), 4, QString::fromLatin1(caption), alignment, true) == msgbox::Yes;
}

// The workspace's own flag: a failed commit or rollback has ended the transaction there
// (everything rolled back), so nothing written later runs outside one unnoticed.
bool pending() noexcept
{
    return gwsMain && gwsMain->InTransaction();
}

void endAsking(const char* caption)
{
    if (!pending())
        return;
    const bool commit = askedYes("Save Changes?", caption, 2);
    try {
        if (commit)
            workspace().CommitTrans();
        else
            workspace().Rollback();
    } catch (const std::exception&) {
        // Only a failed commit is told, because the user had asked to keep those changes.
        if (commit)
            Msg_Box(QStringLiteral("The changes could not be saved and were undone."), 16, QString::fromLatin1(caption),
                    0, true);
    }
}

}  // namespace

void Begin_Transaction()
{
    if (pending())
        return;
    workspace().BeginTrans();
}

void End_Transaction()
{
    endAsking("ENDING TRANSACTION");
}

void End_Transaction_Search()
{
    endAsking("ENTERING SEARCH MODE");
}

void Ask_Commit_Transaction()
{
    if (!pending())
        return;
    if (!askedYes("Commit Changes?", "COMMITTING TRANSACTION", 2))
        return;
    workspace().CommitTrans();
}

void Commit_Transaction()
{
    if (!pending())
        return;
    workspace().CommitTrans();
}

// False means either that nothing was pending or that the user declined; in the second case the
// transaction is still open.
bool Rollback_Transaction(bool silent)
{
    if (!pending())
        return false;
    if (!silent && !askedYes("Rollback Changes?", "ROLLING BACK TRANSACTION", 0))
        return false;
    workspace().Rollback();
    return true;
}
