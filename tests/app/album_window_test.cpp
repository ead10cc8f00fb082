#include <QFile>

#include "album/pages/Frm_Pictures_Tif.h"
#include "app/Startup.h"
#include "mainwin/MainWindowFixture.h"

// The running program's road: the album manager opens an album and the album window shows it;
// closing the window brings the manager back.
TEST_F(MainWindowTest, OpeningAnAlbumFromTheManagerShowsTheAlbumWindow)
{
    makeAlbum("Trip");
    start();
    startup::Connect_Windows(*mdi, AlbumWindowOptions{0});  // the start step at once
    QFile icons(QStringLiteral(VQ_SOURCE_DIR "/data/icons/icons.tsv"));
    ASSERT_TRUE(icons.open(QIODevice::ReadOnly));
    while (!icons.atEnd()) {
        const QString key = QString::fromUtf8(icons.readLine()).split('\t').value(1).trimmed();
        if (!key.isEmpty() && !mdi->ImageList_Toolbar().Contains(key)) {
            QPixmap p(16, 16);
            p.fill(Qt::darkYellow);
            mdi->ImageList_Toolbar().Add(key, p);
        }
    }
    gstrTempFolder = temp.path("prog/VorliqueTemp");
    ScriptedMessages answers;
    answers.then(1);  // "Open 'Trip' ?"

    click("PTrip");
    manager()->Action(13);

    Frm_Pictures_Tif* w = Frm_Pictures_Tif::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->Pages().Is_Open(); }, 120000));
    QCoreApplication::processEvents();
    EXPECT_EQ(gintDB_Mode, 4);
    EXPECT_EQ(manager(), nullptr);
    EXPECT_EQ(w->windowTitle(), "The 'Trip' Album");
    EXPECT_EQ(answers.prompts(), QStringList({"Open 'Trip' ?"}));

    w->mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frm_Pictures_Tif::instance(), nullptr);
    EXPECT_NE(manager(), nullptr);
    EXPECT_FALSE(albumHeld("Trip"));
}
