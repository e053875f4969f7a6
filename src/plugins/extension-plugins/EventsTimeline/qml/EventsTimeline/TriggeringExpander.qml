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

    function sendNumber(field, current, update) {
        const value = parseInt(field.text)
        if (isNaN(value) || value === current)
            field.text = current
        else
            update(section.event, value)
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
        Kit.DarkTextField {
            objectName: "durationField"
            width: 90; height: 24
            enabled: !section.running
            validator: IntValidator { bottom: 0 }
            text: section.triggering ? section.triggering.duration : ""
            onEditingFinished: section.sendNumber(this, section.triggering.duration, EventsTimeline.updateTriggeringDuration)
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
        Kit.DarkTextField {
            objectName: "randomMinField"
            width: 80; height: 24
            enabled: !section.running
            validator: IntValidator { bottom: 0 }
            text: section.triggering ? section.triggering.randomMin : ""
            onEditingFinished: section.sendNumber(this, section.triggering.randomMin, EventsTimeline.updateTriggeringRandomMin)
        }
        Text { text: "max"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter }
        Kit.DarkTextField {
            objectName: "randomMaxField"
            width: 80; height: 24
            enabled: !section.running
            validator: IntValidator { bottom: 0 }
            text: section.triggering ? section.triggering.randomMax : ""
            onEditingFinished: section.sendNumber(this, section.triggering.randomMax, EventsTimeline.updateTriggeringRandomMax)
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
        Kit.DarkTextField {
            objectName: "repeatIntervalField"
            width: 80; height: 24
            visible: repeatCheck.checked && section.triggering && !section.triggering.random
            enabled: !section.running
            validator: IntValidator { bottom: 0 }
            text: section.triggering ? section.triggering.repeatInterval : ""
            onEditingFinished: section.sendNumber(this, section.triggering.repeatInterval, EventsTimeline.updateTriggeringRepeatInterval)
        }
        Text {
            visible: repeatCheck.checked && section.triggering && !section.triggering.random
            text: "ms"; color: "#c8c8c8"; anchors.verticalCenter: parent.verticalCenter
        }
    }
}
