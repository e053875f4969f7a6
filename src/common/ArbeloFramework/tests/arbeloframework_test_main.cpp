// Test entry of the framework's test programs: one headless QApplication (the code editor's
// widgets need one), with the home, settings and data folders in a temporary folder of its own so
// that no test touches the user's settings store or files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    ArbeloFrameworkTest::setHome(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(ArbeloFrameworkTest::ORGANIZATION);
    QCoreApplication::setApplicationName(ArbeloFrameworkTest::APPLICATION);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    return RUN_ALL_TESTS();
}
