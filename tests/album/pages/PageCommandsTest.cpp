// The album window's pages on a real album: showing and moving, adding with a picture, saving,
// searching, cancelling, modifying and deleting, and the pictures of a page.

#include "AlbumWindowFixture.h"
#include "album/pages/PicturePane.h"
#include "album/pages/ZoomCommands.h"
#include "album/pictures/PageDetails.h"
#include "core/MsgBox.h"
#include "core/Transactions.h"
#include "mainwin/CommonDialog.h"
#include "support/LogCapture.h"
#include "support/Modal.h"
#include <QCalendarWidget>
#include <QPushButton>
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

// Every test drives the window through its own buttons and menu items, then compares three views
// of the result: what the widgets and status panels show, the global edit state in gintDB_Mode and
// gwsMain, and the rows read from the album by SQL. Checking just one of them would miss a page
// that looks saved but is not stored, or the reverse.
class PageCommands : public AlbumWindowTest {
protected:
    QString panel(const char* key) { return main().PanelText(QLatin1String(key)); }

    // Asks the album itself and not the window, so that a check sees what is stored. The params
    // fill the ? marks of the statement in order.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return album().Scalar(sql, params); }

    // A file that cannot be opened gives an empty array, which also equals the toByteArray() of a
    // NULL column. Equality therefore proves a stored picture only where one is known to exist,
    // which is why several tests check the page count as well.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A new page's pictures put in through the imaging engine, as the picture sources do.
    void putPictures(Frm_Pictures_Tif* w, int count)
    {
        QString tif = QStringLiteral("tif");
        const QString file = Get_Temp_File_Name(tif, w->Page().Temp_Dir());
        // QFile::copy never overwrites, so this relies on the temp name being free. The picture
        // file is copied into the page's own temp folder because the page takes that copy over as
        // its working TIFF.
        QFile::copy(makeTiff(count, QStringLiteral("new%1.tif").arg(count)), file);
        w->Page().Set_Temp_Tiff_File(file);
        // The details are emptied first, so that the rows added next describe just the pictures of
        // the new file: for a count of 2, pictures 1 and 2.
        w->Page().Details().clear();
        SetPageDetailsAfterInsert(w->Page().Details(), w->Page().Key(), {}, 1, short(count), false, short(count));
        // A failed ASSERT in a helper returns from the helper only. The calling test goes on,
        // without a picture on the page.
        ASSERT_TRUE(w->Pictures().Display_Image_File(false, file));
        // While a new page has no picture, ThumsUp does nothing. Leaving this out would make a
        // later save look refused.
        w->Page().Set_No_Picture_Yet(false);
        w->Enter_Page_Edit_Mode();
        w->Pictures().Show_Picture_Details();
    }

    // Opens the search fields, types the criteria and starts the search. keyClicks adds to the
    // text already in a box, so this counts on the boxes being blank once Binoculr has been
    // clicked. An empty argument types nothing and leaves that criterion out.
    void search(Frm_Pictures_Tif* w, const QString& title, const QString& picTitle = {})
    {
        clickPage(w, "Binoculr");
        QTest::keyClicks(w->Txt_Title(), title);
        QTest::keyClicks(w->Txt_PicTitle(), picTitle);
        clickPage(w, "Binoculr_Start1");
    }

    // Walks the window's own recordset from the first page to the end and gives the keys in list
    // order, so it shows what the window can move through and not all that the album holds.
    QStringList listed(Frm_Pictures_Tif* w)
    {
        QStringList keys;
        // The walk ends past the last row. Without the bookmark put back afterwards, the window's
        // next move would start from there and not from the page on show.
        const QByteArray here = w->Pages().mrsPages->Bookmark();
        for (w->Pages().mrsPages->MoveFirst(); !w->Pages().mrsPages->EOF(); w->Pages().mrsPages->MoveNext())
            keys << w->Pages().mrsPages->Field("Cd").toString();
        w->Pages().mrsPages->SetBookmark(here);
        return keys;
    }
};

// The three pages hold 2, 1 and 3 pictures, so the page count of the image control alone tells
// which page's image is on show.
TEST_F(PageCommands, MovingShowsEachPageWithItsCounterCaptionAndImage)
{
    makeAlbum({{"000001", "Beach", "2001-07-14", "sand", 2}, {"000002", "", "", "", 1}, {"000003", "Hills", "", "", 3}});
    // Set before the window opens, because the first caption is made while it opens: 2001-07-14
    // becomes 07/14/2001.
    gstrAlbumDate_Format = QStringLiteral("mm/dd/yyyy");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Page().Key(), "000001");
    EXPECT_EQ(panel("Records"), "Page: 1/3 ");
    EXPECT_EQ(w->windowTitle(), "The 'Holiday' Album Dated: 07/14/2001");
    EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), 2);
    const QString first = w->Page().Temp_Tiff_File();
    // The working file must equal the stored picture byte for byte; a TIFF written anew could look
    // the same and still differ.
    EXPECT_EQ(bytesOf(first), value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray());

    clickPage(w, "Next7");
    EXPECT_EQ(panel("Comments"), "Next Page");
    EXPECT_EQ(panel("Records"), "Page: 2/3 ");
    EXPECT_EQ(w->windowTitle(), "The 'Holiday' Album");  // no date, no " Dated: "
    EXPECT_TRUE(w->Txt_Title()->text().isEmpty());
    EXPECT_NE(w->Page().Temp_Tiff_File(), first);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), 1);

    clickPage(w, "Last7");
    clickPage(w, "Next7");  // past the end: the last page again
    EXPECT_EQ(panel("Comments"), "Last Page");
    EXPECT_EQ(w->Page().Key(), "000003");
    // The other end behaves alike: Prev7 on the first page stays there, and the counter reads 1/3
    // and not 0/3.
    clickPage(w, "First7");
    clickPage(w, "Prev7");
    EXPECT_EQ(panel("Comments"), "First Page");
    EXPECT_EQ(panel("Records"), "Page: 1/3 ");
}

TEST_F(PageCommands, NextShowsThePageReadAheadUnlessTheAlbumChangedSince)
{
    // Each case holds the write to make between the read-ahead and the click on Next. An empty
    // std::function tests as false, so c.change also picks the expected values further down.
    const struct {
        const char* name;
        // Writes page 2 anew (3 pictures) after it was read ahead; null: nothing written.
        std::function<void()> change;
    } cases[] = {
        {"unchanged", nullptr},
        {"written through the window's connection",
         [this] {
             // The field is written by rowid, so the page's key is looked up first. The new TIFF
             // has 3 pictures where the old one had 2, which makes an outdated copy visible in the
             // page count.
             Read_File_To_Field(album(), QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"),
                                album().Scalar(QStringLiteral("SELECT rowid FROM Pictures WHERE Cd = '000002'")).toLongLong(),
                                makeTiff(3, QStringLiteral("three.tif")));
         }},
    };
    // Declared after the cases on purpose: from here on the name hides the fixture's album(),
    // which the lambda above still has to call.
    int album = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is raised before use, so the cases work on Album1 and Album2 and the second
        // never meets the file of the first.
        makeAlbum({{"000001", "One", "", "", 1}, {"000002", "Two", "", "", 2}}, true, QStringLiteral("Album%1").arg(++album));
        Frm_Pictures_Tif* w = openWindow();
        ASSERT_NE(w, nullptr);
        // Once page 1 has painted, page 2 is copied beside it.
        const QDir temp(w->Page().Temp_Dir());
        // One file is the page on show, the other the page read ahead. The wait ends as soon as
        // both are there; the long limit only matters on a slow machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return temp.entryList(QDir::Files).size() == 2; }, 120000));
        // The names are noted before the click, because a file name already in this list
        // afterwards means that the copy was used and not read again.
        const QStringList before = temp.entryList(QDir::Files);
        if (c.change)
            c.change();

        clickPage(w, "Next7");
        EXPECT_EQ(w->Page().Key(), "000002");
        EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), c.change ? 3 : 2);
        EXPECT_EQ(bytesOf(w->Page().Temp_Tiff_File()),
                  value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000002'").toByteArray());
        // The copy read ahead is shown when nothing was written since, else dropped; so is page 1's
        // copy, kept for Previous while nothing was written.
        EXPECT_EQ(before.contains(QFileInfo(w->Controls().ImgEdit1->Image()).fileName()), !c.change);
        // Unchanged, the folder holds page 2 and the kept copy of page 1, so 2 files. After the
        // write both old copies are dropped and only the fresh page 2 is left. This is counted
        // straight after the click, before page 2 has had time to read its neighbours ahead.
        EXPECT_EQ(temp.entryList(QDir::Files).size(), c.change ? 1 : 2);
        // Ends the case so that the next one starts without this window and album. The test
        // framework calls TearDown once more after the test body, so it has to bear being run
        // twice.
        TearDown();
    }
}

// The pages in the temp folder, by the page each file is a copy of.
QStringList copiesIn(Frm_Pictures_Tif* w, const QStringList& keys, const std::function<QByteArray(const QString&)>& stored)
{
    QStringList copies;
    const QDir temp(w->Page().Temp_Dir());
    // Temp file names do not tell which page they belong to, so each file is read and matched by
    // its content. A file that matches none of the keys adds nothing to the result.
    for (const QString& file : temp.entryList(QDir::Files, QDir::Name)) {
        QFile f(temp.filePath(file));
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // The inner loop does not stop at the first match, so the pages must have different
        // pictures. With 1, 2 and 3 pictures they do, and one file counts for one key.
        for (const QString& key : keys)
            if (bytes == stored(key))
                copies << key;
    }
    // Sorted by key, the result can be compared with a fixed list whatever the file names were.
    // Duplicates stay in, so two copies of page 2 would give 000002 twice and fail the comparison.
    copies.sort();
    return copies;
}

// Once a page has painted, the pages on either side of it are at hand: the page just left as it
// was shown, the other read ahead. Previous shows them as Next does.
TEST_F(PageCommands, PreviousAndNextShowThePagesReadAheadOnEitherSide)
{
    // The page in the middle is the one with a neighbour on both sides; the first and last have
    // one each. That is why the table below expects three copies for 000002 and two for the
    // others.
    makeAlbum({{"000001", "One", "", "", 1}, {"000002", "Two", "", "", 2}, {"000003", "Three", "", "", 3}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QStringList keys{"000001", "000002", "000003"};
    const auto stored = [this](const QString& key) {
        return value("SELECT Picture_Tiff FROM Pictures WHERE Cd = ?", {key}).toByteArray();
    };
    const QDir temp(w->Page().Temp_Dir());
    // The moves build on each other. From page 1 the copies are those of 1 and 2, so Last7 finds
    // page 3 not at hand and has to read it; page 1 is then no neighbour any more and its copy
    // goes, leaving 2 and 3. Prev7 from there finds page 2 ready.
    const struct {
        const char* button;
        QString shown;
        bool wasAtHand;
        QStringList atHand;  // copies in the temp folder once the page shown has painted
    } moves[] = {
        {nullptr, "000001", false, {"000001", "000002"}},
        {"Next7", "000002", true, {"000001", "000002", "000003"}},
        {"Prev7", "000001", true, {"000001", "000002"}},
        {"Last7", "000003", false, {"000002", "000003"}},
        {"Prev7", "000002", true, {"000001", "000002", "000003"}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.button ? move.button : "open");
        // Taken before the click: afterwards the folder also holds what the click itself brought
        // in, and the check would pass for a page that was read again.
        const QStringList before = temp.entryList(QDir::Files);
        if (move.button) {
            clickPage(w, move.button);
            // Shown from what was at hand, not read again.
            EXPECT_EQ(before.contains(QFileInfo(w->Controls().ImgEdit1->Image()).fileName()), move.wasAtHand);
        }
        EXPECT_EQ(w->Page().Key(), move.shown);
        EXPECT_EQ(bytesOf(w->Page().Temp_Tiff_File()), stored(move.shown));
        // The neighbours are read after the page has painted, so the folder is polled until it
        // holds the expected copies. On a timeout the copies really found are printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return copiesIn(w, keys, stored) == move.atHand; }, 5000))
            << copiesIn(w, keys, stored).join(',').toStdString();
    }
}

// A fault while the pages on either side are read ahead leaves the page list where it was: Next
// shows the next page.
TEST_F(PageCommands, AFaultInTheReadAheadLeavesThePageListOnThePageShown)
{
    makeAlbum({{"000001", "One", "", "", 1}, {"000002", "Two", "", "", 1}, {"000003", "Three", "", "", 1}});
    LogCapture log;
    // The fault is armed before the window opens, since the first read-ahead follows from showing
    // the first page.
    failStep = "ReadAhead";
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Next may only be clicked once the fault has happened. Clicked earlier, it would move a list
    // that the read-ahead had not touched yet, and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.logged("Read_Ahead_Page"); }, 5000));

    // Had the fault left the list standing on page 2, this click would go on to 000003.
    clickPage(w, "Next7");
    EXPECT_EQ(w->Page().Key(), "000002");
    EXPECT_EQ(panel("Records"), "Page: 2/3 ");
}

TEST_F(PageCommands, APageAddedWithAPictureIsSavedFoundModifiedCancelledAndDeleted)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // Add: a transaction, a new key, a picture, the fields.
    clickPage(w, "Add3");
    // The mode follows the edit throughout this test: 0 after Add3, 1 after PenTip, and 4 whenever
    // no edit is open.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_TRUE(gwsMain->InTransaction());
    // The new key goes on from the two stored pages, in the same six digits.
    EXPECT_EQ(w->Page().Key(), "000003");
    EXPECT_EQ(panel("Comments"), "Add A New Page");
    clickPage(w, "ThumsUp");  // no picture yet: nothing happens
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_TRUE(gwsMain->InTransaction());
    putPictures(w, 2);
    QTest::keyClicks(w->Txt_Title(), "Lighthouse");
    QTest::keyClicks(w->Txt_PicTitle(), "Tower");
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000003'"), "Lighthouse");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000003'").toByteArray(), bytesOf(w->Page().Temp_Tiff_File()));
    // The rows are sorted in an inner query so that the joined text has a fixed order. ifnull is
    // needed because joining NULL to a string gives NULL in SQL, and group_concat would then skip
    // the row. Both pictures get a row, numbered ' 1' and ' 2' with a leading space, and just the
    // first has the title typed.
    EXPECT_EQ(value("SELECT group_concat(Cd || ':' || Page || ':' || ifnull(Title, ''), '|') FROM "
                    "(SELECT * FROM Pictures_Orignal WHERE Picture_Cd = '000003' ORDER BY Page)"),
              " 1:1:Tower| 2:2:");
    EXPECT_EQ(listed(w), QStringList({"000001", "000002", "000003"}));

    // Found by its picture title.
    search(w, {}, "tow");
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(listed(w), QStringList({"000003"}));
    // The search was by picture title, yet the whole page is shown, with its own title. "tow"
    // finding "Tower" also shows that part of a title is enough and that case does not count.
    EXPECT_EQ(w->Txt_Title()->text(), "Lighthouse");
    EXPECT_EQ(panel("Records"), "Page: 1/1 ");

    // Modify and cancel: the page as stored comes back.
    clickPage(w, "PenTip");
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_EQ(panel("Comments"), "Modifying this page");
    w->Txt_Title()->setText("Changed");
    clickPage(w, "ThumsDn");
    EXPECT_EQ(panel("Comments"), "Operation Cancelled!");
    EXPECT_EQ(w->Txt_Title()->text(), "Lighthouse");
    // The title box alone could have been put back without the row being untouched, so the stored
    // name is checked as well.
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000003'"), "Lighthouse");

    // Cancel the search: the last list that found pages without criteria.
    clickPage(w, "Binoculr");
    clickPage(w, "Binoculr_Cancel1");
    EXPECT_EQ(panel("Comments"), "Search Cancelled!");
    EXPECT_EQ(listed(w), QStringList({"000003"}));  // the last successful query is the search's

    // Modify and save.
    clickPage(w, "PenTip");
    w->Txt_Title()->setText("Beacon");
    // Read before the save, to show that a change of the title leaves the stored picture byte for
    // byte as it was.
    const QByteArray tiff = value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000003'").toByteArray();
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000003'"), "Beacon");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000003'").toByteArray(), tiff);

    // Delete: No or a closed box keeps it, Yes removes the page, its pictures and leaves the window empty.
    for (int answer : {msgbox::No, msgbox::None}) {
        // The answer is queued before the click, because the box opens and is answered while the
        // click is still being handled.
        messages.then(answer);
        clickPage(w, "Delete");
        EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000003'"), 1);
    }
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");
    EXPECT_EQ(messages.asked.back().prompt, "Are you sure?");
    EXPECT_EQ(messages.asked.back().caption, "DELETING CURRENT PAGE");
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000003'"), 0);
    EXPECT_EQ(value("SELECT count(*) FROM Pictures_Orignal WHERE Picture_Cd = '000003'"), 0);
    EXPECT_EQ(panel("Comments"), "Page deleted!");
    // The list is still the search's and held just 000003. The other two pages are in the album
    // but not in this list, so there is no page to show next.
    EXPECT_TRUE(w->Page().Key().isEmpty());
    EXPECT_FALSE(gwsMain->InTransaction());
}

TEST_F(PageCommands, APageAddedWithABlankPictureFromThePictureSourcesIsStored)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "Add3");
    w->Run_Menu_Command(w->Actions().mnuNewBlankPicture);
    // Stops here if the menu item gave no image, since ThumsUp ignores a new page without a
    // picture and each later check would fail for that reason alone.
    ASSERT_FALSE(w->Controls().ImgEdit1->Image().isEmpty());
    QTest::keyClicks(w->Txt_PicTitle(), "Empty sky");
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    // The picture made by the menu item must go through the same save as a loaded one: the stored
    // bytes are those of the page's working file.
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000002'").toByteArray(), bytesOf(w->Page().Temp_Tiff_File()));
    EXPECT_EQ(value("SELECT Title FROM Pictures_Orignal WHERE Picture_Cd = '000002' AND Page = 1"), "Empty sky");
    EXPECT_EQ(listed(w), QStringList({"000001", "000002"}));
}

TEST_F(PageCommands, DeletingShowsTheNextPageOrTheNewLast)
{
    makeAlbum({{"000001", "a", "", "", 1}, {"000002", "b", "", "", 1}, {"000003", "c", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Two answers are queued, one for each Delete below; each box uses up one.
    messages.then(msgbox::Yes).then(msgbox::Yes);
    clickPage(w, "Delete");
    EXPECT_EQ(w->Page().Key(), "000002");
    // Page 1 of 3 is gone, so the page after it moves up to place 1 of 2.
    EXPECT_EQ(panel("Records"), "Page: 1/2 ");
    clickPage(w, "Last7");
    clickPage(w, "Delete");
    // The last page has none after it, so the page before it is shown, now the last and only one:
    // 1/1.
    EXPECT_EQ(w->Page().Key(), "000002");
    EXPECT_EQ(panel("Records"), "Page: 1/1 ");
}

TEST_F(PageCommands, AFailedDeleteRollsBackSaysSoAndShowsThePageAgain)
{
    makeAlbum({{"000001", "a", "", "", 1}, {"000002", "b", "", "", 1}});
    // The trigger below fires once for each row deleted from WriteUp. Without this row nothing
    // would be deleted there and the page's delete would succeed.
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile) VALUES ('000001', 1, 'a.txt')");
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. Ending
    // it is left to the window, which is what the test checks.
    album().Execute("CREATE TRIGGER refuse BEFORE DELETE ON WriteUp BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");
    EXPECT_EQ(messages.prompts(), QStringList({"Are you sure?", "An error occured while deleting this page!"}));
    EXPECT_FALSE(gwsMain->InTransaction());
    // Deleting a page touches several tables. The page's row has to be there still, whether or not
    // it had been deleted before the attachment was refused.
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000001'"), 1);
    EXPECT_EQ(w->Page().Key(), "000001");
    EXPECT_EQ(listed(w), QStringList({"000001", "000002"}));
}

TEST_F(PageCommands, ASearchThatFindsNothingShowsNoPageAndCancelBringsTheListBack)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    search(w, "zzz");
    EXPECT_EQ(messages.prompts(), QStringList({"Your serach criteria did not return any records!"}));
    EXPECT_EQ(messages.asked[0].caption, "SEARCHING FOR PAGES");
    // A search without a result still ends the search state: the mode is 4 as after a successful
    // one, though there is no page to show.
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_TRUE(w->Txt_Title()->text().isEmpty());
    EXPECT_TRUE(w->Page().Key().isEmpty());
    EXPECT_TRUE(w->Controls().ImgEdit1->Image().isEmpty());
    clickPage(w, "Binoculr");
    clickPage(w, "Binoculr_Cancel1");
    // A search that found nothing does not become the list to go back to. Cancelling brings back
    // the last list that had pages, here the whole album from its first page.
    EXPECT_EQ(listed(w), QStringList({"000001", "000002"}));
    EXPECT_EQ(w->Page().Key(), "000001");
}

TEST_F(PageCommands, PagesAddedAfterASearchStayInItsList)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    search(w, "Beach");
    for (const char* title : {"Forest", "Lake"}) {
        clickPage(w, "Add3");
        putPictures(w, 1);
        QTest::keyClicks(w->Txt_Title(), title);
        clickPage(w, "ThumsUp");
    }
    // "Beach" leaves 000001 in the list, and each page saved later joins it at the end. 000002
    // stays out, which shows that the list was added to and not simply loaded again in full.
    EXPECT_EQ(listed(w), QStringList({"000001", "000003", "000004"}));
}

TEST_F(PageCommands, ACommitThatFailsKeepsTheEditOnScreenWithNothingStored)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The engine refuses the commit: a deferred key that names no contact.
    beforeCommit = [this] {
        album().Execute("PRAGMA defer_foreign_keys = ON");
        // The broken reference is put on another row than the page being saved. The page's own
        // writes are therefore all in order, and only the commit can be at fault.
        album().Execute("UPDATE Pictures SET Patient_cd = 'nobody' WHERE Cd = 'Blank'");
    };
    clickPage(w, "Add3");
    putPictures(w, 1);
    QTest::keyClicks(w->Txt_Title(), "Lighthouse");
    clickPage(w, "ThumsUp");

    EXPECT_EQ(messages.prompts(), QStringList({"The page could not be saved, and nothing of it was stored. Save it "
                                               "again or cancel."}));
    EXPECT_EQ(panel("Comments"), "Operation Failed!");
    // The page had been written before the commit was refused, so a count of 0 shows that those
    // writes were rolled back.
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000002'"), 0);
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_EQ(w->Txt_Title()->text(), "Lighthouse");
    EXPECT_TRUE(w->Toolbars().Page_Button("ThumsUp")->isEnabled());
    // A transaction of its own again: saving once more stores the page.
    EXPECT_TRUE(gwsMain->InTransaction());
    EXPECT_TRUE(gwsMain->InTransaction());
    // The hook would refuse each further commit too, so it is taken away before the second try.
    beforeCommit = {};
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000002'"), "Lighthouse");
}

// Every box of a save opens before its first write or after its rollback: the question whether
// to keep a picture's own file, and the message of a write or commit that failed.
enum class SaveFault { None, Write, Commit };
// The parameter picks where the save fails: not at all, while the picture rows are written, or at
// the commit. The same test body then covers the question asked before the writes and the message
// shown after a rollback.
class SaveBoxes : public PageCommands, public ::testing::WithParamInterface<SaveFault> {
protected:
    // The state at the moment a box opens. It cannot be read after the save, when the transaction
    // has already been ended or begun anew.
    struct Box {
        QString prompt;
        bool pending;  // a transaction was open on the workspace
        bool written;  // the album had changed since the save was clicked
    };
    // Notes the state first and only then lets the base class give the scripted answer, so the
    // window's code does not go on before the state is recorded.
    class Watching : public ScriptedMessages {
    public:
        int answer(const MessageRequest& request) override
        {
            boxes.push_back({request.prompt, gwsMain->InTransaction(), album && album->ContentStamp() != stamp});
            return ScriptedMessages::answer(request);
        }
        // As long as this is null, a box counts as not written. The test sets it together with the
        // stamp just before the save, so that the setup's own writes do not count.
        dao::Database* album = nullptr;
        quint64 stamp = 0;
        std::vector<Box> boxes;
    };
};

TEST_P(SaveBoxes, NoBoxOpensWhileTheSavesWritesArePending)
{
    const SaveFault fault = GetParam();
    makeAlbum({{"000001", "Beach", "", "", 1}});
    settings.saveOption = 2;  // asks for each new picture's own file
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The lambda below needs the database as a local it can capture. From here on the name hides
    // the fixture's album() in this test.
    dao::Database& album = w->Session().Database();
    // The trigger refuses the picture rows, so the save fails after its writes have begun and
    // before it reaches the commit.
    if (fault == SaveFault::Write)
        album.Execute("CREATE TRIGGER refuse BEFORE INSERT ON Pictures_Orignal BEGIN SELECT RAISE(ABORT, 'no'); END");
    if (fault == SaveFault::Commit)
        beforeCommit = [&album] {
            album.Execute("PRAGMA defer_foreign_keys = ON");
            album.Execute("UPDATE Pictures SET Patient_cd = 'nobody' WHERE Cd = 'Blank'");
        };
    const QString source = makeTiff(1, "source.tif");
    clickPage(w, "Add3");
    putPictures(w, 1);
    // Without a source file named for the picture there would be no file of its own to keep, and
    // the question this test waits for would not be asked.
    w->Page().Details().setCell(1, PageDetails::SourceFile, source);
    QTest::keyClicks(w->Txt_Title(), "Lighthouse");

    // Set up only now, so that the boxes recorded are those of the save and not of opening the
    // window or adding the page.
    Watching watch;
    watch.then(msgbox::Yes);
    watch.album = &album;
    // Any write to the album from here on makes the stamp differ. It has to be the last step
    // before the click.
    watch.stamp = album.ContentStamp();
    clickPage(w, "ThumsUp");

    // The loop below would pass with no boxes at all, and the next line reads the first one.
    ASSERT_FALSE(watch.boxes.empty());
    EXPECT_EQ(watch.asked[0].caption, "ALSO SAVE FILE IN DB IN IT'S ORIGNAL FORMAT");
    // Either state alone is allowed. The question comes with the edit's transaction open but
    // nothing written yet, and a failure message after the rollback, when no transaction is open.
    // Both at once would hold the writes pending while the user thinks.
    for (const Box& box : watch.boxes)
        EXPECT_FALSE(box.pending && box.written) << box.prompt.toStdString();
    if (fault == SaveFault::None) {
        EXPECT_EQ(watch.boxes.size(), 1u);
        EXPECT_EQ(panel("Comments"), "Saved");
        // The answer was Yes, so the picture's own file is stored unchanged beside the page's
        // TIFF.
        EXPECT_EQ(value("SELECT Picture FROM Pictures_Orignal WHERE Picture_Cd = '000002'").toByteArray(), bytesOf(source));
        return;
    }
    // The question and then the failure message. The size is asserted because the second box is
    // read next.
    ASSERT_EQ(watch.boxes.size(), 2u);
    EXPECT_EQ(watch.boxes[1].prompt, fault == SaveFault::Write
                                         ? "An error occured while saving this page!"
                                         : "The page could not be saved, and nothing of it was stored. Save it again "
                                           "or cancel.");
    // The transaction was already ended when the message opened; the open one found further down
    // was begun after it.
    EXPECT_FALSE(watch.boxes[1].pending);
    // The edit stays, in a transaction of its own again.
    EXPECT_EQ(panel("Comments"), "Operation Failed!");
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_EQ(w->Txt_Title()->text(), "Lighthouse");
    EXPECT_TRUE(gwsMain->InTransaction());
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000002'"), 0);
    // The hook refers to this test's local database variable, so it must not outlive the test
    // body.
    beforeCommit = {};
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveBoxes, ::testing::Values(SaveFault::None, SaveFault::Write, SaveFault::Commit));

TEST_F(PageCommands, AnEditRefusedForAnotherWindowsChangesSaysSo)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Both ways into an edit have to be refused alike; only the caption of the box tells which one
    // was tried.
    const struct {
        const char* button;
        const char* caption;
    } cases[] = {{"Add3", "ADDING A NEW PAGE"}, {"PenTip", "MODIFYING THIS PAGE"}};
    for (const auto& c : cases) {
        Begin_Transaction();  // another window's changes, not saved yet
        // Each round looks at asked[0], so the box of the round before has to go first.
        messages.asked.clear();
        clickPage(w, c.button);
        ASSERT_EQ(messages.asked.size(), 1u) << c.button;
        EXPECT_EQ(messages.asked[0].prompt,
                  "Another window has changes that are not saved yet. Save or cancel them there, then try again.");
        EXPECT_EQ(messages.asked[0].caption, c.caption);
        EXPECT_EQ(gintDB_Mode, 4) << c.button;
        // The page must not take the open transaction for its own: a cancel here would otherwise
        // undo the other window's work.
        EXPECT_FALSE(w->Page().In_Transaction());
        EXPECT_FALSE(w->Page().isModified()) << c.button;
        EXPECT_EQ(w->Txt_Title()->text(), "Beach");
        EXPECT_TRUE(gwsMain->InTransaction());  // theirs goes on
        // Ends the other window's changes, so that the next round can begin its own and the PenTip
        // after the loop meets no open transaction.
        Commit_Transaction();
    }
    // Once they are ended the page can be edited.
    clickPage(w, "PenTip");
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_TRUE(w->Page().In_Transaction());
}

TEST_F(PageCommands, CancellingAnAddShowsThePageShownBefore)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Moves off the first page before adding. Otherwise a cancel that simply went to the start of
    // the list would pass too.
    clickPage(w, "Next7");
    clickPage(w, "Add3");
    putPictures(w, 1);
    clickPage(w, "ThumsDn");
    EXPECT_FALSE(gwsMain->InTransaction());
    EXPECT_EQ(w->Page().Key(), "000002");
    EXPECT_EQ(w->Txt_Title()->text(), "Hills");
    EXPECT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd = '000003'"), 0);
}

TEST_F(PageCommands, APageWhoseImageCannotBeCopiedShowsNoImageAndSavesNoneOfAnother)
{
    // A page made with 0 pictures has no stored TIFF at all, as the last check of this test shows,
    // so there is nothing to copy out for it.
    makeAlbum({{"000001", "Beach", "", "", 2}, {"000002", "Empty", "", "", 0}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString shown = w->Page().Temp_Tiff_File();
    clickPage(w, "Next7");
    EXPECT_EQ(w->Txt_Title()->text(), "Empty");
    EXPECT_TRUE(w->Page().Temp_Tiff_File().isEmpty());
    EXPECT_TRUE(w->Controls().ImgEdit1->Image().isEmpty());
    // The working file of the page shown before must be gone. Left in place, its picture could be
    // saved into the page that has none.
    EXPECT_FALSE(QFile::exists(shown));
    // Its details can be saved without the picture, or the edit cancelled.
    clickPage(w, "PenTip");
    w->Txt_Title()->setText("Empty page");
    messages.then(msgbox::No);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(messages.prompts(),
              QStringList({"This page's picture could not be read. Save its details without changing the picture?"}));
    // No is not a cancel: the edit and its transaction go on, so the title typed is still there to
    // be saved by the next ThumsUp.
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_TRUE(gwsMain->InTransaction());
    messages.then(msgbox::Yes);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000002'"), "Empty page");
    // The column is still NULL after the save: only the details were written, and no picture of
    // page 1 got in.
    EXPECT_TRUE(value("SELECT Picture_Tiff IS NULL FROM Pictures WHERE Cd = '000002'").toBool());
}

TEST_F(PageCommands, ATiffLoadedOntoAPageWhosePictureCouldNotBeReadReplacesItsPictureRows)
{
    makeAlbum({{"000001", "Empty", "", "", 0}});
    // Two picture rows for a page without a TIFF. Their title 'old' tells them from the rows that
    // the save writes.
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title) VALUES (' 1', '000001', 1, 'old'), "
                     "(' 2', '000001', 2, 'old')");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString tiff = makeTiff(3, "three.tif");
    // Answers the file dialog in place of a user. The lambda refers to a local variable, so the
    // answerer is taken out again as soon as the file has been chosen.
    CommonDialog::setAnswerer([&](const CommonDialog::Request&) { return std::optional<QString>(tiff); });
    clickPage(w, "PenTip");
    messages.then(msgbox::Yes);
    clickPage(w, "OPENFOLD1");
    CommonDialog::setAnswerer({});
    ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), 3);
    clickPage(w, "ThumsUp");

    EXPECT_EQ(panel("Comments"), "Saved");
    // Three rows without titles: the two old rows were replaced and not kept beside new ones. Had
    // they been reused, 'old' would show up behind 1 and 2.
    EXPECT_EQ(value("SELECT group_concat(Page || ':' || ifnull(Title, ''), '|') FROM "
                    "(SELECT * FROM Pictures_Orignal WHERE Picture_Cd = '000001' ORDER BY Page)"),
              "1:|2:|3:");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray(),
              bytesOf(w->Page().Temp_Tiff_File()));
}

TEST_F(PageCommands, AModifyWritesItsOwnPageWhereverTheListStands)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // Moves the list to 000002 while 000001 is being edited. A save that wrote to the list's
    // current row would rename Hills.
    w->Pages().mrsPages->MoveLast();
    w->Txt_Title()->setText("Dunes");
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000001'"), "Dunes");
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000002'"), "Hills");
}

TEST_F(PageCommands, APictureEditThatCannotBeSavedFailsThePageSave)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QByteArray stored = value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray();
    clickPage(w, "PenTip");
    w->Txt_Title()->setText("Changed");
    imaging::AnnotationMark mark;
    mark.rect = QRect(2, 2, 10, 10);
    // The mark exists only in the image control until the save writes it into the page's working
    // TIFF. This makes the save need that file, which is then removed.
    w->Controls().ImgEdit1->AddMark(mark);
    ASSERT_TRUE(w->Controls().ImgEdit1->ImageModified());
    QFile::remove(w->Page().Temp_Tiff_File());  // the page TIFF the edit must go into is gone
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Operation Failed!");
    EXPECT_EQ(messages.prompts(), QStringList({"An error occured while saving this page!"}));
    // The edit stays on screen, to be saved again or cancelled.
    EXPECT_EQ(gintDB_Mode, 1);
    EXPECT_EQ(w->Txt_Title()->text(), "Changed");
    EXPECT_TRUE(gwsMain->InTransaction());
    // The title could have been stored by itself, but a page is saved as a whole: with the picture
    // step failed, the name stays as it was too.
    EXPECT_EQ(value("SELECT Name FROM Pictures WHERE Cd = '000001'"), "Beach");
    EXPECT_EQ(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray(), stored);
}

TEST_F(PageCommands, AnAttachmentEditedBeforeReenteringTheEditStateIsStored)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    const QString note = temp.path("Attachment1.txt");
    QFile f(note);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes");
    // Closed before the window reads it, so that the text is on disk and not still in the buffer.
    f.close();
    w->Page().Set_WriteUp_File(note);
    w->Page().Set_WriteUp_Doc_Type(1);
    // Stands for an edit made to the attachment. The save depends on this flag, so entering the
    // edit state again must not reset it.
    w->Page().Set_WriteUp_Changed(true);
    clickPicture(w, "Palm");  // back to the edit state
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT writeUp FROM WriteUp WHERE Picture_cd = '000001'").toByteArray(), QByteArray("notes"));
    // Only the file name is stored, without the folder it came from.
    EXPECT_EQ(value("SELECT SourceFile FROM WriteUp WHERE Picture_cd = '000001'"), "Attachment1.txt");
}

TEST_F(PageCommands, PicturesAreMovedThroughWithTheirPanelsAndDetails)
{
    makeAlbum({{"000001", "Beach", "", "", 3}});
    // Picture 1 alone has a date and a source file, so moving to picture 2 shows whether the
    // panels are cleared or keep the values of the picture before.
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, picDate, SourceFile) VALUES "
                     "(' 1', '000001', 1, 'Sun', '2002-03-04', '/pics/sun.jpg'), "
                     "(' 2', '000001', 2, 'Sea', NULL, NULL), (' 3', '000001', 3, 'Sky', NULL, NULL)");
    // These globals give the zoom a picture starts with, so they are set before the window shows
    // its first one. At 100 the 100% menu item is ticked.
    gintStart_Zoom_Type = 4;
    gintStart_Zoom_Val = 100;
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(panel("Files"), "Pic: 1/3 ");
    EXPECT_EQ(panel("Others"), "W=40 : H=30 ");
    // The panel shows the file name without its folder. For a picture without a source it holds a
    // single space, as checked below, and not an empty text.
    EXPECT_EQ(panel("Cords"), "Src=sun.jpg ");
    EXPECT_EQ(w->Txt_PicTitle()->text(), "Sun");
    EXPECT_EQ(w->Page().Pic_Date(), "2002-03-04");
    EXPECT_TRUE(w->Actions().mnu100->isChecked());

    w->Run_Menu_Command(w->Actions().mnuNext);
    EXPECT_EQ(panel("Files"), "Pic: 2/3 ");
    EXPECT_EQ(panel("Cords"), " ");
    EXPECT_EQ(w->Txt_PicTitle()->text(), "Sea");
    EXPECT_TRUE(w->Lbl_PicDate()->text().isEmpty());
    emit w->Controls().ImgThumbnail1->Click(3);
    EXPECT_EQ(panel("Files"), "Pic: 3/3 ");
    EXPECT_TRUE(w->Controls().ImgThumbnail1->ThumbSelected(3));
    w->Run_Menu_Command(w->Actions().mnuNext);  // at the last picture: stays
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 3);
    // Pictures are numbered from 1, so 0 names none of them and the picture on show stays.
    emit w->Controls().ImgThumbnail1->Click(0);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 3);
    w->Run_Menu_Command(w->Actions().mnuFirst);
    EXPECT_EQ(w->Txt_PicTitle()->text(), "Sun");
    w->Run_Menu_Command(w->Actions().mnuLast);
    EXPECT_EQ(w->Controls().ImgEdit1->Page(), 3);
}

TEST_F(PageCommands, AnEditedPictureTitleIsKeptWhenMovingAndStoredBySave)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page) VALUES (' 1', '000001', 1), "
                     "(' 2', '000001', 2)");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // The title is typed but not saved. Moving on has to put it into the page's details first, or
    // moving back would show the stored, empty title.
    w->Txt_PicTitle()->setText("First");
    w->Run_Menu_Command(w->Actions().mnuNext);
    w->Txt_PicTitle()->setText("Second");
    w->Run_Menu_Command(w->Actions().mnuPrevious);
    EXPECT_EQ(w->Txt_PicTitle()->text(), "First");
    clickPage(w, "ThumsUp");
    // Both titles are stored, also that of picture 2, which was not on show when the save was
    // clicked.
    EXPECT_EQ(value("SELECT group_concat(Title, '|') FROM (SELECT Title FROM Pictures_Orignal "
                    "WHERE Picture_Cd = '000001' ORDER BY Page)"),
              "First|Second");
}

TEST_F(PageCommands, APictureDateIsStoredAsADateWhateverTheAlbumFormat)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page) VALUES (' 1', '000001', 1)");
    // A format with names of days and months shows the date as text. If that text were stored, it
    // could not be read back as a date, so the label and the stored value have to be kept apart.
    gstrAlbumDate_Format = QStringLiteral("dddd, mmm d yyyy");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // Arranged before the label is clicked: the picker is modal, so the click does not return
    // until the dialog has been closed.
    onNextModal([](QWidget* dialog) {
        dialog->findChild<QCalendarWidget*>("MonthView1")->setSelectedDate(QDate(2003, 2, 1));
        dialog->findChild<QPushButton*>("Cmd_ok")->click();
    });
    w->Pictures().Lbl_PicDate_Click();
    EXPECT_TRUE(w->Lbl_PicDate()->text().contains("2003"));
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    EXPECT_EQ(value("SELECT picDate FROM Pictures_Orignal WHERE Cd = ' 1'"), "2003-02-01");
    EXPECT_EQ(w->Page().Pic_Date(), "2003-02-01");
    // The format is a global and outlives the test, so it is set back to a plain one for the tests
    // that follow.
    gstrAlbumDate_Format = QStringLiteral("mm/dd/yyyy");
}

// The parameter is the number of pictures on the page, so a mark is checked on a TIFF with one
// picture and on one with more.
class MarkedPage : public PageCommands, public ::testing::WithParamInterface<int> {};

TEST_P(MarkedPage, AMarkDrawnOnAPageIsInTheStoredTiff)
{
    const int pictures = GetParam();
    makeAlbum({{"000001", "Beach", "", "", pictures}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    imaging::AnnotationMark mark;
    mark.points = {QPoint(1, 1), QPoint(20, 20)};
    w->Controls().ImgEdit1->AddMark(mark);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(panel("Comments"), "Saved");
    // The stored bytes are written to a file of their own and read from there, so the check does
    // not depend on the window's working copy, which has the mark in any case.
    const QString stored = temp.path(QStringLiteral("stored.tif"));
    QFile out(stored);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(value("SELECT Picture_Tiff FROM Pictures WHERE Cd = '000001'").toByteArray());
    // Closed first, so that all bytes are on disk when the file is read.
    out.close();
    const imaging::PictureFile file(stored);
    // Adding the mark must not cost the other pictures: with 2 on the page, 2 are still stored.
    EXPECT_EQ(file.pageCount(), pictures);
    EXPECT_EQ(file.marks(1).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(OneOrMorePictures, MarkedPage, ::testing::Values(1, 2));

TEST_F(PageCommands, ANewSearchReloadsItsFirstPageAndActivationDoesNot)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString before = w->Page().Temp_Tiff_File();
    // Activating the window must not load the page again. The working file's name changes with
    // each load, so an equal name shows that none took place.
    w->childActivated();
    EXPECT_EQ(w->Page().Temp_Tiff_File(), before);
    search(w, "Beach");
    EXPECT_EQ(w->Page().Key(), "000001");
    // The search finds the page that was already on show, so its key is the same before and after.
    // Only the new working file shows that it was loaded again.
    EXPECT_NE(w->Page().Temp_Tiff_File(), before);
    EXPECT_FALSE(QFile::exists(before));
}

TEST_F(PageCommands, ZoomCommandsActOnAShownPageOnly)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    gintStart_Zoom_Type = 4;
    gintStart_Zoom_Val = 100;
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPicture(w, "ZoomIn1");
    // One step in from 100 gives 110. No menu item stands for that value, so the tick on 100% has
    // to go while the zoom box shows it.
    EXPECT_NEAR(w->Controls().ImgEdit1->Zoom(), 110, 0.01);
    EXPECT_EQ(w->Controls().cboZoom->currentText(), "110%");
    EXPECT_FALSE(w->Actions().mnu100->isChecked());
    w->Run_Menu_Command(w->Actions().mnu200);
    EXPECT_TRUE(w->Actions().mnu200->isChecked());
    w->Controls().cboZoom->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. The first entry of the list is 25%.
    emit w->Controls().cboZoom->activated(0);
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), 25);
    // Typing in the zoom box changes nothing: only its list chooses.
    QTest::keyClicks(w->Controls().cboZoom, "300");
    QTest::keyClick(w->Controls().cboZoom, Qt::Key_Return);
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), 25);
    EXPECT_EQ(w->Controls().cboZoom->currentText(), "25%");

    // A rectangle drawn with the selection pointer, then Zoom to Selection.
    w->Run_Menu_Command(w->Actions().mnu100);
    w->Run_Menu_Command(w->Actions().mnuSelectPointer);
    QWidget* area = w->Controls().ImgEdit1->viewport();
    // Mouse positions count from the corner of the viewport, and the picture need not start there,
    // so the points are taken from the picture's own origin.
    const QPoint origin = w->Controls().ImgEdit1->PictureOrigin().toPoint();
    QTest::mousePress(area, Qt::LeftButton, {}, origin + QPoint(2, 2));
    QTest::mouseMove(area, origin + QPoint(12, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, origin + QPoint(12, 10));
    EXPECT_TRUE(w->Annotation().State().mblnSelectionDrawn);
    w->Run_Menu_Command(w->Actions().mnuZoomToSelection);
    // At 100% the rectangle drawn is 10 by 8 pixels, so filling the view with it takes a far
    // larger zoom than the 400% menu item offers.
    EXPECT_GT(w->Controls().ImgEdit1->Zoom(), 400);
    EXPECT_EQ(w->Controls().cboZoom->currentText(), Zoom_Text(w->Controls().ImgEdit1->Zoom()));

    clickPage(w, "Binoculr");  // no page shown
    // Noted after the search fields have opened, so that only the menu command could change it.
    const double zoom = w->Controls().ImgEdit1->Zoom();
    w->Run_Menu_Command(w->Actions().mnu400);
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), zoom);
    clickPage(w, "Binoculr_Cancel1");
}

TEST_F(PageCommands, AZoomItemThatIsRefusedOrFailsKeepsTheTicksAsTheyWere)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Clicks the item with "Best Fit" ticked; the ticked items afterwards.
    const auto clickWithBestFitTicked = [w](const char* item) {
        // Starts each click from the same known tick, so that a tick found afterwards is the work
        // of this click and not of the one before.
        w->Zoom().Menu().tickOnly(w->Actions().mnuBestFit);
        QAction* a = menuItem(w, item);
        EXPECT_TRUE(a->isEnabled()) << item;
        a->trigger();
        QStringList ticked;
        for (QAction* t : w->Zoom().Menu().tickGroup())
            if (t->isChecked())
                ticked << t->objectName();
        return ticked;
    };
    // Best Fit is in the list as well: choosing the item that is already ticked must leave it
    // ticked and not switch it off.
    const char* const items[] = {"mnu200", "mnuFitWidth", "mnuActual", "mnuBestFit"};

    // A shown picture: the item zooms and is the only one ticked.
    for (const char* item : items)
        EXPECT_EQ(clickWithBestFitTicked(item), QStringList{item});

    // A new page without a picture yet: a fit fails, and the items are not offered.
    clickPage(w, "Add3");
    for (const char* item : {"mnuFitWidth", "mnuFitHeight", "mnuActual", "mnuBestFit"}) {
        EXPECT_FALSE(menuItem(w, item)->isEnabled()) << item;
        w->Zoom().Menu().tickOnly(w->Actions().mnuBestFit);
        // Triggering a disabled item does nothing in Qt, so the command is run directly to reach
        // the failing fit itself.
        w->Run_Menu_Command(menuItem(w, item));
        EXPECT_TRUE(w->Actions().mnuBestFit->isChecked()) << item;
        // Best Fit is one of the items tried and is the ticked one from the start, so it is the
        // only one expected to be ticked.
        EXPECT_EQ(menuItem(w, item)->isChecked(), qstrcmp(item, "mnuBestFit") == 0) << item;
    }
    // Ends the add and brings the stored page back, so that there is a page for Delete to remove.
    clickPage(w, "ThumsDn");

    // No page left: no item is offered.
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");
    ASSERT_TRUE(w->Page().Key().isEmpty());
    for (const char* item : items)
        EXPECT_FALSE(menuItem(w, item)->isEnabled()) << item;
}

TEST_F(PageCommands, TheDefaultZoomDialogStoresTheChoiceForTheNextPicture)
{
    makeAlbum({{"000001", "Beach", "", "", 2}});
    // The dialog keeps its choice in the main database and not in the album, so this test needs
    // one with the property table.
    gdbMain = dao::DefaultWorkspace().CreateDatabase(temp.path("Album.mdb"), Password);
    gdbMain.Execute("CREATE TABLE application_property (property_cd INTEGER PRIMARY KEY, property_name TEXT, "
                    "value_long INTEGER, value_string TEXT, value_single REAL)");
    // Both settings exist beforehand with the same values as the globals below, so a 200 read at
    // the end can only come from the dialog.
    gdbMain.Execute("INSERT INTO application_property VALUES (58, 'Start_Zoom_Type', 4, '', 0), "
                    "(59, 'Start_Zoom_Val', 100, '', 0)");
    gintStart_Zoom_Type = 4;
    gintStart_Zoom_Val = 100;
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    onNextModal([](QWidget* dialog) {
        auto* combo = dialog->findChild<QComboBox*>("ComboZoom");
        combo->setCurrentIndex(7);  // 200%
        dialog->findChild<QPushButton*>("cmdOKbutton")->click();
    });
    w->Run_Menu_Command(w->Actions().mnuStartZoom);
    EXPECT_EQ(gintStart_Zoom_Val, 200);
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), 100);  // the picture on show keeps its zoom
    // The second picture of the same page is enough: the start zoom is applied for each picture
    // shown, not just for each page.
    w->Run_Menu_Command(w->Actions().mnuNext);
    EXPECT_EQ(w->Controls().ImgEdit1->Zoom(), 200);
    EXPECT_EQ(gdbMain.Scalar("SELECT value_long FROM application_property WHERE property_cd = 59"), 200);
    // The database is a global, so it is closed here and does not stay open after the test.
    gdbMain.Close();
}

// Whatever stops showing a page also stops showing its details: the status bar and the caption.
TEST_F(PageCommands, NothingOfAPageStaysInTheStatusBarOrCaptionOnceItIsGone)
{
    makeAlbum({{"000001", "Beach", "2026-12-17", "", 1}, {"000002", "Hills", "2026-12-16", "", 1}});
    // Only page 2 gets a source file. Its name in the status bar is what could be left behind when
    // the last page is deleted.
    album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, SourceFile) VALUES (' 1', '000002', 1, '/pics/b.jpg')");
    gstrAlbumDate_Format = QStringLiteral("mm/dd/yyyy");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->windowTitle(), "The 'Holiday' Album Dated: 12/17/2026");

    // The page's date cleared in the date picker and saved: the caption names no date.
    clickPage(w, "PenTip");
    // Has to come before the click on the date, which opens the modal picker and waits for it.
    onNextModal([](QWidget* picker) { picker->findChild<QPushButton*>("Cmd_Clear")->click(); });
    QTest::mouseClick(w->Lbl_Date(), Qt::LeftButton);
    clickPage(w, "ThumsUp");
    ASSERT_EQ(panel("Comments"), "Saved");
    // A cleared date is stored as NULL, and the caption then leaves out " Dated: " altogether.
    EXPECT_TRUE(value("SELECT picture_Date FROM Pictures WHERE Cd = '000001'").isNull());
    EXPECT_EQ(w->windowTitle(), "The 'Holiday' Album");

    // That page deleted, then the dated one left alone: nothing of either stays.
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");
    ASSERT_EQ(w->Page().Key(), "000002");
    ASSERT_EQ(panel("Cords"), "Src=b.jpg ");
    ASSERT_EQ(w->windowTitle(), "The 'Holiday' Album Dated: 12/16/2026");
    messages.then(msgbox::Yes);
    clickPage(w, "Delete");
    // The Pictures table also holds a row with the key 'Blank', which is none of the pages made
    // here and is left out of the count.
    ASSERT_EQ(value("SELECT count(*) FROM Pictures WHERE Cd <> 'Blank'"), 0);
    // With no page on show each panel is quite empty, unlike the single space that Cords holds for
    // a picture without a source file.
    for (const char* key : {"Cords", "Files", "Others", "Records", "WriteUp"})
        EXPECT_EQ(panel(key), "") << key;
    EXPECT_EQ(w->windowTitle(), "The 'Holiday' Album");
}

}  // namespace
