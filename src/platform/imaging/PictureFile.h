#pragma once

// Reading picture files: a page TIFF through libtiff (every photometric, bit depth and compression
// libtiff decodes), or the one picture of a BMP, JPEG, GIF or PNG file.

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "platform/imaging/AnnotationMarks.h"

struct tiff;

namespace imaging {

// The imaging file types, numbered as the program's file-type codes.
enum class FileType : int { Unknown = 0, Tiff = 1, Awd = 2, Bmp = 3, Jpeg = 6, Gif = 8, Png = 9 };

// The type of a file by its first bytes (AWD, a compound document, also by its extension).
FileType fileTypeOf(const QString& path);

struct PageInfo {
    QSize size;            // stored pixels
    QSizeF dpi;            // dots per inch; 0 when the file gives none
    int bitsPerSample = 8;
    int samplesPerPixel = 3;
    int photometric = 2;   // TIFF photometric code
    int compression = 1;   // TIFF compression code (7 = JPEG)
    int orientation = 1;   // TIFF orientation 1 to 8
    bool tiled = false;

    bool bilevel() const { return bitsPerSample == 1 && samplesPerPixel == 1; }
    // The size as shown, orientation applied.
    QSize shownSize() const { return orientation >= 5 ? size.transposed() : size; }
};

// A page TIFF open for reading. Owns the libtiff handle; movable, not copyable; pages count from 1.
// Every failure throws ImageError naming the file and page.
class TiffDocument {
public:
    explicit TiffDocument(const QString& path);
    TiffDocument(TiffDocument&&) noexcept;
    TiffDocument& operator=(TiffDocument&&) noexcept;
    ~TiffDocument();

    QString path() const;
    int pageCount() const;
    PageInfo pageInfo(int page) const;
    // The picture at `scale` of its full size or a little more, never less; the caller scales the
    // rest. JPEG pages decode at a reduced DCT scale, others strip by strip into the reduced
    // picture; 1 gives full resolution.
    QImage readPage(int page, double scale = 1.0) const;
    // The full-size pixels of `area` alone where the page allows it (a JPEG page in one strip,
    // stored upright), `area` becoming the part's place (a few columns wider); else a null image.
    // Damage below the area goes unseen.
    QImage readPagePart(int page, QRect& area) const;
    // Checks what reading a page relies on without decoding it: its size, that its data lies in
    // the file, and that each JPEG stream is no larger than the strip or tile it fills.
    void checkPage(int page) const;
    MarkList marks(int page) const;
    QByteArray rawMarks(int page) const;
    // The JPEG tables the page's strips share (a tables-only stream), or empty.
    QByteArray jpegTables(int page) const;
    // Compressed bytes of each strip or tile as stored.
    QList<QByteArray> rawData(int page) const;

    // The handle positioned at a page, for the writer's raw copy.
    tiff* handleAt(int page) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Any picture file: a TIFF's pages, or one picture. AWD and unknown files are refused on opening.
// Owns what it read; movable, not copyable.
class PictureFile {
public:
    explicit PictureFile(const QString& path);
    PictureFile(PictureFile&&) noexcept;
    PictureFile& operator=(PictureFile&&) noexcept;
    ~PictureFile();

    QString path() const;
    FileType type() const;
    int pageCount() const;
    PageInfo pageInfo(int page) const;
    QImage readPage(int page, double scale = 1.0) const;
    QImage readPagePart(int page, QRect& area) const;  // as TiffDocument's; null for other files
    MarkList marks(int page) const;

    const TiffDocument* tiff() const;        // null for a single-picture file
    const QByteArray& jpegData() const;      // the file's bytes for a JPEG file, else empty

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Turns the picture as stored into the picture as shown.
QImage applyOrientation(const QImage& image, int orientation);

}  // namespace imaging
