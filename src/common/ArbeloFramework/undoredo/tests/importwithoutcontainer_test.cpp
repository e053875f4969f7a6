// Importing a system while no container plug-in is loaded: nothing of the JSON is read.
#include <QJsonArray>

#include "documentedits_test_support.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

using namespace DocumentEditsTest;

// Unloads the plug-ins, then has the handler import a small system twice, first as an undoable
// edit and then as a direct one. Both calls must fail with one error and leave the undo stack, the
// document's JSON and its change state untouched.
TEST_F(DocumentEditsFixture, ImportWithoutContainerPluginChangesNothing)
{
    // The container is built in: it is missing only while the plug-ins are unloaded.
    PluginManager::instance()->unloadPlugins();
    // A failed ASSERT returns from the test at once, so the reload sits in a destructor; the
    // plug-in manager is one instance for the whole process, and later tests would otherwise run
    // without plug-ins.
    struct LoadedAgainAfterwards {
        ~LoadedAgainAfterwards() { PluginManager::instance()->loadPlugins(); }
    } loadedAgain;
    ASSERT_FALSE(PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER));
    // With a class beside the view, an import that took in the library before missing the
    // container would show up in the comparison with before.
    const QJsonObject system{{"library", QJsonObject{{"classes", QJsonArray{QJsonObject{
                                 {"uuid", "0b4ad6b0-8d52-4f55-9b57-3f0e3d8c2a11"}, {"className", "New"},
                                 {"package", "np"}, {"plugin", "ruvidevi_class"}}}}}},
                             {"systemViews", QJsonArray{QJsonObject{{"children", QJsonArray()}}}}};
    const QJsonObject before = json();
    for (const bool undoable : {true, false}) {
        QList<JsonDocumentError> errors;
        EXPECT_FALSE(handler->createInstanceWithContentOfSystemJson(QJsonDocument(system), false, "N", nullptr, {0, 0}, true,
                                                                    undoable, false, &errors));
        // Stops here on an empty list, because first() below needs an element.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().message(), QStringLiteral("No plugin available for tool %1: the system can not be imported")
                                                .arg(ReservedAgentAndToolFamilies::CONTAINER));
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(json(), before) << text(before) << text(json());
        EXPECT_FALSE(handler->hasChanges());
    }
}
