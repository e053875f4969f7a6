// ZkListView (delegates stacked in model order, focus on press, deferred forced layout) and the
// attached ZkCursor, in a real window.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../ZkQuickTestSupport.h"
#include "graphics/misc/ZkCursor.h"
#include "graphics/misc/ZkListView.h"
#include "window_scene.h"

namespace {

// Checks list row stacking, focus on press, a deferred relayout and cursor shapes against QML
// written inline. The list tests put their snippet into a shown 200 x 200 window, find the items
// by objectName, drive them through C++ setters or mouse clicks and read the result from the live
// items. For stacking, the rows carry their model index in a property, which delegateOrder reads
// back in child order. The cursor test needs no window: it creates a bare component and ends by
// attaching to an object that is no item.
std::unique_ptr<QQuickWindow> makeWindow(QQmlEngine& engine, const QByteArray& body)
{
    return zkShowWindow(engine, "import QtQuick\nimport ZkQuick\nWindow { width: 200; height: 200; visible: true\n" + body + "\n}",
                        "listview.qml");
}

// Model indexes of the delegates, in the content item's child order (= paint order here).
QList<int> delegateOrder(ZkListView* view)
{
    QList<int> order;
    // delegates in view (released ones wait for their deletion, the current one stays)
    const QRectF shown(view->contentX(), view->contentY(), view->width(), view->height());
    // The content item may hold children that are not rows of the test. They lack modelIndex, so
    // property() gives an invalid QVariant and they are skipped.
    for (QQuickItem* child : view->contentItem()->childItems()) {
        const QVariant index = child->property("modelIndex");
        if (index.isValid() && child->isVisible() && shown.intersects(QRectF(child->position(), child->size())))
            order.append(index.toInt());
    }
    return order;
}

} // namespace

TEST(ListView, DelegatesStayInModelOrderWhenScrollingBack)
{
    QQmlEngine engine;
    // Ten rows of 20 fill the 200 high view, and cacheBuffer 0 asks for no rows beyond its edges.
    auto window = makeWindow(engine, R"(
        ZkListView { objectName: "view"; anchors.fill: parent; model: 100; cacheBuffer: 0
            delegate: Rectangle { property int modelIndex: index; width: 200; height: 20 } })");
    ASSERT_TRUE(window);
    auto* view = window->findChild<ZkListView*>(QStringLiteral("view"));
    ASSERT_TRUE(view);
    view->positionViewAtIndex(80, QQuickItemView::Beginning);
    QCoreApplication::processEvents();
    // Each step goes back by one full view: index 70 starts at 1400, so rows 70 to 79 replace 80
    // to 89 and have to be stacked in model order although they were created later.
    for (int target : {70, 60, 50}) {
        view->positionViewAtIndex(target, QQuickItemView::Contain); // scrolls backwards
        // Lays the rows out now, so that the order can be read without waiting for a frame.
        view->forceLayout();
        QList<int> order = delegateOrder(view);
        // An empty list equals its sorted copy, so without this check the comparison below would
        // pass with no rows found.
        ASSERT_FALSE(order.isEmpty());
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(order, sorted) << target;
    }
}

TEST(ListView, FocusOnPressAndDeferredLayout)
{
    QQmlEngine engine;
    // The two lists split the window at y 100, so the click at y 150 lands on the list that is not
    // interactive and the one at y 50 on the other.
    auto window = makeWindow(engine, R"(
        ZkListView { objectName: "view"; width: 200; height: 100; model: 5
            Component.onCompleted: forceLayoutPolish() // during creation: nothing
            delegate: Rectangle { width: 200; height: 20 } }
        ZkListView { objectName: "still"; y: 100; width: 200; height: 100; model: 5; interactive: false
            delegate: Rectangle { width: 200; height: 20 } }
        Item { objectName: "other"; focus: true })");
    ASSERT_TRUE(window);
    auto* view = window->findChild<ZkListView*>(QStringLiteral("view"));
    auto* still = window->findChild<ZkListView*>(QStringLiteral("still"));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
    EXPECT_FALSE(still->hasActiveFocus()); // its own handling did not accept the press
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(view->hasActiveFocus());

    // The earlier click left the focus on the view. It has to move away first, or the check after
    // the next click would see that old focus.
    window->findChild<QQuickItem*>(QStringLiteral("other"))->forceActiveFocus();
    view->setactiveFocusOnPress(false);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(view->hasActiveFocus());

    // Eight rows need 160 in a view 100 high, so the count also takes in rows beyond the lower
    // edge.
    view->setProperty("model", 8);
    view->forceLayoutPolish();
    QTRY_COMPARE(view->contentItem()->childItems().size(), 8); // laid out at the next polish
}

TEST(Cursor, AttachedShapes)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import ZkQuick
        Item {
            property alias child: child
            Item { id: child; objectName: "child"; ZkCursor.cursorShape: Qt.PointingHandCursor }
            Item { objectName: "plain"; ZkCursor.cursorShape: Qt.ArrowCursor }
        })", QUrl(QStringLiteral("file:///cursor.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* child = root->findChild<QQuickItem*>(QStringLiteral("child"));
    // The shape is read from the item itself, which shows that the attached object passed it on.
    EXPECT_EQ(child->cursor().shape(), Qt::PointingHandCursor);
    auto* plain = root->findChild<QQuickItem*>(QStringLiteral("plain"));
    EXPECT_EQ(plain->cursor().shape(), Qt::ArrowCursor); // attaching sets the arrow

    // The capture has to exist before the attaching call, as the warning is logged during that
    // call.
    ZkLogCapture log;
    QObject notAnItem;
    auto* cursor = ZkCursor::qmlAttachedProperties(&notAnItem);
    EXPECT_EQ(log.count("warning: ZkCursor must be attached to an Item"), 1);
    // Even without an item to act on, the attached object is usable and keeps the shape it is
    // given.
    cursor->setcursorShape(Qt::WaitCursor);
    EXPECT_EQ(cursor->cursorShape(), Qt::WaitCursor);
}
