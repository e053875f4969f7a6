/*
 * Publishes the system view editor to the QML type system by handing Qt a list of native classes
 * and three tables of component names. Registration goes in two stages: the C++ types and
 * singletons first, then the QML files, whose URLs are built from the folder, the table entry and
 * the ".qml" suffix. A table entry is therefore both a file name and the type name that QML code
 * writes. The registrations are global to the process and need no engine at hand, but they have to
 * be done before an engine loads QML that imports these URIs.
 */
#include "systemview/systemviewmodule.h"

#include <QQmlEngine>
#include <QUrl>
#include <initializer_list>

#include "document/system/systemview.h"
#include "dragndrop/dragndropitems.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewtoolinstance.h"
#include "systemview/horizontalgradientbar.h"
#include "systemview/systemviewcopylinksmode.h"
#include "systemview/instancerootitems.h"
#include "systemview/pointgrid.h"
#include "systemview/systemviewlinkgeometry.h"
#include "systemview/systemviewmanager.h"
#include "systemview/viewcontainers.h"
#include "systemview/viewportfilters.h"
#include "systemview/workspaceplane.h"
#include "systemview/zoomloader.h"

namespace {

// QML imports these strings literally, so changing one breaks each import statement that uses it.
// The second URI keeps its type out of what an import of the first brings in.
const char* const URI = "Arbelo.SystemView";
const char* const IMPL_URI = "Arbelo.SystemView.impl";
// The trailing slash is needed because names are appended directly: "LinkItem" gives
// "qrc:/qml/Arbelo/SystemView/LinkItem.qml".
const char* const QML_FOLDER = "qrc:/qml/Arbelo/SystemView/";

// Types under these two URIs need their own import; importing the main URI does not make them
// visible.
const char* const OVERLAYS_URI = "Arbelo.SystemView.Overlays";
const char* const PALETTE_URI = "Arbelo.SystemView.Palette";

// In registration order (the theme a singleton).
const std::initializer_list<const char*> COMPONENTS = {
    "BaseConnectionPoint", "BasicClassInstanceViewItem", "BasicGroupToolInstanceViewItem", "BasicToolInstanceViewItem",
    "ClassInstanceViewItem_NoTrigger_NoIO_NoChildren", "ClassInstanceViewItem_NoTrigger_NoChildren",
    "ClassInstanceViewItem", "ClassInstancePaletteItem", "ClassIOLabel", "ClassIOListView",
    "DefaultClassInstancePaletteItem", "FakeIOConnectionPoint", "FrontLinkItem", "GroupInstanceViewContentItem",
    "GroupToolInstanceViewItem", "ImplicitIOConnectionPoint", "ImplicitIOListView", "IOConnectionPoint", "IOLabel",
    "IOText", "LinkItem", "ResizableContainerItemMouseArea", "ResizableContainerItem",
    "ResizableInstanceContainerItem", "RubberBandSelection", "SeamlessBackground", "SeamlessHatchPattern", "SeamlessHorizontalGradient",
    "ShadowedTriggerConnectionPoint", "SystemViewButtonIconDark", "SystemViewTheme", "ToolInstanceViewItem",
    "ToolIOLabel", "ToolIOListView", "ToolIOText", "TriggerConnectionPoint", "Workspace", "ZoomableSystemView"};
// The one singleton among them.
const char* const THEME = "SystemViewTheme";
// Components of the sub-folders, under their own URIs.
const std::initializer_list<const char*> OVERLAYS = {"ClassInstanceActionsOverlay", "DragNDropTargetOverlay",
                                                     "CreateLinkOverlay", "ToolInstanceActionsOverlay",
                                                     "ToolInstanceLockedStateOverlay"};
// Each entry has to match a file of the "Palette/" folder exactly, including case, and begin with
// a capital letter, as QML requires of type names.
const std::initializer_list<const char*> PALETTE_COMPONENTS = {
    "RunningInstanceItem", "EncounteredAgentsOnHostItem", "ClassInstanceInfoPage", "ClassInstancesPage",
    "CommonInstancesPage", "GroupToolInstancePalette", "InstanceCmdLineItem", "ToolInstancePalette"};

} // namespace

// Covers the main folder's table only: the native types and the components of the overlay and
// palette folders are not in the result.
QStringList SystemViewModule::componentNames()
{
    QStringList names;
    for (const char* name : COMPONENTS)
        names << QLatin1String(name);
    return names;
}

// Adding a QML file takes only a new entry in the table of its folder, while a new native type
// needs its own call here.
void SystemViewModule::registerQmlTypes()
{
    // (The document's objects that the items take as properties are types of "RuvideviArbelo",
    // registered by the document module.)
    qRegisterMetaType<CubicBezierControlPoints>("CubicBezierControlPoints");
    // Registering a singleton creates no object: the engine calls the given function when QML
    // first uses the type.
    qmlRegisterSingletonType<SystemViewCopyLinksMode>(URI, 1, 0, "SystemViewCopyLinksMode",
                                                      &SystemViewCopyLinksMode::qmlSingleton);
    // The roots of the instances' own QML files, then the items that load and draw them.
    qmlRegisterType<BaseInstanceViewContentRootItem>(URI, 1, 0, "BaseInstanceViewContentRootItem");
    qmlRegisterType<BaseClassInstanceViewRootItem>(URI, 1, 0, "BaseClassInstanceViewRootItem");
    qmlRegisterType<BaseToolInstanceViewRootItem>(URI, 1, 0, "BaseToolInstanceViewRootItem");
    qmlRegisterType<BaseGroupToolInstanceViewRootItem>(URI, 1, 0, "BaseGroupToolInstanceViewRootItem");
    qmlRegisterType<ClassInstancePaletteRootItem>(URI, 1, 0, "ClassInstancePaletteRootItem");
    qmlRegisterType<ToolInstancePaletteRootItem>(URI, 1, 0, "ToolInstancePaletteRootItem");
    qmlRegisterType<GroupToolInstancePaletteRootItem>(URI, 1, 0, "GroupToolInstancePaletteRootItem");
    qmlRegisterType<CreateClassInstanceDragNDropItem>(URI, 1, 0, "CreateClassInstanceDragNDropItem");
    // Registered as a singleton, so QML calls its functions through the type name and cannot
    // instantiate it.
    qmlRegisterSingletonType<CubicBezierUtils>(URI, 1, 0, "CubicBezierUtils", &CubicBezierUtils::qmlSingleton);
    qmlRegisterType<HorizontalGradientBar>(URI, 1, 0, "HorizontalGradientBar");
    qmlRegisterType<InstancePaletteContainer>(URI, 1, 0, "InstancePaletteContainer");
    qmlRegisterType<InstanceViewContainer>(URI, 1, 0, "InstanceViewContainer");
    qmlRegisterType<InstanceViewContentLoader>(URI, 1, 0, "InstanceViewContentLoader");
    qmlRegisterType<PointGrid>(URI, 1, 0, "PointGrid");
    // The QML names of this type and the next drop the "Qml" prefix of their C++ classes, so a
    // search for the QML name has to allow for that.
    qmlRegisterType<QmlSortFilterInstancesInsideViewport>(URI, 1, 0, "SortFilterInstancesInsideViewport");
    qmlRegisterType<QmlSortFilterLinksInsideViewport>(URI, 1, 0, "SortFilterLinksInsideViewport");
    qmlRegisterType<SystemViewLinkGeometry>(URI, 1, 0, "SystemViewLinkGeometry");
    qmlRegisterSingletonType<SystemViewManager>(URI, 1, 0, "SystemViewManager", &SystemViewManager::qmlSingleton);
    // The one native type registered under the implementation URI; a QML file that names it must
    // import that URI.
    qmlRegisterType<SystemViewThemePalette>(IMPL_URI, 1, 0, "SystemViewThemePalette");
    qmlRegisterType<WorkspacePlane>(URI, 1, 0, "WorkspacePlane");
    qmlRegisterType<ZoomLoader>(URI, 1, 0, "ZoomLoader");

    // Only the URL is recorded here and no file is opened, so components may refer to others that
    // come later in the table. A misspelt entry shows up only when QML uses the type.
    for (const char* name : COMPONENTS) {
        const QUrl url(QLatin1String(QML_FOLDER) + QLatin1String(name) + QStringLiteral(".qml"));
        if (qstrcmp(name, THEME) == 0)
            qmlRegisterSingletonType(url, URI, 1, 0, name);
        else
            qmlRegisterType(url, URI, 1, 0, name);
    }
    // The sub-folder goes into both the URL and the URI: "CreateLinkOverlay" loads from
    // "Overlays/CreateLinkOverlay.qml" and belongs to "Arbelo.SystemView.Overlays".
    for (const char* name : OVERLAYS)
        qmlRegisterType(QUrl(QLatin1String(QML_FOLDER) + QStringLiteral("Overlays/") + QLatin1String(name)
                             + QStringLiteral(".qml")),
                        OVERLAYS_URI, 1, 0, name);
    // Same scheme as the overlays, with no singleton among the entries, so plain type registration
    // does for the whole table.
    for (const char* name : PALETTE_COMPONENTS)
        qmlRegisterType(QUrl(QLatin1String(QML_FOLDER) + QStringLiteral("Palette/") + QLatin1String(name)
                             + QStringLiteral(".qml")),
                        PALETTE_URI, 1, 0, name);
}
