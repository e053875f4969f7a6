// The built-in requirement type: its registration entry, lookup and the objects it creates.
#include <QDirIterator>
#include <QJsonObject>
#include <QPluginLoader>
#include <gtest/gtest.h>

#include "OmbRequirement/ombrequirement_plugin.h"
#include "document/system/requirement.h"
#include "plugins/pluginmanager.h"

int qInitResources_OmbRequirement();
int qCleanupResources_OmbRequirement();

TEST(OmbRequirementPlugin, RegistrationAndCreation)
{
    QJsonObject metaData;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (plugin.metaData().value("className").toString() == "OmbRequirementPlugin")
            metaData = plugin.metaData();
    EXPECT_EQ(metaData.value("IID").toString(), "com.ruvidevi.ArbeloRequirementPluginInterface/1.0");
    const QJsonObject declared = metaData.value("MetaData").toObject();
    EXPECT_EQ(declared.value("name").toString(), "OmbRequirement");
    EXPECT_EQ(declared.value("version").toString(), "0.0.0");
    EXPECT_EQ(declared.value("description").toString(), "TODO");
    // Its resource bundle is empty: registered or taken away, the resources are the same.
    const auto resources = [] {
        QStringList files;
        for (QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories); it.hasNext();)
            files.append(it.next());
        return files;
    };
    const QStringList before = resources();
    EXPECT_EQ(qCleanupResources_OmbRequirement(), 1);
    EXPECT_EQ(resources(), before);
    EXPECT_EQ(qInitResources_OmbRequirement(), 1);
    EXPECT_EQ(resources(), before);

    PluginManager* manager = PluginManager::instance();
    ArbeloRequirementPlugin* plugin = manager->getRequirementPluginForType("ruvidevi_requirement");
    ASSERT_TRUE(plugin);
    for (const char* type : {" ruvidevi_requirement ", "RUVIDEVI_REQUIREMENT", "\truvidevi_Requirement\n"})
        EXPECT_EQ(manager->getRequirementPluginForType(type), plugin) << type;
    EXPECT_EQ(plugin->uuid(), "ruvidevi_requirement");
    EXPECT_EQ(plugin->name(), "OmbRequirement");

    std::unique_ptr<Requirement> requirement(plugin->createRequirement("uuid-r"));
    std::unique_ptr<RequirementPackage> package(plugin->createPackage("uuid-p"));
    for (PackageOrRequirement* element : {static_cast<PackageOrRequirement*>(requirement.get()),
                                          static_cast<PackageOrRequirement*>(package.get())}) {
        ASSERT_TRUE(element);
        EXPECT_EQ(element->plugin(), "ruvidevi_requirement");
        EXPECT_TRUE(element->name().isEmpty());
        EXPECT_FALSE(element->parent());
    }
    EXPECT_EQ(requirement->uuid(), "uuid-r");
    EXPECT_EQ(package->uuid(), "uuid-p");
    EXPECT_FALSE(requirement->isPackage());
    EXPECT_TRUE(package->isPackage());
}
