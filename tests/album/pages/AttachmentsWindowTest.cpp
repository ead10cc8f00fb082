// The page attachment and the page mail through the real album window: new, attach, view,
// delete and save to disk of both kinds, stored rows checked after save and reopen, and a page
// mailed through the real xdg-email to a recording mail program.

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

#include "AlbumWindowFixture.h"
#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/frm_Dlg_EmailAddress.h"
#include "database/MainDatabase.h"
#include "mainwin/CommonDialog.h"
#include "platform/mail/XdgEmail.h"
#include "support/ChildPrograms.h"
#include "support/DesktopHandler.h"
#include "support/Modal.h"

namespace {

// These tests take a page's attachment through its whole life in the album window and compare
// bytes at each stage: the working file, the stored row, the read-only copy and the file saved to
// disk. The fixture replaces two program-wide hooks, so that opened documents are recorded and
// file dialogs answer with `chosen`. `reopen` closes the window and opens the album again, which
// shows that a result came from the file and not from memory. The mail tests follow the same bytes
// through the mail dialog to a recording mail program.
class AttachmentsWindow : public AlbumWindowTest {
protected:
    std::vector<QUrl> opened;
    QString chosen;

    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        // The recorder reports success, so the window behaves as if a program had opened the file.
        setDocumentOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        CommonDialog::setAnswerer([this](const CommonDialog::Request&) -> std::optional<QString> {
            // An empty `chosen` plays a user who cancels the file dialog.
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        });
        QDir().mkpath(temp.path("user"));
    }
    void TearDown() override
    {
        // The base class closes the window first, while both hooks still stand. They refer to this
        // fixture, so they must be taken out before it is destroyed.
        AlbumWindowTest::TearDown();
        setDocumentOpener({});
        CommonDialog::setAnswerer({});
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // The marker text keeps a missing file apart from an empty one, and it matches none of the
        // contents the tests expect.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QVariant stored(const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; callers pass
        // fixed names.
        return album().Scalar(QStringLiteral("SELECT %1 FROM WriteUp WHERE Picture_cd = '000001'").arg(column));
    }
    int rows() { return album().Scalar("SELECT COUNT(*) FROM WriteUp WHERE Picture_cd = '000001'").toInt(); }
    // The pointer passed in is dead after this call, so callers must go on with the returned one
    // and check it for null. The flag is raised just for the exit, and the events are run so that
    // the window is gone before the album is opened again.
    Frm_Pictures_Tif* reopen(Frm_Pictures_Tif* w)
    {
        gblnEndingProgram = true;
        w->mnuExit_Click();
        QCoreApplication::processEvents();
        gblnEndingProgram = false;
        reopenAlbum();
        return openWindow();
    }
};

}  // namespace

TEST_F(AttachmentsWindow, NewViewSaveToDiskAndDeleteOfBothKinds)
{
    // Kind 1 makes a .txt and kind 0 a .doc. Both rounds use the same page, which works because
    // each round ends with its row deleted.
    const struct {
        short kind;
        const char* name;
    } kinds[] = {{1, "Attachment1.txt"}, {0, "Attachment2.doc"}};
    makeAlbum({{"000001", "Lake", "2004-07-09", "Sunny", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_TRUE(w);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        gintWrite_Up_Format = k.kind;
        EXPECT_FALSE(pageOn(w).contains("WriteUpEditName"));

        // New, inside a modify: the row is there at once, the buttons follow.
        clickPage(w, "PenTip");
        clickPage(w, "WriteUpAddName");
        EXPECT_EQ(messages.asked.back().caption, "ADDING AN ATTACHMENT");
        const QString working = w->Page().Temp_Dir() + "/" + k.name;
        // The row is read before any page save, which shows that adding writes it at once.
        EXPECT_EQ(stored("SourceFile").toString(), k.name);
        EXPECT_TRUE(pageOn(w).contains("WriteUpEditName") && pageOn(w).contains("WriteUpDeleteName"));
        // A page holds one attachment, so the keys that would bring in another go off while there
        // is one.
        EXPECT_FALSE(pageOn(w).contains("WriteUpAddName") || pageOn(w).contains("WriteUpAttach"));

        // Edited in the desktop's program, it is stored again by the page save.
        clickPage(w, "WriteUpEditName");
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), QUrl::fromLocalFile(working));
        QByteArray edited = bytesOf(working);
        // The new document already carries the page's title, so the expected bytes are read from
        // the file first and then extended.
        EXPECT_TRUE(edited.contains("Title: Lake"));
        edited += "edited";
        {
            // The text is appended through a separate handle, as an outside program would do it.
            // The block closes the file, so the bytes are on disk before the page save reads them.
            QFile f(working);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("edited");
        }
        clickPage(w, "ThumsUp");
        EXPECT_EQ(gintDB_Mode, 4);
        EXPECT_EQ(stored("writeUp").toByteArray(), edited);

        // After reopening: viewed as a read-only copy, saved to disk byte for byte.
        w = reopen(w);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->Page().Has_WriteUp());
        EXPECT_EQ(stored("DocType").toInt(), k.kind);
        clickPage(w, "WriteUpEditName");
        // When the page is not being modified, the key opens a copy in the "Attachments" subfolder
        // and not the working file beside it, so changes made there cannot reach the row.
        EXPECT_EQ(opened.back(), QUrl::fromLocalFile(w->Page().Temp_Dir() + "/Attachments/" + k.name));
        EXPECT_EQ(bytesOf(w->Page().Temp_Dir() + "/Attachments/" + k.name), edited);
        EXPECT_FALSE(QFile::permissions(w->Page().Temp_Dir() + "/Attachments/" + k.name).testFlag(QFile::WriteOwner));
        chosen = temp.path("user/") + k.name;
        clickPage(w, "WriteUpExtractName");
        EXPECT_EQ(bytesOf(chosen), edited);

        // Opened for editing, then deleted: the save leaves no row.
        clickPage(w, "PenTip");
        // Opening it first leaves a working file behind, and the save after the delete must not
        // store that file again.
        clickPage(w, "WriteUpEditName");
        // The answer is queued before the click, because the question is asked and answered inside
        // it.
        messages.then(msgbox::Yes);
        clickPage(w, "WriteUpDeleteName");
        EXPECT_EQ(messages.asked.back().prompt, "Are you sure?");
        clickPage(w, "ThumsUp");
        EXPECT_EQ(rows(), 0);
        w = reopen(w);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Page().Has_WriteUp());
        // Without this the next round would start with the old file name as the dialog's answer.
        chosen.clear();
    }
}

TEST_F(AttachmentsWindow, AnAttachedFileOfEitherKindIsStoredWithThePage)
{
    makeAlbum({{"000001", "Lake", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_TRUE(w);
    // The kind follows the file, whichever format the options name.
    const struct {
        const char* name;
        // The name decides for the first two, so they need no special start. "README" and "scan"
        // have no extension, so their first bytes have to tell text from other data.
        QByteArray head;
        short kind;
    } files[] = {{"letter.doc", "", 0}, {"notes.txt", "", 1}, {"report.odt", "PK\x03\x04", 0},
                 {"README", "plain words ", 1}, {"scan", "\x01\x00\x02", 0}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The option is set to the opposite kind, 1 for a file of kind 0 and 0 for kind 1, so a
        // window that followed the option would store the wrong DocType.
        gintWrite_Up_Format = short(1 - file.kind);
        chosen = temp.path("user/") + file.name;
        // The name is part of the contents, so bytes left over from an earlier round cannot pass
        // for this one's.
        const QByteArray bytes = file.head + QByteArray("bytes of ") + file.name;
        {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        clickPage(w, "PenTip");
        // From the second round on the page still has the last file, and the attach key is off
        // until that one is deleted. The delete and the new file then go into the same page save.
        if (rows() > 0) {
            messages.then(msgbox::Yes);
            clickPage(w, "WriteUpDeleteName");
        }
        clickPage(w, "WriteUpAttach");
        EXPECT_EQ(messages.asked.back().caption, "ATTACHING A FILE TO THIS PAGE");
        EXPECT_EQ(main().PanelText("WriteUp"), QStringLiteral("Attach=") + file.name);  // at once, before the save
        clickPage(w, "ThumsUp");
        w = reopen(w);
        ASSERT_TRUE(w);
        EXPECT_EQ(stored("DocType").toInt(), file.kind);
        EXPECT_EQ(stored("SourceFile").toString(), file.name);
        EXPECT_EQ(stored("writeUp").toByteArray(), bytes);
    }
}

TEST_F(AttachmentsWindow, AnAttachmentOpensOnlyWhereTheDesktopHasAProgramForIt)
{
    // This takes out the recorder set in SetUp, so the request goes to the desktop, where the
    // handler below receives it.
    setDocumentOpener({});
    makeAlbum({{"000001", "Lake", "", "", 1}});
    // The row is written before the window opens, so the window finds the attachment when it loads
    // the page.
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES ('000001', 1, 'Notes.txt', "
                     "'plain notes')");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_TRUE(w);
    for (const bool installed : {true, false}) {
        RecordingDesktopHandler editor("text/plain", installed);
        // A message left from before would end the wait below at once.
        messages.asked.clear();
        clickPage(w, "WriteUpEditName");
        // Either outcome ends the wait, the file reaching the program or a message box, so the
        // failing case does not have to run out the time.
        QTest::qWaitFor([&] { return !editor.urls().isEmpty() || !messages.asked.empty(); }, 120000);
        // The started programs must have finished before the results are read and the handler goes
        // away.
        ASSERT_TRUE(waitForChildPrograms());
        if (installed) {
            EXPECT_EQ(editor.urls(), QStringList{w->Page().Temp_Dir() + "/Attachments/Notes.txt"});
            EXPECT_TRUE(messages.asked.empty());
        } else {
            EXPECT_EQ(messages.prompts(), QStringList{"No program is set up on this computer to open .txt files."});
        }
    }
}

TEST_F(AttachmentsWindow, APageIsMailedThroughXdgEmail)
{
    RecordingDesktopHandler desktop("mailto");
    main().SetMailService(std::make_unique<XdgEmailService>(QStringLiteral("xdg-email"), 120000));
    // The address book is in the main database and not in the album, so the dialog needs this one
    // open.
    gdbMain = dao::DefaultWorkspace().CreateDatabase(temp.path("Album.mdb"), Password);
    Make_Main_Database_Tables(gdbMain);
    gdbMain.Execute("INSERT INTO AddressBook (Cd, fName, lName, Email) VALUES ('000001', 'Ann', 'Lee', 'ann@x.org')");
    gstrClient_fname = "Kim";
    gstrClient_lname = "Doe";
    makeAlbum({{"000001", "Lake", "", "We swam.", 2}});
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES ('000001', 1, 'Notes.txt', 'notes')");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_TRUE(w);
    // The page's bytes are kept from before the mailing, to compare with the attached copy.
    const QByteArray page = bytesOf(w->Page().Temp_Tiff_File());

    bool writeUpEnabled = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<frm_Dlg_EmailAddress*>(modal);
        ASSERT_TRUE(dialog);
        writeUpEnabled = dialog->CheckAttachWriteUp->isEnabled();
        dialog->ListViewSelectFrom->selectAll();
        QTest::mouseClick(dialog->CmdSelect, Qt::LeftButton);
        dialog->CheckAttachWriteUp->setChecked(true);
        dialog->CheckAddRemarksToBodyText->setChecked(true);
        dialog->CheckAttachTiff->setChecked(true);
        QTest::mouseClick(dialog->cmdSend, Qt::LeftButton);
        // Sending does not close the dialog, so it takes the click on the exit button to let the
        // click on "MAIL01B" return.
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
    });
    clickPage(w, "MAIL01B");
    EXPECT_TRUE(writeUpEnabled);
    // The mail program's answer comes after the dialog has gone.
    QTest::qWaitFor([&] { return main().PanelText("Comments") == "Email written"; }, 120000);
    EXPECT_EQ(main().PanelText("Comments"), "Email written");

    const QStringList urls = desktop.urls();
    ASSERT_EQ(urls.size(), 1);
    const RecordedMail got = RecordedMail::fromUrl(urls[0]);
    EXPECT_EQ(got.to, QStringList{"Ann Lee <ann@x.org>"});
    EXPECT_EQ(got.subject, "Lake");
    // Either line ending is accepted. The greeting comes from the chosen address, the middle from
    // the page's remarks and the last line from the client's name set above.
    EXPECT_EQ(got.body.split(QRegularExpression("\r?\n")), QStringList({"To: Ann Lee", "", "We swam.", "", "Kim Doe"}));
    // The text attachment comes first and the page's TIFF second.
    ASSERT_EQ(got.attachments.size(), 2);
    EXPECT_EQ(bytesOf(got.attachments[0]), "notes");
    EXPECT_EQ(bytesOf(got.attachments[1]), page);
    // The file is named after the page's title, which the receiver sees, and not after the
    // temporary file.
    EXPECT_EQ(QFileInfo(got.attachments[1]).fileName(), "Lake.tif");

    // The main database, the client's name and the mail service belong to the whole program, so
    // they are put back for the tests that follow.
    gdbMain.Close();
    gstrClient_fname.clear();
    gstrClient_lname.clear();
    main().SetMailService(std::make_unique<XdgEmailService>());
}

// The mail program reads its files when the user sends: after the album window has closed they
// are still there, byte for byte. A title of 80 characters goes whole as the subject.
TEST_F(AttachmentsWindow, AMailedPageKeepsItsWholeTitleAndItsFilesOutliveTheWindow)
{
    main().SetMailService(std::make_unique<XdgEmailService>(QStringLiteral("xdg-email"), 120000));
    gdbMain = dao::DefaultWorkspace().CreateDatabase(temp.path("Album.mdb"), Password);
    Make_Main_Database_Tables(gdbMain);
    const QString title = "A long summer afternoon at the lake, with all the family and all the neighbours!";
    ASSERT_EQ(title.size(), 80);
    makeAlbum({{"000001", title, "", "We swam.", 2}});
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES ('000001', 1, 'Notes.txt', 'notes')");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_TRUE(w);
    const QByteArray page = bytesOf(w->Page().Temp_Tiff_File());
    // The folder's name is kept now, because the window can no longer be asked for it once it has
    // closed.
    const QString tempFolder = w->Page().Temp_Dir();
    // The condition is waited for while the dialog is still open, so the mail attempt has had its
    // answer before the exit button is pressed.
    const auto mailPage = [&](const std::function<bool()>& answered) {
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<frm_Dlg_EmailAddress*>(modal);
            ASSERT_TRUE(dialog);
            dialog->CheckAttachWriteUp->setChecked(true);
            dialog->CheckAttachTiff->setChecked(true);
            QTest::mouseClick(dialog->cmdSend, Qt::LeftButton);
            QTest::qWaitFor(answered, 60000);
            QTest::mouseClick(dialog->cmdExit, Qt::LeftButton);
        }, 20000);
        clickPage(w, "MAIL01B");
    };

    // With no mail program the box names that cause, headed by what was tried.
    {
        // The handler lives just for this block, so the working one below takes its place
        // afterwards.
        RecordingDesktopHandler noMailProgram("mailto", false);
        mailPage([&] { return !messages.asked.empty(); });
        EXPECT_EQ(messages.prompts(),
                  QStringList{"Could not start the mail program !! \r\n\r\nNo mail program is set up on this computer."});
    }

    RecordingDesktopHandler desktop("mailto");
    mailPage([&] { return !desktop.urls().isEmpty(); });
    // One mail and not two: the failed attempt above must not be delivered late.
    ASSERT_EQ(desktop.urls().size(), 1);
    const RecordedMail got = RecordedMail::fromUrl(desktop.urls()[0]);
    EXPECT_EQ(got.subject, title);
    ASSERT_EQ(got.attachments.size(), 2);

    menuItem(w, "mnuExit")->trigger();
    // Both the window and its temporary folder must be gone. Just then does reading the
    // attachments below prove that they were kept somewhere else.
    QTest::qWaitFor([&] { return !Frm_Pictures_Tif::instance() && !QFileInfo::exists(tempFolder); }, 60000);
    ASSERT_FALSE(QFileInfo::exists(tempFolder));
    EXPECT_EQ(bytesOf(got.attachments[0]), "notes");
    EXPECT_EQ(bytesOf(got.attachments[1]), page);
    gdbMain.Close();
    main().SetMailService(std::make_unique<XdgEmailService>());
}
