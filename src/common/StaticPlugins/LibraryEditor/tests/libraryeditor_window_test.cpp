// The library window on a real X server with two test library views (a QML one and a widget
// one): choosing a view in the list, resizing the left panel with its handle, opening objects,
// spreading the QML view, secondary windows, Escape closing the window, all driven by mouse and
// keyboard and looked at in screenshots.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <QtPlugin>
#include <functional>

#include "LibraryEditor/libraryeditor_plugin.h"
#include "LibraryEditor/libraryeditorwindow.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "testlibraryplugins.h"
#include "window/ui_window_test_support.h"

Q_IMPORT_PLUGIN(TestClassesLibrary)
Q_IMPORT_PLUGIN(TestWidgetsLibrary)

namespace {

const QByteArray LEFT_QML = R"(import QtQuick
Rectangle { property var libraryEditor: null; color: "#00897B"
    Text { anchors.centerIn: parent; text: "classes"; color: "white" } })";
const QByteArray CENTER_QML = R"(import QtQuick
Rectangle { property var libraryEditor: null; color: "#6A1B9A" })";

bool waitFor(const std::function<bool()>& condition, int timeout = 10000)
{
    return QTest::qWaitFor(condition, timeout);
}

// What the person sees of the window (the QML view is a native child window of its own).
QImage screenshot(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    UiTest::saveScreenshot(image, name);
    return image;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

int left(QWidget* widget, QWidget* window)
{
    return widget->mapTo(window, QPoint(0, 0)).x();
}

QQuickItem* qmlChild(LibraryEditorWindow* window, const char* name)
{
    QQuickItem* root = window->qmlView() ? window->qmlView()->rootObject() : nullptr;
    return root ? root->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

// A window a test made and that closing did not delete.
struct DeletedIfLeftOpen {
    QPointer<LibraryEditorWindow>& window;
    ~DeletedIfLeftOpen() { delete window.data(); }
};

} // namespace

class LibraryEditorWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        UiTest::registeredEngine();
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
        static UiTest::QmlFiles files;
        for (BaseArbeloLibraryPlugin* plugin : PluginManager::instance()->libraryPluginList()) {
            if (auto* qml = qobject_cast<ArbeloLibraryQMLPlugin*>(plugin)) {
                qml->setleftSideItemUrl(files.write("Left.qml", LEFT_QML));
                qml->setcenterItemUrl(files.write("Center.qml", CENTER_QML));
            }
        }
    }
    void SetUp() override { libraryTestEvents.clear(); }

    static BaseArbeloLibraryPlugin* library(const char* uuid)
    {
        return PluginManager::instance()->getLibraryPlugin(QString::fromLatin1(uuid));
    }
};

TEST_F(LibraryEditorWindowTest, PrimaryWindowChoosesItsViewInTheListAndResizesItsLeftPanel)
{
    ASSERT_EQ(PluginManager::instance()->libraryPluginList().size(), 2);
    auto* window = new LibraryEditorWindow(true);
    QPointer<LibraryEditorWindow> guard(window);
    DeletedIfLeftOpen cleanup{guard};
    LibraryEditor* editor = window->libraryEditor();
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->minimumWidth(), 1000);
    EXPECT_EQ(editor->currentPlugin(), library("test-classes"));
    EXPECT_EQ(libraryTestEvents, QStringList({"classes controller", "classes open nothing"}));
    ASSERT_TRUE(editor->currentController());
    EXPECT_EQ(editor->currentController()->windowWidth(), 1000);
    EXPECT_EQ(editor->currentController()->leftPanelWidth(), 290);

    // The QML view: the left panel with its title and list, the view's left item and its centre.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* loader = qmlChild(window, "centerLoader");
        return loader && loader->property("status").toInt() == 1 /* Ready */;
    }));
    // The loading screen fades out over the view and takes the clicks while shown: the screen is
    // looked at until the view shows through (a fixed pause was too short on a busy machine).
    QImage image;
    waitFor([&] {
        QQuickItem* loadingScreen = qmlChild(window, "loadingScreen");
        image = screenshot(window, "library-window-qml-view");
        return loadingScreen && !loadingScreen->isVisible() && near(image.pixelColor(600, 400), QColor("#6A1B9A"))
            && near(image.pixelColor(60, 400), QColor("#00897B"));
    });
    EXPECT_TRUE(near(image.pixelColor(600, 400), QColor("#6A1B9A"))) << image.pixelColor(600, 400).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(60, 400), QColor("#00897B"))) << image.pixelColor(60, 400).name().toStdString();
    EXPECT_FALSE(window->centerWidget());

    // The list: a click opens it, the keyboard picks the widget view.
    QQuickItem* combo = qmlChild(window, "pluginsComboBox");
    ASSERT_TRUE(combo);
    const QPoint comboCentre = combo->mapToScene(QPointF(combo->width() / 2, combo->height() / 2)).toPoint();
    QTest::mouseClick(window->qmlView(), Qt::LeftButton, Qt::NoModifier, comboCentre);
    // The keys go to the list once its popup is open (slower than a fixed pause on a busy machine).
    ASSERT_TRUE(waitFor([&] {
        const auto* popup = combo->property("popup").value<QObject*>();
        return popup && popup->property("opened").toBool();
    }));
    screenshot(window, "library-window-list-open");
    QTest::keyClick(window->qmlView(), Qt::Key_Down);
    QTest::keyClick(window->qmlView(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return editor->currentPlugin() == library("test-widgets"); }));
    EXPECT_EQ(libraryTestEvents.mid(2), QStringList({"classes close", "classes clear", "classes deleted",
                                                     "widgets controller", "widgets open nothing"}));
    ASSERT_TRUE(window->centerWidget());
    EXPECT_EQ(window->leftPanel()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    ASSERT_TRUE(waitFor([&] { return window->centerWidget()->isVisible() && left(window->centerWidget(), window) == 290; }));
    ASSERT_TRUE(waitFor([&] { return !combo->property("popup").value<QObject*>()->property("visible").toBool(); }));
    image = screenshot(window, "library-window-widget-view");
    EXPECT_TRUE(near(image.pixelColor(600, 400), QColor(0xE6, 0x51, 0x00))) << image.pixelColor(600, 400).name().toStdString();
    EXPECT_EQ(window->qmlContainer()->width(), 290);

    // The handle: the centre keeps its 710 pixels, so a wider panel widens the window; dragging
    // left stops the panel at 290.
    QTest::mousePress(window->qmlView(), Qt::LeftButton, Qt::NoModifier, QPoint(289, 300));
    QTest::mouseMove(window->qmlView(), QPoint(339, 300));
    QTest::mouseMove(window->qmlView(), QPoint(389, 300));
    QTest::mouseRelease(window->qmlView(), Qt::LeftButton, Qt::NoModifier, QPoint(389, 300));
    ASSERT_TRUE(waitFor([&] { return editor->leftPanelWidth() == 390 && window->width() == 1100; }))
        << editor->leftPanelWidth() << " " << window->width();
    EXPECT_EQ(editor->currentController()->leftPanelWidth(), 390);
    ASSERT_TRUE(waitFor([&] { return window->qmlContainer()->width() == 390 && left(window->centerWidget(), window) == 390; }));
    QTest::mousePress(window->qmlView(), Qt::LeftButton, Qt::NoModifier, QPoint(389, 300));
    QTest::mouseMove(window->qmlView(), QPoint(200, 300));
    QTest::mouseMove(window->qmlView(), QPoint(100, 300));
    QTest::mouseRelease(window->qmlView(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    ASSERT_TRUE(waitFor([&] { return editor->leftPanelWidth() == 290; })) << editor->leftPanelWidth();
    EXPECT_EQ(window->width(), 1100);

    window->close();
    ASSERT_TRUE(waitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(libraryTestEvents.mid(7), QStringList({"widgets close", "widgets clear", "widgets deleted"}));
}

TEST_F(LibraryEditorWindowTest, OpeningObjectsSpreadingTheQmlViewAndAControllerGoneFromOutside)
{
    auto window = std::make_unique<LibraryEditorWindow>(true);
    LibraryEditor* editor = window->libraryEditor();
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QObject classA, classB, widget, other;
    classA.setObjectName("classA");
    classB.setObjectName("classB");
    widget.setObjectName("widgetX");
    other.setObjectName("other");

    // Both classes in the same view and controller; its open runs each time.
    BaseArbeloLibraryController* controller = editor->currentController();
    window->onOpened(&classA, {});
    window->onOpened(&classB, {});
    window->onOpened(&other, {});
    EXPECT_EQ(editor->currentController(), controller);
    EXPECT_EQ(libraryTestEvents, QStringList({"classes controller", "classes open nothing", "classes open classA",
                                              "classes open classB"}));
    EXPECT_EQ(window->windowTitle(), "Library - classB");
    // An object of the other view switches to it, opened on the object only.
    window->onOpened(&widget, {});
    EXPECT_EQ(editor->currentPlugin(), library("test-widgets"));
    ASSERT_TRUE(waitFor([&] { return window->qmlContainer()->width() == 290; }));
    EXPECT_EQ(libraryTestEvents.mid(4), QStringList({"classes close", "classes clear", "classes deleted",
                                                     "widgets controller", "widgets open widgetX"}));

    // Spreading: only the last requester (or anyone when none asked) shrinks the view again.
    QObject first, second;
    editor->expandQmlView(&first);
    EXPECT_EQ(window->qmlContainer()->geometry(), QRect(0, 0, 1000, 700));
    editor->resetQmlView(&second);
    EXPECT_EQ(window->qmlContainer()->width(), 1000);
    editor->resetQmlView(&first);
    EXPECT_EQ(window->qmlContainer()->width(), 290);

    // A controller deleted from outside is only forgotten.
    delete editor->currentController();
    EXPECT_FALSE(editor->currentController());
    libraryTestEvents.clear();
    editor->selectPlugin(library("test-classes"));
    EXPECT_EQ(libraryTestEvents, QStringList({"classes controller", "classes open nothing"}));
}

// The window has no key of its own for Escape: pressed in its QML (the root item has the focus) or
// in a widget view's centre, it leaves the window open.
TEST_F(LibraryEditorWindowTest, EscapeLeavesTheWindowOpenFromItsQmlAndFromAWidgetCentre)
{
    for (const bool widgetView : {false, true}) {
        SCOPED_TRACE(widgetView ? "widget centre" : "QML view");
        auto* window = new LibraryEditorWindow(true);
        QPointer<LibraryEditorWindow> guard(window);
        DeletedIfLeftOpen cleanup{guard};
        if (widgetView)
            window->libraryEditor()->selectPlugin(library("test-widgets"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (widgetView) {
            ASSERT_TRUE(window->centerWidget());
            window->activateWindow();
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
            QTest::keyClick(window->centerWidget(), Qt::Key_Escape);
        } else {
            LibraryQuickView* view = window->qmlView();
            ASSERT_TRUE(waitFor([&] {
                QQuickItem* root = view->rootObject();
                return root && root->property("libraryEditor").value<QObject*>() != nullptr;
            }));
            view->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(view));
            ASSERT_TRUE(waitFor([&] { return view->rootObject()->hasActiveFocus(); }));
            QTest::keyClick(view, Qt::Key_Escape);
        }
        QTest::qWait(300);
        EXPECT_FALSE(guard.isNull()) << "Escape closed the window";
        EXPECT_TRUE(guard && guard->isVisible());
    }
}

TEST_F(LibraryEditorWindowTest, SecondaryWindowsOpenOverTheCentreAndShowOnlyIt)
{
    auto* plugin = qobject_cast<LibraryEditorPlugin*>(
        PluginManager::instance()->getExtensionPlugin(ReservedExtensions::LIBRARY));
    ASSERT_TRUE(plugin);
    plugin->openWith(nullptr, {}, true);
    LibraryEditorWindow* primary = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<LibraryEditorWindow*>(widget); window && window->isVisible())
            primary = window;
    }
    ASSERT_TRUE(primary);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(primary));
    primary->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == primary; }));
    EXPECT_TRUE(primary->libraryEditor()->isVisible());
    EXPECT_EQ(plugin->secondaryWindowOffset(), QPoint(310, 20));
    const QSize centre(primary->libraryEditor()->windowWidth() - 290, primary->libraryEditor()->windowHeight());
    EXPECT_EQ(centre, primary->size() - QSize(290, 0));
    EXPECT_EQ(plugin->secondaryWindowOverriddenSize(), centre);

    const QPoint primaryAt = primary->windowHandle()->geometry().topLeft();
    plugin->open();
    LibraryEditorWindow* secondary = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<LibraryEditorWindow*>(widget); window && window != primary && window->isVisible())
            secondary = window;
    }
    ASSERT_TRUE(secondary);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(secondary));
    EXPECT_FALSE(secondary->libraryEditor()->isPrimaryWindow());
    EXPECT_EQ(secondary->minimumWidth(), 710);
    EXPECT_EQ(secondary->size(), centre);
    // At its offset from the active primary window, as it is, even where that passes the screen's
    // edge (a new window is only shown, never moved in), and the primary stays where it was.
    {
        EXPECT_EQ(secondary->windowHandle()->geometry().topLeft(), primaryAt + QPoint(310, 20));
        const QRect free = secondary->windowHandle()->screen()->availableGeometry();
        EXPECT_FALSE(free.contains(secondary->windowHandle()->geometry())) << "the window was moved in";
        EXPECT_EQ(primary->windowHandle()->geometry().topLeft(), primaryAt);
    }

    // A widget view in a secondary window: only its centre.
    secondary->libraryEditor()->selectPlugin(library("test-widgets"));
    EXPECT_FALSE(secondary->leftPanel()->isVisible());
    EXPECT_FALSE(secondary->qmlContainer()->isVisible());
    ASSERT_TRUE(secondary->centerWidget());
    ASSERT_TRUE(waitFor([&] { return secondary->centerWidget()->isVisible(); }));
    secondary->resize(710, 500);
    ASSERT_TRUE(waitFor([&] { return secondary->centerWidget()->width() == 710; }));
    const QImage image = screenshot(secondary, "library-window-secondary-widget-view");
    EXPECT_TRUE(near(image.pixelColor(20, 250), QColor(0xE6, 0x51, 0x00))) << image.pixelColor(20, 250).name().toStdString();

    // Minimised: not visible even though it was the active window.
    secondary->activateWindow();
    ASSERT_TRUE(waitFor([&] { return secondary->libraryEditor()->isActiveWindow(); }));
    secondary->showMinimized();
    ASSERT_TRUE(waitFor([&] { return secondary->libraryEditor()->windowState() == Qt::WindowMinimized; }));
    EXPECT_FALSE(secondary->libraryEditor()->isVisible());

    // A controller may close its window.
    QPointer<LibraryEditorWindow> guard(secondary);
    QMetaObject::invokeMethod(secondary->libraryEditor()->currentController(), "askToClose");
    ASSERT_TRUE(waitFor([&] { return guard.isNull(); }));
    QPointer<LibraryEditorWindow> primaryGuard(primary);
    primary->close();
    ASSERT_TRUE(waitFor([&] { return primaryGuard.isNull(); }));
}
