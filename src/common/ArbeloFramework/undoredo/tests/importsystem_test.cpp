// Ready-made content brought into a view through the document handler: a saved system imported as
// one container (its classes merged into the library, its instances and links inside, clashing
// uuids and agent names made unique), library items dropped and copied content pasted. Each is one
// undo step whose redo, undo and redo give back the exact documents; hostile JSON gives errors
// with their paths and changes nothing it cannot read. The same program, with an extension and a
// snippet tool loaded too, checks the edits that need those plug-ins: an extension's data going with
// a deleted or converted instance, the conversion into a container, and snippet tools following
// their snippet's code and deletion.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "document/format/systemdocumentfile.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "documentedits_test_support.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "undoredo/systemdocument/document/importsystemcommands.h"

using namespace DocumentEditsTest;

namespace {

// Where two JSON values differ, one line per difference with its path.
void jsonDifferences(const QJsonValue& a, const QJsonValue& b, const QString& path, QStringList& out)
{
    if (a == b)
        return;
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        QStringList keys = x.keys() + y.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            jsonDifferences(x.value(key), y.value(key), path + "." + key, out);
        return;
    }
    if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        for (qsizetype i = 0; i < a.toArray().size(); ++i)
            jsonDifferences(a.toArray().at(i), b.toArray().at(i), QStringLiteral("%1[%2]").arg(path).arg(i), out);
        return;
    }
    auto show = [](const QJsonValue& v) {
        return v.isObject() ? QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact))
               : v.isArray() ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
                             : v.toVariant().toString() + (v.isUndefined() ? "(none)" : "");
    };
    out.append(QStringLiteral("%1: %2 / %3").arg(path, show(a).left(300), show(b).left(300)));
}

std::string diff(const QJsonObject& a, const QJsonObject& b)
{
    QStringList out;
    jsonDifferences(a, b, QString(), out);
    return out.join('\n').toStdString();
}

QStringList messages(const QList<JsonDocumentError>& errors)
{
    QStringList texts;
    for (const JsonDocumentError& error : errors)
        texts.append(error.message());
    return texts;
}

// The open document of the edit tests with the plug-ins loaded: the built-in container and the
// test tools.
class ImportFixture : public DocumentEditsFixture
{
protected:
    static void SetUpTestSuite()
    {
        PluginManager* manager = PluginManager::instance();
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_TOOL_PLUGIN_DIR));
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_EXTENSION_PLUGIN_DIR));
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_SNIPPET_PLUGIN_DIR));
        manager->addPluginPath(QStringLiteral(ARBELO_TEST_SYNCHRO_PLUGIN_DIR));
        manager->initPlugins();
        manager->loadPlugins();
    }

    void SetUp() override
    {
        DocumentEditsFixture::SetUp();
        view = document->currentSystemView();
        ASSERT_TRUE(view);
        ASSERT_TRUE(PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER));
    }

    // The saved form of a system holding, in its view, agent "A" of class C linked from its output
    // "out" to the input "in" of "B" (C too, not an agent), and in its library a class "D" of
    // package "p2" besides everything of the fixture. The open document gets its state back.
    QJsonDocument savedSystem()
    {
        const QJsonObject before = json();
        Class* d = handler->createClassWithRuvideviDefinition(object(R"({"class":"D","version":"1",
            "inputs":[{"name":"din","type":"INTEGER"}]})"));
        EXPECT_TRUE(d);
        library->movePackageOrClassToPackage("p2", d);
        EXPECT_FALSE(handler->createEmptyScript("S2", "sp3").isEmpty());
        EXPECT_TRUE(handler->createRequirement(QString(), "R9", "rp3"));
        SystemViewClassInstance* a = classInstance(view, nullptr, {100, 100}, "A", true);
        SystemViewClassInstance* b = classInstance(view, nullptr, {400, 300}, "B", false);
        handler->createLink(a, a->getIO(SystemViewIOSubType::OUTPUT, "out", false), b,
                            b->getIO(SystemViewIOSubType::INPUT, "in", false));
        EXPECT_EQ(view->links().size(), 1);
        const QJsonDocument saved = SystemDocumentFile::toJson(document);
        while (stack->canUndo())
            stack->undo();
        stack->clear();
        handler->resetChangesCount();
        // The class moved to "p2" outside the stack goes with its package.
        if (Package* p2 = library->getPackageWithPath("p2"))
            library->removePackageWithUUID(p2->uuid());
        EXPECT_EQ(json(), before) << diff(before, json());
        return saved;
    }

    SystemViewClassInstance* classInstance(SystemView* target, SystemViewBaseGroupInstance* group, QPointF point,
                                           const QString& name, bool isAgent)
    {
        const QString uuid = handler->createInstanceFromClass(target, group, point, false, systemClass,
                                                              systemClass->color(), systemClass->icon(), name, isAgent);
        return qobject_cast<SystemViewClassInstance*>(target->getInstanceByUuid(uuid));
    }

    // Runs an edit through the handler on a clean stack and checks that it is one undo step whose
    // redo, undo and redo give the exact documents; leaves the document as before.
    void expectOneExactStep(const std::function<void()>& edit)
    {
        const QJsonObject before = json();
        edit();
        ASSERT_EQ(stack->count(), 1) << "not one undo step";
        const QJsonObject after = json();
        EXPECT_NE(before, after) << "the edit changed nothing";
        stack->undo();
        EXPECT_EQ(json(), before) << diff(before, json());
        EXPECT_FALSE(handler->hasChanges());
        stack->redo();
        EXPECT_EQ(json(), after) << diff(after, json());
        stack->undo();
        EXPECT_EQ(json(), before) << diff(before, json());
        stack->clear();
        handler->resetChangesCount();
    }

    QList<SystemViewGroupToolInstance*> containers() const
    {
        QList<SystemViewGroupToolInstance*> found;
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            if (auto* container = qobject_cast<SystemViewGroupToolInstance*>(instance))
                found.append(container);
        return found;
    }

    static SystemViewClassInstance* childNamed(SystemViewBaseGroupInstance* group, const QString& name)
    {
        for (SystemViewBaseInstance* instance : group->instances())
            if (instance->name() == name)
                return qobject_cast<SystemViewClassInstance*>(instance);
        return nullptr;
    }

    bool import(const QJsonDocument& json, const QString& name, QList<JsonDocumentError>* errors = nullptr,
                SystemViewBaseGroupInstance* group = nullptr, QPointF point = {20, 30}, bool withLibrary = true,
                bool undoable = true)
    {
        return handler->createInstanceWithContentOfSystemJson(json, false, name, group, point, withLibrary, undoable, false,
                                                               errors);
    }

    SystemView* view = nullptr;
};

} // namespace

TEST_F(ImportFixture, ASavedSystemBecomesOneContainer)
{
    const QJsonDocument saved = savedSystem();
    const QString cUuid = systemClass->uuid();
    const qsizetype classes = library->classesList().size();

    QList<JsonDocumentError> errors;
    ASSERT_TRUE(import(saved, "Imported", &errors)) << messages(errors).join('\n').toStdString();
    EXPECT_EQ(stack->count(), 1);
    ASSERT_EQ(containers().size(), 1);
    SystemViewGroupToolInstance* first = containers().first();
    EXPECT_EQ(first->name(), QStringLiteral("Imported"));
    EXPECT_EQ(first->geometry().topLeft(), QPointF(20, 30));
    // C is merged with the class of the same name; D is added.
    EXPECT_EQ(library->classesList().size(), classes + 1);
    EXPECT_EQ(library->getClassWithUUID(cUuid), systemClass);
    EXPECT_TRUE(library->getPackageWithPath("p2") && library->getPackageWithPath("p2")->getClassWithName("D"));
    SystemViewClassInstance* a = childNamed(first, "A");
    SystemViewClassInstance* b = childNamed(first, "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->classObject(), systemClass);
    EXPECT_TRUE(a->isAgent());
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->source(), a);
    EXPECT_EQ(view->links().first()->destination(), b);
    // The content fits in the container.
    EXPECT_TRUE(first->mapFromContent(SystemViewBaseInstance::computeBoundingBox({a, b})).width() <= first->width());
    const QJsonObject once = json();

    // The same system again: new uuids for its instances, a free name for its agent, nothing more
    // in the library.
    errors.clear();
    ASSERT_TRUE(import(saved, "Again", &errors, nullptr, {900, 30}));
    EXPECT_EQ(library->classesList().size(), classes + 1);
    ASSERT_EQ(containers().size(), 2);
    SystemViewGroupToolInstance* second = containers().at(1);
    EXPECT_NE(second->uuid(), first->uuid());
    SystemViewClassInstance* secondB = childNamed(second, "B");
    ASSERT_TRUE(secondB);
    EXPECT_NE(secondB->uuid(), b->uuid());
    EXPECT_FALSE(childNamed(second, "A"));
    QList<SystemViewClassInstance*> agents;
    for (SystemViewBaseInstance* instance : second->instances())
        if (instance->isAgent())
            agents.append(qobject_cast<SystemViewClassInstance*>(instance));
    ASSERT_EQ(agents.size(), 1);
    EXPECT_TRUE(agents.first()->name().startsWith("A_")) << agents.first()->name().toStdString();
    EXPECT_EQ(view->links().size(), 2);
    const QJsonObject twice = json();

    // Each import is one undo step: the second one's redo gives the same uuids again.
    stack->undo();
    EXPECT_EQ(json(), once) << diff(once, json());
    stack->redo();
    EXPECT_EQ(json(), twice) << diff(twice, json());
    stack->undo();
    stack->undo();
    EXPECT_EQ(library->classesList().size(), classes);
    EXPECT_FALSE(library->getPackageWithPath("p2"));
    EXPECT_TRUE(view->rootInstance()->instances().isEmpty());
    stack->redo();
    stack->redo();
    EXPECT_EQ(json(), twice) << diff(twice, json());
}

// Every road of this file as one undo step: redo, undo and redo give the exact documents.
TEST_F(ImportFixture, EveryEditRedoesAndUndoesExactly)
{
    const QJsonDocument saved = savedSystem();
    SystemViewGroupToolInstance* group = nullptr;
    ASSERT_TRUE(import(QJsonDocument(object(R"({})")), "Group"));
    group = containers().value(0);
    ASSERT_TRUE(group);
    SystemViewClassInstance* agent = classInstance(view, nullptr, {600, 600}, "Agent", true);
    ASSERT_TRUE(agent && agent->isAgent());
    SystemViewClassInstance* inAgent = classInstance(view, agent, {10, 10}, "Inside", false);
    ASSERT_TRUE(inAgent);
    stack->clear();
    handler->resetChangesCount();
    const QString groupUuid = group->uuid();
    const QString agentUuid = agent->uuid();
    auto groupNow = [&] { return qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(groupUuid)); };
    auto agentNow = [&] { return qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(agentUuid)); };

    // Copied content: instances A and B linked (as the view exports them), pasted as they are.
    SystemViewClassInstance* a = classInstance(view, nullptr, {0, 0}, "PA", true);
    SystemViewClassInstance* b = classInstance(view, nullptr, {200, 0}, "PB", false);
    SystemViewLink* link = view->createLink(a, a->getIO(SystemViewIOSubType::OUTPUT, "out", false), b,
                                            b->getIO(SystemViewIOSubType::INPUT, "in", false));
    ASSERT_TRUE(link);
    const QJsonObject copied{{"children", QJsonArray{a->exportToJsonObject(true), b->exportToJsonObject(true)}},
                             {"links", QJsonArray{link->exportToJsonObject()}}};
    view->deleteLink(link);
    view->deleteInstance(a);
    view->deleteInstance(b);
    stack->clear();
    handler->resetChangesCount();
    const QJsonArray threeClasses{QJsonObject{{"class", systemClass->uuid()}}, QJsonObject{{"class", systemClass->uuid()}},
                                  QJsonObject{{"class", systemClass->uuid()}}};

    struct Row {
        const char* name;
        std::function<void()> edit;
    };
    const QList<Row> rows = {
        {"import with its library", [&] { EXPECT_TRUE(import(saved, "S")); }},
        {"import without its library", [&] { EXPECT_TRUE(import(saved, "S", nullptr, nullptr, {0, 0}, false)); }},
        {"import into a group", [&] { EXPECT_TRUE(import(saved, QString(), nullptr, groupNow(), {5, 5})); }},
        {"paste", [&] { EXPECT_GT(handler->createLinksAndInstancesFromJson(view, groupNow(), {7, 7}, copied).area.width(), 0); }},
        {"paste of an agent into an agent",
         [&] { EXPECT_GT(handler->createLinksAndInstancesFromJson(view, agentNow(), {7, 7}, copied).area.width(), 0); }},
        {"drop of classes", [&] { EXPECT_GT(handler->createInstancesFromDragNDrop(view, groupNow(), {50, 50}, threeClasses).area.width(), 0); }},
        {"drop of an agent class into an agent",
         [&] { EXPECT_GT(handler->createInstancesFromDragNDrop(view, agentNow(), {50, 50}, threeClasses).area.width(), 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectOneExactStep(row.edit);
    }
}

TEST_F(ImportFixture, WhatTheImportReadsAndReports)
{
    const QJsonObject instance = object(R"({"uuid":"i-1","class":"CLASS","name":"X","x":10,"y":20})");
    auto system = [&](const QJsonValue& views) {
        QJsonObject json{{"systemViews", views}};
        QString text = QString::fromUtf8(QJsonDocument(json).toJson()).replace("CLASS", systemClass->uuid());
        return QJsonDocument::fromJson(text.toUtf8());
    };
    const QJsonObject view1{{"children", QJsonArray{instance}}};
    const QJsonObject view2{{"children", QJsonArray{object(R"({"uuid":"i-2","class":"CLASS","name":"Y"})")}}};

    struct Row {
        const char* name;
        QJsonDocument json;
        QStringList expected;  // messages, each matched as a pattern somewhere in the list
        QStringList instances; // names found in the container
    };
    const QList<Row> rows = {
        {"two views", system(QJsonArray{view1, view2}),
         {"^systemViews contains 2 system view\\. Only the first one is imported$"}, {"X"}},
        {"views not an array", system(QJsonObject()), {"^systemViews must be an array$"}, {}},
        {"first view not an object", system(QJsonArray{1}), {"^systemViews\\[0\\] must be an object$"}, {}},
        {"children not an array", system(QJsonArray{QJsonObject{{"children", 3}}}),
         {"^systemViews\\[0\\]\\.children must be an array$"}, {}},
        {"links not an object", system(QJsonArray{QJsonObject{{"children", QJsonArray{instance}}, {"links", QJsonArray()}}}),
         {"^systemViews\\[0\\]\\.links must be an object$"}, {"X"}},
        {"library not an object", QJsonDocument(QJsonObject{{"library", 5}}), {"^library must be an object$"}, {}},
        {"duplicated uuids", system(QJsonArray{QJsonObject{{"children", QJsonArray{instance, instance}}}}), {}, {"X", "X"}},
        {"a link to a missing end",
         system(QJsonArray{QJsonObject{{"children", QJsonArray{instance}},
                                       {"links", QJsonObject{{"others", QJsonArray{QJsonObject{
                                                     {"source", QJsonObject{{"uuid", "i-1"}, {"output", "out"}}},
                                                     {"destination", QJsonObject{{"uuid", "gone"}, {"input", "in"}}}}}}}}}}),
         {"links"}, {"X"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<JsonDocumentError> errors;
        ASSERT_TRUE(import(row.json, "N", &errors));
        ASSERT_EQ(containers().size(), 1);
        SystemViewGroupToolInstance* container = containers().first();
        QStringList names;
        QSet<QString> uuids;
        for (SystemViewBaseInstance* child : container->instances()) {
            names.append(child->name());
            uuids.insert(child->uuid());
        }
        EXPECT_EQ(names, row.instances);
        EXPECT_EQ(uuids.size(), names.size()) << "uuids are unique in the view";
        const QStringList texts = messages(errors);
        for (const QString& pattern : row.expected)
            EXPECT_FALSE(texts.filter(QRegularExpression(pattern)).isEmpty())
                << pattern.toStdString() << " in\n" << texts.join('\n').toStdString();
        EXPECT_TRUE(view->links().isEmpty());
        stack->undo();
        stack->clear();
        handler->resetChangesCount();
        EXPECT_TRUE(view->rootInstance()->instances().isEmpty());
    }

    // A root that is not an object: nothing is created, nothing is left on the stack.
    const QJsonObject before = json();
    QList<JsonDocumentError> errors;
    EXPECT_FALSE(import(QJsonDocument(QJsonArray{1, 2}), "N", &errors));
    EXPECT_EQ(messages(errors), QStringList{"Root value of JSON structure must be an object"});
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(json(), before);
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_FALSE(handler->hasNonUndoableChanges());
}

TEST_F(ImportFixture, ContainerPlacementAndSize)
{
    // Without views: an empty container of the plug-in's size, a group's 250 x 100.
    ASSERT_TRUE(import(QJsonDocument(QJsonObject()), "Empty", nullptr, nullptr, {-40, 15}));
    ASSERT_EQ(containers().size(), 1);
    EXPECT_EQ(containers().first()->geometry(), QRectF(-40, 15, 250, 100));
    EXPECT_TRUE(containers().first()->instances().isEmpty());
    stack->undo();

    // Content narrower than the container is centred across it, which keeps its width; the
    // container grows down to hold the content 50 below it (at its scale); a title lowers it.
    const QString small = QStringLiteral(R"({"systemViews":[{"children":[
        {"uuid":"s-1","class":"%1","name":"S","x":0,"y":0}]}]})").arg(systemClass->uuid());
    QList<double> tops;
    for (const QString& name : {QString(), QStringLiteral("Title")}) {
        ASSERT_TRUE(import(QJsonDocument::fromJson(small.toUtf8()), name));
        SystemViewGroupToolInstance* container = containers().value(0);
        ASSERT_TRUE(container);
        EXPECT_EQ(container->width(), 250);
        SystemViewBaseInstance* child = container->instances().value(0);
        ASSERT_TRUE(child);
        const QRectF inside = container->mapFromContent(child->geometry());
        EXPECT_NEAR(inside.left(), container->width() - inside.right(), 1e-6) << "centred across";
        EXPECT_GT(container->height(), 100);
        EXPECT_DOUBLE_EQ(container->height(),
                         inside.bottom() + 50 * container->contentScale() + container->contentBottomMargin());
        EXPECT_DOUBLE_EQ(inside.width(), child->width() * container->contentScale()) << "drawn at the container's scale";
        EXPECT_DOUBLE_EQ(container->contentScale(), 0.5) << "a group's usual scale";
        tops.append(inside.top());
        stack->undo();
    }
    EXPECT_DOUBLE_EQ(tops.at(1) - tops.at(0), 40 * 0.5) << "the title's 40 more at half scale";

    // Large content makes the container grow around it.
    const QString large = QStringLiteral(R"({"systemViews":[{"children":[
        {"uuid":"l-1","class":"%1","name":"L1","x":0,"y":0},
        {"uuid":"l-2","class":"%1","name":"L2","x":3000,"y":2000}]}]})").arg(systemClass->uuid());
    ASSERT_TRUE(import(QJsonDocument::fromJson(large.toUtf8()), "Large"));
    SystemViewGroupToolInstance* container = containers().value(0);
    ASSERT_TRUE(container);
    const QRectF content = container->mapFromContent(SystemViewBaseInstance::computeBoundingBox(container->instances()));
    EXPECT_GT(container->width(), 250);
    EXPECT_GE(container->width(), content.right());
    EXPECT_GE(container->height(), content.bottom());
    // At the container's half scale: 3000 apart across, the container more than half that wide.
    EXPECT_DOUBLE_EQ(container->contentScale(), 0.5);
    EXPECT_GT(container->width(), 1500);
    // Undone and done again, it keeps them.
    stack->undo();
    stack->redo();
    container = containers().value(0);
    ASSERT_TRUE(container);
    EXPECT_DOUBLE_EQ(container->contentScale(), 0.5);
}

TEST_F(ImportFixture, DirectImportAndGroupFilter)
{
    const QJsonDocument saved = savedSystem();
    QList<JsonDocumentError> errors;
    ASSERT_TRUE(import(saved, "Direct", &errors, nullptr, {0, 0}, true, false));
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(containers().size(), 1);
    EXPECT_TRUE(handler->hasNonUndoableChanges());

    EXPECT_EQ(handler->parentGroupFilterForSystemJson(saved), SystemViewParentGroupFilter::ADD_AGENT_INSTANCE);
    for (const char* json : {R"({})", R"([])", R"({"systemViews":[]})", R"({"systemViews":{}})",
                             R"({"systemViews":[1]})", R"({"systemViews":[{"children":[{"uuid":"x","class":"y"}]}]})"})
        EXPECT_EQ(handler->parentGroupFilterForSystemJson(QJsonDocument::fromJson(json)), SystemViewParentGroupFilter::DEFAULT)
            << json;
}

TEST_F(ImportFixture, DropsAndPastes)
{
    ASSERT_TRUE(import(QJsonDocument(QJsonObject()), "Group"));
    SystemViewGroupToolInstance* group = containers().value(0);
    ASSERT_TRUE(group);
    stack->clear();

    // Three classes: one step, the first at the point, the others near it; an item of the wrong
    // type is skipped with its warning and the next is still created.
    const QString c = systemClass->uuid();
    QTest::ignoreMessage(QtWarningMsg, "Invalid JSON to create a systemview class instance, 'class' must be a string");
    const CreatedInstancesArea area = handler->createInstancesFromDragNDrop(
        view, group, {100, 100},
        QJsonArray{QJsonObject{{"class", c}}, 7, QJsonObject{{"class", 5}}, QJsonObject{{"class", c}},
                   QJsonObject{{"class", c}}, QJsonObject{{"other", c}}});
    EXPECT_EQ(stack->count(), 1);
    const QList<SystemViewBaseInstance*> dropped = group->instancesByCreationOrder();
    ASSERT_EQ(dropped.size(), 3);
    // Points in the group's coordinates, positions in its content's.
    const QPointF firstPoint = group->mapFromContent(dropped.first()->geometry().topLeft());
    EXPECT_NEAR(firstPoint.x(), 100, 1e-9);
    EXPECT_NEAR(firstPoint.y(), 100, 1e-9);
    for (SystemViewBaseInstance* instance : dropped.mid(1)) {
        const QPointF point = group->mapFromContent(instance->geometry().topLeft());
        EXPECT_LE(std::abs(point.x() - 100), 25);
        EXPECT_LE(std::abs(point.y() - 100), 25);
    }
    EXPECT_EQ(area.area, group->mapFromContentToSystem(SystemViewBaseInstance::computeBoundingBox(dropped)));
    // The container's content scale is 0.5 and it sits at the root.
    EXPECT_DOUBLE_EQ(area.scale, 2);
    stack->undo();
    EXPECT_TRUE(group->instances().isEmpty());

    // Nothing to create: no undo step, and the steps waiting for redo stay; each item that names
    // nothing says why, as in a drop that creates.
    EXPECT_EQ(handler->createInstancesFromDragNDrop(view, group, {0, 0}, QJsonArray{QJsonObject{{"class", "none"}}}).scale, 0);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings.append(text);
    });
    const CreatedInstancesArea none = handler->createInstancesFromDragNDrop(
        view, group, {0, 0}, QJsonArray{QJsonObject{{"class", 5}}, QJsonObject{{"tool", " "}}, QJsonObject{{"class", ""}}});
    qInstallMessageHandler(previous);
    EXPECT_EQ(none.scale, 0);
    EXPECT_EQ(warnings, QStringList({"Invalid JSON to create a systemview class instance, 'class' must be a string",
                                     "Can not create a systemview tool instance, 'tool' is empty",
                                     "Can not create a systemview class instance, 'class' is empty"}))
        << warnings.join('\n').toStdString();
    EXPECT_EQ(handler->createLinksAndInstancesFromJson(view, group, {0, 0}, object(R"({"children":[1]})")).scale, 0);
    EXPECT_EQ(handler->createLinksAndInstancesFromJson(view, group, {0, 0}, object(R"({"links":[]})")).scale, 0);
    EXPECT_EQ(stack->count(), 1) << "only the undone drop waits for its redo";

    // A paste into a group of content scale 0.5 inside a group of content scale 0.25: the zoom
    // that shows it at its own size.
    ASSERT_TRUE(import(QJsonDocument(QJsonObject()), "Inner", nullptr, group, {10, 10}));
    auto* inner = qobject_cast<SystemViewGroupToolInstance*>(group->instances().value(0));
    ASSERT_TRUE(inner);
    group->setcontentScale(0.25);
    inner->setcontentScale(0.5);
    const QJsonObject withClass{{"children", QJsonArray{QJsonObject{{"uuid", "p-1"}, {"class", c}, {"name", "P"}}}}};
    const CreatedInstancesArea scaled = handler->createLinksAndInstancesFromJson(view, inner, {0, 0}, withClass);
    EXPECT_DOUBLE_EQ(scaled.scale, 8);
    EXPECT_EQ(inner->instances().size(), 1);
    // The same content pasted again gets a new uuid.
    handler->createLinksAndInstancesFromJson(view, inner, {0, 0}, withClass);
    ASSERT_EQ(inner->instances().size(), 2);
    EXPECT_NE(inner->instances().at(0)->uuid(), inner->instances().at(1)->uuid());
}

// A long random sequence of imports, pastes and drops, mixed with edits of what they created,
// undone as a whole and redone as a whole.
TEST_F(ImportFixture, RandomImportsPastesAndDropsUndoneAndRedone)
{
    const quint32 seed = randomEditsSeed();
    SCOPED_TRACE(randomEditsReplay(seed));
    QRandomGenerator random(seed);
    const QJsonDocument saved = savedSystem();
    int serial = 0;
    const auto newName = [&] { return QStringLiteral("n%1").arg(++serial); };
    const auto pick = [&](auto list) { return list.isEmpty() ? nullptr : list.at(random.bounded(int(list.size()))); };
    const auto real = [&] { return random.bounded(1000) / 4.0; };
    const auto groups = [&] {
        QList<SystemViewBaseGroupInstance*> list{view->rootInstance()};
        for (qsizetype i = 0; i < list.size(); ++i)
            for (SystemViewBaseInstance* instance : list.at(i)->instances())
                if (auto* container = qobject_cast<SystemViewGroupToolInstance*>(instance))
                    list.append(container);
        return list;
    };
    const auto classInstances = [&] { return view->getAllClassInstances(); };
    // Two instances of one group with the links between them, as a copy holds them.
    const auto copy = [&] {
        SystemViewClassInstance* first = pick(classInstances());
        if (!first)
            return QJsonObject();
        QList<SystemViewBaseInstance*> picked{first};
        if (SystemViewBaseInstance* second = pick(first->parentGroup()->instances()); second && second != first)
            picked.append(second);
        QJsonArray children, links;
        for (SystemViewBaseInstance* instance : picked)
            children.append(instance->exportToJsonObject(true));
        for (SystemViewLink* link : view->links())
            if (picked.contains(link->source()) && picked.contains(link->destination()))
                links.append(link->exportToJsonObject());
        return QJsonObject{{"children", children}, {"links", links}};
    };
    const QList<std::function<void()>> edits = {
        [&] { import(saved, random.bounded(2) ? newName() : QString(), nullptr, pick(groups()), {real(), real()},
                     random.bounded(2)); },
        [&] { handler->createLinksAndInstancesFromJson(view, pick(groups()), {real(), real()}, copy()); },
        [&] { QJsonArray items;
              for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
                  items.append(QJsonObject{{"class", systemClass->uuid()}});
              handler->createInstancesFromDragNDrop(view, pick(groups()), {real(), real()}, items); },
        [&] { if (auto* i = pick(classInstances())) handler->updateInstanceName(i, newName()); },
        [&] { if (auto* i = pick(classInstances())) handler->updateInstanceIsAgent(i, !i->isAgent()); },
        [&] { if (auto* i = pick(classInstances())) handler->updateInstanceGeometry(i, {real(), real(), 200 + real(), 100 + real()}, true); },
    };
    const QJsonObject original = json();
    for (int i = 0; i < 60; ++i)
        edits.at(random.bounded(int(edits.size())))();
    const QJsonObject edited = json();
    ASSERT_NE(edited, original);
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), original) << diff(original, json());
    EXPECT_EQ(handler->changesCount(), 0);
    while (stack->canRedo())
        stack->redo();
    EXPECT_EQ(json(), edited) << diff(edited, json());
}

// Agents dropped into an agent's family: the nearest agent stops being one in the same step, and
// a drop that would need an agent that cannot stop being one is refused with nothing pushed.
TEST_F(ImportFixture, DropsOfAgentsKeepTheViewsRules)
{
    Class* pure = handler->createClassWithRuvideviDefinition(object(R"({"class":"Pure","version":"1"})"));
    ASSERT_TRUE(pure);
    // Instances of C are agents by default; those of Pure cannot stop being agents.
    systemClass->setinstanceIsAgentByDefault(true);
    pure->setinstanceIsAgentByDefault(true);
    pure->setinstanceCanChangeIsAgent(false);
    SystemViewClassInstance* agent = classInstance(view, nullptr, {0, 0}, "Agent", true);
    ASSERT_TRUE(agent && agent->isAgent());
    SystemViewClassInstance* nested = classInstance(view, agent, {10, 10}, "Nested", false);
    const QString pureUuid = handler->createInstanceFromClass(view, nullptr, {900, 0}, false, pure, pure->color(),
                                                              pure->icon(), "PureAgent", true);
    auto* pureAgent = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid(pureUuid));
    ASSERT_TRUE(nested && pureAgent && pureAgent->isAgent());
    SystemViewClassInstance* insidePure = classInstance(view, pureAgent, {10, 10}, "InsidePure", false);
    ASSERT_TRUE(insidePure);
    stack->clear();
    handler->resetChangesCount();
    const QJsonObject before = json();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can not add pure agent instances to .* because it \\(or one of its ancestor\\) can't switch its isAgent flag$"));
    EXPECT_EQ(handler->createInstancesFromDragNDrop(view, insidePure, {0, 0}, QJsonArray{QJsonObject{{"class", pure->uuid()}}}).scale, 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Can not add agent instances to .* can't switch its isAgent flag$"));
    EXPECT_EQ(handler->createInstancesFromDragNDrop(view, insidePure, {0, 0}, QJsonArray{QJsonObject{{"class", systemClass->uuid()}}}).scale, 0);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(json(), before) << diff(before, json());

    const CreateInstancesFromDragNDropInfo info = handler->getCreateInstancesFromDragNDropInfo(
        QJsonArray{QJsonObject{{"class", systemClass->uuid()}}, QJsonObject{{"tool", "x"}}});
    EXPECT_TRUE(info.containsAgentInstances);
    EXPECT_FALSE(info.containsPureAgentInstances);
    EXPECT_FALSE(handler->getCreateInstancesFromDragNDropInfo({}).containsAgentInstances);

    handler->createInstancesFromDragNDrop(view, nested, {0, 0}, QJsonArray{QJsonObject{{"class", systemClass->uuid()}}});
    ASSERT_EQ(stack->count(), 1);
    EXPECT_FALSE(agent->isAgent());
    ASSERT_EQ(nested->instances().size(), 1);
    EXPECT_TRUE(nested->instances().first()->isAgent());
    stack->undo();
    EXPECT_EQ(json(), before) << diff(before, json());
}

// An undo that no longer finds the container (deleted outside the stack) says so and still takes
// the library elements of the import away; an import brought into sight finds its container.
TEST_F(ImportFixture, UndoWithoutTheContainer)
{
    const QJsonDocument saved = savedSystem();
    const QJsonObject before = json();
    ASSERT_TRUE(handler->createInstanceWithContentOfSystemJson(saved, false, "Seen", nullptr, {0, 0}, true, true, true, nullptr));
    ASSERT_EQ(containers().size(), 1);
    ASSERT_TRUE(library->getPackageWithPath("p2"));
    const QString uuid = containers().first()->uuid();
    view->deleteInstance(containers().first());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Instance \"%1\" does not exist in SystemView").arg(uuid)));
    stack->undo();
    EXPECT_FALSE(library->getPackageWithPath("p2"));
    EXPECT_EQ(json(), before) << diff(before, json());
}

// An imported system whose agent runs by now: the undo deletes nothing of it (neither the container
// nor its links and library) and leaves the history; no redo imports it a second time.
TEST_F(ImportFixture, AnImportHoldingARunningAgentIsNeitherUndoneNorMadeAgain)
{
    const QJsonDocument saved = savedSystem();
    ASSERT_TRUE(import(saved, "Seen"));
    ASSERT_EQ(containers().size(), 1);
    SystemViewClassInstance* agent = childNamed(containers().first(), "A");
    ASSERT_TRUE(agent);
    auto* info = new RunningAgentInfo("127.0.0.1", "host", "agent --port 1", "A", nullptr);
    info->setagentUuid("running-a");
    agent->addRunningAgentInfo(info);
    const QJsonObject imported = json();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not delete instance"));
    stack->undo();
    EXPECT_EQ(json(), imported) << diff(imported, json());
    EXPECT_TRUE(handler->hasChanges());
    while (stack->canRedo())
        stack->redo();
    EXPECT_EQ(json(), imported) << diff(imported, json());
    EXPECT_EQ(containers().size(), 1);
    agent->deleteRunningAgentInfo(info);
}

// The repair flag: the JSON's own faults are mended instead of losing what they touch. Here the
// imported agent "A" is renamed (the view has its own "A") and an instance has no uuid.
TEST_F(ImportFixture, RepairFlagMendsTheJsonsOwnFaults)
{
    ASSERT_TRUE(classInstance(view, nullptr, {0, 0}, "A", true));
    const QJsonDocument system(object(QStringLiteral(R"({"systemViews": [{"name": "v",
        "children": [{"uuid": "ia", "class": "%1", "name": "A", "agent": {}},
                     {"uuid": "ib", "class": "%1", "name": "B", "agent": {}, "x": 300},
                     {"class": "%1", "name": "nameless", "y": 300}],
        "links": {"mappings": [{"from": "B", "fromInput": "in", "to": "A", "toOutput": "out"}]}}]})")
                                              .arg(systemClass->uuid())
                                              .toUtf8()
                                              .constData()));
    const QJsonObject before = json();
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair ? "repair" : "no repair");
        QList<JsonDocumentError> errors;
        ASSERT_TRUE(handler->createInstanceWithContentOfSystemJson(system, repair, "I", nullptr, {0, 400}, false, true,
                                                                   false, &errors));
        ASSERT_EQ(containers().size(), 1);
        SystemViewGroupToolInstance* container = containers().first();
        SystemViewClassInstance* b = childNamed(container, "B");
        ASSERT_TRUE(b);
        SystemViewClassInstance* renamed = nullptr;
        for (SystemViewBaseInstance* instance : container->instances())
            if (instance->isAgent() && instance != b)
                renamed = qobject_cast<SystemViewClassInstance*>(instance);
        ASSERT_TRUE(renamed);
        EXPECT_TRUE(renamed->name().startsWith("A_")) << renamed->name().toStdString();
        const QStringList reported = messages(errors);
        const QString noUuid = QStringLiteral("systemViews[0].children[2] UUID is empty or not defined");
        if (repair) {
            EXPECT_EQ(reported, QStringList({noUuid + ". The instance gets a new UUID"}));
            EXPECT_EQ(container->instances().size(), 3);
            SystemViewClassInstance* nameless = childNamed(container, "nameless");
            ASSERT_TRUE(nameless);
            EXPECT_FALSE(nameless->uuid().isEmpty());
            ASSERT_EQ(view->links().size(), 1);
            SystemViewLink* mapping = view->links().first();
            EXPECT_EQ(mapping->type(), SystemViewLinkType::MAPPING);
            EXPECT_EQ(QSet<SystemViewBaseInstance*>({mapping->source(), mapping->destination()}),
                      QSet<SystemViewBaseInstance*>({renamed, b}));
        } else {
            EXPECT_EQ(reported, QStringList({noUuid, "systemViews[0].links.mappings[0].to Instance 'A' not found"}));
            EXPECT_EQ(container->instances().size(), 2);
            EXPECT_TRUE(view->links().isEmpty());
        }
        // One undo step, redone the same.
        const QJsonObject after = json();
        stack->undo();
        EXPECT_EQ(json(), before) << diff(before, json());
        stack->redo();
        EXPECT_EQ(json(), after) << diff(after, json());
        stack->undo();
    }
}

// --- Extensions' data and conversion into a container ----------------------------------------------

namespace {

// The test extension's notes, one per instance uuid.
QObject* notesExtension()
{
    return PluginManager::instance()->getExtensionPlugin(QStringLiteral("test-notes"));
}

QJsonObject notes()
{
    return notesExtension() ? notesExtension()->property("notes").toJsonObject() : QJsonObject();
}

void setNotes(const QJsonObject& value)
{
    if (notesExtension())
        notesExtension()->setProperty("notes", value);
}

// A legacy synchro tool gets one trigger input per legacy input beyond its own first one, so that
// a legacy mapping onto one of them is imported as a link, without a warning.
TEST_F(ImportFixture, LegacySynchroToolGetsItsInputs)
{
    ASSERT_TRUE(PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SYNCHRO));
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings.append(text);
    });
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> imported(handler->loadDocumentFromArbeloV3PlatformJson(QJsonDocument(object(R"({
      "platform": {
        "agents": [{"identity": "A1", "definition": {"name": "Clock", "outputs": [{"name": "tick", "type": "IMPULSION"}]}}],
        "tools": [{"identity": "S1", "definition": {"family": "io.ruvidevi.tool.synchro",
                                                     "inputs": [{"name": "a"}, {"name": "b"}, {"name": "c"}]}}],
        "mappings": [{"fromAgent": "S1", "fromInput": "sync_input_2", "toAgent": "A1", "toOutput": "tick"}]
      }})")), errors));
    qInstallMessageHandler(previous);
    ASSERT_TRUE(imported);
    EXPECT_EQ(messages(errors), QStringList());
    EXPECT_EQ(warnings.filter("Could not create input"), QStringList()) << warnings.join("\n").toStdString();
    SystemView* importedView = imported->currentSystemView();
    ASSERT_TRUE(importedView);
    SystemViewToolInstance* synchro = nullptr;
    for (SystemViewBaseInstance* instance : importedView->rootInstance()->instances())
        synchro = synchro ? synchro : qobject_cast<SystemViewToolInstance*>(instance);
    ASSERT_TRUE(synchro && synchro->controller());
    QStringList inputs;
    for (SystemViewIO* io : synchro->controller()->inputs()) {
        inputs.append(io->name());
        EXPECT_EQ(io->valueType(), IOValueType::TRIGGER) << io->name().toStdString();
    }
    EXPECT_EQ(inputs, QStringList({"sync_input_0", "sync_input_1", "sync_input_2"}));
    ASSERT_EQ(importedView->links().size(), 1);
    SystemViewLink* link = importedView->links().first();
    EXPECT_EQ(link->source()->name(), "Clock");
    EXPECT_EQ(link->destination(), synchro);
    EXPECT_EQ(link->destinationIO()->name(), "sync_input_2");
    handler->_setlibrary(document->library());
}

// The handler tells the extensions about the document's life: ready once a document is set, cleared
// before it goes (and only then); setting a document does both when one was open.
TEST_F(ImportFixture, ExtensionsToldWhenTheDocumentIsSetAndCleared)
{
    QObject* extension = notesExtension();
    ASSERT_TRUE(extension);
    const auto life = [extension] {
        const QStringList entries = extension->property("documentLife").toStringList();
        extension->setProperty("documentLife", QStringList());
        return entries;
    };
    life();
    SystemDocument* next = handler->createEmptySystemDocument();
    handler->setdocument(next);
    EXPECT_EQ(life(), QStringList({"cleared", "ready"}));
    handler->setdocument(next);
    EXPECT_EQ(life(), QStringList());
    handler->setdocument(nullptr);
    EXPECT_EQ(life(), QStringList({"cleared"}));
    handler->setdocument(document);
    EXPECT_EQ(life(), QStringList({"ready"}));
    delete next;
    EXPECT_EQ(life(), QStringList());
}

} // namespace

// Deleting or converting an instance that an extension keeps a note about: the extension's command
// takes the note away in the same undo step, and undo gives the instance, its links and the note
// back together. Notes about other instances stay.
TEST_F(ImportFixture, ExtensionsDataGoesAndComesBackWithTheInstance)
{
    ASSERT_TRUE(notesExtension());
    SystemViewClassInstance* a = classInstance(view, nullptr, {0, 0}, "A", false);
    SystemViewClassInstance* b = classInstance(view, nullptr, {300, 0}, "B", false);
    SystemViewClassInstance* inside = classInstance(view, a, {10, 10}, "Inside", false);
    ASSERT_TRUE(a && b && inside);
    handler->createLink(a, a->getIO(SystemViewIOSubType::OUTPUT, "out", false), b,
                        b->getIO(SystemViewIOSubType::INPUT, "in", false));
    handler->createLink(inside, inside->getIO(SystemViewIOSubType::OUTPUT, "out", false), b,
                        b->getIO(SystemViewIOSubType::INPUT, "other", false));
    ASSERT_EQ(view->links().size(), 2);
    stack->clear();
    handler->resetChangesCount();
    const QString aUuid = a->uuid(), bUuid = b->uuid(), insideUuid = inside->uuid();
    const QJsonObject notesBefore{{aUuid, "about A"}, {bUuid, QJsonObject{{"about", "B"}}}};
    auto instanceA = [&] { return view->getInstanceByUuid(aUuid); };

    struct Row {
        const char* name;
        std::function<void()> edit;
    };
    const QList<Row> rows = {
        {"deletion", [&] { handler->deleteInstance(instanceA()); }},
        {"deletion of a selection", [&] { handler->deleteLinksAndInstances({}, {instanceA(), view->getInstanceByUuid(insideUuid)}); }},
        {"deletion among instances", [&] { handler->deleteInstances({instanceA()}, false); }},
        {"conversion into a container", [&] { handler->convertInstanceIntoContainer(instanceA()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setNotes(notesBefore);
        const QJsonObject before = json();
        row.edit();
        ASSERT_EQ(stack->count(), 1) << "not one undo step";
        EXPECT_FALSE(view->getInstanceByUuid(aUuid));
        EXPECT_EQ(notes(), (QJsonObject{{bUuid, notesBefore.value(bUuid)}}));
        const QJsonObject after = json();
        stack->undo();
        EXPECT_EQ(json(), before) << diff(before, json());
        EXPECT_EQ(notes(), notesBefore);
        stack->redo();
        EXPECT_EQ(json(), after) << diff(after, json());
        EXPECT_EQ(notes(), (QJsonObject{{bUuid, notesBefore.value(bUuid)}}));
        stack->undo();
        EXPECT_EQ(json(), before) << diff(before, json());
        EXPECT_EQ(notes(), notesBefore);
        stack->clear();
        handler->resetChangesCount();
    }
    setNotes({});
}

// A class instance with children and links, converted into a container: the container takes its
// name, place and size, the children move into it with their uuids and their links, the class
// instance's own links go; undo and redo give the exact documents, nested in a group too.
TEST_F(ImportFixture, ConversionIntoAContainer)
{
    SystemViewClassInstance* outer = classInstance(view, nullptr, {700, 500}, "Outer", false);
    SystemViewClassInstance* a = classInstance(view, outer, {40, 60}, "A", false);
    SystemViewClassInstance* b = classInstance(view, nullptr, {0, 300}, "B", false);
    ASSERT_TRUE(outer && a && b);
    SystemViewClassInstance* first = classInstance(view, a, {10, 10}, "First", false);
    SystemViewClassInstance* second = classInstance(view, a, {200, 10}, "Second", false);
    ASSERT_TRUE(first && second);
    auto link = [&](SystemViewClassInstance* source, SystemViewClassInstance* destination, const char* input) {
        handler->createLink(source, source->getIO(SystemViewIOSubType::OUTPUT, "out", false), destination,
                            destination->getIO(SystemViewIOSubType::INPUT, input, false));
    };
    link(a, b, "in");
    link(first, second, "in");
    link(second, b, "other");
    link(b, first, "other");
    ASSERT_EQ(view->links().size(), 4);
    stack->clear();
    handler->resetChangesCount();
    const QString aUuid = a->uuid(), firstUuid = first->uuid(), secondUuid = second->uuid(), bUuid = b->uuid();
    const QSizeF size = a->size();

    expectOneExactStep([&] { handler->convertInstanceIntoContainer(view->getInstanceByUuid(aUuid)); });

    handler->convertInstanceIntoContainer(view->getInstanceByUuid(aUuid));
    EXPECT_FALSE(view->getInstanceByUuid(aUuid));
    auto* container = qobject_cast<SystemViewGroupToolInstance*>(view->getInstanceByUuid(firstUuid)
                                                                       ? view->getInstanceByUuid(firstUuid)->parentGroup()
                                                                       : nullptr);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->name(), QStringLiteral("A"));
    EXPECT_EQ(container->parentGroup(), view->getInstanceByUuid(outer->uuid()));
    EXPECT_EQ(container->size(), size);
    EXPECT_EQ(view->getInstanceByUuid(secondUuid)->parentGroup(), container);
    // The children's links are made again; the class instance's own link found no end.
    QStringList ends;
    for (SystemViewLink* made : view->links())
        ends.append(made->source()->name() + ">" + made->destination()->name());
    ends.sort();
    EXPECT_EQ(ends, QStringList({"B>First", "First>Second", "Second>B"}));
    EXPECT_TRUE(view->getInstanceByUuid(bUuid));
}

// --- Snippet tools ---------------------------------------------------------------------------------

namespace {

QString snippetCode(const QString& input, const QString& output)
{
    return QStringLiteral("let i = Omb.createInput(\"%1\", IOValueType.STRING);\n"
                          "let o = Omb.createOutput(\"%2\", IOValueType.STRING);\n")
        .arg(input, output);
}

// The links of the document's views as "source.io>destination.io", by instance name, sorted.
QStringList linkEnds(SystemDocument* document)
{
    QStringList ends;
    for (SystemView* view : document->systemViews())
        for (SystemViewLink* link : view->links())
            ends.append(QStringLiteral("%1.%2>%3.%4")
                            .arg(link->source()->name(), link->sourceIO()->name(), link->destination()->name(),
                                 link->destinationIO()->name()));
    ends.sort();
    return ends;
}

} // namespace

// Tool instances run snippet S (T1 and T2 in the first view, T3 in a second one) or snippet
// S2 (U). Links join T1 and T2 both ways, T1 to U and T3 to B. A code change rebuilds the links
// whose IOs still exist and drops the others; deleting S deletes its tools and their links. Each
// is one undo step whose undo and redo give the exact documents.
TEST_F(ImportFixture, SnippetToolsFollowTheirSnippet)
{
    Snippet* s = library->getSnippet(handler->createEmptySnippet("S"));
    Snippet* s2 = library->getSnippet(handler->createEmptySnippet("S2"));
    ASSERT_TRUE(s && s2);
    handler->updateSnippetCode(s, snippetCode("in", "value"));
    handler->updateSnippetCode(s2, snippetCode("in", "value"));
    SystemView* second = document->getSystemViewForUUID(handler->createSystemView());
    ASSERT_TRUE(second);
    auto tool = [&](SystemView* target, Snippet* snippet, const QString& name, QPointF point) {
        const QString uuid = handler->createInstanceFromToolUuid(target, nullptr, point, false,
                                                                 ReservedAgentAndToolFamilies::SNIPPET,
                                                                 {{Snippet::DATA_KEY_SNIPPET, snippet->uuid()}});
        SystemViewBaseInstance* made = target->getInstanceByUuid(uuid);
        if (made)
            handler->updateInstanceName(made, name);
        return made;
    };
    SystemViewBaseInstance* t1 = tool(view, s, "T1", {0, 0});
    SystemViewBaseInstance* t2 = tool(view, s, "T2", {300, 0});
    SystemViewBaseInstance* u = tool(view, s2, "U", {0, 300});
    SystemViewBaseInstance* t3 = tool(second, s, "T3", {0, 0});
    SystemViewClassInstance* b = classInstance(second, nullptr, {300, 0}, "B", false);
    ASSERT_TRUE(t1 && t2 && u && t3 && b);
    ASSERT_TRUE(t1->getIO(SystemViewIOSubType::OUTPUT, "value", false)) << "the snippet tool has no IOs";
    auto link = [&](SystemViewBaseInstance* source, SystemViewBaseInstance* destination, const QString& input) {
        handler->createLink(source, source->getIO(SystemViewIOSubType::OUTPUT, "value", false), destination,
                            destination->getIO(SystemViewIOSubType::INPUT, input, false));
    };
    link(t1, t2, "in");
    link(t2, t1, "in");
    link(t1, u, "in");
    link(u, t2, "in");
    link(t3, b, "in");
    const QStringList allLinks{"T1.value>T2.in", "T1.value>U.in", "T2.value>T1.in", "T3.value>B.in", "U.value>T2.in"};
    ASSERT_EQ(linkEnds(document), allLinks);
    const QString sUuid = s->uuid();

    // T1 keeps a value for each of its IOs: those of the IOs that a code change takes away are
    // forgotten, and come back with the undo.
    const QJsonObject values{{"in", "x"}, {"value", "y"}};
    auto* t1Tool = qobject_cast<SystemViewToolInstance*>(t1);
    ASSERT_TRUE(t1Tool);
    QJsonObject data = t1Tool->data();
    data.insert("values", values);
    t1Tool->setdata(data, false);
    stack->clear();
    handler->resetChangesCount();
    const QString t1Uuid = t1->uuid();
    auto t1Data = [&] { return qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(t1Uuid))->data(); };

    struct Row {
        const char* name;
        QString code;
        QStringList links;
        QJsonObject values;
    };
    const QList<Row> codes = {
        {"keeps its IOs", snippetCode("in", "value") + "// changed\n", allLinks, values},
        {"renames its input", snippetCode("entry", "value"), {"T1.value>U.in", "T3.value>B.in"}, {{"value", "y"}}},
        {"renames its output", snippetCode("in", "result"), {"U.value>T2.in"}, {{"in", "x"}}},
        {"declares nothing", QStringLiteral("log(1);"), {}, QJsonObject()},
    };
    for (const Row& row : codes) {
        SCOPED_TRACE(row.name);
        expectOneExactStep([&] {
            handler->updateSnippetCode(library->getSnippet(sUuid), row.code);
            EXPECT_EQ(library->getSnippet(sUuid)->code(), row.code);
            EXPECT_EQ(linkEnds(document), row.links);
            EXPECT_EQ(t1Data().value("values"), row.values);
        });
        EXPECT_EQ(t1Data().value("values"), values);
        EXPECT_EQ(linkEnds(document), allLinks);
    }

    expectOneExactStep([&] {
        handler->deleteSnippet(library->getSnippet(sUuid));
        EXPECT_FALSE(library->getSnippet(sUuid));
        EXPECT_EQ(linkEnds(document), QStringList());
        EXPECT_EQ(view->rootInstance()->instances().size(), 1);
        EXPECT_EQ(second->rootInstance()->instances().size(), 1);
    });
    EXPECT_EQ(linkEnds(document), allLinks);
}
