import QtQuick
import ZkQuick 1.0
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// One line of the shown timeline: its instances, drops of its own event or pattern, and the
// whole-line selection gestures.
Item {
    id: theLine

    property var line: null
    property var view: null
    property var scale_: null
    property var timeline: null
    property bool running: false

    readonly property bool isPattern: line && line.type === TimelineItemType.PATTERN
    readonly property var item: line ? (isPattern ? line.pattern : line.baseEvent) : null
    readonly property real msPerPixel: scale_ ? scale_.currentMSecsPerPixel : -1
    // Whether an event's instances are diamonds: an immediate event's are.
    function isImmediate(event) {
        return !event || !event.triggering || event.triggering.temporality === Temporality.IMMEDIATE
    }
    readonly property bool immediate: !isPattern && isImmediate(item)
    readonly property int referenceCount: isPattern && line.referenceEventLines ? line.referenceEventLines.count : 0

    objectName: "line_" + (item ? item.name : "")
    height: 32 + 26 * referenceCount
    // Clipped, a line is passed over by a pointer event outside it (a window holds hundreds of
    // instances); the line raised for an instance's time tag, which overlaps its neighbours, is not.
    clip: z === 0

    Rectangle { width: parent.width; height: 1; color: "#2F3036" }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 1
        color: theLine.item && (theLine.item.hoveredInList || theLine.item.inEditionMode) ? "#2a2b36" : "transparent"
    }

    MouseArea {
        anchors.fill: parent
        onDoubleClicked: (mouse) => {
            if (!theLine.view || theLine.running)
                return
            if (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier))
                theLine.view.addWholeLineToSelection(theLine.line)
            else
                theLine.view.selectWholeLine(theLine.line)
        }
        onClicked: (mouse) => {
            if (theLine.view && !(mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)))
                theLine.view.deselectAllInstances()
        }
    }

    ZkDropArea {
        objectName: "lineDropArea"
        anchors.fill: parent
        acceptDragNDropEvents: !theLine.running
        onDropped: (drop) => {
            const manager = theLine.line ? theLine.line.dragNDropManager : null
            if (!manager || !manager.canHandleDragNDropEvent(drop))
                return
            const ms = theLine.scale_.convertPixelsToMSecs(drop.x, theLine.scale_.currentMSecsPerPixel)
            manager.handleDropEvent(drop, ms)
        }
    }

    Connections {
        target: theLine.line ? theLine.line.dragNDropManager : null
        function onCreateEventInstance(date) {
            EventsTimeline.createEventInstance(theLine.timeline, theLine.line, date)
        }
        function onCreatePatternInstance(date) {
            EventsTimeline.createPatternInstance(theLine.timeline, theLine.line, date)
        }
    }

    // Executions not bound to an instance (an event run at once while playing), on the line itself.
    Repeater {
        model: !theLine.isPattern && theLine.item && theLine.item.freeExecutions !== undefined
               ? theLine.item.freeExecutions : null
        delegate: ExecutionItem {
            execution: model.QtObject
            objectName: "freeExecution_" + (execution ? execution.time : "")
            visible: state_ !== EventExecutionState.NOMINAL || (theLine.view !== null && theLine.view.showsPlannedExecutions)
            x: (execution && theLine.msPerPixel > 0 ? execution.time / theLine.msPerPixel : 0) - width / 2
            y: 9
            z: 3
        }
    }

    // The line's order id and number of instances, where planned executions show.
    Text {
        objectName: "lineDebugLabel"
        visible: theLine.view !== null && theLine.view.showsPlannedExecutions
        anchors { right: parent.right; rightMargin: 6; top: parent.top; topMargin: 2 }
        text: qsTr("#%1 - %2 inst.").arg(theLine.item ? theLine.item.orderId : "")
              .arg(theLine.line && theLine.line.instances ? theLine.line.instances.count : 0)
        color: "#6f7079"; font.pixelSize: 10
    }

    // The instances, drawn by their kind: all those of a line share its event or pattern (a change
    // of the event's temporality makes them again).
    Repeater {
        model: theLine.line ? theLine.line.instances : null
        delegate: theLine.isPattern ? patternInstance : theLine.immediate ? immediateInstance : durationInstance
    }
    Component {
        id: patternInstance
        PatternInstanceItem { instance: model.QtObject; lineItem: theLine; y: 8 }
    }
    Component {
        id: immediateInstance
        ImmediateInstanceItem { instance: model.QtObject; lineItem: theLine; y: 8 }
    }
    Component {
        id: durationInstance
        DurationInstanceItem { instance: model.QtObject; lineItem: theLine; y: 8 }
    }

    // A pattern line: one row per reference event under the pattern's instances, holding the
    // reference-event instances at their place in time.
    Repeater {
        model: theLine.isPattern && theLine.line ? theLine.line.referenceEventLines : null
        delegate: Item {
            id: referenceLine
            readonly property var line: model.QtObject
            // Its instances are edited through the pattern's line, at times relative to their
            // pattern instance.
            readonly property var patternLine: theLine.line
            readonly property bool isPattern: false
            readonly property var view: theLine.view
            readonly property var scale_: theLine.scale_
            readonly property var timeline: theLine.timeline
            readonly property bool running: theLine.running
            readonly property real msPerPixel: theLine.msPerPixel
            readonly property var event: line && line.referenceEvent ? line.referenceEvent.baseEvent : null
            objectName: "referenceLine_" + (event ? event.name : "")
            y: 32 + 26 * index
            width: theLine.width; height: 26
            Rectangle {
                anchors.fill: parent
                color: referenceLine.line && referenceLine.line.referenceEvent && referenceLine.line.referenceEvent.hovered
                       ? "#2a2b36" : "transparent"
            }
            Rectangle { width: parent.width; height: 1; color: "#26272d" }
            Repeater {
                model: referenceLine.line ? referenceLine.line.instances : null
                delegate: theLine.isImmediate(referenceLine.event) ? immediateReference : durationReference
            }
            Component {
                id: immediateReference
                ImmediateInstanceItem { instance: model.QtObject; lineItem: referenceLine; y: 5 }
            }
            Component {
                id: durationReference
                DurationInstanceItem { instance: model.QtObject; lineItem: referenceLine; y: 5 }
            }
        }
    }
}
