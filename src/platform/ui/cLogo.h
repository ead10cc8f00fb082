#pragma once

// `cLogo`: paints the narrow logo strip of a window into a picture box: a colour gradient from
// StartColor at the bottom to EndColor at the top, with the caption written upward along the
// left edge in the surface's font and fore colour. Shared by the album program and Credex.
// The surface must outlive the instance's last Draw().

#include <QFont>
#include <QPointer>
#include <QString>

#include "platform/ui/PictureBox.h"

class cLogo {
public:
    cLogo();

    void setCaption(const QString& sCaption) { m_caption = sCaption; }
    QString Caption() const { return m_caption; }

    // Stores the surface; draws nothing.
    void setDrawingObject(PictureBox* picThis) { m_surface = picThis; }

    // Colours are classic 32-bit values (plain or system colour), kept as passed in and
    // translated when set; a changed value redraws at once when a surface is set.
    qint32 StartColor() const { return m_startColor; }
    void setStartColor(qint32 oColor);
    qint32 EndColor() const { return m_endColor; }
    void setEndColor(qint32 oColor);

    void Draw();

    // The caption's font: the surface font at its point size on a screen of `dotsPerInchY`, bold
    // or not as the surface has it, antialiased.
    static QFont Get_Log_Font(const QFont& surfaceFont, int dotsPerInchY);

private:
    struct Rgb {
        int red = 0, green = 0, blue = 0;
    };
    static Rgb components(qint32 oColor);

    QString m_caption;
    QPointer<PictureBox> m_surface;
    qint32 m_startColor = 0;
    qint32 m_endColor;
    Rgb m_start;
    Rgb m_end;
};
