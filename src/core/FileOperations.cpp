#include "core/FileOperations.h"

#include "platform/database/FileRename.h"
#include "platform/ui/Events.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

std::map<short, std::unique_ptr<QFile>>& openFiles()
{
    static std::map<short, std::unique_ptr<QFile>> files;
    return files;
}

short freeFileNumber()
{
    short n = 1;
    while (openFiles().count(n))
        ++n;
    return n;
}

bool hasWildcard(const QString& s)
{
    for (const QChar c : s)
        if (c == u'*' || c == u'?' || c == u'[' || c == u']')
            return true;
    return false;
}

bool isNormalFile(const QFileInfo& info)
{
    return info.exists() && info.isFile() && !info.fileName().startsWith(u'.');
}

// What the attribute bits of a file are, as far as this platform has them.
short attributesOf(const QFileInfo& info)
{
    short a = 0;
    if (info.isDir())
        a |= fileattr::Folder;
    else if (!(info.permissions() & QFileDevice::WriteOwner))
        a |= fileattr::ReadOnly;
    if (info.fileName().startsWith(u'.'))
        a |= fileattr::Hidden;
    return a;
}

}  // namespace

bool Is_Plain_File_Name(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QStringLiteral("..")))
        return false;
    if (hasWildcard(name))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString Join_Path(const QString& folder, const QString& name)
{
    if (!Is_Plain_File_Name(name))
        return {};
    return QDir(folder).filePath(name);
}

short Open_File(short& fileNumber, short mode, const QString& fileName, const QString& folderPrefix)
{
    if (fileNumber == 0)
        fileNumber = freeFileNumber();
    if (mode != 1 && mode != 2)
        return 1;  // opens nothing, as the mode asks
    if (openFiles().count(fileNumber))
        return 0;
    auto file = std::make_unique<QFile>(folderPrefix + fileName);
    const QIODevice::OpenMode how = mode == 1 ? QIODevice::ReadOnly | QIODevice::Text
                                              : QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text;
    if (!file->open(how))
        return 0;
    openFiles()[fileNumber] = std::move(file);
    return 1;
}

QFile* Open_File_Handle(short fileNumber)
{
    const auto it = openFiles().find(fileNumber);
    return it == openFiles().end() ? nullptr : it->second.get();
}

void Close_File(short fileNumber)
{
    openFiles().erase(fileNumber);
}

short Get_File_Attributes(const QString& path)
{
    return attributesOf(QFileInfo(path));
}

bool Set_File_Attributes(const QString& path, short value, bool mask)
{
    if (!File_Exists(path))
        return false;
    const QFileInfo info(path);
    const short current = attributesOf(info);
    short wanted = 0;
    switch (value) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32:
        wanted = mask ? short(current & value) : value;
        break;
    case 31: case 59: case 61: case 62:
        wanted = short(current & value);
        break;
    default:
        return false;
    }
    // Only the read-only bit can change here; anything else asked of the file cannot be given.
    const short fixedBits = fileattr::Hidden | fileattr::System | fileattr::Volume | fileattr::Folder;
    if ((wanted & fixedBits) != (current & fixedBits))
        return false;
    QFileDevice::Permissions perms = info.permissions();
    if (wanted & fileattr::ReadOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, perms);
}

bool List_Files(const QString& folder, const QString& pattern, QStringList& files, short& count)
{
    files.clear();
    count = 0;
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList found = dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    ui::DoEvents();
    for (const QFileInfo& info : found) {
        if (!isNormalFile(info))
            continue;
        files << info.fileName();
        ++count;
        ui::DoEvents();
    }
    return true;
}

bool Kill_File(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (hasWildcard(QFileInfo(path).fileName()))
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    if (File_In_Use(path))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool Clear_Temp_Folder(const QString& folder)
{
    bool all = true;
    for (const char* type : {"tif", "gif", "bmp", "jpg", "awd", "txt", "doc"})
        all = Delete_Files_Of_Type(folder, QString::fromLatin1(type)) && all;
    return all;
}

bool Delete_Files_Of_Type(const QString& folder, const QString& extension)
{
    if (folder.isEmpty() || extension.isEmpty() || hasWildcard(extension))
        return false;
    QStringList names;
    short count = 0;
    if (!List_Files(folder, QStringLiteral("*.") + extension, names, count))
        return false;
    bool all = true;
    int attempts = 0;
    for (const QString& name : names) {
        if (attempts == 20)
            break;
        ++attempts;
        all = Delete_File(QDir(folder).filePath(name)) && all;
        ui::DoEvents();
    }
    return all;
}

bool Delete_File(const QString& path)
{
    if (!File_Exists(path))
        return true;
    if (!Set_File_Attributes(path, fileattr::Normal, false))
        return false;
    ui::DoEvents();
    return Kill_File(path) && !QFileInfo::exists(path);
}

namespace {

// The absolute, cleaned path with the links of its longest existing head resolved.
QString resolvedPath(const QString& path)
{
    QString head = QDir::cleanPath(QDir(path).absolutePath());
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const int cut = head.lastIndexOf(u'/');
        if (cut < 0 || head == u"/")
            break;
        tail.prepend(head.mid(cut));
        head = cut == 0 ? QStringLiteral("/") : head.left(cut);
    }
    return QDir::cleanPath(QDir(path).absolutePath());
}

}  // namespace

bool Is_Inside_Folder(const QString& path, const QString& folder)
{
    if (folder.trimmed().isEmpty() || path.trimmed().isEmpty())
        return false;
    const QString p = resolvedPath(path);
    const QString f = resolvedPath(folder);
    return p == f || p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

bool File_Exists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    return isNormalFile(QFileInfo(path));
}

bool Make_Folder(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    return QDir().mkdir(path);
}

bool Rename_File(const QString& from, const QString& to)
{
    return platform::renameNoReplace(from, to);
}

bool File_In_Use(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file and beyond, where the database engine keeps its locks
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}
