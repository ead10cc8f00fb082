#pragma once

// Decisions of the album manager, kept apart from its window: node keys, album names,
// the properties rows, name checks for new albums and the password rules of opening.

#include <functional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace albums {

// An album node's key is "P" followed by the album name; any key starting with "p" in either
// case counts as an album node.
bool isAlbumNodeKey(const QString& key);
QString albumNodeKey(const QString& albumName);

// The album name of a listed file: the file name less its last four characters (".mdb").
QString albumNameFromFile(const QString& fileName);

// Size in kilobytes as shown: bytes / 1000, an exact half going to the even neighbour.
qint64 sizeInKilobytes(qint64 bytes);

QString storageOptionText(int saveOption);

struct PropertyRow {
    QString item;
    QString description;
    QString cd;
};

struct AlbumFacts {
    bool valid = false;
    QString title;
    QString path;
    qint64 sizeBytes = 0;
    QDateTime modified;
    bool requiresRead = false;
    bool requiresWrite = false;
    int saveOption = 0;
};

// The rows of the properties list for an album.
std::vector<PropertyRow> albumPropertyRows(const AlbumFacts& facts);

// Whether a typed name can become a new album file: a plain file name (Is_Plain_File_Name)
// that is not blanks alone, and not taken.
enum class NewNameCheck { Empty, NotPlain, Taken, Ok };
NewNameCheck checkNewAlbumName(const QString& name, const QStringList& listedFiles,
                               const std::function<bool(const QString& fileName)>& fileExists);

// The caption of the name prompt of compacting: the words in capitals, the name as it is.
QString compactCaption(const QString& albumName);

// The password prompts of an album.
enum class Prompt { Modify, View, Owner };

struct Permissions {
    bool read = false;
    bool write = false;
    bool operator==(const Permissions&) const = default;
};

// The album's password settings as loaded from its properties.
struct AlbumSecurity {
    bool requiresRead = false;
    bool requiresWrite = false;
    bool ownerPasswordSet = false;
};

// The view and modify rights of an album being opened. `ask` shows one prompt and says whether
// the right password was given. The owner prompt, which grants both rights, follows only when
// the other prompts failed and an owner password has been set.
Permissions checkAlbumPasswords(const AlbumSecurity& album, const std::function<bool(Prompt)>& ask);

// The right to change an album file (rename, delete, repair, compact), the same as the modify
// right of opening: the modify password (the view password when the album asks only that),
// or the owner's when one is set; free when the album asks no password.
bool modifyRightGranted(const AlbumSecurity& album, const std::function<bool(Prompt)>& ask);

}  // namespace albums
