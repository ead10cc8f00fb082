/*
 * Puts plain functions in front of the core, database and platform code, so that callers need none
 * of those headers; many simply forward their arguments. The rest adapt something: dialog input
 * becomes an optional, classic colour numbers become Qt colours, and icon rows become pictures in
 * an image list. That list is filled by loadIcons and handed to the message box and toolbar images
 * by setMessageBoxImages. Database errors while loading icons end here as a message and a false
 * result.
 */
#include "mainwin/Seams.h"

#include <random>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>

#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/cFrmInput.h"
#include "core/cFrmMsgBox.h"
#include "core/moduleConstants.h"
#include "database/ModuleDBMaintenance.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/frmLogin.h"
#include "platform/ui/Twips.h"

namespace seam {

void playSound(const QString& file)
{
    Play_Sound(file);
}

// A classic colour holds red in the lowest byte, then green, then blue: 0x00FF8000 gives red 0,
// green 128, blue 255. A top byte of 0x80 marks a system colour instead, whose index is in the
// lowest byte, so 0x8000000F gives the button colour. The unsigned copy keeps such values,
// negative as qint32, easy to mask and compare.
QColor toQColor(qint32 classic)
{
    const quint32 v = quint32(classic);
    if ((v & 0xFF000000u) == 0x80000000u) {
        // Read on each call, so a result kept by the caller does not follow a later palette
        // change.
        const QPalette p = QApplication::palette();
        switch (v & 0xFFu) {
        case 5: return p.color(QPalette::Base);         // window background
        case 8: return p.color(QPalette::Text);         // window text
        case 15: return p.color(QPalette::Button);      // button face
        case 16: return p.color(QPalette::Dark);        // button shadow
        case 20: return p.color(QPalette::Light);       // button highlight
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

double twipsPerPixelX()
{
    return ui::twipsPerPixelX();
}

double twipsPerPixelY()
{
    return ui::twipsPerPixelY();
}

void loadApplicationProperties()
{
    Load_Application_Properties();
}

bool loadAlbumProperties()
{
    return Load_Album_Properties();
}

void setApplicationProperty(const QString& name, const QVariant& value, dao::Database& db)
{
    Set_Application_Property(name, value, db);
}

bool askPassword(const QString& expected, const QString& caption, const QString& note)
{
    return Ask_Password(expected, caption, note);
}

// The input dialog is shared between calls, so each field is set anew before Start; one left out
// would show the previous request's value.
std::optional<QString> inputBox(const InputRequest& r)
{
    cFrmInput& input = sharedInput();
    input.setReturnValue(QString());
    input.setMaxLength(short(r.maxLength));
    input.setPrompt(r.prompt);
    input.setCaption(r.caption);
    input.setDefault(r.defaultText);
    input.setIconName(r.iconName);
    input.setIsPassword(r.isPassword);
    const QString text = input.Start();
    // Cancel is asked for separately because an empty text is also a valid answer: nullopt means
    // cancelled, an empty string means confirmed without text.
    if (input.CancelClicked())
        return std::nullopt;
    return text;
}

QString askAlbumTitle()
{
    return Ask_Album_Title();
}

void endTransaction()
{
    End_Transaction();
}

void centerForm(QWidget* window)
{
    Center_Form(window);
}

bool createDatabase(const QString& name, const QString& extension, const QString& folder, const QString& password)
{
    return Create_Database(name, extension, folder, password);
}

// The status bar is looked up among the main window's children at each call; without a main
// window, or without a bar in it, Rename_Album receives null.
int renameAlbum(const QString& oldName, const QString& extension, const QString& folder, const QString& newName)
{
    QWidget* main = mainWindow();
    return Rename_Album(oldName, extension, folder, main ? main->findChild<QStatusBar*>() : nullptr, newName);
}

bool deleteAlbum(const QString& name, const QString& extension, const QString& folder)
{
    return Delete_Album(name, extension, folder);
}

bool repairDatabase(const QString& folder, const QString& file)
{
    return Repair_Database(folder, file);
}

bool compactDatabase(const QString& sourceName, const QString& newName, const QString& extension,
                     const QString& folder, const QString& sourcePassword, const QString& newPassword)
{
    return Compact_Database(sourceName, newName, extension, folder, sourcePassword, newPassword);
}

void setFormFonts(QWidget* /*window*/) {}

void setFormColorsMDI(QWidget* /*window*/) {}

void randomColor(short& red, short& green, short& blue)
{
    std::random_device seed;
    std::mt19937 gen(seed());
    // Both bounds are included, so each part fits the single byte that inverseColor allows for it.
    std::uniform_int_distribution<int> part(0, 255);
    red = short(part(gen));
    green = short(part(gen));
    blue = short(part(gen));
}

// Packs the complement in the layout toQColor reads: pure red (255, 0, 0) gives 0 + 65280 +
// 16711680 = 16776960, which is cyan. Parts must lie in 0 to 255, or they spill into the
// neighbouring byte.
qint32 inverseColor(short red, short green, short blue)
{
    return (255 - red) + (255 - green) * 256 + (255 - blue) * 65536;
}

void drawLogo(QWidget* /*picLogo*/, const QString& /*caption*/) {}

// The progress bar is used unchecked, so it must not be null. On failure, icons added before the
// error stay in the list and the bar is not hidden.
bool loadIcons(ImageList& list, QProgressBar* progress, QLabel* /*title*/)
{
    try {
        auto rs = gdbMain.OpenRecordset(QStringLiteral("Select * from icons where val(cd)<2000 "));
        // An empty result is thrown so that it shares the message and the false return with
        // database errors.
        if (rs.EOF())
            throw std::runtime_error("no icons");
        progress->setRange(0, rs.RecordCount());
        int done = 0;
        while (!rs.EOF()) {
            QPixmap picture;
            picture.loadFromData(rs.Field(QStringLiteral("Icon")).toByteArray());
            list.Add(rs.Field(QStringLiteral("Icon_name")).toString(), picture);
            progress->setValue(++done);
            rs.MoveNext();
        }
        progress->hide();
        return true;
    } catch (const std::exception&) {
        Msg_Box(QStringLiteral("Critical Error !!"), 16, QStringLiteral("LOADING VORLIQUE"), 2, true);
        return false;
    }
}

// The box is created on the first call only; later calls point the existing one at the new list.
void setMessageBoxImages(ImageList& list)
{
    if (!gcFrmMsgBox)
        gcFrmMsgBox = new cFrmMsgBox;  // the shared box lives until the program ends
    gcFrmMsgBox->setImgList(&list);
    setToolbarImages(&list);
}

}  // namespace seam
