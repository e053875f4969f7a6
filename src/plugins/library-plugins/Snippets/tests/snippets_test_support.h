// What the snippets plug-in's window tests share: the snippets panel in a window beside a drop
// target, the items found by name, and a row dragged with the mouse.
#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "arbeloframework_test_support.h"
#include "dragndrop/dragndroputils.h"
#include "LibraryEditor/libraryeditor.h"
#include "LibraryEditor/libraryeditor_plugin.h"
#include "snippets.h"
#include "window/ui_window_test_support.h"

namespace SnippetsTest {

// The QML in the window, its root's "editor" the library window whose controller is a primary
// snippets controller, shown and exposed. `qml` loads the panel with
// setSource("qrc:/qml/Snippets/LeftSideItem.qml", { libraryEditor: root.editor }). Keep the
// returned object as long as the window.
inline std::unique_ptr<QObject> showPanelWindow(QQuickView& window, LibraryEditor& editor, UiTest::QmlFiles& files,
                                                const QByteArray& qml)
{
    auto fonts = UiTest::prepareKitEngine(*window.engine());
    {
        // The panel derives from the library window's root item, which its plug-in registers.
        LibraryEditorPlugin registering;
        window.setInitialProperties({{QStringLiteral("editor"), QVariant::fromValue<QObject*>(&editor)}});
        window.setSource(files.write("snippetspanel.qml", qml));
    }
    EXPECT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    editor.setcurrentControllerForTests(new Snippets(true, true));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return fonts;
}

inline QQuickItem* findItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& test)
{
    if (!item)
        return nullptr;
    if (test(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, test))
            return found;
    return nullptr;
}

inline QQuickItem* findNamed(QQuickItem* root, const QString& name)
{
    return findItem(root, [&](QQuickItem* item) { return item->objectName() == name; });
}

// The row of that name (waited for until shown) dragged with the mouse to a point of the window;
// false when the row never showed or the drag did not end.
inline bool dragRow(QQuickView& window, const QString& rowName, QPoint to)
{
    QQuickItem* row = nullptr;
    if (!ArbeloFrameworkTest::waitUntil([&] {
            row = findNamed(window.rootObject(), rowName);
            return row && row->isVisible() && row->width() > 0;
        }))
        return false;
    const QPoint from = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    // The press and the first moves start the drag; the moves and the release that end it run
    // inside the drag's own event loop.
    bool finished = false;
    const QMetaObject::Connection started = QObject::connect(
        DragNDropUtils::instance(), &DragNDropUtils::dragStarted, &window,
        [&] {
            QTimer::singleShot(50, &window, [&] {
                for (int step = 1; step <= 8; ++step) {
                    QTest::mouseMove(&window, from + (to - from) * step / 8);
                    QTest::qWait(20);
                }
                QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
            });
        },
        Qt::QueuedConnection);
    const QMetaObject::Connection ended =
        QObject::connect(DragNDropUtils::instance(), &DragNDropUtils::dragFinished, &window, [&] { finished = true; });
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(&window, from + QPoint(8 * step, 0));
        QTest::qWait(20);
    }
    const bool ok = ArbeloFrameworkTest::waitUntil([&] { return finished; }, 5000);
    QObject::disconnect(started);
    QObject::disconnect(ended);
    return ok;
}

} // namespace SnippetsTest
