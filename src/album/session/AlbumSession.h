#pragma once

// `AlbumSession`: one open album, without widgets. The album manager's open makes it once the
// file is open and its passwords are answered, and hands it to the album window, which owns it
// from then on; closing the session (or its destructor) rolls back an unsaved page, closes the
// page list and the album file.
//
// The album's database is the shared `gdbAlbum`, which the other windows read, and the session
// keeps `gstrAlbumName`, the rights (`gblnAlbumReadAllowed`, `gblnAlbumWriteAllowed`) and the
// album's settings mirrors current while it is open.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QSet>
#include <QString>

#include "album/session/Outcome.h"
#include "album/session/PageEdit.h"
#include "album/session/PageSearch.h"
#include "platform/database/Dao.h"

// The page list of the album window: its query and order, the open rows and the shown page.
struct PageList {
    PageQuery mstrQuery;  // the last query that found pages, with the pages added since
    QString mstrOrderBy;
    std::optional<dao::Recordset> mrsPages;
    QByteArray mvarBookmark;  // empty until a page is shown

    bool Is_Open() const noexcept { return mrsPages.has_value(); }
    // Opens the rows of `query` in the current order (closing the rows open before).
    void Open(dao::Database& album, const PageQuery& query);
    void Close() noexcept;
    // The key of the current row; "" off the rows.
    QString Current_Key() const;
};

class AlbumSession {
public:
    struct Rights {
        bool view = true;
        bool modify = true;
    };

    // Takes over the album open in `album` (the program passes `gdbAlbum`).
    AlbumSession(const QString& name, dao::Database& album, Rights rights);
    ~AlbumSession();
    AlbumSession(const AlbumSession&) = delete;
    AlbumSession& operator=(const AlbumSession&) = delete;

    const QString& Name() const noexcept { return m_name; }
    dao::Database& Database() noexcept { return m_album; }
    bool Is_Open() const noexcept { return m_album.IsOpen(); }
    const Rights& Rights_Granted() const noexcept { return m_rights; }
    void Set_Rights(Rights rights);

    // Resets the album's settings mirrors and fills them from this album; false when the table
    // could not be read whole.
    bool Load_Settings();

    PageList& Pages() noexcept { return m_pages; }
    PageEdit& Page() noexcept { return m_page; }

    // Begins the page's transaction on the album, with the commit seam below. Throws when a
    // transaction of another window is pending: the page does not join it.
    void Begin_Page_Edit();

    // Rolls back an unsaved page, closes the page list and the album. Runs once; never throws.
    void Close() noexcept;

    // ---- Seams for tests -----------------------------------------------------------------
    // A named step of the album's open or close that is to fail ("" none).
    void Fail_Step(const QString& step) { m_failStep = step; }
    // Throws when a test asked the step to fail.
    void Check_Step(const char* step) const;
    // Runs just before each page commit; a test makes the commit fail with it.
    void Before_Commit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

private:
    QString m_name;
    dao::Database& m_album;
    Rights m_rights;
    PageList m_pages;
    PageEdit m_page;
    QString m_failStep;
    std::function<void()> m_beforeCommit;
    bool m_closed = false;
};
