/*
 * Sets up a picture surface and hands it to a short-lived cLogo to be painted. Draw_Logo settles
 * the place and size and moves the surface, then sets the font, and draws last; New_Logo_Surface
 * makes a surface that already has a name, text colour and font of its own. An exception on the
 * way goes to Log_Failure, not to the caller.
 */
#include "core/DrawLogo.h"

#include <QWidget>

#include "core/LogFailure.h"
#include "core/moduleConstants.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/cLogo.h"

void Draw_Logo(QWidget* frm, const QString& strCaption, PictureBox* picLogo, int intTop, int intLeft,
               int intHeight, int intWidth, int intFontSize, const QString& strFontName,
               qint32 lngStartColor, qint32 lngEndColor)
{
    try {
        if (!picLogo)
            return;
        // The window's scale is the area the surface is placed in.
        const QWidget* area = picLogo->parentWidget() ? picLogo->parentWidget() : frm;
        // In twips like the arguments, so that default and given heights share the conversion back
        // to pixels below.
        const int scaleHeight = area ? ui::pixelsToTwipsY(area->height()) : 0;

        // A real offset of -1 twip cannot be asked for: it reads as 0, while -2 is taken as given.
        const int top = intTop == -1 ? 0 : intTop;
        const int left = intLeft == -1 ? 0 : intLeft;
        const int height = intHeight == -1 ? scaleHeight : intHeight;
        const int width = intWidth == -1 ? gintLogoWidth : intWidth;
        picLogo->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                             ui::twipsToPixelsY(height));

        QFont font = picLogo->font();
        font.setPointSize(intFontSize == -1 ? gintLogoFontSize : intFontSize);
        font.setFamily(strFontName == QLatin1String("None") ? gstrLogoFontName : strFontName);
        picLogo->setFont(font);

        cLogo logo;
        logo.setCaption(strCaption);
        logo.setStartColor(lngStartColor == -1 ? gvarLogoStartColor : lngStartColor);
        logo.setEndColor(lngEndColor == -1 ? gvarLogoEndColor : lngEndColor);
        logo.setDrawingObject(picLogo);
        logo.Draw();
    } catch (...) {
        Log_Failure("Draw_Logo", std::current_exception());
    }
}

PictureBox* New_Logo_Surface(QWidget* parent)
{
    auto* surface = new PictureBox(parent);
    surface->setObjectName(QStringLiteral("picLogo"));
    surface->SetForeColor(olecolor::toQColor(olecolor::WindowBackground));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    surface->setFont(font);
    return surface;
}
