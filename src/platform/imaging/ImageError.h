#pragma once

// The one exception of the imaging layer: what went wrong, the library's own text, and the
// file and page (from 1; 0 = the whole file) concerned.

#include <stdexcept>

#include <QString>

namespace imaging {

class ImageError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,   // missing, damaged or truncated file, or data the decoder rejects
        Unsupported,  // a format or page layout this program cannot read (AWD, 12-bit JPEG...)
        TooLarge,     // a picture whose size is absurd (a decompression bomb)
        NoPictures,   // a file that holds no picture at all
        WriteFailed,  // the new file could not be written; the old one is unchanged
        BadArgument   // a page number or range outside the file
    };

    // `systemError`: the errno a failed write or open gave, kept from before any clean-up; 0 when
    // the system named no reason.
    ImageError(Kind kind, const QString& text, const QString& file = {}, int page = 0, int systemError = 0);

    Kind kind() const noexcept { return m_kind; }
    QString text() const { return m_text; }
    QString file() const { return m_file; }
    int page() const noexcept { return m_page; }
    int systemError() const noexcept { return m_systemError; }
    // One line for a message box: the text, then file and page.
    QString message() const;

private:
    Kind m_kind;
    QString m_text;
    QString m_file;
    int m_page;
    int m_systemError;
};

}  // namespace imaging
