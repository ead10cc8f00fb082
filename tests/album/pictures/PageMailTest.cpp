// The page mail dialog: recipients and body, the picture formats and their files, the page
// attachment and TIFF, and a mail handed to the desktop's mail program through xdg-email.

#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/PageAttachments.h"
#include "album/session/PageEdit.h"
#include "core/AlbumProperties.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/frm_Dlg_AttachPictureOptions.h"
#include "album/pictures/frm_Dlg_EmailAddress.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/CommonDialog.h"
#include "mainwin/cMessage.h"
#include "platform/database/Dao.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"
#include "platform/mail/XdgEmail.h"
#include "platform/imaging/TiffFixtures.h"
#include "support/DesktopHandler.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened gives the text "<missing>", so it is not mistaken for an empty
// file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Fills just the slots these tests need: 0 for the key, 4 for the name and 5 for the address. The
// other slots keep their default value.
ReminderRow contact(const QString& cd, const QString& name, const QString& email)
{
    ReminderRow row;
    row[0] = cd;
    row[4] = name;
    row[5] = email;
    return row;
}

// The fixture is its own attachment window: it implements AttachmentWindow and hands itself to
// PageAttachments. Members are built in declared order and destroyed in reverse, so the folder and
// workspace must come before the album, and the dialog must stay last because its sources point to
// the album and the attachments.
class PageMail : public ::testing::Test, public AttachmentWindow {
protected:
    TempDir dir;
    dao::Workspace workspace;
    dao::Database album = workspace.CreateDatabase(dir.path("album.mdb"), "test-password");
    QString temp = dir.path("VorliqueTemp");
    QString pageTiff = dir.path("VorliqueTemp/temp7.tif");
    CommonDialog common{nullptr};
    PageEdit page;
    AlbumProperties settings;
    PageAttachments attachments{page, *this, album, settings};
    std::vector<MailDraft> sent;
    std::unique_ptr<frm_Dlg_EmailAddress> dialog;

    void SetUp() override
    {
        QDir().mkpath(temp);
        ASSERT_TRUE(Make_Table_Application_Property(album));
        ASSERT_TRUE(Make_Table_Pictures_Orignal(album));
        ASSERT_TRUE(Make_Table_WriteUp(album));
        page.Set_Key(QStringLiteral("000004"));
        page.Set_Temp_Dir(temp);
        page.Set_WriteUp_File({});
        // These names are globals that outlive a single test. Some tests set them for the closing
        // line of the mail, so leftovers would change the body text in a later test.
        for (QString* s : {&gstrClient_fname, &gstrClient_lname, &gstrClient_Company, &gstrClient_Email})
            s->clear();
        // Picture 3 carries a black square over its centre.
        imaging::AnnotationMark mark;
        mark.kind = imaging::MarkKind::FilledRectangle;
        // The rectangle starts at (16, 12) and is 32 x 24, so its middle lies at 16 + 16 = 32 and
        // 12 + 12 = 24.
        mark.rect = QRect(16, 12, 32, 24);
        mark.color = Qt::black;
        const auto coloured = [](QColor color) {
            fixtures::FixturePage p;
            p.color = color;
            return p;
        };
        // One colour for each page lets a test tell from an exported file's centre which page it
        // came from.
        fixtures::writeTiff(pageTiff, {coloured(Qt::red), coloured(Qt::green), coloured(Qt::blue)});
        imaging::setPageMarks(pageTiff, 3, {mark});
        dialog = std::make_unique<frm_Dlg_EmailAddress>(sources(), true);
        dialog->mstrPageTitle = QStringLiteral("Summer at the lake");
        dialog->mstrRemarksAboutPage = QStringLiteral("We swam every day.");
    }

    // Builds sources whose send function keeps the draft in memory and reports success before it
    // returns. They hold pointers into this fixture, so a dialog built from them must not outlive
    // it. Tests that need another outcome replace send on their own copy.
    PageMailSources sources()
    {
        PageMailSources s;
        s.pageKey = page.Key();
        s.pageTiff = pageTiff;
        s.tempFolder = temp;
        s.album = &album;
        s.attachments = &attachments;
        s.send = [this](const MailDraft& draft, std::function<void(bool)> done) {
            sent.push_back(draft);
            if (done)
                done(true);
            return true;
        };
        return s;
    }

    short Record_Mode() override { return 4; }
    QString Page_Title() override { return {}; }
    QDateTime Page_Date() override { return {}; }
    QString Page_Remarks() override { return {}; }
    QString Comments() override { return {}; }
    void Set_Comments(const QString&) override {}
    void Show_Attachment_Buttons(bool) override {}
    PictureFileDialogs File_Dialogs() override { return PictureFileDialogs(common, {}, temp, album); }

    // Puts a picture straight into the chosen list, without the format question. The last column
    // is the format code: "0" for the stored original, "1" for BMP and "2" for JPEG. These codes
    // differ from the button order in the options box, where index 0 is JPG, 1 is BMP and 2 is the
    // original. Source and key matter for originals, which are read from the album.
    void choosePicture(const QString& text, const QString& option, const QString& source = {}, const QString& cd = {})
    {
        auto* item = new QTreeWidgetItem(dialog->ListViewPicSelected, {text, "", source, cd, "1", option});
        item->setData(0, Qt::UserRole, "pic" + text);
    }
    QStringList texts(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
};

}  // namespace

// The number must end the text and fit a short, whose largest value is 32767, so "Pic99999" gives
// -1 just like a text without trailing digits.
TEST(PageMailPictures, PictureNumberIsTheTrailingDigits)
{
    const struct {
        const char* text;
        short number;
    } cases[] = {{"Pic12", 12}, {"Pic3", 3}, {"a7", 7}, {"Pic", -1}, {"", -1}, {"12a", -1}, {"Pic99999", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Picture_Number_Of(c.text), c.number) << c.text;
}

TEST_F(PageMail, RecipientsAndBodyFollowTheChosenAddresses)
{
    gstrClient_fname = "Kim";
    gstrClient_lname = "Doe";
    // Contacts start at index 1 and the count of 5 is passed separately, so the blank rows at both
    // ends must not show up in the list.
    QList<ReminderRow> rows{{}, contact("1", "Ann Lee", "ann@x.org"), contact("2", "No Mail", ""),
                            contact("3", "Short", " a "), contact("4", "", "anon@x.org"),
                            contact("5", "Bob Ray", "bob@x.org"), {}};
    dialog->Fill_Address_List(rows, 5);
    EXPECT_TRUE(dialog->CheckBurnAnnotations->isChecked());
    dialog->ListViewSelectFrom->selectAll();
    QTest::mouseClick(dialog->CmdSelect, Qt::LeftButton);
    // All five contacts can be chosen, even those without a usable address; they are dropped when
    // the draft is made.
    EXPECT_EQ(dialog->ListViewSelected->topLevelItemCount(), 5);
    dialog->CheckAddRemarksToBodyText->setChecked(true);
    dialog->show();
    QTest::mouseClick(dialog->cmdSend, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u);
    const MailDraft& mail = sent[0];
    // The empty address and " a " fall away, leaving 5 - 2 = 3 recipients.
    ASSERT_EQ(mail.recipients.size(), 3);
    EXPECT_EQ(mail.recipients[0].displayName, "Ann Lee");
    EXPECT_EQ(mail.recipients[0].address, "ann@x.org");
    EXPECT_EQ(mail.recipients[1].address, "anon@x.org");
    EXPECT_EQ(mail.recipients[2].displayName, "Bob Ray");
    EXPECT_EQ(mail.subject, "Summer at the lake");
    // The contact without a name receives the mail but is not named in the "To:" line. Remarks
    // bring their own leading blank line, followed by a separate spacer and the sender's name.
    EXPECT_EQ(mail.textParts,
              QStringList({"To: Ann Lee, Bob Ray", "\r\n\r\nWe swam every day.", "\r\n\r\n", "Kim Doe"}));
    EXPECT_TRUE(mail.attachments.isEmpty());
    EXPECT_TRUE(dialog->isVisible());  // the dialog stays open after Send

    // No recipient: the first line is empty.
    dialog->ListViewSelected->clear();
    dialog->CheckAddRemarksToBodyText->setChecked(false);
    QTest::mouseClick(dialog->cmdSend, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].recipients.isEmpty());
    // Without remarks their part is left out altogether, giving three parts instead of four, while
    // the empty first line keeps its place.
    EXPECT_EQ(sent[1].textParts, QStringList({"", "\r\n\r\n", "Kim Doe"}));
}

TEST_F(PageMail, AReturnedAddressTakesItsPlaceAgain)
{
    QList<ReminderRow> rows{{}};
    // Names are padded to two digits but keys are not. Sorting the keys as text would put "10"
    // ahead of "2", so a returned Name 10 would land near the top instead of at index 9.
    for (int n = 1; n <= 12; ++n)
        rows << contact(QString::number(n), QStringLiteral("Name %1").arg(n, 2, 10, QChar('0')), "a@b.c");
    dialog->Fill_Address_List(rows, 12);
    // Clears whatever selection the list starts with, so that the click moves the tenth contact
    // alone.
    dialog->ListViewSelectFrom->clearSelection();
    dialog->ListViewSelectFrom->topLevelItem(9)->setSelected(true);
    QTest::mouseClick(dialog->CmdSelect, Qt::LeftButton);
    EXPECT_EQ(texts(dialog->ListViewSelected), QStringList{"Name 10"});
    dialog->ListViewSelected->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(dialog->CmdUnSelect, Qt::LeftButton);
    const QStringList order = texts(dialog->ListViewSelectFrom);
    ASSERT_EQ(order.size(), 12);
    EXPECT_EQ(order[8], "Name 09");
    EXPECT_EQ(order[9], "Name 10");
}

TEST_F(PageMail, EachChosenPictureIsAskedItsFormat)
{
    PageDetails details;
    details.append({"000010", page.Key(), "1", "/photos/beach.jpg", "1", "Beach", "", ""});
    details.append({"000011", page.Key(), "2", "a.jp", "2", "Dunes", "", ""});
    dialog->Fill_Picture_List(details);
    dialog->show();

    // Picture 2 has no usable stored name: only BMP or JPEG. It goes as BMP.
    dialog->ListViewPicFrom->setCurrentItem(dialog->ListViewPicFrom->topLevelItem(1));
    // Both flags start at the opposite of what is expected, so the checks fail if the handler
    // never runs.
    bool originalEnabled = true, jpgFirst = false;
    // The handler has to be set up before the click, because the click opens a modal box and does
    // not return until that box is closed.
    onNextModal([&](QWidget* w) {
        auto* options = qobject_cast<frm_Dlg_AttachPictureOptions*>(w);
        ASSERT_TRUE(options);
        originalEnabled = options->Option1[2]->isEnabled();
        jpgFirst = options->Option1[0]->isChecked();
        options->Option1[1]->setChecked(true);
        QTest::mouseClick(options->cmdOk, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->CmdPicSelect, Qt::LeftButton);
    EXPECT_FALSE(originalEnabled);
    EXPECT_TRUE(jpgFirst);
    ASSERT_EQ(texts(dialog->ListViewPicSelected), QStringList{"Pic2"});
    // Column 5 holds the format code, and "1" is BMP. It happens to equal the index of the button
    // chosen above, but the two numberings are not the same.
    EXPECT_EQ(dialog->ListViewPicSelected->topLevelItem(0)->text(5), "1");

    // Cancelling, or closing the box, leaves picture 1 where it is; the next ask starts at JPG again.
    dialog->ListViewPicFrom->setCurrentItem(dialog->ListViewPicFrom->topLevelItem(0));
    onNextModal([&](QWidget* w) {
        auto* options = static_cast<frm_Dlg_AttachPictureOptions*>(w);
        originalEnabled = options->Option1[2]->isEnabled();
        // Picks the original before cancelling, so the next box would show it if a cancelled
        // choice were remembered.
        options->Option1[2]->setChecked(true);
        QTest::mouseClick(options->CmdCancel, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->CmdPicSelect, Qt::LeftButton);
    EXPECT_TRUE(originalEnabled);
    EXPECT_EQ(texts(dialog->ListViewPicFrom), QStringList{"Pic1"});
    onNextModal([&](QWidget* w) {
        jpgFirst = static_cast<frm_Dlg_AttachPictureOptions*>(w)->Option1[0]->isChecked();
        w->close();
    });
    QTest::mouseClick(dialog->CmdPicSelect, Qt::LeftButton);
    EXPECT_TRUE(jpgFirst);
    EXPECT_EQ(texts(dialog->ListViewPicFrom), QStringList{"Pic1"});
}

TEST_F(PageMail, PicturesAttachmentAndPageGoAsFiles)
{
    // The stored originals use colours found nowhere in the page TIFF, so a byte comparison shows
    // that they come from the album and were not exported from the page.
    const QByteArray original = fixtures::jpegBytes(fixtures::solid(Qt::yellow));
    // Keys are stored as the album writes them, with a leading blank.
    const QByteArray second = fixtures::jpegBytes(fixtures::solid(Qt::cyan));
    album.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page, sourceFile, Picture) VALUES (?, ?, 1, ?, ?)",
                  {" 10", page.Key(), "/photos/beach.jpg", original});
    album.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_cd, Page, sourceFile, Picture) VALUES (?, ?, 4, ?, ?)",
                  {" 4", page.Key(), "/other/beach.jpg", second});
    album.Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES (?, 1, 'Notes.txt', 'notes')",
                  {page.Key()});
    page.Set_WriteUp_File(temp + "/Attachments/Notes.txt");
    const QByteArray pageBefore = readAll(pageTiff);
    // The pictures are chosen out of number order, and the attachments must follow the order of
    // choice. Picture 4 has no page in the three-page TIFF, which is fine for an original because
    // it is read from the album.
    choosePicture("Pic3", "1");
    choosePicture("Pic1", "0", "/photos/beach.jpg", " 10");
    choosePicture("Pic2", "2");
    choosePicture("Pic4", "0", "/other/beach.jpg", " 4");
    dialog->CheckAttachWriteUp->setChecked(true);
    dialog->CheckAttachTiff->setChecked(true);

    // Both passes compose into the same temporary folder, so the second must produce the same file
    // names again, with the BMP showing the new setting.
    for (const bool burnIn : {true, false}) {
        dialog->CheckBurnAnnotations->setChecked(burnIn);
        const MailDraft mail = dialog->Compose_Page_Mail();
        // Same-name originals keep their name, each in its own folder; the page goes under its title.
        EXPECT_EQ(mail.attachments, QStringList({temp + "/Attachments/Notes.txt", temp + "/Pic3.bmp", temp + "/Originals/Pic1/beach.jpg",
                                                 temp + "/Pic2.jpg", temp + "/Originals/Pic4/beach.jpg",
                                                 temp + "/Page/Summer at the lake.tif"}));
        EXPECT_EQ(readAll(temp + "/Attachments/Notes.txt"), "notes");
        EXPECT_EQ(readAll(temp + "/Originals/Pic1/beach.jpg"), original);
        EXPECT_EQ(readAll(temp + "/Originals/Pic4/beach.jpg"), second);
        // The page TIFF goes out byte for byte whether burning in is on or off; the setting
        // affects the exported pictures.
        EXPECT_EQ(readAll(temp + "/Page/Summer at the lake.tif"), pageBefore);
        const imaging::PictureFile bmp(temp + "/Pic3.bmp");
        EXPECT_EQ(bmp.type(), imaging::FileType::Bmp);
        // Picture 3 is blue under a black mark, so the centre is black when the mark is burned in
        // and blue when it is not.
        EXPECT_TRUE(fixtures::near(fixtures::centre(bmp.readPage(1)), burnIn ? QColor(Qt::black) : QColor(Qt::blue)));
        const imaging::PictureFile jpg(temp + "/Pic2.jpg");
        EXPECT_EQ(jpg.type(), imaging::FileType::Jpeg);
        // JPEG is lossy, so the green is compared with a wider tolerance.
        EXPECT_TRUE(fixtures::near(fixtures::centre(jpg.readPage(1)), Qt::green, 20));
    }
    EXPECT_EQ(readAll(pageTiff), pageBefore);  // the page keeps its picture and its marks

    // A picture whose stored file is gone is left out, without a message.
    album.Execute("DELETE FROM Pictures_Orignal");
    ScriptedMessages messages;
    // The copy made by an earlier pass may still be in the folder, so the draft must depend on the
    // album row and not on a file being there.
    EXPECT_FALSE(dialog->Compose_Page_Mail().attachments.contains(temp + "/Originals/Pic1/beach.jpg"));
    EXPECT_TRUE(messages.asked.empty());
}

// Runs the whole path from the dialog's Send button through xdg-email to a recording handler for
// mailto links, then checks the link that arrives there. The answer comes through a callback,
// possibly after the click has returned, so the test has to wait for it.
TEST_F(PageMail, APageMailReachesTheMailProgramThroughXdgEmail)
{
    RecordingDesktopHandler desktop("mailto");
    gstrClient_fname = "Kim";
    PageMailSources s = sources();
    XdgEmailService service(QStringLiteral("xdg-email"), 120000);
    MailMessages messages(&service);
    // Empty means no answer yet, which keeps a slow mail program apart from a refusal. A timeout
    // still fails below, because value_or turns it into false.
    std::optional<bool> taken;
    s.send = [&](const MailDraft& draft, std::function<void(bool)>) {
        return Send_Mail_Draft(service, messages, draft, nullptr, [&](bool ok) { taken = ok; });
    };
    // Declared after the service, the messages and the flag that its send function refers to, so
    // it is destroyed before them.
    frm_Dlg_EmailAddress mailDialog(s, false);
    mailDialog.mstrPageTitle = "Summer at the lake";
    mailDialog.mstrRemarksAboutPage = "We swam.";
    mailDialog.Fill_Address_List({{}, contact("1", "Ann Lee", "ann@x.org"), contact("2", "Bob Ray", "bob@x.org")}, 2);
    mailDialog.ListViewSelectFrom->selectAll();
    QTest::mouseClick(mailDialog.CmdSelect, Qt::LeftButton);
    mailDialog.CheckAddRemarksToBodyText->setChecked(true);
    mailDialog.CheckAttachTiff->setChecked(true);
    // Format code "2" makes this a JPEG, hence the Pic1.jpg compared below.
    auto* item = new QTreeWidgetItem(mailDialog.ListViewPicSelected, {"Pic1", "", "", "", "1", "2"});
    item->setData(0, Qt::UserRole, "pic1");
    ScriptedMessages boxes;
    QTest::mouseClick(mailDialog.cmdSend, Qt::LeftButton);
    QTest::qWaitFor([&] { return taken.has_value(); }, 120000);
    EXPECT_TRUE(taken.value_or(false));
    EXPECT_TRUE(boxes.asked.empty());

    const QStringList urls = desktop.urls();
    ASSERT_EQ(urls.size(), 1);
    const RecordedMail got = RecordedMail::fromUrl(urls[0]);
    EXPECT_EQ(got.to, QStringList({"Ann Lee <ann@x.org>", "Bob Ray <bob@x.org>"}));
    EXPECT_EQ(got.subject, "Summer at the lake");
    // Splitting at either kind of line end keeps the check independent of how the link carries
    // line breaks. "Kim " ends in a blank because the last name is empty and the separator is
    // still added.
    EXPECT_EQ(got.body.split(QRegularExpression("\r?\n")),
              QStringList({"To: Ann Lee, Bob Ray", "", "We swam.", "", "Kim "}));
    ASSERT_EQ(got.attachments.size(), 2);
    // Contents are compared instead of full paths, so the test does not depend on where the
    // attached files lie.
    EXPECT_EQ(readAll(got.attachments[0]), readAll(temp + "/Pic1.jpg"));
    EXPECT_EQ(readAll(got.attachments[1]), readAll(pageTiff));
    EXPECT_TRUE(got.attachments[1].endsWith("/Summer at the lake.tif"));
}

// The three cases are leaving without sending, a mail that was taken and a mail that was refused.
// The comment may appear for the second alone, so pressing Send is not enough.
TEST_F(PageMail, EmailWrittenOnlyForAMailTheMailProgramTook)
{
    const struct {
        bool send;
        bool taken;
        const char* comments;
    } cases[] = {{false, false, ""}, {true, true, "Email written"}, {true, false, ""}};
    for (const auto& c : cases) {
        PageMailSources s = sources();
        s.send = [&](const MailDraft&, std::function<void(bool)> done) {
            // The outcome is given both through the callback and as the return value, and the two
            // agree.
            done(c.taken);
            return c.taken;
        };
        QString comments;
        ScriptedMessages boxes;
        onNextModal([&](QWidget* w) {
            auto* d = qobject_cast<frm_Dlg_EmailAddress*>(w);
            ASSERT_TRUE(d);
            if (c.send)
                QTest::mouseClick(d->cmdSend, Qt::LeftButton);
            // Send leaves the dialog open, so Exit must be clicked in each case or Email_This_Page
            // would never return.
            QTest::mouseClick(d->cmdExit, Qt::LeftButton);
        });
        Email_This_Page(s, PageDetails(), "Title", "", nullptr, [&](const QString& text) { comments = text; });
        EXPECT_EQ(comments, c.comments) << c.send << c.taken;
    }
}

// Slashes, quotes, commas and tabs each become an underscore, blanks at the ends are trimmed and
// letters outside ASCII stay. So " x\ty " gives "x_y", while ".." gives an empty name, since it
// would otherwise mean the parent folder.
TEST(PageMailFiles, MailFileNamesKeepWhatAMailCanCarry)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Summer at the lake", "Summer at the lake"}, {"a/b\\c", "a_b_c"}, {"Ann's, \"best\"", "Ann_s_ _best_"},
                 {"..", ""}, {"Grüße ☀", "Grüße ☀"}, {" x\ty ", "x_y"}};
    for (const auto& c : cases)
        EXPECT_EQ(Mail_File_Name(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Every heading of the four lists shows whole, and the columns stay within their list.
TEST_F(PageMail, EveryListHeadingShowsWhole)
{
    dialog->show();
    // Column widths are measured after the window is on screen, because the layout has not settled
    // the list sizes before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    for (QTreeWidget* list : {dialog->ListViewSelectFrom, dialog->ListViewSelected, dialog->ListViewPicFrom,
                              dialog->ListViewPicSelected}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const QHeaderView* header = list->header();
        int used = 0;
        for (int c = 0; c < list->columnCount(); ++c) {
            // Hidden columns carry data such as keys and take no width, so they count neither for
            // the headings nor for the sum.
            if (list->isColumnHidden(c))
                continue;
            const QString heading = list->headerItem()->text(c);
            // The 8 extra pixels leave room for the margins around the heading text.
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(heading) + 8) << heading.toStdString();
            used += header->sectionSize(c);
        }
        // The viewport is the area inside the frame, so a larger sum would mean that the list has
        // to scroll sideways.
        EXPECT_LE(used, list->viewport()->width());
    }
    dialog->hide();
}
