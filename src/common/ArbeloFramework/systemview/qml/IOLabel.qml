import QtQuick
import Arbelo.SystemView

// The name label of an IO, on the side where the IO sits: an input's name aligned left and cut on
// the right, an output's aligned right and cut on the left; a missing IO shows in its own colour.
// Hovered while its name is cut, it shows the whole name in a tooltip (its IO column's, in the
// class and tool IO columns). The label is its text item itself (a view shows many labels).
IOText {
    id: root
    property var io: null
    readonly property bool isInput: root.io ? root.io.isInput : true
    readonly property string name: root.io ? root.io.name : ""
    // The text item (the label itself), for looks that change its font or colour.
    readonly property Text textItem: root

    text: root.name
    horizontalAlignment: root.isInput ? Text.AlignLeft : Text.AlignRight
    elide: root.isInput ? Text.ElideRight : Text.ElideLeft
    verticalAlignment: Text.AlignVCenter
    // The exports' font of IO names.
    font: Qt.font({ family: "Asap Condensed", pointSize: 14 })
}
