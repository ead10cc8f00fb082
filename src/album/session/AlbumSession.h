#pragma once

// `AlbumSession`: one open album, without widgets. The album manager's open makes it once the
// file is open and its passwords are answered, and hands it to the album window, which owns it
// from then on; closing the session (or its destructor) rolls back an unsaved page, closes the
// page list and the album file.
//
// The session owns the album's database, its rights, its settings (`AlbumProperties`) and the
// album window's record mode. It alone writes their shared names, `gstrAlbumName`,
// `gblnAlbumReadAllowed`, `gblnAlbumWriteAllowed` and `gintDB_Mode` (the record mode the main
// window reads; the address book writes it too); every other reader only reads them.

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QSet>
#include <QString>

#include "album/session/Outcome.h"
#include "album/session/PageEdit.h"
#include "album/session/PageSearch.h"
#include "core/AlbumProperties.h"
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

    // Points at which a test makes the album's open, close or page commit fail; each may throw.
    // The program passes none.
    struct Faults {
        std::function<void(const char* step)> step;  // each named step of the window's open and close, and its read-ahead
        std::function<void()> beforeCommit;          // just before each page commit
    };

    // Takes over the album open in `album`.
    AlbumSession(const QString& name, dao::Database album, Rights rights, Faults faults = {});
    ~AlbumSession();
    AlbumSession(const AlbumSession&) = delete;
    AlbumSession& operator=(const AlbumSession&) = delete;

    const QString& Name() const noexcept { return m_name; }
    dao::Database& Database() noexcept { return m_album; }
    bool Is_Open() const noexcept { return m_album.IsOpen(); }
    const Rights& Rights_Granted() const noexcept { return m_rights; }
    void Set_Rights(Rights rights);

    // The album window's record mode (`dbmode`: 0 adding, 1 modifying, 4 browsing, 5 searching).
    short Mode() const noexcept { return m_mode; }
    void Set_Mode(short mode);

    // Resets the album's settings (and the shared mirrors an album also sets) and fills them
    // from this album; false when the table could not be read whole.
    bool Load_Settings();
    // The album's own settings; a command that stores one sets it here.
    AlbumProperties& Settings() noexcept { return m_settings; }
    const AlbumProperties& Settings() const noexcept { return m_settings; }

    PageList& Pages() noexcept { return m_pages; }
    PageEdit& Page() noexcept { return m_page; }

    // Begins the page's transaction on the album, with the commit seam below. Throws when a
    // transaction of another window is pending: the page does not join it.
    void Begin_Page_Edit();

    // Rolls back an unsaved page, closes the page list and the album. Runs once; never throws.
    void Close() noexcept;

    // The window's open or close reaches the named step; an injected fault may throw here.
    void Reach_Step(const char* step) const;

private:
    // Writes the shared names of the open album, the record mode too when `withMode`, and
    // clears the name once closed: the one place that writes them.
    void Publish(bool withMode) const;

    QString m_name;
    dao::Database m_album;
    Rights m_rights;
    AlbumProperties m_settings;
    short m_mode = 4;  // browsing
    PageList m_pages;
    PageEdit m_page;
    Faults m_faults;
    bool m_closed = false;
};
