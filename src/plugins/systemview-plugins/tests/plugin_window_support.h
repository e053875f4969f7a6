// The plug-ins' window tests: a plug-in's QML item or palette in a window of its own, and the
// pictures grabbed from it.
#pragma once

#include <QDir>
#include <QFontDatabase>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "arbeloframework.h"
#include "document/system/systemviewbaseinstance.h"
#include "systemview/instanceframe.h"
#include "systemview/instancerootitems.h"

namespace PluginWindowTest {

// A window showing the QML file at url with instance as its "instance" property (handed over as a
// container does when the file's root is one of the instance root items), shown and
// exposed; the file's root lies in an instance frame of no instance and no size (it takes no
// pointer and draws nothing), where the connection points find their places as in a view; its engine knows the framework's and the UI kit's types, and the icon font is loaded,
// as in the editor. More properties of the root may be given. A file that does not load fails the
// test (the window stays empty).
inline std::unique_ptr<QQuickView> show(const QUrl& url, QObject* instance, QVariantMap properties = {})
{
    static const int iconFont = QFontDatabase::addApplicationFont(
        QStringLiteral(":/resources/fonts/vorezidur-ariza/font/vorezidur-ariza.ttf"));
    EXPECT_GE(iconFont, 0);
    auto window = std::make_unique<QQuickView>();
    ArbeloFramework::instance()->init(window->engine());
    // The theme and the fonts, loaded as the editor's main window loads them.
    QQmlComponent loaders(window->engine());
    loaders.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { Component.onCompleted: { "
                    "ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); OmbsystemFont.load(); OmbtoolsFont.load(); "
                    "ArbeloUISketchFontLoaders.load() } }",
                    QUrl(QStringLiteral("file:///plugin_window_fonts.qml")));
    QObject* loaded = loaders.create();
    EXPECT_TRUE(loaded) << qPrintable(loaders.errorString());
    if (loaded)
        loaded->setParent(window.get());
    window->setResizeMode(QQuickView::SizeViewToRootObject);
    window->setColor(QColor(30, 32, 36));
    properties.insert(QStringLiteral("instance"), QVariant::fromValue(instance));
    window->setInitialProperties(properties);
    window->setSource(url);
    EXPECT_EQ(window->status(), QQuickView::Ready) << qPrintable(window->errors().value(0).toString());
    if (QQuickItem* root = window->rootObject()) {
        auto* frame = new InstanceFrame(window->contentItem());
        frame->setObjectName(QStringLiteral("placingFrame"));
        root->setParentItem(frame);
    }
    auto* shown = qobject_cast<SystemViewBaseInstance*>(instance);
    if (auto* viewRoot = qobject_cast<BaseInstanceViewRootItem*>(window->rootObject()))
        viewRoot->updateInstance(shown);
    else if (auto* paletteRoot = qobject_cast<BaseInstancePaletteRootItem*>(window->rootObject()))
        paletteRoot->updateInstance(shown);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// The item of that name under root: searched through the items' children first (items made by a
// repeater are children of its parent item only), then through the objects' children.
inline QQuickItem* find(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item != root && item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return root->findChild<QQuickItem*>(name);
}

// The window's picture once the pending frames are drawn; kept as <name>.png in the folder that the
// environment variable keepFolderVariable names, when it is set.
inline QImage grab(QQuickWindow* window, const char* keepFolderVariable, const QString& name)
{
    QTest::qWait(50);
    QImage image = window->grabWindow();
    const QString keep = qEnvironmentVariable(keepFolderVariable);
    if (!keep.isEmpty())
        image.save(QDir(keep).filePath(name + QStringLiteral(".png")));
    return image;
}

} // namespace PluginWindowTest
