import QtQuick
import QtQuick.Templates as T
import RuvideviArbelo.UI 1.0

// A slider with a background, a filled part up to the handle and a handle colour.
T.Slider {
    id: root
    antialiasing: UISettings.antialiasing

    property color backgroundColor: ArbeloTheme.grey6
    property color visualPositionBackgroundColor: ArbeloTheme.orange2
    property color handleColor: ArbeloTheme.white

    implicitWidth: horizontal ? 160 : 16
    implicitHeight: horizontal ? 16 : 160
    hoverEnabled: true

    background: Item {
        Rectangle {
            objectName: "track"
            x: root.horizontal ? root.leftPadding : root.leftPadding + (root.availableWidth - width) / 2
            y: root.horizontal ? root.topPadding + (root.availableHeight - height) / 2 : root.topPadding
            width: root.horizontal ? root.availableWidth : 4
            height: root.horizontal ? 4 : root.availableHeight
            radius: 2
            color: root.backgroundColor
            Rectangle {
                objectName: "progress"
                width: root.horizontal ? root.visualPosition * parent.width : parent.width
                height: root.horizontal ? parent.height : (1 - root.visualPosition) * parent.height
                y: root.horizontal ? 0 : root.visualPosition * parent.height
                radius: 2
                color: root.visualPositionBackgroundColor
            }
        }
    }
    handle: Rectangle {
        objectName: "handle"
        x: root.leftPadding + (root.horizontal ? root.visualPosition * (root.availableWidth - width) : (root.availableWidth - width) / 2)
        y: root.topPadding + (root.horizontal ? (root.availableHeight - height) / 2 : root.visualPosition * (root.availableHeight - height))
        width: 12
        height: 12
        radius: 6
        color: root.handleColor
        border.color: root.pressed ? ArbeloTheme.orange3 : ArbeloTheme.grey4
    }
}
