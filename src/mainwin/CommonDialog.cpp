#include "mainwin/CommonDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
CommonDialog::Answerer g_answerer;
}

void CommonDialog::setAnswerer(Answerer answerer)
{
    g_answerer = std::move(answerer);
}

QString CommonDialog::qtFilter(const QString& classicFilter)
{
    if (!classicFilter.contains(QLatin1Char('|')))
        return classicFilter;
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (name.contains(QLatin1Char('(')) ? name : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<CommonDialog::Choice> CommonDialog::run(const Request& r)
{
    if (g_answerer)
        return g_answerer(r);
    const QStringList filters = qtFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QString selected = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? filters[r.filterIndex - 1] : QString();
    // A name left with its folder by an earlier choice proposes only its name in the start folder.
    const QString start = r.fileName.isEmpty() ? r.folder : QDir(r.folder).filePath(QFileInfo(r.fileName).fileName());
    QString chosen;
    switch (r.kind) {
    case Kind::Open:
        chosen = QFileDialog::getOpenFileName(m_parent, r.title, start, filters.join(QStringLiteral(";;")), &selected);
        break;
    case Kind::Save:
        // The program asks its own question before a file is replaced.
        chosen = QFileDialog::getSaveFileName(m_parent, r.title, start, filters.join(QStringLiteral(";;")), &selected,
                                              QFileDialog::DontConfirmOverwrite);
        break;
    case Kind::Color: {
        const QColor c = QColorDialog::getColor(r.color, m_parent, r.title);
        if (c.isValid())
            chosen = c.name();
        break;
    }
    }
    if (chosen.isEmpty())
        return std::nullopt;
    return Choice(chosen, std::max(1, int(filters.indexOf(selected)) + 1));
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
    const auto choice = run({kind, title, Filter, folder, {}, FileName, FilterIndex});
    if (!choice)
        return false;
    FileName = choice->path;
    FilterIndex = choice->filterIndex;
    return true;
}
