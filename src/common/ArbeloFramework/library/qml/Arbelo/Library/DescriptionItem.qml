import QtQuick
import Arbelo.UI.Sketch 1.0

// The description of a library element (a package, a class, an IO, a requirement), shown as the
// rich text it is stored as and wrapped to the item's width; an empty description shows
// `placeholderText` in a fainter colour.
Item {
    id: root

    property string description: ""
    property string placeholderText: qsTr("No description")
    property color textColor: ArbeloUISketchTheme.grey10
    property color placeholderColor: ArbeloUISketchTheme.grey5
    property int pixelSize: 14

    readonly property bool isEmpty: description.trim().length === 0

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        width: root.width > 0 ? root.width : implicitWidth
        wrapMode: Text.Wrap
        textFormat: root.isEmpty ? Text.PlainText : Text.RichText
        text: root.isEmpty ? root.placeholderText : root.description
        color: root.isEmpty ? root.placeholderColor : root.textColor
        font.pixelSize: root.pixelSize
        font.italic: root.isEmpty
    }
}
