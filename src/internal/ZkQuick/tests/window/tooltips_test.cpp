// Shared and controls tooltips in a real window: the current item, the display flags and their
// pulses, forced show and hide, placement around the item, mouse following, and the controls
// kind's `window` notification.
#include <QCursor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../ZkQuickTestSupport.h"
#include "graphics/misc/ZkTooltips.h"
#include "window_scene.h"

namespace {

// Puts a layer that fills the window behind the given items, so that shared tooltips have a place
// to open in and layer coordinates equal window coordinates. An animation time of 0 leaves the
// delays and timeouts as the time to wait for.
struct TooltipScene : ZkWindowScene
{
    explicit TooltipScene(const QByteArray& body)
        : ZkWindowScene("tooltips.qml", 400, 300, body + "\nZkLayer { id: layer; anchors.fill: parent; animationDuration: 0 }")
    {
    }
    // The styles are shared instances that outlive the scene. This body runs before the window and
    // the engine of the base are destroyed, so the current item is let go while it still exists,
    // and the next test starts without one.
    ~TooltipScene()
    {
        ZkSharedTooltipStyle::instance()->setcurrentItem(nullptr);
        ZkControlsTooltipStyle::instance()->setcurrentItem(nullptr);
    }
    // The tooltip is kept as a dynamic property of the engine. Until one has been made the
    // property is unset and the result is null, so ask only after a first request.
    QObject* sharedTooltip() { return engine.property("__private__ZkSharedTooltip").value<QObject*>(); }
};

// The first item keeps the default placement, the second goes to the left, and the third to the
// bottom right and free of the layer's bounds. Tests below use the positions and sizes as numbers,
// so a change here changes their expectations. Delays of 30 ms keep the waits short.
const char* kItems = R"(
    Rectangle { id: first; objectName: "first"; x: 100; y: 100; width: 80; height: 40
        ZkSharedTooltip.text: "first tip"; ZkSharedTooltip.delay: 30; ZkSharedTooltip.timeout: 30 }
    Rectangle { id: second; objectName: "second"; x: 250; y: 100; width: 60; height: 40
        ZkSharedTooltip.text: "second tip"; ZkSharedTooltip.delay: 30
        ZkSharedTooltip.horizontalAlignment: Qt.AlignLeft; ZkSharedTooltip.verticalAlignment: Qt.AlignVCenter }
    Rectangle { id: third; x: 20; y: 200; width: 40; height: 40
        ZkSharedTooltip.horizontalAlignment: Qt.AlignRight; ZkSharedTooltip.verticalAlignment: Qt.AlignBottom
        ZkSharedTooltip.keepInsideParentLayer: false }
)";

} // namespace

TEST(SharedTooltip, CurrentItemAndDisplayPulses)
{
    TooltipScene scene(kItems);
    ASSERT_TRUE(scene.window);
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    // Watches the flag that asks for the tooltip. The flag changes at once with a request, while
    // the tooltip itself follows after the delay or the timeout.
    QSignalSpy display(style, &ZkAbstractTooltipStyle::displayTooltipAfterDelayChanged);

    scene.eval("first.ZkSharedTooltip.visible = true");
    QObject* tooltip = scene.sharedTooltip();
    ASSERT_TRUE(tooltip); // created on first need, owned by the engine
    EXPECT_EQ(tooltip->parent(), &scene.engine);
    EXPECT_TRUE(style->displayTooltipAfterDelay());
    QTRY_VERIFY(tooltip->property("isOpened").toBool());
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("first tip"));
    // An opened tooltip must not count as modal content of the layer, or it would block the window
    // below it.
    EXPECT_EQ(scene.eval("layer.currentLayerContent === null || !layer.currentLayerContent.isModal").toBool(), true);

    // showing the current item again restarts the delay: the flag falls and rises
    display.clear();
    scene.eval("first.ZkSharedTooltip.visible = true");
    EXPECT_EQ(display.count(), 2);

    // showing another item closes the first at once and shows the second's text after its delay
    scene.eval("second.ZkSharedTooltip.visible = true");
    // The current item is the attached object and not the rectangle it belongs to; comparing with
    // the rectangle itself would fail.
    EXPECT_EQ(scene.eval("ZkSharedTooltipStyle.currentItem === second.ZkSharedTooltip").toBool(), true);
    // This waits for the second tooltip only because the first closed at once. Were that one still
    // open, the condition would hold right away and the text could be read too early.
    QTRY_VERIFY(tooltip->property("isOpened").toBool());
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("second tip"));

    // ending the request keeps the current item; the tooltip closes after the timeout
    scene.eval("second.ZkSharedTooltip.visible = false");
    // The request ends immediately, but the open state has to be awaited: the second item sets no
    // timeout of its own, so the default one applies.
    EXPECT_FALSE(style->displayTooltipAfterDelay());
    EXPECT_EQ(scene.eval("ZkSharedTooltipStyle.currentItem === second.ZkSharedTooltip").toBool(), true);
    QTRY_VERIFY(!tooltip->property("isOpened").toBool());
}

TEST(SharedTooltip, ForcedShowAndHide)
{
    TooltipScene scene(kItems);
    ASSERT_TRUE(scene.window);
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    scene.eval("first.ZkSharedTooltip.show('forced')");
    QObject* tooltip = scene.sharedTooltip();
    ASSERT_TRUE(tooltip);
    // While this flag is set, the values given to show() take the place of the item's own text and
    // times, so its delay of 30 does not apply.
    EXPECT_TRUE(style->useForcedValues());
    EXPECT_EQ(style->forcedValueDelay(), 0); // no delay given: at once
    QTRY_VERIFY(tooltip->property("isOpened").toBool());
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("forced"));
    scene.eval("first.ZkSharedTooltip.hide()");
    // Hiding by force uses a timeout of 0 in place of the 30 the item asks for.
    EXPECT_EQ(style->forcedValueTimeout(), 0);
    QTRY_VERIFY(!tooltip->property("isOpened").toBool());
    // a plain request afterwards shows the item's own text again
    scene.eval("first.ZkSharedTooltip.visible = true");
    // Setting visible drops the forced values. If they stayed, the tooltip would open once more
    // with "forced".
    EXPECT_FALSE(style->useForcedValues());
    QTRY_VERIFY(tooltip->property("isOpened").toBool());
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("first tip"));
}

TEST(SharedTooltip, PlacementAroundTheItem)
{
    TooltipScene scene(kItems);
    ASSERT_TRUE(scene.window);
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    auto* first = scene.window->findChild<QQuickItem*>(QStringLiteral("first"));
    // The position is read without waiting for the tooltip to open. While closed it is given in
    // the item's coordinates, so the 40 and 40 checked below are the item's width and height, and
    // its place at (20, 200) plays no part.
    scene.eval("third.ZkSharedTooltip.visible = true");
    QObject* tooltip = scene.sharedTooltip();
    ASSERT_TRUE(tooltip);
    // right and bottom: at the item's bottom-right corner, no size computed
    EXPECT_EQ(tooltip->property("x").toReal(), 40);
    EXPECT_EQ(tooltip->property("y").toReal(), 40);
    // Clearing the current item ends the use of the third item, so the position read for the first
    // one below belongs to a closed tooltip and not to one that is still showing.
    scene.eval("third.ZkSharedTooltip.visible = false; ZkSharedTooltipStyle.currentItem = null");

    scene.eval("first.ZkSharedTooltip.visible = true");
    // The size depends on the font, so it is measured and not written as a number. It is already
    // known before the tooltip opens.
    const qreal w = tooltip->property("width").toReal();
    const qreal h = tooltip->property("height").toReal();
    ASSERT_GT(w, 0);
    // default: centred above the item, touching it (in the item's coordinates while closed)
    EXPECT_NEAR(tooltip->property("x").toReal(), (first->width() - w) / 2, 0.01);
    EXPECT_NEAR(tooltip->property("y").toReal(), -h, 0.01);
    QTRY_VERIFY(tooltip->property("isOpened").toBool());
    // Once open, the same place is given in the layer's coordinates, so the item's position (100,
    // 100) is added. For a width of 60, x goes from 10 to 110, with the tooltip itself not having
    // moved.
    const QPointF inLayer(tooltip->property("x").toReal(), tooltip->property("y").toReal());
    EXPECT_NEAR(inLayer.x(), 100 + (80 - w) / 2, 0.01);
    EXPECT_NEAR(inLayer.y(), 100 - h, 0.01);

    // an alignment that combines flags counts as neither: placed to the right, below
    scene.eval("first.ZkSharedTooltip.horizontalAlignment = Qt.AlignLeft | Qt.AlignTop");
    // The right edge of the item is at 100 + 80 = 180. The combined flags contain AlignLeft but
    // don't equal it, so the tooltip is not put on the left. The new place applies at once to the
    // open tooltip.
    EXPECT_NEAR(tooltip->property("x").toReal(), 100 + 80, 0.01);
    (void)style;
}

TEST(SharedTooltip, FollowsTheMouseInItsWindowOnly)
{
    TooltipScene scene(kItems);
    ASSERT_TRUE(scene.window);
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    scene.eval("first.ZkSharedTooltip.followMouse = true; first.ZkSharedTooltip.verticalAlignment = Qt.AlignBottom;"
               "first.ZkSharedTooltip.horizontalAlignment = Qt.AlignRight; first.ZkSharedTooltip.visible = true");
    // Tracking starts with the request and not only when the tooltip opens, so the first position
    // can already follow the mouse.
    EXPECT_TRUE(style->isTrackingMouse());
    QObject* tooltip = scene.sharedTooltip();
    ASSERT_TRUE(tooltip);
    // In window coordinates. Less the item's position (100, 100) this is the (50, 20) expected
    // below.
    QTest::mouseMove(scene.window.get(), QPoint(150, 120));
    QCoreApplication::processEvents();
    // right and bottom of the mouse: at the mouse, in the item's coordinates while closed
    const bool opened = tooltip->property("isOpened").toBool();
    // The delay of 30 ms may or may not have passed by now. After opening, the position would be
    // in layer coordinates and these numbers would not fit, so they are checked only while closed.
    if (!opened) {
        EXPECT_NEAR(tooltip->property("x").toReal(), 50, 0.01);
        EXPECT_NEAR(tooltip->property("y").toReal(), 20, 0.01);
    }
    scene.eval("first.ZkSharedTooltip.visible = false");
    // Ending the request ends the tracking at once, without waiting for the tooltip to close.
    EXPECT_FALSE(style->isTrackingMouse());
}

TEST(ControlsTooltip, WindowNotifiesOnItsOwnSignalAndEnginesAreSeparate)
{
    TooltipScene scene(R"(
        Item { id: holder
            Rectangle { id: item; objectName: "item"; width: 50; height: 20; ZkControlsTooltip.text: "controls"; ZkControlsTooltip.delay: 0 } })");
    ASSERT_TRUE(scene.window);
    auto* item = scene.window->findChild<QQuickItem*>(QStringLiteral("item"));
    ASSERT_TRUE(item);
    // The binding in the QML text has already made the attached object. With false none is created
    // here, so the test gets the one QML uses.
    auto* attached =
        qobject_cast<ZkControlsTooltipAttachedProperty*>(qmlAttachedPropertiesObject<ZkControlsTooltipAttachedProperty>(item, false));
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->timeout(), -1);
    EXPECT_EQ(attached->window(), scene.window.get());
    QSignalSpy window(attached, &ZkAbstractTooltipAttachedProperty::windowChanged);
    QSignalSpy offset(attached, &ZkAbstractTooltipAttachedProperty::verticalAlignmentOffsetChanged);
    // Changes only the visual parent: the item leaves its window but is not deleted, so the
    // attached object stays valid and reports a null window.
    item->setParentItem(nullptr);
    EXPECT_EQ(window.count(), 1);
    EXPECT_EQ(attached->window(), nullptr);
    attached->setverticalAlignmentOffset(3);
    EXPECT_EQ(window.count(), 1); // an offset change is not a window change
    EXPECT_EQ(offset.count(), 1);
    // Needed for what follows too: the popup can show only for an item that is in a window again.
    item->setParentItem(scene.window->contentItem());
    EXPECT_EQ(window.count(), 2);

    ZkControlsTooltipStyle* style = ZkControlsTooltipStyle::instance();
    EXPECT_EQ(style->forcedValueTimeout(), -1);
    attached->setvisible(true);
    // The style is shared by all engines, while each engine keeps a popup of its own. The id is
    // the engine's address as text and tells for which of them the current item is meant.
    EXPECT_EQ(style->currentItemQmlEngineId(), ZkAbstractTooltipStyle::_pointerToString(&scene.engine));
    auto* popup = scene.engine.property("__private__ZkControlsTooltip").value<QObject*>();
    ASSERT_TRUE(popup);
    // Asked by class name, which needs no header of the popup class. Unlike the shared kind, this
    // tooltip is a controls popup, so its state is read from visible and not from isOpened.
    EXPECT_TRUE(popup->inherits("QQuickPopup"));
    QTRY_VERIFY(popup->property("visible").toBool());
    // The popup is parented to the item itself and so moves with it.
    EXPECT_EQ(popup->property("parent").value<QQuickItem*>(), item);
    attached->setvisible(false);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

TEST(SharedTooltip, AttachedToANonItem)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport ZkQuick\nQtObject { ZkSharedTooltip.text: \"x\" }", QUrl(QStringLiteral("file:///plain.qml")));
    // Starts before create(), as the warning comes while the object is built.
    ZkLogCapture log;
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(log.count("ZkSharedTooltip must be attached to an Item"), 1);
    auto* attached = qobject_cast<ZkSharedTooltipAttachedProperty*>(qmlAttachedPropertiesObject<ZkSharedTooltipAttachedProperty>(object.get(), false));
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->window(), nullptr);
    attached->setvisible(true); // no crash, and nothing shown anywhere
    // Whether a tooltip was made for this request is left open. If there is one, it must have
    // neither a parent item nor a window, so it can't be seen.
    if (auto* tooltip = qobject_cast<QQuickItem*>(engine.property("__private__ZkSharedTooltip").value<QObject*>())) {
        EXPECT_EQ(tooltip->parentItem(), nullptr);
        EXPECT_EQ(tooltip->window(), nullptr);
    }
    // No TooltipScene is at work here to clear the shared style, so the test does it before the
    // attached object goes with its owner.
    ZkSharedTooltipStyle::instance()->setcurrentItem(nullptr);
}

// What QML and the meta-object see of each kind: the properties in their order, with their types
// (the label's elide and wrap modes are Text's enums; a style's current item is its own kind's
// attached object, and the controls style's engine id follows it).
TEST(Tooltips, PropertiesInTheirOrderAndTypes)
{
    // Shared by both attached kinds, each adding its own names at the end. The order counts as
    // well as the names.
    const QStringList attached = {"text", "delay", "timeout", "visible", "maximumWidth", "maximumHeight", "maximumLineCount",
                                  "elide", "wrapMode", "followMouse", "horizontalAlignment", "horizontalAlignmentOffset",
                                  "verticalAlignment", "verticalAlignmentOffset"};
    // Common to both styles and placed behind the current item, which each style has with its own
    // type.
    const QStringList look = {"displayTooltipAfterDelay", "useForcedValues", "forcedValueText", "forcedValueDelay",
                              "forcedValueTimeout", "forcedValueDisplayTooltipAfterDelay", "color", "topLeftRadius",
                              "topRightRadius", "bottomRightRadius", "bottomLeftRadius", "fuzzyColor", "fuzzyRadius",
                              "borderColor", "borderWidth", "textColor", "textMargin", "font", "maximumWidth",
                              "maximumHeight", "margins"};
    struct Case
    {
        const QMetaObject* meta;
        QStringList names;
        QList<std::pair<const char*, const char*>> types;
    };
    const Case cases[] = {
        {&ZkSharedTooltipAttachedProperty::staticMetaObject,
         attached + QStringList{"keepInsideParentLayer", "window"},
         {{"elide", "QQuickText::TextElideMode"}, {"wrapMode", "QQuickText::WrapMode"}}},
        {&ZkControlsTooltipAttachedProperty::staticMetaObject,
         attached + QStringList{"window"},
         {{"elide", "QQuickText::TextElideMode"}, {"wrapMode", "QQuickText::WrapMode"}}},
        {&ZkSharedTooltipStyle::staticMetaObject, QStringList{"currentItem"} + look,
         {{"currentItem", "ZkSharedTooltipAttachedProperty*"}}},
        {&ZkControlsTooltipStyle::staticMetaObject, QStringList{"currentItem", "currentItemQmlEngineId"} + look,
         {{"currentItem", "ZkControlsTooltipAttachedProperty*"}}},
    };
    for (const Case& c : cases) {
        QStringList names;
        // propertyCount() includes inherited properties. Starting behind those of QObject leaves
        // out objectName but keeps what the tooltip base classes declare.
        for (int i = QObject::staticMetaObject.propertyCount(); i < c.meta->propertyCount(); ++i)
            names.append(QString::fromLatin1(c.meta->property(i).name()));
        // Compared as one joined text, so a failure shows both lists in full and a swapped pair is
        // found as well as a missing name.
        EXPECT_EQ(names.join(QStringLiteral(", ")).toStdString(), c.names.join(QStringLiteral(", ")).toStdString())
            << c.meta->className();
        for (const auto& [name, type] : c.types) {
            const int index = c.meta->indexOfProperty(name);
            // A missing property gives index -1, so the test stops here before that index is used.
            ASSERT_GE(index, 0) << c.meta->className() << "." << name;
            EXPECT_STREQ(c.meta->property(index).typeName(), type) << c.meta->className() << "." << name;
        }
    }

    // Text's modes set from QML reach the label
    TooltipScene scene(R"(
        Rectangle { id: item; width: 80; height: 40; ZkSharedTooltip.text: "modes"
            ZkSharedTooltip.elide: Text.ElideLeft; ZkSharedTooltip.wrapMode: Text.WrapAnywhere })");
    ASSERT_TRUE(scene.window);
    scene.eval("item.ZkSharedTooltip.visible = true");
    QObject* tooltip = scene.sharedTooltip();
    ASSERT_TRUE(tooltip);
    // Text's enum values equal those of Qt and QTextOption, so the numbers can be compared
    // although the types differ.
    EXPECT_EQ(tooltip->property("elide").toInt(), int(Qt::ElideLeft));
    EXPECT_EQ(tooltip->property("wrapMode").toInt(), int(QTextOption::WrapAnywhere));
}
