#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "platform/ui/HandOff.h"

TEST(HandOff, TheToolsExitCodeSaysWhetherTheProgramTookTheWork)
{
    const struct {
        const char* program;
        const char* script;
        handoff::Outcome outcome;
    } cases[] = {
        {"/bin/sh", "exit 0", handoff::Outcome::Done},
        {"/bin/sh", "echo 'no method available' >&2; exit 3", handoff::Outcome::NoProgram},
        {"/bin/sh", "exit 4", handoff::Outcome::Failed},
        {"/bin/sh", "kill -9 $$", handoff::Outcome::Failed},
        {"/bin/sh", "sleep 30", handoff::Outcome::Done},  // still running: the program has it
        {"vq-no-such-desktop-tool", "", handoff::Outcome::NoProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QElapsedTimer clock;
        clock.start();
        const handoff::Result r = handoff::Run(QString::fromLatin1(c.program), {"-c", QString::fromLatin1(c.script)}, 500);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

TEST(HandOff, NothingIsReportedOnceTheCallerIsGone)
{
    bool reported = false;
    {
        QObject caller;
        handoff::Start("/bin/sh", {"-c", "sleep 0.2"}, &caller, [&](const handoff::Result&) { reported = true; });
    }
    QTest::qWait(600);
    EXPECT_FALSE(reported);
}
