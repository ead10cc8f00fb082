/*
 * Holds the album manager's decisions as plain functions that keep no state between calls. Keys,
 * names, sizes and row texts are computed from the arguments alone, while the disk test and the
 * password prompts come in as callbacks, so the caller decides how they are carried out. The order
 * in which a callback is called is part of the rule: a prompt that is not needed is not asked.
 */
#include "mainwin/AlbumManagerRules.h"

#include <cmath>

#include <QLocale>

#include "core/FileOperations.h"

namespace albums {

bool isAlbumNodeKey(const QString& key)
{
    // The empty test has to come first, since at(0) needs at least one character. The tree's own
    // "Root" key fails the second test and so does not count as an album.
    return !key.isEmpty() && key.at(0).toLower() == QLatin1Char('p');
}

QString albumNodeKey(const QString& albumName)
{
    return QStringLiteral("P") + albumName;
}

QString albumNameFromFile(const QString& fileName)
{
    // "Trip.mdb" has 8 characters and gives "Trip". The floor of 0 matters for names under four
    // characters: left() with a negative count would return the whole name.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

qint64 sizeInKilobytes(qint64 bytes)
{
    // Exact in integers: round half to even of bytes / 1000.
    const qint64 whole = bytes / 1000;
    const qint64 rest = bytes % 1000;
    // 2500 bytes give whole 2 and rest 500 and stay at 2, as 2 is even; 3500 go up to 4, and 2501
    // go up to 3.
    if (rest > 500 || (rest == 500 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

QString storageOptionText(int saveOption)
{
    switch (saveOption) {
    case 1: return QStringLiteral("Save Tiff files Only (Smaller album size)");
    case 0: return QStringLiteral("Save Picture Orignals Seperately (Larger album size)");
    default: return QStringLiteral("Ask Me On Each Save");
    }
}

std::vector<PropertyRow> albumPropertyRows(const AlbumFacts& f)
{
    if (!f.valid)
        return {{QStringLiteral("Database"), QStringLiteral("This album's database is not valid !!"), QStringLiteral("db")}};
    const auto required = [](bool r) { return r ? QStringLiteral("Required") : QStringLiteral("Not required"); };
    return {
        {QStringLiteral("Title"), f.title, QStringLiteral("t")},
        {QStringLiteral("Full Path"), f.path, QStringLiteral("p")},
        {QStringLiteral("File Size"), QString::number(sizeInKilobytes(f.sizeBytes)) + QStringLiteral(" KBs "), QStringLiteral("s")},
        {QStringLiteral("Last Modified"), QLocale::system().toString(f.modified, QLocale::ShortFormat), QStringLiteral("m")},
        {QStringLiteral("Password To View"), required(f.requiresRead), QStringLiteral("rv")},
        {QStringLiteral("Password To Modify"), required(f.requiresWrite), QStringLiteral("rm")},
        {QStringLiteral("Storage Option"), storageOptionText(f.saveOption), QStringLiteral("so")},
    };
}

NewNameCheck checkNewAlbumName(const QString& name, const QStringList& listedFiles,
                               const std::function<bool(const QString&)>& fileExists)
{
    // Kept apart from NotPlain because the asking window takes an empty name as giving up, but
    // asks again after an unusable one.
    if (name.isEmpty())
        return NewNameCheck::Empty;
    if (!Is_Plain_File_Name(name) || name.trimmed().isEmpty())
        return NewNameCheck::NotPlain;
    const QString fileName = name + QStringLiteral(".mdb");
    // With "Trip.mdb" listed, "trip" is taken too. The disk is asked as well, for a file that the
    // listing does not hold.
    if (listedFiles.contains(fileName, Qt::CaseInsensitive) || fileExists(fileName))
        return NewNameCheck::Taken;
    return NewNameCheck::Ok;
}

QString compactCaption(const QString& albumName)
{
    return QStringLiteral("Create Compact Version of '").toUpper() + albumName + QStringLiteral("' .");
}

Permissions checkAlbumPasswords(const AlbumSecurity& album, const std::function<bool(Prompt)>& ask)
{
    const auto owner = [&] { return album.ownerPasswordSet && ask(Prompt::Owner); };
    Permissions p;
    if (album.requiresRead && album.requiresWrite) {
        // Modify comes first because it grants both rights at once. Someone who knows just the
        // view password fails this prompt, passes the next and gets {true, false}.
        if (ask(Prompt::Modify))
            return {true, true};
        if (ask(Prompt::View))
            return {true, false};
        if (owner())
            return {true, true};
        return {false, false};
    }
    if (album.requiresRead) {
        p.read = ask(Prompt::View) || owner();
        p.write = p.read;
        return p;
    }
    if (album.requiresWrite) {
        p.write = ask(Prompt::Modify);
        p.read = true;
        return p;
    }
    return {true, true};
}

bool modifyRightGranted(const AlbumSecurity& album, const std::function<bool(Prompt)>& ask)
{
    // An album that asks only the view password grants modifying with viewing.
    if (album.requiresWrite)
        return ask(Prompt::Modify) || (album.ownerPasswordSet && ask(Prompt::Owner));
    if (album.requiresRead)
        return ask(Prompt::View) || (album.ownerPasswordSet && ask(Prompt::Owner));
    return true;
}

}  // namespace albums
