import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// One row of the events panel, for an event or a pattern: its name, a drag handle at each end (the
// row's event or pattern carried out of the panel, or the row moved to another place of the list),
// and the buttons shown on hover. A pattern lists its reference events under its name.
Rectangle {
    id: row

    // The event or pattern, and its place in the list.
    property var item: null
    property int rowIndex: -1
    // The list holding the row: the dragged row, the pointer and the scrolling near its edges.
    property ListView listView: null
    // The list's one hover (see `rowHover`).
    property HoverHandler listHover: null
    property var view: null
    property bool running: false
    // A click on an event's name asks for its inspector.
    signal inspectRequested(var event)

    readonly property int referenceCount: item && item.referenceEvents !== undefined ? item.referenceEvents.count : 0
    readonly property bool isEvent: item && item.type === TimelineItemType.EVENT
    readonly property bool renaming: !row.isEvent && item && item.nameEditing === true
    // While its handle is dragged the row stays dimmed at its place, its ghost under the pointer.
    readonly property bool dragged: listView !== null && listView.draggedRow === row

    objectName: "eventRow_" + (item ? item.name : "")
    height: 32 + 26 * referenceCount
    color: rowHover.hovered ? "#34353c" : "transparent"
    opacity: dragged ? 0.35 : 1

    // Hovered when the pointer over the list is on this row: found from the list's one hover, so
    // that rows the wheel scrolls away from under a still pointer lose it (a hover handler of their
    // own kept it).
    QtObject {
        id: rowHover
        readonly property bool hovered: {
            if (!row.listHover || !row.listHover.hovered || !row.listView)
                return false
            row.listView.contentY; row.y; row.height
            const at = row.mapFromItem(null, row.listHover.point.scenePosition.x, row.listHover.point.scenePosition.y)
            return at.y >= 0 && at.y < row.height
        }
        onHoveredChanged: if (row.item) row.item.hoveredInList = hovered
    }
    Component.onDestruction: if (item && rowHover.hovered) item.hoveredInList = false

    Rectangle { width: parent.width; height: 1; color: "#2F3036" }
    // Presses on the row's free parts stay with the row (the list does not follow them).
    MouseArea {
        objectName: "rowPressArea"
        anchors.fill: parent
        preventStealing: true
    }
    Text {
        id: nameText
        visible: !row.renaming
        x: 24; height: 32
        verticalAlignment: Text.AlignVCenter
        text: row.item ? row.item.name : ""
        color: "white"; elide: Text.ElideRight
        width: parent.width - 124
    }
    EventOrPatternMimeDataItem {
        id: payload
        eventOrPattern: row.item
    }
    // One handle at each end of the row. Dropped on another row, the item takes that row's place.
    Repeater {
        model: 2
        delegate: Text {
            readonly property bool atEnd: index === 1
            objectName: atEnd ? "dragHandleEnd" : "dragHandle"
            visible: (rowHover.hovered || row.dragged) && !row.running
            x: atEnd ? row.width - width - 6 : 6
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: "\u2261"; color: "#9a9aa3"
            // Inside the panel the row follows the pointer; leaving the panel (as wide as the
            // list) starts a drag of the row's payload to a line or to a system view.
            MouseArea {
                property real pressY: 0
                property bool draggingOut: false
                anchors.fill: parent
                anchors.margins: -4
                preventStealing: true
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                function endDrag() {
                    if (row.listView.draggedRow === row)
                        row.listView.draggedRow = null
                    row.listView.stopAutoscroll()
                }
                onPressed: (mouse) => {
                    draggingOut = false
                    pressY = mapToItem(row.listView.contentItem, mouse.x, mouse.y).y
                }
                onPositionChanged: (mouse) => {
                    if (draggingOut)
                        return
                    const inList = mapToItem(row.listView, mouse.x, mouse.y)
                    if (inList.x < 0 || inList.x > row.listView.width) {
                        endDrag()
                        draggingOut = payload.startDrag(row, Qt.point(row.width / 2, 16))
                        return
                    }
                    if (!row.dragged) {
                        row.listView.draggedRowGrabY = pressY - row.y
                        row.listView.draggedRow = row
                    }
                    row.listView.pointerScene = mapToItem(null, mouse.x, mouse.y)
                    row.listView.followPointer()
                }
                onReleased: (mouse) => {
                    // Mapped while the row is still moved: the pointer is local to it.
                    const point = mapToItem(row.listView.contentItem, mouse.x, mouse.y)
                    endDrag()
                    if (draggingOut)
                        return
                    const target = row.listView.indexAt(10, point.y)
                    if (target >= 0 && target !== row.rowIndex && row.view)
                        EventsTimeline.moveTimelineItemInList(row.view.itemAtIndex(row.rowIndex),
                                                              row.view.itemAtIndex(target))
                }
                onCanceled: endDrag()
            }
        }
    }
    // The reference events of a pattern, under its name.
    Column {
        y: 32
        width: parent.width
        Repeater {
            model: row.referenceCount > 0 ? row.item.referenceEvents : null
            delegate: ReferenceEventItem {
                width: row.width
                referenceEvent: model.QtObject
                running: row.running
            }
        }
    }
    // A click on an event's name opens the inspector (not while playing).
    MouseArea {
        objectName: "nameArea"
        x: nameText.x; y: 0; width: nameText.contentWidth; height: 32
        enabled: row.isEvent && !row.running
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.inspectRequested(row.item)
    }
    // A pattern's name is edited in place (Enter renames); its delete button cancels a rename, and
    // so does the player starting.
    Kit.DarkTextField {
        id: patternNameField
        objectName: "patternNameField"
        visible: row.renaming
        x: 20; y: 4; width: parent.width - 124; height: 24
        placeholderText: "New pattern"
        onVisibleChanged: if (visible) { text = row.item.name; forceActiveFocus(); selectAll() }
        onAccepted: {
            if (text !== row.item.name)
                EventsTimeline.renamePattern(row.item, text)
            row.item.nameEditing = false
        }
    }
    onRunningChanged: if (running && renaming) item.nameEditing = false
    Row {
        anchors { right: parent.right; rightMargin: 24; top: parent.top; topMargin: 5 }
        spacing: 4
        visible: (rowHover.hovered || row.renaming) && row.item && !row.isEvent && !row.running
        ContextMenuChoicePopup.SmallIconButton {
            objectName: "renamePatternButton"
            visible: !row.renaming
            text: "\u270E"
            onClicked: row.item.nameEditing = true
        }
        ContextMenuChoicePopup.SmallIconButton {
            objectName: "deletePatternButton"
            text: "\u00D7"
            onClicked: {
                if (row.renaming)
                    row.item.nameEditing = false
                else
                    EventsTimeline.deletePattern(row.item)
            }
        }
    }
    Row {
        anchors { right: parent.right; rightMargin: 48; top: parent.top; topMargin: 5 }
        spacing: 4
        visible: rowHover.hovered && row.isEvent && !row.running
        ContextMenuChoicePopup.SmallIconButton {
            objectName: "duplicateButton"
            copyMark: true
            onClicked: EventsTimeline.duplicateEvent(row.view ? row.view.currentTimeline : null, row.item)
        }
        ContextMenuChoicePopup.SmallIconButton {
            objectName: "deleteButton"
            text: "×"
            onClicked: EventsTimeline.deleteEvent(row.item)
        }
    }
    // Running an event at once stays available while playing.
    Text {
        objectName: "runNowButton"
        visible: rowHover.hovered && row.isEvent
        anchors { right: parent.right; rightMargin: 24; top: parent.top; topMargin: 8 }
        text: "\u25B6"; color: "#f27c21"
        MouseArea { anchors.fill: parent; onClicked: EventsTimeline.runEventNow(row.item) }
    }
}
