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
    qint32 lineMoverXcord = 0;   // the splitters (twips)
    qint32 lineMoverHYcord = 0;
    QString showPage;  // "true" / "false"
    QString showDetails;
    QString showToolbar2;
    QString showThumb;
    short printFormat = 0;
    QString printAnnotation;  // "true" / "false"
    QString albumTitle;

    // Thumbnails
    float thumbAspectRatio = 0.0f;
    QString thumbAspectRatioName;
    short thumbHeightPixel = 0;
    short thumbWidthPixel = 0;
    qint32 thumbBgcolor = 0;  // OLE colours
    qint32 thumbCaptionColor = 0;

    // Counters of the names given to new attachments and scans, and the scan file type
    qint32 numberOfWriteUps = 0;
    qint32 numberOfScans = 0;
    short scanFileType = 0;

    // Security: the stored passwords (as Properties stores them) and whether they are asked
    QString albumOwnerPWD;
    QString albumReadPWD;
    QString albumWritePWD;
    bool albumRequiresReadPWD = false;
    bool albumRequiresWritePWD = false;
};
