import QtQuick
import Arbelo.SystemView

// The name label of a tool instance's IO.
Item {
    id: root
    property var io: null
    property bool missing: false
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    ToolIOText {
        id: label
        anchors.fill: parent
        text: root.io ? root.io.name : ""
        missing: root.missing
        horizontalAlignment: root.io && !root.io.isInput ? Text.AlignRight : Text.AlignLeft
    }
}
