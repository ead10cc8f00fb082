// Makes the pictures of the main database's icon table: one 16 x 16 RGBA PNG per image key, named
// after the key, and icons.tsv listing cd, key and where each picture comes from. Pictures come from
// the Adwaita icon theme where one fits the key's use, and are drawn here where none does.
//
// usage: make_icons OUTPUT_FOLDER [ADWAITA_FOLDER]

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextStream>

namespace {

// A table pairs each icon with a function that makes its picture, and nothing is painted until the
// table has been checked for repeated or out-of-range entries. Making a picture either reads a
// theme file and tints, scales or marks it, or paints on a clear canvas through sprite() or
// drawn(). The helpers take and return images by value, so they can be nested freely; the only
// shared state they read is the theme folder, which main() must set before writeAll() runs. Every
// failure is thrown as an exception and ends the run in main(), so no icon is skipped silently.
constexpr int kSize = 16;

// GNOME palette, so drawn and tinted pictures sit well beside the theme's own.
namespace tone {
// Within one hue a higher number is a darker shade, so a fill and its edge can be taken from the
// same family, as thumb() does with green3 and green6.
const QColor blue3("#3584e4"), blue4("#1c71d8"), blue5("#1a5fb4");
const QColor green3("#33d17a"), green4("#2ec27e"), green5("#26a269"), green6("#1d8348");
const QColor yellow2("#f8e45c"), yellow4("#f5c211"), yellow5("#e5a50a"), yellow6("#c88800");
const QColor orange4("#e66100");
const QColor red2("#f66151"), red3("#e01b24"), red4("#c01c28"), red5("#a51d2d"), red6("#7d1a24");
const QColor purple3("#9141ac"), purple4("#813d9c"), purple5("#613583");
const QColor brown2("#b5835a"), brown3("#986a44"), brown4("#865e3c"), brown5("#63452c");
const QColor light2("#f6f5f4"), light3("#deddda"), light4("#c0bfbc"), light5("#9a9996");
const QColor dark2("#5e5c64"), dark3("#3d3846"), dark4("#241f31");
const QColor skin("#f9c99b"), skinDark("#a0653b");
}  // namespace tone

// The default theme root. main() may replace it before any picture is made; themeFile() reads it
// at each lookup.
QString gTheme = "/usr/share/icons/Adwaita";

// Searched in this order by themeFile(), and the first hit wins: a name present in both "actions"
// and "legacy" is taken from "actions". Reordering the list can therefore change a picture.
const char* const kContexts[] = {"actions", "apps",     "categories", "devices", "emblems", "emotes",
                                 "legacy",  "mimetypes", "places",     "status",  "ui"};

// The fill is needed because a QImage made from a size starts with undefined pixels. Premultiplied
// ARGB has the alpha channel that the composition steps rely on.
QImage blank(int size = kSize)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Callers give the size folder and file name but not the context, which is found by trial: "16x16"
// and "printer.png" are tried as 16x16/actions/printer.png, then 16x16/apps/printer.png, and so
// on.
QString themeFile(const QString& sizeFolder, const QString& fileName)
{
    for (const char* context : kContexts) {
        // All four parts go into one arg() call, which substitutes them in a single pass, so a
        // "%1" inside a folder name is not taken for a placeholder.
        const QString path = QStringLiteral("%1/%2/%3/%4").arg(gTheme, sizeFolder, context, fileName);
        if (QFile::exists(path))
            return path;
    }
    // There is no fallback picture: a name that the theme lacks stops the whole run with the
    // folder and file in the message.
    throw std::runtime_error(("not in the theme: " + sizeFolder + "/" + fileName).toStdString());
}

QImage readImage(const QString& path, int size)
{
    QImageReader reader(path);
    // This must be set before read(). An SVG is then rendered directly at the wanted size instead
    // of being scaled from its nominal one. The width and height are forced, so a picture that is
    // not square would be stretched.
    reader.setScaledSize(QSize(size, size));
    QImage img = reader.read();
    if (img.isNull())
        throw std::runtime_error(("cannot read " + path + ": " + reader.errorString()).toStdString());
    // A PNG may decode to a palette or opaque format. QPainter cannot paint on an indexed image,
    // and both symbolic() and marked() paint straight onto what is returned here.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A symbolic (one-colour) theme icon drawn at `size` pixels in `tint`; its shading is kept in alpha.
QImage symbolic(const QString& name, const QColor& tint, int size = kSize)
{
    // Pass the name without its suffix: "go-up" becomes go-up-symbolic.svg. The size goes to the
    // SVG reader, so the small 9 and 11 pixel uses are rendered sharply rather than shrunk from
    // 16.
    QImage img = readImage(themeFile("scalable", name + "-symbolic.svg"), size);
    QPainter p(&img);
    // SourceIn keeps the source colour only in proportion to the alpha already there: a
    // half-covered edge pixel becomes the tint at half strength and a clear pixel stays clear.
    // With the default mode the fillRect would leave a solid square.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), tint);
    return img;
}

// A full-colour theme icon: the theme's own 16 x 16 drawing when it has one.
QImage colour16(const QString& name)
{
    // Only the theme's 16x16 folder is searched; a name that exists just in larger sizes throws
    // and needs colour48() instead.
    return readImage(themeFile("16x16", name + ".png"), kSize);
}

// A full-colour theme icon that exists only larger: 48 x 48 scales down by a whole factor.
QImage colour48(const QString& name, int size = kSize)
{
    QImage big = readImage(themeFile("48x48", name + ".png"), 48);
    // At the default size each pixel stands for a 3 x 3 block (48 / 16). The 9 pixel emblem of a
    // mouse pointer has a ratio of about 5.3, so smooth filtering has to blend across block edges
    // there.
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage mirrored(const QImage& img)
{
    // The arguments are horizontal, then vertical: this swaps left and right. The thumbs-down
    // entry in the table uses the opposite pair to turn its picture upside down.
    return img.mirrored(true, false);
}

// Pixel art, 16 rows of 16: '.' is clear, '#' is `outline`, other letters are palette colours.
// With `ring`, clear pixels beside a coloured one (not diagonally) become outline too.
QImage sprite(const std::array<const char*, kSize>& rows, const QHash<char, QColor>& palette,
              const QColor& outline, bool ring)
{
    QImage img = blank();
    // Positions outside the grid count as clear, so the ring test can ask for neighbours of edge
    // pixels without bounds checks. Rows come first in the index, and every row string must hold
    // 16 characters because x runs up to 15 in each.
    auto at = [&](int x, int y) { return (x < 0 || y < 0 || x >= kSize || y >= kSize) ? '.' : rows[y][x]; };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const char c = at(x, y);
            // Tested before the palette, so '#' needs no entry there and an entry for it would
            // have no effect.
            if (c == '#') {
                img.setPixelColor(x, y, outline);
            } else if (c != '.') {
                // QHash::value() would hand back an invalid colour for a missing letter, so a
                // typing slip in the pixel map is reported here instead of being painted.
                if (!palette.contains(c))
                    throw std::runtime_error(std::string("no colour for '") + c + "'");
                img.setPixelColor(x, y, palette.value(c));
            } else if (ring) {
                // Neighbours are read from the rows, not from the image being painted, so outline
                // pixels just added do not spread and the ring stays one pixel wide. In thumb(),
                // (6, 1) has a 'G' at its right and becomes outline, while (6, 0) touches only
                // clear cells and stays clear. A '#' counts as coloured here too.
                const bool touches = at(x - 1, y) != '.' || at(x + 1, y) != '.' || at(x, y - 1) != '.' ||
                                     at(x, y + 1) != '.';
                if (touches)
                    img.setPixelColor(x, y, outline);
            }
        }
    }
    return img;
}

// Runs `paint` on a clear canvas whose units are pixels, from 0 to 16 on both axes. The painter is
// made afresh for each picture, so a callback may leave a transform, clip or pen set without
// undoing it. Antialiasing is on, which is why one-pixel outlines are placed on half coordinates.
QImage drawn(const std::function<void(QPainter&)>& paint)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return img;
}

// `base` is a copy, so the caller's image is unchanged. `top` is drawn at its own size with its
// transparency kept, and whatever passes the edge of `base` is cut off.
QImage over(QImage base, const QImage& top, QPoint at = {})
{
    QPainter p(&base);
    p.drawImage(at, top);
    return base;
}

// --- marks laid over a theme picture, bottom right ----------------------------------------------

enum class Mark { Plus, Cross, Down, Play };

QImage marked(QImage img, Mark mark)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre is fixed for a 16 x 16 picture. The white disc of radius 5 reaches 16.5, so its
    // outer half pixel is cut at the right and bottom edges.
    const QPointF c(11.5, 11.5);
    // Plus and Play share green, the fallthrough case; a new Mark would also be green unless it
    // gets a test here.
    const QColor fill = mark == Mark::Cross ? tone::red4 : mark == Mark::Down ? tone::blue4 : tone::green5;
    // A white ring keeps the mark apart from the picture under it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5.0, 5.0);
    p.setBrush(fill);
    // Radius 4.1 on the disc of radius 5 leaves 0.9 pixel of white showing all round.
    p.drawEllipse(c, 4.1, 4.1);
    // Round caps add half the pen width, 0.8, beyond each line end. The plus therefore reaches 2.2
    // + 0.8 = 3.0 from the centre and the cross about 2.4 + 0.8 = 3.2, both inside the coloured
    // disc of 4.1.
    QPen pen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (mark) {
    case Mark::Plus:
        p.drawLine(QPointF(c.x() - 2.2, c.y()), QPointF(c.x() + 2.2, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - 2.2), QPointF(c.x(), c.y() + 2.2));
        break;
    case Mark::Cross:
        p.drawLine(QPointF(c.x() - 1.7, c.y() - 1.7), QPointF(c.x() + 1.7, c.y() + 1.7));
        p.drawLine(QPointF(c.x() + 1.7, c.y() - 1.7), QPointF(c.x() - 1.7, c.y() + 1.7));
        break;
    case Mark::Down:
        p.drawLine(QPointF(c.x(), c.y() - 2.4), QPointF(c.x(), c.y() + 1.8));
        p.drawPolyline(QPolygonF({{c.x() - 2.0, c.y()}, {c.x(), c.y() + 2.1}, {c.x() + 2.0, c.y()}}));
        break;
    case Mark::Play:
        // This mark is filled, not stroked, so the pen set above is dropped. The triangle reaches
        // 1.4 left and 2.6 right of the centre, which puts its centroid at (-1.4 - 1.4 + 2.6) / 3,
        // nearly on the centre, so it does not look shifted.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{c.x() - 1.4, c.y() - 2.5}, {c.x() + 2.6, c.y()}, {c.x() - 1.4, c.y() + 2.5}}));
        break;
    }
    return img;
}

// --- pictures of our own ------------------------------------------------------------------------

// The program's mark: a photo-album blue tile with a white V and a spark of flash.
QImage productMark()
{
    return drawn([](QPainter& p) {
        QLinearGradient g(0, 0, 16, 16);
        g.setColorAt(0, tone::blue3);
        g.setColorAt(1, tone::purple5);
        p.setPen(QPen(tone::dark4, 1));
        p.setBrush(g);
        // A one-pixel pen is centred on the path, so a box from 0.5 to 15.5 covers exactly 0 to
        // 16. Starting at 0 would cut half the outline away and blur the rest.
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{3.6, 4.2}, {7.6, 12.2}, {11.6, 4.2}}));
        p.setPen(Qt::NoPen);
        p.setBrush(tone::yellow4);
        p.drawEllipse(QPointF(12.6, 11.4), 1.7, 1.7);
    });
}

// The maker's mark: a mountain under a quill, on a round sky.
QImage makerMark()
{
    return drawn([](QPainter& p) {
        QPainterPath disc;
        disc.addEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#99c1f1"));
        p.drawPath(disc);
        // The hills run from x = -1 to 17, wider than the disc, and rely on this clip to end at
        // its edge.
        p.setClipPath(disc);
        p.setBrush(tone::green5);
        p.drawPolygon(QPolygonF({{-1, 16}, {6, 6}, {9, 10}, {11.5, 7.5}, {17, 16}}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{6, 6}, {4.3, 8.4}, {6.1, 7.8}, {7.6, 8.3}}));
        // The clip must go before the rim and quill are drawn: the quill's top at (14.6, 1.2) is
        // about 9.5 from the centre, well outside the disc's radius of 7.5, and would be cut off.
        p.setClipping(false);
        p.setPen(QPen(tone::dark4, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        // The quill: a vane along a shaft from top right to bottom left.
        QPainterPath vane;
        vane.moveTo(14.6, 1.2);
        // One curve goes down to the tip at (6.2, 10.2) and the other returns to the start, which
        // closes the vane. The shaft drawn later runs past that tip to (4.6, 12.6) to form the
        // nib.
        vane.cubicTo(10.5, 2.2, 7.5, 5.5, 6.2, 10.2);
        vane.cubicTo(9.8, 8.2, 12.8, 5.5, 14.6, 1.2);
        p.setPen(QPen(tone::dark4, 0.8));
        p.setBrush(Qt::white);
        p.drawPath(vane);
        p.setPen(QPen(tone::dark4, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13.6, 2.4), QPointF(4.6, 12.6));
    });
}

QImage hammer()
{
    return drawn([](QPainter& p) {
        // Moving before turning makes (8.5, 8.5) the pivot, and all later coordinates are relative
        // to it. Qt turns clockwise for positive angles, so the upright handle leans to the lower
        // left: its foot at (0, 8.2) lands near (2.7, 14.3), and the head goes to the upper right.
        p.translate(8.5, 8.5);
        p.rotate(45);
        p.setPen(QPen(tone::brown5, 1));
        QLinearGradient wood(-1.3, 0, 1.3, 0);
        wood.setColorAt(0, tone::brown2);
        wood.setColorAt(1, tone::brown4);
        p.setBrush(wood);
        // Drawn before the head, which then covers the handle's top: the handle starts at -3.0 and
        // the head ends at -2.6, so no gap shows between them.
        p.drawRoundedRect(QRectF(-1.3, -3.0, 2.6, 11.2), 1, 1);
        QLinearGradient steel(0, -7, 0, -2.6);
        steel.setColorAt(0, tone::light3);
        steel.setColorAt(1, tone::dark2);
        p.setPen(QPen(tone::dark4, 1));
        p.setBrush(steel);
        QPainterPath head;
        head.moveTo(-6.2, -6.6);
        head.lineTo(3.6, -6.6);
        head.lineTo(6.2, -5.6);
        head.lineTo(6.2, -3.4);
        head.lineTo(3.6, -2.6);
        head.lineTo(-4.2, -2.6);
        head.closeSubpath();
        p.drawPath(head);
    });
}

// An eraser lying aslant: the sleeve blue, the rubber pink.
QImage eraser()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(tone::dark2, 1, Qt::SolidLine, Qt::RoundCap));
        // The ground line is drawn before the transform so that it stays level while the eraser is
        // tilted.
        p.drawLine(QPointF(5.5, 14.5), QPointF(15, 14.5));
        p.translate(8, 7.5);
        // A negative angle turns counter-clockwise, so the left end, where the rubber is, points
        // down to the line.
        p.rotate(-40);
        // The two coloured blocks share this 14 pixel length: rubber from -7 to -1 and sleeve from
        // -1 to 7. Keep the three rectangles and the seam at -1 in step when changing one.
        const QRectF body(-7, -3.1, 14, 6.2);
        p.setPen(Qt::NoPen);
        p.setBrush(tone::blue3);
        p.drawRect(QRectF(-1, -3.1, 8, 6.2));
        p.setBrush(tone::red2);
        p.drawRect(QRectF(-7, -3.1, 6, 6.2));
        p.setPen(QPen(tone::dark4, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body, 1.2, 1.2);
        p.drawLine(QPointF(-1, -3.1), QPointF(-1, 3.1));
    });
}

// The reminder bell, swung by `angle` degrees about its ring; three of them make the animation.
QImage bell(qreal angle)
{
    return drawn([angle](QPainter& p) {
        // The origin is put at the ring before turning, so the ring hardly moves while the bottom
        // swings. For bell(18) the clapper's centre at (0, 11.6) lands near (4.4, 12.4); for
        // bell(0) it is at (8, 13).
        p.translate(8, 1.4);
        p.rotate(angle);
        p.setPen(QPen(tone::brown5, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0.6), 1.1, 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(tone::dark3);
        // Drawn before the body, which hides the clapper's top: the clapper begins at 9.9 and the
        // body's rim ends at 10.6.
        p.drawEllipse(QPointF(0, 11.6), 1.7, 1.7);
        QPainterPath shape;
        shape.moveTo(0, 1.6);
        shape.cubicTo(-3.6, 1.6, -4.0, 4.6, -4.2, 7.2);
        shape.lineTo(-5.6, 9.4);
        shape.lineTo(-5.6, 10.6);
        shape.lineTo(5.6, 10.6);
        shape.lineTo(5.6, 9.4);
        shape.lineTo(4.2, 7.2);
        // The outline mirrors the left side and ends where it began, at (0, 1.6), so the path is
        // closed without closeSubpath().
        shape.cubicTo(4.0, 4.6, 3.6, 1.6, 0, 1.6);
        QLinearGradient gold(-5, 0, 5, 0);
        gold.setColorAt(0, tone::yellow2);
        gold.setColorAt(0.55, tone::yellow4);
        gold.setColorAt(1, tone::yellow6);
        p.setPen(QPen(tone::brown4, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(gold);
        p.drawPath(shape);
    });
}

// A fist with the thumb up, the cuff on the left.
QImage thumb(const QColor& hand, const QColor& cuff)
{
    // The ring draws the inner lines as well. The clear column between cuff and hand becomes
    // outline, and so do the clear cells at the right of the shorter rows, which lie between two
    // longer ones and so part the fingers.
    return sprite({"................",
                   ".......GG.......",
                   "......GGG.......",
                   "......GGG.......",
                   ".....GGG........",
                   ".....GGG........",
                   "....GGGGGGGGGG..",
                   ".CC.GGGGGGGGGGG.",
                   ".CC.GGGGGGG.....",
                   ".CC.GGGGGGGGGGG.",
                   ".CC.GGGGGGGGGGG.",
                   ".CC.GGGGGGG.....",
                   ".CC.GGGGGGGGGG..",
                   ".CC.GGGGGGGGGG..",
                   ".CC.GGGGGGGG....",
                   "................"},
                  {{'G', hand}, {'C', cuff}}, tone::dark4, true);
}

// A raised open hand: stop what was begun.
QImage palm()
{
    // The one-pixel gaps between fingers are clear in the map and touch skin on both sides, so the
    // ring fills them with the darker tone.
    return sprite({"................",
                   ".......SS.......",
                   "....SS.SS.SS....",
                   "....SS.SS.SS....",
                   "....SS.SS.SS.SS.",
                   "....SS.SS.SS.SS.",
                   "....SS.SS.SS.SS.",
                   ".S..SSSSSSSSSSS.",
                   ".SS.SSSSSSSSSSS.",
                   ".SSSSSSSSSSSSSS.",
                   "..SSSSSSSSSSSSS.",
                   "...SSSSSSSSSSS..",
                   "....SSSSSSSSSS..",
                   ".....SSSSSSSS...",
                   ".....SSSSSSSS...",
                   "................"},
                  {{'S', tone::skin}}, tone::skinDark, true);
}

// A mouse pointer whose tip, the hot spot, is the top-left pixel; `emblem` (9 x 9) sits below right.
QImage pointer(const QImage& emblem)
{
    // The outline is part of the map and the ring is off: a ring would put extra pixels beside the
    // '#' cells and thicken the arrow's edge.
    QImage arrow = sprite({"#...............",
                           "##..............",
                           "#W#.............",
                           "#WW#............",
                           "#WWW#...........",
                           "#WWWW#..........",
                           "#WWWWW#.........",
                           "#WWWWWW#........",
                           "#WWWW####.......",
                           "#WW#WW#.........",
                           "#W#.#WW#........",
                           "##..#WW#........",
                           "#....##.........",
                           "................",
                           "................",
                           "................"},
                          {{'W', Qt::white}}, Qt::black, false);
    // A 9 x 9 emblem at 7 covers pixels 7 to 15 and so ends exactly at the border; a larger one
    // would be cut. It is drawn last and covers the few arrow pixels it meets, never the tip.
    return over(arrow, emblem, QPoint(7, 7));
}

// --- the table ----------------------------------------------------------------------------------

struct Icon {
    // Must be unique and below 2000; writeAll() refuses the table otherwise.
    int cd;
    // Also the PNG's file name, so it has to be valid as one. Two keys that differ only in case
    // count as repeated.
    QString key;
    // Goes only into icons.tsv. Nothing ties it to `make`, so change both together when a picture
    // gets another origin.
    QString source;
    // Called once per icon by writeAll(), after the whole table has passed its checks; building
    // the table reads no theme files.
    std::function<QImage()> make;
};

std::vector<Icon> iconTable()
{
    using namespace tone;
    // The returned function keeps the `name` pointer, not a copy of the text, and runs after
    // iconTable() has returned. Pass string literals, which live as long as the program. The same
    // holds for c16 and c48.
    auto sym = [](const char* name, QColor tint) { return [=] { return symbolic(name, tint); }; };
    auto c16 = [](const char* name) { return [=] { return colour16(name); }; };
    auto c48 = [](const char* name) { return [=] { return colour48(name); }; };
    // The base picture is itself a deferred function, so sym(...) can be passed straight in; both
    // steps run when the icon is made.
    auto withMark = [](std::function<QImage()> base, Mark mark) { return [=] { return marked(base(), mark); }; };
    const QString drawnSource = "drawn";
    // Builds only the text for the source column. The names given here are full theme names, with
    // "-symbolic" where it applies, whereas sym() adds that suffix itself.
    auto a = [](const QString& name) { return "Adwaita: " + name; };

    // cd groups, a hundred apart so each has room to grow: 1 marks and window icons, 101 message box,
    // 201 main window and album manager, 301 record toolbar, 401 page toolbar, 501 picture toolbar,
    // 601 address book, 701 mouse pointers. All stay below 2000, so the splash loads every one.
    return {
        {1, "KVX", drawnSource, productMark},
        {2, "Quillmont2_small", drawnSource, makerMark},
        {3, "Snapshot", a("camera-photo"), c48("camera-photo")},
        {4, "Hammer2", drawnSource, hammer},
        {5, "SECUR02B", a("changes-prevent-symbolic"), sym("changes-prevent", yellow6)},
        {6, "Earth", a("emblem-web"), c48("emblem-web")},
        {7, "PersonalInfo", a("user-info-symbolic"), sym("user-info", blue4)},
        {8, "AddressBook", a("x-office-address-book"), c16("x-office-address-book")},

        {101, "W95MBX01", a("dialog-error"), c48("dialog-error")},
        {102, "W95MBX02", a("dialog-question"), c48("dialog-question")},
        {103, "W95MBX03", a("dialog-warning"), c48("dialog-warning")},
        {104, "W95MBX04", a("dialog-information-symbolic"), sym("dialog-information", blue4)},

        {201, "WRENCH", a("preferences-system-symbolic"), sym("preferences-system", dark2)},
        {202, "AlbumZip1", a("package-x-generic"), c16("package-x-generic")},
        {203, "CloseAlbum", a("folder-pictures"), c16("folder-pictures")},
        {204, "OpenAlbum", a("folder-open"), c16("folder-open")},

        {301, "Close1", a("application-exit-symbolic"), sym("application-exit", red4)},
        {302, "kvx_print2", a("printer"), c16("printer")},
        {303, "ThumsUp", drawnSource, [] { return thumb(green3, green6); }},
        {304, "ThumsDn", drawnSource, [] { return thumb(red2, red5).mirrored(false, true); }},
        {305, "Add3", a("list-add-symbolic"), sym("list-add", green5)},
        {306, "PenTip", a("document-edit-symbolic"), sym("document-edit", orange4)},
        {307, "Delete", a("user-trash-symbolic"), sym("user-trash", red4)},
        {308, "First7", a("go-first-symbolic"), sym("go-first", blue4)},
        {309, "Prev7", a("go-previous-symbolic"), sym("go-previous", blue4)},
        {310, "Next7", a("go-next-symbolic"), sym("go-next", blue4)},
        {311, "Last7", a("go-last-symbolic"), sym("go-last", blue4)},
        {312, "Erase03", drawnSource, eraser},
        {313, "Binoculr", a("edit-find-symbolic"), sym("edit-find", blue5)},
        {314, "Binoculr_Start1", a("edit-find-symbolic") + " + drawn start mark",
         withMark(sym("edit-find", blue5), Mark::Play)},
        {315, "Binoculr_Cancel1", a("edit-find-symbolic") + " + drawn cancel mark",
         withMark(sym("edit-find", blue5), Mark::Cross)},

        {401, "MAIL01B", a("mail-unread-symbolic"), sym("mail-unread", blue4)},
        {402, "DISKS04", a("media-floppy-symbolic") + ", two drawn apart",
         [] {
             // Rendered at 11 pixels so that two fit with an offset of 5: the first covers 0 to 10
             // and the second 5 to 15, lying over the first.
             const QImage disk = symbolic("media-floppy", blue5, 11);
             return over(over(blank(), disk, QPoint(0, 0)), disk, QPoint(5, 5));
         }},
        {403, "OPENFOLD1", a("document-open-symbolic"), sym("document-open", yellow6)},
        {404, "Attach1", a("mail-attachment-symbolic"), sym("mail-attachment", dark2)},
        {405, "Attach_Word1", a("x-office-document-symbolic"), sym("x-office-document", blue5)},
        {406, "Attach_New_Word1", a("x-office-document-symbolic") + " + drawn new mark",
         withMark(sym("x-office-document", blue5), Mark::Plus)},
        {407, "Attach_Delete_Word1", a("x-office-document-symbolic") + " + drawn delete mark",
         withMark(sym("x-office-document", blue5), Mark::Cross)},
        {408, "Attach_Extract_Word1", a("x-office-document-symbolic") + " + drawn extract mark",
         withMark(sym("x-office-document", blue5), Mark::Down)},
        {409, "Attach_Notepad1", a("accessories-text-editor-symbolic"), sym("accessories-text-editor", dark2)},
        {410, "Attach_New_Notepad1", a("accessories-text-editor-symbolic") + " + drawn new mark",
         withMark(sym("accessories-text-editor", dark2), Mark::Plus)},
        {411, "Attach_Delete_Notepad1", a("accessories-text-editor-symbolic") + " + drawn delete mark",
         withMark(sym("accessories-text-editor", dark2), Mark::Cross)},
        {412, "Attach_Extract_Notepad1", a("accessories-text-editor-symbolic") + " + drawn extract mark",
         withMark(sym("accessories-text-editor", dark2), Mark::Down)},

        {501, "Add2", a("insert-image-symbolic"), sym("insert-image", green5)},
        {502, "Palm", drawnSource, palm},
        {503, "New_File", a("document-new-symbolic"), sym("document-new", dark3)},
        {504, "Scanner", a("scanner-symbolic"), sym("scanner", dark2)},
        {505, "DISK04", a("media-floppy-symbolic"), sym("media-floppy", blue5)},
        {506, "Annotation", a("applications-graphics-symbolic"), sym("applications-graphics", purple4)},
        {507, "Select", a("edit-select-all-symbolic"), sym("edit-select-all", dark3)},
        {508, "Copy", a("edit-copy-symbolic"), sym("edit-copy", dark3)},
        {509, "Cut", a("edit-cut-symbolic"), sym("edit-cut", dark3)},
        {510, "Paste", a("edit-paste-symbolic"), sym("edit-paste", dark3)},
        {511, "ZoomIn1", a("zoom-in-symbolic"), sym("zoom-in", blue4)},
        {512, "ZoomOut1", a("zoom-out-symbolic"), sym("zoom-out", blue4)},
        {513, "RotateLeft", a("object-rotate-left-symbolic"), sym("object-rotate-left", purple4)},
        {514, "RotateRight", a("object-rotate-right-symbolic"), sym("object-rotate-right", purple4)},
        {515, "PagePrevious1", a("media-playback-start-symbolic") + ", mirrored",
         [] { return mirrored(symbolic("media-playback-start", green5)); }},
        {516, "PageNext1", a("media-playback-start-symbolic"), sym("media-playback-start", green5)},
        {517, "ARW08UP", a("go-up-symbolic"), sym("go-up", blue4)},
        {518, "ARW08DN", a("go-down-symbolic"), sym("go-down", blue4)},
        {519, "Expand", a("view-fullscreen-symbolic"), sym("view-fullscreen", blue5)},

        {601, "IE", a("applications-internet"), c48("applications-internet")},
        {602, "MISC07", drawnSource, [] { return bell(18); }},
        {603, "MISC07mid", drawnSource, [] { return bell(0); }},
        {604, "MISC07left", drawnSource, [] { return bell(-18); }},

        {701, "PHONE01_mouse", "drawn pointer + " + a("call-start-symbolic"),
         [] { return pointer(symbolic("call-start", green5, 9)); }},
        {702, "MAIL01B_mouse", "drawn pointer + " + a("mail-unread-symbolic"),
         [] { return pointer(symbolic("mail-unread", blue4, 9)); }},
        {703, "IE_mouse", "drawn pointer + " + a("applications-internet"),
         [] { return pointer(colour48("applications-internet", 9)); }},
        {704, "MOUSE01_mouse", "drawn pointer + " + a("document-edit-symbolic"),
         [] { return pointer(symbolic("document-edit", orange4, 9)); }},
    };
}

void writeAll(const QString& folder)
{
    // Works in two passes: the first checks every entry, so a bad table is refused before anything
    // is written; the second makes and saves the pictures. A failure in the second pass leaves the
    // files already written in place.
    const std::vector<Icon> table = iconTable();
    QSet<QString> keys;
    QSet<int> cds;
    for (const Icon& icon : table) {
        // The image list looks keys up without regard to case.
        if (keys.contains(icon.key.toLower()) || cds.contains(icon.cd))
            throw std::runtime_error(("repeated key or cd: " + icon.key).toStdString());
        if (icon.cd >= 2000)
            throw std::runtime_error(("cd not loaded by the splash: " + icon.key).toStdString());
        // Stored in lower case to match the lookup above; storing the key as written would let
        // "Add2" and "ADD2" both pass.
        keys.insert(icon.key.toLower());
        cds.insert(icon.cd);
    }

    // Creates missing parent folders too, and an existing folder is fine. If the folder cannot be
    // made, opening icons.tsv below fails and reports it.
    QDir().mkpath(folder);
    QFile tsv(QDir(folder).filePath("icons.tsv"));
    if (!tsv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(("cannot write " + tsv.fileName()).toStdString());
    // Declared after `tsv`, so it is destroyed first and flushes its buffered lines while the file
    // is still open.
    QTextStream out(&tsv);
    for (const Icon& icon : table) {
        // The picture is made here. PNG stores colour that is not multiplied by alpha, hence the
        // change from the premultiplied format used for painting.
        const QImage img = icon.make().convertToFormat(QImage::Format_ARGB32);
        // Guards against a `make` function that returns another size, for example symbolic()
        // called with 11 and not laid on a blank() canvas.
        if (img.size() != QSize(kSize, kSize))
            throw std::runtime_error(("not 16 x 16: " + icon.key).toStdString());
        const QString path = QDir(folder).filePath(icon.key + ".png");
        if (!img.save(path, "PNG"))
            throw std::runtime_error(("cannot write " + path).toStdString());
        // Written only after the PNG was saved, in table order; the first line holds 1, KVX and
        // drawn, separated by tabs.
        out << icon.cd << '\t' << icon.key << '\t' << icon.source << '\n';
    }
}

}  // namespace

// Returns 0 when all icons are written, 1 when making or writing one fails, and 2 for a wrong
// number of arguments.
int main(int argc, char* argv[])
{
    // Must come before the application object, which picks its platform plugin while being
    // constructed. Offscreen lets the tool run without a display; a value already set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes argc by reference and removes the options Qt itself understands, so the arguments are
    // counted only after this line.
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER [ADWAITA_FOLDER]\n");
        return 2;
    }
    // Has to precede writeAll(), since the theme folder is read as each picture is made.
    if (argc == 3)
        gTheme = QString::fromLocal8Bit(argv[2]);
    try {
        writeAll(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
