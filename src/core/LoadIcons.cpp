/*
 * Fills the image list row by row while the splash shows how far it is. Load_Icons takes the bar's
 * range from the row count, derives the update interval from that range and then, for each row,
 * updates the display before it adds the picture. A failure in any of these steps lands in one
 * handler that ends the program.
 */
#include "core/LoadIcons.h"

#include <cmath>
#include <stdexcept>

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>

#include "core/Colors.h"
#include "core/EndProgram.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/OleColor.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
short roundEven(double value)
{
    return short(std::nearbyint(value));
}

QPixmap pictureOf(const QVariant& field, const QString& key, const ImageList& list)
{
    QPixmap picture;
    if (!picture.loadFromData(field.toByteArray()))
        throw std::runtime_error("The picture of \"" + key.toStdString() + "\" cannot be read");
    const QSize size(list.ImageWidth, list.ImageHeight);
    // A list size with a zero side leaves the picture at its own size; otherwise it is stretched
    // to fit, without keeping its proportions.
    if (picture.size() != size && !size.isEmpty())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

}  // namespace

short Load_Progress_Interval(int rows)
{
    const short interval = roundEven(rows / 10.0);
    // Four rows give 0.4, which rounds to 0; raising that to 1 keeps Show_Load_Progress from
    // dividing by zero.
    return interval < 1 ? 1 : interval;
}

void Show_Load_Progress(QProgressBar* ProgressBar1, short intCount, short intInterval, QLabel* lblProductName)
{
    if ((intCount / intInterval) * intInterval != intCount)
        return;
    if (ProgressBar1->maximum() < intCount)
        return;
    ProgressBar1->setValue(intCount);
    const float f = float(intCount) / float(ProgressBar1->maximum());
    const qint32 colour = Inverse_Color(roundEven(gintSplashRed * f), roundEven(gintSplashGreen * f),
                                        roundEven(gintSplashBlue * f));
    QPalette p = lblProductName->palette();
    p.setColor(QPalette::WindowText, olecolor::toQColor(colour));
    lblProductName->setPalette(p);
}

void Load_Icons(ImageList& ImgList, dao::Recordset& rsIcons, QProgressBar* ProgressBar1, QLabel* lblProductName)
{
    try {
        ui::HourglassGuard hourglass;
        ProgressBar1->setValue(0);
        ProgressBar1->setMinimum(0);
        if (rsIcons.BOF() && rsIcons.EOF())
            throw std::runtime_error("The icon table holds no picture");
        // DAO knows the full row count only once the last row has been visited, so the maximum is
        // read after MoveLast.
        rsIcons.MoveLast();
        ProgressBar1->setMaximum(rsIcons.RecordCount());
        rsIcons.MoveFirst();
        const short interval = Load_Progress_Interval(ProgressBar1->maximum());

        int count = 0;
        while (!rsIcons.EOF()) {
            // The count is handed on as a short, which ends at 32767.
            if (++count > 32767)
                throw std::overflow_error("Too many icons");
            Show_Load_Progress(ProgressBar1, short(count), interval, lblProductName);
            const QString key = rsIcons.Field(QStringLiteral("Icon_name")).toString();
            ImgList.Add(key, pictureOf(rsIcons.Field(QStringLiteral("Icon")), key, ImgList));
            rsIcons.MoveNext();
        }
        ProgressBar1->setVisible(false);
    } catch (...) {
        // The hourglass guard was destroyed on leaving the try block, before this box opens.
        Msg_Box(QStringLiteral("Critical Error !!"), 16, QStringLiteral("LOADING VORLIQUE"), 2, true);
        End_Program(1);
    }
}
