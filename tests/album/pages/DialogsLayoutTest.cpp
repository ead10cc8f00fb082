// The album window's dialogs as the user opens them, at their default size with the longest date
// format: no text is cut, no control sticks out, and each can be completed from the keyboard.

#include <functional>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "AlbumWindowFixture.h"
#include "core/moduleConstants.h"
#include "support/Modal.h"
#include "support/WindowChecks.h"

namespace {

struct AlbumDialogRow {
    const char* name;
    std::function<void(Frm_Pictures_Tif*)> open;
};

class AlbumDialogs : public AlbumWindowTest, public ::testing::WithParamInterface<AlbumDialogRow> {
public:
    using AlbumWindowTest::clickPicture;

protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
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
    bool opened = false;
    QStringList layout, keyboard;
    onNextModal(
        [&](QWidget* dialog) {
            opened = true;
            dialog->activateWindow();
            if (QTest::qWaitForWindowActive(dialog)) {
                layout = windowchecks::layoutFaults(dialog);
                keyboard = windowchecks::keyboardFaults(dialog, false);
            } else {
                keyboard << "the window never became active";
            }
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        },
        30000);
    GetParam().open(w);
    QTRY_VERIFY_WITH_TIMEOUT(opened, 30000);
    EXPECT_EQ(layout, QStringList());
    EXPECT_EQ(keyboard, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    AlbumWindow, AlbumDialogs,
    ::testing::Values(AlbumDialogRow{"StartZoom", [](Frm_Pictures_Tif* w) { menuItem(w, "mnuStartZoom")->trigger(); }},
                      AlbumDialogRow{"CustomZoom", [](Frm_Pictures_Tif* w) { menuItem(w, "mnuCustom")->trigger(); }},
                      AlbumDialogRow{"ThumbnailSize",
                                     [](Frm_Pictures_Tif* w) { menuItem(w, "mnuThumbSize")->trigger(); }},
                      AlbumDialogRow{"BigPicture",
                                     [](Frm_Pictures_Tif* w) { AlbumDialogs::clickPicture(w, "Expand"); }}),
    [](const ::testing::TestParamInfo<AlbumDialogRow>& info) { return std::string(info.param.name); });
