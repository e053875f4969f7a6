// The editor's windows on a real X server: loading, status and errors, the two resize modes,
// Qt.quit() from their QML, closing, and the engine extensions of every new window.
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtQuick/private/qquickevents_p_p.h>

#include "ZkQuickTestSupport.h"
#include "ui/misc/arbeloapplicationwindow.h"
#include "ui/misc/arbeloquickview.h"
#include "ui/misc/iconfontprovider.h"
#include "ui_window_test_support.h"

namespace {

class CountingWindow : public ArbeloApplicationWindow
{
public:
    using ArbeloApplicationWindow::ArbeloApplicationWindow;
    using ArbeloApplicationWindow::_onHotReloadReloaded;
    int loads = 0;

protected:
    void _onSourceLoaded() override { ++loads; }
};

const QByteArray QUIT_BUTTON = R"(import QtQuick
Rectangle {
    width: 200; height: 120; color: "#336699"
    property int clicks: 0
    MouseArea { anchors.fill: parent; onClicked: { parent.clicks++; Qt.quit() } }
})";

void clickCentre(QQuickWindow* window)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, window->height() / 2));
}

} // namespace

TEST(DynamicApplicationWindow, StatusErrorsAndSources)
{
    UiTest::QmlFiles files;
    const QUrl good = files.write("Good.qml", "import QtQuick\nItem { width: 123.5; height: 80.4 }\n");
    const QUrl broken = files.write("Broken.qml", "import QtQuick\nItem { width: }\n");
    const QUrl notItem = files.write("NotItem.qml", "import QtQml\nQtObject {}\n");
    const QUrl window = files.write("Win.qml", "import QtQuick\nWindow {}\n");
    const QUrl sizeless = files.write("Sizeless.qml", "import QtQuick\nItem {}\n");

    DynamicApplicationWindow win(nullptr);
    QSignalSpy status(&win, &DynamicApplicationWindow::statusChanged);
    QSignalSpy source(&win, &DynamicApplicationWindow::sourceChanged);
    EXPECT_EQ(win.status(), QQuickView::Null);

    const struct
    {
        QUrl url;
        QQuickView::Status status;
        const char* warning; // piece of the logged warning, or null
        const char* lastError;
        QSize size; // window size after the load (resize mode SizeViewToRootObject)
    } cases[] = {
        {good, QQuickView::Ready, nullptr, nullptr, {124, 80}},
        {good, QQuickView::Ready, nullptr, nullptr, {124, 80}}, // the same source loads again
        {broken, QQuickView::Error, "Broken.qml", "Expected token", {124, 80}},
        {notItem, QQuickView::Error, "only supports loading of root objects that derive from QQuickItem",
         "DynamicApplicationWindow: invalid root object.", {124, 80}},
        {window, QQuickView::Error, "does not support using a window as a root item", "invalid root object", {124, 80}},
        {sizeless, QQuickView::Ready, nullptr, nullptr, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.fileName().toStdString());
        status.clear();
        source.clear();
        ZkLogCapture log;
        win.setSource(c.url);
        EXPECT_EQ(source.size(), 1);
        ASSERT_EQ(status.size(), 1);
        EXPECT_EQ(status.first().first().value<QQuickView::Status>(), c.status);
        EXPECT_EQ(win.status(), c.status);
        if (c.warning)
            EXPECT_GE(log.count(c.warning), 1);
        else
            EXPECT_EQ(log.entries().size(), 0);
        if (c.lastError) {
            ASSERT_FALSE(win.errors().isEmpty());
            EXPECT_TRUE(win.errors().last().toString().contains(c.lastError)) << win.errors().last().toString().toStdString();
            EXPECT_EQ(win.rootObject(), nullptr);
        } else {
            EXPECT_TRUE(win.errors().isEmpty());
            ASSERT_NE(win.rootObject(), nullptr);
            EXPECT_EQ(win.rootObject()->parentItem(), win.QQuickApplicationWindow::contentItem());
            EXPECT_EQ(win.initialSize(), c.size);
        }
        EXPECT_EQ(win.size(), c.size);
    }
    // An empty source clears everything, without a status signal.
    status.clear();
    QPointer<QQuickItem> root = win.rootObject();
    win.setSource(QUrl());
    EXPECT_EQ(status.size(), 0);
    EXPECT_EQ(win.status(), QQuickView::Null);
    EXPECT_TRUE(root.isNull());

    // Initial properties apply to every later load.
    win.setInitialProperties({{"width", 40}, {"height", 30}});
    win.setSource(good);
    win.setSource(good);
    EXPECT_EQ(win.rootObject()->width(), 40);
    EXPECT_EQ(win.size(), QSize(40, 30));
}

TEST(DynamicApplicationWindow, ResizeModes)
{
    UiTest::QmlFiles files;
    const QUrl url = files.write("Root.qml", "import QtQuick\nRectangle { width: 300; height: 200; color: \"#80c040\" }\n");
    DynamicApplicationWindow win(nullptr);
    QSignalSpy modeChanged(&win, &DynamicApplicationWindow::resizeModeChanged);
    win.setResizeMode(QQuickView::SizeViewToRootObject);
    EXPECT_EQ(modeChanged.size(), 0);
    win.setSource(url);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_EQ(win.size(), QSize(300, 200));

    // Width then height in one script run: one resize, once the event loop turns.
    QQuickItem* root = win.rootObject();
    root->setWidth(250.4);
    root->setHeight(150.5);
    EXPECT_EQ(win.size(), QSize(300, 200));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return win.size() == QSize(250, 151); }));

    // The root item follows the window.
    win.setResizeMode(QQuickView::SizeRootObjectToView);
    EXPECT_EQ(modeChanged.size(), 1);
    win.resize(320, 240);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return root->width() == 320 && root->height() == 240; }));
    root->setWidth(10); // no longer followed by the window
    QCoreApplication::processEvents();
    EXPECT_EQ(win.width(), 320);

    const QImage shot = win.grabWindow();
    UiTest::saveScreenshot(shot, "ui_dynamic_window");
    EXPECT_EQ(shot.pixelColor(5, 100), QColor("#80c040"));
    EXPECT_NE(shot.pixelColor(300, 100), QColor("#80c040"));
}

// A window without a size yet takes its root item's size when the item comes, also when the item
// follows the window, and keeps it until it is shown (the root item is not shrunk meanwhile).
TEST(DynamicApplicationWindow, ARootItemFollowingANewWindowKeepsItsSize)
{
    UiTest::QmlFiles files;
    const QUrl url = files.write("Root.qml", "import QtQuick\nRectangle { width: 300; height: 200; color: \"#80c040\" }\n");
    DynamicApplicationWindow win(nullptr);
    win.setResizeMode(QQuickView::SizeRootObjectToView);
    win.setSource(url);
    ASSERT_TRUE(win.rootObject());
    EXPECT_EQ(win.size(), QSize(300, 200));
    EXPECT_EQ(win.rootObject()->size(), QSizeF(300, 200));
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_EQ(win.rootObject()->size(), QSizeF(300, 200));
    win.resize(320, 240);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return win.rootObject()->size() == QSizeF(320, 240); }));
}

TEST(ArbeloApplicationWindow, QuitClosesOnlyThatWindow)
{
    UiTest::QmlFiles files;
    const QUrl url = files.write("Quit.qml", QUIT_BUTTON);
    QPointer<CountingWindow> first = new CountingWindow(nullptr);
    QPointer<CountingWindow> second = new CountingWindow(nullptr);
    for (CountingWindow* win : {first.data(), second.data()}) {
        win->loadSource(url);
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        EXPECT_EQ(win->loads, 1);
        // Every window's engine has the engine extensions of the modules and the toolkit.
        EXPECT_NE(dynamic_cast<IconFontProvider*>(win->engine()->imageProvider("ombtoolsfont")), nullptr);
        EXPECT_NE(dynamic_cast<IconFontProvider*>(win->engine()->imageProvider("ombarbelofont")), nullptr);
        EXPECT_NE(win->engine()->imageProvider("zksvg"), nullptr);
        EXPECT_EQ(win->engine()->parent(), win);
    }
    QPointer<QQmlEngine> engine = first->engine();
    QSignalSpy appQuit(qApp, &QCoreApplication::aboutToQuit);
    clickCentre(first);
    EXPECT_EQ(first->rootObject()->property("clicks").toInt(), 1);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return first.isNull(); }));
    EXPECT_TRUE(engine.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->qtQuitOrExitRequested());
    EXPECT_EQ(appQuit.size(), 0);

    // A reload clears the component cache and loads the same source again.
    second->_onHotReloadReloaded();
    EXPECT_EQ(second->loads, 2);
    EXPECT_EQ(second->status(), QQuickView::Ready);
    delete second;
}

TEST(ArbeloApplicationWindow, ClosingHandlerMayRefuse)
{
    UiTest::QmlFiles files;
    QPointer<CountingWindow> win = new CountingWindow(nullptr);
    win->loadSource(files.write("Item.qml", "import QtQuick\nItem { width: 100; height: 100 }\n"));
    bool allow = false;
    QObject::connect(win.data(), &QQuickWindow::closing, [&](QQuickCloseEvent* close) { close->setAccepted(allow); });
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    win->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_FALSE(win.isNull());
    allow = true;
    win->close();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return win.isNull(); }));

    // A failed load does not count as loaded.
    CountingWindow failing(nullptr);
    ZkLogCapture log;
    failing.loadSource(files.write("Bad.qml", "import QtQuick\nNoSuchType {}\n"));
    EXPECT_EQ(failing.status(), QQuickView::Error);
    EXPECT_EQ(failing.loads, 0);
}

TEST(ArbeloQuickView, QuitClosesTheViewAndItsEngineHasTheExtensions)
{
    UiTest::QmlFiles files;
    const QUrl url = files.write("Quit.qml", QUIT_BUTTON);
    QPointer<ArbeloQuickView> view = new ArbeloQuickView(nullptr);
    EXPECT_NE(dynamic_cast<IconFontProvider*>(view->engine()->imageProvider("ombtoolsfont")), nullptr);
    view->loadSource(url);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ZkLogCapture log;
    clickCentre(view);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return view.isNull(); }));
    EXPECT_EQ(log.count("arbelo view destroyed"), 1);
}
