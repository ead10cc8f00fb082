#pragma once

// The program's sound effects: `Play_Sound` plays a WAV file, named without a folder, from the
// program folder or its "sounds" folder while sound effects are on (`gstrEnableSoundFX` is
// exactly "true"). `cPlaySound` wraps the player (ui::soundBackend()); tests install a recording
// backend there.

#include <QString>

class cPlaySound {
public:
    // Flag value of an asynchronous play (the call returns while the sound plays); the only one used.
    static constexpr short SND_ASYNC = 1;

    cPlaySound();  // WavPath starts as the program folder

    QString WavPath() const { return m_wavPath; }
    void setWavPath(const QString& value) { m_wavPath = value; }
    QString WavFileName() const { return m_wavFileName; }
    void setWavFileName(const QString& value) { m_wavFileName = value; }
    // Only stored: PLayBeep uses its own arguments.
    short BeepFrequency() const { return m_beepFrequency; }
    void setBeepFrequency(short value) { m_beepFrequency = value; }
    short BeepDuration() const { return m_beepDuration; }
    void setBeepDuration(short value) { m_beepDuration = value; }

    // Plays a WAV file without waiting. An empty FileName becomes WavPath/WavFileName, in the
    // caller's variable too. False only when the player cannot be reached.
    bool PLaySound(QString& FileName, short& uFlags);
    // Sounds a tone and returns when it ends. The arguments are brought into 37..32767 Hz and
    // 50..10000 ms, and the corrected values written back.
    void PLayBeep(short& frequency, short& duration);

private:
    QString m_wavPath;
    QString m_wavFileName;
    short m_beepFrequency = 0;
    short m_beepDuration = 0;
};

// Plays `FileName` from the program folder (`gstrAppPath`) or its "sounds" folder when
// `gstrEnableSoundFX` is exactly "true". Never reports a failure.
void Play_Sound(const QString& FileName);

// The same for a given program folder and sound setting. Returns the path it asked the player
// to play, or "" when it played nothing.
QString Play_Sound_In(const QString& programFolder, const QString& enableSoundFX, const QString& FileName);
