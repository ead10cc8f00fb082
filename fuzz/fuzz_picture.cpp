// Reads any picture file at full and at a reduced scale, with its marks.

#include "FuzzSupport.h"

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the extension (some types are told by it), the rest is the file.
    if (size < 1)
        return 0;
    static const char* const extensions[] = {"tif", "jpg", "png", "gif", "bmp", "awd"};
    const QString name = QStringLiteral("input.") + QLatin1String(extensions[data[0] % 6]);
    const QString path = fuzz::writeInput(name, data + 1, size - 1);
    try {
        const imaging::PictureFile file(path);
        const int pages = qMin(file.pageCount(), 3);
        for (int page = 1; page <= pages; ++page) {
            try {
                file.pageInfo(page);
                file.marks(page);
                file.readPage(page, 0.1);
                file.readPage(page, 1.0);
            } catch (const imaging::ImageError&) {
            }
        }
    } catch (const imaging::ImageError&) {
    }
    return 0;
}
