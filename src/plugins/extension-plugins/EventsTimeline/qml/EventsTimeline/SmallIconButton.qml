import QtQuick

// A square text button of the inspector and the lists ("+", "x", "<", ...).
Rectangle {
    id: button

    property alias text: label.text
    property color textColor: "white"
    signal clicked()

    width: 22; height: 22; radius: 3
    color: area.pressed ? "#5a5b66" : area.containsMouse ? "#4a4b55" : "#3b3c45"
    Text {
        id: label
        anchors.centerIn: parent
        color: button.textColor; font.pixelSize: 13; font.bold: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
