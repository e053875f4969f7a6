import QtQuick
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The "TRIGGERING" section of the inspector: temporality, duration, random bounds and repetition.
// Every change is one call of the model; numbers are sent when editing of their field ends.
Column {
    id: section

    property var event: null
    property bool running: false
    readonly property var triggering: event ? event.triggering : null
    readonly property int temporality: triggering ? triggering.temporality : Temporality.IMMEDIATE
    readonly property bool withDuration: temporality === Temporality.DURATION
    readonly property bool withRandom: withDuration || temporality === Temporality.PERMANENT

    spacing: 6

    // A number of the triggering: shows the event's `value`; the number typed is handed on when
    // editing ends, and the field then shows the event's number again (also after a text that is
    // none, and whenever the event's number changes: a new temporality, an undo).
    component NumberField: Kit.DarkTextField {
        id: field
        property real value: 0
        signal committed(real number)
        height: 24
        enabled: !section.running
        validator: IntValidator { bottom: 0 }
        text: value
        onEditingFinished: {
            const number = parseInt(text)
            if (!isNaN(number) && number !== value)
                committed(number)
            text = Qt.binding(() => field.value)
        }
        // Left empty, editing does not end: the field shows the event's number again.
        onActiveFocusChanged: if (!activeFocus && !acceptableInput) text = Qt.binding(() => field.value)
    }

    Rectangle {
        width: section.width; height: 30
        color: "#1f2025"
        Text {
            objectName: "triggeringHeader"
            x: 12; anchors.verticalCenter: parent.verticalCenter
            color: "white"; font.bold: true
            text: "TRIGGERING  " + (!section.triggering ? ""
                  : section.temporality === Temporality.IMMEDIATE ? "immediate"
                  : section.withDuration ? qsTr("%1 ms").arg(section.triggering.duration) : "permanent")
        }
    }

    Row {
        x: 12; spacing: 4
        Repeater {
            model: EventsTimeline.allTemporalities
            delegate: Rectangle {
                readonly property string key: EventsTimeline.allTemporalities.getKey(index)
                readonly property int value: EventsTimeline.allTemporalities.getValue(index)
                objectName: "temporality_" + key
                width: 92; height: 24; radius: 3
                color: value === section.temporality ? "#f27c21" : "#3b3c45"
                opacity: section.running ? 0.5 : 1
                Text {
                    anchors.centerIn: parent; color: "white"
                    text: key.charAt(0) + key.slice(1).toLowerCase()
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !section.running
                    onClicked: if (section.event && value !== section.temporality)
                                   EventsTimeline.updateTriggeringTemporality(section.event, value)
                }
            }
        }
    }

    Row {
        x: 12; spacing: 6; height: 26
        visible: section.withDuration
        Text { text: "Duration"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter }
        NumberField {
            objectName: "durationField"
            width: 90
            value: section.triggering ? section.triggering.duration : 0
            onCommitted: (number) => EventsTimeline.updateTriggeringDuration(section.event, number)
        }
        Text { text: "ms"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter }
    }

    Kit.CheckBox {
        objectName: "randomCheck"
        x: 12
        visible: section.withRandom
        enabled: !section.running
        text: "Random"
        defaultTextColor: "#c8c8c8"
        checked: section.triggering ? section.triggering.random : false
        onToggled: EventsTimeline.updateTriggeringRandom(section.event, checked)
    }

    Row {
        x: 12; spacing: 6; height: 26
        visible: section.withRandom && section.triggering && section.triggering.random
        Text { text: "min"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter }
        NumberField {
            objectName: "randomMinField"
            width: 80
            value: section.triggering ? section.triggering.randomMin : 0
            onCommitted: (number) => EventsTimeline.updateTriggeringRandomMin(section.event, number)
        }
        Text { text: "max"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter }
        NumberField {
            objectName: "randomMaxField"
            width: 80
            value: section.triggering ? section.triggering.randomMax : 0
            onCommitted: (number) => EventsTimeline.updateTriggeringRandomMax(section.event, number)
        }
    }

    Row {
        x: 12; spacing: 6; height: 26
        visible: section.withRandom
        Kit.CheckBox {
            id: repeatCheck
            objectName: "repeatCheck"
            defaultTextColor: "#c8c8c8"
            enabled: !section.running
            checked: section.triggering ? section.triggering.repeat : false
            text: section.triggering && section.triggering.random ? "Repeat at random"
                  : checked ? "Repeat every" : "Repeat"
            onToggled: EventsTimeline.updateTriggeringRepeat(section.event, checked)
        }
        NumberField {
            objectName: "repeatIntervalField"
            width: 80
            visible: repeatCheck.checked && section.triggering && !section.triggering.random
            value: section.triggering ? section.triggering.repeatInterval : 0
            onCommitted: (number) => EventsTimeline.updateTriggeringRepeatInterval(section.event, number)
        }
        Text {
            visible: repeatCheck.checked && section.triggering && !section.triggering.random
            text: "ms"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter
        }
    }
}
