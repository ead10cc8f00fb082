#pragma once

// The scan control's two windows: the progress of a scan with its Cancel button, and the
// choice of a scanner. Internal to the scanner layer; tests find them by object name.

#include <QDialog>
#include <QList>

#include "platform/scan/Sane.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace scan {

// "ScanProgress": shows the percent read; Cancel, Esc and the close box ask for a cancel and
// leave the dialog up until the scan has ended, which closes it.
class ScanProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScanProgressDialog(QWidget* parent);
    void setPercent(int percent);  // -1: the length is unknown
    void reject() override;        // asks for a cancel; the end of the scan closes the dialog

signals:
    void cancelRequested();

private:
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

// "SelectScanner": the scanners SANE sees, the chosen one current.
class ScannerSelectDialog : public QDialog {
    Q_OBJECT
public:
    ScannerSelectDialog(const QList<ScannerInfo>& scanners, const QString& current, QWidget* parent);
    QString chosen() const;

private:
    QList<ScannerInfo> m_scanners;
    QListWidget* m_list;
};

}  // namespace scan
