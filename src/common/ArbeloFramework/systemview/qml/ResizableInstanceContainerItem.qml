import QtQuick
import Arbelo.SystemView

// The resizable container of an instance in the content of its group (contentLayer, a
// GroupInstanceViewContentItem): an instance without z takes the content's next one when its item
// appears, the content learns of every z it sees, a press raises the instance over the siblings
// that cover it and a drag or a resize above all of them, unless it lies above them already (not a
// locked one). Its view comes from the instance's plug-in (a file that fails shows the QML-errors
// fallback, SystemViewItemFallback_QmlErrors), in the container's parts.
ResizableContainerItem {
    id: root

    Component.onCompleted: {
        if (!instance || !contentLayer)
            return
        if (isNaN(instance.z))
            SystemViewManager.initInstanceZ(instance, contentLayer.nextZ())
        else
            contentLayer.noteZ(instance.z)
    }
    // (its z follows the instance's)
    onZChanged: if (instance && contentLayer) contentLayer.noteZ(instance.z)
    onRaiseRequested: {
        if (instance && contentLayer && !instance.locked && SystemViewManager.isOverlappedBySiblings(instance))
            SystemViewManager.raiseInstance(instance, contentLayer.nextZ())
    }
    // (a drag or a resize: above every sibling)
    onRaiseRequired: {
        if (instance && contentLayer && !instance.locked && !contentLayer.isTopmost(instance))
            SystemViewManager.raiseInstance(instance, contentLayer.nextZ())
    }
}
