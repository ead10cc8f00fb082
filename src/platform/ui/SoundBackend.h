#pragma once

// The sound player behind the program's sound effects. The default plays WAV files through
// QSoundEffect and tones through QAudioSink, and stays silent (never blocks) where there is no
// audio output. Tests install a recording backend instead.

#include <QPointer>
#include <QString>

class QSoundEffect;

namespace ui {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Starts playing a WAV file and returns at once; a new sound cuts off one still playing.
    // False when the player cannot be reached (no audio output).
    virtual bool playAsync(const QString& path) = 0;
    // Sounds a tone and returns when it has ended.
    virtual void beep(int frequencyHz, int durationMs) = 0;
};

// The backend in use; setSoundBackend(nullptr) restores the default player. The caller keeps
// ownership of what it installs and removes it before destroying it.
SoundBackend& soundBackend();
void setSoundBackend(SoundBackend* backend);

class QtSoundBackend : public SoundBackend {
public:
    bool playAsync(const QString& path) override;
    void beep(int frequencyHz, int durationMs) override;

private:
    QPointer<QSoundEffect> m_effect;  // one player, owned by the application object
};

// True when the system has an audio output to play on.
bool hasAudioOutput();

}  // namespace ui
