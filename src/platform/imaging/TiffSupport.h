#pragma once

// Shared plumbing of the TIFF reader and writer: opening a handle whose errors are kept for the
// exception, and our private tag. Internal to the imaging layer.

#include <memory>

#include <QString>

struct tiff;

namespace imaging::detail {

// Our annotation marks: a private tag (in the range free for private use) of undefined bytes.
constexpr unsigned kMarksTag = 65117;

// Limits that refuse a decompression bomb before anything is allocated.
constexpr qint64 kMaxPagePixels = 150'000'000;
constexpr int kMaxPageSide = 65500;
// The largest single allocation libtiff may make, and so the largest strip or tile decoded at once.
constexpr qint64 kMaxStripBytes = qint64(256) << 20;

// Throws ImageError unless every strip or tile of the current directory lies inside the file
// (`fileSize` bytes long): a declared size is never allocated before it is checked.
void checkStoredData(tiff* tif, qint64 fileSize, const QString& file, int page);

struct TiffCloser {
    void operator()(tiff* handle) const noexcept;
};

// An open libtiff handle with the last error it reported. Movable, not copyable.
class TiffHandle {
public:
    TiffHandle();
    // mode as TIFFOpen's ("r", "w", "w8"); failures throw ImageError naming the file.
    TiffHandle(const QString& path, const char* mode);
    // A new file for writing, made at `path` with O_EXCL: an existing name, a link among them, is
    // never opened. Throws ImageError with the errno when it cannot be made.
    static TiffHandle createNew(const QString& path, const char* mode);
    TiffHandle(TiffHandle&&) noexcept;
    TiffHandle& operator=(TiffHandle&&) noexcept;
    ~TiffHandle();

    tiff* get() const noexcept { return m_tif.get(); }
    QString path() const { return m_path; }
    QString lastError() const;
    // The errno the system gave when the library reported that error; 0 when none.
    int lastSystemError() const;
    void clearError();
    // Closes (flushing a file being written); throws when the flush failed.
    void close();

    struct Errors;

private:
    TiffHandle(const QString& path, const char* mode, int fd);  // takes over fd (>= 0) or opens path

    std::unique_ptr<Errors> m_errors;  // must outlive the handle, which points at it
    std::unique_ptr<tiff, TiffCloser> m_tif;
    QString m_path;
};

}  // namespace imaging::detail
