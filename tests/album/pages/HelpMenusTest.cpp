// The help page names menu commands as the windows show them.

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "AlbumWindowFixture.h"

namespace {

QString plain(QString title)
{
    return title.remove(QLatin1Char('&')).simplified();
}

// Every menu path of the bar, as "Options, Scanning, Select Scanner".
void collect(const QList<QAction*>& actions, const QString& prefix, QSet<QString>& paths)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString path = prefix.isEmpty() ? plain(a->text()) : prefix + QStringLiteral(", ") + plain(a->text());
        paths.insert(path);
        if (QMenu* sub = a->menu())
            collect(sub->actions(), path, paths);
    }
}

}  // namespace

TEST_F(AlbumWindowTest, EveryMenuCommandTheHelpPageNamesExists)
{
    // The main window's own menus, then those the album window brings.
    QSet<QString> paths;
    collect(main().menuBar()->actions(), {}, paths);
    makeAlbum({{"000001", "Lake", "", "", 1}});
    ASSERT_TRUE(openWindow());
    collect(main().menuBar()->actions(), {}, paths);

    QFile page(QStringLiteral(VQ_SOURCE_DIR "/data/help/vorlique.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    static const QRegularExpression named(QStringLiteral("<span class=\"ui\">([^<]*, [^<]*)</span>"));
    int checked = 0;
    for (const QRegularExpressionMatch& m : named.globalMatch(html)) {
        const QString path = m.captured(1).simplified();
        EXPECT_TRUE(paths.contains(path)) << path.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 5);
}
