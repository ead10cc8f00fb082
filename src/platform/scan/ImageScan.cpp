/*
 * Scans one picture and writes it to the named file. StartScan resolves a device if none is set,
 * checks the settings, scans on a worker thread while a dialog runs in the calling thread, then
 * saves the result. Problems leave as exceptions, and ScanDone is emitted only after the file has
 * been written.
 */
#include "platform/scan/ImageScan.h"

#include <exception>
#include <memory>

#include <QThread>
#include <QTimer>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PageOperations.h"
#include "platform/scan/Sane.h"
#include "platform/scan/ScanDialogs.h"
#include "platform/scan/ScanError.h"

namespace scan {

using Kind = ScanError::Kind;

namespace {

// Runs the scan on a worker thread behind the progress dialog; returns when it has ended.
QImage scanWithProgress(ScanRun& run, QWidget* window)
{
    ScanProgressDialog dialog(window);
    QImage picture;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        try {
            picture = run.run();
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is carried
            // over and thrown again in the calling thread.
            failure = std::current_exception();
        }
    }));
    // The dialog lives in the calling thread, so this signal is queued to it: even a scan that
    // ends before exec() starts still closes the dialog.
    QObject::connect(worker.get(), &QThread::finished, &dialog, &QDialog::accept);
    QObject::connect(&dialog, &ScanProgressDialog::cancelRequested, [&run]() { run.cancel(); });
    QTimer progress;
    progress.setInterval(50);
    QObject::connect(&progress, &QTimer::timeout, &dialog, [&]() { dialog.setPercent(run.percent()); });
    progress.start();
    worker->start();
    dialog.exec();
    // Only after this are picture and failure no longer written by the worker, and a QThread must
    // not be destroyed while running.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
    return picture;
}

}  // namespace

ImageScan::ImageScan(QWidget* window) : QObject(window), m_window(window) {}

void ImageScan::OpenScanner() { m_device = resolveScanner(m_scannerName); }

bool ImageScan::ShowSelectScanner()
{
    ScannerSelectDialog dialog(listScanners(), m_scannerName, m_window);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return false;
    m_scannerName = dialog.chosen();
    return true;
}

void ImageScan::StartScan()
{
    if (m_device.isEmpty())
        OpenScanner();
    // File type and name are checked before the scan, so a bad setting does not cost the user a
    // finished page.
    imaging::FileType type;
    switch (m_fileType) {
    case 1: type = imaging::FileType::Tiff; break;
    case 3: type = imaging::FileType::Bmp; break;
    case 6: type = imaging::FileType::Jpeg; break;
    default: throw ScanError(Kind::CannotStart, QStringLiteral("Scans cannot be written in file type %1").arg(m_fileType));
    }
    if (m_image.isEmpty())
        throw ScanError(Kind::CannotStart, QStringLiteral("No file is named for the scan"));
    ScanRun run(m_device, m_dpi);
    const QImage picture = scanWithProgress(run, m_window);
    try {
        if (type == imaging::FileType::Tiff)
            imaging::writeSinglePage(m_image, picture);
        else
            imaging::savePicture(picture, m_image, type);
    } catch (const imaging::ImageError& e) {
        // Callers thus get a failed write as a ScanError, too; errors from the scan itself arise
        // outside this try and pass unchanged.
        throw ScanError(Kind::WriteFailed, e.message());
    }
    emit ScanDone();
}

}  // namespace scan
