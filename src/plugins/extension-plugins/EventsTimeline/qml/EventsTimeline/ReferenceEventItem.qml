import QtQuick
import EventsTimelineModule 1.0

// One reference event under its pattern in the events panel: its name and, on hover while not
// playing, a button taking it out of the pattern (the last one takes the pattern away).
Rectangle {
    id: reference

    property var referenceEvent: null
    property bool running: false

    objectName: "referenceEvent_" + (referenceEvent && referenceEvent.baseEvent ? referenceEvent.baseEvent.name : "")
    height: 26
    color: hover.hovered ? "#34353c" : "transparent"
    HoverHandler {
        id: hover
        onHoveredChanged: if (reference.referenceEvent) reference.referenceEvent.hovered = hovered
    }
    Component.onDestruction: if (referenceEvent && hover.hovered) referenceEvent.hovered = false

    Text {
        x: 40; width: parent.width - 80
        anchors.verticalCenter: parent.verticalCenter
        text: reference.referenceEvent ? reference.referenceEvent.name : ""
        color: "#c8c8d0"; elide: Text.ElideRight
    }
    ContextMenuChoicePopup.SmallIconButton {
        objectName: "deleteReferenceButton"
        visible: hover.hovered && !reference.running
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        text: "\u00D7"
        onClicked: EventsTimeline.deleteReferenceEvent(reference.referenceEvent)
    }
}
