// Makes the shipped main database: the property table with its default rows, the empty address
// book, and the icon table from data/icons/ (one PNG per key, listed in icons.tsv).

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include "database/MainDatabase.h"
#include "platform/database/Dao.h"

namespace {

// Returns 1 so that main can report an error and set the exit code in one return statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "mkmaindb: %s\n", qPrintable(message));
    return 1;
}

// Fills the table one list row at a time and throws on the first bad row or unreadable file,
// leaving the cleanup to main.
void makeIconTable(dao::Database& db, const QString& tsv, const QString& folder)
{
    // NOCASE on the key makes "ab" and "AB" the same cd, so the list cannot hold both.
    db.Execute("CREATE TABLE icons ("
               " cd TEXT(10) NOT NULL COLLATE NOCASE PRIMARY KEY,"
               " Icon BLOB,"
               " Icon_name TEXT(50) COLLATE NOCASE)");
    db.Execute("CREATE UNIQUE INDEX pk_icons ON icons (cd)");
    db.Execute("CREATE INDEX idx_icons_icon_name ON icons (Icon_name)");

    QFile list(tsv);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + tsv).toStdString());
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A # marks a comment only in the first column; after a leading space the line is read as
        // data.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // Fields are not trimmed, so a stray space becomes part of the key or file name. Columns
        // after the second are ignored.
        const QStringList cols = line.split('\t');
        if (cols.size() < 2)
            throw std::runtime_error(("bad line in icons.tsv: " + line).toStdString());
        // The second column is both picture name and Icon_name: "a1<tab>disk" loads disk.png and
        // stores key a1 with name disk.
        QFile png(QDir(folder).filePath(cols[1] + ".png"));
        if (!png.open(QIODevice::ReadOnly))
            throw std::runtime_error(("missing picture " + png.fileName()).toStdString());
        db.Execute("INSERT INTO icons (cd, Icon, Icon_name) VALUES (?, ?, ?)", {cols[0], png.readAll(), cols[1]});
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return fail("usage: mkmaindb SETTINGS ICONS.tsv ICON_FOLDER OUTPUT");
    const QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    // Checked before the try block, so a missing password leaves an existing output file
    // untouched.
    const QString password = settings.value("Database/Password").toString();
    if (password.isEmpty())
        return fail("no database password in " + QString::fromLocal8Bit(argv[1]));
    try {
        dao::Workspace ws;
        dao::Database db = ws.CreateDatabase(QString::fromLocal8Bit(argv[4]), password);
        Make_Main_Database_Tables(db);
        makeIconTable(db, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        db.Close();
    } catch (const dao::Error& e) {
        // Leaving the try block has already destroyed db and ws, so the half-built file is removed
        // after their destructors have run.
        QFile::remove(QString::fromLocal8Bit(argv[4]));
        return fail(e.text() + " " + e.where());
    } catch (const std::exception& e) {
        QFile::remove(QString::fromLocal8Bit(argv[4]));
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
