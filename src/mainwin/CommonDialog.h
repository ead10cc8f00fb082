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
        QString fileName;     // proposed name, "" for none
        int filterIndex = 0;  // filter shown first, from 1; 0 the first
    };
    // What the user chose: the path (or colour name for Color) and the filter, counted from 1
    // (0 when the dialog's answer named no filter of the list).
    struct Choice {
        Choice(QString chosenPath, int chosenFilter = 1) : path(std::move(chosenPath)), filterIndex(chosenFilter) {}
        QString path;
        int filterIndex;
    };
    // Returns the choice; nullopt when cancelled. An answerer returning only a path chose filter 1.
    using Answerer = std::function<std::optional<Choice>(const Request&)>;

    explicit CommonDialog(QWidget* parent) : m_parent(parent) {}

    std::optional<QString> ShowOpen(const QString& title, const QString& filter, const QString& folder);
    std::optional<QString> ShowSave(const QString& title, const QString& filter, const QString& folder);
    std::optional<QColor> ShowColor(const QColor& initial, const QString& title = {});

    // The file dialog as one object shared by its users: `Filter`, `FileName` and `FilterIndex`
    // go in and keep what the last user left. After a choice `FileName` holds the chosen path
    // and `FilterIndex` the chosen filter; a cancel leaves both and returns false.
    bool ShowFile(Kind kind, const QString& title, const QString& folder);
    QString Filter;
    QString FileName;
    int FilterIndex = 0;

    static void setAnswerer(Answerer answerer);

    // "Name (*.a)|*.a|Other (*.b)|*.b" becomes "Name (*.a) (<a>);;Other (*.b) (<b>)": the caption
    // as it was, then the patterns the dialog matches (shown without them), each extension in any
    // letter case and with its usual variants ("*.jpg" also matches ".JPEG", "*.tif" ".Tiff").
    static QString qtFilter(const QString& classicFilter);
    // Which of the dialog's filters (Qt form), counted from 1, the dialog handed back as chosen: as
    // given, or in another form of it (without its pattern list, its caption alone, a pattern of
    // it, in other letter case or spacing), as file dialogs do. 0 when none is recognised.
    static int filterNumber(const QStringList& filters, const QString& chosen);
    // The extension (without the dot) of the first pattern of filter `index` (from 1) of a classic
    // filter: "jpg" for "JPG files (*.jpg)|*.jpg"; "" for none or a wildcard.
    static QString filterExtension(const QString& classicFilter, int index);

private:
    std::optional<Choice> run(const Request& request);
    QWidget* m_parent;
};
