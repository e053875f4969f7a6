import QtQuick
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The white tag above the single selected (or dragged) instance: its start time (relative to its
// pattern instance for a reference event), or the time at the dragged position. A tap turns it into
// a field; the time typed is sent when editing ends.
Rectangle {
    id: tag

    property var instanceItem: null
    readonly property var instance: instanceItem ? instanceItem.instance : null
    readonly property real relativeStart: instance ? instance.startTime
        - (instance.patternInstance !== undefined && instance.patternInstance ? instance.patternInstance.startTime : 0) : 0
    property real dragTime: 0

    objectName: "timeIndicator"
    width: Math.max(70, label.implicitWidth + 12); height: 20; radius: 3
    color: "white"
    Text {
        id: label
        visible: !field.visible
        anchors.centerIn: parent
        font.family: "monospace"; font.pixelSize: 12; color: "#17181c"
        text: tag.instanceItem && tag.instanceItem.dragging ? EventsTimeline.formatTime(tag.dragTime)
                                                            : EventsTimeline.formatTime(tag.relativeStart)
    }
    // A tap edits the time; a drag moves the instance as a drag of the instance itself does.
    MouseArea {
        objectName: "timeIndicatorTapArea"
        anchors.fill: parent
        enabled: !field.visible
        cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        drag.target: tag.instanceItem
        drag.axis: Drag.XAxis
        drag.minimumX: tag.instanceItem && tag.instanceItem.isDiamond ? -8 : 0
        onPressed: if (tag.instanceItem) tag.instanceItem.dragStartX = tag.instanceItem.x
        onPositionChanged: if (tag.instanceItem && drag.active) tag.instanceItem.tagDragging = true
        onReleased: {
            if (tag.instanceItem && tag.instanceItem.tagDragging) {
                tag.instanceItem.tagDragging = false
                tag.instanceItem.finishDrag()
            }
        }
        onCanceled: {
            if (tag.instanceItem) {
                tag.instanceItem.tagDragging = false
                tag.instanceItem.relayout()
            }
        }
        onClicked: {
            if (tag.instanceItem && tag.instanceItem.x !== tag.instanceItem.dragStartX)
                return
            field.text = EventsTimeline.formatTime(tag.relativeStart)
            field.visible = true
            field.forceActiveFocus()
            field.selectAll()
        }
    }
    Kit.DarkTextField {
        id: field
        objectName: "timeIndicatorField"
        visible: false
        anchors.fill: parent
        font.family: "monospace"; font.pixelSize: 12
        validator: RegularExpressionValidator { regularExpression: /^(\d+:)?(\d{1,2})?(\.\d{1,3})?$/ }
        onEditingFinished: {
            if (!visible)
                return
            visible = false
            const item = tag.instanceItem
            // (An empty field reads as 0; a time equal to the start moves nothing.)
            if (item && EventsTimeline.parseTime(text) !== tag.relativeStart)
                EventsTimeline.changeInstanceStartTime(item.lineItem.timeline, item.editedLine, item.instance, text)
        }
    }
}
