#include "database/ModuleDBMaintenance.h"

#include <algorithm>
#include <iterator>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "core/EndProgram.h"
#include "core/FileOperations.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/cFrmInput.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "platform/ui/Events.h"

namespace {

// A name that stays inside its folder: no separator, no "..", no control character.
bool isNameInFolder(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

const QString kOpenCaption = QStringLiteral("OPENNING DATA BASE!");
const QString kRepairCaption = QStringLiteral("REPAIR DATABASE");

// The engine's rollback journal of a database file: it belongs to that file alone.
QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

// Renames an album file with its journal, if it has one, so that the engine plays the journal
// back into this album and never into a later one of the old name. A journal already lying at the
// new name belongs to no file (its file would have stopped the rename) and goes first.
bool renameWithJournal(const QString& from, const QString& to)
{
    const bool journal = QFileInfo::exists(journalOf(from));
    QFile::remove(journalOf(to));
    if (!Rename_File(from, to))
        return false;
    if (journal && !Rename_File(journalOf(from), journalOf(to))) {
        Rename_File(to, from);  // the album goes back to its journal
        return false;
    }
    return true;
}

// What a repair kept and lost, for its message (short: the box shows 150 characters): for an
// album its pages, pictures and attachments, else the records; "Nothing lost." when all was kept.
QString recoveredText(const dao::RepairReport& report, dao::Database& repaired, const RestoredRows& restored)
{
    struct Kind { const char* table; const char* key; const char* many; qint64 kept = 0, lost = 0, partial = 0; };
    Kind kinds[] = {{"Pictures", "Cd", "pages"}, {"Pictures_Orignal", "Cd", "pictures"}, {"WriteUp", "Picture_cd", "attachments"}};
    qint64 others = 0;  // lost rows of the tables besides those and the settings
    qint64 lostRows = 0;
    for (const dao::TableRepair& t : report.tables) {
        const qint64 lost = std::max<qint64>(0, t.known - t.recovered);
        lostRows += lost;
        bool counted = t.table.compare(QLatin1String("Application_Property"), Qt::CaseInsensitive) == 0;
        for (const Kind& kind : kinds)
            counted = counted || t.table.compare(QLatin1String(kind.table), Qt::CaseInsensitive) == 0;
        if (!counted)
            others += lost;
    }
    const bool album = std::all_of(std::begin(kinds), std::end(kinds),
                                   [&](const Kind& kind) { return repaired.TableExists(QLatin1String(kind.table)); });
    if (!album) {
        if (lostRows > 0)
            return QStringLiteral("\n\nRecords %1 kept, %2 lost.").arg(report.rowsRecovered).arg(lostRows);
        if (!report.complete)
            return QStringLiteral("\n\nOnly %1 records could be recovered.").arg(report.rowsRecovered);
        return QStringLiteral("\n\nRecords %1 kept. Nothing lost.").arg(report.rowsRecovered);
    }
    for (Kind& kind : kinds) {
        kind.kept = repaired.Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <> 'Blank'")
                                        .arg(QLatin1String(kind.table), QLatin1String(kind.key)))
                        .toLongLong();
        for (const dao::TableRepair& t : report.tables)
            if (t.table.compare(QLatin1String(kind.table), Qt::CaseInsensitive) == 0) {
                kind.lost = std::max<qint64>(0, t.known - t.recovered);
                kind.partial = std::min(t.partial, kind.kept);
            }
    }
    // A page kept without some value has at least lost its picture; one made again for its
    // pictures has none.
    if (kinds[0].partial > 0 || restored.pages > 0)
        kinds[0].partial = std::min(kinds[0].kept, kinds[0].partial + restored.pages);
    // Pages 3 kept (1 without picture), 1 lost. Pictures 5 kept. ...: pictures and attachments
    // are left out when there are none.
    QString text;
    bool anyLost = others > 0 || restored.properties > 0;
    for (const Kind& kind : kinds) {
        if (kind.kept == 0 && kind.lost == 0 && kind.table != kinds[0].table)
            continue;
        QString part = QStringLiteral("%1 %2 kept").arg(QLatin1String(kind.many)).arg(kind.kept);
        part[0] = part[0].toUpper();
        if (kind.partial > 0)
            part += (kind.table == kinds[0].table ? QStringLiteral(" (%1 without picture)") : QStringLiteral(" (%1 incomplete)"))
                        .arg(kind.partial);
        if (kind.lost > 0)
            part += QStringLiteral(", %1 lost").arg(kind.lost);
        anyLost = anyLost || kind.lost > 0 || kind.partial > 0;
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + part + u'.';
    }
    if (others > 0)
        text += QStringLiteral(" Other records lost: %1.").arg(others);
    if (restored.properties > 0)
        text += QStringLiteral(" Settings reset.");
    if (!anyLost)
        text += report.complete ? QStringLiteral(" Nothing lost.")
                                : QStringLiteral(" Only %1 records could be recovered.").arg(report.rowsRecovered);
    return QStringLiteral("\n\n") + text;
}

}  // namespace

bool Open_Database(const QString& folder, const QString& fileName, const QString& password, dao::Database& db)
{
    if (!isNameInFolder(fileName))
        return false;
    const QString path = QDir(folder).filePath(fileName);
    try {
        db = dao::DefaultWorkspace().OpenDatabase(path, true, false, password);
        return true;
    } catch (const dao::Error& e) {
        switch (e.number()) {
        case dao::err::InUse:
        case dao::err::ExclusiveElsewhere:
            Msg_Box(QStringLiteral("Critical Error !!"), 16, kOpenCaption, 0, true);
            End_Program();
            return false;
        case dao::err::FileNotFound:
            Msg_Box(Path_Message(QStringLiteral("Database File Not Found: "), path), 16, kOpenCaption, 0, true);
            return false;
        case dao::err::NotValidPassword:
            // The engine cannot tell a wrong key from a damaged first page; a repair cannot
            // rebuild that page, so none is offered.
            Msg_Box(Path_Message(QStringLiteral("The file is damaged or uses another database key: "), path), 16,
                    kOpenCaption, 0, true);
            return false;
        case dao::err::NotDatabase:
            Msg_Box(Path_Message(QStringLiteral("Not A Vorlique Database: "), path), 16, kOpenCaption, 0, true);
            return false;
        case dao::err::Corrupt:
            if (Msg_Box(Path_Message(QStringLiteral("Database Damaged, Repair It? "), path), 4, kOpenCaption, 0, true)
                == msgbox::Yes)
                Repair_Database(folder, fileName, password);
            return false;
        default:
            // The engine's own words say why: a read-only file, a folder that cannot be written...
            Msg_Box(Reason_Message(Path_Message(QStringLiteral("Couldn't Open Database: "), path), e.text()), 16,
                    kOpenCaption, 0, true);
            return false;
        }
    } catch (const std::exception& e) {
        Msg_Box(Reason_Message(Path_Message(QStringLiteral("Couldn't Open Database: "), path), QString::fromLocal8Bit(e.what())),
                16, kOpenCaption, 0, true);
        return false;
    }
}

bool Repair_Database(const QString& folder, const QString& fileName, const QString& password)
{
    if (!isNameInFolder(fileName))
        return false;
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo(dao::databaseFileName(path)).isFile())
        return false;
    Msg_Box(Path_Message(QStringLiteral("Repairing Database: "), path), 64, kRepairCaption, 0, true);
    QString reason;
    try {
        QString recovered;
        {
            HourglassPointer hourglass;
            const dao::RepairReport report = dao::DefaultWorkspace().RepairDatabase(path, password);
            // A lost property row comes back as its default, a lost page of kept pictures as an
            // empty page: the album opens again and shows what it still holds.
            // Its own workspace: a transaction pending on the program's files is none of its business.
            dao::Workspace own;
            dao::Database repaired = own.OpenDatabase(path, true, false, password);
            own.BeginTrans();
            RestoredRows restored;
            try {
                restored = Restore_Lost_Rows(repaired);
                own.CommitTrans();
            } catch (...) {
                own.Rollback();
                throw;
            }
            recovered = recoveredText(report, repaired, restored);
        }
        Msg_Box(Path_Message({}, path, QStringLiteral(" Repaired !") + recovered), 64, kRepairCaption, 0, true);
        return true;
    } catch (const dao::Error& e) {
        switch (e.number()) {
        case dao::err::Corrupt: reason = QStringLiteral("nothing could be recovered from it"); break;
        case dao::err::NotValidPassword: reason = QStringLiteral("it is damaged or uses another database key"); break;
        case dao::err::NotDatabase: reason = QStringLiteral("it is not a database"); break;
        case dao::err::InUse:
        case dao::err::ExclusiveElsewhere: reason = QStringLiteral("it is in use"); break;
        default: reason = e.text(); break;
        }
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    // The file stays as it was.
    Msg_Box(QStringLiteral("Couldn't Repair Database: ") + path + QStringLiteral("\n\n") + reason + u'.', 16, kRepairCaption,
            0, true);
    return false;
}

short Rename_Album(const QString& albumName, const QString& extension, const QString& folder, QStatusBar* statusBar,
                   const QString& newName)
{
    short result = -1;
    QString status = QStringLiteral("Couldn't Rename Album!");
    QString name = newName;
    try {
        bool cancelled = false;
        if (name.isEmpty()) {
            cFrmInput& input = sharedInput();
            input.setMaxLength(50);
            input.setPrompt(QStringLiteral("Enter New Album Name"));
            input.setCaption(QStringLiteral("RENAME ") + albumName);
            input.setDefault(QString());
            input.setIconName(QStringLiteral("PenTip"));
            input.setIsPassword(false);
            input.Start();
            if (input.CancelClicked()) {
                cancelled = true;
                result = 0;
                status = QStringLiteral("Rename Cancelled!");
            } else {
                name = input.ReturnValue();
            }
        }
        if (!cancelled && !name.isEmpty() && name != albumName && Is_Plain_File_Name(name)
            && Is_Plain_File_Name(albumName) && Is_Plain_File_Name(extension)) {
            const QString from = QDir(folder).filePath(albumName + u'.' + extension);
            const QString to = QDir(folder).filePath(name + u'.' + extension);
            if (QFileInfo(from).isFile() && !File_In_Use(from) && renameWithJournal(from, to)) {
                ui::DoEvents();
                result = 1;
                status = QStringLiteral("Album Renamed.");
            }
        }
    } catch (const std::exception&) {
        result = -1;
        status = QStringLiteral("Couldn't Rename Album!");
    }
    Set_Status_Panel_Text(statusBar, QStringLiteral("Comments"), status);
    return result;
}

bool Delete_Album(const QString& albumName, const QString& extension, const QString& folder)
{
    if (!Is_Plain_File_Name(albumName) || !Is_Plain_File_Name(extension))
        return false;
    const QString path = QDir(folder).filePath(albumName + u'.' + extension);
    if (!Kill_File(path))
        return false;
    // Its journal goes with it: left behind, it would be played into a later album of this name.
    QFile::remove(journalOf(path));
    return true;
}

bool Compact_Database(const QString& albumName, const QString& newName, const QString& extension,
                      const QString& folder, const QString& sourcePassword, const QString& targetPassword)
{
    if (!Is_Plain_File_Name(albumName) || !Is_Plain_File_Name(newName) || !Is_Plain_File_Name(extension))
        return false;
    if (sourcePassword != targetPassword)
        return false;
    const QString source = QDir(folder).filePath(albumName + u'.' + extension);
    const QString target = QDir(folder).filePath(newName + u'.' + extension);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;  // never replaced; this also keeps the source safe from its own name
    ui::DoEvents();

    const QString temp = QDir(folder).filePath(
        QStringLiteral(".%1.%2.compacting-%3").arg(newName, extension, QUuid::createUuid().toString(QUuid::Id128).left(12)));
    try {
        Msg_Box(Path_Message(QStringLiteral("Creating Compact Database: "), source), 64, QStringLiteral("COMPACT DATABASE"), 0, true);
        {
            HourglassPointer hourglass;
            dao::DefaultWorkspace().CompactDatabase(source, temp, sourcePassword);
            if (!Rename_File(temp, target)) {
                QFile::remove(temp);
                return false;
            }
            ui::DoEvents();
        }
        // The file made, not the one it was made from.
        Msg_Box(Path_Message(QStringLiteral("Database "), target, QStringLiteral(" Created !")), 64,
                QStringLiteral("COMPACT DATABASE"), 0, true);
        ui::DoEvents();
        return true;
    } catch (const std::exception&) {
        QFile::remove(temp);
        return false;
    }
}
