/*
 * Plays sound files and tones through a replaceable backend. soundBackend() returns the installed
 * one or else a shared Qt player, which checks for an output device before each sound. Files play
 * in the background, while a tone is computed in memory and waited for.
 */
#include "platform/ui/SoundBackend.h"

#include <cmath>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace ui {
namespace {
SoundBackend* g_backend = nullptr;
}

SoundBackend& soundBackend()
{
    if (g_backend)
        return *g_backend;
    static QtSoundBackend* player = new QtSoundBackend;  // lives for the whole run
    return *player;
}

void setSoundBackend(SoundBackend* backend) { g_backend = backend; }

bool hasAudioOutput()
{
    return QCoreApplication::instance() && !QMediaDevices::defaultAudioOutput().isNull();
}

bool QtSoundBackend::playAsync(const QString& path)
{
    if (!hasAudioOutput())
        return false;
    // The QPointer turns null when the application object deletes the effect, so a later
    // application gets a new one.
    if (!m_effect)
        m_effect = new QSoundEffect(QCoreApplication::instance());
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->play();
    return true;
}

void QtSoundBackend::beep(int frequencyHz, int durationMs)
{
    if (!hasAudioOutput() || frequencyHz <= 0 || durationMs <= 0)
        return;
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);

    // The product is 64-bit because an int would overflow beyond about 97 seconds; 200 ms gives
    // 4410 samples, or 8820 bytes.
    const int samples = int(qint64(format.sampleRate()) * durationMs / 1000);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(12000 * std::sin(2 * M_PI * frequencyHz * i / format.sampleRate()));

    QBuffer buffer(&pcm);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    QEventLoop wait;
    // The sink goes idle once the buffer has been played out.
    QObject::connect(&sink, &QAudioSink::stateChanged, &wait, [&](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            wait.quit();
    });
    QTimer::singleShot(durationMs + 500, &wait, &QEventLoop::quit);  // a stalled device ends too
    sink.start(&buffer);
    // quit() before exec() has no effect, so a start that fails at once must skip the wait. While
    // waiting, the loop still handles other events.
    if (sink.error() == QAudio::NoError)
        wait.exec();
    sink.stop();
}

}  // namespace ui
