#pragma once

// The scan control that stands in for the imaging scan control: finds the chosen scanner,
// offers the scanner choice, and scans one picture into a file. The scan runs on a worker
// thread behind a modal progress dialog that can cancel it; StartScan returns only when the
// scan has ended, after ScanDone for a picture written. Members keep the control's names.
// Failures throw ScanError; callers trap them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace scan {

class ImageScan : public QObject {
    Q_OBJECT
public:
    // Dialogs are parented to `window`, which owns the control.
    explicit ImageScan(QWidget* window = nullptr);

    // The chosen scanner's SANE name; "" lets the first scanner SANE lists be used.
    QString ScannerName() const { return m_scannerName; }
    void SetScannerName(const QString& name) { m_scannerName = name; }

    // Finds the scanner to use (the chosen one, else the first one listed). Throws
    // ScanError(NoScanner) when SANE sees none.
    void OpenScanner();
    void CloseScanner() { m_device.clear(); }
    // The device OpenScanner found.
    QString OpenedScanner() const { return m_device; }

    // The selection dialog: the scanners SANE sees, the chosen one current. True after OK
    // (ScannerName then holds the choice); false after Cancel or with none to choose.
    bool ShowSelectScanner();

    // The file the scan is written to, and its type: 1 TIFF, 3 BMP, 6 JPEG.
    QString Image() const { return m_image; }
    void SetImage(const QString& path) { m_image = path; }
    int FileType() const { return m_fileType; }
    void SetFileType(int type) { m_fileType = type; }
    // Resolution asked of the scanner, dots per inch.
    int Resolution() const { return m_dpi; }
    void SetResolution(int dpi) { m_dpi = dpi; }

    // Scans into Image and emits ScanDone before it returns. Throws ScanError: CannotOpen or
    // CannotStart when the scanner did not begin, Lost when it stopped during the scan,
    // Cancelled when the user cancelled; Image is then left as it was.
    void StartScan();

signals:
    void ScanDone();

private:
    QPointer<QWidget> m_window;
    QString m_scannerName;
    QString m_device;
    QString m_image;
    int m_fileType = 6;
    int m_dpi = 150;
};

}  // namespace scan
