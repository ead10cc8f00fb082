#pragma once

// Page operations on a page TIFF file. Each writes a new file and swaps it in only when it is
// complete (PageTiffWriter); pages it does not touch are copied as stored. Pictures count from 1.
// Every failure throws ImageError and leaves the file as it was.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/imaging/AnnotationMarks.h"
#include "platform/imaging/PageTiffWriter.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/PictureTurn.h"

namespace imaging {

// Number of pictures in any picture file (1 for a single-picture file).
int pageCountOf(const QString& path);

// Puts `count` pictures of `source`, from picture `firstSource` on, before picture `before` of
// `target`; `before` = its picture count + 1 appends. A missing target is created.
void insertPages(const QString& target, const QString& source, int firstSource, int count, int before);
void appendPages(const QString& target, const QString& source, int firstSource, int count);
// Removes `count` pictures from `first` on; at least one picture must remain.
void deletePages(const QString& target, int first, int count);
// Moves picture `from` so that it becomes picture `to`.
void movePage(const QString& target, int from, int to);
// Replaces picture `page` by edited pixels, encoded again (that page alone).
void replacePage(const QString& target, int page, const QImage& image, const MarkList& marks,
                 Encoding encoding = Encoding::Auto);
// Replaces the marks of picture `page`; its picture data stays as stored.
void setPageMarks(const QString& target, int page, const MarkList& marks);
// How a turn was stored. None re-encodes: JPEG data is kept, other pictures are stored losslessly.
enum class TurnStored {
    Blocks,  // JPEG blocks moved, no second encoding
    Tag,     // JPEG data kept as it is, the turn recorded in the Orientation tag
    Pixels,  // pixels turned and stored losslessly
};

// The page's JPEG data as one complete stream (shared tables put in), or empty when it is not
// kept that way (not JPEG, tiles, several strips).
QByteArray storedJpegStream(const TiffDocument& doc, int page);
// The blocks of `stream` moved by `turn` where that is exact and a TIFF page holds the result.
// Never throws: data that cannot be turned gives no turned stream. Safe on any thread.
PreparedTurn prepareTurn(const QByteArray& stream, PictureTurn turn) noexcept;

// Adds picture `page` of `source` to `writer` turned by `turn` (from the picture as shown) with
// `marks`: a JPEG page moves its blocks where that is exact (`prepared` used when it was made
// from the same data and turn), else keeps its data and records the turn in its Orientation
// tag; another picture turns its pixels, stored without loss.
TurnStored addTurnedPage(PageTiffWriter& writer, const TiffDocument& source, int page, PictureTurn turn,
                         const MarkList& marks, const PreparedTurn* prepared = nullptr);
// Turns picture `page` of a page TIFF and gives it `marks` (as addTurnedPage).
TurnStored turnPage(const QString& target, int page, PictureTurn turn, const MarkList& marks,
                    const PreparedTurn* prepared = nullptr);
// Turns a JPEG file (not a page TIFF) by moving its blocks where that is exact; false, the file
// unchanged, where it is not. `turn` is from the picture as shown.
bool turnJpegFile(const PictureFile& file, PictureTurn turn);
// A new page TIFF of one picture.
void writeSinglePage(const QString& target, const QImage& image, const MarkList& marks = {});

// Writes one picture as a BMP, JPEG or PNG file (replacing `path` only when complete).
void savePicture(const QImage& image, const QString& path, FileType type);
// Writes picture `page` of a file as BMP, JPEG or PNG. A JPEG page kept as one complete stream
// is written out byte for byte, without a second encoding.
void exportPage(const PictureFile& file, int page, const QString& path, FileType type);

}  // namespace imaging
