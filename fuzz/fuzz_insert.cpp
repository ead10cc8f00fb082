// Inserts every picture of a file into a page TIFF, then reads the page TIFF back.

#include <QFile>

#include "FuzzSupport.h"

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The low bit of the first byte picks the name, so 0 gives a .tif and 1 a .jpg; the bytes
    // after it, possibly none, become the file.
    const QString source = fuzz::writeInput(data[0] & 1 ? QStringLiteral("input.jpg") : QStringLiteral("input.tif"),
                                            data + 1, size - 1);
    const QString target = QDir(fuzz::scratchFolder()).filePath(QStringLiteral("page.tif"));
    // Each input shares this target path, so pages left by the input before must go before
    // appendPages runs.
    QFile::remove(target);
    try {
        // At most three pages are inserted, which bounds the work per input.
        const int pages = qMin(imaging::pageCountOf(source), 3);
        imaging::appendPages(target, source, 1, pages);
        const imaging::TiffDocument back(target);
        for (int page = 1; page <= back.pageCount(); ++page) {
            back.readPage(page, 0.25);
            back.marks(page);
        }
    } catch (const imaging::ImageError&) {
    }
    return 0;
}
