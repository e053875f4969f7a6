/*
 * Makes the toolkit usable from QML in two steps. registerTypes() fills Qt's type registry, which
 * belongs to the process and not to an engine. It goes through small templates that fix the URI
 * and the version, so a line of the list states just how QML may use a class and under which name;
 * types written in QML are added last. initializeEngine() then changes a single engine by giving
 * it the image provider, and init() chains the two.
 */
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
#include "dragndrop/ZkDropArea.h"
#include "enums/ZkCornerPosition.h"
#include "enums/ZkFillRule.h"
#include "enums/ZkLineCap.h"
#include "enums/ZkLineJoin.h"
#include "enums/ZkUpdateBehavior.h"
#include "enums/ZkQuickDebugVisualizationMode.h"
#include "graphics/misc/ZkCursor.h"
#include "graphics/misc/ZkListView.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "graphics/misc/ZkOverlayItem.h"
#include "graphics/misc/ZkQuickDebug.h"
#include "graphics/misc/ZkSnapshotHelper.h"
#include "graphics/misc/ZkTooltips.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkLine.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/shapes/ZkRectangularBubbleShape.h"
#include "graphics/shapes/ZkTriangles.h"
#include "graphics/svg/ZkSvgFileCache.h"
#include "graphics/widgets/ZkQuickComboBox.h"
#include "graphics/widgets/ZkQuickTextControls.h"
#include "graphics/svg/ZkSvgImageProvider.h"
#include "graphics/svg/ZkSvgItem.h"
#include "graphics/svg/ZkSvgUtils.h"
#include "graphics/svg/ZkSvgVectorGroupItem.h"
#include "graphics/svg/ZkSvgVectorItem.h"
#include "graphics/svg/ZkSvgVectorPathItems.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"
#include "graphics/svg/ZkSvgVectorSubItemAlias.h"
#include "misc/ZkDebounce.h"
#include "misc/ZkInnerPointerEventsArea.h"
#include "misc/ZkOSUtils.h"
#include "misc/ZkPointerHandlers.h"
#include "misc/ZkThrottle.h"
#include "translation/ZkDynamicTranslator.h"
#include "utils/ZkQmlEngine.h"
#include "utils/ZkQmlHotReloader.h"
#include "utils/ZkQmlUtils.h"
#include "utils/ZkUtils.h"

namespace {

// Part of the contract with QML code: import statements name these URIs, so changing one breaks
// the files that import it.
constexpr const char* kUri = "ZkQuick";
constexpr const char* kControlsUri = "ZkQuick.Controls";
// The engine reports this text when QML tries to create a type registered as uncreatable.
constexpr const char* kInternal = "Internal class";

// For classes that QML may name but not instantiate. T needs no default constructor here and may
// be abstract, neither of which creatable() allows.
template <typename T>
void uncreatable(const char* name)
{
    qmlRegisterUncreatableType<T>(kUri, 1, 0, name, QString::fromLatin1(kInternal));
}

// The engine constructs T itself when it meets an element of that name, so T must be a QObject
// with a default constructor.
template <typename T>
void creatable(const char* name)
{
    qmlRegisterType<T>(kUri, 1, 0, name);
}

// Makes a minor revision of Qt Quick's base class T known under "ZkQuick" 1.0, so that what
// that revision added is visible on the toolkit's subclass registered beside it.
template <typename T, int minor>
void revision()
{
    qmlRegisterRevision<T, minor>(kUri, 1, 0);
}

// T must offer a static qmlSingleton() that fits Qt's provider callback. Qt calls it on first use,
// once for each engine, and the engine owns the returned object unless that is marked with
// CppOwnership.
template <typename T>
void singleton(const char* name)
{
    qmlRegisterSingletonType<T>(kUri, 1, 0, name, &T::qmlSingleton);
}

} // namespace

void ZkQuick::init(QQmlEngine* engine)
{
    // Both steps are done when init() returns, so the caller may load QML straight after it.
    registerTypes();
    initializeEngine(engine);
}

void ZkQuick::registerTypes()
{
    // A class from Qt Quick's private headers: Qt creates the events and QML handlers receive
    // them, so QML needs the name but no way to make one.
    uncreatable<QQuickMouseEvent>("MouseEvent");
    // Has pure virtual methods and so cannot be instantiated; a creatable registration would not
    // build.
    uncreatable<AbstractZkCustomItemListModel>("AbstractZkCustomItemListModel");
    uncreatable<AbstractZkNumericListModel>("AbstractZkNumericListModel");
    uncreatable<AbstractZkEnumListModel>("AbstractZkEnumListModel");
    uncreatable<ZkEnumListItemData>("ZkEnumListItemData");
    singleton<ZkDynamicTranslator>("ZkDynamicTranslator");
    singleton<ZkQmlEngine>("ZkQmlEngine");
    // The names are crossed here: in QML, ZkSortFilterProxyModel means the C++ class
    // ZkQmlSortFilterProxyModel, while the C++ class ZkSortFilterProxyModel carries the suffix
    // Cpp.
    uncreatable<ZkSortFilterProxyModel>("ZkSortFilterProxyModelCpp");
    creatable<ZkQmlSortFilterProxyModel>("ZkSortFilterProxyModel");
    singleton<ZkUtils>("ZkUtils");
    singleton<ZkQmlUtils>("ZkQmlUtils");
    singleton<ZkQmlHotReloader>("ZkQmlHotReloader");
    uncreatable<ZkDropAreaDrag>("ZkDropAreaDrag");
    uncreatable<ZkDropAreaEvent>("ZkDropAreaEvent");
    uncreatable<ZkDropAreaFineGrainedMatchEvent>("ZkDropAreaFineGrainedMatchEvent");
    creatable<ZkDropArea>("ZkDropArea");
    creatable<ZkDropSubArea>("ZkDropSubArea");
    uncreatable<ZkBorder>("ZkBorder");
    uncreatable<ZkCursor>("ZkCursor");
    creatable<ZkListView>("ZkListView");
    // ListView inherits ItemView, which inherits Flickable, and each class tags its members with
    // revisions of its own. One call for the last class would not reveal what the other two added,
    // so each gets its own line and number.
    revision<QQuickFlickable, 12>();
    revision<QQuickItemView, 15>();
    revision<QQuickListView, 4>();
    // The QML name drops the class's AttachedProperty suffix, as for the two tooltip classes
    // below, so QML code writes the short name.
    uncreatable<ZkObjectAssociationAttachedProperty>("ZkObjectAssociation");
    creatable<ZkObjectAssociationQuery>("ZkObjectAssociationQuery");
    creatable<ZkOverlayItem>("ZkOverlayItem");
    singleton<ZkQuickDebugVisualizationMode>("ZkQuickDebugVisualizationMode");
    uncreatable<ZkQuickDebug>("ZkQuickDebug");
    uncreatable<ZkSharedTooltipAttachedProperty>("ZkSharedTooltip");
    singleton<ZkSharedTooltipStyle>("ZkSharedTooltipStyle");
    uncreatable<ZkControlsTooltipAttachedProperty>("ZkControlsTooltip");
    singleton<ZkControlsTooltipStyle>("ZkControlsTooltipStyle");
    singleton<ZkSnapshotHelper>("ZkSnapshotHelper");
    revision<QQuickHoverHandler, 12>();
    creatable<ZkHoverHandler>("ZkHoverHandler");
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
    // From here to ZkSvgRectangle the QML names leave out the Vector and Item of the class names:
    // ZkSvgVectorCircleItem is ZkSvgCircle in QML. The classes after them keep their full names,
    // so search for both forms when tracing a QML element to its class.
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
    creatable<ZkQuickComboBox>("ZkQuickComboBox");
    revision<QQuickComboBox, 15>();
    creatable<ZkQuickTextField>("ZkQuickTextField");
    // As with the list view, base and control are opened separately: TextField inherits TextInput,
    // and TextArea below inherits TextEdit.
    revision<QQuickTextInput, 9>();
    revision<QQuickTextField, 5>();
    creatable<ZkQuickTextArea>("ZkQuickTextArea");
    revision<QQuickTextArea, 5>();
    revision<QQuickTextEdit, 10>();
    singleton<ZkUpdateBehavior>("ZkUpdateBehavior");
    creatable<ZkDebounce>("ZkDebounce");
    creatable<ZkInnerPointerEventsArea>("ZkInnerPointerEventsArea");
    creatable<ZkTapHandler>("ZkTapHandler");
    revision<QQuickTapHandler, 5>();
    creatable<ZkThrottle>("ZkThrottle");
    creatable<ZkWheelHandler>("ZkWheelHandler");
    revision<QQuickWheelHandler, 3>();
    singleton<ZkOSUtils>("ZkOSUtils");
    uncreatable<ZkWindowDecoration>("ZkWindowDecoration");

    // QML files of the toolkit, after the classes.
    for (const char* name : {"ZkLayer", "ZkPopupBase", "ZkSvgImage", "ZkTooltip"})
        qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/ZkQuick/%1.qml").arg(QLatin1String(name))), kUri, 1, 0, name);
    // These go to the second URI, so QML needs a separate import of "ZkQuick.Controls" to see
    // them. Each name serves as both type name and file name: "ZkSwitch" maps to
    // qrc:/qml/ZkQuick/Controls/ZkSwitch.qml. Registration does not open the file, so a wrong name
    // shows up when QML first uses the type.
    for (const char* name : {"ZkBaseButton", "ZkRasterBaseButton", "ZkRasterIconButton", "ZkRasterTextButton", "ZkTextButton", "ZkRasterCheckBox", "ZkRasterRadioButton", "ZkRasterTextField", "ZkTextField", "ZkScrollableTextField", "ZkScrollableTextArea", "ZkTextArea", "ZkRasterBaseToggleButton", "ZkRasterIconToggleButton", "ZkRasterTextToggleButton", "ZkBaseToggleButton", "ZkTextToggleButton", "ZkScrollView", "ZkScrollBar", "ZkSwitch"})
        qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/ZkQuick/Controls/%1.qml").arg(QLatin1String(name))), kControlsUri, 1, 0, name);
}

void ZkQuick::initializeEngine(QQmlEngine* engine)
{
    // qFatal() ends the process in release builds too, where Q_ASSERT would normally be compiled
    // out. When init() is given null, the types are already registered by the time this stops it.
    if (!engine)
        qFatal("ASSERT: \"engine\" in ZkQuick::initializeEngine");
    // The engine owns its provider; the providers share one renderer cache.
    engine->addImageProvider(QStringLiteral("zksvg"), new ZkSVGImageProvider());
}

void ZkQuick::initResources()
{
}
