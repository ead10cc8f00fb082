#pragma once

// `PageEdit`: the state of the page the album window shows or edits, without widgets. It owns
// the page key (kept current in `gstrPicture_Cd` for the windows that read it), the page's temp
// TIFF, the per-picture table, the attachment state, the dirty state and the page's transaction. One lives in each
// AlbumSession; the album window and the picture sources work on it.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

#include "album/pictures/PageDetails.h"
#include "album/session/Outcome.h"
#include "platform/database/Dao.h"

// The transaction of an add or a modify, on the workspace that holds the album: begun by the
// constructor, rolled back by the destructor unless committed or rolled back before. It never
// joins a transaction pending there already, and never ends one it did not begin. Not copyable.
class PageTransaction {
public:
    // Throws when the album is not open or a transaction is pending on its workspace already.
    // `beforeCommit` runs just before the commit (a seam for tests); it may throw.
    explicit PageTransaction(dao::Database& album, std::function<void()> beforeCommit = {});
    ~PageTransaction();
    PageTransaction(const PageTransaction&) = delete;
    PageTransaction& operator=(const PageTransaction&) = delete;

    // Keeps the changes. A failed commit has rolled everything back and left nothing pending.
    Outcome Commit();
    void Rollback() noexcept;
    // Still open: neither committed nor rolled back, here or by another window.
    bool Pending() const noexcept;

private:
    dao::Workspace& m_workspace;
    quint64 m_number = 0;  // which of the workspace's transactions is this one
    std::function<void()> m_beforeCommit;
    bool m_open = true;
};

class PageEdit {
public:
    PageEdit() = default;
    PageEdit(const PageEdit&) = delete;
    PageEdit& operator=(const PageEdit&) = delete;

    // ---- The page ------------------------------------------------------------------------
    // The shown page's key (`gstrPicture_Cd`): "" for none.
    const QString& Key() const noexcept { return m_key; }
    void Set_Key(const QString& key);
    // The page whose image is on show; a failed save or a cancelled add returns to it.
    QString mstrLoadedPageCd;
    QDateTime mdtPageDate;
    // The page's image could not be copied out of the album: nothing of it is on show.
    bool mblnImageMissing = false;

    // ---- Its pictures --------------------------------------------------------------------
    QString mstrTempDir;
    QString mstrTempTiffFile;  // the page TIFF being shown and edited
    PageDetails mstrPageDetails;
    short mintCurrentPicture = 0;
    short mintPictureCount = 1;
    QString mstrPicDate;  // the shown picture's date as ISO text

    // ---- Its attachment -------------------------------------------------------------------
    // The working file of this add or modify; "" for none.
    const QString& WriteUp_File() const noexcept { return m_writeUpFile; }
    void Set_WriteUp_File(const QString& file);
    // The stored attachment's file name.
    const QString& WriteUp_Source_File() const noexcept { return m_writeUpSourceFile; }
    void Set_WriteUp_Source_File(const QString& name);
    // 0 a word-processor document, 1 a text file, -1 none.
    short WriteUp_Doc_Type() const noexcept { return m_writeUpDocType; }
    void Set_WriteUp_Doc_Type(short type);
    // The page has a stored attachment.
    bool Has_WriteUp() const noexcept { return m_hasWriteUp; }
    void Set_Has_WriteUp(bool present);

    // ---- Dirty state ---------------------------------------------------------------------
    bool mblnImageReplaced = false;    // a whole new image was loaded, or the page is new
    bool mblnPicturesChanged = false;  // pictures were inserted, deleted or edited in the TIFF
    bool mblnWriteUpChanged = false;   // the attachment was edited
    bool mblnNoPictureYet = false;     // a new page whose first picture is still to come
    bool mblnInserting = false;        // a picture source is putting pictures in
    bool mblnAppend = false;           // the pending insertion appends after the last picture

    // Forgets the dirty state (after a save, a cancel or showing another page).
    void Clear_Changes();
    // Forgets the shown page's pictures.
    void Clear_Pictures();

    // ---- The transaction -----------------------------------------------------------------
    // Begins the page's transaction on `album` unless the page has one open. Engine failures, and
    // a transaction of someone else pending there, reach the caller.
    void Begin(dao::Database& album, std::function<void()> beforeCommit = {});
    Outcome Commit();
    void Rollback() noexcept;
    bool In_Transaction() const noexcept;

private:
    QString m_key;
    QString m_writeUpFile;
    QString m_writeUpSourceFile;
    short m_writeUpDocType = 0;
    bool m_hasWriteUp = false;
    std::optional<PageTransaction> m_transaction;
};
