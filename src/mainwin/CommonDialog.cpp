#include "mainwin/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>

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

std::optional<QString> CommonDialog::run(const Request& r)
{
    if (g_answerer)
        return g_answerer(r);
    QString chosen;
    switch (r.kind) {
    case Kind::Open:
        chosen = QFileDialog::getOpenFileName(m_parent, r.title, r.folder, qtFilter(r.filter));
        break;
    case Kind::Save:
        chosen = QFileDialog::getSaveFileName(m_parent, r.title, r.folder, qtFilter(r.filter));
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
    return chosen;
}

std::optional<QString> CommonDialog::ShowOpen(const QString& title, const QString& filter, const QString& folder)
{
    return run({Kind::Open, title, filter, folder, {}});
}

std::optional<QString> CommonDialog::ShowSave(const QString& title, const QString& filter, const QString& folder)
{
    return run({Kind::Save, title, filter, folder, {}});
}

std::optional<QColor> CommonDialog::ShowColor(const QColor& initial, const QString& title)
{
    const auto answer = run({Kind::Color, title, {}, {}, initial});
    if (!answer)
        return std::nullopt;
    return QColor(*answer);
}
