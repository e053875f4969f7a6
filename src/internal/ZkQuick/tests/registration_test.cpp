/*
 * Loads QML snippets that import ZkQuick 1.0 and checks that the types exist, take their
 * properties and pass the values on to the C++ objects behind them. A test first registers the
 * types, sets up its own engine where the snippet needs it, and then calls loadQml(), which
 * returns the root object or the error text. Types meant for internal use are checked the other
 * way round: creating them must fail with a message.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "ZkQuick.h"
#include "ZkQuickGeneral.h"
#include "ZkQuickTestSupport.h"
#include "base/ZkQmlSortFilterProxyModel.h"
#include "enums/ZkCornerPosition.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"
#include "graphics/svg/ZkSvgVectorSubItemAlias.h"

namespace {

// Type registration holds for the whole process while engine setup is per engine, so each test
// calls this first and works alone or in any order.
void registerToolkitOnce()
{
    zkRegisterToolkitOnce();
}

// On failure object is null and errors holds the reason, which the assertions print.
struct LoadedQml
{
    std::unique_ptr<QObject> object;
    QString errors;
};

// The engine has to outlive the returned object, so callers declare it before the LoadedQml.
LoadedQml loadQml(QQmlEngine& engine, const QByteArray& body)
{
    QQmlComponent component(&engine);
    // The file behind this URL need not exist, as the text is passed in. The URL serves as base
    // for relative addresses and appears in error messages.
    component.setData("import QtQuick\nimport ZkQuick 1.0\n" + body, QUrl(QStringLiteral("file:///registration.qml")));
    LoadedQml loaded;
    loaded.object.reset(component.create());
    // Read after create(), so it covers errors from creation as well as from compiling.
    loaded.errors = component.errorString();
    return loaded;
}

} // namespace

TEST(Registration, ShapesAndModelsAreCreatableUnderZkQuick)
{
    registerToolkitOnce();
    QQmlEngine engine;
    ZkQuick::initializeEngine(&engine);
    // Loading is a check in itself: one unknown type or property makes the whole component fail
    // and leaves the root null.
    const LoadedQml loaded = loadQml(engine, R"(
        Item {
            property var corner: ZkCornerPosition.TopRightCorner
            property var corners: ZkCornerPosition.allValues()
            property var behaviour: ZkUpdateBehavior.TRAILING
            ZkRectangle { objectName: "rect"; width: 40; height: 20; radius: 4; border.width: 2; color: "red" }
            ZkSmoothShadingRectangle { topLeftColor: "blue" }
            ZkRectangularBubbleShape { tailEdge: Qt.TopEdge }
            ZkSmoothShadingRectangularBubbleShape {}
            ZkIsoscelesTriangle { tipPosition: Qt.LeftEdge }
            ZkRightTriangle { rightAnglePosition: ZkCornerPosition.BottomRightCorner }
            ZkSmoothShadingRightTriangle {}
            ZkPieSlice { objectName: "pie"; width: 100; height: 100; sweepAngle: 90 }
            ZkCubicBezierCurve { objectName: "curve"; secondPoint: Qt.point(100, 0); strokeWidth: 4 }
            ZkTwoStrokesCubicBezierCurve { outerStrokeWidth: 2 }
            ZkLine { x2: 10 }
            ZkDebounce {}
            ZkThrottle {}
            ZkObjectAssociationQuery {}
            property var proxy: ZkSortFilterProxyModel {}
        }
    )");
    ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
    QObject* root = loaded.object.get();
    EXPECT_EQ(root->property("corner").toInt(), int(ZkCornerPosition::TopRightCorner));
    EXPECT_EQ(root->property("corners").toList().size(), 4);
    // Pins the number behind TRAILING, so reordering the enum breaks this test.
    EXPECT_EQ(root->property("behaviour").toInt(), 2);

    auto* rect = root->findChild<ZkRectangle*>(QStringLiteral("rect"));
    ASSERT_TRUE(rect);
    // The grouped property border.width has to arrive in the rectangle's border object.
    EXPECT_EQ(rect->border()->width(), 2);
    EXPECT_EQ(rect->radius(), 4);
    EXPECT_EQ(rect->color(), QColor(Qt::red));
    auto* pie = root->findChild<ZkPieSlice*>(QStringLiteral("pie"));
    ASSERT_TRUE(pie);
    // Only sweepAngle is set to 90, so an end angle of 90 means the start angle defaults to 0.
    EXPECT_EQ(pie->endAngle(), 90);
    auto* curve = root->findChild<ZkCubicBezierCurve*>(QStringLiteral("curve"));
    ASSERT_TRUE(curve);
    // The snippet gives the curve no width. Its second point is at x 100 and the stroke is 4 wide,
    // so the box must come out wider than 100.
    EXPECT_GT(curve->width(), 100); // the item follows the curve's box
    // Confirms which C++ class stands behind the QML name ZkSortFilterProxyModel.
    EXPECT_TRUE(qobject_cast<ZkQmlSortFilterProxyModel*>(root->property("proxy").value<QObject*>()));
}

TEST(Registration, SvgTypesAndTheImageProvider)
{
    registerToolkitOnce();
    QQmlEngine engine;
    ZkQuick::initializeEngine(&engine);
    EXPECT_TRUE(engine.imageProvider(QStringLiteral("zksvg")));
    // The two kinds of file cache load the same file, and the items refer to them by id. The alias
    // gets its element through vectorItem, so it depends on that item's cache too.
    const LoadedQml loaded = loadQml(engine, R"(
        Item {
            property var rule: ZkFillRule.NONZERO
            property var join: ZkLineJoin.MITER
            property var cap: ZkLineCap.ROUND
            property string line: ZkSvgUtils.pathForLine(1, 2, 3, 4)
            property size iconSize: ZkSvgImageProviderHelper.requestImageSize("image://zksvg/zktest/icons.svg#save")
            ZkSvgRectangle { radiusX: 2 }
            ZkSvgCircle { useSvgGeometry: true; radius: 3 }
            ZkSvgEllipse {}
            ZkSvgLine { stroke: "red" }
            ZkSvgPath { path: "M0 0 L1 1"; fillRule: ZkFillRule.EVENODD }
            ZkSvgPolyline { points: "0,0 1,1" }
            ZkSvgFileCache { id: raster; svgFile: "qrc:/zktest/icons.svg" }
            ZkSvgItem { objectName: "raster"; svgFileCache: raster; svgElementId: "save"
                        transform: ZkSvgTransform { a: 2 } }
            ZkSvgVectorFileCache { id: vector; svgFile: "qrc:/zktest/icons.svg" }
            ZkSvgVectorItem { id: vectorItem; objectName: "vector"; svgVectorFileCache: vector; svgElementId: "save" }
            ZkSvgVectorSubItemAlias { objectName: "alias"; source: vectorItem; svgElementId: "save"; fill: "blue" }
            ZkSvgImage { objectName: "image"; svgFileCache: raster; svgElementId: "save"; sourceScale: 2 }
        }
    )");
    ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
    QObject* root = loaded.object.get();
    // The QML enums must carry the same numbers as Qt's fill, join and cap enums, as the next
    // checks show for one value of each.
    EXPECT_EQ(root->property("rule").toInt(), int(Qt::WindingFill));
    EXPECT_EQ(root->property("join").toInt(), int(Qt::SvgMiterJoin));
    EXPECT_EQ(root->property("cap").toInt(), int(Qt::RoundCap));
    EXPECT_EQ(root->property("line").toString(), QStringLiteral("M1, 2 L3, 4"));
    // The helper answers with the size of the "save" element, 16 x 8, which the image checks below
    // build on.
    EXPECT_EQ(root->property("iconSize").toSize(), QSize(16, 8));
    auto* raster = root->findChild<ZkSvgItem*>(QStringLiteral("raster"));
    ASSERT_TRUE(raster);
    EXPECT_TRUE(raster->svgElementIdExists());
    auto* vector = root->findChild<ZkSvgVectorItem*>(QStringLiteral("vector"));
    ASSERT_TRUE(vector);
    EXPECT_TRUE(vector->svgElementIdExists());
    auto* alias = root->findChild<ZkSvgVectorSubItemAlias*>(QStringLiteral("alias"));
    // Both pointers are checked, because the next line dereferences the item the alias found.
    ASSERT_TRUE(alias && alias->item());
    // A fill set on the alias has to reach the sub-item inside the vector item.
    EXPECT_EQ(alias->item()->property("fill").value<QColor>(), QColor(Qt::blue));
    auto* image = root->findChild<QQuickItem*>(QStringLiteral("image"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->property("svgWidth").toReal(), 16);
    EXPECT_EQ(image->width(), 16);
    // sourceScale 2 doubles the requested pixels, 16 x 8 to 32 x 16, while the item itself stays
    // 16 wide.
    EXPECT_EQ(image->property("sourceSize").toSize(), QSize(32, 16));
    // Only the start is compared, since a size query may follow. QUrl puts the host in lower case,
    // so the provider reads zksvg here, while the string in _sizeSource keeps its capital.
    EXPECT_TRUE(image->property("source").toUrl().toString().startsWith(QStringLiteral("image://zksvg/zktest/icons.svg#save")))
        << image->property("source").toUrl().toString().toStdString();
}

TEST(Registration, InternalTypesRefuseCreation)
{
    registerToolkitOnce();
    QQmlEngine engine;
    for (const char* type : {"ZkBorder", "ZkSvgVectorGroupItem", "MouseEvent", "ZkSortFilterProxyModelCpp", "AbstractZkCustomItemListModel",
                             "AbstractZkEnumListModel", "AbstractZkNumericListModel", "ZkEnumListItemData", "ZkDropAreaDrag",
                             "ZkDropAreaEvent", "ZkDropAreaFineGrainedMatchEvent", "ZkCursor", "ZkQuickDebug", "ZkSharedTooltip",
                             "ZkControlsTooltip", "ZkWindowDecoration"}) {
        // The type is created as a property value, so types that are not visual items can be tried
        // the same way.
        const LoadedQml loaded = loadQml(engine, QByteArray("Item { property var x: ") + type + " {} }");
        EXPECT_FALSE(loaded.object) << type;
        // An unknown name would also give a null object. The message shows that the type is
        // registered and refuses creation on purpose.
        EXPECT_TRUE(loaded.errors.contains(QStringLiteral("Internal class"))) << type << ": " << loaded.errors.toStdString();
    }
    // short names only: the class names of the shapes' bases are not QML types
    EXPECT_FALSE(loadQml(engine, "ZkAbstractShape {}").object);
    // Unlike the list above, these names are expected not to load at all; no message is required.
    EXPECT_FALSE(loadQml(engine, "ZkSvgVectorRectangleItem {}").object);
    // The log checks in the utility tests filter on this category name, so a rename has to change
    // both.
    EXPECT_EQ(QString::fromLatin1(ZkQuickGeneral().categoryName()), QStringLiteral("zkquick.general"));
}

TEST(Registration, EveryEngineCanBeInitialised)
{
    registerToolkitOnce();
    QQmlEngine first, second;
    ZkQuick::initializeEngine(&first);
    // A second engine in the same process needs its own setup; work done once for the first must
    // not cause this one to be skipped.
    ZkQuick::initializeEngine(&second);
    ZkQuick::initResources();
    EXPECT_TRUE(loadQml(second, "ZkRectangle {}").object);
}

// Items, handlers, controls and singletons of the toolkit's interaction classes.
TEST(Registration, InteractionTypesUnderZkQuick)
{
    registerToolkitOnce();
    QQmlEngine engine;
    ZkQuick::initializeEngine(&engine);
    // The singletons are collected in an array so that each is really resolved, not merely
    // registered. The items are nested where the toolkit nests them, such as a sub-area inside its
    // drop area.
    const LoadedQml loaded = loadQml(engine, R"(
        Item {
            property var singletons: [ZkQmlEngine, ZkQmlUtils, ZkQmlHotReloader, ZkSharedTooltipStyle, ZkControlsTooltipStyle,
                                      ZkSnapshotHelper, ZkOSUtils]
            property var batches: ZkQuickDebugVisualizationMode.Batches
            ZkDropArea { ZkDropSubArea {} }
            ZkListView {}
            ZkOverlayItem {}
            ZkInnerPointerEventsArea { ZkTapHandler { autofix: false } ZkWheelHandler {} ZkHoverHandler {} }
            ZkQuickComboBox {}
            ZkQuickTextField {}
            ZkQuickTextArea { indentWidth: 20 }
            ZkLayer {}
            ZkPopupBase {}
            ZkTooltip {}
        })");
    ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
    const QVariantList singletons = loaded.object->property("singletons").toList();
    // ASSERT fixes the length first; otherwise an empty list would pass the loop without checking
    // anything.
    ASSERT_EQ(singletons.size(), 7);
    for (const QVariant& singleton : singletons)
        EXPECT_TRUE(singleton.value<QObject*>());
    EXPECT_EQ(loaded.object->property("batches").toInt(), 1);
}

// The address ZkSvgImage asks the provider for, built from the file, element id and flags.
TEST(Registration, SvgImageAddresses)
{
    registerToolkitOnce();
    QQmlEngine engine;
    ZkQuick::initializeEngine(&engine);
    struct Case {
        const char* properties;
        const char* address;
    };
    // "qrc:/icons/a.svg" becomes /icons/a.svg, while a local file gets the /~file prefix, which
    // keeps the two apart. The element id follows "#" and is left out for a whole file. A size
    // that is not required is written as -1. With neither an id nor displayWholeSvgFile there is
    // nothing to ask for, so the address is empty.
    const Case cases[] = {
        {R"(svgFile: "qrc:/icons/a.svg"; svgElementId: "x")", "image://Zksvg/icons/a.svg#x?width=-1&height=-1"},
        {R"(svgFile: "qrc:/icons/a.svg"; displayWholeSvgFile: true; requiredSvgWidth: 8)", "image://Zksvg/icons/a.svg?width=8&height=-1"},
        {R"(svgFile: "file:///tmp/b.svg"; svgElementId: "y")", "image://Zksvg/~file/tmp/b.svg#y?width=-1&height=-1"},
        {R"(svgFile: "qrc:/icons/a.svg")", ""},
    };
    for (const Case& c : cases) {
        const LoadedQml loaded = loadQml(engine, QByteArray("ZkSvgImage { ") + c.properties + " }");
        ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
        // Compared as a plain string, so the capital in the provider name counts here.
        EXPECT_EQ(loaded.object->property("_sizeSource").toString(), QString::fromLatin1(c.address)) << c.properties;
        if (!*c.address) { // shows nothing: size 0 x 0, not the provider's -1 of an empty address
            EXPECT_EQ(qobject_cast<QQuickItem*>(loaded.object.get())->width(), 0);
            EXPECT_EQ(qobject_cast<QQuickItem*>(loaded.object.get())->height(), 0);
        }
    }
}
