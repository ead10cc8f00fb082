// The four picture and attachment file dialogs over a scripted common dialog: start folder,
// refused folders, the replace question, filters and types, and when `Dir_Path` is stored.

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "album/pictures/PictureFileDialogs.h"
#include "core/Properties.h"
#include "mainwin/CommonDialog.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// Runs the picture and attachment dialogs without a window by answering the common dialog from a
// script. A test sets the answer, calls a dialog and then looks at the recorded request, the
// returned path, the caller's variables and the Dir_Path row in a real album database. The members
// are built in order, so the folder, the album and the common dialog must stand before the dialogs
// object made from them. The answerer is static and captures this object, so one Dialogs may live
// at a time and its destructor removes the answerer.
struct Dialogs {
    TempDir dir;
    dao::Workspace workspace;
    dao::Database album = workspace.CreateDatabase(dir.path("album.mdb"), "test-password");
    QString program = dir.path("program");
    QString temp = dir.path("program/VorliqueTemp");
    QString user = dir.path("user");
    CommonDialog common{nullptr};
    PictureFileDialogs dialogs{common, program, temp, album};
    std::vector<CommonDialog::Request> asked;
    // No value means that the user cancels. The value stays until it is changed, so several calls
    // in a row can get the same answer.
    std::optional<CommonDialog::Choice> answer;

    Dialogs()
    {
        // The temp folder lies inside the program folder, so this one call creates both.
        QDir().mkpath(temp);
        QDir().mkpath(user);
        // Opening for writing is enough to create an empty file, which the temporary QFile closes
        // at once. These two names are the ones that bring up the replace question.
        QFile(user + "/exists.jpg").open(QIODevice::WriteOnly);
        QFile(user + "/exists.tif").open(QIODevice::WriteOnly);
        album.Execute("CREATE TABLE application_property (property_cd INTEGER PRIMARY KEY, property_name TEXT, "
                      "value_long INTEGER, value_string TEXT)");
        // The starting value is none of the test folders, so a stored folder can be told from one
        // that was left alone.
        album.Execute("INSERT INTO application_property VALUES (60, 'Dir_Path', 0, 'c:\\')");
        // The request is recorded before the answer is given, so even a cancelled dialog can be
        // checked for its title, filter and start folder.
        CommonDialog::setAnswerer([this](const CommonDialog::Request& r) {
            asked.push_back(r);
            return answer;
        });
    }
    ~Dialogs() { CommonDialog::setAnswerer({}); }

    QString storedDirPath()
    {
        return album.Scalar("SELECT value_string FROM application_property WHERE property_name = 'Dir_Path'").toString();
    }
};

// The image dialog appears twice because its first argument changes what it offers: -1 is used for
// a picture and 1 for a page.
enum class Op { Original, Attachment, Attach, ImagePicture, ImagePage };

// Gives the five calls one shape so that a table can drive them. Only the image calls receive type
// and only the attach call receives format; the others leave both as they were.
QString runOp(Dialogs& d, Op op, QString& folder, short& type, short& format)
{
    switch (op) {
    case Op::Original: return d.dialogs.Save_Original_Picture_Dialog("/photos/beach.jpg", folder);
    case Op::Attachment: return d.dialogs.Save_Attachment_Dialog("/tmp/x/Attachment3.txt", folder);
    case Op::Attach: return d.dialogs.Attach_File_Dialog({}, folder, format);
    case Op::ImagePicture: return d.dialogs.Save_Image_Dialog(-1, type, folder);
    case Op::ImagePage: return d.dialogs.Save_Image_Dialog(1, type, folder);
    }
    return {};
}

}  // namespace

TEST(PictureFileDialogs, RefusedFoldersAndTheReplaceQuestion)
{
    // where: "program", "temp" or "user"; answer: the reply to a replace question (0 closes the box).
    struct Case {
        Op op;
        const char* where;
        const char* name;
        int answer;
        bool accepted;
        const char* message;  // "" none
        const char* caption;
        bool folderStored;
    };
    const char* refusal = "Cannot create a file in this directory!";
    const char* replace = "File exists, do you want to replace it?";
    const Case cases[] = {
        {Op::Original, "program", "a.jpg", 0, false, refusal, "SAVE THIS PICTURE BACK TO DISK", false},
        {Op::Original, "temp", "a.jpg", 0, false, refusal, "SAVE THIS PICTURE BACK TO DISK", false},
        {Op::Original, "user", "new.jpg", 0, true, "", "", true},
        {Op::Original, "user", "exists.jpg", msgbox::Yes, true, replace, "SAVE THIS PICTURE TO DISK", true},
        {Op::Original, "user", "exists.jpg", msgbox::No, false, replace, "SAVE THIS PICTURE TO DISK", false},
        {Op::Original, "user", "exists.jpg", 0, false, replace, "SAVE THIS PICTURE TO DISK", false},
        {Op::Attachment, "temp", "a.txt", 0, false, refusal, "SAVE THIS PAGE'S ATTACHMENT TO DISK", false},
        {Op::Attachment, "user", "exists.jpg", msgbox::No, false, replace, "SAVE THIS PICTURE TO DISK", false},
        {Op::Attachment, "user", "exists.jpg", msgbox::Yes, true, replace, "SAVE THIS PICTURE TO DISK", true},
        {Op::ImagePicture, "program", "a.bmp", 0, false, refusal, "SAVE THIS TO DISK", false},
        // The image dialog stores the folder before it asks.
        {Op::ImagePicture, "user", "exists.jpg", msgbox::No, false, replace, "SAVE THIS IMAGE TO DISK", true},
        {Op::ImagePage, "user", "exists.tif", msgbox::Yes, true, replace, "SAVE THIS IMAGE TO DISK", true},
        // Attaching reads a file: any folder, no question.
        {Op::Attach, "program", "notes.txt", 0, true, "", "", true},
        {Op::Attach, "user", "exists.jpg", 0, true, "", "", true},
    };
    // One album serves all the cases, which saves building a database for each; the stored folder
    // is therefore reset at the start of every pass.
    Dialogs d;
    for (const Case& c : cases) {
        d.album.Execute("UPDATE application_property SET value_string = 'c:\\'");
        const QString folder = QString::fromLatin1(c.where) == "program" ? d.program
                               : QString::fromLatin1(c.where) == "temp" ? d.temp
                                                                         : d.user;
        const QString path = folder + "/" + c.name;
        SCOPED_TRACE(path.toStdString());
        d.answer = CommonDialog::Choice(path, 1);
        ScriptedMessages messages;
        // The reply is queued even when no question is expected. The number of messages checked
        // below shows whether a box came up at all.
        messages.then(c.answer);
        // The variable starts at the user folder, so in the program and temp cases its change to
        // the chosen folder is visible.
        QString dirPath = d.user + "/";
        short type = 0, format = 0;
        const QString result = runOp(d, c.op, dirPath, type, format);
        EXPECT_EQ(result, c.accepted ? path : QString());
        EXPECT_EQ(dirPath, folder + "/");  // the variable always takes the chosen folder
        // This must stop the test when the count is wrong, because the lines below read the first
        // message.
        ASSERT_EQ(messages.asked.size(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(messages.asked[0].prompt, c.message);
            EXPECT_EQ(messages.asked[0].caption, c.caption);
            // A refusal is shown with option 48 and the replace question with option 4.
            EXPECT_EQ(messages.asked[0].buttonOption, QString(c.message) == refusal ? 48 : 4);
        }
        EXPECT_EQ(d.storedDirPath(), c.folderStored ? folder + "/" : QString("c:\\"));
    }
}

TEST(PictureFileDialogs, StartFolderIsTheLastFolderOutsideTheProgramFolder)
{
    Dialogs d;
    // With every dialog cancelled, the requests show where each one would have opened and no file
    // is chosen.
    d.answer = std::nullopt;
    short type = 0;
    QString folder = d.user + "/";
    d.dialogs.Save_Image_Dialog(1, type, folder);
    folder = d.program + "/sub/";
    d.dialogs.Save_Image_Dialog(1, type, folder);
    // A text that is no folder path falls back to the default folder, as a folder below the
    // program folder does.
    folder = "c";
    d.dialogs.Save_Image_Dialog(1, type, folder);
    ASSERT_EQ(d.asked.size(), 3u);
    EXPECT_EQ(d.asked[0].folder, d.user + "/");
    EXPECT_EQ(d.asked[1].folder, Default_Dir_Path());
    EXPECT_EQ(d.asked[2].folder, Default_Dir_Path());
    EXPECT_EQ(d.storedDirPath(), "c:\\");  // a cancel stores nothing
}

TEST(PictureFileDialogs, FiltersNamesAndTypes)
{
    Dialogs d;
    QString folder = d.user + "/";
    short type = 0;

    // A cancel keeps what was set; a .tif source leaves that filter in place.
    d.answer = std::nullopt;
    // The proposed name is the file part of the source path, and the filter follows its extension.
    d.dialogs.Save_Original_Picture_Dialog("/photos/beach.jpg", folder);
    EXPECT_EQ(d.asked.back().fileName, "beach.jpg");
    EXPECT_EQ(d.asked.back().filter, "JPEG file (*.jpg)|*.jpg|");
    EXPECT_EQ(d.asked.back().kind, CommonDialog::Kind::Save);
    d.dialogs.Save_Original_Picture_Dialog("/photos/scan.tif", folder);
    EXPECT_EQ(d.asked.back().fileName, "scan.tif");
    EXPECT_EQ(d.asked.back().filter, "JPEG file (*.jpg)|*.jpg|");

    // An accepted dialog clears them.
    d.answer = CommonDialog::Choice(d.user + "/pic.bmp", 2);
    EXPECT_EQ(d.dialogs.Save_Image_Dialog(-1, type, folder), d.user + "/pic.bmp");
    EXPECT_EQ(d.asked.back().filter, "BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|");
    // The answer names filter 2, the JPG one, but the path ends in .bmp, so the type is 3.
    EXPECT_EQ(type, 3);  // the typed extension's type, whichever filter was chosen
    // The common dialog is shared by all the calls. Values left in it would show up in the next
    // dialog, as the JPEG filter did above after a cancel.
    EXPECT_TRUE(d.common.Filter.isEmpty() && d.common.FileName.isEmpty() && d.common.FilterIndex == 0);
    d.dialogs.Save_Original_Picture_Dialog("/photos/old.gif", folder);
    EXPECT_EQ(d.asked.back().filter, "GIF files(*.gif)|*.gif|");

    d.answer = CommonDialog::Choice(d.user + "/page.tif", 1);
    EXPECT_EQ(d.dialogs.Save_Image_Dialog(1, type, folder), d.user + "/page.tif");
    EXPECT_EQ(type, 1);
    // The same path with filter 2 is refused for a page: the result is empty and type keeps the 0
    // set here.
    d.answer = CommonDialog::Choice(d.user + "/page.tif", 2);
    type = 0;
    EXPECT_EQ(d.dialogs.Save_Image_Dialog(1, type, folder), "");
    EXPECT_EQ(type, 0);

    // The attachment filter follows the extension of the stored attachment, here .doc.
    d.answer = CommonDialog::Choice(d.user + "/a.doc", 1);
    d.dialogs.Save_Attachment_Dialog("/x/Attachment1.doc", folder);
    EXPECT_EQ(d.asked.back().filter, "Word file (*.doc)|*.doc|");
    EXPECT_EQ(d.asked.back().title, "SAVE THIS PAGE'S ATTACHMENT TO DISK");

    d.answer = CommonDialog::Choice("/a", 1);  // four characters or fewer is no choice
    EXPECT_EQ(d.dialogs.Save_Original_Picture_Dialog("/photos/beach.jpg", folder), "");
}

TEST(PictureFileDialogs, AttachingSetsTheWriteUpFormatFromTheExtension)
{
    // A .doc sets the format to 0 and a .txt to 1, in capitals too. An .rtf is neither, so the
    // format stays what it was, which the two rtf rows show from both starting values.
    const struct {
        const char* name;
        short before, after;
    } cases[] = {{"a.doc", 1, 0}, {"b.TXT", 0, 1}, {"c.rtf", 0, 0}, {"d.rtf", 1, 1}};
    for (const auto& c : cases) {
        // A new object for each case keeps the requests and the stored folder of one case out of
        // the next.
        Dialogs d;
        d.answer = CommonDialog::Choice(d.user + "/" + c.name, 1);
        QString folder;
        short format = c.before;
        EXPECT_EQ(d.dialogs.Attach_File_Dialog({}, folder, format), d.user + "/" + c.name);
        EXPECT_EQ(format, c.after) << c.name;
        EXPECT_EQ(d.asked.back().kind, CommonDialog::Kind::Open);
        EXPECT_EQ(d.asked.back().title, "ATTACH A FILE TO THIS PAGE");
        EXPECT_EQ(d.asked.back().filter, "Text files (*.txt)|*.txt|(*.doc)|*.doc|");
    }
}
