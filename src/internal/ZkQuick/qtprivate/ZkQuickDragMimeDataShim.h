#pragma once

#include <QStringList>

class QMimeData;
class QObject;

// Private side of Qt Quick's internal drag MIME data (QQuickDragMimeData, made by the Drag
// attached property): its source object and the keys set on Drag. In Qt 6.4 the class is not
// exported, so it is recognised by its class name (QObject::inherits) instead of qobject_cast;
// its accessors are inline. Newer Qt: same class and accessors.
namespace ZkQuickDragMimeDataShim {

bool isQuickDragMimeData(const QMimeData* mimeData);
// Null, or empty, when the MIME data is not Qt Quick's.
QObject* source(const QMimeData* mimeData);
QStringList keys(const QMimeData* mimeData);

} // namespace ZkQuickDragMimeDataShim
