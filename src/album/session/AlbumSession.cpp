#include "album/session/AlbumSession.h"

#include <stdexcept>

#include "core/Properties.h"
#include "core/moduleConstants.h"

// ---- The page list -----------------------------------------------------------------------

void PageList::Open(dao::Database& album, const PageQuery& query)
{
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
    if (!mrsPages || mrsPages->EOF() || mrsPages->BOF())
        return {};
    const QVariant v = mrsPages->Field(QStringLiteral("cd"));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// ---- The session -------------------------------------------------------------------------

AlbumSession::AlbumSession(const QString& name, dao::Database& album, Rights rights)
    : m_name(name), m_album(album)
{
    gstrAlbumName = name;
    Set_Rights(rights);
}

AlbumSession::~AlbumSession()
{
    Close();
}

void AlbumSession::Set_Rights(Rights rights)
{
    m_rights = rights;
    gblnAlbumReadAllowed = rights.view;
    gblnAlbumWriteAllowed = rights.modify;
}

bool AlbumSession::Load_Settings()
{
    return Load_Album_Properties(m_album);
}

void AlbumSession::Begin_Page_Edit()
{
    m_page.Begin(m_album, [this] {
        if (m_beforeCommit)
            m_beforeCommit();
    });
}

void AlbumSession::Close() noexcept
{
    if (m_closed)
        return;
    m_closed = true;
    m_page.Rollback();
    m_pages.Close();
    m_album.Close();
    if (gstrAlbumName == m_name)
        gstrAlbumName.clear();
}

void AlbumSession::Check_Step(const char* step) const
{
    if (!m_failStep.isEmpty() && m_failStep == QLatin1String(step))
        throw std::runtime_error(step);
}
