// The resource bundle "systemview": the QML files of the module "Arbelo.SystemView" (no qmldir:
// the module registers its types itself) and the tiles of the hatch pattern. The framework library
// registers it while it is loaded and unregisters it when it is unloaded (the static registration
// of each part); these two do the same on demand, as Q_INIT_RESOURCE(systemview) and
// Q_CLEANUP_RESOURCE(systemview).
#include <QtGlobal>

int qInitResources_ArbeloSystemViewQml_raw_qml_0();
int qCleanupResources_ArbeloSystemViewQml_raw_qml_0();
int qInitResources_systemview_hatch_tiles();
int qCleanupResources_systemview_hatch_tiles();

Q_DECL_EXPORT int qInitResources_systemview();
Q_DECL_EXPORT int qCleanupResources_systemview();

int qInitResources_systemview()
{
    qInitResources_ArbeloSystemViewQml_raw_qml_0();
    qInitResources_systemview_hatch_tiles();
    return 1;
}

int qCleanupResources_systemview()
{
    qCleanupResources_systemview_hatch_tiles();
    qCleanupResources_ArbeloSystemViewQml_raw_qml_0();
    return 1;
}
