/*
 * Edits page TIFFs and saves or exports single pictures. A page edit opens the target, checks the
 * page numbers, then feeds a PageTiffWriter the complete new sequence of pages, copied or new, and
 * calls commit() last, so an exception on the way skips the commit. Turns and exports first try to
 * reuse the stored JPEG stream and fall back to an orientation tag or to encoding the pixels. Page
 * numbers start at 1 throughout.
 */
#include "platform/imaging/PageOperations.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/JpegCodec.h"

namespace imaging {

using Kind = ImageError::Kind;

namespace {

// Applies where pixels are encoded anew; streams copied as stored bypass it.
constexpr int kExportJpegQuality = 90;

// In a file of 5 pages, 2 pages from 4 pass (4 + 2 - 1 is 5) and 3 pages from 4 do not.
void checkRange(int first, int count, int pages, const QString& file)
{
    if (count < 1 || first < 1 || first + count - 1 > pages)
        throw ImageError(Kind::BadArgument,
                         QStringLiteral("Pictures %1 to %2 are not in the file").arg(first).arg(first + count - 1), file);
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a throw before that
// leaves the old file as it was.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A failed flush must be seen here: commit() would still put what reached the disk in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw ImageError(Kind::WriteFailed, QStringLiteral("The file could not be written: ") + file.errorString(), path);
}

}  // namespace

int pageCountOf(const QString& path) { return PictureFile(path).pageCount(); }

// `before` is the place the first new page takes, and the page count plus 1 appends. Inserting 2
// pages before page 2 of 3 gives old 1, the two new ones, then old 2 and 3.
void insertPages(const QString& target, const QString& source, int firstSource, int count, int before)
{
    const PictureFile from(source);
    checkRange(firstSource, count, from.pageCount(), source);
    // A page is kept as stored, without decoding it: one the reader would refuse is refused now,
    // in the reader's words, rather than stored where no display can show it.
    for (int i = 0; i < count; ++i)
        from.readPage(firstSource + i);
    PageTiffWriter writer(target);
    if (!QFileInfo::exists(target)) {
        // A file yet to be created has no pages, so 1 is the one possible place.
        if (before != 1)
            throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(before), target);
        for (int i = 0; i < count; ++i)
            writer.addPage(from, firstSource + i);
        writer.commit();
        return;
    }
    const TiffDocument into(target);
    const int pages = into.pageCount();
    if (before < 1 || before > pages + 1)
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture %1 in the file").arg(before), target);
    for (int p = 1; p < before; ++p)
        writer.copyPage(into, p);
    for (int i = 0; i < count; ++i)
        writer.addPage(from, firstSource + i);
    for (int p = before; p <= pages; ++p)
        writer.copyPage(into, p);
    writer.commit();
}

// A target of 3 pages gives place 4, and a missing one gives 1, which insertPages requires for a
// new file.
void appendPages(const QString& target, const QString& source, int firstSource, int count)
{
    const int before = QFileInfo::exists(target) ? TiffDocument(target).pageCount() + 1 : 1;
    insertPages(target, source, firstSource, count, before);
}

void deletePages(const QString& target, int first, int count)
{
    const TiffDocument doc(target);
    checkRange(first, count, doc.pageCount(), target);
    // The range is already known to lie inside the file, so a count this large means the whole of
    // it.
    if (count >= doc.pageCount())
        throw ImageError(Kind::BadArgument, QStringLiteral("A page TIFF needs at least one picture"), target);
    PageTiffWriter writer(target);
    // Deleting 2 pages from page 2 of 5 copies 1, 4 and 5.
    for (int p = 1; p <= doc.pageCount(); ++p)
        if (p < first || p >= first + count)
            writer.copyPage(doc, p);
    writer.commit();
}

// `to` is the page's place in the finished file. Moving 2 to 4 among 5 pages leaves 1, 3, 4, 5,
// and inserting at index 3 gives 1, 3, 4, 2, 5. Equal places return without rewriting the file.
void movePage(const QString& target, int from, int to)
{
    const TiffDocument doc(target);
    const int pages = doc.pageCount();
    checkRange(from, 1, pages, target);
    checkRange(to, 1, pages, target);
    if (from == to)
        return;
    QList<int> order;
    for (int p = 1; p <= pages; ++p)
        if (p != from)
            order.append(p);
    order.insert(to - 1, from);
    PageTiffWriter writer(target);
    for (int p : order)
        writer.copyPage(doc, p);
    writer.commit();
}

// The new page takes its marks from `marks`; those of the page it replaces are not carried over.
void replacePage(const QString& target, int page, const QImage& image, const MarkList& marks, Encoding encoding)
{
    const TiffDocument doc(target);
    checkRange(page, 1, doc.pageCount(), target);
    PageTiffWriter writer(target);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        if (p == page)
            writer.addImage(image, marks, encoding);
        else
            writer.copyPage(doc, p);
    }
    writer.commit();
}

void setPageMarks(const QString& target, int page, const MarkList& marks)
{
    const TiffDocument doc(target);
    checkRange(page, 1, doc.pageCount(), target);
    PageTiffWriter writer(target);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        // The page goes through copyPage rather than readPage and addImage, so changing marks does
        // not encode the picture again.
        if (p == page)
            writer.copyPage(doc, p, marks);
        else
            writer.copyPage(doc, p);
    }
    writer.commit();
}

// Gives one self-contained stream for a page stored as JPEG in a single strip, and an empty array
// otherwise, which callers take as "no block turn possible".
QByteArray storedJpegStream(const TiffDocument& doc, int page)
{
    const PageInfo info = doc.pageInfo(page);
    if (info.compression != 7 || info.tiled)
        return {};
    const QList<QByteArray> parts = doc.rawData(page);
    if (parts.size() != 1 || !parts.front().startsWith("\xFF\xD8"))
        return {};
    const QByteArray tables = doc.jpegTables(page);
    // Four bytes are just SOI and EOI, so shorter tables hold nothing to merge. A strip with its
    // own quantisation table segment is returned as it stands.
    if (tables.size() < 4 || parts.front().contains("\xFF\xDB"))
        return parts.front();
    // tables: SOI, the table segments, EOI; the strip: SOI, then the rest.
    return parts.front().left(2) + tables.mid(2, tables.size() - 4) + parts.front().mid(2);
}

// Touches no file and lets no exception out. The result carries the stream and turn it was made
// from, so addTurnedPage can tell whether it still fits the page.
PreparedTurn prepareTurn(const QByteArray& stream, PictureTurn turn) noexcept
{
    PreparedTurn out{stream, turn, std::nullopt};
    try {
        out.turned = jpeg::turnLosslessly(stream, turn);
    } catch (const std::exception&) {
        out.turned.reset();  // data the transformer cannot read, or no memory: the tag records the turn
    }
    return out;
}

TurnStored addTurnedPage(PageTiffWriter& writer, const TiffDocument& source, int page, PictureTurn turn,
                         const MarkList& marks, const PreparedTurn* prepared)
{
    const PageInfo info = source.pageInfo(page);
    if (info.compression != 7) {
        writer.addImage(turn.applied(source.readPage(page)), marks, Encoding::Auto);
        return TurnStored::Pixels;
    }
    // The stored blocks are not yet turned by the page's tag, so the tag's turn comes first and
    // the new one is added. A quarter clockwise in the tag and a quarter back cancel out, leaving
    // just a new tag to write.
    const PictureTurn whole = PictureTurn::fromOrientation(info.orientation).then(turn);
    if (!whole.isNone()) {
        const QByteArray stream = storedJpegStream(source, page);
        std::optional<QByteArray> turned;
        // Both turn and bytes must match, or a result prepared for an earlier state of the page
        // would be stored. A match without a turned stream is accepted too: the attempt failed
        // once and is not repeated.
        if (prepared && prepared->turn == whole && prepared->source == stream)
            turned = prepared->turned;
        else if (!stream.isEmpty())
            turned = prepareTurn(stream, whole).turned;
        if (turned) {
            // A page of 200 x 100 dpi becomes 100 x 200 after a quarter turn.
            const QSizeF dpi = whole.swapsSides() ? info.dpi.transposed() : info.dpi;
            writer.addJpegStream(*turned, marks, dpi.width(), dpi.height());
            return TurnStored::Blocks;
        }
    }
    // Reached when the turns cancel out or the blocks cannot be moved: the stored data stays and
    // the orientation records the combined turn.
    writer.copyPage(source, page, marks, whole.orientation());
    return TurnStored::Tag;
}

TurnStored turnPage(const QString& target, int page, PictureTurn turn, const MarkList& marks, const PreparedTurn* prepared)
{
    const TiffDocument doc(target);
    checkRange(page, 1, doc.pageCount(), target);
    PageTiffWriter writer(target);
    // Replaced in the loop, since checkRange ensures that `page` comes up.
    TurnStored stored = TurnStored::Tag;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        if (p == page)
            stored = addTurnedPage(writer, doc, p, turn, marks, prepared);
        else
            writer.copyPage(doc, p);
    }
    writer.commit();
    return stored;
}

// False means nothing was written. The write stands outside the try block, so a failed write
// reaches the caller as an exception instead of passing for a turn that was not possible.
bool turnJpegFile(const PictureFile& file, PictureTurn turn)
{
    if (file.type() != FileType::Jpeg)
        return false;
    std::optional<QByteArray> turned;
    try {
        // The last argument lifts the TIFF limits, as a JPEG file may hold a sampling such as
        // 4:4:0.
        turned = jpeg::turnLosslessly(file.jpegData(), PictureTurn::fromOrientation(file.pageInfo(1).orientation).then(turn),
                                      file.path(), false);
    } catch (const ImageError&) {
        return false;  // the caller encodes the turned pixels
    }
    if (!turned)
        return false;
    writeBytes(file.path(), *turned);
    return true;
}

void writeSinglePage(const QString& target, const QImage& image, const MarkList& marks)
{
    PageTiffWriter writer(target);
    writer.addImage(image, marks);
    writer.commit();
}

void savePicture(const QImage& image, const QString& path, FileType type)
{
    if (image.isNull())
        throw ImageError(Kind::BadArgument, QStringLiteral("There is no picture to save"), path);
    switch (type) {
    case FileType::Jpeg:
        // JPEG has no alpha channel, so it is dropped before encoding.
        writeBytes(path, jpeg::encode(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image,
                                      kExportJpegQuality));
        return;
    case FileType::Bmp:
    case FileType::Png: {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw ImageError(Kind::WriteFailed, QStringLiteral("The file could not be written: ") + file.errorString(), path);
        QImageWriter writer(&file, type == FileType::Bmp ? "bmp" : "png");
        // The chain stops at the first failure, so commit() is not reached after a failed write or
        // flush. PNG keeps its alpha channel, BMP does not.
        if (!writer.write(type == FileType::Bmp && image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32)
                                                                           : image) ||
            !file.flush() || !file.commit())
            throw ImageError(Kind::WriteFailed,
                             QStringLiteral("The file could not be written: ") +
                                 (file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString()),
                             path);
        return;
    }
    default:
        throw ImageError(Kind::Unsupported, QStringLiteral("Pictures cannot be saved in this file type"), path);
    }
}

// Prefers copying stored JPEG data over decoding and encoding it, which would lose quality. Other
// cases go through readPage and savePicture.
void exportPage(const PictureFile& file, int page, const QString& path, FileType type)
{
    if (type == FileType::Jpeg) {
        if (file.type() == FileType::Jpeg) {
            writeBytes(path, file.jpegData());
            return;
        }
        if (const TiffDocument* tiff = file.tiff()) {
            const PageInfo info = tiff->pageInfo(page);
            const QList<QByteArray> parts = info.compression == 7 && !info.tiled ? tiff->rawData(page) : QList<QByteArray>{};
            // The page's own orientation must be 1 because a bare stream would lose that tag.
            // Without inline tables the stream depends on the TIFF and cannot stand alone.
            if (parts.size() == 1 && info.orientation == 1 && parts.front().startsWith("\xFF\xD8") &&
                parts.front().contains("\xFF\xDB")) {
                // A complete stream (tables inline) is itself a JPEG file.
                try {
                    const jpeg::StreamInfo stream = jpeg::inspect(parts.front(), file.path());
                    if (stream.width == info.size.width() && stream.height == info.size.height() &&
                        stream.orientation == 1) {  // an EXIF turn inside would turn it again elsewhere
                        // Bytes after the end marker, such as strip padding, are left out.
                        writeBytes(path, parts.front().left(stream.end));
                        return;
                    }
                } catch (const ImageError&) {
                    // abbreviated stream: encode below
                }
            }
        }
    }
    savePicture(file.readPage(page), path, type);
}

}  // namespace imaging
