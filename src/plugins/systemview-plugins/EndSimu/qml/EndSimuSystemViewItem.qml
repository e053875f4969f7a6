import QtQuick
import Arbelo.SystemView
import RuvideviArbelo.UI 1.0
import Arbelo.UI.Sketch 1.0 as S

// The end of a simulation run: the trigger input on the left and an END disc; a link let go
// anywhere on it ends on the trigger input.
ToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    readonly property bool linked: controller && controller.triggerIn ? controller.triggerIn.hasLinks : false
    implicitWidth: 80
    implicitHeight: 80
    // The tool's body only while it is hovered (not dragged) or selected: else the view shows through.
    backgroundVisible: (hovered && !dragged) || selected

    // Where a link dragged over the tool ends (the connection point of its trigger input),
    // and whether the link over it is one the tool takes.
    destination: linkDrop.destination
    readonly property alias containsValidDrag: linkDrop.containsValidDrag
    DropArea {
        id: linkDrop
        objectName: "linkDropArea"
        anchors.fill: parent
        keys: ["IO", "TRIGGER"]
        // Whether the tool takes the link over it.
        // The connection point the link over the tool ends on.
        readonly property Item destination: port
        readonly property bool containsValidDrag: containsDrag || (!!port && port.containsValidDrag === true)
        function canCreateLink(source) {
            return !!source && !!root.instance && !!port && !!port.io
                   && SystemViewManager.canCreateLink(source.instance, source.io, root.instance, port.io)
        }
        onEntered: (drag) => { drag.accepted = canCreateLink(drag.source ? drag.source.owner : null) }
    }

    Rectangle {
        objectName: "triggerInBar"
        x: 0; y: parent.height / 2 - 2
        width: parent.width / 2 - 24; height: 4
        color: root.linked ? SystemViewTheme.palette.ioTrigger : SystemViewTheme.grey5
    }
    // The trigger's connection point (held by the item: the frame makes none for it) on the left
    // border, 1 to the right of it, its shadow shown while it has links; a link let go anywhere on
    // the tool ends on it.
    ShadowedTriggerConnectionPoint {
        id: port
        forceContainsValidDragFeedback: linkDrop.containsDrag
        instance: root.instance
        io: root.controller ? root.controller.triggerIn : null
        zoom: root.zoom
        x: position.x + 1 - width / 2
    }
    ShadowedCircle {
        objectName: "endDisc"
        anchors.centerIn: parent
        width: 50; height: 50; radius: 25
        color: S.ArbeloUISketchTheme.ombGreyGrey6
        shadowColor: S.ArbeloUISketchTheme.ombGreyGrey9; shadowBlur: 4
        Text {
            anchors.centerIn: parent
            text: qsTr("END"); color: "white"
            font.family: "Asap Condensed"; font.bold: true; font.pixelSize: 14
        }
    }
}
