import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The events panel: the wordmark, the events and patterns in their order, each a drag source of
// its event or pattern, and the button that adds an event.
Rectangle {
    id: panel

    property var view: null
    property bool running: false
    property real linesContentY: 0
    readonly property real listContentY: list.contentY
    // The list follows the lines only when they moved on their own: writing the list's position
    // while it scrolls (which the lines then follow) would stop its wheel or flick movement.
    onLinesContentYChanged: if (Math.abs(list.contentY - linesContentY) > 0.5) list.contentY = linesContentY
    // The event open in the inspector (marked as being edited while open), or null for the list.
    property var editedEvent: null

    function openInspector(event) {
        closeInspector()
        editedEvent = event
        if (event)
            event.inEditionMode = true
    }
    function closeInspector() {
        if (editedEvent)
            editedEvent.inEditionMode = false
        editedEvent = null
    }
    Component.onDestruction: closeInspector()

    color: "#26272b"

    Rectangle {
        id: logoHeader
        width: parent.width; height: 75
        color: "#1b1c1f"
        Image {
            anchors.centerIn: parent
            source: "qrc:/resources/EventsTimeline/timelinelogo.svg"
            sourceSize: Qt.size(210, 32)
        }
    }

    ListView {
        id: list
        objectName: "eventsList"
        anchors { left: parent.left; right: parent.right; top: logoHeader.bottom; bottom: addButton.top }
        visible: !panel.editedEvent
        clip: true
        // Scrolled by the wheel, the scroll bar, or a row's handle held near an edge; a press-drag
        // on a row moves neither the list nor past its ends.
        boundsBehavior: Flickable.StopAtBounds
        model: panel.view ? panel.view.sortedEventsPatterns : null
        ScrollBar.vertical: ScrollBar { width: 6 }
        // A row dragged by its handle: within this distance of the list's top or bottom (or past
        // them) the list scrolls on, also while the pointer rests; the row's ghost stays under the
        // pointer.
        readonly property real autoscrollEdgeSize: 10
        property Item draggedRow: null
        // Where the row was taken, from its top.
        property real draggedRowGrabY: 0
        property point pointerScene: Qt.point(0, 0)
        // (The dragged row's delegate stays while it is scrolled out of sight.)
        cacheBuffer: draggedRow ? Math.max(320, contentHeight) : 320
        function autoscrollStep() {
            if (!draggedRow)
                return 0
            const y = mapFromItem(null, pointerScene.x, pointerScene.y).y
            if (y < autoscrollEdgeSize && contentY > originY)
                return -1
            if (y > height - autoscrollEdgeSize && contentY < originY + contentHeight - height)
                return 1
            return 0
        }
        function followPointer() {
            rowAutoscroll.running = autoscrollStep() !== 0
        }
        Timer {
            id: rowAutoscroll
            interval: 16
            repeat: true
            onTriggered: {
                const step = list.autoscrollStep()
                if (step === 0) {
                    running = false
                    return
                }
                list.contentY = Math.max(list.originY, Math.min(list.originY + list.contentHeight - list.height,
                                                                list.contentY + 4 * step))
                list.followPointer()
            }
        }
        // Passive: the rows' buttons keep their own hover.
        HoverHandler { id: listHover }
        delegate: Rectangle {
            id: row
            readonly property var item: model.QtObject
            readonly property int referenceCount: item && item.referenceEvents !== undefined ? item.referenceEvents.count : 0
            objectName: "eventRow_" + (item ? item.name : "")
            width: list.width
            height: 32 + 26 * referenceCount
            color: rowHover.hovered ? "#34353c" : "transparent"
            // Hovered when the pointer over the list is on this row: found from the list's one
            // hover, so that rows the wheel scrolls away from under a still pointer lose it (a
            // hover handler of their own kept it).
            QtObject {
                id: rowHover
                readonly property bool hovered: {
                    if (!listHover.hovered)
                        return false
                    list.contentY; row.y; row.height
                    const at = row.mapFromItem(null, listHover.point.scenePosition.x, listHover.point.scenePosition.y)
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
            readonly property bool isEvent: item && item.type === TimelineItemType.EVENT
            readonly property bool renaming: !row.isEvent && item && item.nameEditing === true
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
            // The handle reorders the list: dropped on another row, the item takes that row's place.
            // While it is dragged the row stays dimmed at its place, its ghost under the pointer.
            readonly property bool dragged: list.draggedRow === row
            opacity: dragged ? 0.35 : 1
            readonly property int rowIndex: index
            // One handle at each end of the row.
            Repeater {
                model: 2
                delegate: Text {
                    readonly property bool atEnd: index === 1
                    objectName: atEnd ? "dragHandleEnd" : "dragHandle"
                    visible: (rowHover.hovered || row.dragged) && !panel.running
                    x: atEnd ? row.width - width - 6 : 6
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: "\u2261"; color: "#9a9aa3"
                    // Inside the panel the row follows the pointer; leaving the panel starts a drag
                    // of the row's payload to a line or to a system view.
                    MouseArea {
                        property real pressY: 0
                        property bool draggingOut: false
                        anchors.fill: parent
                        anchors.margins: -4
                        preventStealing: true
                        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        function endDrag() {
                            if (list.draggedRow === row)
                                list.draggedRow = null
                            rowAutoscroll.running = false
                        }
                        onPressed: (mouse) => {
                            draggingOut = false
                            pressY = mapToItem(list.contentItem, mouse.x, mouse.y).y
                        }
                        onPositionChanged: (mouse) => {
                            if (draggingOut)
                                return
                            const inPanel = mapToItem(panel, mouse.x, mouse.y)
                            if (inPanel.x < 0 || inPanel.x > panel.width) {
                                endDrag()
                                draggingOut = payload.startDrag(row, Qt.point(row.width / 2, 16))
                                return
                            }
                            if (!row.dragged) {
                                list.draggedRowGrabY = pressY - row.y
                                list.draggedRow = row
                            }
                            list.pointerScene = mapToItem(null, mouse.x, mouse.y)
                            list.followPointer()
                        }
                        onReleased: (mouse) => {
                            // Mapped while the row is still moved: the pointer is local to it.
                            const point = mapToItem(list.contentItem, mouse.x, mouse.y)
                            endDrag()
                            if (draggingOut)
                                return
                            const target = list.indexAt(10, point.y)
                            if (target >= 0 && target !== row.rowIndex && panel.view)
                                EventsTimeline.moveTimelineItemInList(panel.view.itemAtIndex(row.rowIndex),
                                                                      panel.view.itemAtIndex(target))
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
                        running: panel.running
                    }
                }
            }
            // A click on an event's name opens the inspector (not while playing).
            MouseArea {
                objectName: "nameArea"
                x: nameText.x; y: 0; width: nameText.contentWidth; height: 32
                enabled: row.isEvent && !panel.running
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: panel.openInspector(row.item)
            }
            // A pattern's name is edited in place (Enter renames); its delete button cancels a rename.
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
            Row {
                anchors { right: parent.right; rightMargin: 24; top: parent.top; topMargin: 5 }
                spacing: 4
                visible: (rowHover.hovered || row.renaming) && row.item && !row.isEvent && !panel.running
                SmallIconButton {
                    objectName: "renamePatternButton"
                    visible: !row.renaming
                    text: "\u270E"
                    onClicked: row.item.nameEditing = true
                }
                SmallIconButton {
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
                visible: rowHover.hovered && row.isEvent && !panel.running
                SmallIconButton {
                    objectName: "duplicateButton"
                    copyMark: true
                    onClicked: EventsTimeline.duplicateEvent(panel.view ? panel.view.currentTimeline : null, row.item)
                }
                SmallIconButton {
                    objectName: "deleteButton"
                    text: "×"
                    onClicked: EventsTimeline.deleteEvent(row.item)
                }
            }
            Text {
                objectName: "runNowButton"
                visible: rowHover.hovered && row.item && row.item.type === TimelineItemType.EVENT
                anchors { right: parent.right; rightMargin: 24; top: parent.top; topMargin: 8 }
                text: "\u25B6"; color: "#f27c21"
                MouseArea { anchors.fill: parent; onClicked: EventsTimeline.runEventNow(row.item) }
            }
        }
    }

    // The row dragged by its handle, drawn under the pointer over the list (the row itself may be
    // scrolled out of sight meanwhile).
    Rectangle {
        id: draggedRowGhost
        objectName: "draggedRowGhost"
        visible: list.draggedRow !== null
        x: list.x
        y: visible ? panel.mapFromItem(null, 0, list.pointerScene.y).y - list.draggedRowGrabY : 0
        z: 3
        width: list.width
        height: 32
        color: "#34353c"
        border.color: "#4a4b54"
        Text {
            x: 6; height: 32
            verticalAlignment: Text.AlignVCenter
            text: "\u2261"; color: "#9a9aa3"
        }
        Text {
            x: 24; height: 32; width: parent.width - 124
            verticalAlignment: Text.AlignVCenter
            text: list.draggedRow && list.draggedRow.item ? list.draggedRow.item.name : ""
            color: "white"; elide: Text.ElideRight
        }
    }

    EventInspector {
        id: inspector
        objectName: "eventInspector"
        anchors { left: parent.left; right: parent.right; top: logoHeader.bottom; bottom: parent.bottom }
        visible: panel.editedEvent !== null
        event: panel.editedEvent
        running: panel.running
        onBack: panel.closeInspector()
    }

    Rectangle {
        id: addButton
        objectName: "addEventButton"
        visible: !panel.running && !panel.editedEvent
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: visible ? 36 : 0
        color: "#1b1c1f"
        Text { anchors.centerIn: parent; text: "+"; color: "white"; font.pixelSize: 22 }
        MouseArea { anchors.fill: parent; onClicked: EventsTimeline.createEmptyEvent() }
    }
}
