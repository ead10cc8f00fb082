/*
 * Creates the first file of an attachment, works out the kind of an existing file, and hands files
 * to the desktop's program. New files pass through clearPath and then writeWhole, so an old file
 * that cannot be deleted stops the write. Open_WriteUp settles permissions first and then calls
 * openDocument, which uses the installed opener if there is one and the desktop otherwise. The
 * outcome of an opening travels through the done callback, not the return value.
 */
#include "album/pictures/ModuleWriteUp.h"

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "album/pictures/ModulePictureOperations.h"
#include "core/FileOperations.h"
#include "platform/ui/HandOff.h"

namespace {

// The opener lives in a local static, built on first use and handed out by reference, so
// setDocumentOpener can assign to it and openDocument sees the change.
DocumentOpener& opener()
{
    static DocumentOpener installed;
    return installed;
}

void openDocument(const QString& path, QObject* context, OpenDone done)
{
    // Made absolute because the URL is used outside this function, where a relative path might be
    // resolved against another folder.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (opener()) {
        // An installed opener answers at once, so done runs before this function returns. Its
        // false is reported as a missing program, since it gives no further reason.
        const bool opened = opener()(url);
        if (done)
            done(opened ? QString() : Open_Problem(path, true));
        return;
    }
    // The path and done are captured by value, because the answer can arrive after this function
    // has returned.
    handoff::OpenUrl(url, context, [path, done](const handoff::Result& r) {
        if (done)
            done(r.ok() ? QString() : Open_Problem(path, r.outcome == handoff::Outcome::NoProgram));
    });
}

// Deletes what stands at path before a new file is written there.
bool clearPath(const QString& path, bool clearAttributes)
{
    if (!QFileInfo::exists(path))
        return true;
    return clearAttributes ? Delete_File(path) : Kill_File(path);
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and puts it at path on commit, so a failed write never
    // leaves half a document there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

void setDocumentOpener(DocumentOpener opener_)
{
    opener() = std::move(opener_);
}

QByteArray Rtf_Document(const QString& text)
{
    // Names code page 1252 and font 0, Arial. The size is given in half points, so 20 means 10
    // points.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n";
    QString lines = text;
    // CR LF must be reduced first, or it would count as two line ends. "a\r\nb\rc" gives three
    // lines.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    bool first = true;
    for (const QString& line : lines.split(u'\n')) {
        // Paragraph marks go between lines here, and the last one is added after the loop, so
        // empty text still yields one paragraph.
        if (!first)
            out += "\\par\n";
        first = false;
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
                // The space ends the control word and is not shown as text.
                out += "\\tab ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x80) {
                // One UTF-16 unit at a time, as a signed 16-bit number, with "?" for old readers.
                out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
            }
        }
    }
    out += "\\par\n}\n";
    return out;
}

bool Write_Word_Document(const QString& path, const QString& text, bool clearAttributes)
{
    try {
        return clearPath(path, clearAttributes) && writeWhole(path, Rtf_Document(text));
    } catch (const std::exception&) {
        return false;
    }
}

bool Write_Text_File(const QString& path, const QString& text, bool clearAttributes)
{
    try {
        return clearPath(path, clearAttributes) && writeWhole(path, (text + QStringLiteral("\r\n")).toUtf8());
    } catch (const std::exception&) {
        return false;
    }
}

QString Open_Problem(const QString& path, bool programMissing)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString what = suffix.isEmpty() ? QStringLiteral("files like %1").arg(QFileInfo(path).fileName())
                                          : QStringLiteral(".%1 files").arg(suffix);
    // Both values go into one arg call, so a percent sign and digit in the first cannot be taken
    // for a placeholder of the second.
    return programMissing ? QStringLiteral("No program is set up on this computer to open %1.").arg(what)
                          : QStringLiteral("The program for %1 did not open %2.").arg(what, QFileInfo(path).fileName());
}

short Attachment_Kind_Of(const QString& path, short fallback)
{
    static const QStringList texts{QStringLiteral("txt"), QStringLiteral("text"), QStringLiteral("log"),
                                   QStringLiteral("csv"), QStringLiteral("md"),   QStringLiteral("ini")};
    static const QStringList documents{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"),
                                       QStringLiteral("rtf"), QStringLiteral("ott"),  QStringLiteral("dot"),
                                       QStringLiteral("dotx"), QStringLiteral("wpd"), QStringLiteral("abw"),
                                       QStringLiteral("pdf")};
    // A known extension decides without opening the file. The content is looked at just for other
    // names.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (texts.contains(suffix))
        return writeup::Text;
    if (documents.contains(suffix))
        return writeup::Document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    const QByteArray head = file.read(4096);
    if (head.startsWith("{\\rtf") || head.startsWith("PK\x03\x04") || head.startsWith("\xD0\xCF\x11\xE0") ||
        head.startsWith("%PDF"))
        return writeup::Document;
    // Control bytes other than line ends, tabs and form feeds do not occur in text.
    for (const char c : head)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\x1b')
            return writeup::Document;
    // Cut at the last whole character before checking the text is UTF-8.
    QByteArray whole = head;
    // A full 4096-byte head may end inside a character, so trailing continuation bytes and then
    // their lead byte are cut. A head ending in E2 82, the start of a three-byte character, loses
    // both. A shorter head is the whole file and stays uncut.
    if (head.size() == 4096)
        while (!whole.isEmpty() && (static_cast<unsigned char>(whole.back()) & 0xC0) == 0x80)
            whole.chop(1);
    if (head.size() == 4096 && !whole.isEmpty() && static_cast<unsigned char>(whole.back()) >= 0xC0)
        whole.chop(1);
    // Decoding replaces invalid bytes, so the round trip matches only for valid UTF-8. A lone E9
    // byte comes back as EF BF BD and makes the file a document; an empty file counts as text.
    return QString::fromUtf8(whole).toUtf8() == whole ? writeup::Text : writeup::Document;
}

bool Open_WriteUp(const QString& path, short readOnly, short kind, const QString& tempFolder, QObject* context,
                  OpenDone done)
{
    if (kind != writeup::Document && kind != writeup::Text)
        return true;
    if (!File_Exists(path))
        return false;
    if (Is_Inside_Folder(path, tempFolder) &&
        !Set_File_Attributes(path, readOnly == 1 ? fileattr::ReadOnly : fileattr::Normal, false))
        return false;
    // True from here on means only that the opening was started. A later refusal is reported
    // through done.
    openDocument(path, context, std::move(done));
    return true;
}

QString Temp_Path_For(const QString& tempFolder, const QString& storedName)
{
    // The folder of the stored name is dropped, so "C:\docs\plan.doc" becomes plan.doc in the temp
    // folder. A name part such as ".." survives that cut, hence the test of the result below.
    const QString path = Join_Path(tempFolder, Get_File_Name_Part(storedName.trimmed()));
    return !path.isEmpty() && Is_Inside_Folder(path, tempFolder) ? path : QString();
}

bool Replace_File_Whole(const QString& path, const std::function<bool(const QString& part)>& write)
{
    const QFileInfo target(path);
    // A name beside the target that nothing uses, so the rename stays on one file system.
    QString part;
    // For plan.doc the tries are .plan.doc.part1, .plan.doc.part2 and so on, ending with false
    // once 1000 names are taken.
    for (int n = 1; part.isEmpty() || QFileInfo::exists(part); ++n) {
        if (n > 1000)
            return false;
        part = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part%1").arg(n);
    }
    bool written = false;
    try {
        written = write(part);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        QFile::remove(part);
        return false;
    }
    // Done before the rename, so the new file never stands at the target with other permissions.
    if (target.exists())
        QFile::setPermissions(part, target.permissions());
    // std::rename replaces an existing target in one step on POSIX systems, whereas QFile::rename
    // refuses when the target exists. On failure the old target is still whole.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}
