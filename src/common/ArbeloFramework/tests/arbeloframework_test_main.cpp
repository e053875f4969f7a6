// Test entry of the framework's test programs: one headless QApplication (the code editor's
// widgets need one), with the home, settings and data folders in a temporary folder of its own so
// that no test touches the user's settings store or files, and the plug-ins loaded as the editor
// loads them at start (the built-in ones: a test program has no plug-in folder beside it).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "plugins/pluginmanager.h"

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!ArbeloFrameworkTest::prepareHeadless(home))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ArbeloFrameworkTest::nameApplication();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    const int result = RUN_ALL_TESTS();
    // As the editor does: the extensions' windows go while the application object exists.
    PluginManager::instance()->unloadPlugins();
    return result;
}
