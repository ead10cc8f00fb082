#pragma once

// The album window's Options menu: how pictures are stored, the kind of a new page attachment,
// the album's date format, the order of the page list and the thumbnails' colours and size.
// Each command writes its one property row into the open album (`album`, the session's), sets it
// in the album's settings (`settings`, the session's; the attachment kind and the date format
// are shared mirrors) and moves the tick among the window's menu items (`items`; the date
// formats, which share one name, among the children of `frm`).

#include <functional>
#include <optional>

#include <QColor>
#include <QDateTime>
#include <QString>

#include "album/pictures/AlbumMenuActions.h"
#include "core/AlbumProperties.h"

class QWidget;

namespace dao {
class Database;
}

namespace imaging {
class ImageAdmin;
class ThumbnailStrip;
}

// mnuSaveAll (0), mnuSaveTiffOnly (1), mnuAskMe (2); the page save asks Ask_Save_Original
// (PageRecords.h) with this option.
void Choose_Save_Option(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, short option);
// mnuWriteDoc (0), mnuWriteText (1); then the attachment buttons follow the new kind.
void Choose_Write_Up_Format(const AlbumMenuActions& items, dao::Database& album, short format,
                            const std::function<void()>& setAttachmentButtons);
// mnuPrintPixel (0), mnuPrintInch (1), mnuPrintFit (2).
void Choose_Print_Format(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, short format);
// mnuPrintWithAnno: switches whether prints carry annotations; the item is ticked when they do.
void Switch_Print_Annotation(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                             imaging::ImageAdmin& admin);
// mnuOrderBYCd (0), mnuOrderByName (1), mnuOrderByDate (2). The page list on screen keeps its
// order until the page query runs again.
void Choose_Order_By(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, qint32 order);

// mnuDateFormatVal(index), 1..5: sets the album format and its width, stores it and ticks it.
// False, changing nothing, for an index without an item.
bool Choose_Album_Date_Format(QWidget* frm, dao::Database& album, int index);
// The page date label's width after a format change: the format's width, or less so that the
// label keeps on its right the margin Label_Title keeps on its left. Twips.
double Album_Date_Label_Width(short dateWidth, double frameWidth, double labelLeft, double titleLeft);
// A date label's caption in the album format; an empty (or one-character) caption stays.
QString Reformat_Date_Caption(const QString& caption, const QDateTime& date);
// A date as a picture's date text holds it: stored (ISO) or in one of the five formats, the
// given one tried first. Invalid when it is none of them.
QDateTime Read_Album_Date(const QString& text, const QString& formatFirst);

// The main window's colour dialog: title and starting colour; nullopt for Cancel.
using ColorChooser = std::function<std::optional<QColor>(const QString& title, const QColor& initial)>;

enum class ThumbColor { Background, Caption };
// mnuThumbBgcolor, mnuThumbCaptionColor. Any colour chosen, black too, goes to the settings, the
// thumbnails and the album; Cancel changes nothing. True when a colour was taken.
bool Choose_Thumb_Color(ThumbColor which, dao::Database& album, AlbumProperties& settings, const ColorChooser& choose,
                        imaging::ThumbnailStrip* thumbs);

// mnuThumbSize: the thumbnail-size dialog on the thumbnails' size; OK gives it to the
// thumbnails, the settings and the album unlimited (the next layout keeps it within 50..500).
// True when a size was taken.
bool Choose_Thumb_Size(QWidget* parent, dao::Database& album, AlbumProperties& settings,
                       imaging::ThumbnailStrip* thumbs);
