/*
 * Fills a list widget with one item per page of a picture file and replaces the blank icons by
 * thumbnails in small steps on the event loop. SetImage opens the file, adds the items and
 * arranges for the zero-interval timer to start, either at once or after the next paint. Each tick
 * runs makeNext, which handles the item at m_next and moves on, so the window stays responsive
 * between pages. What is known of a page lives in its item's data roles, through which
 * SetDecodedPicture and SetThumbnail spare makeNext a read.
 */
#include "platform/imaging/ThumbnailStrip.h"

#include <QPainter>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/PictureFile.h"

namespace imaging {

namespace {
constexpr int kPageRole = Qt::UserRole + 1;
// The fitted QImage that Thumbnail returns; null until it is made, and still null after a failed
// read.
constexpr int kPictureRole = Qt::UserRole + 2;
constexpr int kGivenRole = Qt::UserRole + 3;  // the thumbnail was given, not read from the file
constexpr int kDecodedRole = Qt::UserRole + 4;  // the page as decoded elsewhere, until its thumbnail is made
}  // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    // Rows that fill the strip's width and wrap; a resize lays them out again.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    // Applies the default 96 by 96 box, so that the icon and grid sizes are set before any file is
    // shown.
    SetThumbSize(m_size.width(), m_size.height());
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ThumbnailStrip::makeNext);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit Click(item ? item->data(kPageRole).toInt() : 0);
    });
}

ThumbnailStrip::~ThumbnailStrip() = default;

void ThumbnailStrip::SetThumbSize(int pixels)
{
    SetThumbSize(pixels, pixels);
}

void ThumbnailStrip::SetThumbSize(int widthPixels, int heightPixels)
{
    // A side below 16 is raised to 16. The grid cell adds room for one caption line: a 96 pixel
    // box gives cells 112 wide. Thumbnails already made keep their pixels until the file is read
    // again.
    m_size = QSize(qMax(16, widthPixels), qMax(16, heightPixels));
    setIconSize(m_size);
    setGridSize(QSize(m_size.width() + 16, m_size.height() + fontMetrics().height() + 12));
}

void ThumbnailStrip::SetBackColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

QColor ThumbnailStrip::BackColor() const { return palette().color(QPalette::Base); }

void ThumbnailStrip::SetThumbCaptionColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

QColor ThumbnailStrip::ThumbCaptionColor() const { return palette().color(QPalette::Text); }

void ThumbnailStrip::SetImage(const QString& path)
{
    // The old state goes before the new file is opened, so when PictureFile throws the strip is
    // left empty, with no path and no timer running.
    m_timer.stop();
    m_startOnPaint = false;
    clear();
    m_file.reset();
    m_path.clear();
    m_next = 0;
    if (path.isEmpty())
        return;
    m_file = std::make_unique<PictureFile>(path);
    m_path = path;
    QPixmap blank(m_size);
    blank.fill(palette().color(QPalette::Base));
    for (int p = 1; p <= m_file->pageCount(); ++p) {
        // The caption is copied because replace works in place, and m_caption must keep its "#"
        // for the other pages.
        auto* item = new QListWidgetItem(QIcon(blank), QString(m_caption).replace(QLatin1Char('#'), QString::number(p)), this);
        item->setData(kPageRole, p);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    // A shown strip paints its captions (and the window its picture) before any thumbnail is made.
    if (isVisible() && !viewport()->visibleRegion().isEmpty()) {
        // paintEvent sees this flag and starts the timer; the update below makes sure that a paint
        // comes.
        m_startOnPaint = true;
        viewport()->update();
    } else {
        // A hidden or fully covered strip may get no paint for a long time, so its thumbnails
        // start now.
        m_timer.start();
    }
}

void ThumbnailStrip::SetDecodedPicture(int page, const QImage& picture)
{
    if (QListWidgetItem* it = item(page - 1); it && !picture.isNull() && it->data(kPictureRole).isNull())
        it->setData(kDecodedRole, picture);
}

void ThumbnailStrip::Refresh()
{
    // A copy is needed: SetImage takes a reference and clears m_path before it opens the file.
    const QString path = m_path;
    QList<int> selected;
    for (int p = 1; p <= count(); ++p)
        if (ThumbSelected(p))
            selected << p;
    SetImage(path);
    for (int p : selected)
        if (p <= count())
            SetThumbSelected(p, true);
}

void ThumbnailStrip::ClearThumbSelection() { clearSelection(); }

void ThumbnailStrip::SetThumbSelected(int page, bool selected)
{
    if (QListWidgetItem* it = item(page - 1)) {
        it->setSelected(selected);
        if (selected)
            scrollToItem(it);
    }
}

bool ThumbnailStrip::ThumbSelected(int page) const
{
    const QListWidgetItem* it = item(page - 1);
    return it && it->isSelected();
}

void ThumbnailStrip::SetThumbCaption(const QString& caption)
{
    m_caption = caption;
    for (int i = 0; i < count(); ++i)
        item(i)->setText(QString(m_caption).replace(QLatin1Char('#'), QString::number(i + 1)));
}

QImage ThumbnailStrip::Thumbnail(int page) const
{
    const QListWidgetItem* it = item(page - 1);
    return it ? it->data(kPictureRole).value<QImage>() : QImage();
}

void ThumbnailStrip::SetThumbnail(int page, const QImage& picture)
{
    QListWidgetItem* it = item(page - 1);
    if (!it || picture.isNull())
        return;
    const QImage small = picture.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    it->setData(kPictureRole, small);
    // Makes makeNext skip this page, so that the picture in the file does not replace the one
    // given here.
    it->setData(kGivenRole, true);
    it->setIcon(QIcon(QPixmap::fromImage(small)));
}

void ThumbnailStrip::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_startOnPaint) {
        // Cleared first, so later paints do not start the timer again.
        m_startOnPaint = false;
        m_timer.start();
    }
}

void ThumbnailStrip::makeNext()
{
    if (!m_file || m_next >= count()) {
        m_timer.stop();
        return;
    }
    // The cursor moves before anything can return or throw, so a damaged page is tried once and
    // the pages after it still get their turn.
    QListWidgetItem* it = item(m_next++);
    if (it->data(kGivenRole).toBool())
        return;
    const int page = it->data(kPageRole).toInt();
    const QImage decoded = it->data(kDecodedRole).value<QImage>();
    // The item lets go of the full-size picture here; the local copy lasts until this call ends.
    it->setData(kDecodedRole, QVariant());
    // Uses the decoded picture only where fitting does not enlarge it. 800 by 600 fits a 96 box as
    // 96 by 72 and is used; 50 by 40 would grow to 96 wide, so the page is read from the file.
    if (!decoded.isNull() && decoded.size().scaled(m_size, Qt::KeepAspectRatio).width() <= decoded.width()) {
        const QImage picture = decoded.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        it->setData(kPictureRole, picture);
        it->setIcon(QIcon(QPixmap::fromImage(picture)));
        return;
    }
    try {
        const QSize full = m_file->pageInfo(page).shownSize();
        // The smaller ratio makes both sides fit: 2480 by 3508 in a 96 box gives the lesser of
        // 0.039 and 0.027. readPage may return somewhat more than asked, and the scaling after it
        // brings the picture to the exact fit.
        const double scale = qMin(double(m_size.width()) / qMax(1, full.width()),
                                  double(m_size.height()) / qMax(1, full.height()));
        const QImage picture = m_file->readPage(page, qMin(1.0, scale))
                                   .scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        it->setData(kPictureRole, picture);
        it->setIcon(QIcon(QPixmap::fromImage(picture)));
    } catch (const ImageError& error) {
        it->setToolTip(error.message());  // a damaged page shows an empty square and says why
    } catch (const std::bad_alloc&) {
        it->setToolTip(QStringLiteral("Not enough memory for this picture"));
    } catch (const std::exception& error) {
        it->setToolTip(QString::fromLocal8Bit(error.what()));
    }
}

}  // namespace imaging
