import QtQuick
import Arbelo.SystemView

// The default view of a class instance (without an item of its plug-in): the base look with its IO
// columns, and the nested children of the instance over its body, under its IO columns (the frame
// puts the instance's content into childrenHost). The trigger points come from the frame.
BasicClassInstanceViewItem {
    id: root
    readonly property Item childrenHost: root.showsChildren ? host : null

    Item {
        id: host
        objectName: "childrenHost"
        anchors.fill: parent
        z: 5
    }
}
