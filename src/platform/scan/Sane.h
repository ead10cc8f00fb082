#pragma once

// Scanners through SANE: the devices it sees, and one acquisition that may run on a worker
// thread while another thread cancels it. Nothing here shows a window.
// SANE runs in the scanning program vorlique-scan, one process for each listing or scan, so a
// backend that hangs or crashes takes only that process down, and every use reads the
// configuration (SANE_CONFIG_DIR) afresh.

#include <atomic>
#include <memory>

#include <QImage>
#include <QList>
#include <QString>

namespace scan {

struct ScannerInfo {
    QString name;    // SANE's device name, what is kept as the chosen scanner
    QString vendor;
    QString model;
    QString type;
    // "vendor model (name)" for lists.
    QString label() const;
};

// The scanning program to run; empty finds it beside the executable, else where the build made it.
// Tests point it at a stand-in.
void setScanProgram(const QString& path);

// The scanners SANE sees now; empty when there is none. Throws ScanError when SANE cannot start.
QList<ScannerInfo> listScanners();

// The scanner to use: `preferred` when SANE sees it, else the first one it lists (a scanner moved
// to another port gets another name). Throws ScanError(NoScanner) when it sees none.
QString resolveScanner(const QString& preferred);

// One scan of one device: colour when the scanner offers it, at about `dpi`. Owns the scanning
// program while run() works; cancel() and percent() may be called from any thread meanwhile.
class ScanRun {
public:
    explicit ScanRun(const QString& device, int dpi = 150);
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // Opens the scanner, sets its options, reads every frame and returns the picture (its dots
    // per metre set from the resolution). Throws ScanError, of kind Cancelled after cancel(),
    // Lost when the scanning program stops early or sends what cannot be read. After cancel()
    // the program is given a short grace to close the scanner, then killed.
    QImage run();
    void cancel() noexcept;
    bool cancelled() const noexcept;
    // Percent of the expected bytes read; -1 while the length is unknown (hand scanners).
    int percent() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace scan
