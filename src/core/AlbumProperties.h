#pragma once

// `AlbumProperties`: the settings an album keeps in its own `application_property` rows and the
// main database does not (core/Properties.h loads and stores them). The open album's belong to
// its AlbumSession; the album manager reads them into one of its own for an album it lists.
// Everything is zero until loaded: a load starts from the defaults of a new album.

#include <QString>

struct AlbumProperties {
    // The album window
    short saveOption = 0;  // Save_Option: 0 save all, 1 the page TIFF only, 2 ask
    qint32 orderBy = 0;    // Order_By: the page list's order
    qint32 layout = 0;
    qint32 lineMoverXcord = 0, lineMoverHYcord = 0;  // the splitters (twips)
    QString showPage, showDetails, showToolbar2, showThumb;  // "true" / "false"
    short printFormat = 0;
    QString printAnnotation;  // "true" / "false"
    QString albumTitle;

    // Thumbnails
    float thumbAspectRatio = 0.0f;
    QString thumbAspectRatioName;
    short thumbHeightPixel = 0, thumbWidthPixel = 0;
    qint32 thumbBgcolor = 0, thumbCaptionColor = 0;  // OLE colours

    // The counters in the names of new attachments and scans, and the scans' file type
    qint32 numberOfWriteUps = 0, numberOfScans = 0;
    short scanFileType = 0;

    // Security: the passwords as stored, and whether viewing and modifying ask for theirs
    QString albumOwnerPWD, albumReadPWD, albumWritePWD;
    bool albumRequiresReadPWD = false, albumRequiresWritePWD = false;
};
