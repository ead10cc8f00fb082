/*
 * Shows the file and colour dialogs and translates between the classic "name|pattern" filters and
 * Qt's. The Show methods pack their arguments into a request for run(), which hands it to the
 * installed answerer or, without one, to the Qt dialog. On the way in qtFilter() builds the filter
 * list; on the way out filterNumber() finds the place of the chosen filter in that same list. A
 * cancel travels back as nullopt.
 */
#include "mainwin/CommonDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// One slot shared by every CommonDialog object; while it is empty, run() shows the real dialogs.
CommonDialog::Answerer g_answerer;
}

void CommonDialog::setAnswerer(Answerer answerer)
{
    g_answerer = std::move(answerer);
}

namespace {

// "jpg" -> "[jJ][pP][gG]": the letters in either case, as a wildcard.
QString anyCase(const QString& text)
{
    QString out;
    // Characters that are not letters pass through as they are: "mp3" becomes "[mM][pP]3".
    for (const QChar c : text)
        out += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
    return out;
}

// The wildcards one classic pattern stands for.
QStringList matchingPatterns(const QString& pattern)
{
    static const QList<QStringList> variants = {{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe")},
                                                {QStringLiteral("tif"), QStringLiteral("tiff")}};
    // A pattern of another shape, such as a plain "*", has no extension to vary and is kept
    // unchanged.
    if (!pattern.startsWith(QStringLiteral("*.")))
        return {pattern};
    const QString ext = pattern.mid(2).toLower();
    QStringList exts{ext};
    // The whole group takes the place of the single extension, so "*.jpeg" gives the same three
    // wildcards as "*.jpg". An extension in no group stays alone.
    for (const QStringList& group : variants)
        if (group.contains(ext))
            exts = group;
    QStringList out;
    for (const QString& e : exts)
        out << QStringLiteral("*.") + anyCase(e);
    return out;
}

// "Caption (*.a) (<a>)" -> "Caption (*.a)": the text before a final bracketed list, as file
// dialogs show a filter without its details.
QString withoutLastList(const QString& filter)
{
    const QString text = filter.trimmed();
    if (!text.endsWith(u')'))
        return text;
    // With no opening bracket, or one at the very start, cutting would leave nothing, so the text
    // is kept whole: "(*.tif)" stays "(*.tif)".
    const qsizetype open = text.lastIndexOf(u'(');
    return open <= 0 ? text : text.left(open).trimmed();
}

QString normalised(const QString& text)
{
    return text.simplified().toLower();
}

// The "*.ext" patterns a text names, in lower case.
QStringList patternsIn(const QString& text)
{
    // Needs a letter or digit right after the dot, so the wildcards made by anyCase(), such as
    // "*.[tT][iI][fF]", are passed over and the plain patterns of the caption are found.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.[A-Za-z0-9]+)"));
    QStringList out;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLower();
    return out;
}

}  // namespace

int CommonDialog::filterNumber(const QStringList& filters, const QString& chosen)
{
    // A dialog that reports no filter ends here, before the looser comparisons below.
    if (chosen.trimmed().isEmpty())
        return 0;
    if (const qsizetype exact = filters.indexOf(chosen); exact >= 0)
        return int(exact) + 1;
    const QString wanted = normalised(chosen);
    // For "TIFF (*.tif) (*.[tT][iI][fF])" the loop tries the full text, then "TIFF (*.tif)", then
    // "TIFF". Each is held against the answer with and without its own last list, and the first
    // filter in list order wins when two share a caption.
    const QString wantedShort = normalised(withoutLastList(chosen));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString shown = withoutLastList(filters[i]);
        for (const QString& form : {filters[i], shown, withoutLastList(shown)})
            if (normalised(form) == wanted || normalised(form) == wantedShort)
                return int(i) + 1;
    }
    // An answer of patterns alone ("*.jpg"): the first filter that holds its first pattern.
    const QStringList named = patternsIn(chosen);
    for (qsizetype i = 0; i < filters.size() && !named.isEmpty(); ++i)
        if (patternsIn(filters[i]).contains(named.front()))
            return int(i) + 1;
    return 0;
}

QString CommonDialog::filterExtension(const QString& classicFilter, int index)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    // Names and patterns alternate after the split, so the patterns of filter 1 sit at position 1
    // and those of filter 2 at position 3.
    const int at = 2 * (index - 1) + 1;
    if (index < 1 || at >= parts.size())
        return {};
    const QString first = parts[at].split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
    if (!first.startsWith(QStringLiteral("*.")))
        return {};
    const QString ext = first.mid(2);
    return ext.contains(u'*') || ext.contains(u'?') ? QString() : ext;
}

QString CommonDialog::qtFilter(const QString& classicFilter)
{
    // Text without a bar is taken to be in Qt form already and passes unchanged.
    if (!classicFilter.contains(QLatin1Char('|')))
        return classicFilter;
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    // Walks in pairs; a last name without patterns after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i];
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList matched;
        for (const QString& p : patterns)
            matched << matchingPatterns(p.trimmed());
        // "TIFF|*.tif" gets the caption "TIFF (*.tif)". The wildcards then follow in a second
        // bracket, which is the part the dialog is told to hide.
        const QString caption =
            name.contains(QLatin1Char('(')) ? name : name + QStringLiteral(" (") + patterns.join(u' ') + QLatin1Char(')');
        out << caption + QStringLiteral(" (") + matched.join(u' ') + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<CommonDialog::Choice> CommonDialog::run(const Request& r)
{
    if (g_answerer)
        return g_answerer(r);
    const QStringList filters = qtFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // A filter number outside the list leaves this empty, so no filter is proposed to the dialog.
    QString selected = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? filters[r.filterIndex - 1] : QString();
    // A name left with its folder by an earlier choice proposes only its name in the start folder.
    const QString start = r.fileName.isEmpty() ? r.folder : QDir(r.folder).filePath(QFileInfo(r.fileName).fileName());
    QString chosen;
    switch (r.kind) {
    case Kind::Open:
        chosen = QFileDialog::getOpenFileName(m_parent, r.title, start, filters.join(QStringLiteral(";;")), &selected,
                                              QFileDialog::HideNameFilterDetails);
        break;
    case Kind::Save:
        // The program asks its own question before a file is replaced.
        chosen = QFileDialog::getSaveFileName(m_parent, r.title, start, filters.join(QStringLiteral(";;")), &selected,
                                              QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
        break;
    case Kind::Color: {
        const QColor c = QColorDialog::getColor(r.color, m_parent, r.title);
        // A cancelled colour dialog returns an invalid colour, which leaves `chosen` empty and so
        // joins the cancel path of the file dialogs. A valid one travels as "#rrggbb" text, which
        // ShowColor() turns back into a colour.
        if (c.isValid())
            chosen = c.name();
        break;
    }
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return Choice(chosen, filterNumber(filters, selected));
}

std::optional<QString> CommonDialog::ShowOpen(const QString& title, const QString& filter, const QString& folder)
{
    const auto choice = run({Kind::Open, title, filter, folder, {}, {}, 0});
    return choice ? std::optional<QString>(choice->path) : std::nullopt;
}

std::optional<QString> CommonDialog::ShowSave(const QString& title, const QString& filter, const QString& folder)
{
    const auto choice = run({Kind::Save, title, filter, folder, {}, {}, 0});
    return choice ? std::optional<QString>(choice->path) : std::nullopt;
}

std::optional<QColor> CommonDialog::ShowColor(const QColor& initial, const QString& title)
{
    const auto answer = run({Kind::Color, title, {}, {}, initial, {}, 0});
    if (!answer)
        return std::nullopt;
    return QColor(answer->path);
}

bool CommonDialog::ShowFile(Kind kind, const QString& title, const QString& folder)
{
    // Unlike ShowOpen() and ShowSave(), this passes the shared fields in, and it writes them back
    // only after a choice. A filter that was not recognised comes back as 0, so the next dialog
    // starts without a proposed filter.
    const auto choice = run({kind, title, Filter, folder, {}, FileName, FilterIndex});
    if (!choice)
        return false;
    FileName = choice->path;
    FilterIndex = choice->filterIndex;
    return true;
}
