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
        color: {
            var palette = SystemViewTheme.palette
            switch (root.io ? root.io.resolvedValueType : -1) {
            // (IOValueType: integer 1, double 2, string 3, bool 4, impulsion 5, data 6)
            case 1: case 2: case 4: return palette.linkNumericDefaultColor
            case 3: return palette.linkStringDefaultColor
            case 5: return palette.linkImpulsionDefaultColor
            case 6: return palette.linkDataDefaultColor
            default: return palette.linkUnknownDefaultColor
            }
        }
    }
}
