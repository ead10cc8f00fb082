#pragma once

// The program's state around the album window, as the album manager leaves it: the shared
// settings the window reads and a shown main window whose own start-up is stopped.

#include <functional>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QString>

#include "album/session/AlbumSession.h"
#include "core/EndProgram.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"

namespace bench {

// `tempFolder` is the window's temp folder; `zoomType` the start zoom (0 best fit, 4 a
// percentage, 100); `splash` stands in for the main window's splash step.
inline MDI_Project* startProgram(const QString& tempFolder, short zoomType, std::function<bool(MDI_Project&)> splash)
{
    gwsMain = &dao::DefaultWorkspace();
    gstrTempFolder = tempFolder;
    gstrStart_For_Web = QStringLiteral("true");
    gstrEnableSoundFX = QStringLiteral("false");
    setEndProgramHook([](int) {});
    dao::Database none;
    AlbumProperties defaults;
    Load_Album_Properties(none, defaults);  // the mirrors an album also sets, at their defaults
    gintStart_Zoom_Type = zoomType;
    gintStart_Zoom_Val = 100;
    auto* mdi = new MDI_Project;
    mdi->hooks().showSplash = std::move(splash);
    mdi->show();
    mdi->Timer1().stop();
    mdi->resize(1280, 1024);
    QCoreApplication::processEvents();
    return mdi;
}

// The session the album manager hands to the window, on `album`, with the settings of a new album.
inline std::unique_ptr<AlbumSession> albumSession(dao::Database album)
{
    auto session = std::make_unique<AlbumSession>(QStringLiteral("Bench"), std::move(album), AlbumSession::Rights{});
    dao::Database none;
    Load_Album_Properties(none, session->Settings());  // the defaults: nothing to read
    return session;
}

}  // namespace bench
