#pragma once

// A list of small pictures by key, like the main window's shared `ImageList_Toolbar`.
// Filled once at start; windows read pictures by key.

#include <stdexcept>

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class ImageList {
public:
    // Fails when the key is already present.
    void Add(const QString& key, const QPixmap& picture);
    // Fails when the list does not hold the key; callers trap it.
    QPixmap Picture(const QString& key) const;
    QIcon Icon(const QString& key) const { return QIcon(Picture(key)); }
    bool Contains(const QString& key) const { return m_pictures.contains(key.toLower()); }
    int Count() const { return m_keys.size(); }
    QStringList Keys() const { return m_keys; }
    void Clear();

    int ImageWidth = 16;
    int ImageHeight = 16;

private:
    QHash<QString, QPixmap> m_pictures;  // by lower-case key
    QStringList m_keys;                  // in the order added
};

class ImageListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
