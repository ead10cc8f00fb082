#pragma once

// `CommonDialog1`: the file-open, file-save and colour dialogs of every window, parented to the
// main window. Tests install an answerer in place of the real dialogs, so nothing blocks.

#include <functional>
#include <optional>

#include <QColor>
#include <QString>

class QWidget;

class CommonDialog {
public:
    enum class Kind { Open, Save, Color };
    struct Request {
        Kind kind = Kind::Open;
        QString title;
        QString filter;  // classic form "TIFF files (*.tif)|*.tif" or Qt form
        QString folder;
        QColor color;
    };
    // Returns the chosen path (or colour name for Color); nullopt when cancelled.
    using Answerer = std::function<std::optional<QString>(const Request&)>;

    explicit CommonDialog(QWidget* parent) : m_parent(parent) {}

    std::optional<QString> ShowOpen(const QString& title, const QString& filter, const QString& folder);
    std::optional<QString> ShowSave(const QString& title, const QString& filter, const QString& folder);
    std::optional<QColor> ShowColor(const QColor& initial, const QString& title = {});

    static void setAnswerer(Answerer answerer);

    // "Name (*.a)|*.a|Other (*.b)|*.b" becomes "Name (*.a) (<a>);;Other (*.b) (<b>)": the caption
    // as it was, then the patterns the dialog matches (shown without them), each extension in any
    // letter case and with its usual variants ("*.jpg" also matches ".JPEG", "*.tif" ".Tiff").
    static QString qtFilter(const QString& classicFilter);

private:
    std::optional<QString> run(const Request& request);
    QWidget* m_parent;
};
