import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The events panel: the wordmark, the events and patterns in their order, each a drag source of
// its event or pattern, and the button that adds an event.
Rectangle {
    id: panel

    property var view: null
    property bool running: false
    property real linesContentY: 0
    readonly property real listContentY: list.contentY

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
        clip: true
        model: panel.view ? panel.view.sortedEventsPatterns : null
        contentY: panel.linesContentY
        ScrollBar.vertical: ScrollBar { width: 6 }
        delegate: Rectangle {
            id: row
            readonly property var item: model.QtObject
            readonly property int referenceCount: item && item.referenceEvents !== undefined ? item.referenceEvents.count : 0
            objectName: "eventRow_" + (item ? item.name : "")
            width: list.width
            height: 32 + 26 * referenceCount
            color: hover.containsMouse ? "#34353c" : "transparent"
            Rectangle { width: parent.width; height: 1; color: "#2F3036" }
            Text {
                x: 24; height: 32
                verticalAlignment: Text.AlignVCenter
                text: row.item ? row.item.name : ""
                color: "white"; elide: Text.ElideRight
                width: parent.width - 80
            }
            EventOrPatternMimeDataItem {
                id: payload
                eventOrPattern: row.item
            }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: if (row.item) row.item.hoveredInList = containsMouse
            }
            Text {
                objectName: "runNowButton"
                visible: hover.containsMouse && row.item && row.item.type === TimelineItemType.EVENT
                anchors { right: parent.right; rightMargin: 10; top: parent.top; topMargin: 8 }
                text: "\u25B6"; color: "#f27c21"
                MouseArea { anchors.fill: parent; onClicked: EventsTimeline.runEventNow(row.item) }
            }
        }
    }

    Rectangle {
        id: addButton
        objectName: "addEventButton"
        visible: !panel.running
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: visible ? 36 : 0
        color: "#1b1c1f"
        Text { anchors.centerIn: parent; text: "+"; color: "white"; font.pixelSize: 22 }
        MouseArea { anchors.fill: parent; onClicked: EventsTimeline.createEmptyEvent() }
    }
}
