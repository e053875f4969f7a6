import QtQuick
import Arbelo.SystemView
import Arbelo.UI.Sketch.impl 1.0 as I

// The start of a simulation run: a round START button and the trigger output on the right; a link
// let go anywhere on it ends on the trigger output.
ToolInstanceViewItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: false
    allowsVerticalResizing: false
    readonly property bool linked: controller && controller.triggerOut ? controller.triggerOut.hasLinks : false
    implicitWidth: 80
    implicitHeight: 80
    // The tool's body only while it is hovered or selected: else the view shows through.
    backgroundVisible: hovered || selected

    // Where a link dragged over the tool ends (the connection point of its trigger output),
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
        objectName: "triggerOutBar"
        x: parent.width / 2 + 24; y: parent.height / 2 - 2
        width: parent.width / 2 - 24; height: 4
        color: root.linked ? SystemViewTheme.palette.ioTrigger : SystemViewTheme.grey5
    }
    // The trigger's connection point (held by the item: the frame makes none for it) on the right
    // border, 1 to the left of it, its shadow shown while it has links; a link let go anywhere on
    // the tool ends on it.
    ShadowedTriggerConnectionPoint {
        id: port
        forceContainsValidDragFeedback: linkDrop.containsDrag
        instance: root.instance
        io: root.controller ? root.controller.triggerOut : null
        zoom: root.zoom
        x: position.x - 1 - width / 2
    }
    I.BigRoundButtonToolItem {
        id: start
        objectName: "startButton"
        anchors.centerIn: parent
        width: 50; height: 50
        text: qsTr("START")
        font.family: "Asap Condensed"; font.bold: true; font.pixelSize: 14
        textColor: "white"
        onClicked: if (root.controller) root.controller.sendNewSimulationContext()
    }
}
