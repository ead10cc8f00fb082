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

void endAsking(const char* caption)
{
    if (!gblnInTransaction)
        return;
    try {
        if (askedYes("Save Changes?", caption, 2))
            workspace().CommitTrans();
        else
            workspace().Rollback();
        gblnInTransaction = false;
    } catch (const std::exception&) {
        // The transaction stays pending; the next commit or rollback decides it.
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
    workspace().CommitTrans();
    gblnInTransaction = false;
}

void Commit_Transaction()
{
    if (!gblnInTransaction)
        return;
    workspace().CommitTrans();
    gblnInTransaction = false;
}

bool Rollback_Transaction(bool silent)
{
    if (!gblnInTransaction)
        return false;
    if (!silent && !askedYes("Rollback Changes?", "ROLLING BACK TRANSACTION", 0))
        return false;
    workspace().Rollback();
    gblnInTransaction = false;
    return true;
}
