/*
 * Passes page operations on one file path to the functions of PageOperations, after refusing an
 * empty path with an ImageError.
 */
#include "platform/imaging/ImageAdmin.h"

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"

namespace imaging {

namespace {
void needFile(const QString& path)
{
    if (path.isEmpty())
        throw ImageError(ImageError::Kind::BadArgument, QStringLiteral("No page file is set"));
}
}  // namespace

int ImageAdmin::PageCount() const
{
    needFile(m_path);
    return pageCountOf(m_path);
}

void ImageAdmin::Append(const QString& source, int firstSourcePage, int count)
{
    needFile(m_path);
    appendPages(m_path, source, firstSourcePage, count);
}

void ImageAdmin::Insert(const QString& source, int firstSourcePage, int destinationPage, int count)
{
    needFile(m_path);
    // Mind the order: here the count comes before the destination, the reverse of this method's
    // own parameters, and both are ints, so the compiler would not notice a swap.
    insertPages(m_path, source, firstSourcePage, count, destinationPage);
}

void ImageAdmin::DeletePages(int first, int count)
{
    needFile(m_path);
    deletePages(m_path, first, count);
}

void ImageAdmin::MovePage(int from, int to)
{
    needFile(m_path);
    movePage(m_path, from, to);
}

}  // namespace imaging
