#pragma once

// The one writer of the open album's shared names `gstrAlbumName`, `gblnAlbumReadAllowed` and
// `gblnAlbumWriteAllowed` (moduleConstants.h), which everyone else sees read-only. The album's
// AlbumSession publishes through it: its name and rights while it is open, "" once closed.

#include <QString>

void Publish_Open_Album(const QString& name, bool readAllowed, bool writeAllowed);
