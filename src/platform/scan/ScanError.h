#pragma once

// The one exception of the scanner layer: what went wrong, SANE's own text and the device.

#include <stdexcept>

#include <QString>

namespace scan {

class ScanError : public std::runtime_error {
public:
    enum class Kind {
        NoScanner,    // SANE sees no scanner at all
        CannotOpen,   // the scanner could not be opened or its options set
        CannotStart,  // the scanner refused to start
        Lost,         // the scanner stopped answering during the scan (unplugged, switched off, jammed)
        Cancelled,    // the user cancelled the scan
        WriteFailed   // the scanned picture could not be written to its file
    };

    ScanError(Kind kind, const QString& text, const QString& device = {});

    Kind kind() const noexcept { return m_kind; }
    QString text() const { return m_text; }
    QString device() const { return m_device; }

private:
    Kind m_kind;
    QString m_text;
    QString m_device;
};

}  // namespace scan
