// New keys, the copy of a page image into a temp file, the page save and the page delete, on
// real album files.

#include <csignal>
#include <sys/resource.h>

#include "album/pages/PageRecords.h"
#include "album/pictures/PageDetails.h"
#include "album/session/PageEdit.h"
#include "album/pages/PagesFixture.h"
#include "platform/imaging/PictureFile.h"

namespace {

using Keys = PagesTest;

// The next key is worked out from the rows stored at that moment, with no counter kept: with
// 000012 gone the highest left is 000001, so 000002 comes next.
TEST_F(Keys, PageKeysCountOnFromTheHighestAndPadToSix)
{
    EXPECT_EQ(New_Page_Cd(album), "000001");  // "Blank" counts 0
    addPage("000001", "a");
    addPage("000012", "b");
    EXPECT_EQ(New_Page_Cd(album), "000013");
    album.Execute("DELETE FROM Pictures WHERE Cd = '000012'");
    EXPECT_EQ(New_Page_Cd(album), "000002");  // the highest gap only
    addPage("999999", "c");
    EXPECT_EQ(New_Page_Cd(album), "1000000");  // not padded, and the save refuses it
}

// A picture key is a blank followed by the unpadded number. Past 32767 there is no next key, and
// the empty string is how the caller is told; the save has to treat it as a failure.
TEST_F(Keys, PictureKeysCarryALeadingBlankAndStopAt32767)
{
    EXPECT_EQ(New_Picture_Cd(album), " 1");
    addPicture(" 13", "000001", 1);
    EXPECT_EQ(New_Picture_Cd(album), " 14");
    addPicture(" 32767", "000001", 2);
    EXPECT_EQ(New_Picture_Cd(album), "");
}

// The digits are read as decimal in spite of the leading zeros: 000012 is 12, where an octal
// reading would give 10. A key without leading digits counts as 0, which lets the "Blank" row sit
// in the table without affecting the next key.
TEST_F(Keys, PageKeyValueReadsLeadingDigits)
{
    const struct {
        const char* key;
        long value;
    } cases[] = {{"000012", 12}, {"", 0}, {"Blank", 0}, {"000001", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Page_Key_Value(c.key), c.value) << c.key;
}

using PageImage = PagesTest;

TEST_F(PageImage, CopiesTheStoredTiffByteForByteIntoANewTempFile)
{
    addPage("000001", "a", {}, {}, 3);
    QString first, second;
    ASSERT_EQ(Copy_Page_Image(album, "000001", tempDir(), first), PageImageCopy::Copied);
    ASSERT_EQ(Copy_Page_Image(album, "000001", tempDir(), second), PageImageCopy::Copied);
    // Two copies of the same page must not share a file, or work on one would change the other.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("temp"));
    EXPECT_EQ(bytesOf(first), value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray());
    EXPECT_EQ(imaging::PictureFile(first).pageCount(), 3);
}

TEST_F(PageImage, NoRowMakesNothing)
{
    // The name is filled in beforehand to show that the call clears it. A caller can therefore
    // test the name for emptiness even if it reuses the variable.
    QString file = "untouched";
    EXPECT_EQ(Copy_Page_Image(album, "000009", tempDir(), file), PageImageCopy::NoRow);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(QDir(tempDir()).isEmpty());
}

TEST_F(PageImage, AFailedCopyNamesNoFileAndLeavesNoneBehind)
{
    addPage("000001", "a");
    // This row exists but has no Picture_Tiff, so the result must be Failed and not NoRow, which
    // is kept for a key that is not in the table.
    album.Execute("INSERT INTO Pictures (Cd, Name) VALUES ('000002', 'no image')");
    QString file;
    EXPECT_EQ(Copy_Page_Image(album, "000002", tempDir(), file), PageImageCopy::Failed);  // Null image
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(Copy_Page_Image(album, "000001", temp.path("gone"), file), PageImageCopy::Failed);  // no folder
    EXPECT_TRUE(file.isEmpty());

    // A disk that fills up part of the way through the copy.
    album.Execute("UPDATE Pictures SET Picture_Tiff = randomblob(100000) WHERE Cd = '000001'");
    // By default SIGXFSZ ends the process when a write passes the file size limit. With the signal
    // ignored the write returns an error instead, which is what the copy has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the old value can be put back without special rights. The
    // 100000 byte image was stored before this point because the limit covers every file the
    // process writes; now the copy can get 40000 bytes out at most.
    small.rlim_cur = 40000;
    setrlimit(RLIMIT_FSIZE, &small);
    const PageImageCopy copy = Copy_Page_Image(album, "000001", tempDir(), file);
    // The limit goes back before anything is checked, so that no other file written by the process
    // runs into it.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(copy, PageImageCopy::Failed);
    EXPECT_TRUE(file.isEmpty());
    // The part already written must be removed as well, not just left unnamed.
    EXPECT_TRUE(QDir(tempDir()).isEmpty());
}

// The page save, in the transaction the page commands begin.
class SavePage : public PagesTest {
protected:
    // A new page of `pictures` pictures, with one table row per picture.
    PageFields newPage(int pictures)
    {
        PageFields r;
        r.adding = true;
        // The key is taken here, before the save begins its transaction. When the album already
        // holds 999999, this is where the unusable key 1000000 gets into the page.
        page.Set_Key(New_Page_Cd(album));
        // One colour makes one image in the TIFF, so the file and the table rows added below agree
        // in number.
        std::vector<QColor> colors(size_t(pictures), QColor(Qt::blue));
        page.Set_Temp_Tiff_File(makeTiff("new.tif", colors));
        // Rows are appended to whatever the table holds, so a test that calls this in a loop must
        // clear the details first. The picture key is left empty and is given out by the save.
        // Rows are addressed from 1, so setCell(1, ...) reaches the first picture.
        for (int i = 1; i <= pictures; ++i)
            details.append({"", page.Key(), "", "", QString::number(i), "", "", ""});
        r.albumTitle = "Summer";
        return r;
    }

    // A stored page being modified.
    PageFields modify(const QString& key)
    {
        // The picture rows are loaded from the album, but the returned fields are blank and not
        // filled from the stored page. A test has to set each field whose saved value it checks.
        page.Set_Key(key);
        Populate_pageDetails(details, album, key);
        return {};
    }

    bool save(const PageFields& r)
    {
        // Save_Page works inside a transaction that its caller owns: the caller begins it and
        // commits or rolls back according to the result. This helper keeps to that order.
        Begin_Transaction();
        dao::Recordset pages = album.OpenRecordset("SELECT p.Cd,p.Name,p.Picture_date,p.Patient_Cd,p.Remarks "
                                                   "FROM Pictures p WHERE p.Cd <> 'Blank' ORDER BY p.Cd");
        // When modifying, the recordset must stand on the row of the page before the save gets it.
        // A new page has no row to find yet.
        if (!r.adding)
            pages.FindFirst("Cd", page.Key());
        SaveNotice notice;
        const bool saved = Save_Page(album, pages, page, r, notice).ok();
        if (saved)
            Commit_Transaction();
        else
            Rollback_Transaction(true);
        // The save only fills in the notice. It is shown once the transaction has ended, so no
        // transaction stays open while a message waits for its answer.
        Show_Save_Notice(notice);
        return saved;
    }

    // Gives one string per picture in page order, with the cells joined by bars, such as "
    // 1|1|Sand|<null>|<null>|<null>". The parameter hides the member of the same name, so stored
    // rows are read by key and not from the page being edited.
    QStringList pictureRows(const QString& page)
    {
        QStringList out;
        dao::Recordset rs = album.OpenRecordset(
            "SELECT Cd, Page, Title, picDate, Remarks, SourceFile FROM Pictures_Orignal WHERE Picture_Cd = ? "
            "ORDER BY Page",
            {page});
        for (; !rs.EOF(); rs.MoveNext()) {
            QStringList cells;
            for (const char* f : {"Cd", "Page", "Title", "picDate", "Remarks", "SourceFile"})
                cells << (rs.Field(f).isValid() ? rs.Field(f).toString() : QStringLiteral("<null>"));
            out << cells.join('|');
        }
        return out;
    }

    PageEdit page;
    // This refers to the table inside the page, so edits made through it are what the save sees.
    // The page must stay declared above it, since members are initialised in the order of their
    // declaration.
    PageDetails& details = page.Details();
    ScriptedMessages messages;
};

TEST_F(SavePage, ANewPageStoresItsRowTiffPicturesAndAlbumTitle)
{
    PageFields r = newPage(2);
    r.title = "Beach";
    r.remarks = "It's warm";
    r.date = QDate(2001, 7, 14);
    // The blanks around the title are there to be trimmed: the stored value is "Sand".
    details.setCell(1, PageDetails::Title, "  Sand  ");
    details.setCell(2, PageDetails::Date, "2001-07-15");
    ASSERT_TRUE(save(r));

    // In SQL, joining with a Null gives Null, so this one comparison also shows that none of the
    // three columns was left empty.
    EXPECT_EQ(value("SELECT Name || '|' || Remarks || '|' || picture_Date FROM Pictures WHERE Cd = '000001'"),
              "Beach|It's warm|2001-07-14");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray(), bytesOf(page.Temp_Tiff_File()));
    EXPECT_EQ(pictureRows("000001"),
              QStringList({" 1|1|Sand|<null>|<null>|<null>", " 2|2|<null>|2001-07-15|<null>|<null>"}));
    EXPECT_EQ(value("SELECT value_string FROM Application_Property WHERE property_name = 'AlbumTitle'"), "Summer");
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(SavePage, EmptyBoxesStoreNull)
{
    PageFields r = newPage(1);
    ASSERT_TRUE(save(r));
    // An empty string is not Null in SQLite, so a save that wrote "" into one of these columns
    // would bring the count to 0.
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001' AND Name IS NULL AND Remarks IS NULL "
                    "AND picture_Date IS NULL AND Patient_Cd IS NULL"),
              1);
}

TEST_F(SavePage, PictureDatesAreStoredAsIsoWhateverTheAlbumFormat)
{
    const QString before = gstrAlbumDate_Format;
    // With this format a save that used the display form would store "01 Feb, 2003". The stored
    // text must not depend on the setting.
    gstrAlbumDate_Format = "dd mmm, yyyy";
    PageFields r = newPage(1);
    details.setCell(1, PageDetails::Date, "2003-02-01");
    ASSERT_TRUE(save(r));
    EXPECT_EQ(value("SELECT picDate FROM Pictures_Orignal WHERE Picture_Cd = '000001'"), "2003-02-01");
    gstrAlbumDate_Format = before;
}

TEST_F(SavePage, ModifyingFieldsAloneLeavesTheStoredTiff)
{
    addPage("000001", "Old", {}, {}, 2, 1);
    const QByteArray stored = value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray();
    PageFields r = modify("000001");
    details.setCell(2, PageDetails::Remarks, "O'Neil's");
    r.title = "New";
    // The page names a different TIFF, but nothing marks the image as changed. The save must go by
    // the marks and not by the mere presence of a file.
    page.Set_Temp_Tiff_File(makeTiff("other.tif", {Qt::green}));
    ASSERT_TRUE(save(r));
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000001'"), "New");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray(), stored);
    EXPECT_EQ(pictureRows("000001"), QStringList({" 1|1|<null>|<null>|<null>|<null>", " 2|2|<null>|<null>|O'Neil's|<null>"}));
}

TEST_F(SavePage, DeletedPicturesLoseTheirRowsAndNewOnesGetKeysInTurn)
{
    addPage("000001", "a", {}, {}, 2, 12);  // keys 12 and 13
    PageFields r = modify("000001");
    SetPageDetailsAfterDelete(details, {}, 1);                            // stored " 12" goes
    SetPageDetailsAfterInsert(details, "000001", "", 2, 2, true, 3);      // two appended
    SetPageDetailsAfterInsert(details, "000001", "", 4, 1, true, 4);      // one more ...
    SetPageDetailsAfterDelete(details, {}, 4);                            // ... taken out again
    // Without this mark the save would leave the old TIFF in place, while the picture rows had
    // changed. The new file has three images to match the three rows left.
    page.Set_Pictures_Changed(true);
    page.Set_Temp_Tiff_File(makeTiff("three.tif", {Qt::red, Qt::green, Qt::blue}));
    ASSERT_TRUE(save(r));
    // Picture 13 moves up to position 1 and keeps its key. The two new ones continue from the
    // highest key with 14 and 15; the freed 12 is not used again, and the row that was added and
    // removed leaves nothing behind.
    EXPECT_EQ(pictureRows("000001"), QStringList({" 13|1|<null>|<null>|<null>|<null>", " 14|2|<null>|<null>|<null>|<null>",
                                                  " 15|3|<null>|<null>|<null>|<null>"}));
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray(), bytesOf(page.Temp_Tiff_File()));
}

TEST_F(SavePage, KeysPastTheirLimitFailWithTheirMessageAndRollBack)
{
    // Each case fills one table up to its last key and leaves the other alone. The caption tells
    // which part of the save failed.
    const struct {
        const char* highestPage;
        const char* highestPicture;
        const char* caption;
    } cases[] = {{"999999", nullptr, "SAVING CHANGES"},
                 {nullptr, " 32767", "SAVING INDIVIDUAL PICTURES TO DATABASE"}};
    for (const auto& c : cases) {
        album.Execute("DELETE FROM Pictures WHERE Cd <> 'Blank'");
        album.Execute("DELETE FROM Pictures_Orignal WHERE Cd <> 'Blank'");
        if (c.highestPage)
            addPage(c.highestPage, "last");
        if (c.highestPicture)
            addPicture(c.highestPicture, "000007", 1);
        details.clear();
        messages.asked.clear();
        // Counted after the filler row is in, so the first case starts from 2, the "Blank" row and
        // 999999. An equal count afterwards shows that the rollback removed whatever the save had
        // written.
        const int pagesBefore = value("SELECT count(*) FROM Pictures").toInt();
        PageFields r = newPage(1);
        EXPECT_FALSE(save(r)) << c.caption;
        ASSERT_EQ(messages.asked.size(), 1u) << c.caption;
        EXPECT_EQ(messages.asked[0].prompt, "An error occured while saving this page!");
        EXPECT_EQ(messages.asked[0].caption, c.caption);
        EXPECT_EQ(messages.asked[0].buttonOption, 16);
        EXPECT_EQ(value("SELECT count(*) FROM Pictures").toInt(), pagesBefore) << c.caption;
        EXPECT_FALSE(gwsMain->InTransaction());
    }
}

TEST_F(SavePage, AnImageThatCannotBeReadFailsWithTheImageMessage)
{
    PageFields r = newPage(1);
    // The name points to a file that was never made. An unreadable image has a caption of its own,
    // apart from those for fields and picture rows.
    page.Set_Temp_Tiff_File(temp.path("gone.tif"));
    EXPECT_FALSE(save(r));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].caption, "SAVING THIS PAGE TO THE DATABASE");
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001'"), 0);
}

TEST_F(SavePage, AChangedAttachmentIsStoredAndItsFailureFailsTheSaveSilently)
{
    const QString note = temp.path("note.txt");
    QFile f(note);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    // The round that stores must come first, because the trigger stays in the album once created.
    // The page saved in that round stays too, so the second round gets the next key and the query
    // asks for page.Key() instead of a fixed one.
    for (bool stores : {true, false}) {
        details.clear();
        // The trigger makes the database refuse the attachment row, which must fail the whole
        // save.
        if (!stores)
            album.Execute("CREATE TRIGGER refuse BEFORE INSERT ON WriteUp BEGIN SELECT RAISE(ABORT, 'refused'); END");
        PageFields r = newPage(1);
        page.Set_WriteUp_Changed(true);
        page.Set_WriteUp_File(note);
        page.Set_WriteUp_Doc_Type(1);
        messages.asked.clear();
        EXPECT_EQ(save(r), stores);
        EXPECT_EQ(value("SELECT writeUp FROM WriteUp WHERE Picture_cd = ?", {page.Key()}).toByteArray(),
                  stores ? QByteArray("hello") : QByteArray());
        EXPECT_TRUE(messages.asked.empty());
    }
}

TEST_F(SavePage, AnAlbumTitleThatCannotBeStoredFailsTheSave)
{
    // The title goes into a property row that must already exist. With the row gone the save fails
    // instead of adding one, and the page goes with it.
    album.Execute("DELETE FROM Application_Property WHERE property_name = 'AlbumTitle'");
    EXPECT_FALSE(save(newPage(1)));
    EXPECT_EQ(messages.prompts(), QStringList({"An error occured while saving this page!"}));
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001'"), 0);
}

TEST_F(SavePage, AValueOverItsColumnsLengthIsNamedInPlainWords)
{
    // The lengths have to lie above what the album's columns accept, so they must be raised if a
    // column is widened. The messages use the wording shown to the user, so remarks appear as
    // "About This Page" or "About This Picture".
    const struct {
        const char* field;
        int length;
        const char* caption;
        const char* message;
    } cases[] = {
        {"page title", 81, "SAVING CHANGES", "Page Title is too long or not a valid value."},
        {"page remarks", 251, "SAVING CHANGES", "About This Page is too long or not a valid value."},
        {"picture title", 101, "SAVING INDIVIDUAL PICTURES TO DATABASE", "Picture Title is too long or not a valid value."},
        {"picture remarks", 251, "SAVING INDIVIDUAL PICTURES TO DATABASE",
         "About This Picture is too long or not a valid value."},
        {"album title", 251, "SAVING CHANGES", "Album Title is too long or not a valid value."},
    };
    // No rows are deleted between rounds: every save here fails and is rolled back, so each round
    // finds the album as the last one did.
    for (const auto& c : cases) {
        details.clear();
        messages.asked.clear();
        PageFields r = newPage(1);
        const QString text(c.length, QLatin1Char('x'));
        const QString field = QLatin1String(c.field);
        if (field == "page title")
            r.title = text;
        else if (field == "page remarks")
            r.remarks = text;
        else if (field == "picture title")
            details.setCell(1, PageDetails::Title, text);
        else if (field == "picture remarks")
            details.setCell(1, PageDetails::Remarks, text);
        else
            r.albumTitle = text;
        EXPECT_FALSE(save(r)) << c.field;
        // This has to stop the test when it fails, because the lines below index the first
        // message.
        ASSERT_EQ(messages.asked.size(), 1u) << c.field;
        EXPECT_EQ(messages.asked[0].prompt, c.message);
        EXPECT_EQ(messages.asked[0].caption, c.caption);
        EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd <> 'Blank'"), 0) << c.field;
    }
}

// Any one of adding, edits in the view, a replaced image or changed pictures is enough to write. A
// missing image overrules edits and changed pictures, as in the sixth case, but not a replacement,
// as in the seventh, because that brings a new image of its own.
TEST(ImageWriteRule, StoresTheTiffOnlyForANewChangedOrReplacedImage)
{
    const struct {
        bool adding, viewEdited, replaced, picturesChanged, missing;
        bool writes;
    } cases[] = {
        {false, false, false, false, false, false}, {true, false, false, false, false, true},
        {false, true, false, false, false, true},   {false, false, true, false, false, true},
        {false, false, false, true, false, true},   {false, true, false, true, true, false},
        {false, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        PageEdit page;
        page.Set_Image_Replaced(c.replaced);
        page.Set_Pictures_Changed(c.picturesChanged);
        page.Set_Image_Missing(c.missing);
        // The page is given a function to ask and not a value. It refers to the current case,
        // which outlives the page made in the same round.
        page.Set_View_Edits([&c] { return c.viewEdited; });
        PageFields fields;
        fields.adding = c.adding;
        EXPECT_EQ(Writes_Page_Image(page, fields), c.writes)
            << c.adding << c.viewEdited << c.replaced << c.picturesChanged << c.missing;
    }
}

TEST_F(SavePage, TheStorageOptionDecidesWhetherASourceFileIsKept)
{
    const QString source = makeTiff("source.tif", {Qt::yellow});
    const struct {
        short option;
        int answer;  // to the question of option 2
        bool kept;
        int questions;
    } cases[] = {{0, 0, true, 0}, {1, 0, false, 0}, {2, msgbox::Yes, true, 1}, {2, msgbox::No, false, 1}};
    for (const auto& c : cases) {
        // Emptying both tables makes the next new page 000001 again, the key that the queries
        // below ask for.
        album.Execute("DELETE FROM Pictures WHERE Cd <> 'Blank'");
        album.Execute("DELETE FROM Pictures_Orignal WHERE Cd <> 'Blank'");
        details.clear();
        // A fresh recorder for each round hides the fixture's one, so the number of questions
        // starts from 0 every time.
        ScriptedMessages messages;
        messages.then(c.answer);
        PageFields r = newPage(1);
        details.setCell(1, PageDetails::SourceFile, source);
        // The question is settled before the transaction begins, and the save only sees the answer
        // in keepSources. Options 0 and 1 decide without asking; option 2 leaves it to the user.
        r.keepSources = Ask_Save_Originals(details, c.option);
        ASSERT_TRUE(save(r));
        EXPECT_EQ(int(messages.asked.size()), c.questions) << c.option;
        const QVariant kept = value("SELECT Picture FROM Pictures_Orignal WHERE Picture_Cd = '000001'");
        const QVariant name = value("SELECT SourceFile FROM Pictures_Orignal WHERE Picture_Cd = '000001'");
        // The file's bytes and its name are kept or dropped together. A Null reads as an empty
        // byte array, which is what a source that was not kept must give.
        EXPECT_EQ(kept.toByteArray(), c.kept ? bytesOf(source) : QByteArray()) << c.option;
        EXPECT_EQ(name.isValid() && !name.isNull(), c.kept) << c.option;
    }
}

using DeletePage = PagesTest;

TEST_F(DeletePage, RemovesThePageItsPicturesAndItsAttachmentAtOnce)
{
    addPage("000001", "a", {}, {}, 2, 1);
    addPage("000002", "b", {}, {}, 1, 3);
    album.Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000001', 1, 'a.txt')");
    // Unlike the save, the delete begins and ends its own transaction, so it is called with none
    // open.
    EXPECT_TRUE(Delete_Page_Rows(album, "000001"));
    EXPECT_FALSE(gwsMain->InTransaction());
    // Digits sort before letters, so "Blank" comes last.
    EXPECT_EQ(column("SELECT Cd FROM Pictures ORDER BY Cd"), QStringList({"000002", "Blank"}));
    EXPECT_EQ(column("SELECT Picture_Cd FROM Pictures_Orignal WHERE Cd <> 'Blank'"), QStringList({"000002"}));
    EXPECT_EQ(value("SELECT count(*) FROM WriteUp WHERE Picture_cd = '000001'"), 0);
}

TEST_F(DeletePage, AFailedDeleteRollsBackAndSaysSo)
{
    addPage("000001", "a", {}, {}, 2, 1);
    // The trigger below fires once per deleted row, so without an attachment row the delete would
    // not be refused.
    album.Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000001', 1, 'a.txt')");
    album.Execute("CREATE TRIGGER refuse BEFORE DELETE ON WriteUp BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ScriptedMessages messages;
    EXPECT_FALSE(Delete_Page_Rows(album, "000001"));
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(messages.prompts(), QStringList({"An error occured while deleting this page!"}));
    // The page and both its pictures must still be there, whichever of them had been deleted
    // before the attachment was refused.
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001'"), 1);
    EXPECT_EQ(value("SELECT count(*) FROM Pictures_Orignal WHERE Picture_Cd = '000001'"), 2);
}

}  // namespace
