#pragma once

// `PageEdit`: the model of the page the album window shows or edits, without widgets. It owns
// the page key (which every reader asks here), the page's temp
// TIFF, the per-picture table, the attachment state, the dirty state and the page's transaction,
// and saves the page in one call. One lives in each AlbumSession; the album window and the
// picture sources change it through its setters; it answers whether the page has unsaved
// changes (isModified) and tells when a save is stored (saved).

#include <functional>
#include <optional>

#include <QDateTime>
#include <QObject>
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

class PageEdit : public QObject {
    Q_OBJECT
public:
    PageEdit() = default;
    PageEdit(const PageEdit&) = delete;
    PageEdit& operator=(const PageEdit&) = delete;

    // ---- The page ------------------------------------------------------------------------
    // The shown page's key: "" for none.
    const QString& Key() const noexcept { return m_key; }
    void Set_Key(const QString& key);
    // The page whose image is on show (`mstrLoadedPageCd`); a failed save or a cancelled add
    // returns to it.
    const QString& Loaded_Page_Cd() const noexcept { return mstrLoadedPageCd; }
    void Set_Loaded_Page_Cd(const QString& key) { mstrLoadedPageCd = key; }
    const QDateTime& Page_Date() const noexcept { return mdtPageDate; }
    void Set_Page_Date(const QDateTime& date) { mdtPageDate = date; }
    // The page's image could not be copied out of the album: nothing of it is on show.
    bool Image_Missing() const noexcept { return mblnImageMissing; }
    void Set_Image_Missing(bool missing) { mblnImageMissing = missing; }

    // ---- Its pictures --------------------------------------------------------------------
    const QString& Temp_Dir() const noexcept { return mstrTempDir; }
    void Set_Temp_Dir(const QString& dir) { mstrTempDir = dir; }
    // The page TIFF being shown and edited (`mstrTempTiffFile`).
    const QString& Temp_Tiff_File() const noexcept { return mstrTempTiffFile; }
    void Set_Temp_Tiff_File(const QString& file) { mstrTempTiffFile = file; }
    // The per-picture table (`mstrPageDetails`).
    PageDetails& Details() noexcept { return mstrPageDetails; }
    const PageDetails& Details() const noexcept { return mstrPageDetails; }
    short Current_Picture() const noexcept { return mintCurrentPicture; }
    void Set_Current_Picture(short picture) { mintCurrentPicture = picture; }
    short Picture_Count() const noexcept { return mintPictureCount; }
    void Set_Picture_Count(short count) { mintPictureCount = count; }
    // The shown picture's date as ISO text (`mstrPicDate`).
    const QString& Pic_Date() const noexcept { return mstrPicDate; }
    void Set_Pic_Date(const QString& date) { mstrPicDate = date; }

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
    // What a save writes: the three facts below, and the edits the picture view still holds.
    // A whole new image was loaded, or the page is new (`mblnImageReplaced`).
    bool Image_Replaced() const noexcept { return mblnImageReplaced; }
    void Set_Image_Replaced(bool replaced) { mblnImageReplaced = replaced; }
    // Pictures were inserted, deleted or edited in the temp TIFF (`mblnPicturesChanged`).
    bool Pictures_Changed() const noexcept { return mblnPicturesChanged; }
    void Set_Pictures_Changed(bool changed) { mblnPicturesChanged = changed; }
    // The attachment was edited (`mblnWriteUpChanged`).
    bool WriteUp_Changed() const noexcept { return mblnWriteUpChanged; }
    void Set_WriteUp_Changed(bool changed) { mblnWriteUpChanged = changed; }
    // The picture view holds edits not yet in the temp TIFF: asked of the view through `edited`,
    // which the view's owner sets (and clears before it goes).
    bool View_Edited() const { return m_viewEdited && m_viewEdited(); }
    void Set_View_Edits(std::function<bool()> edited) { m_viewEdited = std::move(edited); }
    // A new page whose first picture is still to come (`mblnNoPictureYet`).
    bool No_Picture_Yet() const noexcept { return mblnNoPictureYet; }
    void Set_No_Picture_Yet(bool none) { mblnNoPictureYet = none; }
    // A picture source is putting pictures in (`mblnInserting`).
    bool Inserting() const noexcept { return mblnInserting; }
    void Set_Inserting(bool inserting) { mblnInserting = inserting; }
    // The pending insertion appends after the last picture (`mblnAppend`).
    bool Append() const noexcept { return mblnAppend; }
    void Set_Append(bool append) { mblnAppend = append; }
    // The page's image differs from the album's: replaced, its pictures changed, or edits in the view.
    bool Image_Modified() const { return mblnImageReplaced || mblnPicturesChanged || View_Edited(); }
    // The page has unsaved changes: its image, or its attachment, since the page was shown. The
    // one answer to that question.
    bool isModified() const { return Image_Modified() || mblnWriteUpChanged; }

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

    // ---- Saving --------------------------------------------------------------------------
    // Runs `write` inside the page's transaction and commits. Asks nothing and shows nothing:
    // the caller asks its questions before and tells the outcome after. A failed write or commit
    // leaves everything rolled back and nothing pending; without a pending transaction nothing is
    // written. Exceptions of `write` reach the caller. Tells saved() after the commit.
    Outcome save(const std::function<Outcome()>& write);

signals:
    // Another page is on show or being added; "" for none.
    void keyChanged(const QString& key);
    // The page was written and committed.
    void saved(const QString& key);

private:

    QString mstrLoadedPageCd;
    QDateTime mdtPageDate;
    bool mblnImageMissing = false;
    QString mstrTempDir;
    QString mstrTempTiffFile;
    PageDetails mstrPageDetails;
    short mintCurrentPicture = 0;
    short mintPictureCount = 1;
    QString mstrPicDate;
    bool mblnImageReplaced = false;
    bool mblnPicturesChanged = false;
    bool mblnWriteUpChanged = false;
    bool mblnNoPictureYet = false;
    bool mblnInserting = false;
    bool mblnAppend = false;
    QString m_key;
    QString m_writeUpFile;
    QString m_writeUpSourceFile;
    short m_writeUpDocType = 0;
    bool m_hasWriteUp = false;
    std::function<bool()> m_viewEdited;
    std::optional<PageTransaction> m_transaction;
};
