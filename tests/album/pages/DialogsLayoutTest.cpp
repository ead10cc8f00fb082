// The album window's dialogs as the user opens them, at their default size with the longest date
// format: no text is cut, no control sticks out, and each can be completed from the keyboard.

#include <functional>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "AlbumWindowFixture.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/frm_Dlg_EmailAddress.h"
#include "core/moduleConstants.h"
#include "mainwin/CommonDialog.h"
#include "support/Modal.h"
#include "support/SaneTestBackend.h"
#include "support/WindowChecks.h"

namespace {

// Declared ahead because the row's opener takes the fixture as an argument, while the fixture's
// base needs the complete row type as its parameter.
class AlbumDialogs;

struct AlbumDialogRow {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // among the rows and use only letters and digits.
    const char* name;
    const char* dialog;  // its object name, or its class where it has none
    // Runs once the handler for the next modal dialog is in place. It gets the fixture so that a
    // row can reach the album database and make files.
    std::function<void(AlbumDialogs&, Frm_Pictures_Tif*)> open;
    // For a dialog opened from another: opens it from the first one, which is then closed.
    std::function<void(QWidget*)> inner = {};
};

// The row lambdas are not members of the fixture, so the helpers they call are brought into its
// public part here.
class AlbumDialogs : public AlbumWindowTest, public ::testing::WithParamInterface<AlbumDialogRow> {
public:
    using AlbumWindowTest::album;
    using AlbumWindowTest::clickPage;
    using AlbumWindowTest::clickPicture;
    using AlbumWindowTest::makeTiff;

    // The first picture of the page keeps the file it was inserted from.
    void storeOriginal(Frm_Pictures_Tif* w)
    {
        // The row goes straight into the database after the window has read the page, so the
        // page's details have to be populated again before a dialog can find the source file.
        album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, SourceFile) "
                        "VALUES ('     1', '000001', 1, '/pics/sun.jpg')");
        Populate_pageDetails(w->Page().Details(), album(), "000001");
    }

protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        // Set after the base fixture's own setup and before any window opens. 2026-12-16 is a
        // Wednesday, the longest weekday name, with a two-digit day, so the date comes out about
        // as wide as it can.
        gstrAlbumDate_Format = QStringLiteral("dddd, mmm d yyyy");
        makeAlbum({{"000001", "A walk along the river on a long summer evening", "2026-12-16",
                    "The light over the water", 2}});
    }
};

}  // namespace

TEST_P(AlbumDialogs, ShowEveryTextWholeAndCanBeCompletedFromTheKeyboard)
{
    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    // Tells a dialog that never opened from one without faults: in both cases the two fault lists
    // stay empty.
    bool opened = false;
    QString openedName;
    QStringList layout, keyboard;
    const auto check =
        [&](QWidget* dialog) {
            opened = true;
            openedName = windowchecks::nameOf(dialog);
            dialog->activateWindow();
            // Keyboard focus only works in an active window. If activation times out, the reason
            // goes into the keyboard list, so the test fails with it instead of passing unchecked.
            if (QTest::qWaitForWindowActive(dialog)) {
                layout = windowchecks::layoutFaults(dialog);
                keyboard = windowchecks::keyboardFaults(dialog, false);
            } else {
                keyboard << "the window never became active";
            }
            // Rejecting ends the dialog's own event loop, so the command that opened it can return
            // to the test.
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        };
    const auto inner = GetParam().inner;
    if (inner) {
        // The handler for the second dialog is set inside the first one's, just before inner()
        // opens it. Set any earlier, it would compete for the outer dialog. The outer one is
        // rejected after the inner one has closed.
        onNextModal(
            [&](QWidget* outer) {
                onNextModal(check, 30000);
                inner(outer);
                if (auto* d = qobject_cast<QDialog*>(outer))
                    d->reject();
            },
            30000);
    } else {
        onNextModal(check, 30000);
    }
    GetParam().open(*this, w);
    // Keeps the event loop running until the check has run, for a dialog that appears only after
    // the opener has returned.
    QTRY_VERIFY_WITH_TIMEOUT(opened, 30000);
    ASSERT_TRUE(opened);
    // Guards against measuring the wrong window, such as a message box that came up in place of
    // the expected dialog.
    EXPECT_EQ(openedName, GetParam().dialog);
    EXPECT_EQ(layout, QStringList());
    EXPECT_EQ(keyboard, QStringList());
}

// The last argument names each test after its row: the first becomes
// AlbumWindow/AlbumDialogs.ShowEveryTextWholeAndCanBeCompletedFromTheKeyboard/StartZoom.
INSTANTIATE_TEST_SUITE_P(
    AlbumWindow, AlbumDialogs,
    ::testing::Values(
        AlbumDialogRow{"StartZoom", "frm_Dlg_StartZoom", [](AlbumDialogs&, Frm_Pictures_Tif* w) { menuItem(w, "mnuStartZoom")->trigger(); }},
        AlbumDialogRow{"CustomZoom", "frm_Dlg", [](AlbumDialogs&, Frm_Pictures_Tif* w) { menuItem(w, "mnuCustom")->trigger(); }},
        AlbumDialogRow{"ThumbnailSize", "frm_Dlg_ThumbSize",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) { menuItem(w, "mnuThumbSize")->trigger(); }},
        AlbumDialogRow{"BigPicture", "frm_Dlg_BigPicture",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) { AlbumDialogs::clickPicture(w, "Expand"); }},
        AlbumDialogRow{"InsertPage", "frm_Dlg_InsertPage",
                       [](AlbumDialogs& t, Frm_Pictures_Tif* w) {
                           // The range dialog needs a file of several pictures, hence a TIFF of
                           // three pages. The answerer holds the path by value and must be set
                           // before OPENFOLD1 asks for a file.
                           const QString three = t.makeTiff(3, QStringLiteral("three.tif"));
                           CommonDialog::setAnswerer(
                               [three](const CommonDialog::Request&) -> std::optional<QString> { return three; });
                           AlbumDialogs::clickPage(w, "PenTip");
                           AlbumDialogs::clickPicture(w, "Add3");
                           AlbumDialogs::clickPicture(w, "OPENFOLD1");
                           // The answerer is global, so it is taken away again before the next row
                           // runs.
                           CommonDialog::setAnswerer({});
                       }},
        AlbumDialogRow{"EmailThisPage", "frm_Dlg_EmailAddress",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) { AlbumDialogs::clickPage(w, "MAIL01B"); }},
        AlbumDialogRow{"AttachPictureOptions", "frm_Dlg_AttachPictureOptions",
                       [](AlbumDialogs& t, Frm_Pictures_Tif* w) {
                           // The original must be on record before the mail dialog opens, as the
                           // inner dialog is reached from there.
                           t.storeOriginal(w);
                           AlbumDialogs::clickPage(w, "MAIL01B");
                       },
                       [](QWidget* mail) {
                           QTest::mouseClick(qobject_cast<frm_Dlg_EmailAddress*>(mail)->CmdPicSelect,
                                             Qt::LeftButton);
                       }},
        AlbumDialogRow{"SavePictureOptions", "frm_Dlg_SavePictureOptions",
                       [](AlbumDialogs& t, Frm_Pictures_Tif* w) {
                           t.storeOriginal(w);
                           menuItem(w, "mnuSavePictureOrignal")->trigger();
                       }},
        AlbumDialogRow{"MarkProperties", "imaging::MarkAttributesDialog",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) {
                           AlbumDialogs::clickPage(w, "PenTip");
                           menuItem(w, "mnuProperties")->trigger();
                       }},
        AlbumDialogRow{"RubberStamp", "imaging::RubberStampDialog",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) {
                           AlbumDialogs::clickPage(w, "PenTip");
                           menuItem(w, "mnuStamp")->trigger();
                       }},
        AlbumDialogRow{"SelectScanner", "SelectScanner",
                       [](AlbumDialogs&, Frm_Pictures_Tif* w) {
                           // Lives for the length of the lambda, so the scanner dialog has its
                           // test backend for as long as trigger() runs.
                           SaneTestBackend backend;
                           menuItem(w, "mnuSelectScanner")->trigger();
                       }}),
    [](const ::testing::TestParamInfo<AlbumDialogRow>& info) { return std::string(info.param.name); });
