import QtQuick
import Arbelo.SystemView

// The palette window of one instance: its palette item in a frame that the user drags by its
// header and resizes by its corner within the limits the palette item gives. The palette item's
// close() closes it.
ArbeloDraggablePopupBase {
    id: root
    property var instance: null
    readonly property alias paletteContainer: paletteContainer

    contentImplicitWidth: paletteContainer.implicitWidth
    contentImplicitHeight: paletteContainer.implicitHeight
    allowsHorizontalResizing: paletteContainer.allowsHorizontalResizing
    allowsVerticalResizing: paletteContainer.allowsVerticalResizing
    minimumWidth: paletteContainer.minimumWidth
    maximumWidth: paletteContainer.maximumWidth
    minimumHeight: paletteContainer.minimumHeight
    maximumHeight: paletteContainer.maximumHeight

    InstancePaletteContainer {
        id: paletteContainer
        objectName: "paletteContainer"
        anchors.fill: parent
        instance: root.instance
        source: root.instance ? SystemViewManager.getInstancePaletteUrl(root.instance) : ""
        onClose: SystemViewManager.closePalette(root.instance)
        // A palette whose root is a plain item asks for closing by a close() of its own.
        onItemChanged: {
            if (item && !("isComplete" in item) && item.close !== undefined && typeof item.close.connect === "function")
                item.close.connect(function () { SystemViewManager.closePalette(root.instance) })
        }
    }
}
