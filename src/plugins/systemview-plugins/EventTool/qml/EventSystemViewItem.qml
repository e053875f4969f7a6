import QtQuick
import RuvideviArbelo.UI 1.0
import Arbelo.SystemView

// An event of the timeline on the diagram: a hexagon with its name, the "trigger" connection point
// on the left and the "finished" one on the right; a link let go anywhere on it ends on "trigger".
BasicToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: false
    implicitWidth: 200
    implicitHeight: 52
    // The body is the hexagon (the base's rounded one is not drawn), with the base's border.
    backgroundVisible: false

    // Where a link dragged over the tool ends (the connection point of "trigger"), and whether the
    // link over it is one the tool takes.
    readonly property alias destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // Whether the tool takes the link over it.
        // The connection point the link over the tool ends on.
        readonly property Item destination: inputPoint
        readonly property bool containsValidDrag: containsDrag || (!!inputPoint && inputPoint.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!inputPoint && !!inputPoint.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, inputPoint.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }

    readonly property bool bound: !!controller && (!!controller.baseEvent || !!controller.pattern)
    property bool complete: false
    Component.onCompleted: Qt.callLater(function () { root.complete = true })

    // The hexagon in the item's colour and border. Its width follows the item's over 300 ms once the
    // item is shown and an event or a pattern is bound.
    HexagonalFrame {
        id: hexagon
        objectName: "hexagon"
        implicitWidth: root.width
        width: implicitWidth; height: root.height
        Behavior on implicitWidth { enabled: root.complete && root.bound; NumberAnimation { duration: 300 } }
        radius: 5
        antialiasing: UISettings.antialiasing
        color: root.color
        border.width: root.borderVisible ? root.borderWidth : 0
        border.color: root.borderColor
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
    // The connection points of "trigger" (on the left edge) and "finished" (on the right edge), held
    // by the item (the frame makes none for it).
    readonly property bool hostsIOs: true
    IOConnectionPoint { id: inputPoint; instance: root.instance; io: root.controller ? root.controller.input : null; zoom: root.zoom
                        forceContainsValidDragFeedback: linkDrop.containsDrag }
    IOConnectionPoint { instance: root.instance; io: root.controller ? root.controller.output : null; zoom: root.zoom }
}
