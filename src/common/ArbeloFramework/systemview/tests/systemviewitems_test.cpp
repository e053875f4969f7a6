// The Qt Quick items that host the instances' own QML files (root items, containers, zoom
// loaders), the viewport filters and the gradient bar: tables of their rules, and the items in a
// window where they need one.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMimeData>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "systemview/horizontalgradientbar.h"
#include "systemview/pointgrid.h"
#include "systemview/systemviewmodule.h"
#include "systemview/instanceframe.h"
#include "systemview/instancerootitems.h"
#include "systemview/viewcontainers.h"
#include "systemview/viewportfilters.h"
#include "systemview/workspaceplane.h"
#include "systemview/zoomloader.h"
#include "dragndrop/dragndropitems.h"
#include "dragndrop/dragndroputils.h"
#include "arbeloframework_test_support.h"
#include "systemview_test_support.h"

namespace {

// A window made from QML text on the registered engine; null (and a failure) when it does not load.
std::unique_ptr<QQuickWindow> makeWindow(const QByteArray& qml)
{
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/systemview-items-test/Window.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    EXPECT_TRUE(window) << component.errorString().toStdString();
    if (window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return window;
}

template <typename T = QQuickItem>
T* child(QQuickWindow* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// The QML files that containers load in these tests, written to a temporary folder.
class QmlFiles
{
public:
    QmlFiles()
    {
        write("ClassView.qml", "import Arbelo.SystemView\nBaseClassInstanceViewRootItem { implicitWidth: 40; "
                               "implicitHeight: 30; anchors.margins: 12; allowsHorizontalResizing: false }\n");
        write("Broken.qml", "import QtQuick\nItem { this is not QML }\n");
        write("Fallback.qml", "import Arbelo.SystemView\nBaseToolInstanceViewRootItem { objectName: \"fallback\"; "
                              "implicitWidth: 7 }\n");
        write("NotAnItem.qml", "import QtQml\nQtObject {}\n");
        write("ParentAtInstance.qml", "import Arbelo.SystemView\nBaseClassInstanceViewRootItem { property bool "
                                      "parentedWhenGivenItsInstance: false; property var handedOver: []\n"
                                      "onInstanceChanged: { parentedWhenGivenItsInstance = parent !== null; "
                                      "handedOver.push('instance') }\n"
                                      "onZoomChanged: handedOver.push('zoom')\n"
                                      "onParentVisibleAreaChanged: handedOver.push('area')\n"
                                      "onRealHoveredChanged: handedOver.push('hovered')\n"
                                      "onPressedChanged: handedOver.push('pressed')\n"
                                      "onDraggedChanged: handedOver.push('dragged') }\n");
        write("Palette.qml", "import Arbelo.SystemView\nClassInstancePaletteRootItem { minimumWidth: 120; "
                             "maximumHeight: 300; allowsVerticalResizing: false }\n");
        write("Content.qml", "import Arbelo.SystemView\nBaseInstanceViewContentRootItem { objectName: \"content\"; "
                             "readonly property real attachedZoom: ZoomLoader.zoom }\n");
    }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(_folder.filePath(QLatin1String(name))); }

private:
    void write(const char* name, const char* text)
    {
        QFile file(_folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir _temporary;
    QDir _folder{_temporary.path()};
};

const QmlFiles& qmlFiles()
{
    static QmlFiles files;
    return files;
}

} // namespace

// Corner resizing follows both directions until set explicitly; hovered combines the real and the
// forced hover and is announced only when the combination changes.
TEST(InstanceRootItems, CornerResizingAndHover)
{
    BaseToolInstanceViewRootItem item;
    QSignalSpy corner(&item, &BaseInstanceViewRootItem::allowsCornerResizingChanged);
    QSignalSpy container(&item, &BaseInstanceViewRootItem::updateContainer);
    item.setallowsHorizontalResizing(false);
    EXPECT_FALSE(item.allowsCornerResizing());
    EXPECT_EQ(corner.count(), 1);
    EXPECT_EQ(container.count(), 1);
    item.setallowsCornerResizing(true);
    item.setallowsVerticalResizing(false);
    item.setallowsHorizontalResizing(true);
    EXPECT_TRUE(item.allowsCornerResizing()) << "an explicit setting outlives the two directions";
    item.resetallowsCornerResizing();
    EXPECT_FALSE(item.allowsCornerResizing()) << "back to the derived rule";

    QSignalSpy hovered(&item, &BaseInstanceViewRootItem::hoveredChanged);
    struct Step
    {
        bool real;
        bool forced;
        bool hovered;
        int signalsSoFar;
    };
    const Step steps[] = {{true, false, true, 1}, {true, true, true, 1}, {false, true, true, 1},
                          {false, false, false, 2}, {false, true, true, 3}};
    for (const Step& step : steps) {
        item.setrealHovered(step.real);
        item.setforceHovered(step.forced);
        EXPECT_EQ(item.hovered(), step.hovered) << step.real << step.forced;
        EXPECT_EQ(hovered.count(), step.signalsSoFar) << step.real << step.forced;
    }
}

class InstanceRootItemsWithView : public SystemViewTest::ViewFixture
{
protected:
    // A 900 x 600 window filled by the current view (with the focus, for the keyboard).
    static std::unique_ptr<QQuickWindow> makeViewWindow(bool focus = false)
    {
        return makeWindow(QByteArrayLiteral("import QtQuick\nimport QtQuick.Window\nimport Arbelo.SystemView\n"
                                            "Window {\n    width: 900; height: 600; visible: true\n"
                                            "    ZoomableSystemView { objectName: \"view\"; anchors.fill: parent; ")
                          + (focus ? "focus: true; " : "")
                          + "systemView: SystemViewManager.currentSystemView }\n}\n");
    }
};

// Each kind takes only its own instances; the drop keys of a group kind follow what the group may
// receive, those of a tool stay the default ones.
TEST_F(InstanceRootItemsWithView, InstanceKindsAndDropKeys)
{
    SystemViewToolInstance tool(QStringLiteral("tool"), QStringLiteral("tool.uuid"), QStringLiteral("Tool"));
    const QStringList defaults{QStringLiteral("IO"), QStringLiteral("TRIGGER")};
    QStringList groupKeys = defaults;
    if (a->canHaveInstances()) {
        groupKeys << QStringLiteral("BASIC_INSTANCE");
        if (a->canHaveAgentInstances())
            groupKeys << QStringLiteral("AGENT_INSTANCE");
    }
    ASSERT_TRUE(a->canHaveInstances()) << "the fixture's class may hold instances";

    BaseClassInstanceViewRootItem classItem;
    BaseToolInstanceViewRootItem toolItem;
    ClassInstancePaletteRootItem classPalette;
    struct Row
    {
        const char* what;
        BaseInstanceViewRootItem* item;
        SystemViewBaseInstance* given;
        SystemViewBaseInstance* kept;
        QStringList keys;
    };
    const Row rows[] = {
        {"class item, class instance", &classItem, a, a, groupKeys},
        {"class item, tool", &classItem, &tool, nullptr, defaults},
        {"tool item, tool", &toolItem, &tool, &tool, defaults},
        {"tool item, class instance", &toolItem, a, nullptr, defaults},
        {"class item, nothing", &classItem, nullptr, nullptr, defaults},
    };
    for (const Row& row : rows) {
        row.item->updateInstance(row.given);
        EXPECT_EQ(row.item->_getInstance(), row.kept) << row.what;
        EXPECT_EQ(row.item->keys(), row.keys) << row.what;
    }
    classPalette.updateInstance(&tool);
    EXPECT_EQ(classPalette.instance(), nullptr);
    classPalette.updateInstance(a);
    EXPECT_EQ(classPalette.instance(), a);

    // Selection and lock are the instance's own, read each time.
    classItem.updateInstance(a);
    QSignalSpy selected(&classItem, &BaseInstanceViewRootItem::selectedChanged);
    manager->selectInstance(a);
    EXPECT_TRUE(classItem.selected());
    EXPECT_GE(selected.count(), 1);
    classItem.deleteInstance();
    EXPECT_EQ(classItem._getInstance(), nullptr) << "the instance deleted through its item is let go";
    EXPECT_EQ(classItem.keys(), defaults);
    EXPECT_EQ(classPalette.instance(), nullptr);
}

// A kind of root item of its own (a plug-in's) is handed its instance through its own operation,
// whoever calls it: the container knows only the base.
TEST_F(InstanceRootItemsWithView, AKindOfItsOwnNarrowsTheInstanceItself)
{
    SystemViewToolInstance tool(QStringLiteral("tool"), QStringLiteral("tool.uuid"), QStringLiteral("Tool"));
    struct OwnItem : BaseToolInstanceViewRootItem
    {
        QList<SystemViewBaseInstance*> handed;
        void updateInstance(SystemViewBaseInstance* instance) override
        {
            handed << instance;
            BaseToolInstanceViewRootItem::updateInstance(instance);
        }
    } item;
    struct OwnPalette : ToolInstancePaletteRootItem
    {
        QList<SystemViewBaseInstance*> handed;
        void updateInstance(SystemViewBaseInstance* instance) override
        {
            handed << instance;
            ToolInstancePaletteRootItem::updateInstance(instance);
        }
    } palette;
    BaseInstanceViewRootItem& viewRoot = item;
    BaseInstancePaletteRootItem& paletteRoot = palette;
    for (SystemViewBaseInstance* instance :
         {static_cast<SystemViewBaseInstance*>(a), static_cast<SystemViewBaseInstance*>(&tool)}) {
        viewRoot.updateInstance(instance);
        paletteRoot.updateInstance(instance);
    }
    const QList<SystemViewBaseInstance*> both {a, &tool};
    EXPECT_EQ(item.handed, both);
    EXPECT_EQ(palette.handed, both);
    EXPECT_EQ(viewRoot._getInstance(), &tool);
    EXPECT_EQ(palette.instance(), &tool);
}

// The containers and the content loader follow their items and instances through slots of these
// names and access.
TEST(InstanceContainers, NamedSlots)
{
    const struct
    {
        const QMetaObject* meta;
        const char* slot;
        QMetaMethod::Access access;
    } named[] = {
        {&BaseViewContainer::staticMetaObject, "_onItemImplicitWidthChanged()", QMetaMethod::Protected},
        {&BaseViewContainer::staticMetaObject, "_onItemImplicitHeightChanged()", QMetaMethod::Protected},
        {&InstancePaletteContainer::staticMetaObject, "_onInstanceDestroyed()", QMetaMethod::Protected},
        {&InstanceViewContainer::staticMetaObject, "_onInstanceDestroyed()", QMetaMethod::Protected},
        {&InstanceViewContainer::staticMetaObject, "_updateSelfFromItem()", QMetaMethod::Protected},
        {&InstanceViewContainer::staticMetaObject, "_updateSelfFromInstance()", QMetaMethod::Protected},
        {&InstanceViewContentLoader::staticMetaObject, "_onInstanceDestroyed()", QMetaMethod::Private},
        {&InstanceViewContentLoader::staticMetaObject, "_onItemChanged()", QMetaMethod::Private},
        {&InstanceViewContentLoader::staticMetaObject, "_updateItem()", QMetaMethod::Private},
        {&InstanceViewContentLoader::staticMetaObject, "_updateItemZoom()", QMetaMethod::Private},
    };
    for (const auto& row : named) {
        const int index = row.meta->indexOfSlot(row.slot);
        ASSERT_GE(index, row.meta->methodOffset()) << row.meta->className() << "::" << row.slot;
        EXPECT_EQ(row.meta->method(index).access(), row.access) << row.meta->className() << "::" << row.slot;
    }
}

// Every property of the instance and workspace items has its private slot "_on" + name +
// "Destroyed(QObject*)"; a value's slot does nothing, an object's clears the property and tells it.
TEST(InstanceContainers, EveryPropertyHasItsDestroyedSlot)
{
    const QMetaObject* metas[] = {
        &BaseInstancePaletteRootItem::staticMetaObject, &ClassInstancePaletteRootItem::staticMetaObject,
        &ToolInstancePaletteRootItem::staticMetaObject, &GroupToolInstancePaletteRootItem::staticMetaObject,
        &BaseInstanceViewContentRootItem::staticMetaObject, &BaseInstanceViewRootItem::staticMetaObject,
        &BaseClassInstanceViewRootItem::staticMetaObject, &BaseToolInstanceViewRootItem::staticMetaObject,
        &BaseGroupToolInstanceViewRootItem::staticMetaObject, &BaseViewContainer::staticMetaObject,
        &InstancePaletteContainer::staticMetaObject, &InstanceViewContainer::staticMetaObject,
        &ZoomLoader::staticMetaObject, &ZoomLoaderAttachedProperty::staticMetaObject,
        &InstanceViewContentLoader::staticMetaObject, &WorkspacePlane::staticMetaObject,
        &QmlSortFilterInstancesInsideViewport::staticMetaObject, &QmlSortFilterLinksInsideViewport::staticMetaObject,
        &PointGrid::staticMetaObject, &HorizontalGradientBar::staticMetaObject,
    };
    for (const QMetaObject* meta : metas) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QByteArray slot = QByteArray("_on") + meta->property(i).name() + "Destroyed(QObject*)";
            const int index = meta->indexOfSlot(slot);
            ASSERT_GE(index, 0) << meta->className() << "::" << slot.constData();
            EXPECT_EQ(meta->method(index).access(), QMetaMethod::Private) << meta->className() << "::" << slot.constData();
        }
    }

    // A value's slot leaves the value; the plane's content item, destroyed, is null and told.
    WorkspacePlane plane;
    plane.setfitAreaLeftMargin(12);
    QSignalSpy marginChanged(&plane, &WorkspacePlane::fitAreaLeftMarginChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&plane, "_onfitAreaLeftMarginDestroyed", Q_ARG(QObject*, &plane)));
    EXPECT_EQ(plane.fitAreaLeftMargin(), 12);
    EXPECT_EQ(marginChanged.count(), 0);
    QSignalSpy contentChanged(&plane, &WorkspacePlane::contentItemChanged);
    delete plane.contentItem();
    EXPECT_EQ(plane.contentItem(), nullptr);
    EXPECT_EQ(contentChanged.count(), 1);
}

// The container loads its file once complete, makes the item fill it whatever margins the file
// declares, falls back on its fallback file for broken files and forgets the errors for a good one.
TEST_F(InstanceRootItemsWithView, ContainerLoadsFallsBackAndHandsOverTheInstance)
{
    const QmlFiles& files = qmlFiles();
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 300; height: 200; visible: true
    InstanceViewContainer { objectName: "container"; width: 100; height: 80 }
    InstanceViewContainer { objectName: "second"; width: 100; height: 80 }
})");
    ASSERT_TRUE(window);
    auto* container = child<InstanceViewContainer>(window.get(), "container");
    ASSERT_TRUE(container);
    const int displaysBefore = a->isDisplayedInSystemView() ? 1 : 0;
    Q_UNUSED(displaysBefore)
    container->setinstance(a);
    container->setzoom(2.5);
    container->sethovered(true);
    QSignalSpy itemChanged(container, &BaseViewContainer::itemChanged);
    container->setsource(files.url("ClassView.qml"));
    container->setsource(files.url("ClassView.qml"));
    EXPECT_EQ(itemChanged.count(), 1) << "the same URL again does nothing";
    auto* root = qobject_cast<BaseClassInstanceViewRootItem*>(container->item());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->instance(), a);
    EXPECT_DOUBLE_EQ(root->zoom(), 2.5);
    EXPECT_TRUE(root->hovered());
    EXPECT_FALSE(container->allowsHorizontalResizing()) << "read back from the item";
    EXPECT_FALSE(container->allowsCornerResizing());
    EXPECT_EQ(root->width(), 100) << "the item fills the container despite its margins";
    EXPECT_EQ(root->x(), 0);
    EXPECT_EQ(container->implicitWidth(), 40);
    root->setallowsHorizontalResizing(true);
    EXPECT_TRUE(container->allowsHorizontalResizing());
    EXPECT_TRUE(container->allowsCornerResizing());

    struct Row
    {
        const char* source;
        bool errors;
        const char* itemName; // "" for the file's own item, null for none
    };
    container->seterrorFallbackSource(files.url("Fallback.qml"));
    const Row rows[] = {{"Broken.qml", true, "fallback"}, {"ClassView.qml", false, ""},
                        {"NotAnItem.qml", true, "fallback"}, {"Fallback.qml", false, "fallback"}};
    for (const Row& row : rows) {
        container->setsource(files.url(row.source));
        EXPECT_EQ(container->hasQmlErrors(), row.errors) << row.source;
        ASSERT_TRUE(container->item()) << row.source;
        EXPECT_EQ(container->item()->objectName(), QLatin1String(row.itemName)) << row.source;
    }
    container->setsource(files.url("Broken.qml"));
    container->seterrorFallbackSource(QUrl());
    EXPECT_TRUE(container->hasQmlErrors());
    EXPECT_EQ(container->item(), nullptr) << "no fallback, no item";
    EXPECT_EQ(container->implicitWidth(), 0);

    // Two containers of one instance: it stays displayed while one of them holds it.
    auto* second = child<InstanceViewContainer>(window.get(), "second");
    ASSERT_TRUE(second);
    second->setinstance(a);
    EXPECT_TRUE(a->isDisplayedInSystemView());
    second->setinstance(nullptr);
    EXPECT_TRUE(a->isDisplayedInSystemView());
    container->setinstance(nullptr);
    EXPECT_FALSE(a->isDisplayedInSystemView());
}

// A container in a shown window makes its item as soon as it is given a source: the item has its
// instance before it lies in the container (it is initialised, then parented); an empty source
// clears it at once.
TEST_F(InstanceRootItemsWithView, ContainerMakesItsItemAtOnceInitialisedBeforeItIsParented)
{
    const QmlFiles& files = qmlFiles();
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 300; height: 200; visible: true
    InstanceViewContainer { objectName: "container"; width: 100; height: 80 }
})");
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* container = child<InstanceViewContainer>(window.get(), "container");
    ASSERT_TRUE(container);
    container->setinstance(a);
    container->setzoom(2);
    container->setparentVisibleArea(QRectF(0, 0, 50, 40));
    container->sethovered(true);
    container->setpressed(true);
    container->setdragged(true);
    container->setsource(files.url("ParentAtInstance.qml"));
    ASSERT_TRUE(container->item()) << "made at once";
    EXPECT_EQ(container->item()->parentItem(), container);
    EXPECT_EQ(qobject_cast<BaseClassInstanceViewRootItem*>(container->item())->instance(), a);
    EXPECT_FALSE(container->item()->property("parentedWhenGivenItsInstance").toBool()) << "initialised, then parented";
    // Handed over in this order: the instance, the zoom, the visible area, then the pointer's state.
    QStringList handedOver = container->item()->property("handedOver").toStringList();
    handedOver.removeAll(QString()); // (what the item's own completion told)
    EXPECT_EQ(handedOver, QStringList({"instance", "zoom", "area", "hovered", "pressed", "dragged"}))
        << handedOver.join(',').toStdString();
    container->setsource(QUrl());
    EXPECT_EQ(container->item(), nullptr) << "cleared at once";
}

// The instance's size limits as the container's integers: rounded, NaN giving no limit.
TEST_F(InstanceRootItemsWithView, ContainerCopiesTheInstanceSizeLimits)
{
    InstanceViewContainer container;
    container.setinstance(a);
    struct Row
    {
        double minimum;
        double maximum;
        int expectedMinimum;
        int expectedMaximum;
    };
    const Row rows[] = {{10.5, 400.4, 11, 400}, {std::nan(""), std::nan(""), 0, -1}, {30, 30, 30, 30}};
    for (const Row& row : rows) {
        a->setminimumWidth(row.minimum);
        a->setmaximumWidth(row.maximum);
        Q_EMIT a->minimumOrMaximumGeometryChanged();
        EXPECT_EQ(container.minimumWidth(), row.expectedMinimum) << row.minimum;
        EXPECT_EQ(container.maximumWidth(), row.expectedMaximum) << row.maximum;
    }
    container.setinstance(nullptr);
}

// The palette container copies the palette's limits and relays its close().
TEST_F(InstanceRootItemsWithView, PaletteContainerRelaysClose)
{
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window { width: 300; height: 200; visible: true; InstancePaletteContainer { objectName: "palette" } })");
    ASSERT_TRUE(window);
    auto* container = child<InstancePaletteContainer>(window.get(), "palette");
    ASSERT_TRUE(container);
    container->setinstance(a);
    container->setsource(qmlFiles().url("Palette.qml"));
    auto* root = qobject_cast<ClassInstancePaletteRootItem*>(container->item());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->instance(), a);
    EXPECT_EQ(container->minimumWidth(), 120);
    EXPECT_EQ(container->maximumHeight(), 300);
    EXPECT_FALSE(container->allowsVerticalResizing());
    root->setminimumWidth(150);
    EXPECT_EQ(container->minimumWidth(), 150);
    QSignalSpy close(container, &InstancePaletteContainer::close);
    Q_EMIT root->close();
    EXPECT_EQ(close.count(), 1);
}

// A zoom loader's content exists while the zoom reaches the minimum and the loader is shown; the
// loaded content reads the zoom through the attached property, and its root gets the group.
TEST_F(InstanceRootItemsWithView, ZoomLoaderCreatesAndDestroysItsContent)
{
    auto window = makeWindow(QByteArray(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 300; height: 200; visible: true
    InstanceViewContentLoader { objectName: "loader"; zoom: 0.3; minimumZoom: 0.49; source: ")")
                             + qmlFiles().url("Content.qml").toString().toUtf8() + R"(" }
    Item { objectName: "notInLoader"; property real attachedZoom: ZoomLoader.zoom }
})");
    ASSERT_TRUE(window);
    auto* loader = child<InstanceViewContentLoader>(window.get(), "loader");
    ASSERT_TRUE(loader);
    loader->setinstance(a);
    auto hasItem = [loader] { return loader->item() != nullptr; };
    QTest::qWait(50);
    EXPECT_FALSE(hasItem()) << "0.3 is below 0.49";
    loader->setzoom(0.5);
    ASSERT_TRUE(QTest::qWaitFor(hasItem, 2000)) << "created asynchronously";
    auto* content = qobject_cast<BaseInstanceViewContentRootItem*>(loader->item());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->instance(), a);
    EXPECT_DOUBLE_EQ(content->zoom(), 0.5);
    EXPECT_DOUBLE_EQ(content->property("attachedZoom").toDouble(), 0.5);
    loader->setzoom(0.8);
    EXPECT_DOUBLE_EQ(content->property("attachedZoom").toDouble(), 0.8);
    loader->setzoom(0.4);
    EXPECT_FALSE(hasItem()) << "destroyed at once below the minimum";
    loader->setzoom(0.6);
    ASSERT_TRUE(QTest::qWaitFor(hasItem, 2000));
    loader->setVisible(false);
    EXPECT_FALSE(hasItem()) << "hidden, even above the minimum";
    loader->setzoom(-3);
    EXPECT_EQ(loader->zoom(), 0) << "a negative zoom is stored as 0";
    EXPECT_DOUBLE_EQ(child(window.get(), "notInLoader")->property("attachedZoom").toDouble(), 1.0);
}

// The coarse grid of the visible area: steps of a power of 2 or 10 of at least 5 % of each extent.
TEST(ViewportFilters, RoundedVisibleArea)
{
    struct Row
    {
        QRectF area;
        QRectF rounded;
    };
    const Row rows[] = {
        {{0, 0, 800, 600}, {0, 0, 800, 608}},  // steps 32 (2^5 beats 10) and 16
        {{10, 0, 800, 600}, {0, 0, 832, 608}}, // 10 .. 810 becomes 0 .. 832
        {{0.5, 0.5, 8, 8}, {0, 0, 9, 9}},      // step 1
        {{-130, -70, 4000, 3000}, {-256, -128, 4224, 3072}}, // steps 128 (beats 100) and 128 (150 -> 128)
        {{0, 0, 0, 600}, {}},
        {{}, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QmlSortFilterInstancesInsideViewport::roundedArea(row.area), row.rounded) << row.area.x() << " " << row.area.width();
}

// The filters keep the instances and links inside the visible area, and empty out without one.
TEST_F(InstanceRootItemsWithView, FiltersKeepWhatIsVisible)
{
    // A at (100, 100), B at (500, 300); a link from A's output to B's input.
    handler->createLink(a, io(a, "out"), b, io(b, "in"));
    SystemViewRootInstance* root = view->rootInstance();
    QmlSortFilterInstancesInsideViewport instances;
    instances.setSourceModel(root->instancesModel());
    QmlSortFilterLinksInsideViewport links;
    links.setSourceModel(root->backLinks()->count() > 0 ? root->backLinks() : root->frontLinks());
    links.componentComplete();
    QObject::connect(&instances, &QmlSortFilterInstancesInsideViewport::localRoundedVisibleAreaChanged, &links,
                     [&] { links.setlocalVisibleArea(instances.localRoundedVisibleArea()); });
    struct Row
    {
        const char* what;
        QRectF area;
        QList<SystemViewBaseInstance*> shown;
        int links;
    };
    const Row rows[] = {
        {"everything", {0, 0, 900, 600}, {a, b}, 1},
        {"only A", {0, 0, 300, 250}, {a}, 1},
        {"only B", {450, 250, 200, 200}, {b}, 1},
        {"neither", {2000, 2000, 300, 300}, {}, 0},
        // (its steps are 4: it stays as it is, its bottom right corner on A's top left one)
        {"up to A's corner, none of A inside", {0, 0, 100, 100}, {}, 0},
        {"no area", {}, {}, 0},
    };
    for (const Row& row : rows) {
        instances.setparentVisibleArea(row.area);
        QList<SystemViewBaseInstance*> shown;
        for (QObject* object : instances.toQObjectList())
            shown << qobject_cast<SystemViewBaseInstance*>(object);
        EXPECT_EQ(shown, row.shown) << row.what;
        EXPECT_EQ(links.count(), row.links) << row.what;
    }
    // Moving an instance into the area shows it without a new area.
    instances.setparentVisibleArea({0, 0, 300, 250});
    handler->updateInstanceGeometry(b, QRectF(120, 40, b->width(), b->height()), true);
    EXPECT_EQ(instances.count(), 2);
}

// A link filter whose group goes judges its links again, as those of the view's first level.
TEST_F(InstanceRootItemsWithView, LinkFilterWhoseGroupGoesJudgesItsLinksAgain)
{
    // A at (100, 100), B at (500, 300), both outside the group C far away.
    handler->createLink(a, io(a, "out"), b, io(b, "in"));
    SystemViewClassInstance* c = createInstance("C", QPointF(3000, 3000));
    ASSERT_TRUE(c);
    SystemViewRootInstance* root = view->rootInstance();
    QmlSortFilterLinksInsideViewport links;
    links.setSourceModel(root->backLinks()->count() > 0 ? root->backLinks() : root->frontLinks());
    links.setlocalInstance(c);
    links.setlocalVisibleArea({0, 0, 900, 600});
    links.componentComplete();
    EXPECT_EQ(links.count(), 0) << "A and B lie in none of C's content";
    QSignalSpy instanceChanged(&links, &QmlSortFilterLinksInsideViewport::localInstanceChanged);
    handler->deleteInstance(c);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(links.localInstance(), nullptr);
    EXPECT_EQ(instanceChanged.count(), 1);
    EXPECT_EQ(links.count(), 1) << "the area holds A and B of the first level";
}

// The strip of the gradient bar: five stops and the ramp's opacity at each.
TEST(HorizontalGradientBarTest, StripOfTheRamp)
{
    using Column = HorizontalGradientBar::Column;
    struct Row
    {
        const char* what;
        float width;
        float blank;
        double value;
        bool pixels;
        QList<Column> columns;
    };
    const Row rows[] = {
        {"shift 0 with a gap as wide as the bar: transparent", 100, 100, 0, false,
         {{0, 1}, {0, 1}, {0, 0}, {100, 0}, {100, 0}, {100, 0}}},
        {"a quarter of the period", 100, 100, 0.25, false, {{0, 0.5}, {50, 1}, {50, 0}, {100, 0}, {100, 0}, {100, 0}}},
        {"gap of 20", 100, 20, 0, false, {{0, 1}, {0, 1}, {0, 0}, {20, 0}, {20, 0}, {100, 0.8f}}},
        {"in pixels, the ramp starting inside", 100, 100, 150, true, {{0, 0}, {50, 0}, {50, 0}, {100, 0.5f}, {100, 0.5f}, {100, 0.5f}}},
        {"zero width", 0, 20, 0.5, false, {}},
        // A shift backwards by a quarter is the one forwards by three quarters: nothing outside
        // the bar, no opacity above 1.
        {"a quarter backwards", 100, 100, -0.25, false, {{0, 0}, {50, 0}, {50, 0}, {100, 0.5f}, {100, 0.5f}, {100, 0.5f}}},
        {"in pixels, backwards by more than a period", 100, 20, -130, true,
         {{0, 0}, {10, 0}, {10, 0}, {100, 0.9f}, {100, 0.9f}, {100, 0.9f}}},
    };
    for (const Row& row : rows) {
        const QList<Column> columns = HorizontalGradientBar::columns(row.width, row.blank, row.value, row.pixels);
        ASSERT_EQ(columns.size(), row.columns.size()) << row.what;
        for (int i = 0; i < columns.size(); ++i) {
            EXPECT_FLOAT_EQ(columns[i].x, row.columns[i].x) << row.what << " column " << i;
            EXPECT_FLOAT_EQ(columns[i].opacity, row.columns[i].opacity) << row.what << " column " << i;
        }
    }
    HorizontalGradientBar bar;
    QSignalSpy blank(&bar, &HorizontalGradientBar::blankChanged);
    bar.setblank(-5);
    EXPECT_EQ(bar.blank(), 0);
    bar.setblank(-8);
    EXPECT_EQ(blank.count(), 0) << "negative values are 0, which it already is";
}

// The bar and the curve helper from QML, drawn in a window: the ramp is there in the picture.
TEST(HorizontalGradientBarTest, DrawnInAWindow)
{
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 220; height: 60; visible: true; color: "black"
    HorizontalGradientBar { objectName: "bar"; x: 10; y: 10; width: 200; height: 40; blank: 0; value: 0.5; color: "#ff8000" }
    property var points: CubicBezierUtils.controlPoints(Qt.point(0, 0), Qt.point(100, 0))
})");
    ASSERT_TRUE(window);
    const QPointF first = window->property("points").value<CubicBezierControlPoints>().first();
    EXPECT_EQ(first, QPointF(50, 0));
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_gradient_bar"));
    // value 0.5 with no gap: the ramp ends (opaque) in the middle and starts again there.
    const QRgb justBeforeMiddle = image.pixel(image.width() * 108 / 220, image.height() / 2);
    const QRgb justAfterMiddle = image.pixel(image.width() * 112 / 220, image.height() / 2);
    const QRgb atRightEnd = image.pixel(image.width() * 208 / 220, image.height() / 2);
    EXPECT_GT(qRed(justBeforeMiddle), 230);
    EXPECT_LT(qRed(justAfterMiddle), 30);
    EXPECT_GT(qRed(atRightEnd), 100);
    EXPECT_LT(qRed(atRightEnd), 140) << "half-way up the ramp";
    EXPECT_EQ(qBlue(justBeforeMiddle), 0);
}

// A bar shifted backwards (a value below 0) is drawn inside its bounds, as the shift forwards that
// its period gives: nothing beside it, and the same picture as that shift.
TEST(HorizontalGradientBarTest, AShiftBackwardsIsDrawnInsideTheBar)
{
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 220; height: 90; visible: true; color: "black"
    HorizontalGradientBar { objectName: "backwards"; x: 60; y: 10; width: 100; height: 30; value: -0.25; blank: 100; color: "#ff8000" }
    HorizontalGradientBar { objectName: "forwards"; x: 60; y: 50; width: 100; height: 30; value: 0.75; blank: 100; color: "#ff8000" }
})");
    ASSERT_TRUE(window);
    QTest::qWait(100);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_gradient_bar_backwards"));
    const double scale = double(image.width()) / 220;
    auto at = [&](int x, int y) { return image.pixel(int(x * scale), int(y * scale)); };
    for (int x = 2; x < 58; x += 4)
        EXPECT_EQ(qRed(at(x, 25)), 0) << "drawn left of the bar at x " << x;
    for (int x = 162; x < 218; x += 4)
        EXPECT_EQ(qRed(at(x, 25)), 0) << "drawn right of the bar at x " << x;
    for (int x = 62; x < 158; x += 4)
        EXPECT_NEAR(qRed(at(x, 25)), qRed(at(x, 65)), 4) << "x " << x;
    EXPECT_GT(qRed(at(156, 25)), 90) << "the ramp at the bar's right end";
}

// The curve helper is a singleton of its own for each engine that asks for it, which owns it.
TEST(CubicBezierUtilsTest, EachEngineHasItsOwnAndOwnsIt)
{
    QQmlEngine first;
    QQmlEngine second;
    QObject* one = CubicBezierUtils::qmlSingleton(&first, &first);
    QObject* other = CubicBezierUtils::qmlSingleton(&second, &second);
    ASSERT_TRUE(qobject_cast<CubicBezierUtils*>(one) && qobject_cast<CubicBezierUtils*>(other));
    EXPECT_NE(one, other);
    EXPECT_EQ(one->parent(), &first);
    EXPECT_EQ(other->parent(), &second);
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData("import QtQml\nimport Arbelo.SystemView\nQtObject { property var utils: CubicBezierUtils }\n",
                      QUrl(QStringLiteral("qrc:/systemview-items-test/Utils.qml")));
    std::unique_ptr<QObject> user(component.create());
    ASSERT_TRUE(user) << component.errorString().toStdString();
    EXPECT_TRUE(qobject_cast<CubicBezierUtils*>(user->property("utils").value<QObject*>()));
    const QPointer<QObject> kept(one);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(kept);
}

// Values that are no number, or too large for any integer, reaching the bar and the dotted grid
// (a broken binding, a zoom gone wrong): a bar shifted by them is drawn as one not shifted, a
// grid given such a spacing keeps the one it had; both still draw in the window.
TEST(HorizontalGradientBarTest, ValuesBeyondNumbersDrawAsTheirPlainForm)
{
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 220; height: 250; visible: true; color: "black"
    HorizontalGradientBar { objectName: "plain"; x: 10; y: 10; width: 200; height: 30; value: 0; blank: 40; color: "#ff8000" }
    HorizontalGradientBar { objectName: "notANumber"; x: 10; y: 50; width: 200; height: 30; value: 0; blank: 40; color: "#ff8000" }
    HorizontalGradientBar { objectName: "huge"; x: 10; y: 90; width: 200; height: 30; valueIsPixels: true; blank: 40; color: "#ff8000" }
    PointGrid { objectName: "grid"; x: 10; y: 130; width: 200; height: 110; spacing: 40; pointSize: 4; pointColor: "white"; snapToPixels: true }
})");
    ASSERT_TRUE(window);
    child(window.get(), "notANumber")->setProperty("value", std::nan(""));
    child(window.get(), "huge")->setProperty("value", 1e300);
    auto* grid = child(window.get(), "grid");
    grid->setProperty("spacing", std::nan(""));
    EXPECT_DOUBLE_EQ(grid->property("spacing").toDouble(), 40);
    grid->setProperty("width", 201); // drawn again with the spacing it has
    QTest::qWait(100);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_values_beyond_numbers"));
    const double scale = double(image.width()) / 220;
    auto at = [&](int x, int y) { return image.pixel(int(x * scale), int(y * scale)); };
    int ramp = 0;
    for (int x = 12; x < 208; x += 7) {
        EXPECT_NEAR(qRed(at(x, 65)), qRed(at(x, 25)), 8) << "not a number, x " << x;
        EXPECT_NEAR(qRed(at(x, 105)), qRed(at(x, 25)), 8) << "too large, x " << x;
        ramp += qRed(at(x, 25)) > 60 ? 1 : 0;
    }
    EXPECT_GT(ramp, 5) << "the plain bar shows its ramp";
    // The grid's dots, 40 apart from its top left corner.
    int dots = 0;
    for (int x = 10; x <= 210; x += 40)
        for (int y = 130; y <= 240; y += 40)
            dots += qRed(at(x + 1, y + 1)) > 200 ? 1 : 0;
    EXPECT_GE(dots, 6);
    EXPECT_LT(qRed(at(30, 150)), 40) << "no dot between the dots";
}

// The hatch pattern of active simulations, drawn from the two tiles in a window: stripes at 45
// degrees (a pixel equals the one a tile's side further right and further down, and the one a
// stripe period further right), light on a black window and dark on a white one, sliding
// while running.
TEST(SeamlessHatchPatternTest, StripesOfBothTilesSlideWithoutASeam)
{
    auto window = makeWindow(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 240; height: 100; visible: true; color: "black"
    SeamlessHatchPattern { objectName: "light"; x: 0; y: 0; width: 120; height: 100; running: false }
    Rectangle {
        x: 120; width: 120; height: 100; color: "white"
        SeamlessHatchPattern { objectName: "dark"; anchors.fill: parent; darkTiles: true; running: false }
    }
})");
    ASSERT_TRUE(window);
    auto* light = child(window.get(), "light");
    ASSERT_TRUE(light);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* tiles = light->findChild<QQuickItem*>(QStringLiteral("hatchTiles"));
        return tiles && tiles->property("status").toInt() == 1;  // Image.Ready
    }));
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_hatch_pattern"));
    const int tile = light->property("tileSize").toInt();
    auto brightness = [&image](int x, int y) { return qGray(image.pixel(x, y)); };
    for (const int offset : {0, 120}) {
        SCOPED_TRACE(offset);
        int stripe = 0, between = 0;
        for (int y = 10; y < 10 + tile; ++y) {
            for (int x = offset + 10; x < offset + 10 + tile; ++x) {
                EXPECT_NEAR(brightness(x, y), brightness(x + tile, y + tile), 2) << x << "," << y;
                EXPECT_NEAR(brightness(x, y), brightness(x + 8, y), 2) << "one stripe period further";
                const bool onStripe = offset ? brightness(x, y) < 200 : brightness(x, y) > 40;
                (onStripe ? stripe : between)++;
            }
        }
        EXPECT_GT(stripe, tile * tile / 5);
        EXPECT_GT(between, tile * tile / 5);
    }
    // Running, the stripes move.
    light->setProperty("running", true);
    QTest::qWait(200);
    const QImage later = window->grabWindow();
    EXPECT_NE(later.copy(0, 0, 120, 100), image.copy(0, 0, 120, 100)) << "the stripes slid";
}

// The theme's two palettes: every value set, the bound ones following, and the colour rules.
TEST(SystemViewThemePalettes, DarkAndLightColourRules)
{
    QQmlEngine& engine = SystemViewTest::registeredEngine();
    const int themeType = qmlTypeId("Arbelo.SystemView", 1, 0, "SystemViewTheme");
    ASSERT_GE(themeType, 0);
    auto* theme = engine.singletonInstance<QObject*>(themeType);
    ASSERT_TRUE(theme);
    auto* dark = theme->property("darkPalette").value<SystemViewThemePalette*>();
    auto* light = theme->property("lightPalette").value<SystemViewThemePalette*>();
    ASSERT_TRUE(dark && light);
    EXPECT_TRUE(dark->isDark());
    EXPECT_FALSE(light->isDark());
    EXPECT_EQ(theme->property("palette").value<SystemViewThemePalette*>(), dark);

    using C = SystemDocumentColor;
    using U = SystemDocumentColorUsage;
    struct Row
    {
        const char* what;
        QColor actual;
        QColor expected;
    };
    const QColor halfGrey = [&] {
        QColor c = dark->grey();
        c.setAlphaF(0.5f);
        return c;
    }();
    const Row rows[] = {
        {"dark window", dark->windowColor(), QColor("#1c1d26")},
        {"light red", light->red(), QColor("#dd0026")},
        {"dark io text follows the text", dark->ioTextColor(), dark->textColor()},
        {"light tool io text follows the io text", light->toolIoTextColor(), QColor("#1c1d26")},
        {"light link selection follows the selection", light->linkSelectionColor(), QColor("#373940")},
        {"light tool fill", light->toolDefaultFillColor(), QColor::fromRgbF(0x1c / 255.0, 0x1d / 255.0, 0x26 / 255.0, 0.1)},
        {"NONE at 0.5 is transparent", dark->colorWithOpacity(C::NONE, 0.5f), QColor(0, 0, 0, 0)},
        {"RED at 1 is red", dark->colorWithOpacity(C::RED, 1.0f), dark->red()},
        {"RED at 1.7 is red", dark->colorWithOpacity(C::RED, 1.7f), dark->red()},
        {"compositing a quarter of black over white",
         SystemViewThemePalette::alphaCompositing(Qt::white, Qt::black, 0.25f), QColor::fromRgbF(0.75f, 0.75f, 0.75f)},
        {"NONE over the dark window",
         dark->alphaCompositingWithBackground(C::NONE, 0.1f),
         SystemViewThemePalette::alphaCompositing(dark->windowColor(), dark->grey(), 0.1f)},
        {"agent shadow of dark grey at the first level", dark->instanceColorFor(true, C::DARK_GREY, U::INSTANCE_AGENT_ON_SHADOW),
         halfGrey},
        {"unzoomed running agents, dark", dark->instanceColorFor(false, C::GREY, U::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK),
         QColor("#c7c7c8")},
        {"unzoomed running agents, light", light->instanceColorFor(false, C::GREY, U::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK),
         light->grey()},
        {"selection fill of blue, dark", dark->instanceColorFor(true, C::BLUE, U::INSTANCE_SELECTION_FILL),
         SystemViewThemePalette::alphaCompositing(dark->windowColor(), dark->blue(), 0.08f)},
        {"selection fill of NONE, light", light->instanceColorFor(true, C::NONE, U::INSTANCE_SELECTION_FILL),
         SystemViewThemePalette::alphaCompositing(light->windowColor(), light->darkGrey(), 0.1f)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual.rgba(), row.expected.rgba()) << row.what;
    EXPECT_FALSE(dark->classBorderColor().isValid());
    EXPECT_FALSE(light->unzoomedContainsOnAgentsFeedbackGreyColor().isValid());

    // The selection fills are those of completion: later changes leave them.
    const QColor fill = dark->instanceColorFor(true, C::RED, U::INSTANCE_SELECTION_FILL);
    const QColor red = dark->red();
    dark->setred(Qt::green);
    EXPECT_EQ(dark->instanceColorFor(true, C::RED, U::INSTANCE_SELECTION_FILL), fill);
    dark->setred(red);
}

// An opacity is taken within 0 .. 1 first: at 1 or more the colour keeps its own alpha, below 0 it
// is transparent.
TEST(SystemViewThemePalettes, OpacitiesAreClampedBeforeTheyReplaceTheAlpha)
{
    SystemViewThemePalette palette;
    const QColor halfRed(255, 0, 0, 128);
    palette.setred(halfRed);
    const struct
    {
        float opacity;
        int alpha;
    } rows[] = {{1.0f, 128}, {1.7f, 128}, {0.25f, 64}, {-1.0f, 0}};
    for (const auto& row : rows) {
        const QColor colour = palette.colorWithOpacity(SystemDocumentColor::RED, row.opacity);
        EXPECT_EQ(colour.rgb(), halfRed.rgb()) << row.opacity;
        EXPECT_EQ(colour.alpha(), row.alpha) << row.opacity;
    }
}

// The palette's values reach QML in their order: the theme, the window, the document colours,
// the texts, the IOs and triggers, the class instances, the tools, the links and the selection.
TEST(SystemViewThemePalettes, ValuesInTheirOrder)
{
    const QStringList names = {
        "isDark", "windowColor", "grey", "yellow", "cyan", "orange", "pink", "green", "blue", "red", "darkGrey",
        "textColor", "activeTextColor", "ioNumeric", "ioString", "ioImpulsion", "ioData", "ioUnknown",
        "ioTextColor", "missingIoTextColor", "toolIoTextColor", "missingToolIoTextColor", "ioCheckColor",
        "ioAcceptDropFeedbackColor", "ioTrigger", "triggerOnColor", "triggerHollowedColor",
        "collapsedIOsFeedbackColor", "classFillOpacityAtFirstLevel", "classFillOpacityAtOtherLevels",
        "classDefaultHeaderOpacity", "classAgentOnHeaderColor", "classBorderVisible", "classBorderColor",
        "classAgentOnShadowOpacity", "unzoomedAgentOnFeedbackColor", "unzoomedContainsOnAgentsFeedbackOpacity",
        "unzoomedContainsOnAgentsFeedbackGreyColor", "activeSimulationGradientFeedbackColor", "toolGhostFillColor",
        "toolDefaultFillColor", "toolDefaultBorderColor", "toolHoveredBorderColor", "toolSelectedBorderColor",
        "linkSelectionColor", "linkNumericDefaultColor", "linkStringDefaultColor", "linkImpulsionDefaultColor",
        "linkDataDefaultColor", "linkTriggerDefaultColor", "linkUnknownDefaultColor", "linkNumericHighlightedColor",
        "linkStringHighlightedColor", "linkImpulsionHighlightedColor", "linkDataHighlightedColor",
        "linkTriggerHighlightedColor", "linkUnknownHighlightedColor", "selectionColor", "overlayIconColor"};
    QStringList found;
    const QMetaObject& meta = SystemViewThemePalette::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        found << QString::fromLatin1(meta.property(i).name());
    EXPECT_EQ(found, names);
}

// Each value of a palette, changed, tells its own signal once and no other (no setter triggers
// another update); writing the same value again tells nothing.
TEST(SystemViewThemePalettes, EveryValueChangeTellsItsOwnSignalAlone)
{
    SystemViewThemePalette palette;
    const QMetaObject& meta = SystemViewThemePalette::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int m = meta.methodOffset(); m < meta.methodCount(); ++m) {
            if (meta.method(m).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(&palette, meta.method(m)));
        }
        QVariant other;
        switch (property.metaType().id()) {
        case QMetaType::QColor:
            other = QColor(10, 20, 30 + i);
            break;
        case QMetaType::Bool:
            other = !property.read(&palette).toBool();
            break;
        default:
            other = property.read(&palette).toDouble() + 0.25;
        }
        ASSERT_TRUE(property.write(&palette, other));
        ASSERT_TRUE(property.write(&palette, other));
        int told = 0;
        for (const auto& spy : spies)
            told += int(spy->count());
        EXPECT_EQ(told, 1) << "its own signal, once";
        const auto own = std::find_if(spies.cbegin(), spies.cend(), [&](const auto& spy) {
            return spy->signal() == property.notifySignal().methodSignature();
        });
        ASSERT_NE(own, spies.cend());
        EXPECT_EQ((*own)->count(), 1);
    }
}

namespace {

QQuickItem* findVisualItem(QQuickItem* root, const QString& name)
{
    for (QQuickItem* item : root->childItems()) {
        if (item->objectName() == name)
            return item;
        if (QQuickItem* found = findVisualItem(item, name))
            return found;
    }
    return nullptr;
}

// A right-button drag over the background, which pans the view.
void pan(QWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::RightButton, {}, from);
    constexpr int STEPS = 8;
    for (int i = 1; i <= STEPS; ++i)
        QTest::mouseMove(window, from + (to - from) * i / STEPS, 5);
    QTest::mouseRelease(window, Qt::RightButton, {}, to, 5);
}

} // namespace

// Panned with the mouse, the view creates the items of the instances that come into view and
// destroys those that leave it; a nested group's content exists only once zoomed in far enough.
TEST_F(InstanceRootItemsWithView, PanningCreatesOnlyTheItemsOnScreen)
{
    auto window = makeViewWindow();
    ASSERT_TRUE(window);
    QQuickItem* content = window->contentItem();
    auto itemOf = [content](SystemViewBaseInstance* instance) {
        return findVisualItem(content, QStringLiteral("instance_") + instance->name());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemOf(a) && itemOf(b); }, 3000));
    EXPECT_TRUE(a->isDisplayedInSystemView());

    // Content 400 to the left: A (100 .. 350) leaves the view, B stays.
    pan(window.get(), QPoint(850, 560), QPoint(450, 560));
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemOf(a) == nullptr; }, 3000)) << "A's item is destroyed";
    EXPECT_TRUE(itemOf(b));
    // (the item leaves the view at once; its container, which counts the display, is deleted later)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a->isDisplayedInSystemView(); }, 2000));
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_panned_away"));

    // And back: A's item is made again where A is.
    pan(window.get(), QPoint(450, 560), QPoint(850, 560));
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemOf(a) != nullptr; }, 3000));
    EXPECT_TRUE(a->isDisplayedInSystemView());
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    SystemViewTest::saveScreenshot(image, QStringLiteral("systemview_panned_back"));
    const QColor background("#1c1d26"); // the dark window colour
    const QRgb insideA = image.pixel(int(225 * image.width() / 900), int(200 * image.height() / 600));
    EXPECT_GT(std::abs(qRed(insideA) - background.red()) + std::abs(qBlue(insideA) - background.blue()), 6)
        << "A's body is drawn again";
}

// The module registers its types under four URIs only: the workspace's own C++ items and the
// helpers folded into the module's files (the instance frames, the scene state, the painted look,
// the view's drop area, the tools' link drop area, a group's content loader, the editor's popups)
// are types of none of them, and there is no fifth module to import.
TEST(SystemViewModuleRegistration, FourModulesAndNoTypeOfTheWorkspacesOwn)
{
    const QByteArray imports = "import QtQuick\nimport Arbelo.SystemView\nimport Arbelo.SystemView.impl\n"
                               "import Arbelo.SystemView.Overlays\nimport Arbelo.SystemView.Palette\n";
    const struct
    {
        const char* uses;
        bool known;
    } cases[] = {{"InstanceFrame {}", false},
                 {"InstanceFrames {}", false},
                 {"SystemViewInstancePainter {}", false},
                 {"WorkspaceDropArea {}", false},
                 {"GroupContentLoader {}", false},
                 {"ToolLinkDropArea {}", false},
                 {"SystemViewManagerPopups {}", false},
                 {"InstanceViewContentLoader {}", true},
                 // (a group content's root has the four properties of its kind, no palette of frames)
                 {"BaseInstanceViewContentRootItem {}", true},
                 {"BaseInstanceViewContentRootItem { themePalette: null }", false},
                 {"BaseInstanceViewContentRootItem { headerMinimumZoom: 1 }", false},
                 {"SystemViewThemePalette {}", true},
                 {"DragNDropTargetOverlay {}", true},
                 {"InstanceCmdLineItem {}", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uses);
        QQmlComponent component(&SystemViewTest::registeredEngine());
        component.setData(imports + c.uses + "\n", QUrl(QStringLiteral("qrc:/systemview-items-test/Registration.qml")));
        EXPECT_EQ(component.isError(), !c.known) << component.errorString().toStdString();
    }
    // No singleton of the scene's state either, and no private module.
    QQmlComponent singleton(&SystemViewTest::registeredEngine());
    singleton.setData(imports + "QtObject { property bool known: typeof SystemViewSceneState !== \"undefined\" }\n",
                      QUrl(QStringLiteral("qrc:/systemview-items-test/RegistrationSingleton.qml")));
    const std::unique_ptr<QObject> object(singleton.create());
    ASSERT_TRUE(object) << singleton.errorString().toStdString();
    EXPECT_FALSE(object->property("known").toBool());
    QQmlComponent privateModule(&SystemViewTest::registeredEngine());
    privateModule.setData("import QtQuick\nimport Arbelo.SystemView.Private\nItem {}\n",
                          QUrl(QStringLiteral("qrc:/systemview-items-test/RegistrationPrivate.qml")));
    EXPECT_TRUE(privateModule.isError());
}

// A selected instance shows its buttons; the palette button opens its palette, whose information
// page edits the comment as one undo step, and whose close button closes it. Every registered
// component of the module loads.
TEST_F(InstanceRootItemsWithView, ActionButtonsAndThePaletteAsAPersonUsesThem)
{
    for (const QString& name : SystemViewModule::componentNames()) {
        if (name == QLatin1String("SystemViewTheme"))
            continue;
        QQmlComponent component(&SystemViewTest::registeredEngine());
        component.setData("import Arbelo.SystemView\nimport Arbelo.SystemView.Overlays\nimport "
                          "Arbelo.SystemView.Palette\n" + name.toUtf8() + " {}\n",
                          QUrl(QStringLiteral("qrc:/systemview-items-test/Component.qml")));
        EXPECT_FALSE(component.isError()) << name.toStdString() << " " << component.errorString().toStdString();
    }

    auto window = makeViewWindow();
    ASSERT_TRUE(window);
    QQuickItem* content = window->contentItem();
    QQuickItem* itemA = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (itemA = findVisualItem(content, QStringLiteral("instance_A"))); }, 3000));
    // The instance's frame in its group's content, whose parts are the module's resizable container
    // of an instance.
    auto* frameA = qobject_cast<InstanceFrame*>(itemA);
    ASSERT_TRUE(frameA);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameA->parts() != nullptr; }, 2000));
    EXPECT_TRUE(QByteArray(frameA->parts()->metaObject()->className()).startsWith("ResizableInstanceContainerItem"))
        << frameA->parts()->metaObject()->className();
    auto centreOf = [](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(itemA));
    ASSERT_TRUE(a->selected());
    QQuickItem* paletteButton = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (paletteButton = findVisualItem(itemA, QStringLiteral("paletteButton"))); }, 2000));
    ASSERT_TRUE(paletteButton->isVisible()) << "a class instance can open its palette";
    ASSERT_TRUE(findVisualItem(itemA, QStringLiteral("deleteButton")));
    QTest::qWait(30);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_actions_overlay"));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(paletteButton));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (field = findVisualItem(content, QStringLiteral("commentField"))); }, 2000))
        << "the palette opened";
    const QJsonObject before = json();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(field));
    ASSERT_TRUE(field->hasActiveFocus());
    for (const QChar character : QStringLiteral("Reads the sensor"))
        QTest::keyClick(window.get(), character.toLatin1());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(a->comment(), QStringLiteral("Reads the sensor"));
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "one undo step";
    QTest::qWait(30);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_comment"));
    UndoRedo::instance()->undo();
    EXPECT_EQ(json(), before) << "undo restores the document exactly";

    QQuickItem* close = findVisualItem(content, QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(close));
    EXPECT_TRUE(QTest::qWaitFor([&] { return findVisualItem(content, QStringLiteral("commentField")) == nullptr; }, 2000))
        << "closed by its own button";
}

// The content of a nested group exists while the view is zoomed in far enough: zoomed out with
// the keyboard it is destroyed, zoomed back in it is made again.
TEST_F(InstanceRootItemsWithView, NestedContentFollowsTheZoom)
{
    const QString innerUuid = handler->createInstanceFromClass(view, b, QPointF(20, 20), false, systemClass,
                                                               SystemDocumentColor::GREY,
                                                               SystemDocumentIcon::ICON_PACKAGE, "Inner", false);
    auto* inner = qobject_cast<SystemViewBaseGroupInstance*>(view->getClassInstance(innerUuid));
    ASSERT_TRUE(inner);
    ASSERT_FALSE(handler->createInstanceFromClass(view, inner, QPointF(10, 10), false, systemClass,
                                                  SystemDocumentColor::BLUE, SystemDocumentIcon::ICON_PACKAGE, "Deep", false)
                     .isEmpty());
    auto window = makeViewWindow(true);
    ASSERT_TRUE(window);
    QQuickItem* content = window->contentItem();
    auto deep = [content] { return findVisualItem(content, QStringLiteral("instance_Deep")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return deep() != nullptr; }, 3000)) << "zoom 1: the nested content is there";
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_nested_content"));

    for (int i = 0; i < 5; ++i)
        Q_EMIT manager->zoomOut();
    EXPECT_TRUE(QTest::qWaitFor([&] { return deep() == nullptr; }, 3000)) << "zoomed out: destroyed";
    EXPECT_TRUE(findVisualItem(content, QStringLiteral("instance_B"))) << "the first level stays";
    for (int i = 0; i < 5; ++i)
        Q_EMIT manager->zoomIn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return deep() != nullptr; }, 3000)) << "zoomed in again: made again";
}

// A view of many instances fitted whole shows them far out, without parts. Zoomed back to 1, at
// once or animated (as the keyboard and the menu do), only the frames still in the view make their
// parts: those the zoom drops make none (each would build an instance's whole look for nothing; a
// view of 1,000 took seconds).
TEST_F(InstanceRootItemsWithView, ZoomingInMakesPartsOnlyForTheFramesItKeeps)
{
    // 12 x 10 instances, 300 apart, from (0, 0).
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 12; ++column)
            ASSERT_TRUE(createInstance(QStringLiteral("G%1_%2").arg(row).arg(column), QPointF(300 * column, 300 * row)));
    }
    auto window = makeViewWindow(true);
    ASSERT_TRUE(window);
    QQuickItem* content = window->contentItem();
    WorkspacePlane* plane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* scene = manager->sceneItem();
        return (plane = scene ? qobject_cast<WorkspacePlane*>(scene->parentItem()) : nullptr) != nullptr;
    }, 3000));
    // The frames in the scene (a dropped frame leaves it at once, and is deleted later).
    auto frames = [content] {
        QList<InstanceFrame*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            auto* frame = qobject_cast<InstanceFrame*>(item);
            if (frame && frame->instance() && frame->instance()->name().startsWith(QLatin1Char('G')))
                found << frame;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(content);
        return found;
    };
    const QRectF all(0, 0, 300 * 11 + 200, 300 * 9 + 200);
    struct Case
    {
        const char* what;
        std::function<void()> zoomIn;
    };
    const Case cases[] = {
        {"at once", [plane] { plane->resetZoom(false); }},
        {"animated by the manager's reset of the zoom", [this] { Q_EMIT manager->resetZoom(); }},
    };
    for (const Case& c : cases) {
        plane->fitViewportToArea(all, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 120; }, 5000))
            << c.what << ": fitted, every instance has its frame";
        QTest::qWait(50);
        for (InstanceFrame* frame : frames()) {
            ASSERT_TRUE(frame->farOut()) << c.what;
            ASSERT_EQ(frame->parts(), nullptr) << c.what << ": far out a frame is alone";
        }

        // Every frame that makes parts from now on is noted.
        QList<QPointer<InstanceFrame>> madeParts;
        QList<QMetaObject::Connection> noted;
        for (InstanceFrame* frame : frames()) {
            noted << QObject::connect(frame, &InstanceFrame::partsChanged, frame, [frame, &madeParts] {
                if (frame->parts())
                    madeParts << frame;
            });
        }
        c.zoomIn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() < 120 && plane->zoom() == 1.0; }, 5000))
            << c.what << ": zoom 1 drops most frames";
        QTest::qWait(100);
        for (const QMetaObject::Connection& connection : noted)
            QObject::disconnect(connection);
        const QList<InstanceFrame*> kept = frames();
        for (InstanceFrame* frame : kept)
            EXPECT_TRUE(frame->farOut() || frame->parts()) << c.what << " " << frame->instance()->name().toStdString();
        int dropped = 0;
        for (const QPointer<InstanceFrame>& frame : madeParts) {
            if (!frame || !kept.contains(frame.data()))
                ++dropped;
        }
        EXPECT_EQ(dropped, 0) << c.what << ": " << madeParts.size() << " frames made parts, " << kept.size()
                              << " are kept";
        QTest::qWait(30);
        SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_zoomed_in_%1").arg(QString::fromLatin1(c.what).replace(' ', '_')));
    }
}

int qInitResources_systemview();
int qCleanupResources_systemview();

// The bundle "systemview" (the module's QML files and the hatch tiles) is there once the library is
// loaded; its two functions take it away and bring it back.
TEST(SystemViewResources, TheBundleIsRegisteredAndCanBeTakenAwayAndBack)
{
    const QStringList files = {QStringLiteral(":/qml/Arbelo/SystemView/Workspace.qml"),
                               QStringLiteral(":/qml/Arbelo/SystemView/Popups/InstancePalette.qml"),
                               QStringLiteral(":/resources/svg/dark-hatch-pattern.svg"),
                               QStringLiteral(":/resources/svg/light-hatch-pattern.svg")};
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // Its QML files: the registered components and the few that these reach by folder or by URL.
    QStringList expected = SystemViewModule::componentNames();
    for (const char* name : {"Overlays/ClassInstanceActionsOverlay", "Overlays/DragNDropTargetOverlay",
                             "Overlays/CreateLinkOverlay", "Overlays/ToolInstanceActionsOverlay",
                             "Overlays/ToolInstanceLockedStateOverlay", "Palette/RunningInstanceItem",
                             "Palette/EncounteredAgentsOnHostItem", "Palette/ClassInstanceInfoPage",
                             "Palette/ClassInstancesPage", "Palette/CommonInstancesPage",
                             "Palette/GroupToolInstancePalette", "Palette/InstanceCmdLineItem",
                             "Palette/ToolInstancePalette", "IOMuteFeedback", "MutableIOConnectionPoint",
                             "SystemViewItemFallback_MissingToolPlugin", "SystemViewItemFallback_QmlErrors",
                             "SystemViewItemFallback_UnsupportedType", "Palette/ConflictingRunningInstanceItem",
                             "Palette/DefaultInstanceItem", "Palette/InstancePathItem",
                             "Palette/RadioExpanderPalette", "Palette/RunningInstanceDetailsPopup",
                             "Popups/ArbeloDraggablePopupBase", "Popups/InstancePalette"})
        expected << QLatin1String(name);
    // (and nothing else: no module file that would list the components under another folder's
    // module)
    QStringList bundled;
    const QDir folder(QStringLiteral(":/qml/Arbelo/SystemView"));
    QDirIterator qml(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (qml.hasNext()) {
        const QString file = folder.relativeFilePath(qml.next());
        EXPECT_TRUE(file.endsWith(QLatin1String(".qml"))) << file.toStdString();
        bundled << file.chopped(4);
    }
    bundled.sort();
    expected.sort();
    EXPECT_EQ(bundled, expected);
    EXPECT_EQ(qCleanupResources_systemview(), 1);
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(qInitResources_systemview(), 1);
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

namespace {

// A drag source whose payloads the test follows.
class FollowedDragSource : public BaseDragNDropItem
{
public:
    mutable QList<QPointer<QMimeData>> payloads;

protected:
    QMimeData* _getDragMimeData() const override
    {
        QMimeData* payload = DragNDropUtils::mimeDataForSystemViewToolInstance(QStringLiteral("tool"));
        payloads.append(payload);
        return payload;
    }
};

} // namespace

// A drag whose image is a rendering of an item waits for the next frame; when that frame can no
// longer come the drag is dropped and its payload freed, and the next drag is not refused. So it
// is for a drag asked of the drag runner and for one of a drag source item (which outlives the
// window here).
TEST(DragImageFromItem, APayloadWaitingForAnImageThatNeverComesIsFreed)
{
    DragNDropUtils* utils = DragNDropUtils::instance();
    QSignalSpy started(utils, &DragNDropUtils::dragStarted);
    FollowedDragSource source;
    using Starter = std::function<QPointer<QMimeData>(QQuickItem*)>;
    const Starter byRunner = [utils](QQuickItem* item) {
        QPointer<QMimeData> payload = DragNDropUtils::mimeDataForSystemViewToolInstance(QStringLiteral("tool"));
        utils->startDrag(item, nullptr, payload.data(), {}, Qt::CopyAction, Qt::CopyAction);
        return payload;
    };
    const Starter bySourceItem = [&source](QQuickItem* item) {
        source.setimageFromItem(item);
        source.startDrag();
        return source.payloads.isEmpty() ? QPointer<QMimeData>() : source.payloads.constLast();
    };
    struct Case
    {
        const char* what;
        const Starter& drag;
        std::function<void(std::unique_ptr<QQuickWindow>&)> abandon;
    };
    const auto hide = [](std::unique_ptr<QQuickWindow>& window) { window->hide(); };
    const auto destroy = [](std::unique_ptr<QQuickWindow>& window) { window.reset(); };
    const Case cases[] = {
        {"runner, window hidden", byRunner, hide},
        {"runner, window deleted", byRunner, destroy},
        {"drag source item, window hidden", bySourceItem, hide},
        {"drag source item, window deleted", bySourceItem, destroy},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QQuickWindow> window = makeWindow("import QtQuick\nWindow { width: 120; height: 80; "
                                                          "visible: true\n  Rectangle { objectName: \"image\"; "
                                                          "width: 50; height: 20; color: \"red\" } }\n");
        ASSERT_TRUE(window);
        auto* item = child(window.get(), "image");
        // Asked again before the frame: the newer drag takes the place of the first.
        QPointer<QMimeData> first = c.drag(item);
        QPointer<QMimeData> second = c.drag(item);
        ASSERT_FALSE(first.isNull() || second.isNull()) << c.what;
        c.abandon(window);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return first.isNull() && second.isNull(); }, 2000))
            << c.what;
        EXPECT_FALSE(utils->dragInProgress()) << c.what;
    }
    EXPECT_EQ(started.count(), 0);
}
