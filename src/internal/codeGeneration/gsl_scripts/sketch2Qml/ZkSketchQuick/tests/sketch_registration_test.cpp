// The runtime's QML registration: types reachable from QML, uncreatable reasons, the attached
// flip transform, the colour helper, and chain cycles refused from QML.
#include "ZkSketchQuick.h"
#include "sketch_test_support.h"
#include "misc/SketchFlipTransform.h"
#include "misc/SketchUtils.h"
#include "styles/SketchLayerStyle.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The caller owns the returned object, which outlives the component that made it but must go
// before the engine. A null result covers both a body that does not compile and a type that
// refuses creation; the error string is read after create(), so it can describe either.
std::unique_ptr<QObject> createFromQml(QQmlEngine& engine, const QByteArray& body, QString* errors = nullptr)
{
    QQmlComponent component(&engine);
    // The imports take the first two lines, so line numbers in an error string run two higher than
    // those in the body. The URL is only a label for messages, as the text itself comes from
    // memory.
    component.setData("import QtQuick 2.15\nimport ZkSketchQuick 1.0\n" + body, QUrl(QStringLiteral("file:///sketch_registration_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

} // namespace

TEST(SketchRegistration, UncreatableTypesGiveTheirReason)
{
    registerSketchOnce();
    QQmlEngine engine;
    struct Case { const char* qml; const char* reason; };
    // The names resolve in QML, so what has to fail is the creation. The reason is matched as a
    // substring because the engine puts its own file and line text around it.
    const Case cases[] = {
        {"SketchBorderPosition {}", "Enum"},
        {"SketchTextBehaviour {}", "Enum"},
        {"SketchFlipTransform {}", "Attached property"},
    };
    for (const Case& c : cases) {
        QString errors;
        auto object = createFromQml(engine, c.qml, &errors);
        EXPECT_EQ(object, nullptr) << c.qml;
        EXPECT_TRUE(errors.contains(QLatin1String(c.reason))) << errors.toStdString();
    }
}

TEST(SketchRegistration, StylesAndEnumsFromQml)
{
    registerSketchOnce();
    QQmlEngine engine;
    QString errors;
    // The derived style names its base through layerStyle and sets nothing but a fill colour. Its
    // border width and position are read through bindings on the root, which lets C++ check them
    // as plain properties.
    auto root = createFromQml(engine, R"(
Item {
    property SketchLayerStyle base: SketchLayerStyle { borderWidth: 3; borderPosition: SketchBorderPosition.Outside }
    property SketchLayerStyle derived: SketchLayerStyle { layerStyle: base; fillColor: "red" }
    property SketchTextStyle text: SketchTextStyle { textBehaviour: SketchTextBehaviour.FixedSize }
    property SketchTextMetrics metrics: SketchTextMetrics { text: "abc"; elide: Qt.ElideNone }
    property real width3: derived.borderWidth
    property int position: derived.borderPosition
    property color alpha: SketchUtils.multiplyAlpha("#ccff0000", 0.5)
})", &errors);
    ASSERT_NE(root, nullptr) << errors.toStdString();
    // Since derived has no border width of its own, 3 can reach it only along the layerStyle link.
    // The position below is checked in the same way with Outside.
    EXPECT_DOUBLE_EQ(root->property("width3").toDouble(), 3.0);
    EXPECT_EQ(root->property("position").toInt(), int(SketchBorderPosition::Outside));
    // The alpha byte 0xcc is 204 of 255, or 0.8, and multiplying by 0.5 gives 0.4. The tolerance
    // leaves room for rounding of the stored channel.
    EXPECT_NEAR(root->property("alpha").value<QColor>().alphaF(), 0.4, 0.01);
    EXPECT_EQ(root->property("metrics").value<QObject*>()->property("elidedText").toString(), "abc");
}

TEST(SketchRegistration, CycleFromQmlIsRefusedWithWarning)
{
    registerSketchOnce();
    QQmlEngine engine;
    // The capture has to be in place before the QML is created, because the refusal is printed
    // while the bindings of a and b are evaluated.
    SketchWarningCapture warnings;
    QString errors;
    auto root = createFromQml(engine, R"(
Item {
    property SketchLayerStyle a: SketchLayerStyle { layerStyle: b }
    property SketchLayerStyle b: SketchLayerStyle { layerStyle: a }
    property real o: a.opacity + b.opacity
})", &errors);
    ASSERT_NE(root, nullptr) << errors.toStdString();
    // Neither style sets an opacity, so each one falls back to 1 and the sum is 2. Reaching a
    // number at all also shows that the lookup along the chain ends.
    EXPECT_DOUBLE_EQ(root->property("o").toDouble(), 2.0);
    // One refused link is enough to break the loop, so exactly one warning is expected. The test
    // leaves open which of the two links survives.
    EXPECT_EQ(warnings.count(QStringLiteral("own ancestor")), 1);
}

TEST(SketchUtils, MultiplyAlpha)
{
    SketchUtils utils;
    const QColor half = QColor::fromRgba(0x80ff0000);
    struct Case { QColor in; float value; double alpha; };
    // Factors above 1 leave the alpha alone, and negative ones or NaN give 0. The values 0.999995
    // and 0.00001 probe the two ends of the range. For 0xcc the result is 0.8 * 0.5 = 0.4.
    const Case cases[] = {
        {half, 1.0f, half.alphaF()},
        {half, 2.0f, half.alphaF()},
        {half, 0.999995f, half.alphaF()},
        {QColor::fromRgba(0xccff0000), 0.5f, 0.4},
        {half, 0.00001f, 0.0},
        {half, -1.0f, 0.0},
        {half, std::numeric_limits<float>::quiet_NaN(), 0.0},
    };
    for (const Case& c : cases) {
        const QColor out = utils.multiplyAlpha(c.in, c.value);
        // One step of an 8-bit alpha is 1/255, about 0.0039, so 0.005 forgives one step of
        // rounding but not two.
        EXPECT_NEAR(out.alphaF(), c.alpha, 0.005) << c.value;
        // QColor::rgb() reports full opacity whatever the alpha is, so this compares red, green
        // and blue alone. They must survive even when the alpha drops to 0.
        EXPECT_EQ(out.rgb(), c.in.rgb());
    }
}

TEST(SketchFlipTransform, MirrorsItemAndFollowsItsSize)
{
    registerSketchOnce();
    QQmlEngine engine;
    QString errors;
    // The inner item already has a Scale that changes nothing, so the flip has to join an existing
    // transform list without replacing it. The child property exposes the item to C++, where its
    // id cannot be used.
    auto root = createFromQml(engine, R"(
Item {
    property Item child: inner
    Item { id: inner; width: 100; height: 40; transform: Scale { xScale: 1 } }
})", &errors);
    ASSERT_NE(root, nullptr) << errors.toStdString();
    auto* parentItem = qobject_cast<QQuickItem*>(root.get());
    auto* item = root->property("child").value<QQuickItem*>();
    auto* flip = SketchFlipTransform::qmlAttachedProperties(item);
    QQmlListReference transforms(item, "transform");
    // Two entries are the item's own Scale and the flip. This is an assertion because the next
    // check reads the list at index 0.
    ASSERT_EQ(transforms.count(), 2);
    EXPECT_EQ(transforms.at(0), flip); // first in the item's list

    const QPointF p(10, 5);
    struct Step { bool h, v; double width; QPointF expected; };
    // Mirroring maps x to width - x and y to height - y: with width 100 and height 40, (10, 5)
    // becomes (90, 35). The third step changes nothing but the width, giving 200 - 10 = 190, so
    // the mirror axis has to follow the item's size. The last step must return the point
    // unchanged.
    const Step steps[] = {
        {true, false, 100, {90, 5}},
        {true, true, 100, {90, 35}},
        {true, true, 200, {190, 35}},
        {false, false, 200, {10, 5}},
    };
    for (const Step& s : steps) {
        flip->sethorizontally(s.h);
        flip->setvertically(s.v);
        item->setWidth(s.width);
        // The item sits at the parent's origin, so the mapped point shows the effect of the
        // transforms with no offset mixed in.
        const QPointF mapped = item->mapToItem(parentItem, p);
        EXPECT_NEAR(mapped.x(), s.expected.x(), 1e-4);
        EXPECT_NEAR(mapped.y(), s.expected.y(), 1e-4);
    }
}

TEST(SketchFlipTransform, NonItemWarnsAndDoesNothing)
{
    QObject plain;
    SketchWarningCapture warnings;
    // Attaching to a plain QObject still returns a usable object, and the refusal shows up as one
    // warning. The calls below rely on the pointer not being null.
    auto* flip = SketchFlipTransform::qmlAttachedProperties(&plain);
    EXPECT_EQ(warnings.count(QStringLiteral("ZkSketchFlipTransform must be attached to an Item")), 1);
    flip->sethorizontally(true);
    QMatrix4x4 m;
    flip->applyTo(&m);
    // The matrix starts as identity, so it must still be identity after applyTo even though the
    // horizontal flag was switched on just before.
    EXPECT_TRUE(m.isIdentity());
}

// Members that a Qt Quick base class added in a later revision are reachable only through the
// base revisions the runtime registers: object declarations are checked against the revision.
TEST(SketchRegistration, BaseRevisionsPublishLaterMembers)
{
    registerSketchOnce();
    const struct
    {
        // The members string is pasted into the object's braces, so an unknown property or signal
        // handler makes the whole component fail. The handlers are empty because their existence
        // is what matters, not their effect.
        const char* type;
        const char* members;
    } cases[] = {
        {"SketchQuickButton", "onImplicitContentWidthChanged: {} onToggled: {} containmentMask: null"},
        {"SketchQuickCheckBox", "nextCheckState: function() { return Qt.Checked }"},
        {"SketchQuickComboBox", "selectTextByMouse: true; onAccepted: {} onCurrentValueChanged: {}"},
        {"SketchQuickComboBoxPopup", "horizontalPadding: 2; onOpened: {}"},
        {"SketchTextField", "placeholderTextColor: 'red'; onTextEdited: {}"},
        {"SketchTextArea", "placeholderTextColor: 'red'; tabStopDistance: 20; onEditingFinished: {}"},
    };
    for (const auto& c : cases) {
        // A new engine for each type keeps one case's loaded types and errors out of the next.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport ZkSketchQuick 1.0\n") + c.type + " { " + c.members + " }\n",
                          QUrl(QStringLiteral("file:///sketch_revisions.qml")));
        std::unique_ptr<QObject> object(component.create());
        // A non-null object is the whole check, since create() returns null if any listed member
        // is not found. The error string then names the member.
        EXPECT_NE(object, nullptr) << c.type << ": " << component.errorString().toStdString();
    }
}
