// A photo turned in the album window and saved with the page keeps its JPEG data: the turn is
// stored in the page's Orientation tag where the blocks cannot move exactly.

#include <QImageWriter>

#include "AlbumWindowFixture.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PageOperations.h"
#include "platform/imaging/PictureFile.h"

namespace {

class TurnSaveTest : public AlbumWindowTest {
protected:
    QString storedPage()
    {
        const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
        const QString path = temp.path("stored.tif");
        EXPECT_TRUE(Write_Field_To_File(album(), "Pictures", "Picture_Tiff", rowid, path));
        return path;
    }
};

}  // namespace

TEST_F(TurnSaveTest, ATurnedPhotoIsSavedWithItsDataAsStoredAndShownTurned)
{
    makeAlbum({{"000001", "Beach", "", "", 1}});
    // A phone's photo: 4:2:0 and a side that is not a whole number of blocks.
    QImage picture(100, 75, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 8 && y < 8 ? qRgb(0, 0, 0) : qRgb(x * 2, y * 3, (x * y) % 200 + 40));
    QImageWriter jpeg(temp.path("photo.jpg"), "jpeg");
    ASSERT_TRUE(jpeg.write(picture));
    imaging::appendPages(temp.path("photo.tif"), temp.path("photo.jpg"), 1, 1);
    const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
    Read_File_To_Field(album(), "Pictures", "Picture_Tiff", rowid, temp.path("photo.tif"));
    const QString before = storedPage();
    const QList<QByteArray> data = imaging::TiffDocument(before).rawData(1);
    const QImage first = imaging::TiffDocument(before).readPage(1);

    Frm_Pictures_Tif* w = openWindow();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    clickPicture(w, "RotateRight");
    w->Run_Menu_Command(w->Actions().mnuFlip);
    EXPECT_EQ(w->Controls().ImgEdit1->ImageWidth(), 75);
    clickPage(w, "ThumsUp");
    EXPECT_EQ(main().PanelText("Comments"), "Saved");

    const imaging::PictureTurn turn = imaging::PictureTurn::right().then(imaging::PictureTurn::flip());
    const imaging::TiffDocument saved(storedPage());
    EXPECT_EQ(saved.rawData(1), data);
    EXPECT_EQ(saved.pageInfo(1).orientation, turn.orientation());
    EXPECT_EQ(saved.readPage(1), turn.applied(first));
    EXPECT_TRUE(w->Controls().ImgEdit1->LastSaveWasLossless());
}
