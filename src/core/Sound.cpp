/*
 * Finds a sound file on disk and hands it to the sound backend, or sounds a tone there.
 * `Play_Sound` passes the shared program folder and setting to `Play_Sound_In`, which looks the
 * file up and plays it through a short-lived `cPlaySound`.
 */
#include "core/Sound.h"

#include <algorithm>

#include <QDir>

#include "core/LogFailure.h"
#include "core/moduleConstants.h"
#include "platform/ui/FileSearch.h"
#include "platform/ui/SoundBackend.h"

cPlaySound::cPlaySound() : m_wavPath(gstrAppPath) {}

bool cPlaySound::PLaySound(QString& FileName, short& uFlags)
{
    if (FileName.isEmpty())
        FileName = QDir(m_wavPath).filePath(m_wavFileName);
    // Every play is asynchronous: the player never holds up the window that asked.
    return ui::soundBackend().playAsync(FileName);
}

void cPlaySound::PLayBeep(short& frequency, short& duration)
{
    // The bounds are applied in the caller's variables: a frequency of 0 becomes 37 and a duration
    // of 20 becomes 50.
    frequency = std::clamp<short>(frequency, 37, 32767);
    duration = std::clamp<short>(duration, 50, 10000);
    ui::soundBackend().beep(frequency, duration);
}

QString Play_Sound_In(const QString& programFolder, const QString& enableSoundFX, const QString& FileName)
{
    if (enableSoundFX != QLatin1StringView("true") || FileName.isEmpty() || programFolder.isEmpty())
        return {};
    try {
        // The program folder comes first, so a file there wins over one of the same name in
        // "sounds".
        for (const QString& folder : {programFolder, QDir(programFolder).filePath(QStringLiteral("sounds"))}) {
            const QString onDisk = ui::findFileNoCase(folder, FileName);
            if (onDisk.isEmpty())
                continue;
            cPlaySound player;
            QString path = QDir(folder).filePath(onDisk);
            short flags = cPlaySound::SND_ASYNC;
            // The player's answer is not looked at: the path is returned even when the play was
            // refused.
            player.PLaySound(path, flags);
            return path;
        }
    } catch (...) {
        Log_Failure("Sound not played", std::current_exception());
    }
    return {};
}

void Play_Sound(const QString& FileName) { Play_Sound_In(gstrAppPath, gstrEnableSoundFX, FileName); }
