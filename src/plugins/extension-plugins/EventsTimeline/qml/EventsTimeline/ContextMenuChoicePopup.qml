import QtQuick
import QtQuick.Controls

// A small non-modal list of choices that closes on Escape or a press outside, fading in 200 ms.
Popup {
    id: popup

    property var choices: []
    signal chosen(int index)

    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 4
    width: 140
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }
    background: Rectangle { color: "#3b3c45"; border.color: "#17181c"; radius: 3 }

    contentItem: Column {
        Repeater {
            model: popup.choices
            delegate: Rectangle {
                objectName: "choice_" + modelData
                width: popup.availableWidth; height: 26
                color: choiceArea.containsMouse ? "#4a4b55" : "transparent"
                Text {
                    x: 8; anchors.verticalCenter: parent.verticalCenter
                    text: modelData; color: "white"; font.pixelSize: 13
                }
                MouseArea {
                    id: choiceArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: { popup.close(); popup.chosen(index) }
                }
            }
        }
    }
}
