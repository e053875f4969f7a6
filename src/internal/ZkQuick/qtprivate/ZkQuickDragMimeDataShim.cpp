/*
 * Reads the source and keys of a Qt Quick drag, with isQuickDragMimeData guarding both accessors
 * so that a foreign or null object never reaches the casts.
 */
#include "ZkQuickDragMimeDataShim.h"

#include <QMimeData>
#include <QtQuick/private/qquickdrag_p.h>

namespace ZkQuickDragMimeDataShim {

bool isQuickDragMimeData(const QMimeData* mimeData)
{
    return mimeData && mimeData->inherits("QQuickDragMimeData");
}

QObject* source(const QMimeData* mimeData)
{
    // The static_cast does no checking of its own; the class-name test before it is what makes it
    // valid.
    return isQuickDragMimeData(mimeData) ? static_cast<const QQuickDragMimeData*>(mimeData)->source() : nullptr;
}

QStringList keys(const QMimeData* mimeData)
{
    return isQuickDragMimeData(mimeData) ? static_cast<const QQuickDragMimeData*>(mimeData)->keys() : QStringList();
}

} // namespace ZkQuickDragMimeDataShim
