/*
 * Opens libtiff handles whose error messages and errno are kept per handle, so that a failure can
 * be thrown as an ImageError. Opening first registers the private marks tag for the whole process,
 * then hands libtiff the address of the handle's Errors struct, which keepError fills. That struct
 * has to outlive the libtiff handle, which decides the order in moving and destroying. A writer
 * should end with close, since the destructor has no way to report a failed flush. checkStoredData
 * is separate and tests a directory's offsets and sizes against the file length.
 */
#include "platform/imaging/TiffSupport.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <mutex>

#include <QFile>

#include <tiffio.h>

#include "platform/imaging/ImageError.h"

namespace imaging::detail {

namespace {

// The extender that was installed before ours; extendTags calls it so that its tags stay known.
TIFFExtendProc g_parentExtender = nullptr;

char kMarksName[] = "VorliqueAnnotationMarks";
// TIFF_VARIABLE2 with the pass-count flag set means that a 32-bit count goes with the data in
// TIFFSetField and TIFFGetField.
const TIFFFieldInfo kMarksField[] = {
    {ttag_t(kMarksTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1, kMarksName},
};

void extendTags(TIFF* tif)
{
    TIFFMergeFieldInfo(tif, kMarksField, 1);
    if (g_parentExtender)
        g_parentExtender(tif);
}

void registerTags()
{
    // Once only: a second registration would get extendTags back as its own parent, and it would
    // then call itself without end.
    static std::once_flag once;
    std::call_once(once, [] {
        g_parentExtender = TIFFSetTagExtender(extendTags);
        // Unknown-tag and similar warnings go to our handlers per handle; keep stderr quiet.
        TIFFSetWarningHandler(nullptr);
    });
}

}  // namespace

// Lives on the heap, so its address, which libtiff holds, stays the same when the TiffHandle is
// moved.
struct TiffHandle::Errors {
    QString last;
    int lastSystem = 0;  // errno when the library reported the last error
};

namespace {
int keepError(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    const int system = errno;  // what the failed call gave, before anything here changes it
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    auto* errors = static_cast<TiffHandle::Errors*>(user);
    errors->last = module && *module ? QString::fromLocal8Bit(module) + QStringLiteral(": ") + QString::fromLocal8Bit(buffer)
                                     : QString::fromLocal8Bit(buffer);
    errors->lastSystem = system;
    errno = system;
    // Nonzero tells libtiff that the message is dealt with, so its global handler is not called as
    // well.
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
}  // namespace

void checkStoredData(TIFF* tif, qint64 fileSize, const QString& file, int page)
{
    const uint64_t limit = uint64_t(qMax<qint64>(fileSize, 0));
    const uint32_t n = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < n; ++i) {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        // Not asked after a failed offset lookup, so that the first failure stands.
        const uint64_t size = failed ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &failed);
        // Written as a subtraction because offset + size could wrap; size > limit is tested first,
        // so limit - size cannot. In a file of 1000 bytes, 300 bytes at offset 700 pass and at
        // offset 800 are refused.
        if (failed || size > limit || offset > limit - size)
            throw ImageError(ImageError::Kind::Unreadable,
                             QStringLiteral("The picture data is damaged: it lies outside the file"), file, page);
    }
}

void TiffCloser::operator()(tiff* handle) const noexcept { TIFFClose(handle); }

TiffHandle::TiffHandle(const QString& path, const char* mode) : TiffHandle(path, mode, -1) {}

TiffHandle::TiffHandle(const QString& path, const char* mode, int fd) : m_errors(std::make_unique<Errors>()), m_path(path)
{
    registerTags();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, m_errors.get());
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxStripBytes));
    const QByteArray name = QFile::encodeName(path);
    m_tif.reset(fd >= 0 ? TIFFFdOpenExt(fd, name.constData(), mode, options) : TIFFOpenExt(name.constData(), mode, options));
    TIFFOpenOptionsFree(options);
    if (!m_tif) {
        // libtiff takes over the descriptor only when the open succeeds, so on failure it is
        // closed here.
        if (fd >= 0)
            ::close(fd);
        const bool reading = mode[0] == 'r';
        QString text = m_errors->last.isEmpty() ? QStringLiteral("The file cannot be opened") : m_errors->last;
        if (reading && !QFile::exists(path))
            text = QStringLiteral("The file does not exist");
        throw ImageError(reading ? ImageError::Kind::Unreadable : ImageError::Kind::WriteFailed, text, path, 0,
                         reading ? 0 : m_errors->lastSystem);
    }
}

TiffHandle TiffHandle::createNew(const QString& path, const char* mode)
{
    // O_EXCL never opens an existing name, nor a link standing there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int system = errno;
        throw ImageError(ImageError::Kind::WriteFailed,
                         QStringLiteral("The file cannot be made: ") + QString::fromLocal8Bit(std::strerror(system)), path, 0,
                         system);
    }
    // The open above has already made the file, so if libtiff then fails the empty file is removed
    // again.
    try {
        return TiffHandle(path, mode, fd);
    } catch (...) {
        ::unlink(QFile::encodeName(path).constData());
        throw;
    }
}

TiffHandle::TiffHandle() = default;
TiffHandle::TiffHandle(TiffHandle&&) noexcept = default;
// Not defaulted: memberwise moving would replace m_errors first and free the struct that the old
// handle still points at when it closes.
TiffHandle& TiffHandle::operator=(TiffHandle&& other) noexcept
{
    if (this != &other) {
        m_tif.reset();  // closes while its error sink still lives
        m_errors = std::move(other.m_errors);
        m_tif = std::move(other.m_tif);
        m_path = std::move(other.m_path);
    }
    return *this;
}
// Members go in reverse order of declaration, so m_tif closes before m_errors is freed.
TiffHandle::~TiffHandle() = default;

QString TiffHandle::lastError() const { return m_errors ? m_errors->last : QString(); }
int TiffHandle::lastSystemError() const { return m_errors ? m_errors->lastSystem : 0; }

void TiffHandle::clearError()
{
    if (m_errors) {
        m_errors->last.clear();
        m_errors->lastSystem = 0;
    }
}

void TiffHandle::close()
{
    if (!m_tif)
        return;
    // Drops older messages, so that an error thrown below comes from this flush or close.
    clearError();
    // Released before the flush, so the handle is closed exactly once even when this throws, and a
    // second close does nothing.
    TIFF* tif = m_tif.release();
    const int flushed = TIFFFlush(tif);
    TIFFClose(tif);
    if (!flushed)
        throw ImageError(ImageError::Kind::WriteFailed,
                         lastError().isEmpty() ? QStringLiteral("The file could not be written") : lastError(), m_path, 0,
                         lastSystemError());
}

}  // namespace imaging::detail
