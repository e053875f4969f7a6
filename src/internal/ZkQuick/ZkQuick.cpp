#include "ZkQuick.h"

#include <QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquickevents_p_p.h>

#include "base/AbstractZkCustomItemListModel.h"
#include "base/AbstractZkEnumListModel.h"
#include "base/AbstractZkNumericListModel.h"
#include "base/ZkEnumListItemData.h"
#include "base/ZkQmlSortFilterProxyModel.h"
#include "base/ZkSortFilterProxyModel.h"
#include "enums/ZkCornerPosition.h"
#include "enums/ZkFillRule.h"
#include "enums/ZkLineCap.h"
#include "enums/ZkLineJoin.h"
#include "enums/ZkUpdateBehavior.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkLine.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/shapes/ZkRectangularBubbleShape.h"
#include "graphics/shapes/ZkTriangles.h"
#include "graphics/svg/ZkSvgFileCache.h"
#include "graphics/svg/ZkSvgImageProvider.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgUtils.h"
#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"
#include "graphics/svg/ZkSvgVectorPathItems.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"
#include "graphics/svg/ZkSvgVectorSubItemAlias.h"
#include "misc/ZkDebounce.h"
#include "misc/ZkThrottle.h"
#include "translation/ZkDynamicTranslator.h"
#include "utils/ZkUtils.h"

namespace {

constexpr const char* kUri = "ZkQuick";
constexpr const char* kInternal = "Internal class";

template <typename T>
void uncreatable(const char* name)
{
    qmlRegisterUncreatableType<T>(kUri, 1, 0, name, QString::fromLatin1(kInternal));
}

template <typename T>
void creatable(const char* name)
{
    qmlRegisterType<T>(kUri, 1, 0, name);
}

template <typename T>
void singleton(const char* name)
{
    qmlRegisterSingletonType<T>(kUri, 1, 0, name, &T::qmlSingleton);
}

} // namespace

void ZkQuick::init(QQmlEngine* engine)
{
    registerTypes();
    initializeEngine(engine);
}

void ZkQuick::registerTypes()
{
    uncreatable<QQuickMouseEvent>("MouseEvent");
    uncreatable<AbstractZkCustomItemListModel>("AbstractZkCustomItemListModel");
    uncreatable<AbstractZkNumericListModel>("AbstractZkNumericListModel");
    uncreatable<AbstractZkEnumListModel>("AbstractZkEnumListModel");
    uncreatable<ZkEnumListItemData>("ZkEnumListItemData");
    singleton<ZkDynamicTranslator>("ZkDynamicTranslator");
    uncreatable<ZkSortFilterProxyModel>("ZkSortFilterProxyModelCpp");
    creatable<ZkQmlSortFilterProxyModel>("ZkSortFilterProxyModel");
    singleton<ZkUtils>("ZkUtils");
    uncreatable<ZkBorder>("ZkBorder");
    uncreatable<ZkObjectAssociationAttachedProperty>("ZkObjectAssociation");
    creatable<ZkObjectAssociationQuery>("ZkObjectAssociationQuery");
    singleton<ZkCornerPosition>("ZkCornerPosition");
    creatable<ZkCubicBezierCurve>("ZkCubicBezierCurve");
    creatable<ZkIsoscelesTriangle>("ZkIsoscelesTriangle");
    creatable<ZkLine>("ZkLine");
    creatable<ZkPieSlice>("ZkPieSlice");
    creatable<ZkRectangle>("ZkRectangle");
    creatable<ZkRectangularBubbleShape>("ZkRectangularBubbleShape");
    creatable<ZkRightTriangle>("ZkRightTriangle");
    creatable<ZkSmoothShadingRectangle>("ZkSmoothShadingRectangle");
    creatable<ZkSmoothShadingRectangularBubbleShape>("ZkSmoothShadingRectangularBubbleShape");
    creatable<ZkSmoothShadingRightTriangle>("ZkSmoothShadingRightTriangle");
    creatable<ZkTwoStrokesCubicBezierCurve>("ZkTwoStrokesCubicBezierCurve");
    singleton<ZkFillRule>("ZkFillRule");
    singleton<ZkLineCap>("ZkLineCap");
    singleton<ZkLineJoin>("ZkLineJoin");
    singleton<ZkSvgUtils>("ZkSvgUtils");
    singleton<ZkSvgImageProviderHelper>("ZkSvgImageProviderHelper");
    creatable<ZkSvgFileCache>("ZkSvgFileCache");
    creatable<ZkSvgItem>("ZkSvgItem");
    creatable<ZkSvgTransform>("ZkSvgTransform");
    creatable<ZkSvgVectorCircleItem>("ZkSvgCircle");
    creatable<ZkSvgVectorEllipseItem>("ZkSvgEllipse");
    creatable<ZkSvgVectorLineItem>("ZkSvgLine");
    creatable<ZkSvgVectorPathItem>("ZkSvgPath");
    creatable<ZkSvgVectorPolylineItem>("ZkSvgPolyline");
    creatable<ZkSvgVectorRectangleItem>("ZkSvgRectangle");
    creatable<ZkSvgVectorFileCache>("ZkSvgVectorFileCache");
    creatable<ZkSvgVectorItem>("ZkSvgVectorItem");
    uncreatable<ZkSvgVectorGroupItem>("ZkSvgVectorGroupItem");
    creatable<ZkSvgVectorSubItemAlias>("ZkSvgVectorSubItemAlias");
    singleton<ZkUpdateBehavior>("ZkUpdateBehavior");
    creatable<ZkDebounce>("ZkDebounce");
    creatable<ZkThrottle>("ZkThrottle");

    // QML files of the toolkit, after the classes.
    qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/ZkQuick/ZkSvgImage.qml")), kUri, 1, 0, "ZkSvgImage");
}

void ZkQuick::initializeEngine(QQmlEngine* engine)
{
    if (!engine)
        qFatal("ASSERT: \"engine\" in ZkQuick::initializeEngine");
    // The engine owns its provider; the providers share one renderer cache.
    engine->addImageProvider(QStringLiteral("zksvg"), new ZkSVGImageProvider());
}

void ZkQuick::initResources()
{
}
