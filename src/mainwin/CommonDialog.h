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
    // What the user chose: the path (or colour name for Color) and the filter, counted from 1.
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

    // "Name (*.a)|*.a|Other (*.b)|*.b" becomes "Name (*.a);;Other (*.b)".
    static QString qtFilter(const QString& classicFilter);

private:
    std::optional<Choice> run(const Request& request);
    QWidget* m_parent;
};
