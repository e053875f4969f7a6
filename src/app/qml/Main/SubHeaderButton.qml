import QtQuick
import QtQuick.Controls

// A 38-pixel button of the sub-header bar: its picture, and its name under it while hovered
// (right-aligned with the button, as its popup is).
ToolButton {
    id: subHeaderButton
    property string label: ""
    default property alias picture: pictureHolder.data
    width: 38
    height: 38
    padding: 0
    hoverEnabled: true
    contentItem: Item { id: pictureHolder }
    background: Rectangle {
        radius: 3
        color: subHeaderButton.down ? "#212431" : subHeaderButton.hovered ? "#4e5156" : "#1c1d26"
    }
    Rectangle {
        objectName: subHeaderButton.objectName + "Label"
        visible: subHeaderButton.hovered
        anchors.top: parent.bottom
        anchors.topMargin: 2
        anchors.right: parent.right
        width: labelText.implicitWidth + 12
        height: labelText.implicitHeight + 6
        radius: 3
        color: "#212431"
        border.color: "#4e5156"
        Text {
            id: labelText
            anchors.centerIn: parent
            text: subHeaderButton.label
            color: "white"
            font.family: "Asap"
            font.pixelSize: 12
            font.bold: true
        }
    }
}
