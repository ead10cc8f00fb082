// Writes small valid inputs for each target's starting corpus: page TIFFs of the layouts the
// reader tells apart, JPEGs (with EXIF), a PNG, a GIF, a BMP, and marks of every kind.

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include "platform/imaging/AnnotationMarks.h"
#include "TiffFixtures.h"

using fixtures::FixturePage;

namespace {

// Each target's seeds start with the byte that picks the extension ("tif" 0, "jpg" 1, ...).
void seed(const QString& folder, const QString& name, char picker, const QByteArray& bytes)
{
    // fuzz_picture takes this byte modulo 6 and fuzz_insert takes its low bit, so 0 means .tif and
    // 1 means .jpg to both, and one call form serves either corpus.
    fixtures::writeFile(QDir(folder).filePath(name), QByteArray(1, picker) + bytes);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application is constructed, since Qt loads its platform plugin there;
    // this lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("seeds");
    const QString pictures = root + QStringLiteral("/picture");
    const QString insert = root + QStringLiteral("/insert");
    const QString marks = root + QStringLiteral("/marks");
    for (const QString& f : {pictures, insert, marks})
        QDir().mkpath(f);

    imaging::MarkList list;
    // Steps through the kinds by their integer values, so it relies on FreehandLine and
    // RubberStamp being the two ends of an enum without gaps. A kind placed outside that range
    // would get no seed.
    for (int kind = int(imaging::MarkKind::FreehandLine); kind <= int(imaging::MarkKind::RubberStamp); ++kind) {
        imaging::AnnotationMark m;
        m.kind = imaging::MarkKind(kind);
        // Points, rectangle and text are filled in whatever the kind, so one loop body serves them
        // all.
        m.points = {QPoint(1, 2), QPoint(30, 20)};
        m.rect = QRect(2, 2, 20, 10);
        m.text = QStringLiteral("Note");
        list.append(m);
    }
    const QByteArray markBytes = imaging::encodeMarks(list);
    // Written without seed(), because fuzz_marks decodes its whole input as marks; a picker byte
    // in front would shift the data.
    fixtures::writeFile(marks + QStringLiteral("/all.cbor"), markBytes);

    const QSize small(40, 30);
    // The first two numbers after the size are TIFF's compression and photometric codes: 1 is
    // uncompressed, 8 deflate, 7 JPEG, 4 Group 4, 5 LZW and 32773 PackBits. Only the "raw" page
    // carries marks, and only the last entry has two pages, which differ in compression and
    // colour.
    const std::vector<std::pair<QString, std::vector<FixturePage>>> tiffs = {
        {QStringLiteral("raw"), {FixturePage{Qt::red, small, 1, 2, 8, false, 8, 150, markBytes}}},
        {QStringLiteral("deflate-tiled"), {FixturePage{Qt::green, QSize(40, 40), 8, 2, 8, true, 16, 72}}},
        {QStringLiteral("jpeg"), {FixturePage{Qt::blue, small, 7, 6, 8, false, 16, 300}}},
        {QStringLiteral("jpeg-tiled"), {FixturePage{Qt::yellow, QSize(40, 40), 7, 6, 8, true, 16, 300}}},
        {QStringLiteral("g4"), {FixturePage{Qt::black, small, 4, 0, 1, false, 30, 200}}},
        {QStringLiteral("lzw-gray-two"), {FixturePage{Qt::gray, small, 5, 1, 8, false, 4, 96},
                                          FixturePage{Qt::cyan, small, 32773, 2, 8, false, 10, 96, {}, 6}}},
    };
    const QString tmp = QDir(root).filePath(QStringLiteral("tmp.tif"));
    for (const auto& [name, pages] : tiffs) {
        // One scratch file is overwritten for each layout and read back as bytes, then removed
        // after the loop so that it doesn't stay beside the seed folders.
        fixtures::writeTiff(tmp, pages);
        const QByteArray bytes = fixtures::readFile(tmp);
        seed(pictures, name + QStringLiteral(".tif"), 0, bytes);
        seed(insert, name + QStringLiteral(".tif"), 0, bytes);
    }
    QFile::remove(tmp);
    const QImage photo = fixtures::solid(Qt::magenta, small);
    const QByteArray jpeg = fixtures::jpegBytes(photo);
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("baseline.jpg"), jpeg},
                                      std::pair{QStringLiteral("progressive.jpg"), fixtures::jpegBytes(photo, 80, true)},
                                      std::pair{QStringLiteral("exif.jpg"), fixtures::withExifOrientation(jpeg, 6)}}) {
        seed(pictures, name, 1, bytes);
        seed(insert, name, 1, bytes);
    }
    // These go to the picture corpus alone: fuzz_insert would read picker 2 or 4 as .tif and 3 as
    // .jpg.
    seed(pictures, QStringLiteral("picture.png"), 2, encoded(photo, "png"));
    seed(pictures, QStringLiteral("picture.gif"), 3, fixtures::gifBytes(Qt::red, small));
    seed(pictures, QStringLiteral("picture.bmp"), 4, encoded(photo, "bmp"));
    return 0;
}
