#pragma once

// Writes a page TIFF as a new file beside its target and swaps it in only when it is complete,
// so a failure never leaves a half-written page TIFF. Pages taken from a TIFF are copied as
// stored (compressed data and tags), never decoded and encoded again.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/imaging/AnnotationMarks.h"

struct tiff;

namespace imaging {

class PictureFile;
class TiffDocument;

// How pixels that must be encoded are stored: Auto picks G4 for bilevel pictures and lossless
// Deflate for the rest; Jpeg stores an edited photo as JPEG again.
enum class Encoding { Auto, Jpeg };

// Collects the pages of a new file, then writes them in commit(). The sources must stay open
// until commit() returns. Movable, not copyable; the partial file never outlives the writer.
class PageTiffWriter {
public:
    explicit PageTiffWriter(const QString& target);
    ~PageTiffWriter();
    PageTiffWriter(const PageTiffWriter&) = delete;
    PageTiffWriter& operator=(const PageTiffWriter&) = delete;

    // A page of a TIFF as stored; `marks`, when given, replaces the page's annotation marks, and
    // `orientation` (1 to 8), when given, its Orientation tag: a turn that keeps the data as it is.
    void copyPage(const TiffDocument& source, int page, std::optional<MarkList> marks = std::nullopt,
                  std::optional<int> orientation = std::nullopt);
    // A page of any picture file: a TIFF page as stored; a baseline JPEG's compressed data
    // unchanged (a progressive one rewritten as baseline, coefficients unchanged); other
    // pictures encoded losslessly.
    void addPage(const PictureFile& source, int page);
    // Pixels to encode; the picture's dots per metre give the resolution (72 dpi when unset).
    void addImage(const QImage& image, const MarkList& marks = {}, Encoding encoding = Encoding::Auto);

    // A complete JPEG stream that a TIFF page holds as it is (jpeg::tiffHoldsAsIs), stored unchanged
    // and shown upright (an EXIF orientation inside it is not taken as the page's).
    void addJpegStream(const QByteArray& stream, const MarkList& marks, double xDpi, double yDpi);

    int pageCount() const { return int(m_pages.size()); }
    // Writes every page into a new file and renames it over the target. Throws ImageError;
    // the target is then unchanged.
    void commit();

private:
    using PageWrite = std::function<void(tiff* out, int index, int total)>;
    QString m_target;
    QString m_partial;
    std::vector<PageWrite> m_pages;
    qint64 m_estimatedBytes = 0;
    std::shared_ptr<QByteArray> m_copyBuffer = std::make_shared<QByteArray>();  // strips being copied, in commit()
};

}  // namespace imaging
