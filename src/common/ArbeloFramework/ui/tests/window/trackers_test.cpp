// The pointer and keyboard trackers and the press areas, driven by real input in a real window.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "ui/quickitems/trackers.h"
#include "ui_window_test_support.h"

// Stand-in of the system view's instance container, found by class name.
class InstanceViewContainer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* instance MEMBER instance)
public:
    QObject* instance = nullptr;
};

namespace {

struct TrackerScene
{
    explicit TrackerScene(const QByteArray& body)
    {
        UiTest::registeredEngine();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nWindow { width: 300; height: 200; visible: true\n"
                          "property var log: []\n" + body + "\n}",
                          QUrl("file:///trackers.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            window->requestActivate();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
    }
    template <typename T = QQuickItem>
    T* item(const char* name)
    {
        return window->findChild<T*>(name);
    }
    QStringList takeLog()
    {
        QCoreApplication::processEvents();
        const QStringList log = window->property("log").toStringList();
        window->setProperty("log", QVariantList());
        return log;
    }
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST(KeyboardTracker, SpaceHeldOutsideTextFields)
{
    TrackerScene scene(R"(
    KeyboardTracker { objectName: "tracker" }
    Item { objectName: "plain"; focus: true; width: 10; height: 10 }
    TextInput { objectName: "input"; y: 50; width: 100; height: 20 }
    )");
    ASSERT_TRUE(scene.window);
    auto* tracker = scene.item<KeyboardTracker>("tracker");
    ASSERT_TRUE(tracker);
    QSignalSpy changed(tracker, &KeyboardTracker::spacePressedChanged);
    scene.item("plain")->forceActiveFocus();
    QTest::keyPress(scene.window.get(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(tracker->spacePressed());
    QTest::keyPress(scene.window.get(), Qt::Key_Space);
    EXPECT_TRUE(tracker->spacePressed());
    QTest::keyPress(scene.window.get(), Qt::Key_Space); // auto-repeat
    QTest::keyRelease(scene.window.get(), Qt::Key_Space);
    EXPECT_FALSE(tracker->spacePressed());
    EXPECT_EQ(changed.size(), 2);

    scene.item("input")->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Space);
    EXPECT_FALSE(tracker->spacePressed());
    EXPECT_EQ(scene.item("input")->property("text").toString(), " ");

    // Inside an instance's view: Space never arms it; a video tool instance disarms it.
    scene.item("plain")->forceActiveFocus();
    QTest::keyPress(scene.window.get(), Qt::Key_Space);
    ASSERT_TRUE(tracker->spacePressed());
    InstanceViewContainer container;
    container.setParentItem(scene.window->contentItem());
    QObject other;
    container.instance = &other;
    QQuickItem inner;
    inner.setParent(&container);
    inner.setParentItem(&container);
    inner.setFlag(QQuickItem::ItemIsFocusScope);
    inner.forceActiveFocus();
    ASSERT_EQ(scene.window->activeFocusItem(), &inner);
    QTest::keyPress(scene.window.get(), Qt::Key_Space);
    EXPECT_TRUE(tracker->spacePressed());
    QTest::keyRelease(scene.window.get(), Qt::Key_Space);
    EXPECT_FALSE(tracker->spacePressed());
    QTest::keyPress(scene.window.get(), Qt::Key_Space);
    EXPECT_FALSE(tracker->spacePressed());
}

TEST(MouseTracker, PointerAndRightButton)
{
    TrackerScene scene(R"(MouseTracker { objectName: "tracker" })");
    ASSERT_TRUE(scene.window);
    auto* tracker = scene.item<MouseTracker>("tracker");
    ASSERT_TRUE(tracker);
    QTest::mouseMove(scene.window.get(), QPoint(40, 30));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return tracker->containsMouse(); }, 2000));
    EXPECT_EQ(tracker->scenePosition(), QPointF(40, 30));
    EXPECT_EQ(tracker->globalPosition(), QPointF(scene.window->mapToGlobal(QPoint(40, 30))));
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_FALSE(tracker->rightClickPressed());
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mousePress(scene.window.get(), Qt::RightButton, Qt::NoModifier, QPoint(41, 30));
    EXPECT_TRUE(tracker->rightClickPressed());
    QTest::mouseRelease(scene.window.get(), Qt::RightButton, Qt::NoModifier, QPoint(41, 30));
    EXPECT_FALSE(tracker->rightClickPressed());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(scene.window.get(), &leave);
    EXPECT_FALSE(tracker->containsMouse());
    EXPECT_EQ(tracker->scenePosition(), QPointF(41, 30));
}

TEST(PressAreas, ReportPressesWithoutTakingThem)
{
    TrackerScene scene(R"(
    MouseArea { objectName: "below"; width: 100; height: 100; onPressed: log.push("below") }
    PressArea { width: 100; height: 100; onPressed: (m) => log.push("press " + (m & Qt.ControlModifier ? "ctrl" : "")) }
    DetectInnerPressArea {
        x: 150; width: 150; height: 200
        onInnerPressDetected: log.push("O detected")
        onInnerPressAccepted: log.push("O accepted")
        DetectInnerPressArea {
            width: 100; height: 100
            onInnerPressDetected: log.push("I detected")
            onInnerPressAccepted: log.push("I accepted")
            MouseArea { width: 50; height: 50; onPressed: log.push("button") }
            Item { y: 60; width: 30; height: 30 }
        }
    })");
    ASSERT_TRUE(scene.window);
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    EXPECT_EQ(scene.takeLog(), QStringList({"press ctrl", "below"}));

    // A button inside the inner area: both detect, the inner one accepts, the button is pressed.
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 10));
    EXPECT_EQ(scene.takeLog(), QStringList({"I detected", "O detected", "button", "I accepted"}));
    // A plain item: the press comes back to the inner area.
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 70));
    const QStringList plain = scene.takeLog();
    EXPECT_TRUE(plain.contains("I accepted")) << plain.join(", ").toStdString();
    // The outer area's bare surface: both signals at once.
    QTest::mouseClick(scene.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(scene.takeLog(), QStringList({"O detected", "O accepted"}));

    // Two presses delivered one after the other before the event loop runs again (as a burst of
    // window system events is), each made in the same place of the stack: both are detected.
    for (int i = 0; i < 2; ++i) {
        const QPointF at(160, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, scene.window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(ulong(1000 + 40 * i));
        QCoreApplication::sendEvent(scene.window.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, scene.window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setTimestamp(ulong(1010 + 40 * i));
        QCoreApplication::sendEvent(scene.window.get(), &release);
    }
    const QStringList burst = scene.takeLog();
    EXPECT_EQ(burst.count("I detected"), 2) << burst.join(", ").toStdString();
    EXPECT_EQ(burst.count("O detected"), 2) << burst.join(", ").toStdString();
    EXPECT_EQ(burst.count("button"), 2) << burst.join(", ").toStdString();
}

#include "trackers_test.moc"
