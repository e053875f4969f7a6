import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.SystemView

// An event of the timeline on the diagram: a hexagon with its name, "trigger" on the left and
// "finished" on the right; a link let go anywhere on it ends on "trigger".
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: false
    implicitWidth: 200
    implicitHeight: 52

    ToolLinkDropArea {
        objectName: "linkDropArea"
        anchors.fill: parent
        instance: root.instance
        io: root.controller ? root.controller.input : null
    }

    readonly property bool bound: !!controller && (!!controller.baseEvent || !!controller.pattern)
    property bool complete: false
    Component.onCompleted: Qt.callLater(function () { root.complete = true })

    // The hexagon in the tool colours, bordered while selected. Its width follows the item's over
    // 300 ms once the item is shown and an event or a pattern is bound.
    HexagonalFrame {
        id: hexagon
        objectName: "hexagon"
        implicitWidth: root.width
        width: implicitWidth; height: root.height
        Behavior on implicitWidth { enabled: root.complete && root.bound; NumberAnimation { duration: 300 } }
        radius: 5
        antialiasing: UISettings.antialiasing
        color: Qt.tint(SystemViewTheme.palette.windowColor, SystemViewTheme.palette.toolDefaultFillColor) // (opaque)
        border.width: root.selected ? 2 : 0
        border.color: SystemViewTheme.palette.toolSelectedBorderColor
    }
    Text {
        objectName: "label"
        anchors.fill: hexagon; anchors.leftMargin: 30; anchors.rightMargin: 30
        visible: width > 0
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        color: SystemViewTheme.palette.textColor; font.family: "Asap Condensed"; font.bold: true; font.pixelSize: 20
        text: !root.controller ? qsTr("...")
              : root.controller.baseEvent ? root.controller.baseEvent.name
              : root.controller.pattern ? root.controller.pattern.name : qsTr("...")
    }
}
