#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <QApplication>

#include "platform/ui/HandOff.h"
#include "support/TestCrypto.h"

namespace {

// Temporary files go to memory where the system offers room there (unless TMPDIR says where):
// the engine's syncs to disk take longer than the tests' own work.
void useMemoryForTemporaryFiles()
{
    constexpr const char* shm = "/dev/shm";
    struct statvfs fs {};
    if (!qEnvironmentVariableIsEmpty("TMPDIR") || statvfs(shm, &fs) != 0 || access(shm, W_OK | X_OK) != 0)
        return;
    if (qint64(fs.f_bavail) * qint64(fs.f_frsize) >= (qint64(4) << 30))
        qputenv("TMPDIR", shm);
}

}  // namespace

// The single QApplication of every test program, on the offscreen platform; files and hashes at
// the cheapest cost (support/TestCrypto.h); a desktop tool's hand-off decided by its exit, which
// a busy machine may delay past the usual settle time (a test of the settle time gives its own).
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useMemoryForTemporaryFiles();
    QApplication app(argc, argv);
    useTestCrypto();
    handoff::setDefaultSettleMs(120000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
