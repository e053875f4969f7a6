#pragma once

// What the tool tests share: a document with a view, tool instances placed in it by the plug-in
// classes (compiled into the test program), links between them, and a source tool whose output
// writes any value.
#include <QImage>
#include <QJsonObject>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "arbeloframework.h"
#include "arbeloframework_test_support.h"
#include "contrast_test_support.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "undoredo/undoredo.h"

namespace ToolTest {

// A tool with one output "out" and one input "in" of a given value type: the far end of links.
class ProbeController : public SystemViewToolInstanceController
{
    Q_OBJECT

public:
    ProbeController(SystemViewToolInstance* instance, IOValueType::Value type)
        : SystemViewToolInstanceController(instance)
    {
        out = createOutput(QStringLiteral("out"), type, -1);
        in = createInput(QStringLiteral("in"), type, -1);
        connect(in, &SystemViewBaseIO::written, this, [this] { received << in->currentValue(); });
        setHasTriggerIn(true);
        connect(triggerIn(), &SystemViewBaseIO::written, this, [this] { ++triggers; });
    }
    SystemViewIO* out = nullptr;
    SystemViewIO* in = nullptr;
    QVariantList received;
    int triggers = 0;
};

class ProbePlugin : public ArbeloSystemViewToolPlugin
{
    Q_OBJECT

public:
    explicit ProbePlugin(IOValueType::Value type)
        : _type(type)
    {
        setisInToolbar(false);
    }
    QString uuid() const override { return QStringLiteral("com.ruvidevi.arbelo.tool.test-probe"); }

protected:
    SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) override
    {
        return new ProbeController(instance, _type);
    }

private:
    IOValueType::Value _type;
};

// A new document (the handler's current one) with its first view; cleared at the end.
class ToolFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        view = document->currentSystemView();
        UndoRedo::instance()->clear();
    }
    void TearDown() override
    {
        UndoRedo::instance()->clear();
        handler->clearCurrentDocument();
    }

    // A tool instance of that plug-in in the view, with its controller of that class.
    template<typename Controller>
    Controller* place(ArbeloSystemViewToolPlugin* plugin, const QJsonObject& data = {}, SystemViewToolInstance** out = nullptr)
    {
        auto* instance = qobject_cast<SystemViewToolInstance*>(
            view->createInstanceFromToolPlugin(plugin, QString(), data.isEmpty(), data));
        EXPECT_TRUE(instance);
        if (!instance)
            return nullptr;
        view->addInstance(instance);
        if (out)
            *out = instance;
        auto* controller = qobject_cast<Controller*>(instance->controller());
        EXPECT_TRUE(controller);
        return controller;
    }
    // A probe tool with one output and one input of that type.
    ProbeController* probe(IOValueType::Value type)
    {
        auto* plugin = new ProbePlugin(type);
        plugin->setParent(view);
        return place<ProbeController>(plugin);
    }
    SystemViewLink* link(SystemViewToolInstanceController* from, SystemViewBaseIO* output,
                         SystemViewToolInstanceController* to, SystemViewBaseIO* input)
    {
        SystemViewLink* created = view->createLink(from->instance(), output, to->instance(), input);
        EXPECT_TRUE(created);
        return created;
    }

    SystemDocumentHandler* handler = nullptr;
    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
};

// The workspace of the document's view (the editor's system view, on the handler's current view)
// in a window of its own, shown and exposed (null when it did not load).
inline std::unique_ptr<QQuickWindow> showWorkspace(QQmlEngine& engine)
{
    ArbeloFramework::instance()->init(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 900; height: 500; visible: true
    ZoomableSystemView { objectName: "view"; anchors.fill: parent; focus: true; systemView: SystemViewManager.currentSystemView }
}
)", QUrl(QStringLiteral("qrc:/tools_workspace_test.qml")));
    std::unique_ptr<QQuickWindow> workspace(qobject_cast<QQuickWindow*>(component.create()));
    EXPECT_TRUE(workspace) << qPrintable(component.errorString());
    if (workspace) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    }
    return workspace;
}

// How well text reads in a picture (the framework tests' measure).
using ContrastTest::contrast;

} // namespace ToolTest
