#pragma once

// TIFF and picture fixtures built inside the tests with libtiff and Qt: pages told apart by colour.

#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace fixtures {

struct FixturePage {
    QColor color = Qt::red;
    QSize size{64, 48};
    int compression = 1;      // TIFF compression code
    int photometric = 2;      // TIFF photometric code
    int bitsPerSample = 8;
    bool tiled = false;
    int rowsPerStrip = 16;
    double dpi = 150;
    QByteArray marks;         // raw bytes for the private marks tag
    int orientation = 1;
};

// Writes the pages with libtiff's own encoders. Bilevel pages are white with a black band
// whose height is the colour's red value / 8 + 1, so they too can be told apart.
void writeTiff(const QString& path, const std::vector<FixturePage>& pages);

// Makes the one strip of page `directory` (from 0) point past the end of the file.
void pointStripPastEnd(const QString& path, int directory);

// A solid picture with a dark corner square (so orientation shows).
QImage solid(const QColor& color, QSize size = {64, 48});

// A picture whose neighbouring pixels all differ (a pattern with fine detail in every channel).
QImage detailed(QSize size);

// A picture that does not compress: every pixel drawn at random from `seed`.
QImage noise(QSize size, quint32 seed);
// A page TIFF of JPEG pages that hold the streams as they are, one strip each.
void writeJpegPages(const QString& path, const std::vector<QByteArray>& streams);

// Encodes with libjpeg: quality, progressive or baseline.
QByteArray jpegBytes(const QImage& image, int quality = 90, bool progressive = false);
// A JPEG of four ink components: CMYK, or YCCK when `ycck`. With `adobe` the inks are stored
// inverted under an Adobe marker, as print programs write them; without it, as plain ink values.
QByteArray inkJpegBytes(const QImage& image, bool ycck, bool adobe = true);
// A GIF of one colour, written by hand (Qt writes no GIF).
QByteArray gifBytes(const QColor& color, QSize size);
// Puts an EXIF block with the given orientation after the JPEG's SOI marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The colour at the centre of a picture.
QColor centre(const QImage& image);
// True when the two colours differ by at most `tolerance` in each channel.
bool near(const QColor& a, const QColor& b, int tolerance = 12);

}  // namespace fixtures
