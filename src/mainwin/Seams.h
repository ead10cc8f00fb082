#pragma once

// Stand-ins for services that other parts of the program provide (sounds, colours, the property
// store, the input box and password prompt, the album file services, the look of windows).
// Each one forwards to the real service once it is in the tree; until then it does the least
// that keeps the windows usable. Windows of this folder call these, never a copy of their own.

#include <optional>

#include <QColor>
#include <QString>
#include <QVariant>

#include "platform/database/Dao.h"

class ImageList;
class QLabel;
class QProgressBar;
class QWidget;

namespace seam {

// Sounds, colours, twips
void playSound(const QString& file);
QColor toQColor(qint32 classicColor);
double twipsPerPixelX();
double twipsPerPixelY();

// Property store
void loadApplicationProperties();
bool loadAlbumProperties();
void setApplicationProperty(const QString& name, const QVariant& value, dao::Database& db);

// Prompts
bool askPassword(const QString& expected, const QString& caption, const QString& note);
struct InputRequest {
    QString prompt;
    QString caption;
    QString defaultText;
    int maxLength = 50;
    QString iconName;
    bool isPassword = false;
};
// The text after OK, nullopt after Cancel.
std::optional<QString> inputBox(const InputRequest& request);
QString askAlbumTitle();
void endTransaction();
void centerForm(QWidget* window);

// Album file services; the status texts go to the main window's "Comments" panel.
bool createDatabase(const QString& name, const QString& extension, const QString& folder, const QString& password);
int renameAlbum(const QString& oldName, const QString& extension, const QString& folder, const QString& newName);
bool deleteAlbum(const QString& name, const QString& extension, const QString& folder);
bool repairDatabase(const QString& folder, const QString& file);
bool compactDatabase(const QString& sourceName, const QString& newName, const QString& extension,
                     const QString& folder, const QString& sourcePassword, const QString& newPassword);

// Look of windows
void setFormFonts(QWidget* window);
void setFormColorsMDI(QWidget* window);
void randomColor(short& red, short& green, short& blue);
qint32 inverseColor(short red, short green, short blue);
void drawLogo(QWidget* picLogo, const QString& caption);
// Fills the image list from the icon rows of the main database, moving the progress bar and
// fading the title; false (after its own message) when the program must end.
bool loadIcons(ImageList& list, QProgressBar* progress, QLabel* title);
// The shared message box takes its icons from the image list.
void setMessageBoxImages(ImageList& list);

}  // namespace seam
