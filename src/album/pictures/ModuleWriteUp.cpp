#include "album/pictures/ModuleWriteUp.h"


#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtDebug>

#include "album/pictures/ModulePictureOperations.h"
#include "core/FileOperations.h"
#include "core/MsgBox.h"
#include "platform/database/SaveWhole.h"

namespace {

DocumentOpener& opener()
{
    static DocumentOpener installed;
    return installed;
}

bool openDocument(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed flush must be seen here: commit() would still put what reached the disk in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n";
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    bool first = true;
    for (const QString& line : lines.split(u'\n')) {
        if (!first)
            out += "\\par\n";
        first = false;
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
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

bool Open_WriteUp(const QString& path, short readOnly, short kind, const QString& tempFolder)
{
    if (kind != writeup::Document && kind != writeup::Text)
        return true;
    if (!File_Exists(path))
        return false;
    if (Is_Inside_Folder(path, tempFolder) &&
        !Set_File_Attributes(path, readOnly == 1 ? fileattr::ReadOnly : fileattr::Normal, false))
        return false;
    return openDocument(path);
}

QString Temp_Path_For(const QString& tempFolder, const QString& storedName)
{
    const QString path = Join_Path(tempFolder, Get_File_Name_Part(storedName.trimmed()));
    return !path.isEmpty() && Is_Inside_Folder(path, tempFolder) ? path : QString();
}

QString Attachment_Temp_Path(const QString& tempFolder, const QString& storedName)
{
    if (tempFolder.isEmpty())
        return {};
    const QString folder = tempFolder + QStringLiteral("/Attachments");
    return QDir().mkpath(folder) ? Temp_Path_For(folder, storedName) : QString();
}

void Tell_Write_Failed(const QString& path, const QString& reason, const QString& caption)
{
    qWarning().noquote() << "Not written:" << path << reason;
    QString why = reason.isEmpty() ? QStringLiteral("it could not be written") : reason;
    why[0] = why[0].toUpper();
    if (!why.endsWith(u'.'))
        why += u'.';
    Msg_Box(QStringLiteral("The file could not be written:\n") + path + QStringLiteral("\n\n") + why, 48, caption, 0, true);
}

bool Replace_File_Whole(const QString& path, const std::function<bool(const QString& part)>& write)
{
    return platform::saveWhole(path, write).isEmpty();
}
