import QtQuick
import QtQuick.Controls

// A small non-modal list of choices that closes on Escape or a press outside, fading in 200 ms.
// It also holds the window's small square button (`ContextMenuChoicePopup.SmallIconButton`): the
// "+" that opens it, and the "x", pencil, back and duplicate buttons of the panel, the inspector and
// the timeline selector.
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

    // A square text button ("+", "x", "<", ...).
    component SmallIconButton: Rectangle {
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
}
