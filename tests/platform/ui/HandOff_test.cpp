#include <gtest/gtest.h>

#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "platform/ui/HandOff.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Far longer than any of the tools below needs to end, even on a busy machine.
constexpr int kPatientMs = 120000;

}  // namespace

TEST(HandOff, TheToolsExitCodeSaysWhetherTheProgramTookTheWork)
{
    const struct {
        const char* program;
        const char* script;
        int settleMs;
        handoff::Outcome outcome;
    } cases[] = {
        {"/bin/sh", "exit 0", kPatientMs, handoff::Outcome::Done},
        {"/bin/sh", "echo 'no method available' >&2; exit 3", kPatientMs, handoff::Outcome::NoProgram},
        {"/bin/sh", "exit 4", kPatientMs, handoff::Outcome::Failed},
        {"/bin/sh", "kill -9 $$", kPatientMs, handoff::Outcome::Failed},
        // Still running when the settle time is up: the program has it, whatever its exit would say.
        {"/bin/sh", "sleep 30; exit 4", 500, handoff::Outcome::Done},
        {"vq-no-such-desktop-tool", "", kPatientMs, handoff::Outcome::NoProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const handoff::Result r = handoff::Run(QString::fromLatin1(c.program), {"-c", QString::fromLatin1(c.script)}, c.settleMs);
        EXPECT_EQ(r.outcome, c.outcome);
    }
}

TEST(HandOff, NothingIsReportedOnceTheCallerIsGone)
{
    LogCapture log;
    bool reported = false;
    {
        QObject caller;
        handoff::Start("/bin/sh", {"-c", "exit 4"}, &caller, [&](const handoff::Result&) { reported = true; },
                       kPatientMs);
    }
    // The tool's end is logged just before it would be reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.logged("ended with code 4"); }, kPatientMs)) << log.lines.join('\n').toStdString();
    EXPECT_FALSE(reported);
}

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// What is started holds no pipe to us and runs in a session of its own, so neither our exit
// nor a signal to our session reaches it or what it starts in turn.
TEST(HandOff, TheStartedProgramIsOnItsOwn)
{
    TempDir tmp;
    const QString record = tmp.path("record.txt");
    const QString script = QStringLiteral(
        "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
        "sid=$(awk '{print $6}' /proc/$$/stat)\n"
        "printf '%s\\n' \"$in\" \"$out\" \"$err\" \"$sid\" > '%1'\n").arg(record);
    const handoff::Result r = handoff::Run("/bin/sh", {"-c", script}, 120000);
    ASSERT_EQ(r.outcome, handoff::Outcome::Done);
    const QStringList lines = readText(record).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << readText(record).toStdString();
    EXPECT_EQ(lines[0].toStdString(), "/dev/null");
    EXPECT_EQ(lines[1].toStdString(), "/dev/null");
    EXPECT_FALSE(lines[2].startsWith("pipe:") || lines[2].startsWith("socket:")) << lines[2].toStdString();
    EXPECT_NE(lines[3].toLongLong(), qint64(::getsid(0)));
}

// The tool's own last word is kept for the caller and the log, with what was handed over elided;
// other programs' lines are left out.
TEST(HandOff, TheToolsLastWordIsKeptWithoutWhatWasHandedOver)
{
    TempDir tmp;
    const QString tool = tmp.path("xdg-fake");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "echo 'grep: /usr/share/applications/mimeinfo.cache: No such file or directory' >&2\n"
                "echo \"xdg-fake: no method available for opening '$1'\" >&2\n"
                "exit 3\n");
    }
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    LogCapture log;
    const handoff::Result r = handoff::Run(tool, {"mailto:?to=ann@example.org&body=Secret%20PIN%201234"}, 120000);
    EXPECT_EQ(r.outcome, handoff::Outcome::NoProgram);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.said.toStdString(), "xdg-fake: no method available for opening '\u2026'");
    EXPECT_TRUE(log.logged("code 3"));
    for (const char* secret : {"Secret", "1234", "ann@example.org", "mimeinfo"})
        EXPECT_FALSE(log.logged(secret)) << secret;
}
