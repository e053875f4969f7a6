#pragma once

// What the system view tests share: the framework's QML types registered once on one engine, an
// open document (the edit tests' fixture) with two instances of class "C" in the current view, and
// screenshots kept for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>
#include <gtest/gtest.h>

#include "arbeloframework.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "documentedits_test_support.h"
#include "systemview/systemviewmanager.h"

namespace SystemViewTest {

inline QQmlEngine& registeredEngine()
{
    static QQmlEngine* engine = nullptr;
    if (engine == nullptr) {
        engine = new QQmlEngine;
        ArbeloFramework::instance()->init(engine);
        // The editor's fonts are loaded before any window shows text, as the editor does it (a
        // font added while texts are shown leaves them drawn with the glyphs of another face).
        QQmlComponent fonts(engine);
        fonts.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\n"
                      "QtObject { Component.onCompleted: { ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); "
                      "OmbsystemFont.load(); OmbtoolsFont.load(); ArbeloUISketchFontLoaders.load() } }",
                      QUrl(QStringLiteral("file:///systemview_test_fonts.qml")));
        static std::unique_ptr<QObject> loaded;
        loaded.reset(fonts.create());
        EXPECT_TRUE(loaded) << fonts.errorString().toStdString();
        QCoreApplication::processEvents();
        qAddPostRoutine([] {
            loaded.reset();
            delete engine;
            engine = nullptr;
        });
    }
    return *engine;
}

// Keeps a screenshot under $UI_TEST_SCREENSHOTS (default: the system's temporary folder).
// A window filled by a system view of the current document, focused for the keys.
inline const char* const VIEW_WINDOW_QML = R"(
import QtQuick
import QtQuick.Window
import RuvideviArbelo
import Arbelo.SystemView

Window {
    width: 900
    height: 600
    visible: true
    ZoomableSystemView {
        objectName: "view"
        anchors.fill: parent
        focus: true
        systemView: SystemViewManager.currentSystemView
    }
}
)";

inline QString saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("UI_TEST_SCREENSHOTS", QDir::tempPath());
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// The manager's link between the two IOs, asked as QML asks for it: whether the current view then
// holds a link between them.
inline bool linkThroughManager(SystemViewManager* manager, SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                               SystemViewBaseInstance* b, SystemViewBaseIO* ioB)
{
    manager->createLink(a, ioA, b, ioB);
    SystemView* view = manager->currentSystemView();
    return view && a && b && ioA && ioB && (view->getLink(a, ioA, b, ioB) || view->getLink(b, ioB, a, ioA));
}

// The edit tests' document with a view holding instance "A" of class "C" at (100, 100) and "B" at
// (500, 300) (class "C": inputs "in" and "other", output "out").
class ViewFixture : public DocumentEditsTest::DocumentEditsFixture
{
protected:
    void SetUp() override
    {
        DocumentEditsTest::DocumentEditsFixture::SetUp();
        // A view starts where the manager's last one was: every test starts from the plain view.
        manager->settargetZoom(1.0);
        manager->settargetOriginX(0);
        manager->settargetOriginY(0);
        if (!handler->currentSystemView())
            handler->createSystemView();
        view = handler->currentSystemView();
        ASSERT_TRUE(view);
        a = createInstance("A", QPointF(100, 100));
        b = createInstance("B", QPointF(500, 300));
        ASSERT_TRUE(a && b);
        UndoRedo::instance()->clear();
        handler->resetChangesCount();
    }

    void TearDown() override
    {
        SystemViewManager::instance()->unselectAll();
        DocumentEditsTest::DocumentEditsFixture::TearDown();
    }

    // An instance of class "C" at the position of the group's content (the view's root when null).
    SystemViewClassInstance* createInstance(const QString& name, const QPointF& position,
                                            SystemViewBaseGroupInstance* parent = nullptr)
    {
        const QString uuid = handler->createInstanceFromClass(view, parent, position, false, systemClass,
                                                              SystemDocumentColor::GREY,
                                                              SystemDocumentIcon::ICON_PACKAGE, name, false);
        return view->getClassInstance(uuid);
    }

    static SystemViewIO* io(SystemViewClassInstance* instance, const QString& name)
    {
        for (SystemViewIO* candidate : instance->inputs() + instance->outputs()) {
            if (candidate->name() == name)
                return candidate;
        }
        return nullptr;
    }

    SystemView* view = nullptr;
    SystemViewClassInstance* a = nullptr;
    SystemViewClassInstance* b = nullptr;
    SystemViewManager* manager = SystemViewManager::instance();
};

} // namespace SystemViewTest
