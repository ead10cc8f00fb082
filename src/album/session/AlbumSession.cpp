/*
 * Ties the life of an open album to the shared names that describe it. Construction and each
 * change of rights or mode go through `Publish`, so the shared values follow the session's own.
 * `Close` ends the page's transaction, then the page list, then the album, and publishes last.
 */
#include "album/session/AlbumSession.h"

#include "core/OpenAlbum.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"

// ---- The page list -----------------------------------------------------------------------

void PageList::Open(dao::Database& album, const PageQuery& query)
{
    // Closed first, so that a query that throws leaves no list open rather than the old rows.
    Close();
    mrsPages = Open_Page_List(album, query, mstrOrderBy);
}

void PageList::Close() noexcept
{
    if (mrsPages)
        mrsPages->Close();
    mrsPages.reset();
}

QString PageList::Current_Key() const
{
    // A field can be read only on a current row, so an empty list or a position past either end
    // answers "".
    if (!mrsPages || mrsPages->EOF() || mrsPages->BOF())
        return {};
    const QVariant v = mrsPages->Field(QStringLiteral("cd"));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// ---- The session -------------------------------------------------------------------------

AlbumSession::AlbumSession(const QString& name, dao::Database album, Rights rights, Faults faults)
    : m_name(name), m_album(std::move(album)), m_rights(rights), m_faults(std::move(faults))
{
    Publish(false);
}

AlbumSession::~AlbumSession()
{
    Close();
}

void AlbumSession::Set_Rights(Rights rights)
{
    m_rights = rights;
    Publish(false);
}

void AlbumSession::Set_Mode(short mode)
{
    m_mode = mode;
    Publish(true);
}

void AlbumSession::Publish(bool withMode) const
{
    if (withMode)
        gintDB_Mode = m_mode;
    if (!m_closed)
        Publish_Open_Album(m_name, m_rights.view, m_rights.modify);
    else if (gstrAlbumName == m_name)
        Publish_Open_Album({}, gblnAlbumReadAllowed, gblnAlbumWriteAllowed);
}

bool AlbumSession::Load_Settings()
{
    return Load_Album_Properties(m_album, m_settings);
}

void AlbumSession::Begin_Page_Edit()
{
    m_page.Begin(m_album, [this] {
        if (m_faults.beforeCommit)
            m_faults.beforeCommit();
    });
}

void AlbumSession::Close() noexcept
{
    if (m_closed)
        return;
    // Set before the work, so that `Publish` below takes its closed branch and the destructor's
    // later call returns at once.
    m_closed = true;
    m_page.Rollback();
    m_pages.Close();
    m_album.Close();
    Publish(false);
}

void AlbumSession::Reach_Step(const char* step) const
{
    if (m_faults.step)
        m_faults.step(step);
}
