#pragma once

// `ModuleFileOperations`: the program's small file-system operations. None shows a message;
// each reports by its result alone. Paths name one literal file: only the temp-folder cleanup
// and `List_Files` match patterns.

#include <QString>
#include <QStringList>

class QFile;

// File attributes as the program stores and passes them.
namespace fileattr {
constexpr short Normal = 0, ReadOnly = 1, Hidden = 2, System = 4, Volume = 8, Folder = 16, Archive = 32;
}

// A plain file name: not empty, not "." or "..", no folder separator or drive colon, none of
// * ? [ ] " < > |, no control character. Album names and typed file names must be plain.
bool Is_Plain_File_Name(const QString& name);

// Folder + "/" + name, or "" when the name is not plain.
QString Join_Path(const QString& folder, const QString& name);

// The path is the folder itself or lies below it, after resolving "..", "." and symbolic links
// of the parts that exist. False for an empty folder.
bool Is_Inside_Folder(const QString& path, const QString& folder);

// Opens folder prefix + file name as a text file on a file number: mode 1 read, 2 write (creates
// or empties). A number of 0 is replaced by the lowest free one. 1 on success, 0 on failure.
short Open_File(short& fileNumber, short mode, const QString& fileName, const QString& folderPrefix);
// The file open on a number, or nullptr.
QFile* Open_File_Handle(short fileNumber);
void Close_File(short fileNumber);

// Read-only maps to the owner's write permission; hidden to a leading "." (read, never set);
// folder to a directory; archive is accepted and ignored. Values 31, 59, 61, 62 keep every
// attribute but one. False when the file is missing, the value is not one of those, or the
// asked attributes cannot be given to the file.
bool Set_File_Attributes(const QString& path, short value, bool mask);
short Get_File_Attributes(const QString& path);

// Names (no folder) of the folder's normal files matching the pattern, case-insensitive, sorted.
bool List_Files(const QString& folder, const QString& pattern, QStringList& files, short& count);

// Deletes one literal file: true for an empty path; false when nothing was there, the name holds
// a wildcard, or the file is read-only, held open or cannot be removed.
bool Kill_File(const QString& path);

// Deletes up to 20 of the folder's normal files of each working type (tif, gif, bmp, jpg, awd,
// txt, doc), by name: a link goes, what it points at is neither opened nor changed. A private
// folder is cleared through what was made, even when its path has changed since. True when
// every file it tried was deleted.
bool Clear_Temp_Folder(const QString& folder);
// Deletes up to 20 normal files "*.extension" of the folder, as above; a file that cannot be
// deleted is tried once and skipped. True when every file it tried was deleted.
bool Delete_Files_Of_Type(const QString& folder, const QString& extension);

// Clears the read-only attribute and deletes the file; a link is deleted as a name, what it
// points at kept as it is. True when the file is gone or was never there as a normal file;
// false when it is still there.
bool Delete_File(const QString& path);

// A normal (not hidden) file exists at the literal path.
bool File_Exists(const QString& path);

// Creates the folder; false when it exists already or its parent is missing.
bool Make_Folder(const QString& path);

// The program's private working folder (mode 0700), made at once with that mode; files made in
// it later are 0600 where the file system keeps default access lists. An existing folder is
// taken only when it is a real folder of this user; it and the files in it are then made
// private. False for a link, another user's folder or anything that is not a folder: such a
// path must never be used nor removed. The folder is held open from here until
// Remove_Private_Folder: it is cleared and removed through what was made, and names in it are
// given only while its path still leads to it, so a folder moved away or a link put in its place
// is never followed.
bool Make_Private_Folder(const QString& path);
// A new private folder beside `path`, named after it with an ending of its own, held as above;
// "" when none can be made.
QString Make_New_Private_Folder(const QString& path);
// Nothing stands at the name in the folder (not even a link), and the folder's path leads to
// the folder (for a private folder: to the one made). False with errno EEXIST when the name is
// taken, ENOENT when the folder is not there.
bool Is_Unused_Name(const QString& folder, const QString& name);
// Removes such a folder with everything in it, never following a link: a link inside is
// removed, its target kept. A link or another user's folder at the path is left alone. True
// when nothing of ours is left at the path.
bool Remove_Private_Folder(const QString& path);

// Renames a file; never replaces an existing file.
bool Rename_File(const QString& from, const QString& to);

// The file is a database open in this program, or another program holds a lock on it.
bool File_In_Use(const QString& path);
