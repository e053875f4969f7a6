// Entry of the toolkit's window tests: one QApplication (the file dialogs of ZkUtils are widgets)
// on a real X server (see ../render/run_with_xvfb.sh), with real windows receiving input events.
#include <QApplication>
#include <gtest/gtest.h>

#include "ZkQuick.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Qt's own dialogs, whatever desktop the machine has.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ZkQuick::registerTypes();
    return RUN_ALL_TESTS();
}
