/*
 * Prepares everything the program needs before its event loop runs. Main settles the program
 * folder first, since the settings file, the main database and the temporary folder are all
 * located from it. It then reads the password, opens the database, and only afterwards creates the
 * main window and connects the hooks that open the other windows. The results are left in globals
 * such as gstrAppPath and gdbMain. Each failed step makes Main return false, and exceptions that
 * reach its outer handler end in a message and the same result.
 */
#include "app/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "about/frmAbout.h"
#include "addressbook/Frm_AddressBook.h"
#include "addressbook/Frm_Client_Info.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "core/EndProgram.h"
#include "core/FileOperations.h"
#include "core/MsgBox.h"
#include "core/moduleConstants.h"
#include "database/ModuleDBMaintenance.h"
#include "mainwin/MDI_Project.h"
#include "platform/mail/MailFiles.h"
#include "security/frmSecuritySettings.h"
#include "security/frmSecuritySettingsAlbum.h"

namespace startup {

namespace {

const char* const kSettingsFile = "vorlique.conf";

bool isWritableFolder(const QString& folder)
{
    QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Copies what a fresh program folder needs from the installed one; never replaces a file.
bool seedProgramFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        // Only executables directly in the installed folder are skipped. Those in subfolders are
        // copied, and so is an .mdb file that carries an execute permission.
        if (QFileInfo(source).isExecutable() && !relative.contains('/') && !relative.endsWith(".mdb"))
            continue;  // the programs themselves stay where they are installed
        const QString target = QDir(to).filePath(relative);
        // A file already in the target may hold the user's data, so it is kept and does not count
        // as a failure.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            return false;
        // The copy takes over the permissions of its source, which may be read-only in an
        // installed folder; the databases and settings must be writable by their owner.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

}  // namespace

QString resolveProgramFolder(const QString& exeFolder, const QString& dataFolder)
{
    // Both tests must pass: an installed folder usually holds the database but cannot be written
    // to, and then the data folder is used.
    if (QFileInfo::exists(QDir(exeFolder).filePath("Album.mdb")) && isWritableFolder(exeFolder))
        return QDir::cleanPath(exeFolder);
    if (dataFolder.isEmpty())
        return {};
    // Seeding is tried only while the data folder has no Album.mdb; once that file is there, the
    // folder is used as it stands.
    if (!QFileInfo::exists(QDir(dataFolder).filePath("Album.mdb")) && !seedProgramFolder(exeFolder, dataFolder))
        return {};
    return QDir::cleanPath(dataFolder);
}

// On false, `password` keeps its earlier value; it is assigned only after a non-empty value was
// read.
bool readDatabasePassword(const QString& programFolder, QString& password)
{
    const QString file = QDir(programFolder).filePath(kSettingsFile);
    if (!QFileInfo::exists(file))
        return false;
    QSettings settings(file, QSettings::IniFormat);
    const QString value = settings.value("Database/Password").toString();
    if (value.isEmpty())
        return false;
    password = value;
    return true;
}

QString Get_Parent_Folder(const QString& path)
{
    QString copy = path;
    // Characters are dropped from the end until a separator is last. "/opt/app" and "/opt/app/"
    // both give "/opt/", "/app" gives "/", while "/" and a bare "app" give an empty text. Chopping
    // before testing is what makes a trailing separator harmless.
    while (copy.size() > 1) {
        copy.chop(1);
        if (copy.endsWith('/'))
            return copy;
    }
    return {};
}

void Connect_Windows(MDI_Project& main)
{
    Connect_Windows(main, AlbumWindowOptions{});
}

void Connect_Windows(MDI_Project& main, const AlbumWindowOptions& albumWindow)
{
    // The hooks capture the window by reference, so they must not be called after it is gone.
    main.hooks().showAddressBook = [&main] { Frm_AddressBook::Show_Address_Book(main); };
    // The options are captured by value because the overload above passes a temporary that ends
    // with the call. The session is moved on, so the album window's side takes over its ownership.
    main.hooks().showAlbumWindow = [albumWindow](std::unique_ptr<AlbumSession> session) {
        return Frm_Pictures_Tif::Show_Album_Window(std::move(session), albumWindow);
    };
    main.hooks().showPersonalInfo = [&main] { Frm_Client_Info::Show_Personal_Info_Window(&main); };
    main.hooks().showSecurityOptions = [] { frmSecuritySettings::Show_Security_Options(); };
    main.hooks().showAbout = [] { frmAbout::Show_About(); };
    // This hook is reached through the class and not through one window, so the open album is
    // looked up when it is called; with no album open, nothing happens.
    Frm_Pictures_Tif::hooks().showAlbumSecurity = [] {
        if (Frm_Pictures_Tif* album = Frm_Pictures_Tif::instance())
            frmSecuritySettingsAlbum::Show_Album_Security(album->Session());
    };
}

bool Main(const QString& exeFolder, const QString& dataFolder)
{
    try {
        // The workspace must be set before the database is opened, as the second attempt below
        // calls it directly.
        gwsMain = &dao::DefaultWorkspace();
        // Files handed to a mail program by earlier runs, once it has long had them.
        mailfiles::Clear_Older_Than();

        const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // An explicit argument wins for either folder. If the system names no per-user location,
        // the data folder stays empty, and only a writable executable folder can then serve.
        gstrAppPath = resolveProgramFolder(
            exeFolder.isEmpty() ? QCoreApplication::applicationDirPath() : exeFolder,
            !dataFolder.isEmpty() ? dataFolder : userData.isEmpty() ? QString() : userData + "/Vorlique/Vorlique");
        if (gstrAppPath.isEmpty())
            throw std::runtime_error("no program folder");

        if (!readDatabasePassword(gstrAppPath, gstrDBPassword)) {
            Msg_Box(Path_Message("The settings file ", QDir(gstrAppPath).filePath(kSettingsFile),
                                 " holds no database password."),
                    16, "VORLIQUE", 0, true);
            return false;
        }
        gstrMainDBName = "Album.mdb";

        if (!Open_Database(gstrAppPath, gstrMainDBName, gstrDBPassword, gdbMain)) {
            // A damaged file was repaired (and its original kept): a repaired file opens now. Any
            // other failure has had its message; a damage left unrepaired has not.
            try {
                // Only database errors are handled here; another kind of exception goes on to the
                // outer handler and its general message.
                gdbMain = gwsMain->OpenDatabase(QDir(gstrAppPath).filePath(gstrMainDBName), true, false, gstrDBPassword);
            } catch (const dao::Error& e) {
                if (e.number() != dao::err::Corrupt)
                    return false;
                Msg_Box(Reason_Message(Path_Message("The main database ", QDir(gstrAppPath).filePath(gstrMainDBName),
                                                    " cannot be opened. Vorlique will close."),
                                       e.text()),
                        16, "VORLIQUE", 0, true);
                return false;
            }
        }

        // The parent keeps its trailing separator while the program path has none, hence the slash
        // in one line only: "/home/u/Vorlique" gives "/home/u/VorliqueAlbums" and
        // "/home/u/Vorlique/VorliqueTemp".
        gstrAppParentFolder = Get_Parent_Folder(gstrAppPath);
        gstrAlbumsFolder = gstrAppParentFolder + "VorliqueAlbums";
        gstrTempFolder = gstrAppPath + "/VorliqueTemp";
        // Left by a run that was killed: the main database is ours alone, so no other run uses it.
        Remove_Private_Folder(gstrTempFolder);

        // The window is on the heap because it outlives this function; it deletes itself when
        // closed. Its hooks are connected before Start so that they are in place while it loads.
        auto* main = new MDI_Project();
        main->setAttribute(Qt::WA_DeleteOnClose);
        Connect_Windows(*main);
        // Loading shows the splash; a failure there has shown its message and ended the program.
        return main->Start();
    } catch (...) {
        Msg_Box("Error Loading Vorlique !! ", 16, "VORLIQUE", 0, true);
        return false;
    }
}

}  // namespace startup
