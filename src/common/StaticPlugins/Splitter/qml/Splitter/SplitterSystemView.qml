import QtQuick
import Splitter 1.0

// A splitter in a system view: a disc with the splitter glyph, its input on the left edge and its
// output on the right edge.
Item {
    id: root
    property var instance: null
    readonly property var controller: instance ? instance.controller : null
    readonly property bool allowsHorizontalResizing: false
    readonly property bool allowsVerticalResizing: false
    readonly property bool allowsCornerResizing: true
    readonly property var dragKeys: ["IO", "SPLITTER"]
    readonly property real contentScale: instance ? instance.contentScale : 1
    implicitWidth: 60
    implicitHeight: 60

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "#E3E5EB"
        border.color: "#C1C4CB"
        border.width: 1
    }
    Text {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -2 * root.contentScale
        text: "\ue80e"
        font.family: "ombtools-icons"
        font.pixelSize: 24 * root.contentScale
        color: "#17191E"
    }
    Rectangle {
        objectName: "inputPoint"
        width: 10; height: 10; radius: 5
        x: -width / 2; y: (root.height - height) / 2
        color: "#82AAFF"
    }
    Rectangle {
        objectName: "outputPoint"
        width: 10; height: 10; radius: 5
        x: root.width - width / 2; y: (root.height - height) / 2
        color: "#82AAFF"
    }
}
