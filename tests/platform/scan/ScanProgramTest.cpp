// The scanning program as a separate process: one that crashes, stalls or sends what cannot be read
// costs a clear ScanError and at most a short grace, never a hang. Stand-in scripts replay the
// program's records and then misbehave.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <QFile>
#include <QImage>

#include "platform/scan/HelperProcess.h"
#include "platform/scan/Sane.h"
#include "platform/scan/ScanError.h"
#include "platform/scan/ScanProtocol.h"
#include "support/SaneTestBackend.h"
#include "support/TempDir.h"

using scan::ScanError;
using Kind = scan::ScanError::Kind;
using Clock = std::chrono::steady_clock;
namespace protocol = scan::protocol;

namespace {

template <typename T>
QByteArray raw(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray tag(char t) { return QByteArray(1, t); }

QByteArray frame(qint32 format, qint32 bytesPerLine, qint32 pixelsPerLine, qint32 lines, qint32 depth = 8)
{
    return tag(protocol::Parameters) + raw(protocol::FrameParameters{format, 1, bytesPerLine, pixelsPerLine, lines, depth});
}

QByteArray data(const QByteArray& bytes) { return tag(protocol::Data) + raw(quint32(bytes.size())) + bytes; }

// A whole scan of two by two gray dots, 150 dots per inch.
const QByteArray kWholeScan = tag(protocol::Resolution) + raw(qint32(150000)) + frame(0, 2, 2, 2) +
                              data(QByteArray("\x00\xff\xff\x00", 4)) + tag(protocol::Done);

// What a machine busy with other work may add to a bound: far less than the half minute a stalled
// stand-in holds out.
constexpr std::chrono::milliseconds kBusySlack{10000};
// How long to wait for something that comes at once on a quiet machine.
constexpr std::chrono::milliseconds kPatience{120000};

std::chrono::milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Points the scan layer at a stand-in that writes `output` and then runs `then` (shell).
class ScanProgram : public ::testing::Test {
protected:
    void TearDown() override { scan::setScanProgram({}); }

    void standIn(const QByteArray& output, const QByteArray& then = {})
    {
        QFile out(dir.path("records"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(output) == output.size());
        out.close();
        const QString script = dir.path("vorlique-scan");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ncat '" + dir.path("records").toLocal8Bit() + "'\n" + then + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        scan::setScanProgram(script);
    }

    TempDir dir;
};

struct BadProgram {
    const char* name;
    QByteArray output;
    QByteArray then;
    Kind kind;
    const char* text;  // part of the error's text
};

class BadPrograms : public ScanProgram, public ::testing::WithParamInterface<BadProgram> {};

TEST_P(BadPrograms, FailTheScanWithAClearError)
{
    const BadProgram& c = GetParam();
    standIn(c.output, c.then);
    scan::ScanRun run("test:0");
    const auto start = Clock::now();
    try {
        run.run();
        FAIL() << "scanned";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.text))) << e.text().toStdString();
        EXPECT_EQ(e.device(), "test:0");
    }
    EXPECT_LT(since(start), scan::HelperProcess::kGrace);  // it waited for nothing
}

const QByteArray kStart = tag(protocol::Resolution) + raw(qint32(150000)) + frame(1, 30, 10, 10);

INSTANTIATE_TEST_SUITE_P(
    Sane, BadPrograms,
    ::testing::Values(
        BadProgram{"Crashes", kStart + data("abc"), "kill -SEGV $$", Kind::Lost, "stopped before it was done (ended by signal 11)"},
        BadProgram{"EndsEarly", kStart, "exit 0", Kind::Lost, "stopped before it was done (exit code 0)"},
        BadProgram{"UnknownRecord", "Q", {}, Kind::Lost, "sent what this program cannot read"},
        BadProgram{"DataBeforeAFrame", data("abc"), {}, Kind::Lost, "sent what this program cannot read"},
        BadProgram{"OversizedData", kStart + tag(protocol::Data) + raw(quint32(0xFFFFFFFF)), {}, Kind::Lost,
                   "sent what this program cannot read"},
        BadProgram{"OversizedText", tag(protocol::Failure) + tag(3) + raw(quint32(0xFFFFFFFF)), {}, Kind::Lost,
                   "sent what this program cannot read"},
        BadProgram{"UnknownFailureKind", tag(protocol::Failure) + tag(9) + raw(quint32(0)), {}, Kind::Lost,
                   "sent what this program cannot read"},
        BadProgram{"LinesShorterThanTheirPixels", frame(1, 10, 10, 10) + data("abc"), {}, Kind::Lost,
                   "a picture in a form this program cannot read"},
        BadProgram{"FourBitSamples", frame(0, 10, 10, 10, 4), {}, Kind::Lost, "a picture in a form this program cannot read"},
        BadProgram{"DoneWithoutAPicture", tag(protocol::Done), {}, Kind::Lost, "sent what this program cannot read"},
        BadProgram{"ReportedFailure", tag(protocol::Failure) + tag(2) + raw(quint32(12)) + "Device busy!", {},
                   Kind::CannotStart, "Device busy!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanProgram, MissingProgramCannotOpenOrList)
{
    scan::setScanProgram(dir.path("no-such-program"));
    scan::ScanRun run("test:0");
    try {
        run.run();
        FAIL() << "scanned";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.kind(), Kind::CannotOpen);
        EXPECT_TRUE(e.text().startsWith("The scanning program could not be started")) << e.text().toStdString();
    }
    try {
        scan::listScanners();
        FAIL() << "listed";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.kind(), Kind::NoScanner);
    }
}

TEST_F(ScanProgram, ListingFromABrokenProgramFailsAsNoScanner)
{
    for (const QByteArray& then : {QByteArray("kill -SEGV $$"), QByteArray("printf Q")}) {
        standIn(tag(protocol::Device), then);
        try {
            scan::listScanners();
            FAIL() << "listed";
        } catch (const ScanError& e) {
            EXPECT_EQ(e.kind(), Kind::NoScanner) << then.constData();
        }
    }
}

// The freeze once seen in-process: the scanner service hangs while it closes after the last frame.
TEST_F(ScanProgram, ProgramThatHangsAfterThePictureIsStoppedAndThePictureKept)
{
    standIn(kWholeScan, "exec sleep 30");
    scan::ScanRun run("test:0");
    const auto start = Clock::now();
    const QImage image = run.run();
    EXPECT_LT(since(start), scan::HelperProcess::kGrace + kBusySlack);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(qGray(image.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(image.pixel(1, 0)), 255);
    EXPECT_EQ(image.dotsPerMeterX(), 5906);  // 150 dots per inch
    EXPECT_EQ(run.percent(), 100);
}

// Cancels `run` from another thread once `ready` holds and returns how long run() took after the
// cancel.
std::chrono::milliseconds cancelWhen(scan::ScanRun& run, const std::function<bool()>& ready, Kind* kind)
{
    Clock::time_point cancelled = Clock::time_point::max();
    std::thread canceller([&] {
        const auto giveUp = Clock::now() + kPatience;
        while (!ready() && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancelled = Clock::now();
        run.cancel();
    });
    try {
        run.run();
    } catch (const ScanError& e) {
        *kind = e.kind();
    }
    const auto ended = Clock::now();
    canceller.join();
    return std::chrono::duration_cast<std::chrono::milliseconds>(ended - std::min(cancelled, ended));
}

TEST_F(ScanProgram, CancelStopsAStalledProgramWithinTheGrace)
{
    // Deaf to its input once it has sent a first piece: only the kill ends it.
    standIn(kStart + data("abc"), "touch '" + dir.path("stalled").toLocal8Bit() + "'\nexec sleep 30");
    scan::ScanRun run("test:0");
    Kind kind = Kind::Lost;
    const QString stalled = dir.path("stalled");
    const auto afterCancel = cancelWhen(run, [&] { return QFile::exists(stalled); }, &kind);
    EXPECT_EQ(kind, Kind::Cancelled);
    EXPECT_LT(afterCancel, scan::HelperProcess::kGrace + kBusySlack);
    EXPECT_TRUE(run.cancelled());
}

TEST(Sane, CancelMidScanEndsTheRealProgramPromptly)
{
    // Slow reads of small pieces: the first percent after a few reads, the whole scan in many seconds.
    SaneTestBackend backend("read-limit true\nread-limit-size 4096\nread-delay true\nread-delay-duration 200000\n");
    scan::ScanRun run("test:0");
    Kind kind = Kind::Lost;
    // Cancelled once the program has sent the scan's first pieces.
    const auto afterCancel = cancelWhen(run, [&] { return run.percent() != 0; }, &kind);
    EXPECT_EQ(kind, Kind::Cancelled);
    // A service that hangs in its cancel is killed after the grace.
    EXPECT_LT(afterCancel, scan::HelperProcess::kGrace + kBusySlack);
}

}  // namespace
