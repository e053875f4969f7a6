import QtQuick
import QtQuick.Controls

// One entry of the extensions menu, 42 pixels high: the extension's menu icon (32 x 32) and its
// label (its name without one); the first and the last entries follow the menu's rounded corners.
ItemDelegate {
    id: root
    required property var qtObject
    required property int index
    // The last entry of the menu.
    property bool last: false
    readonly property string label: qtObject.modulesMenuLabel !== "" ? qtObject.modulesMenuLabel : qtObject.name
    objectName: "extensionEntry_" + index
    height: 42
    leftPadding: 5
    hoverEnabled: true
    // (A literal "&" is no shortcut mark here.)
    text: label.replace(/&/g, "&&")
    contentItem: Row {
        spacing: 8
        Image {
            objectName: "extensionIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            sourceSize: Qt.size(32, 32)
            source: root.qtObject.modulesMenuIcon
        }
        Text {
            objectName: "extensionLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 32 - 8 - 10
            elide: Text.ElideRight
            text: root.label
            color: "white"
            font.family: "Asap"
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
    background: Rectangle {
        readonly property bool first: root.index === 0
        readonly property bool rounded: first || root.last
        color: root.down ? "#1c1d26" : root.hovered ? "#4e5156" : "transparent"
        radius: rounded ? 4 : 0
        // (Square where the entry meets its neighbours.)
        Rectangle {
            visible: parent.rounded && !(parent.first && root.last)
            width: parent.width
            height: parent.height / 2
            y: parent.first ? parent.height / 2 : 0
            color: parent.color
        }
    }
}
