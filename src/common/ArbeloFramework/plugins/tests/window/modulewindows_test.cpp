// Extensions' windows on a real X server: a QML extension whose root item drives its window and
// may refuse a close, quit from its content, several windows with primary and secondary ones, and
// a widget extension; all driven by mouse clicks.
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

#include "ZkQuickTestSupport.h"
#include "arbeloframework_test_support.h"
#include "plugins/arbelomodule.h"
#include "plugins/arbelomoduleplugin.h"
#include "plugins/arbelomodulewindows.h"
#include "window/ui_window_test_support.h"

namespace {

// What every controller saw, kept beyond the controllers' lives.
struct Seen
{
    QStringList events;
};
Seen seen;

class NotesModule : public ArbeloModule
{
    Q_OBJECT
    Q_PROPERTY(QString lastArgument READ lastArgument NOTIFY lastArgumentChanged)

public:
    QString lastArgument() const { return _lastArgument; }
    void onOpened(QObject*, const QVariantList& customArguments) override
    {
        _lastArgument = customArguments.value(0).toString();
        seen.events << QStringLiteral("opened ") + _lastArgument;
        Q_EMIT lastArgumentChanged();
    }
    void onApplicationAboutToQuit() override { seen.events << QStringLiteral("quit ") + _lastArgument; }
    void onSystemSleep() override { seen.events << QStringLiteral("sleep ") + _lastArgument; }

Q_SIGNALS:
    void lastArgumentChanged();

private:
    QString _lastArgument;
};

const QByteArray NOTES_QML = R"(import QtQuick
import RuvideviArbelo 1.0
ArbeloModuleItem {
    id: root
    windowTitle: "Notes " + (arbeloModule ? arbeloModule.lastArgument : "")
    windowColor: "#2e7d32"
    windowWidth: 400; windowHeight: 300
    windowMinimumWidth: 200; windowMinimumHeight: 150
    property bool refuseClose: false
    property int closings: 0
    header: Rectangle { height: 40; color: "#c62828" }
    footer: Rectangle { height: 20; color: "#00838f" }
    // The bottom of the content, just above the footer.
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 12; color: "#ff6f00" }
    onClosing: (close) => { closings++; if (refuseClose) close.accepted = false }
    Rectangle { x: 10; y: 10; width: 80; height: 40; color: "#1565c0"
                MouseArea { anchors.fill: parent; onClicked: root.quit() } }
    Rectangle { x: 110; y: 10; width: 80; height: 40; color: "#f9a825"
                MouseArea { anchors.fill: parent; onClicked: Qt.quit() } }
    Rectangle { x: 210; y: 10; width: 80; height: 40; color: "#6a1b9a"
                MouseArea { anchors.fill: parent; onClicked: root.windowWidth = 500 } }
})";

class NotesPlugin : public ArbeloModulePlugin
{
public:
    explicit NotesPlugin(const QUrl& url, bool multiple = false)
    {
        setname(QStringLiteral("Notes"));
        setqmlItemUrl(url);
        setallowsMultipleInstances(multiple);
        setdistinguishesBetweenPrimaryAndSecondaryInstances(multiple);
    }
    QString uuid() const override { return QStringLiteral("notes"); }
    ArbeloModule* createArbeloModule() override { return withController ? new NotesModule : nullptr; }
    bool overrideSizeOfSecondaryWindows() const override { return true; }
    QSize secondaryWindowOverriddenSize() const override { return secondarySize; }

    bool withController = true;
    QSize secondarySize = QSize(-1, -1);
};

ArbeloModuleQuickWindow* quickWindow(AbstractArbeloModulePlugin& plugin, int index)
{
    auto* instance = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin.instances().value(index));
    return instance ? instance->window() : nullptr;
}

void click(QWindow* window, QPoint at)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

QImage grab(QQuickWindow* window)
{
    QTest::qWait(50);
    return window->grabWindow();
}

} // namespace

TEST(ModuleWindows, QmlWindowFollowsItsItemAndItsContentMayRefuseTheClose)
{
    UiTest::registeredEngine();
    UiTest::QmlFiles files;
    NotesPlugin plugin(files.write("Notes.qml", NOTES_QML));
    seen.events.clear();

    plugin.open({QStringLiteral("first")});
    ASSERT_EQ(plugin.instances().size(), 1);
    QPointer<ArbeloModuleQuickWindow> window = quickWindow(plugin, 0);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(plugin.instances().first()->isPrimary());
    EXPECT_EQ(window->title(), QStringLiteral("Notes first"));
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_EQ(window->minimumSize(), QSize(200, 150));
    auto* item = qobject_cast<ArbeloModuleItem*>(window->rootObject());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->arbeloModule(), window->arbeloModule());
    // Activated (the window manager's or the user's doing: the window is only shown), its item
    // follows the window's activation.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(item->windowActive());
    {
        QSignalSpy activeChanges(item, &ArbeloModuleItem::windowActiveChanged);
        QQuickWindow other;
        other.setGeometry(window->geometry().translated(window->width() + 10, 0));
        other.show();
        other.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_FALSE(item->windowActive());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_TRUE(item->windowActive());
        EXPECT_GE(activeChanges.size(), 2);
    }

    // Header above the content, the content's colour, its buttons.
    const QImage image = grab(window);
    UiTest::saveScreenshot(image, QStringLiteral("module-window-notes"));
    EXPECT_EQ(image.pixelColor(200, 20), QColor("#c62828"));
    EXPECT_EQ(image.pixelColor(300, 200), QColor("#2e7d32"));
    EXPECT_EQ(image.pixelColor(50, 40 + 30), QColor("#1565c0"));
    // The content fills the area between header and footer: its bottom edge shows above the footer.
    EXPECT_EQ(item->size(), QSizeF(400, 300 - 40 - 20));
    EXPECT_EQ(image.pixelColor(200, 300 - 20 - 6), QColor("#ff6f00"));
    EXPECT_EQ(image.pixelColor(200, 300 - 10), QColor("#00838f"));

    // A second opening of the single-instance extension goes to the same window.
    plugin.open({QStringLiteral("second")});
    EXPECT_EQ(plugin.instances().size(), 1);
    EXPECT_EQ(quickWindow(plugin, 0), window.data());
    EXPECT_EQ(window->title(), QStringLiteral("Notes second"));

    // The item's width drives the window; the window's size is not written back.
    click(window, QPoint(250, 40 + 30));
    EXPECT_EQ(item->windowWidth(), 500);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return window->width() == 500; }));
    window->resize(600, 300);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return window->width() == 600; }));
    EXPECT_EQ(item->windowWidth(), 500);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return item->size() == QSizeF(600, 300 - 40 - 20); }))
        << item->width() << "x" << item->height();
    // Without its header the content takes the header's place, the window keeping its size.
    QQuickItem* header = item->header();
    item->setheader(nullptr);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return item->height() == 300 - 20; }));
    EXPECT_EQ(grab(window).pixelColor(300, 300 - 20 - 6), QColor("#ff6f00"));
    item->setheader(header);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return item->height() == 300 - 40 - 20; }));

    // The content refuses the close; then its quit() closes without asking.
    item->setProperty("refuseClose", true);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(item->property("closings").toInt(), 1);
    EXPECT_EQ(plugin.instances().size(), 1);
    QPointer<AbstractArbeloModuleViewInstance> instance = plugin.instances().first();
    click(window, QPoint(50, 40 + 30));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(plugin.instances().isEmpty());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance.isNull(); }));

    // A new opening makes a new window; Qt.quit() in it closes only that window.
    QSignalSpy appQuit(qApp, &QCoreApplication::aboutToQuit);
    plugin.open({QStringLiteral("third")});
    window = quickWindow(plugin, 0);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    item = qobject_cast<ArbeloModuleItem*>(window->rootObject());
    click(window, QPoint(150, 40 + 30));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(plugin.instances().isEmpty());
    EXPECT_EQ(appQuit.size(), 0);

    // A minimised window comes back on the next opening; quitting tells the controller and
    // deletes the window.
    plugin.open({QStringLiteral("fourth")});
    window = quickWindow(plugin, 0);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->showMinimized();
    plugin.open({QStringLiteral("fifth")});
    EXPECT_NE(window->visibility(), QWindow::Minimized);
    plugin.onSystemSleep();
    plugin.onApplicationAboutToQuit();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(plugin.instances().isEmpty());
    EXPECT_EQ(seen.events, QStringList({"opened first", "opened second", "opened third", "opened fourth",
                                        "opened fifth", "sleep fifth", "quit fifth"}));
}

TEST(ModuleWindows, RootItemDefaultsAndRootsThatAreNoModuleItem)
{
    UiTest::registeredEngine();
    UiTest::QmlFiles files;
    const QUrl plain = files.write("Plain.qml", "import QtQuick\nimport RuvideviArbelo 1.0\nArbeloModuleItem {}\n");
    const QUrl other = files.write("Other.qml", "import QtQuick\nRectangle { color: \"#123456\" }\n");
    NotesPlugin plugin(plain);
    plugin.withController = false;
    plugin.open({QStringLiteral("ignored")});
    QPointer<ArbeloModuleQuickWindow> window = quickWindow(plugin, 0);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    auto* item = qobject_cast<ArbeloModuleItem*>(window->rootObject());
    ASSERT_TRUE(item);
    EXPECT_EQ(window->size(), QSize(320, 240));
    EXPECT_EQ(window->title(), QString());
    EXPECT_EQ(window->minimumSize(), QSize(0, 0));
    EXPECT_EQ(window->maximumSize(), QSize(16777215, 16777215));
    EXPECT_EQ(grab(window).pixelColor(160, 120), QColor(Qt::white));
    EXPECT_EQ(item->arbeloModule(), nullptr);
    plugin.clear();
    EXPECT_TRUE(window.isNull());

    ArbeloModuleItem loose;
    EXPECT_FALSE(loose.windowActive());

    NotesPlugin foreign(other);
    ZkLogCapture log;
    foreign.open();
    EXPECT_EQ(log.count({"the root item of", "is not an ArbeloModuleItem"}), 1);
    ASSERT_EQ(foreign.instances().size(), 1);
    window = quickWindow(foreign, 0);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    EXPECT_NE(window->arbeloModule(), nullptr);
    window->close();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return foreign.instances().isEmpty(); }));
}

TEST(ModuleWindows, PrimaryAndSecondaryWindows)
{
    UiTest::registeredEngine();
    UiTest::QmlFiles files;
    NotesPlugin plugin(files.write("Notes.qml", NOTES_QML), true);

    // With priority and none open: a primary one; with priority again: the same one.
    plugin.open({QStringLiteral("a")}, true);
    plugin.open({QStringLiteral("b")}, true);
    ASSERT_EQ(plugin.instances().size(), 1);
    ArbeloModuleQuickWindow* primary = quickWindow(plugin, 0);
    ASSERT_TRUE(primary && QTest::qWaitForWindowExposed(primary));
    EXPECT_EQ(primary->title(), QStringLiteral("Notes b"));
    primary->setPosition(100, 80);
    primary->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(primary));

    // Without priority: a secondary window beside the active one, at the overridden size when
    // that size is valid.
    const struct
    {
        QSize overridden;
        QSize expected;
    } cases[] = {{QSize(-1, -1), QSize(400, 300)}, {QSize(-1, 200), QSize(400, 300)}, {QSize(450, 260), QSize(450, 260)}};
    for (const auto& c : cases) {
        plugin.secondarySize = c.overridden;
        const qsizetype before = plugin.instances().size();
        plugin.open({QStringLiteral("s")});
        ASSERT_EQ(plugin.instances().size(), before + 1);
        AbstractArbeloModuleViewInstance* secondary = plugin.instances().last();
        EXPECT_FALSE(secondary->isPrimary());
        EXPECT_EQ(secondary->position(), primary->geometry().topLeft() + QPoint(20, 20));
        EXPECT_EQ(secondary->size(), c.expected);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow(plugin, int(before))));
        primary->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(primary));
    }
    // Clearing deletes the windows at once; none reports itself destroyed.
    QList<QPointer<ArbeloModuleQuickWindow>> windows;
    QList<QSignalSpy*> spies;
    for (int i = 0; i < plugin.instances().size(); ++i) {
        windows << quickWindow(plugin, i);
        spies << new QSignalSpy(plugin.instances().at(i), &AbstractArbeloModuleViewInstance::viewDestroyed);
    }
    plugin.onApplicationAboutToQuit();
    for (const auto& window : windows)
        EXPECT_TRUE(window.isNull());
    for (QSignalSpy* spy : spies)
        EXPECT_EQ(spy->size(), 0);
    qDeleteAll(spies);
}

// A new window is shown where and as large as its QML, or the offset beside the active window,
// puts it, even partly off the screen: a window larger than the screen, and a secondary one that
// its offset from a primary near the screen's corner puts partly outside. The primary is not
// moved for it.
TEST(ModuleWindows, NewWindowsAreShownWhereTheyArePut)
{
    UiTest::registeredEngine();
    UiTest::QmlFiles files;
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect free = screen->availableGeometry();
    // The editor's main window, over the whole free area.
    QQuickWindow cover;
    cover.setColor(QColor(QStringLiteral("#c62828")));
    cover.setGeometry(free);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));

    const struct
    {
        const char* name;
        QByteArray size;
        bool secondary;
        QSize expected;
    } cases[] = {{"larger than the screen", "windowWidth: 3000; windowHeight: 2000", false, QSize(3000, 2000)},
                 {"secondary beyond the corner", "windowWidth: 400; windowHeight: 300", true, QSize(400, 300)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesPlugin plugin(files.write(QStringLiteral("Big%1.qml").arg(int(c.secondary)),
                                       "import QtQuick\nimport RuvideviArbelo 1.0\nArbeloModuleItem { windowColor: \"#2e7d32\"; "
                                           + c.size + " }\n"),
                           c.secondary);
        plugin.open({QStringLiteral("a")}, true);
        ArbeloModuleQuickWindow* window = quickWindow(plugin, 0);
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        QPoint expectedPosition = window->position();
        if (c.secondary) {
            // The primary moved near the corner and active: the secondary comes 20 pixels further.
            const QPoint corner(free.right() - 410, free.bottom() - 300);
            window->setPosition(corner);
            window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            plugin.open({QStringLiteral("b")});
            ASSERT_EQ(plugin.instances().size(), 2);
            EXPECT_EQ(window->position(), corner);
            window = quickWindow(plugin, 1);
            ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
            expectedPosition = corner + QPoint(20, 20);
        }
        EXPECT_EQ(window->size(), c.expected);
        EXPECT_EQ(window->position(), expectedPosition);
        EXPECT_FALSE(free.contains(window->geometry()));
        QTest::qWait(100);
        const QImage shot = screen->grabWindow(0).toImage();
        UiTest::saveScreenshot(shot, QStringLiteral("module-window-shown-%1").arg(int(c.secondary)));
        plugin.clear();
    }
}

namespace {

class WidgetWindow : public ArbeloModuleQWidgetWindow
{
public:
    WidgetWindow()
    {
        button = new QPushButton(QStringLiteral("Close"), this);
        setCentralWidget(button);
        resize(300, 200);
        QObject::connect(button, &QPushButton::clicked, this, &QWidget::close);
        QObject::connect(this, &ArbeloModuleQWidgetWindow::closing, [this](QCloseEvent* event) {
            if (refuse)
                event->ignore();
        });
    }
    void onOpened(QObject*, const QVariantList& customArguments) override
    {
        setWindowTitle(customArguments.value(0).toString());
    }
    QPushButton* button = nullptr;
    bool refuse = false;
};

class WidgetPlugin : public ArbeloModuleQWidgetPlugin
{
public:
    WidgetPlugin() { setallowsMultipleInstances(true); }
    QString uuid() const override { return QStringLiteral("widgets"); }
    ArbeloModuleQWidgetWindow* createWindow(bool) override { return failing ? nullptr : new WidgetWindow; }
    bool failing = false;
};

} // namespace

TEST(ModuleWindows, WidgetWindows)
{
    WidgetPlugin plugin;
    plugin.open({QStringLiteral("one")});
    plugin.open({QStringLiteral("two")});
    ASSERT_EQ(plugin.instances().size(), 2);
    QList<QPointer<WidgetWindow>> windows;
    for (AbstractArbeloModuleViewInstance* instance : plugin.instances()) {
        EXPECT_TRUE(instance->isPrimary());
        windows << static_cast<WidgetWindow*>(qobject_cast<ArbeloModuleQWidgetViewInstance*>(instance)->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.last()));
    }
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("one"));
    EXPECT_EQ(windows[1]->windowTitle(), QStringLiteral("two"));
    UiTest::saveScreenshot(windows[0]->grab().toImage(), QStringLiteral("module-window-widget"));

    // A refused close keeps the window; an accepted one deletes it and its instance.
    windows[0]->refuse = true;
    QTest::mouseClick(windows[0]->button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(windows[0].isNull());
    EXPECT_EQ(plugin.instances().size(), 2);
    windows[0]->refuse = false;
    QTest::mouseClick(windows[0]->button, Qt::LeftButton);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return windows[0].isNull(); }));
    EXPECT_EQ(plugin.instances().size(), 1);

    // No window: no instance, a critical message.
    plugin.failing = true;
    ZkLogCapture log;
    plugin.open();
    EXPECT_EQ(log.count({"failed to create a new view instance of our module"}), 1);
    EXPECT_EQ(plugin.instances().size(), 1);
    plugin.clear();
    EXPECT_TRUE(windows[1].isNull());
}

#include "modulewindows_test.moc"
