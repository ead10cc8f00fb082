/*
 * Opens, activates and closes the album window and checks what is left in the main window, the
 * database, the temp folder and the globals. A test builds an album, changes stored properties or
 * plants files where needed, then shows the window through openWindow or Show_Album_Window.
 * Properties have to be stored and loaded into the settings before that, since the menus are
 * ticked from them. Closing goes through mnuExit_Click and then processEvents, so that queued
 * events are handled before the results are read. Two parameterised suites repeat one course with
 * a failing step or a planted path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "AlbumWindowFixture.h"
#include "album/pages/ButtonBlock.h"
#include "platform/imaging/ImageEditView.h"

TEST_F(AlbumWindowTest, OpensTheAlbumInBrowseModeWithItsFirstPage)
{
    makeAlbum({{"000001", "Beach", "2024-07-01", "Sand", 2}, {"000002", "Hills", "", "", 1}});
    // The manager is put up first, so that its absence after the opening means something.
    main().AlbumManager();
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_TRUE(w->windowTitle().startsWith("The 'Holiday' Album"));
    EXPECT_FALSE(main().Toolbar1()->isVisible());
    EXPECT_EQ(main().LoadedAlbumManager(), nullptr);
    EXPECT_TRUE(QDir(gstrTempFolder).exists());
    EXPECT_EQ(w->Page().Key(), "000001");
    EXPECT_EQ(w->Txt_Title()->text(), "Beach");
    // PageCount counts the pictures of the album page on show, here 2; the Records panel counts
    // album pages, here the first of 2.
    EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), 2);
    EXPECT_EQ(main().PanelText("Records"), "Page: 1/2 ");
    // The window's own menus take the bar while it is active.
    EXPECT_EQ(main().menuBar()->actions().first()->text(), "&File");
}

TEST_F(AlbumWindowTest, AnAlbumWithoutPagesOpensEmptyAndSilent)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_TRUE(w->Txt_Title()->text().isEmpty());
    EXPECT_TRUE(w->Controls().ImgEdit1->Image().isEmpty());
    // An album without pages is an ordinary state and not an error, so the user must not be asked
    // or told anything.
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(AlbumWindowTest, ClosingFreesTheAlbumAndShowsTheManagerAgain)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // A file the window did not make itself: closing has to remove the folder whatever it holds.
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(gstrTempFolder + "/stray.txt").open(QIODevice::WriteOnly);

    w->mnuExit_Click();
    QCoreApplication::processEvents();

    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(albumHeld());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(QDir(gstrTempFolder).exists());
    // isVisibleTo asks whether the toolbar would show if the main window did, so the answer does
    // not depend on the main window being on screen.
    EXPECT_TRUE(main().Toolbar1()->isVisibleTo(&main()));
    EXPECT_NE(main().LoadedAlbumManager(), nullptr);
    // The album file can be opened again at once.
    EXPECT_NO_THROW(dao::DefaultWorkspace().OpenDatabase(temp.path("Holiday.mdb"), true, false, Password).Close());
}

TEST_F(AlbumWindowTest, TheToolbarsShowTheirButtonsInOrderWithTheirTips)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // What the user sees of the page toolbar, in order: "|" a separator.
    QStringList seen;
    // Hidden buttons are passed over, which is why Erase03 is checked by itself below.
    for (QAction* a : w->Controls().Toolbar1->actions())
        if (a->isSeparator())
            seen << "|";
        else if (a->isVisible())
            seen << a->objectName();
    QStringList expected = kPageKeys;
    // The later place goes first: the insertion at 5 then pushes this separator to index 21,
    // leaving 5 buttons before the first separator and 15 between the two.
    expected.insert(20, "|");
    expected.insert(5, "|");
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(w->Toolbars().Page_Button("Erase03")->isVisible());
    EXPECT_EQ(w->Toolbars().Page_Button("Close1")->toolTip(), "Close the 'Holiday' album!");
    EXPECT_EQ(w->Toolbars().Page_Button("SECUR02B")->toolTip(), "Set security options for 'Holiday'");
    QStringList pictureSeen;
    // Hidden buttons would be counted here, unlike above. The 29 entries are 23 buttons and 6
    // separators, in agreement with the counts checked below.
    for (QAction* a : w->Controls().Toolbar2->actions())
        pictureSeen << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(pictureSeen.size(), 29);
    EXPECT_EQ(pictureSeen.count("|"), 6);
    // The widths the layout sizes the panes by.
    EXPECT_EQ(w->Toolbars().Counts().mintPageButtonCount, 24);
    EXPECT_EQ(w->Toolbars().Counts().mintPageSeparatorCount, 2);
    EXPECT_EQ(w->Toolbars().Counts().mintPictureButtonCount, 23);
    EXPECT_EQ(w->Toolbars().Counts().mintPictureSeparatorCount, 6);
    EXPECT_EQ(w->Controls().cboZoom->count(), 6);
    // Every button shows the image of its key.
    const ImageList& images = main().ImageList_Toolbar();
    // QPixmap has no comparison by content, so both sides are turned into QImage, which has one.
    for (QAction* a : w->Controls().Toolbar2->actions())
        if (!a->isSeparator())
            EXPECT_EQ(a->icon().pixmap(16, 16).toImage(), images.Picture(a->objectName()).toImage())
                << a->objectName().toStdString();
    // On the attachment buttons the key and the image name differ: WriteUpAttach takes Attach1,
    // and WriteUpAddName takes the image currently named in mstrAttachAddImage.
    EXPECT_EQ(w->Toolbars().Page_Button("WriteUpAttach")->icon().pixmap(16, 16).toImage(), images.Picture("Attach1").toImage());
    EXPECT_EQ(w->Toolbars().Page_Button("WriteUpAddName")->icon().pixmap(16, 16).toImage(),
              images.Picture(w->Toolbars().Attachment_Images().mstrAttachAddImage).toImage());
}

// The parameter is the name of the step that is made to fail.
class FailedCloseStep : public AlbumWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedCloseStep, ClosingStillFreesTheAlbum)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Set once the window is open, so that the failure strikes during the close and not the
    // opening.
    failStep = GetParam();

    w->mnuExit_Click();
    QCoreApplication::processEvents();

    // The outcome has to match that of an undisturbed close: one failing step may not keep the
    // rest from being done. The temp folder must be gone even when ClearTempFolder is the step
    // that fails.
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(albumHeld());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_FALSE(QDir(gstrTempFolder).exists());
    EXPECT_TRUE(main().Toolbar1()->isVisibleTo(&main()));
    EXPECT_NE(main().LoadedAlbumManager(), nullptr);
    // The first flag asks for exclusive use, as in DAO, so a connection left open after the
    // failing step can show here.
    EXPECT_NO_THROW(dao::DefaultWorkspace().OpenDatabase(temp.path("Holiday.mdb"), true, false, Password).Close());
}

// Without a name generator the cases are numbered by position: the one ending in /0 is
// ReleaseImages and the one ending in /4 is ClosePages. A new step is best added at the end to
// keep those numbers.
INSTANTIATE_TEST_SUITE_P(Steps, FailedCloseStep,
                         ::testing::Values("ReleaseImages", "ClearTempFolder", "DirPath", "EndTransaction", "ClosePages"));

TEST_F(AlbumWindowTest, AFailedLoadReportsAndFreesTheAlbum)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    failStep = "Arrange";

    // The call returns true although loading fails: the failure shows in the message and in the
    // window being gone afterwards.
    EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
    // Two rounds, because events posted while the first is being handled may be left for the
    // second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // An ASSERT, since the lines after it read the first message and would run past the end of an
    // empty list.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt, "Error: Couldn't Load Album!!");
    EXPECT_EQ(messages.asked[0].caption, "LOADING ALBUM");
    EXPECT_EQ(messages.asked[0].buttonOption, 16);
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_FALSE(albumHeld());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
    EXPECT_TRUE(main().Toolbar1()->isVisibleTo(&main()));
    EXPECT_NE(main().LoadedAlbumManager(), nullptr);
}

TEST_F(AlbumWindowTest, ActivationReshowsThePageOnlyWhileBrowsing)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // Text written over the title reveals whether the page is shown again: while browsing,
    // activation puts Beach back.
    w->Txt_Title()->setText("scribble");
    w->childActivated();
    EXPECT_EQ(w->Txt_Title()->text(), "Beach");

    // A modal dialog closing over an add does not end the add.
    clickPage(w, "Add3");
    w->Txt_Title()->setText("New page");
    w->childActivated();
    // Mode 0 is adding a page. Showing the stored page again here would wipe out what has been
    // typed.
    EXPECT_EQ(gintDB_Mode, 0);
    EXPECT_EQ(w->Txt_Title()->text(), "New page");
    // ThumsUp still being enabled means that the buttons, too, stayed in their adding state.
    EXPECT_TRUE(w->Toolbars().Page_Button("ThumsUp")->isEnabled());
    clickPage(w, "ThumsDn");
}

TEST_F(AlbumWindowTest, MenusAreTickedFromTheAlbumsSettings)
{
    makeAlbum({});
    Set_Application_Property("Layout", 0, album());
    // The truth values appear as false, FALSE, False and TRUE, so reading them must not depend on
    // upper or lower case.
    Set_Application_Property("Show_Page", "false", album());
    Set_Application_Property("Show_Thumb", "FALSE", album());
    Set_Application_Property("Show_Details", "TRUE", album());
    Set_Application_Property("Print_Format", 3, album());
    Set_Application_Property("Order_By", 2, album());
    Set_Application_Property("Date_Format", "dd/mm/yyyy", album());
    Set_Application_Property("Print_Annotation", "False", album());
    // Has to come after the writes and before the window opens; otherwise the window would be set
    // up from the values loaded earlier.
    ASSERT_TRUE(Load_Album_Properties(album(), settings));
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    // The stored 0 is neither layout 1 nor layout 2 and comes out of loading as 2.
    EXPECT_EQ(w->Session().Settings().layout, 2);
    QStringList ticked;
    // The whole list is compared, so a tick too many fails just as a missing one does. With page
    // and thumbnails both off, none of the three view items is ticked, and a Print_Format of 3
    // ticks none of the three print items.
    for (const char* item : {"mnuPageLayout1", "mnuPageLayout2", "mnuOnePage", "mnuThumbnail", "mnuPageThumbnail",
                             "mnuDetails", "mnuPrintPixel", "mnuPrintInch", "mnuPrintFit", "mnuOrderBYCd",
                             "mnuOrderByName", "mnuOrderByDate"})
        if (menuItem(w, item)->isChecked())
            ticked << item;
    EXPECT_EQ(ticked, QStringList({"mnuDetails", "mnuOrderByDate"}));
    EXPECT_TRUE(w->Shows_Details());
    EXPECT_FALSE(w->Actions().mnuPrintWithAnno->isChecked());
    EXPECT_FALSE(w->Controls().ImgAdmin1->PrintAnnotations());
    QStringList formats;
    // Collects every ticked format, so a second tick beside the stored one would fail the check.
    for (QAction* a : w->Actions().mnuDateFormat->menu()->actions())
        if (a->isChecked())
            formats << a->text();
    EXPECT_EQ(formats, QStringList({"dd/mm/yyyy"}));
}

TEST_F(AlbumWindowTest, ASecondAlbumOpensWithItsOwnNameAndSettings)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    w->mnuExit_Click();
    QCoreApplication::processEvents();

    // Made after the first window has gone. A name or tooltip kept over from Holiday would show in
    // the checks below.
    makeAlbum({}, true, "Work");
    // The value 1 selects text attachments: mnuWriteText is ticked and the add button speaks of
    // Notepad.
    Set_Application_Property("Write_Up_Format", 1, album());
    ASSERT_TRUE(Load_Album_Properties(album(), settings));
    w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().startsWith("The 'Work' Album"));
    EXPECT_EQ(w->Toolbars().Page_Button("Close1")->toolTip(), "Close the 'Work' album!");
    EXPECT_TRUE(w->Actions().mnuWriteText->isChecked());
    EXPECT_EQ(w->Toolbars().Page_Button("WriteUpAddName")->toolTip(), "Create a new 'Notepad' attachment for this page");
}

TEST_F(AlbumWindowTest, AttachmentButtonsShowThePagesAttachment)
{
    makeAlbum({{"000001", "Beach", "", "", 1}, {"000002", "Hills", "", "", 1}});
    // Only page 000001 gets a row, put in before the window opens so that the first page shown
    // finds it. DocType 0 is shown as Word, and a single zero byte is document enough, since
    // nothing here opens it.
    album().Execute("INSERT INTO WriteUp (Picture_cd, DocType, SourceFile, writeUp) VALUES ('000001', 0, 'a.doc', X'00')");
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);

    EXPECT_TRUE(w->Page().Has_WriteUp());
    EXPECT_TRUE(w->Toolbars().Page_Button("WriteUpEditName")->isEnabled());
    EXPECT_TRUE(w->Toolbars().Page_Button("WriteUpExtractName")->isEnabled());
    // Deleting is left to edit mode: the button is off while browsing and on after PenTip below.
    EXPECT_FALSE(w->Toolbars().Page_Button("WriteUpDeleteName")->isEnabled());
    EXPECT_EQ(w->Toolbars().Page_Button("WriteUpEditName")->toolTip(), "View/Edit the 'Word' attachment for this page");
    EXPECT_EQ(w->Toolbars().Attachment_Images().mstrAttachExtractImage, "Attach_Extract_Word1");

    clickPage(w, "PenTip");
    // Next7 is not in this list, so the edit has to be ended before the test can turn the page.
    EXPECT_EQ(pageOn(w), QStringList({"OPENFOLD1", "WriteUpExtractName", "WriteUpEditName", "WriteUpDeleteName",
                                      "ThumsUp", "ThumsDn"}));
    clickPage(w, "ThumsDn");

    clickPage(w, "Next7");
    EXPECT_FALSE(w->Page().Has_WriteUp());
    EXPECT_FALSE(w->Toolbars().Page_Button("WriteUpEditName")->isEnabled());
    // The extract button keeps the image of the last page that had an attachment.
    EXPECT_EQ(w->Toolbars().Attachment_Images().mstrAttachExtractImage, "Attach_Extract_Word1");
}

TEST_F(AlbumWindowTest, TheWindowStaysMaximisedWithoutAMinimiseButton)
{
    makeAlbum({});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // The MDI area wraps the window in a QMdiSubWindow, and that wrapper carries the maximised
    // state and the title bar buttons.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // Does what a user's restore command would do. The window must go back to maximised by itself,
    // and events are run first in case that is queued.
    sub->showNormal();
    QCoreApplication::processEvents();

    EXPECT_TRUE(sub->isMaximized());
}

// What may stand at the temp folder's path when an album opens: never used, never emptied; the
// album opens with a new private folder of its own beside it.
struct PlantedTempFolder {
    // Picks the branch that plants something and also becomes the name of the case, so it may hold
    // only letters, digits and underscores. A value other than foreign, link or fifo plants an
    // ordinary file.
    const char* what;
    // Set for the case that hands a folder to another user; without root that case is skipped, not
    // failed.
    bool needsRoot;
};

class PlantedTemp : public AlbumWindowTest, public ::testing::WithParamInterface<PlantedTempFolder> {};

TEST_P(PlantedTemp, TheAlbumOpensWithAFolderOfItsOwnAndNothingThereIsTouched)
{
    const QString what = GetParam().what;
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    makeAlbum({{"000001", "Beach", "", "", 1}});
    const QString other = temp.path("other");
    QDir().mkdir(other);
    // Five empty files whose survival is counted at the end.
    for (int i = 1; i <= 5; ++i)
        QFile(other + QStringLiteral("/kept%1.tif").arg(i)).open(QIODevice::WriteOnly);
    if (what == "foreign") {
        // The folder itself moves to the temp path with its five files, and is then given to a
        // user id 1000 above the one running the test.
        QDir().rename(other, gstrTempFolder);
        ASSERT_EQ(::chown(QFile::encodeName(gstrTempFolder).constData(), ::geteuid() + 1000, ::getegid()), 0);
    } else if (what == "link") {
        // Here the folder stays where it is and is reached through the link, so emptying the temp
        // path would empty it.
        ASSERT_TRUE(QFile::link(other, gstrTempFolder));
    } else if (what == "fifo") {
        // An ordinary open of a pipe waits for the other end, so a program that opened this path
        // would hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(gstrTempFolder).constData(), 0600), 0);
    } else {
        QFile plain(gstrTempFolder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("plain");
    }
    // Sums up what stands at the path, for comparison before and after. isSymLink looks at the
    // path itself, while isDir and size follow a link. The ordinary file gives: no link, no
    // folder, 5 bytes. A new QFileInfo is made at each call, so no cached answer is used.
    const auto standing = [&] {
        const QFileInfo there(gstrTempFolder);
        return QStringLiteral("%1 %2 %3").arg(there.isSymLink()).arg(there.isDir()).arg(there.size());
    };
    const QString before = standing();

    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages.asked.empty()) << messages.prompts().join("|").toStdString();
    const QString folder = w->Page().Temp_Dir();
    EXPECT_TRUE(folder.startsWith(gstrTempFolder + "-")) << folder.toStdString();
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's separate bits for the
    // current user. What remains must be the owner's three alone, which is mode 0700.
    EXPECT_EQ(QFileInfo(folder).permissions() & QFile::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(w->Controls().ImgEdit1->PageCount(), 1);
    EXPECT_TRUE(w->Controls().ImgEdit1->Image().startsWith(folder + "/"));

    w->mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    // The window's own folder goes at closing, while what was planted at the temp path stays.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(standing(), before);
    // Only these two cases have a folder behind the path. The count shows that its files are still
    // there, which the summary above cannot.
    if (what == "link" || what == "foreign")
        EXPECT_EQ(QDir(gstrTempFolder).entryList(QDir::Files).size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Paths, PlantedTemp,
                         ::testing::Values(PlantedTempFolder{"link", false}, PlantedTempFolder{"foreign", true},
                                           PlantedTempFolder{"fifo", false}, PlantedTempFolder{"file", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// With no folder to be had (the folder above is missing), the album is not opened: the message
// names the path and what to do, before any of the window is built.
TEST_F(AlbumWindowTest, WithoutATempFolderTheMessageNamesThePathAndNoWindowIsBuilt)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    // The manager is put up first, so that it can be seen to stay when the opening is refused.
    main().AlbumManager();
    gstrTempFolder = temp.path("missing/VorliqueTemp");

    // False here, whereas a load that fails later still returns true: this refusal comes before
    // any window exists.
    EXPECT_FALSE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));

    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].prompt,
              "The album cannot be opened: its working folder cannot be made.\n\n" + gstrTempFolder +
                  "\n\nSomething that is not this program's folder stands there, or the folder above it cannot be "
                  "written to. Move it away or allow writing in the folder above, then open the album again.");
    EXPECT_EQ(messages.asked[0].caption, "LOADING ALBUM");
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_NE(main().LoadedAlbumManager(), nullptr);
    EXPECT_FALSE(albumHeld());
    EXPECT_TRUE(gstrAlbumName.isEmpty());
}

TEST_F(AlbumWindowTest, ClosingRemovesALinkInTheTempFolderButNotItsTarget)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Both link targets lie outside the temp folder and must outlive it.
    const QString other = temp.path("other");
    QDir().mkdir(other);
    QFile(other + "/kept.tif").open(QIODevice::WriteOnly);
    QFile(temp.path("kept.txt")).open(QIODevice::WriteOnly);
    // One link leads to a folder and one to a file, because removal can go wrong in two ways: by
    // walking into the first or by deleting what the second points at.
    QFile::link(other, gstrTempFolder + "/folder-link");
    QFile::link(temp.path("kept.txt"), gstrTempFolder + "/file-link.txt");
    // Files the window made while showing the page are the owner's alone.
    const QFileInfoList made = QDir(gstrTempFolder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    // With no files the loop below would check nothing. Links are left out of the list, as their
    // permissions would be read from the target.
    EXPECT_FALSE(made.isEmpty());
    // Masked as in the planted folder test, what remains must be read and write for the owner,
    // which is mode 0600.
    for (const QFileInfo& file : made)
        EXPECT_EQ(file.permissions() & QFile::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner)
            << file.fileName().toStdString();

    w->mnuExit_Click();
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFileInfo::exists(gstrTempFolder));
    EXPECT_TRUE(QFileInfo::exists(other + "/kept.tif"));
    EXPECT_TRUE(QFileInfo::exists(temp.path("kept.txt")));
}
