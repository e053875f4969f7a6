import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// A 200 x 16 bar with a down arrow that turns upside down (in 100 ms) while checked.
T.AbstractButton {
    id: root
    antialiasing: UISettings.antialiasing

    property color defaultColor: ArbeloTheme.grey7
    property color hoveredColor: ArbeloTheme.grey8
    property color arrowColor: ArbeloTheme.grey3

    checkable: true
    hoverEnabled: true
    implicitWidth: 200
    implicitHeight: 16

    background: Rectangle {
        radius: 2
        color: root.hovered ? root.hoveredColor : root.defaultColor
    }
    contentItem: Item {
        Text {
            objectName: "arrow"
            anchors.centerIn: parent
            font: OmbarbeloFont.font
            text: OmbarbeloFont.iconArrowDown
            color: root.arrowColor
            rotation: root.checked ? 180 : 0
            Behavior on rotation {
                NumberAnimation { duration: 100 }
            }
        }
    }
}
