import QtQuick
import QtQuick.Controls
import ZkQuick 1.0
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import Arbelo.UI.Sketch.impl 1.0 as I
import EventsTimelineModule 1.0

// The "Events & Timeline" window: the events panel on the left, the header with transport, clock,
// timeline selector and tick labels, and the zoomable timeline area with one row per line.
ArbeloModuleItem {
    id: root
    // While the application shows its frame rate, the title shows the window's.
    windowTitle: frameRate.active ? frameRate.title : "Events & Timeline"
    windowColor: "#1c1d26"
    windowMinimumWidth: 328
    windowMinimumHeight: 400
    windowWidth: 1128
    windowHeight: 638

    readonly property var view: root.arbeloModule
    readonly property var timeline: view ? view.currentTimeline : null
    readonly property bool running: EventsTimeline.timerRunning
    readonly property int lineHeight: 32
    readonly property int headerHeight: 75
    // The play cursor while it is dragged: its position in the content, and the time there.
    property bool cursorDragging: false
    property real cursorDragX: 0
    readonly property real cursorDragTime: background.convertPixelsToMSecs(cursorDragX, background.currentMSecsPerPixel)

    onViewChanged: {
        if (!view)
            return
        view.timelineBackgroundItem = background
        root.windowWidth = view.width
        root.windowHeight = view.height
    }
    onWidthChanged: if (view) view.width = width
    onHeightChanged: if (view) view.height = height

    TimelineFrameRate {
        id: frameRate
        active: ArbeloUtils.showFrameRate
    }

    focus: true
    // The window's keys reach the root from the start, before anything in it was clicked.
    Component.onCompleted: forceActiveFocus()
    Keys.onDeletePressed: if (!running && timeline) EventsTimeline.deleteSelectedTimelineItemInstances(timeline)
    // Escape deselects (and is taken: the window stays open). Other keys (the document's) are left
    // to the application.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace && !running && timeline)
            EventsTimeline.deleteSelectedTimelineItemInstances(timeline)
        else if (event.matches(StandardKey.Cancel) || event.key === Qt.Key_Escape) {
            event.accepted = true
            if (view)
                view.deselectAllInstances()
        } else
            event.accepted = false
    }

    EventsPanel {
        id: eventsPanel
        objectName: "eventsPanel"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 328
        view: root.view
        running: root.running
        linesContentY: linesFlick.contentY
        onListContentYChanged: linesFlick.contentY = listContentY
    }

    // --- Header: transport, clock, timeline selector, tick labels ---
    Rectangle {
        id: header
        anchors { left: eventsPanel.right; right: parent.right; top: parent.top }
        height: root.headerHeight
        color: "#24252e"

        Row {
            x: 12; y: 10; spacing: 8
            Rectangle {
                id: playButton
                objectName: "playButton"
                width: 30; height: 24; radius: 3
                color: root.running ? "#f27c21" : "#3b3c45"
                Text {
                    anchors.centerIn: parent
                    color: "white"; font.bold: true
                    text: root.running && !EventsTimeline.timeManager.paused ? "II" : "\u25B6"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (!root.running) {
                            if (root.timeline) {
                                root.view.deselectAllInstances()
                                EventsTimeline.startTimer(root.timeline)
                            }
                        } else {
                            EventsTimeline.pauseTimer()
                        }
                    }
                }
            }
            Rectangle {
                objectName: "stopButton"
                visible: root.running
                width: 30; height: 24; radius: 3; color: "#f27c21"
                Rectangle { anchors.centerIn: parent; width: 10; height: 10; color: "white" }
                MouseArea { anchors.fill: parent; onClicked: EventsTimeline.stopTimer() }
            }
            // The clock; a tap turns it into a field whose time is set when editing ends. During a
            // drag of the play cursor it shows the time under the cursor.
            Item {
                width: 110; height: 24
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "clockLabel"
                    visible: !clockField.visible
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.cursorDragging ? EventsTimeline.formatTime(root.cursorDragTime)
                                              : EventsTimeline.timeManager.clockLabel
                    color: "white"; font.family: "monospace"; font.bold: true; font.pixelSize: 16
                    MouseArea {
                        objectName: "clockTapArea"
                        anchors.fill: parent
                        onClicked: {
                            clockField.text = EventsTimeline.formatTime(EventsTimeline.timeManager.clock)
                            clockField.visible = true
                            clockField.forceActiveFocus()
                            clockField.selectAll()
                        }
                    }
                }
                Kit.DarkTextField {
                    id: clockField
                    objectName: "clockField"
                    visible: false
                    anchors.fill: parent
                    font.family: "monospace"; font.bold: true
                    validator: RegularExpressionValidator { regularExpression: /^(\d+:)?(\d{1,2})?(\.\d{1,3})?$/ }
                    onEditingFinished: {
                        if (!visible)
                            return
                        visible = false
                        // (An empty field reads as 0.)
                        EventsTimeline.setClockTo(EventsTimeline.parseTime(text))
                        root.forceActiveFocus()
                    }
                }
            }
            TimelineCombobox {
                objectName: "timelineSelector"
                visible: !root.running
                currentTimeline: root.timeline
                onTimelineChosen: (timeline) => { if (root.view) root.view.currentTimeline = timeline }
            }
            Text {
                visible: root.running
                text: root.timeline ? root.timeline.name : "No timelines"
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        // The tip of the play cursor at the bottom of the header.
        Rectangle {
            objectName: "playCursorTip"
            visible: playCursor.visible
            x: playCursor.x + playCursor.width / 2 - width / 2
            y: header.height - height
            width: 11; height: 5; color: "white"
        }

        // Tick labels over the 27-pixel strip at the bottom of the header: one per tick of the
        // scale, centred on it (the text only on major ticks), with its mark at the bottom.
        Item {
            id: tickLabels
            objectName: "tickLabels"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 27
            clip: true
            Repeater {
                model: background.tickmarks
                delegate: Item {
                    id: tick
                    objectName: "tick"
                    x: model.QtObject.position
                    height: 27
                    Text {
                        objectName: "tickLabel"
                        anchors.top: parent.top
                        x: -width / 2
                        text: model.QtObject.isMajorMark ? background.displayTimeMarkLabel(model.QtObject.dateTime) : ""
                        color: "#c8c8c8"; font.pixelSize: 11
                    }
                    Rectangle {
                        objectName: "tickMark"
                        anchors.bottom: parent.bottom
                        width: 1
                        height: model.QtObject.isMajorMark ? 8 : 4
                        color: model.QtObject.isMajorMark ? "white" : "#8a8a8a"
                    }
                }
            }
        }

        // Grows out of the bottom of the header while the selection can be merged (never while
        // playing: the window is read-only then).
        Rectangle {
            objectName: "mergeButton"
            readonly property bool offered: !!root.view && root.view.mergeSelectionAllowed && !root.running
            visible: height > 0
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
            width: 200; height: offered ? 29 : 0; color: "#3b3c45"; radius: 3
            clip: true
            Behavior on height { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            Text { anchors.centerIn: parent; text: "MERGE AS NEW PATTERN"; color: "white" }
            MouseArea {
                anchors.fill: parent
                enabled: parent.offered
                onClicked: { root.view.mergeSelection(); root.view.deselectAllInstances() }
            }
        }
    }

    // --- Timeline area ---
    Item {
        id: area
        objectName: "timelineArea"
        anchors { left: eventsPanel.right; right: parent.right; top: header.bottom; bottom: parent.bottom }
        clip: true

        TimelineBackgroundItem {
            id: background
            objectName: "timelineBackground"
            anchors.fill: parent
            Component.onCompleted: setendTimeModel(120000)
            distanceMinBetweenTwoTicks: 120
            ticksColor: "#45454A"
            ticksWidth: 1
            contentX: linesFlick.contentX
            contentWidth: linesFlick.contentWidth
        }

        // A tap below the lines clears the selection.
        MouseArea {
            anchors.fill: parent
            onClicked: (mouse) => {
                if (!(mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) && root.view)
                    root.view.deselectAllInstances()
            }
        }

        Flickable {
            id: linesFlick
            objectName: "linesFlickable"
            anchors.fill: parent
            contentWidth: area.width
            contentHeight: linesColumn.height
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            // Drags belong to the instances and the wheel zooms: the lines scroll sideways with
            // the scroll bar only.
            interactive: false

            ScrollBar.horizontal: I.Scrollbar {
                objectName: "linesScrollBar"
                orientation: Qt.Horizontal
                // Only once zoomed in (a hidden bar draws nothing and asks for no frames).
                visible: linesFlick.contentWidth > linesFlick.width + 0.5
                policy: ScrollBar.AlwaysOn
                height: 10
            }

            Connections {
                target: root
                function onTimelineChanged() { lineSort.follow() }
            }
            Column {
                id: linesColumn
                width: linesFlick.contentWidth
                Repeater {
                    // The lines of the shown timeline, given at each change of the timeline rather
                    // than bound: a proxy drops its binding when its source goes, and a timeline's
                    // lines go before it does (a document opened again while the window is open).
                    model: AbstractLineSortFilter {
                        id: lineSort
                        function follow() { lineSort.sourceModel = root.timeline ? root.timeline.lines : null }
                        Component.onCompleted: follow()
                    }
                    delegate: TimelineLineItem {
                        width: linesColumn.width
                        line: model.QtObject
                        view: root.view
                        scale_: background
                        running: root.running
                        timeline: root.timeline
                    }
                }
            }
        }

        // Wheel zoom, each wheel event one step: towards the user zooms out (x 0.95, never narrower
        // than the area), away zooms in (x 1.05); the time under the pointer stays under it. The
        // lines scroll sideways with the scroll bar.
        WheelHandler {
            objectName: "zoomHandler"
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => {
                const angle = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                if (angle !== 0)
                    root.zoomAt(angle > 0 ? 1.05 : 0.95, point.position.x)
            }
        }
        // Two fingers pinching zoom about their centre. (This Qt's PinchHandler gives the scale since
        // the pinch began: each step zooms by the ratio of two successive scales.)
        PinchHandler {
            objectName: "zoomPinch"
            target: null
            property real lastScale: 1
            onActiveChanged: lastScale = 1
            onScaleChanged: {
                if (!active || !(lastScale > 0) || !(scale > 0) || !isFinite(scale))
                    return
                root.zoomAt(scale / lastScale, centroid.position.x)
                lastScale = scale
            }
        }

        // Play cursor: follows the clock; while stopped or paused it can be dragged (not left of
        // 0) and sets the clock where it is released.
        Item {
            id: playCursor
            objectName: "playCursor"
            readonly property real position: root.cursorDragging ? root.cursorDragX
                : background.convertMSecsToPixels(EventsTimeline.timeManager.clock, background.currentMSecsPerPixel)
            x: Math.round(position - linesFlick.contentX) - width / 2
            visible: position >= 0 && x >= -width / 2 - 1 && x <= area.width
            width: 12; height: area.height
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 2; height: parent.height; color: "white" }
            MouseArea {
                objectName: "playCursorHandle"
                anchors.fill: parent
                enabled: !root.running || EventsTimeline.timeManager.paused
                hoverEnabled: true
                cursorShape: !enabled ? Qt.ArrowCursor : pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                function follow(mouse) {
                    const p = mapToItem(area, mouse.x, mouse.y)
                    root.cursorDragX = Math.max(0, p.x + linesFlick.contentX)
                }
                onPressed: (mouse) => { root.cursorDragX = playCursor.position; root.cursorDragging = true; follow(mouse) }
                onPositionChanged: (mouse) => { if (pressed) follow(mouse) }
                onReleased: (mouse) => {
                    follow(mouse)
                    EventsTimeline.setClockTo(root.cursorDragTime)
                    root.cursorDragging = false
                }
                onCanceled: root.cursorDragging = false
            }
        }
    }

    function zoomAt(factor, pointerX) {
        if (!(factor > 0) || !isFinite(factor) || !isFinite(pointerX))
            return
        const before = linesFlick.contentWidth
        const timeUnder = (linesFlick.contentX + pointerX) / before
        let width = before * factor
        // Within half a pixel of the floor is the floor: the lines start at t = 0 again.
        if (width <= area.width + 0.5) {
            linesFlick.contentWidth = area.width
            linesFlick.contentX = 0
            return
        }
        linesFlick.contentWidth = width
        const x = timeUnder * width - pointerX
        if (timeUnder * width >= 0)
            linesFlick.contentX = Math.max(0, Math.min(x, width - area.width))
    }
}
