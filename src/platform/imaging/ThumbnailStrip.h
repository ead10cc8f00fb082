#pragma once

// The thumbnail strip that stands in for the thumbnail control: one small picture per page of a
// file, captioned "Pic #" with # the picture number, laid out in rows that wrap to the strip's
// width and made one at a time while the event loop runs, a shown strip's only once it has
// painted (the window's first paint does not wait for them); a click reports the picture number.
// Members keep the thumbnail control's names.

#include <memory>

#include <QListWidget>
#include <QTimer>

namespace imaging {

class PictureFile;

class ThumbnailStrip : public QListWidget {
    Q_OBJECT
public:
    explicit ThumbnailStrip(QWidget* parent = nullptr);
    ~ThumbnailStrip() override;

    QString Image() const { return m_path; }
    // Shows the pages of a file ("" empties the strip). Throws ImageError for a file it cannot read.
    void SetImage(const QString& path);
    // `picture` is page `page` of the file as decoded elsewhere (for the picture view): its
    // thumbnail is made from it where it is at least the thumbnail's size, not read again.
    void SetDecodedPicture(int page, const QImage& picture);
    // Reads the file again (the control's "follow a new file").
    void Refresh();
    void ClearThumbSelection();
    void SetThumbSelected(int page, bool selected);
    bool ThumbSelected(int page) const;
    // "#" stands for the picture number.
    void SetThumbCaption(const QString& caption);
    QString ThumbCaption() const { return m_caption; }
    void SetThumbSize(int pixels);
    // The box each thumbnail is fitted into, in pixels (ThumbWidth, ThumbHeight).
    void SetThumbSize(int widthPixels, int heightPixels);
    int ThumbWidth() const { return m_size.width(); }
    int ThumbHeight() const { return m_size.height(); }
    void SetBackColor(const QColor& colour);
    QColor BackColor() const;
    void SetThumbCaptionColor(const QColor& colour);
    QColor ThumbCaptionColor() const;
    int ThumbCount() const { return count(); }
    // True while thumbnails are still being made.
    bool ThumbnailsPending() const { return m_next < count(); }
    // The picture made for a page (null while pending or when the page cannot be read).
    QImage Thumbnail(int page) const;
    // Shows `picture` (the page as edited, not yet in the file) as the page's thumbnail.
    void SetThumbnail(int page, const QImage& picture);

signals:
    void Click(int page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeNext();

    std::unique_ptr<PictureFile> m_file;
    QString m_path;
    QString m_caption = QStringLiteral("Pic #");
    QSize m_size{96, 96};
    int m_next = 0;
    bool m_startOnPaint = false;  // thumbnails wait for the strip's next paint
    QTimer m_timer;
};

}  // namespace imaging
