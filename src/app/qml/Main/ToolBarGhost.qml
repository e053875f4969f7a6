import QtQuick
import RuvideviArbelo.UI 1.0 as UI

// What an entry of the toolbar looks like while it is dragged over the view: a class instance
// (the first entry, class and container plug-ins), a tool or a splitter, with its name.
Rectangle {
    id: root
    // 1 class, 2 tool, 3 container, 4 splitter (the plug-ins' types).
    property int kind: 1
    property string label: ""
    property url icon: ""
    // What the view would make of it (the plug-in's drag keys, or "BASIC_INSTANCE").
    property var dragKeys: []

    readonly property bool isTool: kind === 2
    readonly property bool isSplitter: kind === 4
    width: isSplitter ? 42 : isTool ? 125 : 250
    height: isSplitter ? 42 : isTool ? 42 : 80
    radius: isSplitter ? width / 2 : isTool ? 8 : 5
    color: Qt.rgba(UI.ArbeloTheme.grey7.r, UI.ArbeloTheme.grey7.g, UI.ArbeloTheme.grey7.b, 0.85)
    border.width: isTool || isSplitter ? 2 : 1
    border.color: isTool || isSplitter ? UI.ArbeloTheme.grey4 : UI.ArbeloTheme.grey5
    opacity: 0.9

    Image {
        id: iconImage
        visible: root.icon.toString() !== ""
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: root.isSplitter ? parent.horizontalCenter : undefined
        x: 10
        width: 22
        height: 22
        sourceSize: Qt.size(22, 22)
        source: root.icon
    }
    Text {
        visible: !root.isSplitter
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: iconImage.visible ? iconImage.right : parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 8
        text: root.label
        elide: Text.ElideRight
        color: "white"
        font.family: "Asap"
        font.pixelSize: root.isTool ? 14 : 18
        font.weight: Font.Medium
    }
}
