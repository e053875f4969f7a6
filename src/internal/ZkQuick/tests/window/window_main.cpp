// Entry of the toolkit's window tests: one QGuiApplication on a real X server (see
// ../render/run_with_xvfb.sh), with real windows receiving synthetic input events.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "ZkQuick.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    ZkQuick::registerTypes();
    return RUN_ALL_TESTS();
}
