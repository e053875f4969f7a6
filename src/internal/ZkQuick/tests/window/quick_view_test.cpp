// The toolkit's quick view (engine ownership, Qt.quit, close, hot reload) and the debug
// visualisation switch of a window.
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <gtest/gtest.h>

#include <atomic>

#include "../ZkQuickTestSupport.h"
#include "graphics/misc/ZkQuickDebug.h"
#include "graphics/misc/ZkQuickView.h"
#include "qtprivate/ZkQuickWindowShim.h"
#include "utils/ZkQmlHotReloader.h"

namespace {

// Counts how often the view reports a loaded source, so that a test can tell a reload from a view
// that was left alone. The tests read the counter right after loadSource, which works because the
// hook has run by the time that call returns for a local file.
class CountingView : public ZkQuickView
{
public:
    using ZkQuickView::ZkQuickView;
    int loaded = 0;

protected:
    void _onSourceLoaded() override { ++loaded; }
};

// Truncates on opening, so a second call with the same name replaces the text under an unchanged
// URL, which the hot reload test builds on. The QFile closes as the function returns, so the text
// is on disk before the caller can load the URL.
QUrl qmlFile(QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return QUrl::fromLocalFile(path);
}

// processEvents alone does not deliver DeferredDelete events, so objects passed to deleteLater
// would outlive the check that follows. They are sent by name first, a null receiver meaning all
// objects, and then the events which the deletions caused are processed.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(QuickView, OwnsItsEngineAndClosesOnQtQuit)
{
    QTemporaryDir dir;
    auto* engine = new QQmlEngine;
    int earlierReceiver = 0;
    QObject::connect(engine, &QQmlEngine::quit, [&earlierReceiver] { ++earlierReceiver; });
    // Guarded pointers turn null when their object is deleted. The test deletes neither the view
    // nor the engine itself, so a null pointer is the proof that closing did it.
    QPointer<QQmlEngine> watchedEngine(engine);
    QPointer<CountingView> view(new CountingView(engine, nullptr));
    EXPECT_EQ(engine->parent(), view.data());
    view->loadSource(qmlFile(dir, "quit.qml", "import QtQuick\nItem { width: 50; height: 50; function quit() { Qt.quit() } }"));
    EXPECT_EQ(view->loaded, 1);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.data()));
    // The QML function calls Qt.quit(), which makes the engine emit quit. That signal, not a call
    // to close(), has to bring the view down.
    QMetaObject::invokeMethod(view->rootObject(), "quit");
    QTRY_VERIFY(view.isNull());
    runDeferredDeletes();
    EXPECT_TRUE(watchedEngine.isNull()); // the engine went with the view
    // This receiver was connected before the view got the engine, and still it is never called:
    // once the view has the engine, a quit reaches the view and not those who listened earlier.
    EXPECT_EQ(earlierReceiver, 0);
}

TEST(QuickView, RefusedCloseKeepsTheView)
{
    QTemporaryDir dir;
    QPointer<ZkQuickView> view(new ZkQuickView);
    view->setSource(qmlFile(dir, "refuse.qml", "import QtQuick\nItem { width: 40; height: 40 }"));
    auto refuse = QObject::connect(view.data(), &QQuickWindow::closing, [](QQuickCloseEvent* event) {
        event->setAccepted(false);
    });
    Q_UNUSED(refuse);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.data()));
    view->close();
    // Run before the check, so that a deletion scheduled in spite of the refusal would take effect
    // here and be noticed, not come later.
    runDeferredDeletes();
    ASSERT_FALSE(view.isNull());
    // A null receiver and a null method remove every connection to closing, not just the lambda.
    // Nothing refuses the second close any more, and the deletion after it can't hang on a
    // connection to this signal.
    QObject::disconnect(view.data(), &QQuickWindow::closing, nullptr, nullptr);
    view->close();
    runDeferredDeletes();
    EXPECT_TRUE(view.isNull());
}

TEST(QuickView, FollowsTheHotReloaderWhenAsked)
{
    QTemporaryDir dir;
    const QUrl source = qmlFile(dir, "Value.qml", "import QtQuick\nItem { property int value: 1 }");
    // The two views differ only in the second argument, so one reload must move the first from 1
    // load to 2 and leave the second at 1.
    CountingView following(nullptr, true);
    CountingView ignoring(nullptr, false);
    following.loadSource(source);
    ignoring.loadSource(source);
    EXPECT_EQ(following.loaded, 1);
    qmlFile(dir, "Value.qml", "import QtQuick\nItem { property int value: 2 }");
    // The counters are read without waiting, so the test also requires that a following view has
    // loaded its source again when reload() returns.
    ZkQmlHotReloader::instance()->reload();
    EXPECT_EQ(following.loaded, 2);
    EXPECT_EQ(ignoring.loaded, 1);
    // The source URL stays as it was given although the content behind it is new, so code that
    // compares or stores source() does not notice a reload.
    EXPECT_EQ(following.source(), source);
    EXPECT_EQ(following.rootObject()->property("value").toInt(), 2);
    EXPECT_EQ(ignoring.rootObject()->property("value").toInt(), 1);
    EXPECT_TRUE(following.engine()->urlInterceptors().contains(ZkQmlHotReloader::instance()));
}

TEST(QuickDebug, SwitchesTheVisualisationAtTheNextFrame)
{
    QQuickWindow window;
    window.resize(60, 60);
    ZkQuickDebug debug(&window);
    QSignalSpy changed(&debug, &ZkQuickDebug::visualizationModeChanged);
    // Normal is the mode a new object starts with, so setting it is no change and must not notify.
    debug.setvisualizationMode(ZkQuickDebugVisualizationMode::Normal);
    EXPECT_EQ(changed.count(), 0);

    // set before the window renders: applied at its first frame; only the last of two counts
    debug.setvisualizationMode(ZkQuickDebugVisualizationMode::Clipping);
    debug.setvisualizationMode(ZkQuickDebugVisualizationMode::Batches);
    EXPECT_EQ(changed.count(), 2);
    // The property has already changed twice, but the window's own mode is untouched until a frame
    // is made. Code that reads the window right after the setter sees the old mode.
    EXPECT_EQ(ZkQuickWindowShim::visualizationMode(&window), QByteArray());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(ZkQuickWindowShim::visualizationMode(&window), QByteArray("batches"));
    (void)window.grabWindow(); // the rebuilt scene graph renders

    // Normal stands for the empty text, so going back to it clears the window's mode. This too
    // comes with a later frame, hence the repeated check.
    debug.setvisualizationMode(ZkQuickDebugVisualizationMode::Normal);
    QTRY_COMPARE(ZkQuickWindowShim::visualizationMode(&window), QByteArray());
    (void)window.grabWindow();

    // Indexed by the integer value of the mode, so the order here must follow the enum: Batches is
    // 1 and finds "batches". A new mode needs its text at the matching place, or at() is called
    // outside the list.
    const QList<QByteArray> texts = {"", "batches", "clip", "changes", "overdraw"};
    for (ZkQuickDebugVisualizationMode::Value value : ZkQuickDebugVisualizationMode::allValues())
        EXPECT_EQ(ZkQuickDebug::_visualizationModeToByteArray(value), texts.at(int(value)));
    // 9 is no mode of the enum, as the list above ends at index 4. The conversion must answer an
    // unknown value with the empty text, the same as for Normal.
    EXPECT_EQ(ZkQuickDebug::_visualizationModeToByteArray(ZkQuickDebugVisualizationMode::Value(9)), QByteArray());
}

// Follows a window's renderer through the signals of the thread that renders it: the renderer may
// be replaced only while the window synchronises, that is while the GUI thread waits, never while
// the GUI thread runs beside the render thread.
class RendererWatch
{
public:
    // The connections are direct, so each slot runs on the thread that emits the signal and sees
    // the renderer of that moment. Queued calls would run later on the GUI thread and miss when
    // the change happened. Slots run in the order of their connection, so a watch made before
    // other listeners looks before they act.
    explicit RendererWatch(QQuickWindow* window)
        : _window(window)
    {
        const auto outside = [this] { look(false); };
        QObject::connect(window, &QQuickWindow::beforeFrameBegin, window, outside, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [this] {
            // With a render loop that has a thread of its own this slot runs there, otherwise on
            // the GUI thread. The flag is set once and not cleared.
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                _onRenderThread = true;
            // A renderer that is new at this point was replaced between the last look and the
            // start of the synchronisation, so it counts as replaced outside.
            look(false);
        }, Qt::DirectConnection);
        // The only look that accepts a new renderer: whatever changed since beforeSynchronizing
        // changed while the GUI thread was held.
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [this] { look(true); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::beforeRendering, window, outside, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterRendering, window, outside, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterFrameEnd, window, outside, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++_frames; }, Qt::DirectConnection);
    }

    int replacedOutsideSync() const { return _replacedOutsideSync; }
    int frames() const { return _frames; }
    bool onRenderThread() const { return _onRenderThread; }

private:
    // `synchronised`: at the end of a synchronisation, where a new renderer is expected.
    void look(bool synchronised)
    {
        QSGRenderer* renderer = QQuickWindowPrivate::get(_window)->renderer;
        // The first look has nothing to compare with, so it only records. Afterwards, A at
        // beforeSynchronizing and B at afterSynchronizing is accepted, while C in place of B at
        // beforeRendering raises the count to 1.
        if (_seen && renderer != _last && !synchronised)
            ++_replacedOutsideSync;
        _seen = true;
        // The new renderer is taken over even when it was counted, so one replacement is counted
        // once and not again at each later signal.
        _last = renderer;
    }

    QQuickWindow* _window;
    QSGRenderer* _last = nullptr; // render thread only
    bool _seen = false;           // render thread only
    // The counters are written where the window renders and read by the test on the GUI thread, so
    // these three are atomic, unlike the two fields above, which stay with look().
    std::atomic<int> _replacedOutsideSync{0};
    std::atomic<int> _frames{0};
    std::atomic<bool> _onRenderThread{false};
};

// The visualisation switched again and again while the GUI thread keeps making and removing items
// and the window keeps drawing: every switch is applied, its scene graph rebuilt while the GUI
// thread waits for the render thread, and the window goes on drawing its animations afterwards.
TEST(QuickDebug, SwitchesWhileItemsComeAndGo)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The timer switches the model between 60 and 59 each millisecond, so delegates come and go
    // while their animations ask for new frames. All rectangles take their colour from win.tint,
    // so one property can later change them together.
    component.setData(R"(
        import QtQuick
        import QtQuick.Window
        Window {
            id: win
            width: 200; height: 200; visible: true
            property bool animate: true
            property color tint: "red"
            Repeater {
                id: repeater
                model: 60
                Rectangle {
                    x: (index * 13) % 190; y: (index * 7) % 190; width: 10; height: 10; color: win.tint
                    NumberAnimation on rotation { running: win.animate; from: 0; to: 360; duration: 300; loops: Animation.Infinite }
                }
            }
            Timer { objectName: "churn"; interval: 1; repeat: true; running: true; onTriggered: repeater.model = repeater.model === 60 ? 59 : 60 }
        })",
                      QUrl(QStringLiteral("file:///churn.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    RendererWatch watch(window.get()); // before the switch, so that it looks first at each signal
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ZkQuickDebug debug(window.get());
    const QList<ZkQuickDebugVisualizationMode::Value> modes = ZkQuickDebugVisualizationMode::allValues();
    for (int i = 1; i <= 120; ++i) {
        // Steps through the modes in a circle, so two passes in a row never ask for the same mode.
        // With five modes, i = 1 takes index 1 and i = 120 ends at index 0.
        const ZkQuickDebugVisualizationMode::Value mode = modes.at(i % modes.size());
        debug.setvisualizationMode(mode);
        // Waits until the window has taken the mode over. Without this, the next pass could
        // overwrite a mode before any frame applied it, and fewer switches would be tested than
        // the loop counts.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return ZkQuickWindowShim::visualizationMode(window.get()) == ZkQuickDebug::_visualizationModeToByteArray(mode);
        }, 3000)) << i;
        QTest::qWait(5);
    }
    EXPECT_EQ(watch.replacedOutsideSync(), 0) << "the renderer went while the GUI thread was running";
    // Other render loops may rightly draw on the GUI thread, so the flag is required only when the
    // environment asks for the threaded loop. Without a render thread the check above proves
    // little about threads.
    if (qgetenv("QSG_RENDER_LOOP") == "threaded")
        EXPECT_TRUE(watch.onRenderThread()) << "the window did not render on a thread of its own";
    const int frames = watch.frames();
    QTest::qWait(500);
    // A low bar on purpose of the check: at 60 Hz about 30 frames fit into the half second, so
    // more than 5 shows drawing without depending on a quick machine.
    EXPECT_GT(watch.frames(), frames + 5) << "the window stopped drawing its animations";
    // still, it draws the next change of an item
    window->findChild<QObject*>(QStringLiteral("churn"))->setProperty("running", false);
    window->setProperty("animate", false);
    // Frames already asked for by the animations and the timer get time to run out. Counted too
    // early, a late one of them would pass for the drawing of the new colour.
    QTest::qWait(300);
    const int still = watch.frames();
    window->setProperty("tint", QColor(Qt::blue));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.frames() > still; }, 2000)) << "a change of an item was not drawn";
}

TEST(QuickDebug, AttachedToSomethingElseWarnsAndStaysInert)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport ZkQuick\nItem { ZkQuickDebug.visualizationMode: ZkQuickDebugVisualizationMode.Batches }",
                      QUrl(QStringLiteral("file:///inert.qml")));
    // Has to exist before create(), since the warning is given while the component is being built.
    ZkLogCapture log;
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_EQ(log.count("warning: ZkQuickInspector must be attached to a Window"), 1);
    // The false argument asks only for an attached object that already exists, so a null result
    // would mean the QML binding had made none.
    auto* debug = qobject_cast<ZkQuickDebug*>(qmlAttachedPropertiesObject<ZkQuickDebug>(item.get(), false));
    ASSERT_TRUE(debug);
    // The value is kept and readable even though there is no window to apply it to.
    EXPECT_EQ(debug->visualizationMode(), ZkQuickDebugVisualizationMode::Batches);
}
