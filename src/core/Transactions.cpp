#include "core/Transactions.h"

#include "core/MsgBox.h"
#include "core/moduleConstants.h"

namespace {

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

// The flag follows the workspace: a failed commit or rollback has ended the transaction there
// (everything rolled back), so nothing written later runs outside one unnoticed.
void followWorkspace() noexcept
{
    gblnInTransaction = gwsMain && gwsMain->InTransaction();
}

void commitPending()
{
    try {
        workspace().CommitTrans();
    } catch (...) {
        followWorkspace();
        throw;
    }
    gblnInTransaction = false;
}

void endAsking(const char* caption)
{
    if (!gblnInTransaction)
        return;
    const bool commit = askedYes("Save Changes?", caption, 2);
    try {
        if (commit)
            commitPending();
        else
            workspace().Rollback();
        gblnInTransaction = false;
    } catch (const std::exception&) {
        followWorkspace();
        if (commit)
            Msg_Box(QStringLiteral("The changes could not be saved and were undone."), 16, QString::fromLatin1(caption),
                    0, true);
    }
}

}  // namespace

void Begin_Transaction()
{
    if (gblnInTransaction)
        return;
    workspace().BeginTrans();
    gblnInTransaction = true;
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
    if (!gblnInTransaction)
        return;
    if (!askedYes("Commit Changes?", "COMMITTING TRANSACTION", 2))
        return;
    commitPending();
}

void Commit_Transaction()
{
    if (!gblnInTransaction)
        return;
    commitPending();
}

void Follow_Workspace_Transaction() noexcept
{
    followWorkspace();
}

bool Rollback_Transaction(bool silent)
{
    if (!gblnInTransaction)
        return false;
    if (!silent && !askedYes("Rollback Changes?", "ROLLING BACK TRANSACTION", 0))
        return false;
    try {
        workspace().Rollback();
    } catch (...) {
        followWorkspace();
        throw;
    }
    gblnInTransaction = false;
    return true;
}
