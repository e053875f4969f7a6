import QtQuick
import Arbelo.SystemView

// The connection point of an implicit IO of a group (where a link crosses the group's border): a
// bar on the border in the colour of the IO's value type, taking the pointer like any connection
// point.
BaseConnectionPoint {
    id: root
    objectName: "implicit_" + (io ? io.name : "") + (io && io.isInput ? "_in" : "_out")
    Rectangle {
        objectName: "implicitBar"
        anchors.centerIn: parent
        width: 4; height: 14; radius: 2
        color: SystemViewTheme.linkColor(root.io ? root.io.resolvedValueType : 0, false, SystemViewTheme.palette)
    }
}
