// The edits of instances in system views: each command, redone, undone and redone, leaves the
// document (library and views) exactly as after its first run and as before it; the handler's
// instance operations group what one request needs in one undo step and push nothing for
// unchanged values.
#include <limits>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/service.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewservice.h"
#include "document/system/systemviewtoolinstance.h"
#include "documentedits_test_support.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/systemdocument/systemview/classinstancecommands.h"
#include "undoredo/systemdocument/systemview/classinstanceiocommands.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/systemdocument/systemview/instancecreationcommands.h"
#include "undoredo/systemdocument/systemview/instancedeletioncommands.h"

using namespace DocumentEditsTest;

namespace {
QJsonValue instNumber(double value)
{
    return std::isnan(value) ? QJsonValue() : QJsonValue(value);
}

QJsonArray instIoList(const QList<SystemViewIO*>& ios)
{
    QJsonArray array;
    for (SystemViewIO* io : ios)
        array.append(QStringLiteral("%1:%2").arg(io->name()).arg(int(io->valueType())));
    return array;
}

// One instance as the edits see it, with its children.
QJsonObject instInstanceJson(SystemViewBaseInstance* instance)
{
    const QRectF rect = instance->geometry();
    QJsonObject json{{"uuid", instance->uuid()},
                     {"name", instance->name()},
                     {"locked", instance->locked()},
                     {"z", instNumber(instance->z())},
                     {"geometry", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                     {"contentScale", instance->contentScale()}};
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
        json.insert("class", classInstance->classObject() ? classInstance->classObject()->uuid() : QString());
        json.insert("isAgent", classInstance->isAgent());
        json.insert("color", QStringLiteral("%1%2").arg(classInstance->color()).arg(classInstance->colorIsExplicit() ? "!" : ""));
        json.insert("icon", QStringLiteral("%1%2").arg(classInstance->icon()).arg(classInstance->iconIsExplicit() ? "!" : ""));
        json.insert("comment", classInstance->comment());
        json.insert("simulationDuration", classInstance->simulationDuration());
        json.insert("inputs", instIoList(classInstance->inputs()));
        json.insert("outputs", instIoList(classInstance->outputs()));
        json.insert("agentInputs", instIoList(classInstance->agentInputs()));
        json.insert("agentOutputs", instIoList(classInstance->agentOutputs()));
        QJsonArray services;
        for (SystemViewService* service : classInstance->services())
            services.append(QStringLiteral("%1%2").arg(service->service() ? service->service()->name() : QString(),
                                                       service->isAgentService() ? "*" : ""));
        json.insert("services", services);
        // Remembered agents and their hosts come back with a new uuid, at the end of their lists:
        // compared by host and command line.
        QJsonObject hosts;
        for (EncounteredAgentsOnHost* record : classInstance->getAllEncounteredAgentsOnHost()) {
            QStringList agents;
            for (EncounteredAgentInfo* agent : record->agents())
                agents.append(agent->commandLine());
            agents.sort();
            hosts.insert(record->ipAddress(), QJsonArray::fromStringList(agents));
        }
        json.insert("hosts", hosts);
    }
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance)) {
        json.insert("data", tool->data());
        json.insert("isExpanded", tool->isExpanded());
        if (tool->controller()) {
            json.insert("inputs", instIoList(tool->controller()->inputs()));
            json.insert("outputs", instIoList(tool->controller()->outputs()));
        }
    }
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        QJsonArray children;
        for (SystemViewBaseInstance* child : group->instances())
            children.append(instInstanceJson(child));
        json.insert("children", children);
    }
    return json;
}

QJsonArray instViewsJson(SystemDocument* document)
{
    QJsonArray views;
    for (SystemView* view : document->systemViews()) {
        QJsonArray instances;
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            instances.append(instInstanceJson(instance));
        QJsonArray links;
        for (SystemViewLink* link : view->links())
            links.append(QStringLiteral("%1.%2->%3.%4")
                             .arg(link->source()->uuid(), link->sourceIO()->name(), link->destination()->uuid(),
                                  link->destinationIO()->name()));
        views.append(QJsonObject{{"uuid", view->uuid()}, {"instances", instances}, {"links", links}});
    }
    return views;
}

// The test tool plug-in (a microphone without IOs of its own), loaded once.
BaseArbeloSystemViewToolPlugin* instTestToolPlugin()
{
    static bool loaded = false;
    PluginManager* manager = PluginManager::instance();
    if (!loaded) {
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_TOOL_PLUGIN_DIR));
        manager->initPlugins();
        manager->loadPlugins();
        loaded = true;
    }
    return manager->getSystemViewToolPlugin("com.ruvidevi.arbelo.tool.microphone");
}

// A tool controller with one input "x" and one output "y".
class InstTestToolController : public SystemViewToolInstanceController
{
public:
    explicit InstTestToolController(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance, instance)
    {
        _appendInput(new SystemViewIO(IOType::INPUT, "x", IOValueType::DOUBLE, false, this));
        _appendOutput(new SystemViewIO(IOType::OUTPUT, "y", IOValueType::DOUBLE, false, this));
    }
};

// A view holding: instances "a" (with an agent input "extra", an agent-only service "agentsvc"
// two agents remembered on host 127.0.0.2, and an empty record of host 127.0.0.3) and "b" of
// class C at the root, "inner" of C
// inside "a", and a tool "t" with data, an input and an output.
class InstanceCommandsFixture : public DocumentEditsFixture
{
protected:
    void SetUp() override
    {
        DocumentEditsFixture::SetUp();
        view = document->systemViews().first();
        aUuid = handler->createInstanceFromClass(view, nullptr, {10, 10}, false, systemClass, systemClass->color(),
                                                 systemClass->icon(), "a", false);
        bUuid = handler->createInstanceFromClass(view, nullptr, {400, 10}, false, systemClass, systemClass->color(),
                                                 systemClass->icon(), "b", false);
        ASSERT_TRUE(a() && b());
        a()->setz(1);
        b()->setz(2);
        innerUuid = handler->createInstanceFromClass(view, a(), {5, 40}, false, systemClass, systemClass->color(),
                                                     systemClass->icon(), "inner", false);
        ASSERT_TRUE(inner());
        a()->addAgentIO(a()->createAgentIO(IOType::INPUT, "extra", IOValueType::STRING), -1);
        ASSERT_TRUE(a()->addAgentService(new Service("agentsvc")));
        host = document->createHost("127.0.0.2", "other");
        EncounteredAgentsOnHost* record = a()->getOrCreateEncounteredAgentsOnHost(host);
        a()->createEncounteredAgentInfo(record, "agent --one");
        a()->createEncounteredAgentInfo(record, "agent --two");
        emptyHost = document->createHost("127.0.0.3", "third");
        a()->getOrCreateEncounteredAgentsOnHost(emptyHost);
        b()->setcanBeLocked(true);
        auto* tool = new SystemViewToolInstance("t", "com.example.tool", "Tool");
        tool->setsystemView(view);
        tool->initdata(QJsonObject{{"k", 1}});
        tool->setz(3);
        tool->setcontroller(new InstTestToolController(tool));
        view->addInstanceAt(tool, {10, 300});
        stack->clear();
        handler->resetChangesCount();
    }

    // A tool of the test plug-in (a microphone with the gain given) at the root, with no IOs.
    SystemViewToolInstance* addMicrophone(int gain)
    {
        if (!instTestToolPlugin())
            return nullptr;
        const QString uuid = handler->createInstanceFromToolUuid(view, nullptr, {300, 300}, false,
                                                                 "com.ruvidevi.arbelo.tool.microphone", {{"gain", gain}});
        auto* tool = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
        return tool && tool->controller() ? tool : nullptr;
    }

    QJsonObject json() const
    {
        QJsonObject all = documentJson(document);
        all.insert("views", instViewsJson(document));
        return all;
    }

    // Another kind of instance (a tool) in b's place, under its uuid.
    SystemViewToolInstance* replaceBWithTool()
    {
        const QString uuid = bUuid;
        view->deleteInstance(b());
        auto* tool = new SystemViewToolInstance(uuid, "com.example.tool", "Tool");
        tool->setsystemView(view);
        view->addInstanceAt(tool, {400, 10});
        return tool;
    }

    // The lines that a run logs, one per line.
    static std::string messagesOf(const std::function<void()>& run)
    {
        static QStringList* captured = nullptr;
        QStringList lines;
        captured = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { captured->append(message); });
        run();
        qInstallMessageHandler(previous);
        return lines.join('\n').toStdString();
    }

    SystemViewClassInstance* a() const { return view->getClassInstance(aUuid); }
    SystemViewClassInstance* b() const { return view->getClassInstance(bUuid); }
    SystemViewClassInstance* inner() const { return view->getClassInstance(innerUuid); }
    SystemViewToolInstance* tool() const { return qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid("t")); }
    Class* cls() const { return library->getClassWithPackageAndName("p", "C"); }
    IO* input() const { return cls()->getIO(IOType::INPUT, "in"); }
    EncounteredAgentsOnHost* record() const { return a()->getExistingEncounteredAgentsOnHost(host); }

    SystemView* view = nullptr;
    Host* host = nullptr;
    Host* emptyHost = nullptr;
    QString aUuid, bUuid, innerUuid;
};

struct InstanceCommandCase {
    const char* name;
    std::function<QUndoCommand*()> make;
};

using InstGeometries = QList<std::pair<SystemViewBaseInstance*, QRectF>>;
using InstGeometriesAndValues = QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>;
} // namespace

TEST_F(InstanceCommandsFixture, EveryCommandRedoesAndUndoesExactly)
{
    // A tool of the test plug-in given inputs "i0", "i1", "i2" and an output "o".
    SystemViewToolInstance* mic = addMicrophone(3);
    ASSERT_TRUE(mic);
    const QString micUuid = mic->uuid();
    for (const char* name : {"i0", "i1", "i2"})
        mic->controller()->createInput(name, IOValueType::DOUBLE);
    mic->controller()->createOutput("o", IOValueType::STRING);
    stack->clear();
    handler->resetChangesCount();
    const auto micIO = [&](IOType::Value type, const QString& name) {
        auto* tool = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(micUuid));
        return type == IOType::INPUT ? tool->controller()->getInput(name)
                                     : qobject_cast<SystemViewIO*>(tool->controller()->getOutput(name, false));
    };
    const QList<InstanceCommandCase> cases = {
        // Properties.
        {"UpdateInstanceName", [&] { return new UpdateInstanceNameCommand(a(), "renamed"); }},
        {"UpdateInstanceLocked", [&] { return new UpdateInstanceLockedCommand(b(), true); }},
        {"UpdateInstanceZ", [&] { return new UpdateInstanceZCommand(b(), 42); }},
        {"UpdateInstanceComment", [&] { return new UpdateInstanceCommentCommand(a(), "a note"); }},
        {"UpdateInstanceColor", [&] { return new UpdateInstanceColorCommand(a(), SystemDocumentColor::RED); }},
        {"UpdateInstanceColorOfClass", [&] { return new UpdateInstanceColorCommand(a(), cls()->color()); }},
        {"UpdateInstanceIcon", [&] { return new UpdateInstanceIconCommand(b(), SystemDocumentIcon::ICON_5); }},
        {"UpdateInstanceIsAgent", [&] { return new UpdateInstanceIsAgentCommand(b(), true); }},
        {"UpdateInstanceSimulationDuration", [&] { return new UpdateInstanceSimulationDurationCommand(a(), 2500); }},
        // Geometry.
        {"UpdateInstanceGeometry", [&] { return new UpdateInstanceGeometryCommand(b(), {1, 2, 300, 200}, true); }},
        {"UpdateInstanceGeometryAndZ", [&] { return new UpdateInstanceGeometryAndZCommand(b(), {3, 4, 260, 120}, 7, true); }},
        {"UpdateInstanceGeometryAndContentScale", [&] { return new UpdateInstanceGeometryAndContentScaleCommand(a(), {0, 0, 500, 400}, 0.5, true); }},
        {"UpdateMultipleInstancesGeometry", [&] { return new UpdateMultipleInstancesGeometryCommand(InstGeometries{{a(), {0, 0, 400, 300}}, {nullptr, {}}, {b(), {600, 0, 250, 100}}}, true); }},
        {"UpdateMultipleInstancesGeometryAndZ", [&] { return new UpdateMultipleInstancesGeometryAndZCommand(InstGeometriesAndValues{{b(), {{9, 9, 250, 100}, 3}}, {tool(), {{0, 500, 80, 80}, 1}}}, true); }},
        {"UpdateMultipleInstancesGeometryAndContentScale", [&] { return new UpdateMultipleInstancesGeometryAndContentScaleCommand(InstGeometriesAndValues{{a(), {{10, 10, 450, 350}, 0.75}}}, true); }},
        // Tools.
        {"UpdateInstanceIsExpanded", [&] { return new UpdateInstanceIsExpandedCommand(tool(), false, true); }},
        {"UpdateInstanceData", [&] { return new UpdateInstanceDataCommand(tool(), QJsonObject{{"k", 2}}, true); }},
        {"DeleteToolInstanceSystemViewIOMiddleInput", [&] { return new DeleteToolInstanceSystemViewIO(mic, micIO(IOType::INPUT, "i1"), QJsonObject{{"gain", 2}}, 1); }},
        {"DeleteToolInstanceSystemViewIOOutputDataUnchanged", [&] { return new DeleteToolInstanceSystemViewIO(mic, micIO(IOType::OUTPUT, "o"), mic->data(), 0); }},
        // Deletion (its links are the handler's): the child of a group, and the middle one of three
        // siblings, brought back in their places.
        {"DeleteInstanceInGroup", [&] { return new DeleteInstanceCommand(inner()); }},
        {"DeleteInstanceBetweenSiblings", [&] { return new DeleteInstanceCommand(b()); }},
        {"RenameToolInstanceSystemViewIO", [&] { return new RenameToolInstanceSystemViewIO(tool(), tool()->getIO(SystemViewIOSubType::OUTPUT, "y", false), "z", QJsonObject{{"k", 5}}); }},
        // Creation.
        {"CreateInstanceFromClassAtRoot", [&] { return new CreateInstanceFromClassCommand(view, nullptr, {700, 700}, true, cls(), SystemDocumentColor::GREEN, cls()->icon(), "c", false); }},
        {"CreateInstanceFromClassInGroup", [&] { return new CreateInstanceFromClassCommand(view, a(), {900, 900}, false, cls(), cls()->color(), cls()->icon(), "deep", true); }},
        {"CreateInstancesFromJson", [&] {
             const QJsonArray array{QJsonObject{{"uuid", "j1"}, {"class", cls()->uuid()}, {"name", "pasted"}}, 3,
                                    QJsonObject{{"uuid", "j2"}, {"class", cls()->uuid()}, {"name", "other"}, {"x", 50.0}, {"y", 0.0}}};
             return new CreateInstancesFromJsonCommand(view, nullptr, {100, 600}, array, true);
         }},
        // Class IOs and services on one instance.
        {"ClassInstanceIOMoved", [&] { return new ClassInstanceIOMovedCommand(a(), input(), 0, 1); }},
        {"ClassInstanceUpdateIONameOntoAgentIO", [&] { return new ClassInstanceUpdateIONameCommand(a(), input(), "extra"); }},
        {"ClassInstanceUpdateServiceNameOntoAgentService", [&] { return new ClassInstanceUpdateServiceNameCommand(a(), cls()->getService("s"), "agentsvc"); }},
        // Agent-only IOs.
        {"ClassInstanceAgentIOAdded", [&] { return new ClassInstanceAgentIOAddedCommand(b(), IOType::OUTPUT, "agentOut", IOValueType::DOUBLE, 0); }},
        {"ClassInstanceAgentIORemoved", [&] { return new ClassInstanceAgentIORemovedCommand(a(), a()->getAgentIO(IOType::INPUT, "extra"), 0); }},
        {"ClassInstanceAgentIORename", [&] { return new ClassInstanceAgentIORenameCommand(a(), a()->getAgentIO(IOType::INPUT, "extra"), "more"); }},
        {"ClassInstanceAgentIOChangeType", [&] { return new ClassInstanceAgentIOChangeTypeCommand(a(), a()->getAgentIO(IOType::INPUT, "extra"), IOValueType::BOOL); }},
        // Remembered agents.
        {"DeleteEncounteredAgentInfo", [&] { return new DeleteEncounteredAgentInfo(a(), record(), record()->agents().first()); }},
        {"DeleteEncounteredAgentsOnHost", [&] { return new DeleteEncounteredAgentsOnHost(a(), a()->getExistingEncounteredAgentsOnHost(emptyHost)); }},
    };
    for (const InstanceCommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        expectExactUndoRedo(handler, stack, row.make, [this] { return json(); });
    }
}

TEST_F(InstanceCommandsFixture, UnchangedValuesMakeNoUndoStep)
{
    IO attribute(IOType::ATTRIBUTE, QStringLiteral("gain"), IOValueType::DOUBLE);
    a()->setcolor(SystemDocumentColor::BLUE);
    stack->clear();
    const QList<InstanceCommandCase> cases = {
        {"Name", [&] { return new UpdateInstanceNameCommand(a(), "a"); }},
        {"LockedUnchanged", [&] { return new UpdateInstanceLockedCommand(a(), false); }},
        {"ZFuzzyEqual", [&] { tool()->setz(1.0); return new UpdateInstanceZCommand(tool(), 1.0 + 1e-13); }},
        {"OwnColourAgain", [&] { return new UpdateInstanceColorCommand(a(), SystemDocumentColor::BLUE); }},
        {"CommentOfTool", [&] { return new UpdateInstanceCommentCommand(tool(), "x"); }},
        {"IsAgentUnchanged", [&] { return new UpdateInstanceIsAgentCommand(a(), false); }},
        {"Geometry", [&] { return new UpdateInstanceGeometryCommand(b(), b()->geometry(), true); }},
        {"EmptyMultiple", [&] { return new UpdateMultipleInstancesGeometryCommand({}, true); }},
        {"MultipleAllEqual", [&] { return new UpdateMultipleInstancesGeometryCommand(InstGeometries{{b(), b()->geometry()}}, false); }},
        {"ExpandedUnchanged", [&] { return new UpdateInstanceIsExpandedCommand(tool(), true, true); }},
        {"DataUnchanged", [&] { return new UpdateInstanceDataCommand(tool(), tool()->data(), true); }},
        {"DataOfClassInstance", [&] { return new UpdateInstanceDataCommand(a(), QJsonObject{{"k", 3}}, true); }},
        {"EmptyJsonPaste", [&] { return new CreateInstancesFromJsonCommand(view, nullptr, {}, {}, true); }},
        {"EmptyPostPaste", [&] { return new PostPasteInstancesCommand(view, {}); }},
        {"AttributeAgentIO", [&] { return new ClassInstanceAgentIOAddedCommand(a(), IOType::ATTRIBUTE, "x", IOValueType::BOOL, 0); }},
        {"IONameUnchanged", [&] { return new ClassInstanceUpdateIONameCommand(a(), input(), "in"); }},
        {"AgentIONamedNothing", [&] { return new ClassInstanceAgentIORenameCommand(a(), a()->getAgentIO(IOType::INPUT, "extra"), ""); }},
        {"AttributeRemovedFromClass", [&] { return new ClassInstanceClassIORemovedCommand(a(), &attribute, 0); }},
    };
    for (const InstanceCommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        stack->push(row.make());
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(handler->changesCount(), 0);
    }
}

// An agent IO renamed to the name it has is a step of its own, which changes nothing and counts as
// an edit until it is undone.
TEST_F(InstanceCommandsFixture, AnAgentIORenamedToItsOwnNameIsAStep)
{
    stack->clear();
    handler->resetChangesCount();
    const QJsonObject before = json();
    stack->push(new ClassInstanceAgentIORenameCommand(a(), a()->getAgentIO(IOType::INPUT, "extra"), "extra"));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(handler->changesCount(), 1);
    EXPECT_EQ(json(), before);
    ASSERT_NE(a()->getAgentIO(IOType::INPUT, "extra"), nullptr);
    stack->undo();
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_NE(a()->getAgentIO(IOType::INPUT, "extra"), nullptr);
    stack->clear();
}

// A remembered agent without a host of its own is looked for under an empty address, in a record
// of its host's record: there is none, the step says so and deletes nothing.
TEST_F(InstanceCommandsFixture, ARememberedAgentWithoutHostIsNotFoundAgain)
{
    stack->clear();
    EncounteredAgentInfo* info = record()->agents().first();
    info->sethost(nullptr);
    const QString uuid = info->uuid();
    std::unique_ptr<QUndoCommand> deletion(new DeleteEncounteredAgentInfo(a(), record(), info));
    EXPECT_EQ(messagesOf([&] { deletion->redo(); }),
              "Host \"\" with ip \"\" does not exist\nEncounteredAgentOnHost for \"\" does not exist");
    ASSERT_TRUE(record());
    EXPECT_TRUE(record()->getExistingEncounteredAgentInfoFromUuid(uuid));
}

// A drag records the step after the fact: the push moves nothing, undo and redo do.
TEST_F(InstanceCommandsFixture, GestureRecordedAfterTheFact)
{
    const QRectF before = b()->geometry();
    b()->_restoreSystemViewData({50, 60, before.width(), before.height()}, 5, NAN);
    QSignalSpy geometryChanged(b(), &SystemViewBaseInstance::geometryChanged);
    handler->updateInstanceGeometryAndZ(b(), before, 2, false);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(b()->geometry(), QRectF(50, 60, before.width(), before.height()));
    stack->undo();
    EXPECT_EQ(b()->geometry(), before);
    EXPECT_EQ(b()->z(), 2);
    stack->redo();
    EXPECT_EQ(b()->geometry().topLeft(), QPointF(50, 60));
    EXPECT_EQ(b()->z(), 5);
    EXPECT_EQ(geometryChanged.count(), 0) << "commands emit no geometry bracket of their own";

    // Undoing a multiple command whose instance is gone restores the others.
    handler->updateMultipleInstancesGeometry(InstGeometries{{b(), {0, 0, 300, 300}}, {tool(), {1, 1, 90, 90}}}, true);
    const QRectF toolAfter = tool()->geometry();
    view->deleteInstance(b());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Instance .* does not exist in SystemView"));
    stack->undo();
    EXPECT_NE(tool()->geometry(), toolAfter);
}

// Geometry commands keep groups around their content: a child set beyond its group's content area
// grows the group, a group asked to be smaller than its content takes the size the content needs.
// Undo gives back exactly the geometry the view had, also after later edits that grow the same
// groups (an instance created inside, an IO added to the class).
TEST_F(InstanceCommandsFixture, GeometryCommandsKeepGroupsAroundTheirContent)
{
    const auto undoneExactly = [this](const QJsonObject& before) {
        const QJsonObject after = json();
        stack->undo();
        EXPECT_EQ(json(), before) << text(before) << text(json());
        stack->redo();
        EXPECT_EQ(json(), after) << text(after) << text(json());
    };
    const QJsonObject original = json();
    const QRectF aBefore = a()->geometry();

    handler->updateInstanceGeometry(inner(), {202, 150, 361, 221}, true);
    EXPECT_EQ(inner()->geometry(), QRectF(202, 150, 361, 221));
    EXPECT_GT(a()->width(), aBefore.width());
    EXPECT_GT(a()->height(), aBefore.height());
    EXPECT_GE(a()->width(), a()->minimumWidth());
    EXPECT_GE(a()->height(), a()->minimumHeight());
    undoneExactly(original);
    const QJsonObject moved = json();

    handler->createInstanceFromClass(view, inner(), {600, 600}, false, cls(), cls()->color(), cls()->icon(), "deep",
                                     false);
    undoneExactly(moved);

    // Several instances at once, one of them asked below its content's size.
    const QJsonObject created = json();
    handler->updateMultipleInstancesGeometryAndZ(
        InstGeometriesAndValues{{a(), {{aBefore.x(), aBefore.y(), 90, 90}, 7}}, {b(), {{700, 10, 250, 200}, 8}}}, true);
    EXPECT_EQ(a()->size(), QSizeF(a()->minimumWidth(), a()->minimumHeight()));
    EXPECT_EQ(a()->z(), 7);
    EXPECT_EQ(b()->geometry(), QRectF(700, 10, 250, 200));
    undoneExactly(created);

    const QJsonObject shrunk = json();
    handler->createIO(cls(), IOType::INPUT, "more", IOValueType::INTEGER, 0);
    undoneExactly(shrunk);

    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), original) << text(original) << text(json());
}

TEST_F(InstanceCommandsFixture, ZAndColourRulesOfTheHandler)
{
    // The first z of an instance is set at once, without an undo step; the next one is undoable.
    ASSERT_TRUE(std::isnan(inner()->z()));
    handler->updateInstanceZ(inner(), 3);
    EXPECT_EQ(inner()->z(), 3);
    EXPECT_EQ(stack->count(), 0);
    handler->updateInstanceZ(inner(), 3 * (1 + 1e-13));
    EXPECT_EQ(stack->count(), 0);
    handler->updateInstanceZ(inner(), 4);
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(inner()->z(), 3);
    stack->redo();
    // A NaN z is a new value as any other: one step, undone back to the z before it.
    handler->updateInstanceZ(inner(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(std::isnan(inner()->z()));
    stack->undo();
    EXPECT_EQ(inner()->z(), 4);

    // The class's colour given to an instance following its class is a step that makes it its own.
    handler->updateInstanceColor(a(), cls()->color());
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(a()->colorIsExplicit());
    handler->updateInstanceColor(a(), cls()->color());
    EXPECT_EQ(stack->count(), 2);
    stack->undo();
    EXPECT_FALSE(a()->colorIsExplicit());
    handler->updatePackageOrClassColor(cls(), SystemDocumentColor::ORANGE);
    EXPECT_EQ(a()->color(), SystemDocumentColor::ORANGE) << "after undo the instance follows its class again";

    // Only class instances have comments, colours, icons and durations.
    QTest::ignoreMessage(QtWarningMsg, "Only a class instance can have a comment");
    handler->updateInstanceComment(tool(), "x");
    QTest::ignoreMessage(QtWarningMsg, "Only a class instance can have a color");
    handler->updateInstanceColor(tool(), SystemDocumentColor::RED);
    const int count = stack->count();
    handler->updateInstanceLocked(b(), b()->locked());
    handler->updateInstanceName(b(), "b");
    handler->updateInstanceSimulationDuration(a(), a()->simulationDuration());
    EXPECT_EQ(stack->count(), count);
    handler->updateInstanceSimulationDuration(a(), -5);
    EXPECT_EQ(a()->simulationDuration(), 0);
}

// Every z that differs from the instance's is one undo step, whether it moves the instance past
// another in the order in which the view saves its instances (a, b, then the tool) or leaves that
// order as it is; its undo gives back the document as it was, unchanged.
TEST_F(InstanceCommandsFixture, EveryNewZIsAnUndoStep)
{
    const struct {
        const char* what;
        double aZ, bZ;
        bool raiseB;
        double z;
    } cases[] = {
        {"b still between a and the tool", 1, 2, true, 2.5},
        {"b over the tool", 1, 2, true, 5},
        {"b, saved over a of the same z, raised over it", 1, 1, true, 1.5},
        {"a, saved under b of the same z, raised over it", 1, 1, false, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a()->setz(c.aZ);
        b()->setz(c.bZ);
        stack->clear();
        handler->resetChangesCount();
        const QJsonObject before = json();
        SystemViewClassInstance* raised = c.raiseB ? b() : a();
        handler->updateInstanceZ(raised, c.z);
        EXPECT_EQ(raised->z(), c.z);
        EXPECT_EQ(stack->count(), 1);
        EXPECT_TRUE(handler->hasChanges());
        stack->undo();
        EXPECT_EQ(json(), before);
        EXPECT_FALSE(handler->hasChanges());
    }
}

// The service commands of a class instance whose uuid now names an instance of another kind (a
// tool in its place) say so, each with what it would have done.
TEST_F(InstanceCommandsFixture, ServiceCommandsTellThatTheirInstanceIsNoClassInstance)
{
    Service* service = cls()->getService("s");
    ASSERT_TRUE(service);
    const QString uuid = bUuid;
    const struct {
        const char* what;
        std::function<QUndoCommand*()> make;
        const char* redo;
        const char* undo;
    } cases[] = {
        {"service added", [&] { return new ClassInstanceServiceAddedCommand(b(), "added"); }, "add", "add"},
        {"service removed", [&] { return new ClassInstanceServiceRemovedCommand(b(), service); }, "remove", "add"},
        {"service renamed", [&] { return new ClassInstanceUpdateServiceNameCommand(b(), service, "renamed"); }, "remove", "add"},
    };
    // (one command to redo and one to undo: a command that gave up is not run again)
    std::unique_ptr<QUndoCommand> redone[std::size(cases)], undone[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        redone[i].reset(cases[i].make());
        undone[i].reset(cases[i].make());
    }
    SystemViewToolInstance* tool = replaceBWithTool();
    ASSERT_EQ(view->getInstanceByUuid(uuid), tool);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString expected = QStringLiteral("Instance \"%1\" is not a class instance - can not %2 class service");
        EXPECT_EQ(messagesOf([&] {
                      redone[i]->redo();
                      undone[i]->undo();
                  }),
                  QStringList({expected.arg(uuid, QLatin1String(cases[i].redo)),
                               expected.arg(uuid, QLatin1String(cases[i].undo))})
                      .join('\n')
                      .toStdString());
    }
}

// The commands on an instance's IOs say what they miss: the class's IO, or a class instance under
// their uuid (with what the step would have done to the instance); they then change nothing.
TEST_F(InstanceCommandsFixture, IOCommandsTellWhatTheyMiss)
{
    const QString noClassIO = QStringLiteral("Class \"%1\" does not have an input named \"%2\"");
    const QString classUuid = cls()->uuid();
    const QString uuid = bUuid;

    // The class has no such IO (any more).
    const QJsonObject before = json();
    std::unique_ptr<QUndoCommand> unknown(new ClassInstanceClassIOAddedCommand(b(), IOType::INPUT, "nothing", 0));
    EXPECT_EQ(messagesOf([&] { unknown->redo(); }), noClassIO.arg(classUuid, "nothing").toStdString());
    EXPECT_EQ(json(), before);
    std::unique_ptr<QUndoCommand> removed(new ClassInstanceClassIORemovedCommand(b(), input(), 0));
    removed->redo();
    cls()->removeIO(IOType::INPUT, "in");
    const QJsonObject withoutIt = json();
    EXPECT_EQ(messagesOf([&] { removed->undo(); }), noClassIO.arg(classUuid, "in").toStdString());
    EXPECT_EQ(json(), withoutIt);

    // Another kind of instance under the uuid.
    SystemViewIO* output = b()->getClassIO(IOType::OUTPUT, "out");
    ASSERT_TRUE(output);
    const struct {
        const char* what;
        std::function<QUndoCommand*()> make;
        bool redo;
        const char* told;
    } cases[] = {
        {"class IO added, redo", [&] { return new ClassInstanceClassIOAddedCommand(b(), IOType::OUTPUT, "out", 0); }, true, ""},
        {"class IO added, undo", [&] { return new ClassInstanceClassIOAddedCommand(b(), IOType::OUTPUT, "out", 0); }, false, ""},
        {"class IO removed, redo", [&] { return new ClassInstanceClassIORemovedCommand(b(), cls()->getIO(IOType::OUTPUT, "out"), 0); }, true, ""},
        {"class IO removed, undo", [&] { return new ClassInstanceClassIORemovedCommand(b(), cls()->getIO(IOType::OUTPUT, "out"), 0); }, false, ""},
        {"agent IO added, redo", [&] { return new ClassInstanceAgentIOAddedCommand(b(), IOType::OUTPUT, "more", IOValueType::INTEGER, 0); }, true, " - can not add class IO"},
        {"agent IO added, undo", [&] { return new ClassInstanceAgentIOAddedCommand(b(), IOType::OUTPUT, "more", IOValueType::INTEGER, 0); }, false, " - can not remove class IO"},
        {"agent IO removed, redo", [&] { return new ClassInstanceAgentIORemovedCommand(b(), output, 0); }, true, " - can not remove class IO"},
        {"agent IO removed, undo", [&] { return new ClassInstanceAgentIORemovedCommand(b(), output, 0); }, false, " - can not add class IO"},
        {"agent IO replaced, redo", [&] { return new ClassInstanceReplaceAgentIOWithClassIOCommand(b(), IOType::OUTPUT, "out", 0); }, true, " - can not add class IO"},
    };
    std::unique_ptr<QUndoCommand> commands[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
        commands[i].reset(cases[i].make());
    SystemViewToolInstance* tool = replaceBWithTool();
    ASSERT_EQ(view->getInstanceByUuid(uuid), tool);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(messagesOf([&] { cases[i].redo ? commands[i]->redo() : commands[i]->undo(); }),
                  QStringLiteral("Instance \"%1\" is not a class instance%2").arg(uuid, cases[i].told).toStdString());
    }
}

TEST_F(InstanceCommandsFixture, TogglingAgentsKeepsTheViewsRules)
{
    auto lastEntry = [&] {
        const QUndoCommand* command = stack->command(stack->count() - 1);
        return command->childCount() == 0 ? QStringLiteral("-:1")
                                          : QStringLiteral("%1:%2").arg(command->text()).arg(command->childCount());
    };
    // No conflict: one command, no macro.
    handler->updateInstanceIsAgent(b(), true);
    EXPECT_TRUE(b()->isAgent());
    EXPECT_EQ(lastEntry(), "-:1");
    handler->updateInstanceIsAgent(b(), true);
    EXPECT_EQ(stack->count(), 1);

    // A namesake: the toggled instance is renamed, the agent keeps its name.
    handler->updateInstanceName(a(), "b");
    handler->updateInstanceIsAgent(a(), true);
    EXPECT_EQ(lastEntry(), "Toggle instance is an agent:2");
    EXPECT_EQ(b()->name(), "b");
    EXPECT_EQ(a()->name(), "b_1");
    EXPECT_TRUE(a()->isAgent());

    // An agent parent is untoggled before its child becomes an agent; descendants are not examined.
    handler->updateInstanceIsAgent(inner(), true);
    EXPECT_EQ(lastEntry(), "Toggle instance is an agent:2");
    EXPECT_FALSE(a()->isAgent());
    EXPECT_TRUE(inner()->isAgent());
    stack->undo();
    EXPECT_TRUE(a()->isAgent());
    EXPECT_FALSE(inner()->isAgent());

    // Toggling the parent again untoggles its agent descendant.
    handler->updateInstanceIsAgent(a(), false);
    EXPECT_EQ(lastEntry(), "Untoggle instance is an agent:1");
    handler->updateInstanceIsAgent(inner(), true);
    const auto [found, agents] = handler->ancestorOrDescendantsIsAlreadyAgent(a());
    EXPECT_TRUE(found);
    EXPECT_EQ(agents, QList<SystemViewClassInstance*>({inner()}));
    handler->updateInstanceIsAgent(a(), true);
    EXPECT_FALSE(inner()->isAgent());
    EXPECT_TRUE(a()->isAgent());

    // An instance without a name gets one from its class.
    handler->updateInstanceName(b(), "");
    handler->updateInstanceIsAgent(b(), false);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Agent instance has no name. Setting it to \"C\""));
    handler->updateInstanceIsAgent(b(), true);
    EXPECT_EQ(b()->name(), "C");
    EXPECT_EQ(lastEntry(), "Toggle instance is an agent:2");

    QTest::ignoreMessage(QtWarningMsg, "Only a class instance can set its isAgent flag");
    handler->updateInstanceIsAgent(tool(), true);
}

TEST_F(InstanceCommandsFixture, CreationsAndTheirUndo)
{
    const qsizetype instances = view->rootInstance()->instances().size();
    EXPECT_EQ(handler->createInstanceFromClassUuid(view, nullptr, {}, false, "no-such-class"), QString());
    EXPECT_EQ(stack->count(), 0);

    // Creating an agent inside an agent untoggles the agent first, in one undo step.
    handler->updateInstanceIsAgent(a(), true);
    const QString uuid = handler->createInstanceFromClass(view, a(), {20, 20}, false, cls(), cls()->color(),
                                                          cls()->icon(), "child", true);
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(stack->command(stack->count() - 1)->text(), "Create class instance");
    EXPECT_FALSE(a()->isAgent());
    auto* child = view->getClassInstance(uuid);
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isAgent());
    EXPECT_EQ(child->parentGroup(), a());

    // A later command naming the instance by uuid finds it again after undo and redo of both.
    handler->updateInstanceComment(child, "kept");
    stack->undo();
    stack->undo();
    EXPECT_FALSE(view->getClassInstance(uuid));
    EXPECT_TRUE(a()->isAgent());
    stack->redo();
    stack->redo();
    ASSERT_TRUE(view->getClassInstance(uuid));
    EXPECT_EQ(view->getClassInstance(uuid)->comment(), "kept");

    // A class and its instance in one step.
    const QString other = handler->createClassAndInstance(view, nullptr, {0, 900}, true, QString(), "fresh::Made",
                                                         SystemDocumentColor::RED, SystemDocumentIcon::ICON_3, "m", false);
    ASSERT_TRUE(view->getClassInstance(other));
    EXPECT_EQ(stack->command(stack->count() - 1)->text(), "Create class and instance");
    stack->undo();
    EXPECT_FALSE(view->getClassInstance(other));
    EXPECT_FALSE(library->getClassWithPackageAndName("fresh", "Made"));
    EXPECT_EQ(view->rootInstance()->instances().size(), instances);

    // A class deleted meanwhile: the redo fails, and the undo after it does nothing.
    auto* command = new CreateInstanceFromClassCommand(view, nullptr, {}, false, cls(), cls()->color(), cls()->icon(),
                                                       "late", false);
    library->removeClass(cls()->uuid());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to create instance - class .* does not exist"));
    stack->push(command);
    EXPECT_EQ(view->rootInstance()->instances().size(), instances);
}

// An agent made by a creation (placed, or pasted) whose agent then runs is not deleted: the undo of
// its creation changes nothing and leaves the history (the document keeps its change), and no redo
// makes it a second time.
TEST_F(InstanceCommandsFixture, ACreatedAgentThatRunsIsNeitherUndoneNorMadeAgain)
{
    struct Row {
        const char* name;
        std::function<QString()> create;
    };
    const QList<Row> rows = {
        {"placed", [&] {
             return handler->createInstanceFromClass(view, nullptr, {700, 700}, false, cls(), cls()->color(), cls()->icon(),
                                                     "runs", true);
         }},
        {"pasted", [&] {
             const QJsonObject pasted{{"children", QJsonArray{QJsonObject{{"uuid", "p1"}, {"class", cls()->uuid()},
                                                                          {"name", "runs"}}}}};
             handler->createLinksAndInstancesFromJson(view, view->rootInstance(), {700, 700}, pasted);
             return QStringLiteral("p1");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stack->clear();
        handler->resetChangesCount();
        const qsizetype instances = view->rootInstance()->instances().size();
        const QString uuid = row.create();
        auto* agent = view->getClassInstance(uuid);
        ASSERT_TRUE(agent);
        auto* info = new RunningAgentInfo("127.0.0.1", "host", "agent --port 1", "runs", nullptr);
        info->setagentUuid("running-" + uuid);
        agent->addRunningAgentInfo(info);
        ASSERT_TRUE(agent->agentIsRunning());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not delete instance"));
        stack->undo();
        EXPECT_EQ(view->getClassInstance(uuid), agent);
        EXPECT_TRUE(handler->hasChanges());
        while (stack->canRedo())
            stack->redo();
        EXPECT_EQ(view->getClassInstance(uuid), agent);
        EXPECT_EQ(view->rootInstance()->instances().size(), instances + 1);

        agent->deleteRunningAgentInfo(info);
        ASSERT_TRUE(view->deleteInstance(agent));
    }
}

// An instance brought back by undoing its deletion, or made from JSON, is finished as after reading
// a file: the agents remembered in its tree are bound to the document's hosts (no second host of
// the same address), on the first run and after undo and redo.
TEST_F(InstanceCommandsFixture, InstancesFromJsonFindTheirRememberedAgentsOnTheDocumentsHosts)
{
    // An agent inside the group "a" remembers an agent on a host of the document.
    handler->updateInstanceIsAgent(inner(), true);
    inner()->createEncounteredAgentInfo(inner()->getOrCreateEncounteredAgentsOnHost(host), "agent --inner");
    stack->clear();
    const qsizetype hosts = document->hosts().size();
    const auto remembered = [&](SystemViewBaseInstance* group) -> qsizetype {
        auto* child = qobject_cast<SystemViewClassInstance*>(qobject_cast<SystemViewClassInstance*>(group)->instances().value(0));
        EncounteredAgentsOnHost* record = child ? child->getExistingEncounteredAgentsOnHost(host) : nullptr;
        return record ? record->agents().size() : -1;
    };

    handler->deleteInstance(a());
    stack->undo();
    ASSERT_TRUE(a());
    EXPECT_EQ(remembered(a()), 1);
    stack->clear();

    stack->push(new CreateInstancesFromJsonCommand(view, nullptr, {600, 600}, QJsonArray{a()->exportToJsonObject(true)}, true));
    for (const char* run : {"first run", "redo"}) {
        SCOPED_TRACE(run);
        SystemViewBaseInstance* copy = view->rootInstance()->instances().constLast();
        ASSERT_NE(copy->uuid(), aUuid);
        EXPECT_EQ(remembered(copy), 1);
        EXPECT_EQ(document->hosts().size(), hosts);
        stack->undo();
        stack->redo();
    }
}

TEST_F(InstanceCommandsFixture, ClassEditsBringEveryInstanceIntoStep)
{
    // A second view with its own instance of the class.
    SystemView* second = document->createAndAddSystemView(QString(), false);
    const QString farUuid = handler->createInstanceFromClass(second, nullptr, {}, false, cls(), cls()->color(),
                                                             cls()->icon(), "far", false);
    stack->clear();
    auto names = [](const QList<SystemViewIO*>& ios) {
        QStringList result;
        for (SystemViewIO* io : ios)
            result.append(io->name());
        return result;
    };
    const QJsonObject before = json();
    handler->moveIO(cls(), input(), 0, 1);
    EXPECT_EQ(stack->command(stack->count() - 1)->text(), "Move IO in class");
    EXPECT_EQ(names(b()->inputs()), QStringList({"other", "in"}));
    EXPECT_EQ(names(second->getClassInstance(farUuid)->inputs()), QStringList({"other", "in"}));

    // Renaming onto an agent-only IO of one instance: the class IO stands for it from then on.
    handler->updateIOName(cls(), input(), "extra");
    EXPECT_EQ(stack->command(stack->count() - 1)->text(), "Update IO name");
    EXPECT_EQ(names(a()->inputs()), QStringList({"other", "extra"}));
    EXPECT_TRUE(a()->agentInputs().isEmpty());
    EXPECT_EQ(names(second->getClassInstance(farUuid)->inputs()), QStringList({"other", "extra"}));

    // The same with a service.
    handler->updateServiceName(cls(), cls()->getService("s"), "agentsvc");
    EXPECT_FALSE(a()->getSystemViewAgentService("agentsvc"));
    ASSERT_TRUE(a()->getSystemViewClassService("agentsvc"));

    stack->undo();
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), before) << text(before) << text(json());
    ASSERT_TRUE(a()->getSystemViewAgentService("agentsvc"));
    EXPECT_TRUE(a()->getSystemViewAgentService("agentsvc")->isAgentService());

    // A service the class gains while an instance shows an agent-only one of that name: the
    // instance's item becomes the class's; undo makes it agent-only again, arguments included.
    a()->getSystemViewAgentService("agentsvc")->service()->createArgument(IOValueType::INTEGER, "level", 0);
    const QJsonObject withArgument = json();
    handler->createService(cls(), "agentsvc", 0);
    ASSERT_TRUE(a()->getSystemViewService("agentsvc"));
    EXPECT_FALSE(a()->getSystemViewService("agentsvc")->isAgentService());
    ASSERT_TRUE(b()->getSystemViewClassService("agentsvc"));
    stack->undo();
    EXPECT_EQ(json(), withArgument) << text(withArgument) << text(json());
    ASSERT_TRUE(a()->getSystemViewAgentService("agentsvc"));
    EXPECT_TRUE(a()->getSystemViewAgentService("agentsvc")->service()->getArgument("level"));
    EXPECT_FALSE(b()->getSystemViewService("agentsvc"));
}

TEST_F(InstanceCommandsFixture, MacroEditsOfOneInstance)
{
    // An agent output with two links goes with its links in one step, and comes back with them.
    handler->addAgentIO(a(), IOType::OUTPUT, "agentOut", IOValueType::INTEGER, 0);
    SystemViewIO* out = a()->getAgentIO(IOType::OUTPUT, "agentOut");
    ASSERT_TRUE(out);
    ASSERT_TRUE(view->createLink(a(), out, b(), b()->getInput("in", false)));
    ASSERT_TRUE(view->createLink(a(), out, b(), b()->getInput("other", false)));
    stack->clear();
    const QJsonObject before = json();
    handler->removeAgentIO(a(), out);
    EXPECT_EQ(stack->command(0)->text(), "Remove Agent IO from instance");
    EXPECT_EQ(stack->command(0)->childCount(), 3);
    EXPECT_TRUE(view->links().isEmpty());
    stack->undo();
    EXPECT_EQ(json(), before) << text(before) << text(json());
    stack->redo();
    stack->undo();
    EXPECT_EQ(json(), before);

    // Deleting one of two remembered agents is one command; the last one takes its host record along.
    stack->clear();
    handler->deleteEncounteredAgentInfo(a(), record(), record()->agents().first());
    EXPECT_EQ(stack->command(0)->childCount(), 0);
    handler->deleteEncounteredAgentInfo(a(), record(), record()->agents().first());
    EXPECT_EQ(stack->command(1)->text(), "Delete EncounteredAgentsOnHost with his EncounteredAgentInfo");
    EXPECT_FALSE(record());
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), before);
    // A redo deletes the agent that the undo brought back under a new uuid.
    stack->redo();
    EXPECT_EQ(record()->agents().size(), 1);
}

// A tool output with two links goes with its links and the tool's reduced data in one step; undo
// brings the output back at its place with the former data, then the links.
TEST_F(InstanceCommandsFixture, ToolIODeletedWithItsLinks)
{
    SystemViewToolInstance* mic = addMicrophone(3);
    ASSERT_TRUE(mic);
    mic->controller()->createOutput("first", IOValueType::INTEGER);
    SystemViewIO* out = mic->controller()->createOutput("second", IOValueType::INTEGER);
    mic->controller()->createOutput("third", IOValueType::INTEGER);
    ASSERT_TRUE(view->createLink(mic, out, b(), b()->getInput("in", false)));
    ASSERT_TRUE(view->createLink(mic, out, a(), a()->getInput("other", false)));
    stack->clear();
    const QJsonObject before = json();

    handler->deleteToolInstanceSystemViewIO(mic, out, QJsonObject{{"gain", 3}, {"outputs", 2}}, 1);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->command(0)->text(), "Delete tool instance system view io and associated links");
    EXPECT_EQ(stack->command(0)->childCount(), 3);
    EXPECT_TRUE(view->links().isEmpty());
    EXPECT_EQ(instIoList(mic->controller()->outputs()), QJsonArray({"first:1", "third:1"}));
    EXPECT_EQ(mic->data(), QJsonObject({{"gain", 3}, {"outputs", 2}}));
    expectLastStepUndoesExactly(stack, before, [this] { return json(); });

    // A tool that lost its controller meanwhile: the redo says so and changes nothing.
    for (SystemViewLink* link : view->links())
        view->deleteLink(link);
    stack->clear();
    handler->deleteToolInstanceSystemViewIO(mic, mic->controller()->outputs().constFirst(), mic->data(), 0);
    stack->undo();
    delete mic->controller();
    const QJsonObject withoutController = json();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Instance .* doesn't have a controller in SystemView"));
    stack->redo();
    EXPECT_EQ(json(), withoutController);
}

// A tool whose live state moved on drops the data command it had in the history; a command gone
// from the history no longer listens to its tool.
TEST_F(InstanceCommandsFixture, DataCommandsFollowTheirTool)
{
    handler->updateInstanceData(tool(), QJsonObject{{"k", 2}});
    ASSERT_EQ(stack->count(), 1);
    Q_EMIT tool()->undoRedoDataIsObsolete();
    stack->undo();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(tool()->data(), QJsonObject({{"k", 2}}));
    Q_EMIT tool()->undoRedoDataIsObsolete();

    handler->updateInstanceData(tool(), QJsonObject{{"k", 3}});
    stack->clear();
    Q_EMIT tool()->undoRedoDataIsObsolete();
    EXPECT_EQ(tool()->data(), QJsonObject({{"k", 3}}));

    // A tool that grows when collapsed or expanded: undo puts its surroundings back.
    handler->updateInstanceIsExpanded(tool(), false);
    EXPECT_FALSE(tool()->isExpanded());
    stack->undo();
    EXPECT_TRUE(tool()->isExpanded());
}

// A long random sequence of instance edits mixed with the class edits that instances follow,
// undone as a whole and redone as a whole.
TEST_F(InstanceCommandsFixture, RandomInstanceEditsUndoneAndRedone)
{
    const quint32 seed = randomEditsSeed();
    SCOPED_TRACE(randomEditsReplay(seed));
    QRandomGenerator random(seed);
    int serial = 0;
    const auto newName = [&] { return QStringLiteral("n%1").arg(++serial); };
    const auto pick = [&](auto list) { return list.isEmpty() ? nullptr : list.at(random.bounded(int(list.size()))); };
    const auto instances = [&] { return view->getAllClassInstances(); };
    // The first z of an instance is no undo step: z edits go to instances placed before.
    const auto placed = [&] {
        QList<SystemViewClassInstance*> list;
        for (SystemViewClassInstance* instance : view->getAllClassInstances())
            if (!std::isnan(instance->z()))
                list.append(instance);
        return list;
    };
    const auto real = [&] { return random.bounded(1000) / 4.0; };
    const QList<std::function<void()>> edits = {
        [&] { handler->createInstanceFromClass(view, random.bounded(2) ? nullptr : pick(instances()), {real(), real()},
                                               random.bounded(2), cls(), cls()->color(), cls()->icon(), newName(),
                                               random.bounded(2)); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceName(i, newName()); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceIsAgent(i, !i->isAgent()); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceLocked(i, !i->locked()); },
        [&] { if (auto* i = pick(placed())) handler->updateInstanceZ(i, real()); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceColor(i, SystemDocumentColor::Value(random.bounded(8))); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceIcon(i, SystemDocumentIcon::Value(random.bounded(5))); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceComment(i, newName()); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceSimulationDuration(i, random.bounded(5000)); },
        [&] { if (auto* i = pick(instances())) handler->updateInstanceGeometry(i, {real(), real(), 200 + real(), 100 + real()}, true); },
        [&] { auto* i = pick(placed()); auto* j = pick(placed());
              if (i && j) handler->updateMultipleInstancesGeometryAndZ({{i, {{real(), real(), 300, 200}, real()}}, {j, {{real(), real(), 260, 160}, real()}}}, true); },
        [&] { if (auto* i = pick(instances())) handler->addAgentIO(i, IOType::Value(1 + random.bounded(2)), newName(), IOValueType::INTEGER, -1); },
        [&] { if (auto* i = pick(instances())) if (SystemViewIO* io = pick(i->agentInputs() + i->agentOutputs())) handler->updateAgentIOName(i, io, newName()); },
        [&] { if (auto* i = pick(instances())) if (SystemViewIO* io = pick(i->agentInputs() + i->agentOutputs())) handler->updateAgentIOType(i, io, IOValueType::DOUBLE); },
        [&] { if (auto* i = pick(instances())) if (SystemViewIO* io = pick(i->agentInputs() + i->agentOutputs())) handler->removeAgentIO(i, io); },
        [&] { handler->createIO(cls(), IOType::Value(1 + random.bounded(2)), newName(), IOValueType::INTEGER, 0); },
        [&] { if (IO* io = pick(cls()->getInputs())) if (cls()->getInputs().size() > 1) handler->moveIO(cls(), io, cls()->getIOIndex(io), 0); },
        [&] { if (IO* io = pick(cls()->getInputs() + cls()->getOutputs())) handler->updateIOName(cls(), io, newName()); },
        [&] { handler->createService(cls(), newName(), 0); },
        [&] { if (Service* s = pick(cls()->getServices())) handler->updateServiceName(cls(), s, newName()); },
    };
    const QJsonObject original = json();
    for (int i = 0; i < 90; ++i)
        edits.at(random.bounded(int(edits.size())))();
    ASSERT_LE(stack->count(), stack->undoLimit());
    const QJsonObject edited = json();
    ASSERT_NE(edited, original);
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), original) << text(original) << text(json());
    EXPECT_EQ(handler->changesCount(), 0);
    while (stack->canRedo())
        stack->redo();
    EXPECT_EQ(json(), edited) << text(edited) << text(json());
}

// Tool instances made by the test tool plug-in: with its default data or the data given, placed
// by their alignment, undone and redone under the same uuid; an unknown tool makes nothing.
TEST_F(InstanceCommandsFixture, InstancesFromPlugins)
{
    BaseArbeloSystemViewToolPlugin* plugin = instTestToolPlugin();
    ASSERT_TRUE(plugin);

    EXPECT_EQ(handler->createInstanceFromToolUuid(view, nullptr, {}, false, "no-such-tool", {}), QString());
    EXPECT_EQ(stack->count(), 0);

    const QString given = handler->createInstanceFromToolUuid(view, nullptr, {100, 100}, false,
                                                              "com.ruvidevi.arbelo.tool.microphone", {{"gain", 7}});
    auto* withData = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(given));
    ASSERT_TRUE(withData);
    EXPECT_EQ(withData->data(), QJsonObject({{"gain", 7}}));
    EXPECT_EQ(withData->geometry().topLeft(), QPointF(100, 100));

    const QJsonObject before = json();
    const QString uuid = handler->createInstanceFromPlugin(view, a(), {300, 200}, Qt::AlignRight, Qt::AlignBottom,
                                                           plugin, true, {});
    auto* tool = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->parentGroup(), a());
    EXPECT_EQ(tool->data(), QJsonObject({{"gain", 1}}));
    EXPECT_EQ(stack->command(stack->count() - 1)->childCount(), 0) << "a tool never untoggles an agent";
    // At the root, the point given is the instance's bottom right corner.
    const QString cornered = handler->createInstanceFromPlugin(view, nullptr, {300, 200}, Qt::AlignRight,
                                                               Qt::AlignBottom, plugin, true, {});
    SystemViewBaseInstance* atRoot = view->getInstanceByUuid(cornered);
    ASSERT_TRUE(atRoot);
    EXPECT_EQ(atRoot->geometry().bottomRight(), QPointF(300, 200));
    stack->undo();
    const QJsonObject after = json();
    stack->undo();
    EXPECT_EQ(json(), before) << text(before) << text(json());
    stack->redo();
    EXPECT_EQ(json(), after) << text(after) << text(json());
    EXPECT_TRUE(view->getInstanceByUuid(uuid));
}

TEST_F(InstanceCommandsFixture, AgentIOLookupsFollowEveryEdit)
{
    // The lookup by name answers as a scan of the rows would: the first row of a name wins.
    const auto firstByScan = [](const QList<SystemViewIO*>& ios, const QString& name) -> SystemViewIO* {
        for (SystemViewIO* io : ios) {
            if (io->name() == name)
                return io;
        }
        return nullptr;
    };
    const auto inputNames = [&] {
        QStringList names;
        for (SystemViewIO* io : a()->agentInputs())
            names.append(io->name());
        return names;
    };
    const auto input = [&](int row) { return a()->agentInputs().at(row); };
    struct Step
    {
        const char* what;
        std::function<void()> edit;
        QStringList inputs;
    };
    const QList<Step> steps = {
        {"remove the fixture's agent input", [&] { a()->removeAllAgentIOs(); }, {}},
        {"add x and y", [&] { handler->addAgentIO(a(), IOType::INPUT, "x", IOValueType::INTEGER, -1);
                              handler->addAgentIO(a(), IOType::INPUT, "y", IOValueType::INTEGER, -1); }, {"x", "y"}},
        {"remove x", [&] { handler->removeAgentIO(a(), input(0)); }, {"y"}},
        {"undo the removal", [&] { stack->undo(); }, {"x", "y"}},
        {"rename y to z", [&] { handler->updateAgentIOName(a(), input(1), "z"); }, {"x", "z"}},
        {"undo the rename", [&] { stack->undo(); }, {"x", "y"}},
        {"redo the rename", [&] { stack->redo(); }, {"x", "z"}},
        {"a second x in front", [&] { a()->addAgentIO(a()->createAgentIO(IOType::INPUT, "x", IOValueType::BOOL), 0); },
         {"x", "x", "z"}},
        {"rename the back x to w", [&] { input(1)->setname("w"); }, {"x", "w", "z"}},
        {"rename w to x again", [&] { input(1)->setname("x"); }, {"x", "x", "z"}},
        {"move the last row first", [&] { a()->agentInputsModel()->move(2, 0); }, {"z", "x", "x"}},
        {"delete the front x elsewhere", [&] { delete input(1); }, {"z", "x"}},
        {"remove all", [&] { a()->removeAllAgentIOs(); }, {}},
        {"add an output x", [&] { handler->addAgentIO(a(), IOType::OUTPUT, "x", IOValueType::INTEGER, -1); }, {}},
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(inputNames(), step.inputs) << step.what;
        for (const QString name : {"x", "y", "z", "w", "extra", "none"}) {
            EXPECT_EQ(a()->getAgentIO(IOType::INPUT, name), firstByScan(a()->agentInputs(), name))
                << step.what << " input " << name.toStdString();
            EXPECT_EQ(a()->getAgentIO(IOType::OUTPUT, name), firstByScan(a()->agentOutputs(), name))
                << step.what << " output " << name.toStdString();
        }
    }
    EXPECT_TRUE(a()->getAgentIO(IOType::OUTPUT, "x"));
    EXPECT_FALSE(a()->getAgentIO(IOType::INPUT, "x"));
}
