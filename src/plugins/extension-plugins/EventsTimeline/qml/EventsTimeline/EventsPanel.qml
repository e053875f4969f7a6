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
        function stopAutoscroll() {
            rowAutoscroll.running = false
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
        HoverHandler { id: listHoverHandler }
        delegate: AbstractEventsPanelItem {
            item: model.QtObject
            rowIndex: index
            width: list.width
            listView: list
            listHover: listHoverHandler
            view: panel.view
            running: panel.running
            onInspectRequested: (event) => panel.openInspector(event)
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
