// Plug-in discovery, loading and lookups against small plug-ins built for the tests, the
// extension opening rules, and the system-view plug-in bases.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtDebug>
#include <functional>
#include <type_traits>
#include <vector>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/class.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/format/systemdocumentfile.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/arbelosystemviewclasspluginattachedtoarbelo.h"
#include "plugins/pluginmanager.h"
#include "plugins/pluginsmodule.h"
#include "undoredo/undoredo.h"

namespace {

// Collects the messages logged while it lives.
class MessageLog
{
public:
    MessageLog()
    {
        s_messages = &_messages;
        _previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (s_messages)
                s_messages->append(text);
        });
    }
    ~MessageLog()
    {
        qInstallMessageHandler(_previous);
        s_messages = nullptr;
    }
    bool contains(const QString& part1, const QString& part2 = QString()) const
    {
        for (const QString& message : _messages) {
            if (message.contains(part1) && message.contains(part2))
                return true;
        }
        return false;
    }
    QStringList messages() const { return _messages; }

private:
    static inline QStringList* s_messages = nullptr;
    QStringList _messages;
    QtMessageHandler _previous = nullptr;
};

QString testPluginPath(const QString& name, const QString& subfolder = QString())
{
    QString folder = QStringLiteral(ARBELO_TEST_PLUGIN_DIR);
    if (!subfolder.isEmpty())
        folder += QLatin1Char('/') + subfolder;
    return QStringLiteral("%1/libarbelotest_%2.so").arg(folder, name);
}

PluginInfo* candidateOf(const PluginManager& manager, const QString& filePath)
{
    for (PluginInfo* info : manager.candidates()) {
        if (info->filePath() == filePath)
            return info;
    }
    return nullptr;
}

QStringList namesOf(AbstractZkCustomItemListModel* model)
{
    QStringList names;
    for (qsizetype i = 0; i < model->count(); ++i)
        names.append(model->get(i)->property("name").toString());
    return names;
}

} // namespace

TEST(PluginManager, FindsLoadsSortsAndRefusesTestPlugins)
{
    PluginManager manager;
    const QString missing = QStringLiteral("/nonexistent/plug-in/folder");
    manager.addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    manager.addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    manager.addPluginPath(missing);
    ASSERT_EQ(manager.pluginPaths(),
              QStringList({PluginManager::defaultPluginPath(), QStringLiteral(ARBELO_TEST_PLUGIN_DIR), missing}));

    MessageLog log;
    manager.initPlugins();
    EXPECT_TRUE(log.contains("couln't find plugins in directory", missing));
    // Interface id of another program: reported with its path, never a candidate.
    EXPECT_TRUE(log.contains("IID is not supported", testPluginPath("wrongiid")));
    EXPECT_FALSE(candidateOf(manager, testPluginPath("wrongiid")));

    // The built-in plug-ins come first, in their order; then the files, the tool's subfolder too.
    const QList<PluginInfo*> candidates = manager.candidates();
    QStringList builtIn;
    for (PluginInfo* info : candidates) {
        if (info->isDynamic())
            break;
        builtIn.append(info->className());
    }
    const QStringList types{"OmbClassPlugin", "OmbRequirementPlugin", "ContainerPlugin", "SplitterPlugin",
                            "ConflictsPlugin"};
    // The library windows are built where widgets are.
    EXPECT_EQ(builtIn, builtIn.value(0) == "LibraryEditorPlugin" ? QStringList{"LibraryEditorPlugin"} + types : types);
    PluginInfo* tool = candidateOf(manager, testPluginPath("tool", "tools"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->iid(), "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0");
    EXPECT_EQ(tool->name(), "arbelotest_tool");
    EXPECT_EQ(tool->version(), "0.0.0");
    EXPECT_FALSE(tool->isLoaded());
    // The root object of a candidate not loaded yet: none, said with the function's signature.
    EXPECT_FALSE(tool->instance());
    EXPECT_TRUE(log.contains("virtual QObject *DynamicPluginInfo::instance() warning: plugin \"arbelotest_tool\" is not "
                             "loaded - file= \"" + testPluginPath("tool", "tools") + "\""));
    EXPECT_FALSE(candidates.first()->instance());
    EXPECT_TRUE(log.contains("virtual QObject *StaticPluginInfo::instance() warning: static plugin \""
                             + candidates.first()->name() + "\" is not loaded"));

    manager.loadPlugins();
    // The broken library is reported with its path and skipped; the editor keeps going.
    EXPECT_TRUE(log.contains("virtual bool DynamicPluginInfo::load() error: could not load plugin", testPluginPath("broken")));
    EXPECT_FALSE(candidateOf(manager, testPluginPath("broken"))->isLoaded());
    // A class type that claims the built-in type's uuid is refused, named by its file.
    EXPECT_TRUE(log.contains("void PluginManager::loadPlugins() warning: uuid \"ruvidevi_class\" is already used by "
                             "another class plugin -  \"plugin arbelotest_duplicateclasstype (file= " + testPluginPath("duplicateclasstype") + ") will not be used\"",
                             testPluginPath("duplicateclasstype")));
    EXPECT_FALSE(candidateOf(manager, testPluginPath("duplicateclasstype"))->isLoaded());
    EXPECT_TRUE(log.contains("Loaded plugins:"));
    EXPECT_TRUE(log.contains("systemview tool plugin(s):", "com.ruvidevi.arbelo.tool.container, com.ruvidevi.arbelo.tool.microphone, "
                                                            "com.ruvidevi.arbelo.tool.splitter, test-group-tool"));
    EXPECT_TRUE(log.contains("systemview class plugin(s):", "(uuid: 'test-agent-class', name: 'Test clock')"));

    // Lookups: trimmed, lower case; the document tag exactly as given.
    AbstractArbeloModulePlugin* extension = manager.getExtensionPlugin("TEST-EXTENSION");
    ASSERT_TRUE(extension);
    EXPECT_EQ(manager.getExtensionPluginFromJsonTag("testTag"), extension);
    EXPECT_FALSE(manager.getExtensionPluginFromJsonTag("TESTTAG"));
    EXPECT_FALSE(manager.getExtensionPlugin("   "));
    // In the order they were loaded: the built-in library windows, then the built-in conflicts
    // window, which has no name of its own (it is never in the modules menu).
    EXPECT_EQ(namesOf(manager.extensionPlugins()), QStringList({"Library", "", "Test extension"}));
    EXPECT_EQ(namesOf(manager.libraryPlugins()), QStringList({"Test library view"}));
    ASSERT_TRUE(manager.getLibraryPlugin("test-library"));
    EXPECT_EQ(manager.getLibraryPlugin("test-library")->type(), ArbeloLibraryPluginType::QML);

    ArbeloClassPlugin* builtInClass = manager.getClassPluginForType(" RUVIDEVI_CLASS ");
    ASSERT_TRUE(builtInClass);
    EXPECT_STREQ(builtInClass->metaObject()->className(), "OmbClassPlugin");
    EXPECT_TRUE(manager.isClassPluginKnownForType("test_class_type"));
    EXPECT_FALSE(manager.isClassPluginKnownForType(""));
    EXPECT_TRUE(manager.isRequirementPluginKnownForType("ruvidevi_requirement"));
    EXPECT_TRUE(manager.isRequirementPluginKnownForType("Test_Requirement"));
    EXPECT_EQ(manager.classPluginList().size(), 2);

    // The agent class plug-in declares the tool id but is a class plug-in.
    ArbeloSystemViewClassPlugin* agentClass = manager.getSystemViewClassPlugin("test-agent-class");
    ASSERT_TRUE(agentClass);
    EXPECT_EQ(manager.getSystemViewPlugin("test-agent-class"), agentClass);
    EXPECT_FALSE(manager.getSystemViewToolPlugin("test-agent-class"));
    // The retired talk id finds the microphone tool, not a class plug-in.
    BaseArbeloSystemViewToolPlugin* microphone = manager.getSystemViewToolPlugin(" COM.RUVIDEVI.ARBELO.TOOL.TALK ");
    ASSERT_TRUE(microphone);
    EXPECT_EQ(microphone->uuid(), "com.ruvidevi.arbelo.tool.microphone");
    EXPECT_EQ(manager.getSystemViewPlugin("com.ruvidevi.arbelo.tool.talk"), microphone);
    EXPECT_FALSE(manager.getSystemViewClassPlugin("com.ruvidevi.arbelo.tool.talk"));
    EXPECT_TRUE(manager.getSystemViewToolPlugin("test-group-tool"));
    // With the built-in container and splitter.
    EXPECT_EQ(manager.systemViewPluginList().size(), 5);
    // The test group tool is not in the toolbar: groups of the built-in container (0), the tool
    // and the built-in splitter (1) and the class (3).
    EXPECT_EQ(manager.systemViewPluginsToolbarGroups(), QList<unsigned int>({0, 1, 3}));

    // Loading again gives the same registry.
    const QStringList systemViewNames = namesOf(manager.systemViewPlugins());
    QSignalSpy groups(&manager, &PluginManager::systemViewPluginsToolbarGroupsChanged);
    manager.loadPlugins();
    EXPECT_EQ(namesOf(manager.systemViewPlugins()), systemViewNames);
    EXPECT_TRUE(manager.getSystemViewToolPlugin("com.ruvidevi.arbelo.tool.listen") == nullptr);
    EXPECT_TRUE(manager.getExtensionPlugin("test-extension"));
    EXPECT_EQ(manager.systemViewPluginsToolbarGroups(), QList<unsigned int>({0, 1, 3}));

    // Unloading empties the registry and keeps the candidates.
    const qsizetype candidateCount = manager.candidates().size();
    manager.unloadPlugins();
    EXPECT_FALSE(manager.getExtensionPlugin("test-extension"));
    EXPECT_EQ(manager.systemViewPlugins()->count(), 0);
    EXPECT_EQ(manager.candidates().size(), candidateCount);
}

// Where the editor looks for plug-ins when the executable sits in a folder of a bundle or not.
TEST(PluginManager, DefaultFolderBesideTheExecutableOrInsideItsBundle)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const struct {
        const char* executableFolder;
        const char* pluginFolder;
    } cases[] = {
        {"Editor.app/Contents/MacOS", "Editor.app/Contents/PlugIns/ruvidevi"},
        {"bin", "bin/PlugIns/ruvidevi"},
        {"other/macos", "other/macos/PlugIns/ruvidevi"},
        {"other/MacOSX", "other/MacOSX/PlugIns/ruvidevi"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.executableFolder);
        ASSERT_TRUE(QDir(root.path()).mkpath(row.executableFolder));
        EXPECT_EQ(QDir::cleanPath(PluginManager::defaultPluginPathFor(root.filePath(row.executableFolder))),
                  root.filePath(row.pluginFolder));
    }
}

// Extensions and library views found in a second folder: one takes the document tag of an
// extension loaded before it, two have no uuid. All are loaded and listed; the tag stays with the
// first extension; a plug-in without uuid cannot be found by one.
TEST(PluginManager, SharedDocumentTagAndPluginsWithoutUuid)
{
    PluginManager manager;
    manager.addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    manager.addPluginPath(QStringLiteral(ARBELO_TEST_EXTRA_PLUGIN_DIR));
    MessageLog log;
    manager.initPlugins();
    manager.loadPlugins();

    const QString extra = QStringLiteral(ARBELO_TEST_EXTRA_PLUGIN_DIR);
    const struct {
        const char* file;
        const char* name;
        bool isExtension;
        const char* uuid;
    } cases[] = {
        {"extensiontwin", "Test extension twin", true, "test-extension-twin"},
        {"extensionnouuid", "Test extension without uuid", true, ""},
        {"librarynouuid", "Test library view without uuid", false, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const QString path = QStringLiteral("%1/libarbelotest_%2.so").arg(extra, row.file);
        PluginInfo* info = candidateOf(manager, path);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isLoaded());
        EXPECT_FALSE(log.contains("warning: uuid", path));
        const QStringList listed = namesOf(row.isExtension ? manager.extensionPlugins() : manager.libraryPlugins());
        EXPECT_TRUE(listed.contains(row.name)) << listed.join(", ").toStdString();
        QObject* found = row.isExtension ? static_cast<QObject*>(manager.getExtensionPlugin(row.uuid))
                                         : static_cast<QObject*>(manager.getLibraryPlugin(row.uuid));
        EXPECT_EQ(found == info->instance(), *row.uuid != '\0');
    }
    EXPECT_EQ(manager.getExtensionPluginFromJsonTag("testTag"), manager.getExtensionPlugin("test-extension"));
    EXPECT_TRUE(log.contains("void PluginManager::loadPlugins() warning: jsonTag \"testTag\" is already used by another "
                             "extension plugin -  \"plugin arbelotest_extensiontwin (file= " + extra + "/libarbelotest_extensiontwin.so)\""));
    EXPECT_TRUE(log.contains("data from one of those extension plugins will be lost after save"));
}

TEST(PluginManager, RoutesDroppedUrlsToThePluginsThatOpenThem)
{
    PluginManager manager;
    manager.addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    {
        MessageLog quiet;
        manager.initPlugins();
        manager.loadPlugins();
    }
    const QUrl first = QUrl::fromLocalFile("/data/first.txt");
    const QUrl image = QUrl::fromLocalFile("/data/image.png");
    const QUrl web = QUrl("http://example.invalid/page.html");
    const QUrl invalid = QUrl("http://[bad");
    const QUrl second = QUrl::fromLocalFile("/data/second.txt");
    QList<QString> errors;
    const auto routed = manager.getSystemViewPluginsToOpenUrls({first, image, web, invalid, second}, errors);
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed.first().first, manager.getSystemViewToolPlugin("com.ruvidevi.arbelo.tool.microphone"));
    EXPECT_EQ(routed.first().second, QList<QUrl>({first, second}));
    EXPECT_EQ(errors, QList<QString>({"- File '/data/image.png' has an unsupported type",
                                      "- URL 'http://example.invalid/page.html' has an unsupported scheme",
                                      QStringLiteral("- URL '%1' is invalid").arg(invalid.toString())}));

    manager.unloadPlugins();
    errors.clear();
    EXPECT_TRUE(manager.getSystemViewPluginsToOpenUrls({first}, errors).isEmpty());
    EXPECT_EQ(errors.size(), 1);
}

TEST(PluginManager, LookupsFindNothingBeforeThePluginsAreLoaded)
{
    // Not even the built-in types and tools: they come with loadPlugins, as every other plug-in.
    PluginManager manager;
    const auto builtIns = [&] {
        return QList<bool>{manager.isClassPluginKnownForType("ruvidevi_class"),
                           manager.isRequirementPluginKnownForType("ruvidevi_requirement"),
                           manager.getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER) != nullptr,
                           manager.getSystemViewPlugin(ReservedAgentAndToolFamilies::SPLITTER) != nullptr};
    };
    EXPECT_EQ(builtIns(), QList<bool>({false, false, false, false}));
    manager.initPlugins();
    EXPECT_EQ(builtIns(), QList<bool>({false, false, false, false}));
    MessageLog log;
    manager.loadPlugins();
    EXPECT_EQ(builtIns(), QList<bool>({true, true, true, true}));
    // The summary names every family, an empty one with nothing after its label.
    EXPECT_TRUE(log.messages().contains("- 0 library plugin(s):")) << log.messages().join('\n').toStdString();
    EXPECT_FALSE(manager.isClassPluginKnownForType("test_class_type"));
    EXPECT_FALSE(manager.getExtensionPlugin("test-extension"));
    manager.unloadPlugins();
    EXPECT_EQ(builtIns(), QList<bool>({false, false, false, false}));
}

// --- Extensions ---------------------------------------------------------------------------------

namespace {
struct ViewEvents
{
    QStringList events;
};

class FakeViewInstance : public AbstractArbeloModuleViewInstance
{
public:
    FakeViewInstance(bool isPrimary, ViewEvents* log, int id)
        : AbstractArbeloModuleViewInstance(isPrimary)
        , _log(log)
        , _id(id)
    {
    }
    QPoint position() const override { return _position; }
    void setposition(const QPoint& position) override { _position = position; }
    QSize size() const override { return _size; }
    void setsize(const QSize& size) override { _size = size; }
    void raise() override { _log->events << QStringLiteral("raise %1").arg(_id); }
    void show() override { _log->events << QStringLiteral("show %1").arg(_id); }
    void open(QObject*, const QVariantList& arguments) override
    {
        _log->events << QStringLiteral("open %1 %2").arg(_id).arg(arguments.value(0).toString());
    }
    void onApplicationAboutToQuit() override { _log->events << QStringLiteral("quit %1").arg(_id); }
    void onApplicationCrashed() override {}
    void onApplicationKilled() override {}
    void onSystemSleep() override { _log->events << QStringLiteral("sleep %1").arg(_id); }
    void onSystemWake() override {}
    void closeByUser() { Q_EMIT viewDestroyed(); }

private:
    ViewEvents* _log;
    int _id;
    QPoint _position;
    QSize _size{-1, -1};
};

class FakeExtension : public AbstractArbeloModulePlugin
{
public:
    QString uuid() const override { return QStringLiteral("fake"); }
    bool overrideSizeOfSecondaryWindows() const override { return overriddenSize.isValid() || overrideAnyway; }
    QSize secondaryWindowOverriddenSize() const override { return overriddenSize; }
    FakeViewInstance* at(qsizetype i) const { return static_cast<FakeViewInstance*>(instances().at(i)); }

    ViewEvents log;
    QSize overriddenSize{-1, -1};
    bool overrideAnyway = false;
    bool failCreation = false;

protected:
    AbstractArbeloModuleViewInstance* _createViewInstance(bool isPrimary) override
    {
        if (failCreation)
            return nullptr;
        return new FakeViewInstance(isPrimary, &log, ++_created);
    }

private:
    int _created = 0;
};
} // namespace

TEST(ExtensionPlugin, OpeningReusesOrCreatesWindowsByItsRules)
{
    // One window only: the second opening goes to it and raises it.
    FakeExtension single;
    single.open({"a"});
    single.open({"b"});
    EXPECT_EQ(single.instances().size(), 1);
    EXPECT_EQ(single.log.events, QStringList({"open 1 a", "show 1", "open 1 b", "raise 1"}));

    // Several windows without distinction: each opening adds a primary window.
    FakeExtension several;
    several.setallowsMultipleInstances(true);
    several.open({"a"}, true);
    several.open({"b"}, false);
    ASSERT_EQ(several.instances().size(), 2);
    EXPECT_TRUE(several.at(0)->isPrimary());
    EXPECT_TRUE(several.at(1)->isPrimary());

    // With the distinction: priority reuses the primary window, no priority makes a secondary one
    // (no active window here, so its position is left alone; a negative size is not applied).
    FakeExtension distinct;
    distinct.setallowsMultipleInstances(true);
    distinct.setdistinguishesBetweenPrimaryAndSecondaryInstances(true);
    distinct.overrideAnyway = true;
    distinct.open({"a"}, true);
    distinct.open({"b"}, true);
    distinct.open({"c"}, false);
    ASSERT_EQ(distinct.instances().size(), 2);
    EXPECT_TRUE(distinct.at(0)->isPrimary());
    EXPECT_FALSE(distinct.at(1)->isPrimary());
    EXPECT_EQ(distinct.at(1)->size(), QSize(-1, -1));
    EXPECT_EQ(distinct.log.events, QStringList({"open 1 a", "show 1", "open 1 b", "raise 1", "open 2 c", "show 2"}));
    distinct.overriddenSize = QSize(300, 200);
    distinct.open({"d"}, false);
    EXPECT_EQ(distinct.at(2)->size(), QSize(300, 200));

    // A window closed by the user leaves the list at once.
    distinct.at(1)->closeByUser();
    EXPECT_EQ(distinct.instances().size(), 2);

    // Sleep goes to every window; quitting tells each, then deletes them all.
    distinct.log.events.clear();
    distinct.onSystemSleep();
    distinct.onApplicationAboutToQuit();
    EXPECT_EQ(distinct.log.events, QStringList({"sleep 1", "sleep 3", "quit 1", "quit 3"}));
    EXPECT_TRUE(distinct.instances().isEmpty());

    // A window that cannot be made: a critical message and nothing else.
    FakeExtension failing;
    failing.failCreation = true;
    MessageLog log;
    failing.open();
    EXPECT_TRUE(log.contains("failed to create a new view instance"));
    EXPECT_TRUE(failing.instances().isEmpty());
}

TEST(ExtensionPlugin, ManagerOpensOnlyKnownExtensions)
{
    PluginManager manager;
    MessageLog log;
    manager.openExtension("nobody");
    EXPECT_TRUE(log.contains("warning: extension '", "nobody"));
}

// --- System-view plug-in bases ------------------------------------------------------------------

namespace {
class BareTool : public ArbeloSystemViewToolPlugin
{
public:
    QString uuid() const override { return QStringLiteral("bare"); }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new SystemViewToolInstanceController(instance);
    }
};

class AttachedClassPlugin : public ArbeloSystemViewClassPluginAttachedToArbelo
{
public:
    explicit AttachedClassPlugin(const QString& executable)
        : _class(QStringLiteral("attached-class"))
    {
        _defaultExecutablePath = executable;
        _configureClass(&_class);
    }
    Class* classObject() const override { return const_cast<OmbClass*>(&_class); }

protected:
    SystemViewClassInstanceController* _createController(SystemDocument*, SystemViewClassInstance*) override
    {
        return nullptr;
    }

private:
    OmbClass _class;
};
} // namespace

TEST(SystemViewPlugins, DefaultsAndAttachedAgentRecognition)
{
    BareTool tool;
    EXPECT_TRUE(tool.isInToolbar());
    EXPECT_EQ(tool.toolbarGroup(), 1u);
    EXPECT_EQ(tool.toolbarIndexInGroup(), 0);
    EXPECT_EQ(tool.dragKeys(), QStringList({"BASIC_INSTANCE"}));
    EXPECT_FALSE(tool.willCreateAgentInstance());
    EXPECT_FALSE(tool.canOpenLibrary() || tool.canOpenCodeGeneration() || tool.canOpenPalette() || tool.canBeLocked());
    EXPECT_EQ(tool.type(), ArbeloSystemViewPluginType::TOOL);
    QSignalSpy name(&tool, &BaseArbeloSystemViewPlugin::nameChanged);
    tool.setname("x");
    tool.setname("x");
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(ArbeloSystemViewPluginType::instance()->enumToString(ArbeloSystemViewPluginType::GROUP_TOOL),
              "GROUP_TOOL");

    AttachedClassPlugin attached(QStringLiteral("/opt/agents/ombTime/ombTime"));
    EXPECT_EQ(attached.type(), ArbeloSystemViewPluginType::CLASS);
    EXPECT_TRUE(attached.canOpenLibrary());
    EXPECT_TRUE(attached.canOpenPalette());
    EXPECT_EQ(attached.dragKeys(), QStringList({"AGENT_INSTANCE"}));
    EXPECT_TRUE(attached.willCreatePureAgentInstance());
    EXPECT_FALSE(attached.classObject()->instanceCanHaveChildren());
    EXPECT_EQ(attached.getDefaultExecutablePath(), "\"/opt/agents/ombTime/ombTime\"");

    NetworkConfiguration* network = NetworkConfiguration::instance();
    const uint previousPort = network->currentPort();
    network->setcurrentPort(5670);
    const struct
    {
        const char* commandLine;
        bool matches;
    } cases[] = {
        {"/opt/agents/ombTime/ombTime --port 5670", true},
        {"\"/opt/agents/ombTime/ombTime\" -p 5670 --name clock --verbose", true},
        {"/opt/agents/ombTime/ombTime --port 5671", false},
        {"/opt/agents/ombtime/ombTime --port 5670", false},
        {"/opt/agents/ombTime/ombTime", false},
        {"   ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attached.commandLineMatchesWithDefaultCommandLine(c.commandLine), c.matches) << c.commandLine;
    AttachedClassPlugin withoutExecutable{QString()};
    EXPECT_FALSE(withoutExecutable.commandLineMatchesWithDefaultCommandLine("/opt/agents/ombTime/ombTime --port 5670"));
    network->setcurrentPort(previousPort);
}

// The interfaces of class and requirement types, as type plug-ins are built against them: no
// virtual destructor, so that their six (four) operations are the first entries of their table.
TEST(TypePlugins, InterfacesWithoutVirtualDestructor)
{
    static_assert(!std::has_virtual_destructor_v<ArbeloClassPluginInterface>);
    static_assert(!std::has_virtual_destructor_v<ArbeloRequirementPluginInterface>);
#if defined(__GNUC__)
    using ArbeloFrameworkTest::virtualSlot;
    using C = ArbeloClassPluginInterface;
    const std::vector<std::ptrdiff_t> classSlots = {virtualSlot(&C::uuid),
                                                    virtualSlot(&C::name),
                                                    virtualSlot(&C::getPackageViewItemUrl),
                                                    virtualSlot(&C::getClassViewItemUrl),
                                                    virtualSlot(&C::createClass),
                                                    virtualSlot(&C::createPackage)};
    for (size_t i = 0; i < classSlots.size(); ++i)
        EXPECT_EQ(classSlots.at(i), std::ptrdiff_t(i)) << "class type operation " << i;
    using R = ArbeloRequirementPluginInterface;
    const std::vector<std::ptrdiff_t> requirementSlots = {virtualSlot(&R::uuid), virtualSlot(&R::name),
                                                          virtualSlot(&R::createRequirement),
                                                          virtualSlot(&R::createPackage)};
    for (size_t i = 0; i < requirementSlots.size(); ++i)
        EXPECT_EQ(requirementSlots.at(i), std::ptrdiff_t(i)) << "requirement type operation " << i;
#endif
}

// --- Instances made from plug-ins, and the QML models of the toolbar and the extensions menu -----

namespace {
// The process-wide manager with the test plug-ins loaded (once per test program).
PluginManager* managerWithTestPlugins()
{
    static bool loaded = false;
    PluginManager* manager = PluginManager::instance();
    if (!loaded) {
        MessageLog quiet;
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
        manager->initPlugins();
        manager->loadPlugins();
        loaded = true;
    }
    return manager;
}
} // namespace

// Extensions are told, once a document, that the open document is about to go: when it is closed,
// replaced, or when the next document's sections are about to be read (which replace what they
// hold), while it is still the open document; and that a document is ready once it is set.
TEST(ExtensionPlugin, ToldWhenTheOpenDocumentIsCleared)
{
    AbstractArbeloModulePlugin* extension = managerWithTestPlugins()->getExtensionPlugin("test-extension");
    ASSERT_TRUE(extension);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    extension->setProperty("documentLog", QStringList());
    const auto named = [](const QString& name) {
        auto* document = new SystemDocument(true);
        document->setname(name);
        return document;
    };
    const auto read = [](const QJsonObject& extensions) {
        QList<JsonDocumentError> errors;
        SystemDocument* document = SystemDocumentFile::fromJson(QJsonDocument(QJsonObject{{"extensions", extensions}}), errors, QString());
        EXPECT_TRUE(errors.isEmpty());
        return document;
    };
    const QJsonObject withSection{{"testTag", QJsonObject{{"value", "next"}}}};
    const struct
    {
        const char* step;
        std::function<void()> action;
        QStringList told;
    } steps[] = {
        {"read without an open document", [&] { handler->setdocument(read(withSection)); }, {"load next", "ready "}},
        {"closed", [&] { handler->clearCurrentDocument(); }, {"cleared "}},
        {"opened", [&] { handler->setdocument(named("first")); }, {"ready first"}},
        {"replaced", [&] {
             SystemDocument* first = handler->document();
             handler->setdocument(named("second"));
             delete first;
         }, {"cleared first", "ready second"}},
        // The editor reads the next file, closes the open one and opens what it read: the sections
        // are read after the open document was let go, which is not told again.
        {"next file read", [&] {
             SystemDocument* next = read(withSection);
             handler->clearCurrentDocument();
             handler->setdocument(next);
             next->setname("third");
         }, {"cleared second", "load next", "ready "}},
        {"next file read without sections", [&] {
             SystemDocument* next = read({});
             handler->clearCurrentDocument();
             handler->setdocument(next);
         }, {"cleared third", "ready "}},
        {"closed again", [&] { handler->clearCurrentDocument(); }, {"cleared "}},
        {"closed with nothing open", [&] { handler->clearCurrentDocument(); }, {}},
    };
    for (const auto& step : steps) {
        extension->setProperty("documentLog", QStringList());
        step.action();
        EXPECT_EQ(extension->property("documentLog").toStringList(), step.told) << step.step;
    }
}

TEST(SystemViewPlugins, ViewsMakeInstancesFromPluginsWithTheirControllers)
{
    PluginManager* manager = managerWithTestPlugins();
    SystemDocument document(true);
    SystemView* view = document.currentSystemView();
    ASSERT_TRUE(view);

    // A tool under the retired talk id: the microphone tool, with its default data.
    std::unique_ptr<SystemViewBaseInstance> tool(view->createInstanceForTool(" com.ruvidevi.arbelo.tool.talk ", QString(), true, {}));
    auto* toolInstance = qobject_cast<SystemViewToolInstance*>(tool.get());
    ASSERT_TRUE(toolInstance);
    EXPECT_EQ(toolInstance->toolUuid(), "com.ruvidevi.arbelo.tool.microphone");
    EXPECT_EQ(toolInstance->toolName(), "Test microphone");
    EXPECT_TRUE(toolInstance->canBeLocked());
    EXPECT_EQ(toolInstance->data(), QJsonObject({{"gain", 1}}));
    EXPECT_TRUE(toolInstance->controller());
    std::unique_ptr<SystemViewBaseInstance> withData(
        view->createInstanceForTool("com.ruvidevi.arbelo.tool.microphone", QString(), false, {{"gain", 5}}));
    ASSERT_TRUE(qobject_cast<SystemViewToolInstance*>(withData.get()));
    EXPECT_EQ(qobject_cast<SystemViewToolInstance*>(withData.get())->data(), QJsonObject({{"gain", 5}}));

    // A group tool keeps its own lock default; an unknown tool makes nothing.
    std::unique_ptr<SystemViewBaseInstance> group(view->createInstanceForTool("test-group-tool", QString(), true, {}));
    auto* groupInstance = qobject_cast<SystemViewGroupToolInstance*>(group.get());
    ASSERT_TRUE(groupInstance);
    EXPECT_FALSE(groupInstance->canBeLocked());
    EXPECT_TRUE(groupInstance->controller());
    {
        MessageLog log;
        EXPECT_FALSE(view->createInstanceForTool("unknown-tool", QString(), true, {}));
        EXPECT_TRUE(log.contains("Can not create instance - plugin", "unknown-tool"));
    }

    // The classes of class plug-ins are immutable parts of every new document's library.
    Class* pluginClass = manager->getSystemViewClassPlugin("test-agent-class")->classObject();
    EXPECT_EQ(document.library()->getClassWithUUID("test-agent-class"), pluginClass);
    EXPECT_TRUE(pluginClass->immutable());

    // A class plug-in of agents the editor starts: named, attached to the editor's machine.
    std::unique_ptr<SystemViewBaseInstance> agent(
        view->createInstanceFromPlugin(&document, manager->getSystemViewPlugin("test-agent-class"), QString(), true, {}));
    auto* agentInstance = qobject_cast<SystemViewClassInstance*>(agent.get());
    ASSERT_TRUE(agentInstance);
    EXPECT_EQ(agentInstance->name(), "TestClock");
    EXPECT_TRUE(agentInstance->canOpenPalette());
    auto* controller = qobject_cast<SystemViewInternalAgentController*>(agentInstance->controller());
    ASSERT_TRUE(controller);
    EXPECT_TRUE(agentInstance->getExistingEncounteredAgentsOnHostAttachedToArbelo());
    EXPECT_EQ(controller->configs().size(), 1);

    // Dropped files on the wrong kind of instance are refused with a warning.
    {
        MessageLog log;
        manager->getSystemViewClassPlugin("test-agent-class")->openUrls(toolInstance, {QUrl::fromLocalFile("/a.txt")});
        EXPECT_TRUE(log.contains("Instance is not a class instance"));
    }

    // A saved tool is read back through its plug-in; a tool without plug-in is reported.
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemViewBaseInstance> read(view->createInstanceFromJson(
        &document, QJsonObject{{"uuid", "saved-tool"}, {"tool", "com.ruvidevi.arbelo.tool.talk"}, {"x", 10.0}},
        &errors, "systemViews[0].children[0]"));
    EXPECT_TRUE(qobject_cast<SystemViewToolInstance*>(read.get()));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(view->createInstanceFromJson(&document, QJsonObject{{"uuid", "u2"}, {"tool", "com.ruvidevi.arbelo.tool.listen"}},
                                              &errors, "p"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().message(), "p.tool No plugin available to handle tool 'com.ruvidevi.arbelo.tool.listen'");
}

TEST(PluginsModule, ToolbarAndExtensionsMenuModels)
{
    PluginManager* manager = managerWithTestPlugins();
    const auto shown = [](ZkSortFilterProxyModel& model) {
        QStringList names;
        for (qsizetype i = 0; i < model.count(); ++i)
            names << model.get(i)->property("name").toString();
        return names;
    };
    QmlSortFilterArbeloSystemViewPluginsInToolbar all;
    all.setSourceModel(manager->systemViewPlugins());
    QSignalSpy allChanged(&all, &QmlSortFilterArbeloSystemViewPluginsInToolbar::allGroupsChanged);
    all.setallGroups(true);
    all.setallGroups(true);
    EXPECT_EQ(allChanged.count(), 1);
    // The test group tool is not in the toolbar; the built-in container and splitter are.
    EXPECT_EQ(shown(all), QStringList({"Container", "Test clock", "Test microphone", "Splitter"}));
    QmlSortFilterArbeloSystemViewPluginsInToolbar group3;
    group3.setSourceModel(manager->systemViewPlugins());
    EXPECT_EQ(shown(group3), QStringList({"Container"}));
    group3.setgroup(3);
    EXPECT_EQ(shown(group3), QStringList({"Test clock"}));

    QmlSortFilterArbeloModulePluginsInModulesMenu menu;
    menu.setSourceModel(manager->extensionPlugins());
    EXPECT_EQ(shown(menu), QStringList({"Test extension"}));
    manager->getExtensionPlugin("test-extension")->setisInModulesMenu(false);
    menu.invalidateFilter();
    EXPECT_TRUE(shown(menu).isEmpty());
    manager->getExtensionPlugin("test-extension")->setisInModulesMenu(true);
}

TEST(ToolController, IOsTriggersAndTheirJson)
{
    SystemViewToolInstance tool("tool", "com.example.tool", "Tool");
    auto* controller = new SystemViewToolInstanceController(&tool);
    tool.setcontroller(controller);
    const auto inputNames = [controller] {
        QStringList names;
        for (SystemViewIO* io : controller->inputs())
            names << io->name();
        return names;
    };
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(controller->createInput(name, IOValueType::INTEGER));
    controller->createInput("first", IOValueType::INTEGER, 0);
    controller->createInput("last", IOValueType::INTEGER, 4);
    EXPECT_EQ(inputNames(), QStringList({"first", "a", "b", "c", "last"}));

    // A taken name is refused, with a warning unless it is turned off.
    ASSERT_TRUE(controller->createOutput("out", IOValueType::STRING));
    {
        MessageLog log;
        EXPECT_FALSE(controller->createOutput("out", IOValueType::DOUBLE));
        EXPECT_TRUE(log.contains("already exists with type"));
        controller->setwarningWhenIOExists(false);
        EXPECT_FALSE(controller->createOutput("out", IOValueType::DOUBLE));
        EXPECT_EQ(log.messages().size(), 1);
        EXPECT_FALSE(controller->createIO(IOType::ATTRIBUTE, "attr", IOValueType::INTEGER, -1));
        EXPECT_TRUE(log.contains("can not create an IO with type"));
    }
    EXPECT_EQ(controller->outputs().size(), 1);
    EXPECT_TRUE(qobject_cast<SystemViewWildcardIO*>(controller->createOutput("any", IOValueType::WILDCARD)));
    SystemViewIO* trigger = controller->createOutput("t", IOValueType::TRIGGER);
    EXPECT_TRUE(trigger && !qobject_cast<SystemViewWildcardIO*>(trigger));
    EXPECT_FALSE(controller->getIO(IOType::ATTRIBUTE, "attr", true));
    EXPECT_EQ(controller->getIO(IOType::OUTPUT, "out", false), controller->outputs().first());

    // One trigger input however often it is asked for; removing it clears the property.
    QSignalSpy triggerIn(controller, &SystemViewToolInstanceController::triggerInChanged);
    controller->setHasTriggerIn(true);
    controller->setHasTriggerIn(true);
    EXPECT_EQ(triggerIn.count(), 1);
    EXPECT_EQ(tool.getIO(SystemViewIOSubType::TRIGGER_IN, QString(), false), controller->triggerIn());
    controller->setHasTriggerIn(false);
    EXPECT_FALSE(controller->triggerIn());

    // IOs from JSON: each problem is reported under its path and the element skipped.
    controller->clearIOs();
    QList<JsonDocumentError> errors;
    const QJsonArray array{QJsonObject{{"name", "x"}, {"type", "INTEGER"}}, 5, QJsonObject{{"name", "y"}},
                           QJsonObject{{"type", "STRING"}}, QJsonObject{{"name", "x"}, {"type", "STRING"}}};
    controller->setwarningWhenIOExists(false);
    controller->loadInputsFromJson(array, &errors, "P");
    EXPECT_EQ(inputNames(), QStringList({"x"}));
    QStringList messages;
    for (const JsonDocumentError& error : errors)
        messages << error.message();
    EXPECT_EQ(messages, QStringList({"P[1] must be an object", "P[2] does not have a value type",
                                     "P[3] does not have a name", "P[4] failed to create IO"}));
    controller->deleteIO(controller->inputs().first());
    EXPECT_TRUE(controller->inputs().isEmpty());
}

namespace {
// Records the updates its instance and the undo history hand it.
class PluginRecordingToolController : public SystemViewToolInstanceController
{
public:
    using SystemViewToolInstanceController::SystemViewToolInstanceController;
    void updateFromData(const QJsonObject& data, bool settingUp) override { dataUpdates.append({data, settingUp}); }
    void updateFromIsExpanded(bool isExpanded, bool settingUp) override
    {
        expandedUpdates.append({isExpanded, settingUp});
    }
    QList<std::pair<QJsonObject, bool>> dataUpdates;
    QList<std::pair<bool, bool>> expandedUpdates;
};

class RecordingGroupToolController : public SystemViewGroupToolInstanceController
{
public:
    using SystemViewGroupToolInstanceController::SystemViewGroupToolInstanceController;
    void updateFromData(const QJsonObject& data, bool settingUp) override { dataUpdates.append({data, settingUp}); }
    QList<std::pair<QJsonObject, bool>> dataUpdates;
};
} // namespace

// The three ways a tool controller stores its data object and its instance's expanded flag.
TEST(ToolController, SaveModesOfDataAndExpandedFlag)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    SystemView* view = document->systemViews().first();
    auto* tool = new SystemViewToolInstance("t", "com.example.tool", "Tool");
    tool->initdata(QJsonObject{{"k", 1}});
    auto* controller = new PluginRecordingToolController(tool);
    tool->setcontroller(controller);
    view->addInstanceAt(tool, {10, 300});
    EXPECT_EQ(controller->instanceSystemView(), view);
    stack->clear();

    const struct {
        const char* name;
        SavePropertyMode mode;
        int k;
        bool updated;
    } dataCases[] = {
        {"NotifyUnchanged", SavePropertyMode::NOT_UNDOABLE_NOTIFY, 1, false},
        {"NotifyNew", SavePropertyMode::NOT_UNDOABLE_NOTIFY, 2, true},
        {"SilentNew", SavePropertyMode::NOT_UNDOABLE_SILENT, 3, false},
        {"UndoableUnchanged", SavePropertyMode::UNDOABLE, 3, false},
        {"UndoableNew", SavePropertyMode::UNDOABLE, 4, true},
    };
    for (const auto& row : dataCases) {
        SCOPED_TRACE(row.name);
        controller->dataUpdates.clear();
        stack->clear();
        const QJsonObject data{{"k", row.k}};
        controller->saveData(data, row.mode);
        EXPECT_EQ(controller->instanceData(), data);
        using Updates = QList<std::pair<QJsonObject, bool>>;
        EXPECT_EQ(controller->dataUpdates, (row.updated ? Updates{{data, false}} : Updates()));
        EXPECT_EQ(stack->count(), row.mode == SavePropertyMode::UNDOABLE && row.updated ? 1 : 0);
    }
    stack->undo();
    EXPECT_EQ(controller->instanceData(), QJsonObject({{"k", 3}}));
    EXPECT_EQ(controller->dataUpdates.last(), std::make_pair(QJsonObject({{"k", 3}}), false));

    QSignalSpy expandedChanged(controller, &SystemViewToolInstanceController::isExpandedChanged);
    const struct {
        const char* name;
        SavePropertyMode mode;
        bool expand;
        bool updated;
    } expandedCases[] = {
        {"NotifyUnchanged", SavePropertyMode::NOT_UNDOABLE_NOTIFY, true, false},
        {"NotifyNew", SavePropertyMode::NOT_UNDOABLE_NOTIFY, false, true},
        {"SilentNew", SavePropertyMode::NOT_UNDOABLE_SILENT, true, false},
        {"UndoableUnchanged", SavePropertyMode::UNDOABLE, true, false},
        {"UndoableNew", SavePropertyMode::UNDOABLE, false, true},
    };
    for (const auto& row : expandedCases) {
        SCOPED_TRACE(row.name);
        controller->expandedUpdates.clear();
        expandedChanged.clear();
        stack->clear();
        controller->saveIsExpanded(row.expand, row.mode);
        EXPECT_EQ(controller->instanceIsExpanded(), row.expand);
        EXPECT_EQ(controller->isExpanded(), row.expand);
        using Updates = QList<std::pair<bool, bool>>;
        EXPECT_EQ(controller->expandedUpdates, (row.updated ? Updates{{row.expand, false}} : Updates()));
        EXPECT_EQ(expandedChanged.count(), row.updated ? 1 : 0);
        EXPECT_EQ(stack->count(), row.mode == SavePropertyMode::UNDOABLE && row.updated ? 1 : 0);
    }

    // What QML calls: only a change is one undoable step.
    stack->clear();
    controller->expandOrCollapse(false);
    EXPECT_EQ(stack->count(), 0);
    controller->expandOrCollapse(true);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_TRUE(controller->instanceIsExpanded());
    stack->undo();
    EXPECT_FALSE(controller->instanceIsExpanded());
    EXPECT_EQ(controller->expandedUpdates.last(), std::make_pair(false, false));

    // A group tool's data: the same modes, told through the group controller.
    auto* group = new SystemViewGroupToolInstance("g", "com.example.group", "Group");
    auto* groupController = new RecordingGroupToolController(group);
    group->setcontroller(groupController);
    view->addInstanceAt(group, {400, 300});
    EXPECT_EQ(groupController->instanceSystemView(), view);
    stack->clear();
    groupController->dataUpdates.clear();
    groupController->saveData(QJsonObject{{"g", 1}}, SavePropertyMode::NOT_UNDOABLE_SILENT);
    groupController->saveData(QJsonObject{{"g", 2}}, SavePropertyMode::NOT_UNDOABLE_NOTIFY);
    EXPECT_EQ(groupController->dataUpdates.size(), 1);
    groupController->saveData(QJsonObject{{"g", 3}}, SavePropertyMode::UNDOABLE);
    EXPECT_EQ(groupController->instanceData(), QJsonObject({{"g", 3}}));
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(groupController->instanceData(), QJsonObject({{"g", 2}}));
    EXPECT_EQ(groupController->dataUpdates.last(), std::make_pair(QJsonObject({{"g", 2}}), false));
    stack->clear();
    handler->clearCurrentDocument();
}

// The instance's sizes through its controller: a changed value is announced as one geometry
// change, an unchanged one not at all; and an instance destroyed before its controller is logged.
TEST(ToolController, InstanceSizesAndAnInstanceGoneFirst)
{
    SystemViewToolInstance tool("tool", "com.example.tool", "Tool");
    auto* controller = new SystemViewToolInstanceController(&tool);
    tool.setcontroller(controller);
    QSignalSpy started(&tool, &SystemViewBaseInstance::geometryChangesStarted);
    QSignalSpy geometry(&tool, &SystemViewBaseInstance::geometryChanged);
    QSignalSpy finished(&tool, &SystemViewBaseInstance::geometryChangesFinished);
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<double()> get;
        double value;
    } cases[] = {
        {"MinimumWidth", [&] { controller->setinstanceMinimumWidth(40); }, [&] { return controller->instanceMinimumWidth(); }, 40},
        {"MinimumHeight", [&] { controller->setinstanceMinimumHeight(50); }, [&] { return controller->instanceMinimumHeight(); }, 50},
        {"MaximumWidth", [&] { controller->setinstanceMaximumWidth(400); }, [&] { return controller->instanceMaximumWidth(); }, 400},
        {"MaximumHeight", [&] { controller->setinstanceMaximumHeight(300); }, [&] { return controller->instanceMaximumHeight(); }, 300},
        {"Width", [&] { controller->setinstanceWidth(250); }, [&] { return controller->instanceWidth(); }, 250},
        {"Height", [&] { controller->setinstanceHeight(120); }, [&] { return controller->instanceHeight(); }, 120},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        started.clear();
        geometry.clear();
        finished.clear();
        row.set();
        EXPECT_EQ(row.get(), row.value);
        ASSERT_EQ(started.count(), 1);
        ASSERT_EQ(geometry.count(), 1);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(geometry.first().first().toRectF(), QRectF(0, 0, tool.width(), tool.height()))
            << "a position not set yet is announced as 0";
        row.set();
        EXPECT_EQ(started.count(), 1) << "an unchanged value announces nothing";
    }
    EXPECT_EQ(controller->instanceSize(), QSizeF(250, 120));
    controller->setinstanceSize(300, 200);
    EXPECT_EQ(controller->instanceSize(), QSizeF(300, 200));
    controller->setinstanceMinimumSize(QSizeF(60, 70));
    EXPECT_EQ(controller->instanceMinimumSize(), QSizeF(60, 70));
    controller->setinstanceMaximumContentScale(4);
    controller->setinstanceMinimumContentScale(0.5);
    EXPECT_EQ(controller->instanceMinimumConentScale(), 0.5);
    EXPECT_EQ(controller->instanceMaximumContentScale(), 4);
    QSignalSpy corner(&tool, &SystemViewBaseInstance::cornerResizingPreservesAspectRatioChanged);
    controller->setinstanceCornerResizingPreservesAspectRatio(true);
    controller->setinstanceCornerResizingPreservesAspectRatio(true);
    EXPECT_TRUE(controller->instanceCornerResizingPreservesAspectRatio());
    EXPECT_EQ(corner.count(), 1);

    // A controller that outlives its instance: logged, and it no longer reaches it.
    auto* orphan = new SystemViewToolInstanceController(new SystemViewToolInstance("gone", "com.example.tool", "Tool"));
    {
        MessageLog log;
        delete orphan->instance();
        EXPECT_TRUE(log.contains("Something went wrong: instance has been destroyed before our controller"));
    }
    EXPECT_FALSE(orphan->isExpanded());
    delete orphan;
}
