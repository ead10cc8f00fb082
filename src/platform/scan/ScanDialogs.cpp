/*
 * Builds the progress and scanner choice windows and turns what the user does in them into a
 * signal or a device name. Cancelling does not close the progress dialog: reject() emits
 * cancelRequested(), and whoever runs the scan closes the dialog afterwards. The choice dialog
 * keeps its own list of the scanners, from which chosen() looks up the name behind the current
 * row.
 */
#include "platform/scan/ScanDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace scan {

ScanProgressDialog::ScanProgressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanProgress"));
    setWindowTitle(QStringLiteral("SCANNING"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    m_label = new QLabel(QStringLiteral("Scanning a picture..."), this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barProgress"));
    m_bar->setRange(0, 100);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The button takes the same way as Esc and the close box, so one place handles every cancel.
    connect(m_cancel, &QPushButton::clicked, this, &ScanProgressDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    resize(360, sizeHint().height());
}

void ScanProgressDialog::setPercent(int percent)
{
    if (percent < 0) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator; the other branch restores
        // the range once a percent is known.
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, 100);
        m_bar->setValue(percent);
    }
}

void ScanProgressDialog::reject()
{
    // The disabled button marks a cancel already asked for, so a second Esc emits nothing.
    // QDialog::reject() is not called, since it would hide the dialog while the scan is still
    // ending.
    if (!m_cancel->isEnabled())
        return;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelling the scan..."));
    emit cancelRequested();
}

ScannerSelectDialog::ScannerSelectDialog(const QList<ScannerInfo>& scanners, const QString& current, QWidget* parent)
    : QDialog(parent), m_scanners(scanners)
{
    setObjectName(QStringLiteral("SelectScanner"));
    setWindowTitle(QStringLiteral("SELECT SCANNER"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* label = new QLabel(scanners.isEmpty() ? QStringLiteral("No scanner was found.")
                                                : QStringLiteral("Choose the scanner to use:"),
                             this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstScanners"));
    for (const ScannerInfo& s : scanners)
        m_list->addItem(s.label());
    // Row 0 stands when `current` is not among the scanners.
    int row = 0;
    for (int i = 0; i < scanners.size(); ++i)
        if (scanners[i].name == current)
            row = i;
    if (!scanners.isEmpty())
        m_list->setCurrentRow(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!scanners.isEmpty());
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // The dialog opens ready for the choice, or for leaving when there is none.
    if (!scanners.isEmpty())
        m_list->setFocus();
    else
        buttons->button(QDialogButtonBox::Cancel)->setFocus();
    resize(420, 260);
}

QString ScannerSelectDialog::chosen() const
{
    // Rows were added in the order of m_scanners, so a row number is also an index into it;
    // sorting the list widget would break this. With no current row currentRow() is -1, which
    // gives an empty string.
    const int row = m_list->currentRow();
    return row >= 0 && row < m_scanners.size() ? m_scanners[row].name : QString();
}

}  // namespace scan
