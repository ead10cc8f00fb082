#pragma once

// `ModulePictureOperations`: names of the files the album window makes in its temp folder, three
// path operations, and the transfer of a long-binary field to a file and back in 30000-byte
// chunks.

#include <stdexcept>

#include <QString>

namespace dao {
class Database;
}

// Chunk size of both transfers.
constexpr int kTransferChunk = 30000;

// folder + "/temp" + N + "." + extension, N counting from 1 for the whole run (it never runs
// out), at which nothing stands: a name already taken (a file, a link) is passed over. "" when
// the folder is not there or its path no longer leads to it. An empty extension becomes "tif",
// in the caller's variable too.
QString Get_Temp_File_Name(QString& extension, const QString& folder);

// folder + "/ScanPic" + N + ".tif", ".bmp" or ".jpg" for the file types 1, 3 and 6, N the album's
// scan count raised by one and stored; "" for any other type (nothing is counted) or a count
// below 1. The caller passes the album's `numberOfScans` and the open album.
QString Get_Next_Scan_File_Name(short fileType, const QString& folder, qint32& numberOfScans, dao::Database& album);

// folder + "/Attachment" + N + ".doc" or ".txt" for the kinds 0 and 1, N the album's attachment
// count raised by one and stored; "" for any other kind or on a failure. The caller passes the
// album's `numberOfWriteUps` and the open album.
QString Get_Next_Attachment_File_Name(short kind, const QString& folder, qint32& numberOfWriteUps, dao::Database& album);

// Adds 1 to the counter, stores it as the named property of the database and returns the new
// value. The counter moves on even when the store fails (logged), so names stay new in this run.
qint32 Increment_Counter_Property(const QString& propertyName, qint32& counter, dao::Database& db);

// The characters after the last "."; "" when the name ends with "."; the whole name without ".".
QString Get_File_Extension(const QString& name);
// The characters after the last folder separator ("/" or "\"); the whole path without one.
QString Get_File_Name_Part(const QString& path);
// The path up to and including its last folder separator.
QString Get_Folder_Part(const QString& path);

// Copies the long-binary `column` of row `rowid` of `table` into the file, byte for byte, one
// chunk at a time; a link at the path is never written through. True only when the file is
// complete; otherwise the partial file is deleted and false, errno saying why when the system
// did. Reports nothing.
bool Write_Field_To_File(dao::Database& db, const QString& table, const QString& column, qint64 rowid,
                         const QString& path);

// Sets the long-binary `column` of the existing row `rowid` of `table` to the whole file, one
// chunk at a time; it returns only when all of it was copied. A missing or unreadable file or a
// database failure throws (dao::Error or FileError) and leaves the field as it was.
void Read_File_To_Field(dao::Database& db, const QString& table, const QString& column, qint64 rowid,
                        const QString& path);

// Writes column `Picture` of the row of `tableName` whose `cd` is the key into the destination,
// replacing it. False, touching no file, when there is no such row; false, the partial file
// deleted, when the copy fails. Reports nothing.
bool Extract_Picture_To_File(const QString& destination, const QString& pictureKey, const QString& tableName,
                             dao::Database& album);

// A file that could not be read for a transfer.
class FileError : public std::runtime_error {
public:
    FileError(const QString& text, const QString& file);
    QString file() const { return m_file; }

private:
    QString m_file;
};
