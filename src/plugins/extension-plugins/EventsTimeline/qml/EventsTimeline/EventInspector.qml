import QtQuick
import QtQuick.Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The page editing one event: its name, its effects, its triggering and its conditions. Every
// change goes through the model (one undo step each); the page keeps only what is being typed.
Rectangle {
    id: inspector

    property var event: null
    property bool running: false
    signal back()

    color: "#26272b"

    function commitName() {
        if (inspector.event && nameField.text !== inspector.event.name)
            EventsTimeline.renameEvent(inspector.event, nameField.text)
    }

    Rectangle {
        id: titleBar
        width: parent.width; height: 40
        color: "#1f2025"
        SmallIconButton {
            objectName: "inspectorBackButton"
            x: 8; anchors.verticalCenter: parent.verticalCenter
            text: "\u2039"
            onClicked: {
                inspector.commitName()
                effectsSection.closeEditors()
                conditionsSection.closeEditors()
                inspector.back()
            }
        }
        Kit.DarkTextField {
            id: nameField
            objectName: "eventNameField"
            x: 40; width: parent.width - 52; height: 26
            anchors.verticalCenter: parent.verticalCenter
            enabled: !inspector.running
            placeholderText: "Event name"
            text: inspector.event ? inspector.event.name : ""
            onActiveFocusChanged: if (!activeFocus) inspector.commitName()
            onAccepted: inspector.commitName()
        }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        contentHeight: sections.height
        clip: true
        ScrollBar.vertical: ScrollBar { width: 6 }
        Column {
            id: sections
            width: parent.width
            spacing: 8
            EffectExpander {
                id: effectsSection
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
            TriggeringExpander {
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
            ConditionsExpander {
                id: conditionsSection
                width: parent.width
                event: inspector.event
                running: inspector.running
            }
        }
    }
}
