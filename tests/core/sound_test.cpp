/*
 * Exercises sound playback without making noise: a recording backend takes the place of the real
 * one and notes the paths and beeps it is handed. The tests cover where a sound file is looked
 * for, the setting that enables sound, the limits put on a beep, and the format of the wave files
 * in the data folder. The last test uses the real Qt backend, but only to time how soon its calls
 * return. Tests that change the shared program folder or sound setting put the old values back,
 * because later tests in the process see the same variables.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "platform/ui/SoundBackend.h"
#include "support/TempDir.h"

namespace {

// Records what would have been played instead of playing it.
class RecordingPlayer : public ui::SoundBackend {
public:
    // Installs itself for its own lifetime, so a test must create it before the call under test;
    // the destructor takes it out again so that no pointer to a dead player remains.
    RecordingPlayer() { ui::setSoundBackend(this); }
    ~RecordingPlayer() override { ui::setSoundBackend(nullptr); }
    bool playAsync(const QString& path) override { played << path; return true; }
    void beep(int frequency, int duration) override { beeps.emplace_back(frequency, duration); }
    QStringList played;
    std::vector<std::pair<int, int>> beeps;
};

// Makes an empty file. That is enough for the lookup, since the recording player does not read
// what it is given.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

enum Where { Nowhere, ProgramFolder, SoundsFolder, Both };

// The name on disk and the name requested are separate, so a case can ask for a file in a
// different spelling.
struct PlayCase {
    const char* setting;
    Where where;
    const char* onDisk;
    const char* requested;
    Where expected;  // the folder played from
};

class PlaySound : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlaySound, PlaysFromTheProgramFolderFirstOnlyWhenEnabled)
{
    const PlayCase& c = GetParam();
    TempDir program;
    QDir(program.path()).mkdir("sounds");
    if (c.where == ProgramFolder || c.where == Both)
        touch(program.path(c.onDisk));
    if (c.where == SoundsFolder || c.where == Both)
        touch(program.path(QString("sounds/") + c.onDisk));

    RecordingPlayer player;
    const QString played = Play_Sound_In(program.path(), c.setting, c.requested);
    // Built from the name on disk, not the one requested: asking for "Zevode_Menu_Command.WAV"
    // must yield the path ending in "sounds/zevode_menu_command.wav", which a case-sensitive file
    // system can open.
    const QString expected = c.expected == ProgramFolder ? program.path(c.onDisk)
                           : c.expected == SoundsFolder  ? program.path(QString("sounds/") + c.onDisk)
                                                         : QString();
    EXPECT_EQ(played, expected);
    EXPECT_EQ(player.played, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// Sound is on for the exact text "true" alone; "True", "TRUE" and an empty setting play nothing.
// With both folders filled the program folder wins. An empty name and "*.wav" find nothing
// although start.wav is there, so a request is not used as a pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaySound,
    ::testing::Values(
        PlayCase{"true", ProgramFolder, "start.wav", "start.wav", ProgramFolder},
        PlayCase{"true", SoundsFolder, "start.wav", "start.wav", SoundsFolder},
        PlayCase{"true", Both, "start.wav", "start.wav", ProgramFolder},
        PlayCase{"true", Nowhere, "start.wav", "start.wav", Nowhere},
        PlayCase{"true", SoundsFolder, "zevode_menu_command.wav", "Zevode_Menu_Command.WAV", SoundsFolder},
        PlayCase{"true", SoundsFolder, "start.wav", "", Nowhere},
        PlayCase{"true", SoundsFolder, "start.wav", "*.wav", Nowhere},
        PlayCase{"True", Both, "start.wav", "start.wav", Nowhere},
        PlayCase{"TRUE", Both, "start.wav", "start.wav", Nowhere},
        PlayCase{"false", Both, "start.wav", "start.wav", Nowhere},
        PlayCase{"", Both, "start.wav", "start.wav", Nowhere}));

TEST(PlaySoundShared, ReadsTheProgramFolderAndSettingFromTheSharedVariables)
{
    TempDir program;
    touch(program.path("pop.wav"));
    const QString savedPath = gstrAppPath, savedFx = gstrEnableSoundFX;
    gstrAppPath = program.path();

    RecordingPlayer player;
    // The same request is made twice, first with sound off; the single recorded entry therefore
    // belongs to the second call.
    gstrEnableSoundFX = "false";
    Play_Sound("pop.wav");
    gstrEnableSoundFX = "true";
    Play_Sound("pop.wav");
    EXPECT_EQ(player.played, QStringList{program.path("pop.wav")});

    gstrAppPath = savedPath;
    gstrEnableSoundFX = savedFx;
}

TEST(cPlaySoundTest, EmptyFileNamePlaysTheDefaultSoundAndHandsItsPathBack)
{
    RecordingPlayer player;
    cPlaySound sound;
    sound.setWavPath("/opt/vorlique");
    sound.setWavFileName("start.wav");
    // Must be a variable, because the call writes the path it played back into it.
    QString name;
    short flags = cPlaySound::SND_ASYNC;
    EXPECT_TRUE(sound.PLaySound(name, flags));
    EXPECT_EQ(name, "/opt/vorlique/start.wav");
    EXPECT_EQ(player.played, QStringList{"/opt/vorlique/start.wav"});
}

TEST(cPlaySoundTest, BeepIsBroughtIntoTheToneGeneratorsRange)
{
    // Frequency is held to 37 to 32767 and duration to 50 to 10000: {20, 12000} becomes {37,
    // 10000}, and -5 also rises to 37. The upper frequency limit is the largest short, so no input
    // can lie above it. The adjusted values go back into the caller's variables as well as to the
    // backend.
    const struct { short frequency, duration, expectedFrequency, expectedDuration; } cases[] = {
        {20, 12000, 37, 10000}, {440, 200, 440, 200}, {32767, 49, 32767, 50}, {-5, 10000, 37, 10000}, {37, 50, 37, 50}};
    for (const auto& c : cases) {
        RecordingPlayer player;
        cPlaySound sound;
        short frequency = c.frequency, duration = c.duration;
        sound.PLayBeep(frequency, duration);
        EXPECT_EQ(frequency, c.expectedFrequency);
        EXPECT_EQ(duration, c.expectedDuration);
        ASSERT_EQ(player.beeps.size(), 1u);
        EXPECT_EQ(player.beeps[0], std::make_pair(int(c.expectedFrequency), int(c.expectedDuration)));
    }
}

TEST(cPlaySoundTest, NewInstanceLooksInTheProgramFolder)
{
    const QString saved = gstrAppPath;
    gstrAppPath = "/opt/vorlique";
    EXPECT_EQ(cPlaySound().WavPath(), "/opt/vorlique");
    EXPECT_EQ(cPlaySound().WavFileName(), "");
    gstrAppPath = saved;
}

// The names the windows ask for, spelt as they ask.
class ShippedSound : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSound, IsASmallWaveFileUnderItsExactName)
{
    const QString path = QDir(VQ_SOURCE_DIR "/data/sounds").filePath(GetParam());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // A plain PCM wave header is 44 bytes: "RIFF" at 0, a 4-byte length, then "WAVE" and the "fmt
    // " chunk name from offset 8.
    const QByteArray header = f.read(44);
    EXPECT_EQ(header.left(4), "RIFF");
    EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
    EXPECT_GT(f.size(), 1000);
    EXPECT_LT(f.size(), 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Names, ShippedSound,
                         ::testing::Values("start.wav", "Zevode_Menu_Command.WAV", "Zevode_Restore_Down.WAV",
                                           "REMINDER.WAV", "pop.wav", "msgback.wav", "online.wav",
                                           "Zevode_Error.WAV", "Zevode_Exclamation.WAV"));

// `seconds` of silence as a mono 16-bit wave file at 22050 Hz.
void writeSilence(const QString& path, int seconds)
{
    // Two bytes a sample, one channel: 30 seconds take 22050 * 2 * 30 = 1323000 bytes.
    const quint32 rate = 22050, data = rate * 2 * quint32(seconds);
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes, hence 36 of the 44 header bytes plus the
    // samples.
    out << quint32(36 + data);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk length, PCM format, channels, sample rate, bytes per second, bytes per
    // sample frame, bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << data;
    // Goes straight into the array and not through the stream, so it has to come after the last
    // streamed field.
    wave.append(QByteArray(data, '\0'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(wave), wave.size());
}

TEST(QtSoundPlayer, ReturnsAtOnceWithOrWithoutAnAudioDevice)
{
    // A sound played on the caller's time would hold it the half minute; a busy machine may take
    // a few seconds to start one.
    constexpr qint64 kBoundMs = 10000;
    TempDir dir;
    const QString longSound = dir.path("long.wav");
    // An assertion that fails inside the helper leaves only the helper; this wrapper stops the
    // test too.
    ASSERT_NO_FATAL_FAILURE(writeSilence(longSound, 30));
    ui::QtSoundBackend player;
    QElapsedTimer clock;
    clock.start();
    player.playAsync(longSound);
    player.playAsync(VQ_SOURCE_DIR "/data/sounds/start.wav");  // cuts off the first
    EXPECT_LT(clock.elapsed(), kBoundMs);
    clock.restart();
    player.beep(440, 60);  // the beep's own time at most, even on a device that stalls
    EXPECT_LT(clock.elapsed(), kBoundMs);
}

}  // namespace
