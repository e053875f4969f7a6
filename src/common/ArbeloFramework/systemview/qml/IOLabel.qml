import QtQuick
import Arbelo.SystemView

// The name label of an IO, on the side where the IO sits; a missing IO shows in its own colour.
Item {
    id: root
    property var io: null
    property bool missing: false
    readonly property bool isInput: root.io ? root.io.isInput : true

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    IOText {
        id: label
        anchors.fill: parent
        text: root.io ? root.io.name : ""
        missing: root.missing
        horizontalAlignment: root.isInput ? Text.AlignLeft : Text.AlignRight
    }
}
