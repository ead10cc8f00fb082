/*
 * Gives new files their names, splits paths, and moves long-binary fields between the album
 * database and disk. Temp names come from a counter in memory and are tested against the folder,
 * while scan and attachment names come from counters stored as album properties.
 * Extract_Picture_To_File looks up the row and leaves the copying to Write_Field_To_File, which
 * turns exceptions into false and keeps errno for its caller. Read_File_To_Field lets its
 * exceptions out instead, so a caller can undo the database work around it.
 */
#include "album/pictures/ModulePictureOperations.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/FileOperations.h"
#include "core/Properties.h"
#include "platform/database/Dao.h"

namespace {

// Run-long count of temp names; 64 bits, so it does not run out.
qint64 Temp_File_Counter = 0;

QString joined(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// A table name cannot be bound as an SQL parameter, so it is checked here before it is put into
// the statement text. A name holding a quote, for example, is refused.
bool isTableName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Accepts both separators, since either can occur in a path, and gives -1 when neither does. For
// "C:\a/b.tif" the slash at 4 wins over the backslash at 2.
qsizetype lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

}  // namespace

FileError::FileError(const QString& text, const QString& file)
    : std::runtime_error((text + QStringLiteral(" (") + file + QStringLiteral(")")).toStdString()), m_file(file)
{
}

QString Get_Temp_File_Name(QString& extension, const QString& folder)
{
    if (extension.isEmpty())
        extension = QStringLiteral("tif");
    // A name something already stands at (a file, a link put there) is passed over.
    for (int tries = 0; tries < 10000; ++tries) {
        // Raised before each try, so a name found taken is not tried again later in the run.
        ++Temp_File_Counter;
        const QString name = QStringLiteral("temp%1.%2").arg(Temp_File_Counter).arg(extension);
        if (Is_Unused_Name(folder, name))
            return joined(folder, name);
        // Relies on Is_Unused_Name leaving its reason in errno, so no other call may come between.
        // Any reason but a taken name would meet the next number as well, so the search stops.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

qint32 Increment_Counter_Property(const QString& propertyName, qint32& counter, dao::Database& db)
{
    ++counter;
    Store_Settings_Logged({{propertyName, counter}}, db, "File name counter");
    return counter;
}

// With numberOfScans at 41 and file type 3, the stored count becomes 42 and the name
// "ScanPic42.bmp". The folder is not searched for an existing file; a new name rests on the
// counter alone.
QString Get_Next_Scan_File_Name(short fileType, const QString& folder, qint32& numberOfScans, dao::Database& album)
{
    QString extension;
    switch (fileType) {
    case 1: extension = QStringLiteral("tif"); break;
    case 3: extension = QStringLiteral("bmp"); break;
    case 6: extension = QStringLiteral("jpg"); break;
    default: return {};
    }
    const qint32 count = Increment_Counter_Property(QStringLiteral("NumberOfScans"), numberOfScans, album);
    return count >= 1 ? joined(folder, QStringLiteral("ScanPic%1.%2").arg(count).arg(extension)) : QString();
}

QString Get_Next_Attachment_File_Name(short kind, const QString& folder, qint32& numberOfWriteUps, dao::Database& album)
{
    QString extension;
    switch (kind) {
    case 0: extension = QStringLiteral("doc"); break;
    case 1: extension = QStringLiteral("txt"); break;
    default: return {};
    }
    // A failure here becomes an empty name, whereas the scan version above lets exceptions through
    // to its caller.
    try {
        const qint32 count = Increment_Counter_Property(QStringLiteral("NumberOfWriteUps"), numberOfWriteUps, album);
        return count >= 1 ? joined(folder, QStringLiteral("Attachment%1.%2").arg(count).arg(extension)) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

QString Get_File_Extension(const QString& name)
{
    // A dot in a folder name would count too, so pass a bare file name: "a.b/c" gives "b/c".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QString Get_File_Name_Part(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? path : path.mid(at + 1);
}

// Without a separator the index is -1, so the length is 0 and the result empty. "C:\pics\a.tif"
// has its last one at 7 and gives the first 8 characters.
QString Get_Folder_Part(const QString& path) { return path.left(lastSeparator(path) + 1); }

bool Write_Field_To_File(dao::Database& db, const QString& table, const QString& column, qint64 rowid,
                         const QString& path)
{
    // Never written through a link standing at the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Declared outside the try block so that the handler can close it before deleting the partial
    // file.
    QFile file;
    try {
        // AutoCloseHandle passes the descriptor to the QFile. When this open fails the descriptor
        // is still ours and must be closed by hand.
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        // Taken before the copy, to be compared with the bytes written. A field of 70000 bytes is
        // moved as 30000, 30000 and 10000.
        const qint64 size = db.BlobSize(table, column, rowid);
        qint64 written = 0;
        db.ReadBlob(
            table, column, rowid,
            [&](const char* data, int n) {
                if (file.write(data, n) != n)
                    throw FileError(file.errorString(), path);
                written += n;
            },
            kTransferChunk);
        // Complete means every byte reached the disk: the size matches and the close flushed.
        if (written != size || !file.flush())
            throw FileError(file.errorString(), path);
        // Closing can itself report a write error, so the file is closed here and its error read,
        // rather than leaving that to the destructor.
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw FileError(file.errorString(), path);
    } catch (const std::exception&) {
        const int error = errno;  // why it failed, for the caller, past the clean-up
        file.close();
        ::unlink(QFile::encodeName(path).constData());
        errno = error;
        return false;
    }
    return true;
}

void Read_File_To_Field(dao::Database& db, const QString& table, const QString& column, qint64 rowid,
                        const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("The file cannot be read: ") + file.errorString(), path);
    const qint64 size = file.size();
    db.WriteBlob(
        table, column, rowid, size,
        [&](char* data, int want) {
            const qint64 got = file.read(data, want);
            // Zero means the file became shorter than the size announced to WriteBlob, and a
            // negative value is a read error. Either one ends the transfer by exception.
            if (got <= 0)
                throw FileError(QStringLiteral("The file ended early: ") + file.errorString(), path);
            return int(got);
        },
        kTransferChunk);
}

bool Extract_Picture_To_File(const QString& destination, const QString& pictureKey, const QString& tableName,
                             dao::Database& album)
{
    if (!isTableName(tableName))
        return false;
    try {
        const QVariant rowid =
            album.Scalar(QStringLiteral("SELECT rowid FROM \"%1\" WHERE cd = ?").arg(tableName), {pictureKey});
        if (!rowid.isValid() || rowid.isNull())
            return false;
        // Comes after the row lookup, so a missing row leaves the old file in place. It also
        // clears away a link at the destination, which Write_Field_To_File would refuse to open.
        QFile::remove(destination);
        return Write_Field_To_File(album, tableName, QStringLiteral("Picture"), rowid.toLongLong(), destination);
    } catch (const std::exception&) {
        return false;
    }
}
