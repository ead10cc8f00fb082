/*
 * Finds normal files of one folder by name, ignoring case. Dir lists the folder and keeps what
 * matchesPattern accepts, which settles the two dot endings itself and leaves the rest to the
 * recursive matchFrom. findFileNoCase uses no wildcards: it tries the exact name, then scans the
 * listing.
 */
#include "platform/ui/FileSearch.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace ui {
namespace {

// Compares from position n of the name and p of the pattern; after a star it tries each remaining
// start, including the empty rest. For a*c and abc, the c fails at b and then matches at the end.
bool matchFrom(const QString& name, int n, const QString& pattern, int p)
{
    while (p < pattern.size()) {
        const QChar pc = pattern.at(p);
        if (pc == u'*') {
            while (p < pattern.size() && pattern.at(p) == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            for (int k = n; k <= name.size(); ++k)
                if (matchFrom(name, k, pattern, p))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        if (pc != u'?' && pc.toCaseFolded() != name.at(n).toCaseFolded())
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

}  // namespace

bool matchesPattern(const QString& fileName, const QString& pattern)
{
    if (pattern.endsWith(QLatin1StringView(".*"))) {
        // "name.*" also matches "name" itself.
        const QString stem = pattern.chopped(2);
        // With *.* the stem is *, so readme matches here; names with a dot go on to the full
        // pattern.
        if (!fileName.contains(u'.') && matchFrom(fileName, 0, stem, 0))
            return true;
    } else if (pattern.endsWith(u'.') && pattern != QLatin1StringView(".")) {
        return !fileName.contains(u'.') && matchFrom(fileName, 0, pattern.chopped(1), 0);
    }
    return matchFrom(fileName, 0, pattern, 0);
}

QStringList Dir(const QString& folder, const QString& pattern)
{
    QStringList names;
    if (folder.isEmpty() || pattern.isEmpty())
        return names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (info.isFile() && !info.isHidden() && matchesPattern(name, pattern))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal but for case fall back to an exact comparison, which keeps the order fixed.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString findFileNoCase(const QString& folder, const QString& fileName)
{
    // A slash or a dot name would lead away from the plain file names of this folder.
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(u'/') || fileName == QLatin1StringView("..")
        || fileName == QLatin1StringView("."))
        return {};
    const QFileInfo exact(QDir(folder), fileName);
    if (exact.isFile() && !exact.isHidden())
        return fileName;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0 && !name.startsWith(u'.'))
            return name;
    return {};
}

}  // namespace ui
