#pragma once

// The file dialogs of the album window's pictures and attachments: where to save a picture's
// stored file, where to save the page's attachment, which file to attach, and where (and as
// which type) to save a page or picture image. They share one policy: the start folder, no
// saving into the program or temp folder, a question before a file is replaced, and the last
// folder remembered in the album's `Dir_Path`, and a save name typed without an extension given
// the chosen filter's. Each returns the chosen path, or "" when nothing is to be done; the
// callers write the file.
//
// Built over the main window's shared common dialog, so a test scripts it with
// `CommonDialog::setAnswerer` and the questions with a message sink.

#include <QString>

class CommonDialog;
namespace dao {
class Database;
}

// Image file types of the imaging layer that these dialogs hand back.
namespace imagetype {
constexpr short Tiff = 1, Bmp = 3, Jpeg = 6;
}

class PictureFileDialogs {
public:
    // `programFolder` and `tempFolder` are refused as targets; `Dir_Path` is stored in `album`.
    // None of them may be outlived.
    PictureFileDialogs(CommonDialog& dialog, const QString& programFolder, const QString& tempFolder,
                       dao::Database& album);

    // `folder` is the caller's `gstrDir_Path`: the start folder in, the chosen folder out.
    QString Save_Original_Picture_Dialog(const QString& sourceFile, QString& folder);
    QString Save_Attachment_Dialog(const QString& sourceFile, QString& folder);
    // Sets `writeUpFormat` (the caller's `gintWrite_Up_Format`) to 0 for a .doc and 1 for a .txt.
    QString Attach_File_Dialog(const QString& defaultName, QString& folder, short& writeUpFormat);
    // Kind 1 a page (TIFF), -1 the shown picture (BMP or JPEG); `chosenType` from the filter chosen.
    QString Save_Image_Dialog(short kind, short& chosenType, QString& folder);

private:
    struct Steps;
    QString run(const Steps& steps, QString& folder, short* chosenType, short* writeUpFormat);
    QString startFolder(const QString& folder) const;
    bool refused(const QString& folder) const;

    CommonDialog& m_dialog;
    QString m_programFolder;
    QString m_tempFolder;
    dao::Database& m_album;
};
