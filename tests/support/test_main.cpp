#include <gtest/gtest.h>

#include <QApplication>

#include "support/TestCrypto.h"

// The single QApplication of every test program, on the offscreen platform; files and hashes at
// the cheapest cost (support/TestCrypto.h).
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useTestCrypto();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
