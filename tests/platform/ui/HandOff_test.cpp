#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/HandOff.h"
#include "support/LogCapture.h"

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
