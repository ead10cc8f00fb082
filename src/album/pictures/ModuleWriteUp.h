#pragma once

// `ModuleWriteUp`: the files of a page attachment. A new word-processor document (RTF, which
// every word processor opens, under the ".doc" name) or text file holding the page's first
// text; a stored attachment written back out of the album; and a file handed to the desktop's
// own program for it (the word processor, the text editor), never through a shell.

#include <functional>

#include <QString>

class QObject;
class QUrl;
namespace dao {
class Database;
}

// Attachment kinds (`DocType`, `Write_Up_Format`).
namespace writeup {
constexpr short Document = 0, Text = 1;
}

// Opens a file with the desktop's program for its type; false when none could be started.
// Tests install their own; an empty opener restores the desktop's (xdg-open, followed to its end).
using DocumentOpener = std::function<bool(const QUrl&)>;
void setDocumentOpener(DocumentOpener opener);

// What became of an open: "" once the desktop's program has the file, else why not, in words
// for the user.
using OpenDone = std::function<void(const QString& problem)>;

// Why a file did not open, naming what is missing ("No program is set up on this computer to
// open .odt files.").
QString Open_Problem(const QString& path, bool programMissing);

// The attachment kind of a file: by its extension where that is known (.txt, .doc, .odt, ...),
// else by its content (RTF, ZIP or OLE documents; UTF-8 text without NULs is text); `fallback`
// when the file cannot be read.
short Attachment_Kind_Of(const QString& path, short fallback);

// The text as an RTF document, one paragraph for each line (CR, LF or CR LF end a line).
QByteArray Rtf_Document(const QString& text);

// Write a new file at path, deleting the file there first (clearing its read-only mark too
// when `clearAttributes`); false when it could not be deleted or written. The text file holds
// the text and a final CR LF, in UTF-8.
bool Write_Word_Document(const QString& path, const QString& text, bool clearAttributes);
bool Write_Text_File(const QString& path, const QString& text, bool clearAttributes);

// Opens the file with the word processor (kind 0) or the text editor (kind 1); any other kind
// opens nothing and is true. A file in `tempFolder` (our own copy) is made read-only or
// writable as `readOnly` (1 or 0) says first; the user's own files keep their permissions.
// False when the file is missing or its permissions could not be set; otherwise the desktop's
// program is started without waiting and `done` learns whether it took the file (not at all
// once `context` is gone).
bool Open_WriteUp(const QString& path, short readOnly, short kind, const QString& tempFolder, QObject* context = nullptr,
                  OpenDone done = {});

// The path in `tempFolder` for a stored file name: its name part (after the last "/" or "\"),
// or "" when that is not a plain name or would lie outside the folder.
QString Temp_Path_For(const QString& tempFolder, const QString& storedName);

// Writes a file complete or not at all: `write` fills a new file beside path, which takes the
// place of path (keeping a replaced file's permissions) only when `write` returned true.
bool Replace_File_Whole(const QString& path, const std::function<bool(const QString& part)>& write);
