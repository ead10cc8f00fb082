/*
 * Runs the dialogs that choose where to save a picture, page or attachment, or which file to
 * attach. Each public method describes its dialog in a Steps record, and run carries it out: show,
 * complete the name, settle the type, check the folder, remember it and ask before replacing. Only
 * a path is returned, empty when the choice was cancelled or refused; reading or writing the file
 * is left to the caller. The folder argument is both the starting place and, once a name is
 * chosen, the place it was chosen in.
 */
#include "album/pictures/PictureFileDialogs.h"

#include <optional>

#include <QFileInfo>

#include "album/pictures/ModulePictureOperations.h"
#include "core/FileOperations.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "mainwin/CommonDialog.h"

namespace {

const QString kPictureReplaceCaption = QStringLiteral("SAVE THIS PICTURE TO DISK");

// The filter for a stored file's extension; nullopt leaves the dialog's filter as it is.
std::optional<QString> filterFor(const QString& file, std::initializer_list<std::pair<const char*, const char*>> table)
{
    // Lowered here, so the extensions in the table must be written in lower case.
    const QString extension = Get_File_Extension(file).toLower();
    for (const auto& [ext, filter] : table) {
        if (extension == QLatin1String(ext))
            return QString::fromLatin1(filter);
    }
    return std::nullopt;
}

// A filter is a series of description and pattern pairs, each part closed by a bar. The BMP and
// JPG filter splits into 5 parts, the last one empty, and 5 / 2 gives 2; without the closing bar 4
// / 2 gives the same.
int filterCount(const QString& classicFilter) { return int(classicFilter.split(QLatin1Char('|')).size() / 2); }

// The filter (from 1) whose extension a file name has; 0 when it has none of them.
int filterOfExtension(const QString& classicFilter, const QString& name)
{
    const int count = filterCount(classicFilter);
    const QString fileName = Get_File_Name_Part(name);
    if (!fileName.contains(u'.'))
        return 0;
    QString ext = Get_File_Extension(fileName).toLower();
    // The longer spellings are folded into the ones the filters use, so "x.jpeg" finds the *.jpg
    // filter.
    if (ext == u"jpeg" || ext == u"jpe")
        ext = QStringLiteral("jpg");
    else if (ext == u"tiff")
        ext = QStringLiteral("tif");
    for (int i = 1; i <= count; ++i)
        if (CommonDialog::filterExtension(classicFilter, i).toLower() == ext)
            return i;
    return 0;
}

// The filter (from 1) a file name's extension belongs to, when the dialog named none; a single
// filter is the one chosen. 0 when none fits.
int filterOfName(const QString& classicFilter, const QString& name)
{
    return filterCount(classicFilter) == 1 ? 1 : filterOfExtension(classicFilter, name);
}

}  // namespace

// What one of the four dialogs does at each step of the shared run.
struct PictureFileDialogs::Steps {
    // The defaults describe a save dialog that keeps out of the program and temp folders and
    // replaces without asking; each method sets only what differs.
    bool sound = false;
    CommonDialog::Kind kind = CommonDialog::Kind::Save;
    QString title;
    std::optional<QString> fileName;  // nullopt: the proposed name is left as it is
    std::optional<QString> filter;    // nullopt: the filter is left as it is
    bool refusesProgramFolder = true;
    QString replaceCaption;  // "" asks nothing before a file is replaced
    bool storeBeforeQuestion = false;
    short imageKind = 0;  // Save_Image_Dialog: 1 a page, -1 a picture
};

PictureFileDialogs::PictureFileDialogs(CommonDialog& dialog, const QString& programFolder, const QString& tempFolder,
                                       dao::Database& album)
    : m_dialog(dialog), m_programFolder(programFolder), m_tempFolder(tempFolder), m_album(album)
{
}

QString PictureFileDialogs::Save_Original_Picture_Dialog(const QString& sourceFile, QString& folder)
{
    Steps steps;
    steps.sound = true;
    steps.title = QStringLiteral("SAVE THIS PICTURE BACK TO DISK");
    steps.fileName = Get_File_Name_Part(sourceFile);
    // A name with another extension, such as "scan.tif", has no entry here and leaves the dialog's
    // present filter standing.
    steps.filter = filterFor(sourceFile, {{"jpg", "JPEG file (*.jpg)|*.jpg|"},
                                          {"bmp", "BMP files (*.bmp)|*.bmp|"},
                                          {"gif", "GIF files(*.gif)|*.gif|"}});
    steps.replaceCaption = kPictureReplaceCaption;
    return run(steps, folder, nullptr, nullptr);
}

QString PictureFileDialogs::Save_Attachment_Dialog(const QString& sourceFile, QString& folder)
{
    Steps steps;
    steps.title = QStringLiteral("SAVE THIS PAGE'S ATTACHMENT TO DISK");
    steps.fileName = Get_File_Name_Part(sourceFile);
    steps.filter = filterFor(sourceFile, {{"doc", "Word file (*.doc)|*.doc|"}, {"txt", "Text files (*.txt)|*.txt|"}});
    steps.replaceCaption = kPictureReplaceCaption;
    return run(steps, folder, nullptr, nullptr);
}

QString PictureFileDialogs::Attach_File_Dialog(const QString& defaultName, QString& folder, short& writeUpFormat)
{
    Steps steps;
    steps.kind = CommonDialog::Kind::Open;
    steps.title = QStringLiteral("ATTACH A FILE TO THIS PAGE");
    steps.fileName = Get_File_Name_Part(defaultName);
    steps.filter = QStringLiteral("Text files (*.txt)|*.txt|(*.doc)|*.doc|");
    // Opening a file creates nothing in its folder, so a file from any folder may be attached. The
    // dialog still does not start in a refused folder.
    steps.refusesProgramFolder = false;
    return run(steps, folder, nullptr, &writeUpFormat);
}

QString PictureFileDialogs::Save_Image_Dialog(short kind, short& chosenType, QString& folder)
{
    Steps steps;
    steps.sound = true;
    steps.title = QStringLiteral("SAVE THIS TO DISK");
    // The order of the filters matters: run turns position 1 or 2 into the image type, so a filter
    // added or moved here needs the same change there. Any other kind sets no filter, matches no
    // type and ends with an empty path.
    if (kind == 1)
        steps.filter = QStringLiteral("TIFF files (*.tif)|*.tif|");
    else if (kind == -1)
        steps.filter = QStringLiteral("BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|");
    steps.replaceCaption = QStringLiteral("SAVE THIS IMAGE TO DISK");
    // The folder is remembered even if the user then declines to replace the file; the other
    // dialogs remember it only after that question.
    steps.storeBeforeQuestion = true;
    steps.imageKind = kind;
    return run(steps, folder, &chosenType, nullptr);
}

QString PictureFileDialogs::startFolder(const QString& folder) const
{
    // A remembered folder may have been removed since or be one where saving is refused; the
    // default folder is used then.
    return folder.size() > 1 && !refused(folder) && QFileInfo(folder).isDir() ? folder : Default_Dir_Path();
}

bool PictureFileDialogs::refused(const QString& folder) const
{
    return Is_Inside_Folder(folder, m_programFolder) || Is_Inside_Folder(folder, m_tempFolder);
}

QString PictureFileDialogs::run(const Steps& steps, QString& folder, short* chosenType, short* writeUpFormat)
{
    // Empties the shared dialog so that a later one that leaves its filter or name alone does not
    // take over these.
    const auto clearDialog = [this] {
        m_dialog.FilterIndex = 0;
        m_dialog.Filter.clear();
        m_dialog.FileName.clear();
    };
    try {
        if (steps.sound)
            Play_Sound(QStringLiteral("start.wav"));
        if (steps.fileName)
            m_dialog.FileName = *steps.fileName;
        if (steps.filter)
            m_dialog.Filter = *steps.filter;
        // Cancelling returns before the caller's folder or the settings are touched.
        if (!m_dialog.ShowFile(steps.kind, steps.title, startFolder(folder)))
            return {};
        QString chosen = m_dialog.FileName;
        // Four characters or fewer, such as "C:\a", count as no choice.
        if (chosen.size() <= 4)
            return {};
        const bool saving = steps.kind == CommonDialog::Kind::Save;
        // The filter picked in the dialog wins; the name decides only when the dialog reports
        // none. This needs the name as typed, so it precedes the added extension.
        int filter = m_dialog.FilterIndex > 0 ? m_dialog.FilterIndex : filterOfName(m_dialog.Filter, chosen);
        // Typing "x.jpg" with the BMP filter chosen gives filter 1 and typed 2; filter then
        // becomes 2 and the picture is saved as JPEG.
        const int typed = filterOfExtension(m_dialog.Filter, chosen);
        if (saving && steps.imageKind != 0) {
            // The image is written in the type chosen, so name and type agree: a name with the
            // extension of one of the types saves as that type, whichever was chosen; any other
            // name gets the chosen type's extension added ("x.png" saved as JPEG is "x.png.jpg").
            if (typed > 0 && filter >= 1 && filter <= filterCount(m_dialog.Filter))
                filter = typed;
            else if (const QString extension = CommonDialog::filterExtension(m_dialog.Filter, filter);
                     typed == 0 && !extension.isEmpty())
                chosen += QLatin1Char('.') + extension;
        } else if (saving && !Get_File_Name_Part(chosen).contains(u'.')) {
            // A name typed without an extension gets the chosen filter's, as desktop programs do.
            const QString extension = CommonDialog::filterExtension(m_dialog.Filter, filter);
            // A filter that yields no extension leaves the name as typed.
            if (!extension.isEmpty())
                chosen += QLatin1Char('.') + extension;
        }

        if (chosenType) {
            const short type = steps.imageKind == 1 && filter == 1    ? imagetype::Tiff
                               : steps.imageKind == -1 && filter == 1 ? imagetype::Bmp
                               : steps.imageKind == -1 && filter == 2 ? imagetype::Jpeg
                                                                      : short(0);
            // Without a known type the image could not be written, so the run ends as if
            // cancelled, with the caller's type and folder unchanged. A picture named "x.png" gets
            // here when the dialog reported no filter, since neither of the two filters fits.
            if (type == 0) {
                clearDialog();
                return {};
            }
            *chosenType = type;
        }

        // Set before the checks below, so the caller's folder changes even when the file is then
        // refused. A refused folder does no harm as the next start, because startFolder replaces
        // it with the default.
        folder = Get_Folder_Part(chosen);
        if (saving && steps.refusesProgramFolder && refused(folder)) {
            Msg_Box(QStringLiteral("Cannot create a file in this directory!"), 48, steps.title, 0, true);
            return {};
        }
        if (steps.storeBeforeQuestion)
            Store_Settings_Logged({{QStringLiteral("Dir_Path"), folder}}, m_album, "Dialog folder");
        // Tested on the completed name: "notes" saved as text asks about "notes.txt", the file
        // that would really be replaced. Any answer but Yes ends the run.
        if (!steps.replaceCaption.isEmpty() && QFileInfo::exists(chosen) &&
            Msg_Box(QStringLiteral("File exists, do you want to replace it?"), 4, steps.replaceCaption, 0, true) !=
                msgbox::Yes)
            return {};
        // The kind follows the file's extension and not the chosen filter: 0 for doc, 1 for txt.
        // Any other extension leaves the caller's value as it was.
        if (writeUpFormat) {
            const QString extension = Get_File_Extension(chosen).toLower();
            if (extension == u"doc")
                *writeUpFormat = 0;
            else if (extension == u"txt")
                *writeUpFormat = 1;
        }
        if (!steps.storeBeforeQuestion)
            Store_Settings_Logged({{QStringLiteral("Dir_Path"), folder}}, m_album, "Dialog folder");
        // The chosen path is a copy, so clearing the dialog's name does not affect the result.
        clearDialog();
        return chosen;
    } catch (const std::exception&) {
        // A failure looks like a cancelled dialog to the caller, although folder may already hold
        // the new place.
        clearDialog();
        return {};
    }
}
