// The page attachment commands on a real album file and a private temp folder, with a recording
// opener in place of the desktop's programs and scripted dialogs and questions.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/PageAttachments.h"
#include "album/session/PageEdit.h"
#include "core/AlbumProperties.h"
#include "core/DatePicker.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/CommonDialog.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a comparison can tell a
// missing file from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves only this helper, not the calling test. The data is flushed when the
// QFile goes out of scope, so it can be read back as soon as the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every byte value, past two transfer chunks.
QByteArray binaryBytes()
{
    QByteArray bytes;
    // 7 and 256 have no common factor, so any 256 consecutive steps produce 256 different bytes
    // (0, 7, 14 and so on). Zero bytes and line-end bytes are among them, which would expose text
    // handling or truncation at a zero.
    for (int i = 0; i < 70001; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

// The fixture plays the window itself: it implements AttachmentWindow and hands itself to
// PageAttachments, so the commands read mode, title, date and remarks from here and report
// comments and button states back into its fields. Database and files are real and live under the
// temp folder; the document opener and the file dialogs are replaced in SetUp.
class Attachments : public ::testing::Test, public AttachmentWindow {
protected:
    TempDir dir;
    dao::Workspace workspace;
    dao::Database album = workspace.CreateDatabase(dir.path("album.mdb"), "test-password");
    QString program = dir.path("program");
    QString temp = dir.path("program/VorliqueTemp");
    QString user = dir.path("user");
    CommonDialog common{nullptr};
    PageEdit page;
    AlbumProperties settings;
    // Members are initialised in declaration order, so this has to stay below page, album and
    // settings, which it is built from.
    PageAttachments attachments{page, *this, album, settings};
    std::vector<QUrl> opened;
    // While this is empty the scripted dialog answers with no value, as a cancelled dialog would.
    QString chosen;  // the file dialogs' answer
    QString comments;
    std::vector<bool> buttons;
    // The tests use 4 for browsing a page and 1 for editing it.
    short mode = 4;
    QDateTime date = QDateTime(QDate(2004, 7, 9), QTime(0, 0));

    // The write-up format, date format and folder are globals shared by the whole process, so they
    // are set afresh for each test rather than inherited from the one before. The page starts with
    // no attachment and no known kind (-1).
    void SetUp() override
    {
        QDir().mkpath(temp);
        QDir().mkpath(user);
        ASSERT_TRUE(Make_Table_Application_Property(album));
        ASSERT_TRUE(Make_Table_WriteUp(album));
        page.Set_Key(QStringLiteral("000001"));
        page.Set_Temp_Dir(temp);
        page.Set_WriteUp_File({});
        page.Set_WriteUp_Source_File({});
        page.Set_WriteUp_Doc_Type(-1);
        page.Set_Has_WriteUp(false);
        gintWrite_Up_Format = 1;
        settings.numberOfWriteUps = 0;
        gstrAlbumDate_Format = QStringLiteral("dd/mm/yyyy");
        gstrDir_Path = user;
        setDocumentOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        CommonDialog::setAnswerer([this](const CommonDialog::Request&) -> std::optional<QString> {
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        });
    }
    // Both handlers capture this fixture, so they must be removed before it is destroyed.
    void TearDown() override
    {
        setDocumentOpener({});
        CommonDialog::setAnswerer({});
    }

    short Record_Mode() override { return mode; }
    QString Page_Title() override { return QStringLiteral("Beach {day}"); }
    QDateTime Page_Date() override { return date; }
    QString Page_Remarks() override { return QStringLiteral("Sunny"); }
    QString Comments() override { return comments; }
    void Set_Comments(const QString& text) override { comments = text; }
    void Show_Attachment_Buttons(bool present) override { buttons.push_back(present); }
    PictureFileDialogs File_Dialogs() override { return PictureFileDialogs(common, program, temp, album); }

    int rows() { return album.Scalar("SELECT COUNT(*) FROM WriteUp WHERE Picture_cd = ?", {page.Key()}).toInt(); }
    QByteArray storedBytes()
    {
        return album.Scalar("SELECT writeUp FROM WriteUp WHERE Picture_cd = ?", {page.Key()}).toByteArray();
    }
    QString storedSource()
    {
        return album.Scalar("SELECT SourceFile FROM WriteUp WHERE Picture_cd = ?", {page.Key()}).toString();
    }
    // Writes the row directly with SQL, so a test can start from a stored attachment, including
    // names the commands themselves might not produce, without relying on the storing code.
    void storeRow(short kind, const QString& sourceFile, const QByteArray& bytes)
    {
        album.Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES (?, ?, ?, ?)",
                      {page.Key(), kind, sourceFile, bytes});
    }
};

}  // namespace

// Kind 1 gives plain text with CRLF line ends, kind 0 gives RTF in which the title's braces are
// escaped and each line ends in \par. The same bytes must be found in the working file and in the
// album row.
TEST_F(Attachments, NewAttachmentOfEitherKindHoldsThePageTextAndIsStoredAtOnce)
{
    const struct {
        short kind;
        const char* name;
        QByteArray content;
        const char* kindWord;
    } cases[] = {
        {1, "Attachment1.txt", "Title: Beach {day}\r\nDate: 09/07/2004\r\nSunny\r\n", "Notepad"},
        {0, "Attachment2.doc",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n"
         "Title: Beach \\{day\\}\\par\nDate: 09/07/2004\\par\nSunny\\par\n}\n",
         "Word"},
    };
    for (const auto& c : cases) {
        // The row goes but the attachment counter stays, so the second round is numbered 2 and its
        // file is Attachment2.doc.
        album.Execute("DELETE FROM WriteUp WHERE Picture_cd = ?", {page.Key()});
        ScriptedMessages messages;
        mode = 1;
        gintWrite_Up_Format = c.kind;
        ASSERT_TRUE(attachments.New_Attachment()) << c.name;
        const QString path = temp + "/" + c.name;
        EXPECT_EQ(readAll(path), c.content);
        EXPECT_EQ(storedBytes(), c.content);
        EXPECT_EQ(storedSource(), c.name);
        EXPECT_EQ(album.Scalar("SELECT DocType FROM WriteUp WHERE Picture_cd = ?", {page.Key()}).toInt(), c.kind);
        EXPECT_EQ(page.WriteUp_File(), path);
        EXPECT_TRUE(page.WriteUp_Changed() && page.Has_WriteUp());
        EXPECT_EQ(page.WriteUp_Doc_Type(), c.kind);
        EXPECT_EQ(comments, "Creating a new attachment .....Done.");
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].prompt,
                  QStringLiteral("A new '%1' attachment has been created for this page.").arg(c.kindWord));
        EXPECT_EQ(messages.asked[0].caption, "ADDING AN ATTACHMENT");
        EXPECT_TRUE(opened.empty());  // the new document is not opened
    }
    // The counter has to advance both in memory and in the album's property table, since the
    // number forms part of the next file name.
    EXPECT_EQ(settings.numberOfWriteUps, 2);
    EXPECT_EQ(album.Scalar("SELECT value_long FROM Application_Property WHERE property_name = 'NumberOfWriteUps'").toInt(), 2);
}

TEST_F(Attachments, APageWithoutADateGetsToday)
{
    date = QDateTime();
    // Kind 1 separates the lines with CRLF. The null date is replaced by today's, written in the
    // dd/mm/yyyy format set in SetUp.
    EXPECT_EQ(Attachment_Initial_Text(1, "T", date, "R"), "Title: T\r\nDate: " + Format_Album_Date(Today_Date()) + "\r\nR");
    // Kind 7 is neither of the two known kinds, so the parts are joined with no line break at all.
    // A valid date is kept: 3 February 2001 becomes 03/02/2001.
    EXPECT_EQ(Attachment_Initial_Text(7, "T", QDateTime(QDate(2001, 2, 3), QTime()), "R"), "Title: TDate: 03/02/2001R");
}

TEST_F(Attachments, AnAttachedFileIsStoredByteForByteAndKeepsItsPermissions)
{
    const QString mine = user + "/Holiday notes.txt";
    writeFile(mine, binaryBytes());
    QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Read back instead of reusing the flags just set, because the system may report more flags
    // than were asked for, such as those for the current user.
    const auto permissions = QFile::permissions(mine);
    // Starts from the other kind, so the 1 expected below can only come from the attached file.
    gintWrite_Up_Format = 0;
    chosen = mine;
    mode = 1;
    ScriptedMessages messages;
    ASSERT_TRUE(attachments.Attach_File());
    EXPECT_EQ(gintWrite_Up_Format, 1);  // the kind of the chosen file
    EXPECT_EQ(storedBytes(), binaryBytes());
    EXPECT_EQ(storedSource(), "Holiday notes.txt");
    EXPECT_EQ(page.WriteUp_File(), mine);
    EXPECT_EQ(messages.prompts(), QStringList{"A 'Notepad' file has been attached to this page."});

    // Editing opens the user's own file, leaving its permissions as they were.
    ASSERT_TRUE(attachments.Open_Attachment());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(mine));
    EXPECT_EQ(QFile::permissions(mine), permissions);

    // Extracted afresh, the bytes come back unchanged under the stored name.
    EXPECT_EQ(attachments.Extract_WriteUp({}, page.Key(), false), temp + "/Attachments/Holiday notes.txt");
    EXPECT_EQ(readAll(temp + "/Attachments/Holiday notes.txt"), binaryBytes());
}

TEST_F(Attachments, ViewingWhileBrowsingOpensAReadOnlyCopyAndWhileEditingAWritableOne)
{
    storeRow(0, "Notes.doc", "{\\rtf1 x}");
    // Browsing comes first on purpose: it leaves a read-only copy, and the editing round has to
    // end with a writable file of the same name in its place.
    for (const short m : {4, 1}) {
        mode = m;
        page.Set_Has_WriteUp(attachments.Read_Attachment_Info());
        ASSERT_TRUE(page.Has_WriteUp());
        ASSERT_TRUE(attachments.Open_Attachment());
        const QString copy = temp + "/Attachments/Notes.doc";
        EXPECT_EQ(opened.back(), QUrl::fromLocalFile(copy));
        EXPECT_EQ(readAll(copy), "{\\rtf1 x}");
        EXPECT_EQ(QFile::permissions(copy).testFlag(QFile::WriteOwner), m == 1);
        EXPECT_EQ(page.WriteUp_Changed(), m == 1);  // only an edit stores the file again
    }
    // The second view of the same edit opens that working file again.
    writeFile(temp + "/Attachments/Notes.doc", "edited");
    ASSERT_TRUE(attachments.Open_Attachment());
    EXPECT_EQ(readAll(temp + "/Attachments/Notes.doc"), "edited");
}

// Only Yes deletes; No and the answer 0 leave everything in place. On deletion the row, the
// changed flag and the working file path must go together, otherwise a later save could store the
// attachment again.
TEST_F(Attachments, DeletingAsksAndDropsThePendingWorkingFile)
{
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{msgbox::Yes, true}, {msgbox::No, false}, {0, false}};
    for (const auto& c : cases) {
        album.Execute("DELETE FROM WriteUp");
        storeRow(1, "Notes.txt", "abc");
        page.Set_WriteUp_File(temp + "/Notes.txt");
        page.Set_WriteUp_Changed(true);
        ScriptedMessages messages;
        messages.then(c.answer);
        EXPECT_EQ(attachments.Delete_Attachment(true), c.deleted);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].prompt, "Are you sure?");
        EXPECT_EQ(messages.asked[0].caption, "DELETING PAGE ATTACHMENT");
        EXPECT_EQ(rows(), c.deleted ? 0 : 1);
        EXPECT_EQ(page.WriteUp_Changed(), !c.deleted);
        EXPECT_EQ(page.WriteUp_File().isEmpty(), c.deleted);
    }
}

// Stored names are treated as untrusted paths: only the part after the last separator, slash or
// backslash, is used. For example "..\\..\\evil.txt" becomes evil.txt inside temp/Attachments,
// while a last part of "." or ".." writes nothing and returns an empty path.
TEST_F(Attachments, AStoredSourceFileNeverLeadsOutOfTheTempFolder)
{
    const struct {
        const char* stored;
        const char* inTemp;  // "" nothing is written
    } cases[] = {
        {"../../x", "x"},          {"..\\..\\evil.txt", "evil.txt"}, {"/etc/passwd", "passwd"},
        {"sub/..", ""},            {"abc/.", ""},                    {"a.tx", ""},
        {"../../.bashrc", ".bashrc"}, {"Notes.txt", "Notes.txt"}, {"temp2.tif", "temp2.tif"},
    };
    // A working file of the window by the name a stored attachment carries.
    writeFile(temp + "/temp2.tif", "working");
    for (const auto& c : cases) {
        album.Execute("DELETE FROM WriteUp");
        storeRow(1, c.stored, "bytes");
        const QString written = attachments.Extract_WriteUp({}, page.Key(), false);
        // The first character is tested to recognise the empty string, for which an empty path is
        // expected.
        EXPECT_EQ(written, *c.inTemp ? temp + "/Attachments/" + c.inTemp : QString()) << c.stored;
        if (*c.inTemp) {
            EXPECT_EQ(readAll(written), "bytes");
        }
    }
    // Two steps up from the temp folder lead to the test's root, and two steps up from Attachments
    // lead to the program folder, so both places are checked for strays.
    EXPECT_FALSE(QFileInfo::exists(dir.path("x")));
    EXPECT_FALSE(QFileInfo::exists(dir.path("evil.txt")));
    EXPECT_EQ(QDir(program).entryList(QDir::Files), QStringList());
    EXPECT_EQ(readAll(temp + "/temp2.tif"), "working");
}

TEST_F(Attachments, SavingToDiskReplacesTheChosenFileWhole)
{
    storeRow(1, "Notes.txt", binaryBytes());
    const QString target = user + "/Notes.txt";
    writeFile(target, "old");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const auto permissions = QFile::permissions(target);
    chosen = target;
    {
        // The block ends this script before the next one is created, so the prompts checked below
        // belong to the second attempt alone.
        ScriptedMessages messages;
        // Refusing the replacement must leave the old file untouched and report failure.
        messages.then(msgbox::No);
        EXPECT_FALSE(attachments.Extract_Attachment());
        EXPECT_EQ(readAll(target), "old");
    }
    ScriptedMessages messages;
    messages.then(msgbox::Yes);
    EXPECT_TRUE(attachments.Extract_Attachment());
    EXPECT_EQ(messages.prompts(), QStringList{"File exists, do you want to replace it?"});
    EXPECT_EQ(readAll(target), binaryBytes());
    // The target's own permissions have to survive the replacement, even though its whole content
    // changes.
    EXPECT_EQ(QFile::permissions(target), permissions);
    // Hidden files are listed too, so a temporary file left beside the target would be noticed.
    EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden), QStringList{"Notes.txt"});  // no leftovers

    // While editing, the edit's working file is what goes to disk, and it stays pending.
    mode = 1;
    // The album row still holds the binary bytes, so "edited" on disk can only come from the
    // working file.
    page.Set_WriteUp_File(temp + "/Notes.txt");
    writeFile(page.WriteUp_File(), "edited");
    messages.then(msgbox::Yes);
    EXPECT_TRUE(attachments.Extract_Attachment());
    EXPECT_EQ(readAll(target), "edited");
    EXPECT_EQ(page.WriteUp_File(), temp + "/Notes.txt");
}

// A store that fails must not cost the page the attachment it already has. The name built here is
// 60 + 4 = 64 characters long, so it is refused although the file exists and can be read.
TEST_F(Attachments, AStoreThatFailsKeepsThePagesOldRow)
{
    storeRow(1, "Notes.txt", "old bytes");
    page.Set_WriteUp_Doc_Type(1);
    const QString longName = user + "/" + QString(60, 'n') + ".txt";  // beyond the 50 characters kept
    writeFile(longName, "new");
    EXPECT_FALSE(attachments.Store_Attachment(longName));
    EXPECT_EQ(storedBytes(), "old bytes");
    EXPECT_FALSE(attachments.Store_Attachment(user + "/missing.txt"));
    // The key 000000 is refused as well; the other tests work with the page key 000001.
    page.Set_Key("000000");
    EXPECT_FALSE(attachments.Store_Attachment(temp + "/x.txt"));
}

TEST(WriteUpFiles, RtfEscapesBracesBackslashesAndWideCharacters)
{
    // The two wide characters are written as decimal code points, U+00E9 as 233 and U+20AC as
    // 8364, each followed by a ? that readers without Unicode support show instead. The lone
    // carriage return becomes \par and a newline.
    EXPECT_EQ(Rtf_Document(QStringLiteral("a{b}\\c\r\u00e9\u20ac")),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n"
              "a\\{b\\}\\\\c\\par\n\\u233?\\u8364?\\par\n}\n");
}
