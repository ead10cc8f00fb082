#pragma once

// Filling the shared image list at start-up from the main database's table `icons` (`cd` a
// whole number as text, `Icon` the picture, `Icon_name` its key), while the splash shows a
// progress bar and fades its product-name caption. Any failure (no row, a repeated key, a
// picture that cannot be read) shows "Critical Error !!" and ends the program at once
// through End_Program.

#include <QString>

class ImageList;
class QLabel;
class QProgressBar;

namespace dao {
class Recordset;
}

// The splash's row source: the pictures of the image list, in the table's own order.
inline const QString Icons_Row_Source = QStringLiteral("Select * from icons where val(cd)<2000 ");

// Appends each row's picture, scaled to the list's image size, under its `Icon_name`. The
// progress bar runs from 0 to the row count, updated about ten times, then hides; the
// caption fades towards the inverse of the splash colour `gintSplashRed/Green/Blue`.
void Load_Icons(ImageList& ImgList, dao::Recordset& rsIcons, QProgressBar* ProgressBar1,
                QLabel* lblProductName);

// Every `intInterval`-th row (and only while the count is within the bar): the bar shows the
// count and the caption takes the inverse of the splash colour scaled by count / maximum.
void Show_Load_Progress(QProgressBar* ProgressBar1, short intCount, short intInterval, QLabel* lblProductName);

// The update interval for `rows` rows: a tenth, halves to even, at least 1.
short Load_Progress_Interval(int rows);
