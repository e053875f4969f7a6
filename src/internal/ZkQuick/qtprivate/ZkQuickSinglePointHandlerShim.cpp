/*
 * Reads or drops the point a handler is tracking; a null handler reports -1 and its reset does
 * nothing.
 */
#include "ZkQuickSinglePointHandlerShim.h"

#include <QtQuick/private/qquicksinglepointhandler_p_p.h>

namespace ZkQuickSinglePointHandlerShim {

int trackedPointId(const QQuickSinglePointHandler* handler)
{
    return handler ? QQuickSinglePointHandlerPrivate::get(handler)->pointInfo.id() : -1;
}

void reset(QQuickSinglePointHandler* handler)
{
    if (handler)
        QQuickSinglePointHandlerPrivate::get(handler)->reset();
}

} // namespace ZkQuickSinglePointHandlerShim
