import QtQuick
import QtQuick.Controls
import ZkQuick 1.0
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The "Events & Timeline" window: the events panel on the left, the header with transport, clock,
// timeline selector and tick labels, and the zoomable timeline area with one row per line.
ArbeloModuleItem {
    id: root
    windowTitle: "Events & Timeline"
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

    onViewChanged: {
        if (!view)
            return
        view.timelineBackgroundItem = background
        root.windowWidth = view.width
        root.windowHeight = view.height
    }
    onWidthChanged: if (view) view.width = width
    onHeightChanged: if (view) view.height = height

    focus: true
    Keys.onDeletePressed: if (!running && timeline) EventsTimeline.deleteSelectedTimelineItemInstances(timeline)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace && !running && timeline)
            EventsTimeline.deleteSelectedTimelineItemInstances(timeline)
        else if (event.key === Qt.Key_Escape && view)
            view.deselectAllInstances()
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
            Text {
                objectName: "clockLabel"
                text: EventsTimeline.timeManager.clockLabel
                color: "white"; font.family: "monospace"; font.bold: true; font.pixelSize: 16
                anchors.verticalCenter: parent.verticalCenter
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

        // Tick labels over the 27-pixel strip at the bottom of the header.
        Item {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 27
            clip: true
            Repeater {
                model: background.tickmarks
                delegate: Item {
                    x: model.QtObject.position
                    height: 27
                    Text {
                        anchors { horizontalCenter: parent.left; top: parent.top }
                        text: model.QtObject.isMajorMark ? background.displayTimeMarkLabel(model.QtObject.dateTime) : ""
                        color: "#c8c8c8"; font.pixelSize: 11
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: 1
                        height: model.QtObject.isMajorMark ? 8 : 4
                        color: model.QtObject.isMajorMark ? "white" : "#8a8a8a"
                    }
                }
            }
        }

        Rectangle {
            objectName: "mergeButton"
            visible: root.view ? root.view.mergeSelectionAllowed : false
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
            width: 200; height: 29; color: "#3b3c45"; radius: 3
            Text { anchors.centerIn: parent; text: "MERGE AS NEW PATTERN"; color: "white" }
            MouseArea {
                anchors.fill: parent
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
            interactive: false

            Column {
                id: linesColumn
                width: linesFlick.contentWidth
                Repeater {
                    model: AbstractLineSortFilter {
                        sourceModel: root.timeline ? root.timeline.lines : null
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

        // Wheel zoom: towards the user zooms out (never narrower than the area), away zooms in;
        // the time under the pointer stays under it.
        WheelHandler {
            objectName: "zoomHandler"
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => root.zoomAt(event.angleDelta.y > 0 ? 1.05 : 0.95, point.position.x)
        }
        PinchHandler {
            target: null
            onScaleChanged: (delta) => root.zoomAt(delta, centroid.position.x)
        }

        // Play cursor.
        Rectangle {
            objectName: "playCursor"
            readonly property real position: background.convertMSecsToPixels(EventsTimeline.timeManager.clock,
                                                                            background.currentMSecsPerPixel)
            x: Math.round(position - linesFlick.contentX) - 1
            visible: position >= 0 && x >= -1 && x <= area.width
            width: 2; height: area.height; color: "white"
        }
    }

    function zoomAt(factor, pointerX) {
        const before = linesFlick.contentWidth
        const timeUnder = (linesFlick.contentX + pointerX) / before
        let width = before * factor
        if (width <= area.width) {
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
