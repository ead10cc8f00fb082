// Reading the largest picture the reader accepts stays under a stated memory bound: at a
// thumbnail's scale a few hundred MB whatever the layout, at full scale the picture itself plus
// the same. Each read runs in a child process whose address space is limited to that bound.

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PictureFile.h"
#include "support/TempDir.h"

using namespace imaging;

namespace {

constexpr int kSide = 12247;  // 150 million pixels: the largest accepted picture
constexpr qint64 kWorkingBytes = qint64(320) << 20;

// Address space this process uses now, in bytes.
qint64 addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// A gray Deflate page of kSide x kSide in strips of `rowsPerStrip` rows.
void writeLargest(const QString& path, uint32_t rowsPerStrip)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    QByteArray strip(qsizetype(kSide) * rowsPerStrip, '\x80');
    for (uint32_t s = 0, row = 0; row < uint32_t(kSide); ++s, row += rowsPerStrip) {
        const uint32_t rows = qMin<uint32_t>(rowsPerStrip, uint32_t(kSide) - row);
        ASSERT_GE(TIFFWriteEncodedStrip(tif, s, strip.data(), tmsize_t(kSide) * rows), 0);
    }
    TIFFClose(tif);
}

// Starts reading the page at `scale` in a child limited to its present address space plus `bound`.
pid_t startRead(const QString& path, double scale, qint64 bound)
{
    const pid_t child = fork();
    if (child == 0) {
        // One malloc arena for every thread: a thread of the image scaler then needs its stack
        // alone, not an arena reservation of 64 MB that the limit would refuse.
        mallopt(M_ARENA_MAX, 1);
        const rlimit limit{rlim_t(addressSpace() + bound), rlim_t(addressSpace() + bound)};
        setrlimit(RLIMIT_AS, &limit);
        try {
            const QImage image = PictureFile(path).readPage(1, scale);
            _exit(image.width() >= int(kSide * scale) ? 0 : 2);
        } catch (const ImageError&) {
            _exit(1);
        } catch (...) {
            _exit(2);
        }
    }
    return child;
}

// How the read ended: 0 when it read the picture, 1 on an ImageError, 2 on any other failure.
int outcome(pid_t child)
{
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 4;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

struct Layout {
    const char* name;
    uint32_t rowsPerStrip;
};

class MemoryCeiling : public ::testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(MemoryCeiling, TheLargestAcceptedPictureReadsWithinTheBound)
{
    TempDir dir;
    const QString path = dir.path(QStringLiteral("largest.tif"));
    ASSERT_NO_FATAL_FAILURE(writeLargest(path, GetParam().rowsPerStrip));
    // The two reads run side by side, each in its own child under its own limit.
    const pid_t thumbnail = startRead(path, 0.01, kWorkingBytes);
    const pid_t full = startRead(path, 1.0, qint64(kSide) * kSide * 4 + kWorkingBytes);
    EXPECT_EQ(outcome(thumbnail), 0) << "thumbnail";
    EXPECT_EQ(outcome(full), 0) << "full size";
}

INSTANTIATE_TEST_SUITE_P(Layouts, MemoryCeiling,
                         ::testing::Values(Layout{"strips", 64}, Layout{"oneStrip", uint32_t(kSide)}),
                         [](const auto& info) { return std::string(info.param.name); });
