/*
 * Makes the drag-and-drop classes known to the QML engine under one module name and version.
 */
#include "dragndrop/dragndropmodule.h"

#include <QQmlEngine>

#include "dragndrop/dragndropitems.h"
#include "dragndrop/dragndropmanager.h"
#include "dragndrop/dragndroputils.h"

void DragNDropModule::registerQmlTypes()
{
    qmlRegisterSingletonType<DragNDropUtils>("RuvideviArbelo", 1, 0, "DragNDropUtils",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                 QObject* utils = DragNDropUtils::instance();
                                                 // The instance is a static object of C++. Without
                                                 // this mark the engine would own what the callback
                                                 // returns and delete it at its own end.
                                                 QQmlEngine::setObjectOwnership(utils, QQmlEngine::CppOwnership);
                                                 return utils;
                                             });
    // The text is the error QML reports when it tries to create one.
    qmlRegisterUncreatableType<DragNDropManager>("RuvideviArbelo", 1, 0, "DragNDropManager",
                                                 QStringLiteral("Internal class"));
    qmlRegisterType<DragNDropItem>("RuvideviArbelo", 1, 0, "DragNDropItem");
}
