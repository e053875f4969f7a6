import QtQuick

// A square text button of the inspector and the lists ("+", "x", "<", ...).
Rectangle {
    id: button

    property alias text: label.text
    property color textColor: "white"
    // Draws the duplicate mark (two overlapping sheets) instead of a text.
    property bool copyMark: false
    signal clicked()

    width: 22; height: 22; radius: 3
    color: area.pressed ? "#5a5b66" : area.containsMouse ? "#4a4b55" : "#3b3c45"
    Text {
        id: label
        anchors.centerIn: parent
        color: button.textColor; font.pixelSize: 13; font.bold: true
    }
    Repeater {
        model: button.copyMark ? 2 : 0
        delegate: Rectangle {
            x: 6 + index * 3; y: 9 - index * 3
            width: 8; height: 8
            color: button.color; border.color: button.textColor; border.width: 1
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
