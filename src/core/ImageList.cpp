/*
 * Looks pictures up by lower-cased key, while a second list keeps each key as spelled and in
 * order; Add and Clear change both together.
 */
#include "core/ImageList.h"

void ImageList::Add(const QString& key, const QPixmap& picture)
{
    const QString k = key.toLower();
    // An empty key is refused like a repeated one.
    if (k.isEmpty() || m_pictures.contains(k))
        throw ImageListError("Key is not unique in collection: " + key.toStdString());
    m_pictures.insert(k, picture);
    m_keys.append(key);
}

QPixmap ImageList::Picture(const QString& key) const
{
    const auto it = m_pictures.constFind(key.toLower());
    if (it == m_pictures.constEnd())
        throw ImageListError("Element not found: " + key.toStdString());
    return *it;
}

void ImageList::Clear()
{
    m_pictures.clear();
    m_keys.clear();
}
