#pragma once

#include <QString>

class MDI_Project;
struct AlbumWindowOptions;

namespace startup {

// The program folder: the executable's folder when it holds "Album.mdb" and is writable (the build
// tree, a portable copy); otherwise `dataFolder`, made and seeded from the executable's folder.
// Returns "" when neither can be had.
QString resolveProgramFolder(const QString& exeFolder, const QString& dataFolder);

// The database password of the installation, from the program folder's settings file.
// Returns false when the file or the value is missing.
bool readDatabasePassword(const QString& programFolder, QString& password);

// `Get_Parent_Folder`: the parent folder of a path with its trailing separator, or "".
QString Get_Parent_Folder(const QString& path);

// Gives the main window the windows of the other parts that its menus open; album windows are
// made with `albumWindow` (the first form: as the program makes them).
void Connect_Windows(MDI_Project& main);
void Connect_Windows(MDI_Project& main, const AlbumWindowOptions& albumWindow);

// `Main`: takes the workspace, opens the main database, works out the folders and shows the
// main window. Returns false when start-up failed and the program must end. The folders default
// to the executable's folder and the per-user data folder.
bool Main(const QString& exeFolder = {}, const QString& dataFolder = {});

}  // namespace startup
