#pragma once

// The one transaction of the shared workspace gwsMain; whether one is pending is the
// workspace's own `InTransaction()`. Transactions are never nested: a window that begins one
// while another is pending joins it.

// Begins a transaction unless one is pending. Engine failures reach the caller.
void Begin_Transaction();
// Asks "Save Changes?": commits on Yes, rolls back otherwise. Failures are trapped; a failed
// commit has rolled everything back, which the user is told.
void End_Transaction();
// As End_Transaction, under the caption of entering search mode.
void End_Transaction_Search();
// Asks "Commit Changes?": commits on Yes; on No the transaction stays pending.
void Ask_Commit_Transaction();
// Commits a pending transaction without asking. A failed commit throws after rolling
// everything back: nothing is pending afterwards.
void Commit_Transaction();
// Rolls back a pending transaction, asking "Rollback Changes?" unless silent. True when it
// rolled back.
bool Rollback_Transaction(bool silent);
