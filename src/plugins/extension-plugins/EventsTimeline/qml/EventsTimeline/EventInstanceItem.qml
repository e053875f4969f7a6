import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// What every instance on a line shares: its place, which follows the zoom in the span item itself
// (no script runs per instance on a zoom step), selection by press and release, the horizontal
// drag that moves its start, its time tag and its execution marks. `ImmediateInstanceItem`,
// `DurationInstanceItem` and `PatternInstanceItem` give its shape and length.
TimelineInstanceSpan {
    id: instanceItem

    property var instance: null
    property var lineItem: null

    // Drawn as a diamond centred on its start (an immediate event) rather than a bar from it.
    readonly property bool isDiamond: diamond
    scale_: lineItem.scale_
    held: dragging
    startMs: instance ? instance.startTime : 0
    property bool pressSelected: false
    // Dragged by the instance itself or by its time tag.
    property bool tagDragging: false
    readonly property bool dragging: instanceMouse.drag.active || tagDragging
    // The tag shows while this instance is the single selection (re-evaluated when the module
    // forces it) or while it is dragged.
    readonly property bool showsTimeIndicator: dragging || (instance && instance.selected && lineItem.view
        && lineItem.view.singleInstanceSelected(instance, lineItem.view.forceSelectionUpdate))
    property real dragStartX: 0
    // The pattern instance of a reference-event instance (null for the others), and the line its
    // start is changed through: the pattern's line for a reference-event instance.
    readonly property var holder: instance && instance.patternInstance !== undefined ? instance.patternInstance : null
    readonly property var editedLine: holder && lineItem.patternLine !== undefined ? lineItem.patternLine : lineItem.line

    objectName: "instance_" + startMs
    z: instance && instance.selected ? 2 : 1

    // The instance's executions that ran or were held back by their conditions.
    Repeater {
        // Its marks are the instance's children, not its own: hidden, it is passed over when a
        // pointer event looks for its target among the hundreds of instances of a window.
        visible: false
        model: instanceItem.instance && instanceItem.instance.executions !== undefined ? instanceItem.instance.executions : null
        delegate: ExecutionItem {
            execution: model.QtObject
            visible: state_ !== EventExecutionState.NOMINAL
                     || (instanceItem.lineItem.view !== null && instanceItem.lineItem.view.showsPlannedExecutions)
            x: (execution && instanceItem.perPixel > 0 ? execution.time / instanceItem.perPixel : 0) - instanceItem.x - width / 2
            y: instanceItem.height / 2 - height / 2
            z: 3
        }
    }

    // The line of the tagged instance goes above its neighbours, which the tag overlaps.
    onShowsTimeIndicatorChanged: lineItem.z = showsTimeIndicator ? 5 : 0
    Component.onDestruction: if (showsTimeIndicator && lineItem) lineItem.z = 0

    // Made only while shown: a window holds hundreds of instances, and a zoom moves them all.
    Loader {
        id: tagLoader
        // (Inside the tag, `instanceItem` names the tag's own property.)
        readonly property var host: instanceItem
        z: 10
        visible: active
        active: instanceItem.showsTimeIndicator && !instanceItem.lineItem.running
        sourceComponent: TimeIndicatorPopup {
            readonly property var host: tagLoader.host
            instanceItem: host
            // Kept inside the timeline: right of its start near 0, under the instance on the first row.
            x: Math.max(-host.x, (host.isDiamond ? host.width / 2 : 0) - width / 2)
            y: host.lineItem.y < 24 ? host.height + 4 : -height - 4
            dragTime: host.scale_ && host.dragging
                      ? host.scale_.convertPixelsToMSecs(host.startPosition(), host.perPixel) : 0
        }
    }

    MouseArea {
        id: instanceMouse
        anchors.fill: parent
        enabled: !instanceItem.lineItem.running
        drag.target: instanceItem
        drag.axis: Drag.XAxis
        drag.minimumX: instanceItem.isDiamond ? -8 : 0
        onPressed: (mouse) => {
            instanceItem.dragStartX = instanceItem.x
            instanceItem.pressSelected = false
            if (!instanceItem.instance.selected) {
                instanceItem.pressSelected = true
                instanceItem.select(mouse.modifiers)
            }
        }
        onReleased: (mouse) => {
            if (!instanceItem.finishDrag() && !instanceItem.pressSelected)
                instanceItem.select(mouse.modifiers)
        }
        onCanceled: instanceItem.relayout()
    }

    // The pixel of the instance's start where the item is now (a diamond is centred on it).
    function startPosition() {
        return isDiamond ? x + 8 : x
    }

    // Sends the start time of a dragged instance; false when it did not move.
    function finishDrag() {
        if (x === dragStartX)
            return false
        const ms = scale_.convertPixelsToMSecs(startPosition(), scale_.currentMSecsPerPixel)
        instance.clearExecutions !== undefined && instance.clearExecutions()
        // A reference-event instance's time is relative to its pattern instance.
        EventsTimeline.changeInstanceStartTime(lineItem.timeline, editedLine, instance,
                                               holder ? ms - holder.startTime : ms)
        relayout()
        return true
    }

    function select(modifiers) {
        const view = lineItem.view
        if (modifiers & (Qt.ControlModifier | Qt.ShiftModifier))
            view.toggleInstanceToSelection(instance)
        else
            view.toggleSingleInstanceSelection(instance)
    }
}
