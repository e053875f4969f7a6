#pragma once

class QQuickSinglePointHandler;

// Private side of QQuickSinglePointHandler (Qt 6.4, QQuickSinglePointHandlerPrivate): the id of
// the tracked point and the reset that makes the handler stop tracking it. Newer Qt keeps
// reset() in the private class; 6.4 has no public form of either.
namespace ZkQuickSinglePointHandlerShim {

int trackedPointId(const QQuickSinglePointHandler* handler);
void reset(QQuickSinglePointHandler* handler);

} // namespace ZkQuickSinglePointHandlerShim
