#pragma once

// `Draw_Logo`: places a window's logo strip surface, gives it its font and paints the strip
// with cLogo. Arguments equal to -1 (and the font name "None", exactly) take the logo
// defaults `gintLogo...`, `gstrLogoFontName`, `gvarLogo...Color`. Places and sizes are in twips;
// the default place is the top left corner of the surface's parent, the default height all of it.
// Reports nothing; a failure stops the drawing where it happened.

#include <QString>

class PictureBox;
class QWidget;

void Draw_Logo(QWidget* frm, const QString& strCaption, PictureBox* picLogo, int intTop = -1,
               int intLeft = -1, int intHeight = -1, int intWidth = -1, int intFontSize = -1,
               const QString& strFontName = QStringLiteral("None"), qint32 lngStartColor = -1,
               qint32 lngEndColor = -1);

// A logo strip surface as the windows carry it: named "picLogo", text in the window-background
// system colour, "Arial" 12 bold.
PictureBox* New_Logo_Surface(QWidget* parent);
