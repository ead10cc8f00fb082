#include "album/pages/AlbumDamage.h"

#include <QFileInfo>


#include "core/MsgBox.h"
#include "database/ModuleDBMaintenance.h"
#include "platform/database/Dao.h"

bool Is_Album_Damage(int engineNumber)
{
    // A page that fails its check can leave the engine with a failure it does not name.
    return engineNumber == dao::err::Corrupt || engineNumber == dao::err::NotValidPassword ||
           engineNumber == dao::err::NotDatabase || engineNumber == dao::err::DiskError ||
           engineNumber == dao::err::Unknown;
}

void Close_Damaged_Album(const QString& path, const std::function<void()>& closeAlbum)
{
    // Asked while the album is still open, before any close step could write to it; the close
    // then stores nothing in the file, whatever the answer.
    const bool repair = Msg_Box(QStringLiteral("This album is damaged and cannot be read: ") + path +
                                    QStringLiteral("\n\nRepair it now?"),
                                4 + 16, QStringLiteral("LOADING ALBUM"), 0, true) == msgbox::Yes;
    closeAlbum();
    if (!repair)
        return;
    const QFileInfo file(path);
    Repair_Database(file.absolutePath(), file.fileName());
}
