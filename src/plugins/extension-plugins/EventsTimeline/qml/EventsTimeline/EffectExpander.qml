import QtQuick
import RuvideviArbelo 1.0
import EventsTimelineModule 1.0

// The "EFFECTS" section of the inspector: a header with the number of effects and a "+" offering
// "Value", "Service" and "Mapping" (agent on/off effects are not offered; a document's own still
// show and edit), one row per effect in its order with its short label, an edit button opening the
// effect's editor in place (validated by the check button) and a delete button; rows reordered by
// dragging their handle. `ConditionsExpander` is this section with the event's conditions.
Column {
    id: section

    property string title: "EFFECTS"
    property var event: null
    property var model: event ? event.effects : null
    property string unknownLabel: "Unknown effect"
    property var choices: ["Value", "Service", "Mapping"]
    property bool running: false
    property bool reorderable: true
    // The editor file of an item ("" when it has none).
    property var editorFor: function(item) {
        if (!item)
            return ""
        switch (item.type) {
        case EffectType.IOP: return "IOPEffectEditionItem.qml"
        case EffectType.MAPPING: return "MappingEffectEditionItem.qml"
        case EffectType.SERVICE: return "ServiceEffectEditionItem.qml"
        case EffectType.AGENTONOFF: return "AgentOnOffEditionItem.qml"
        }
        return ""
    }
    // What the "+" choice of that index creates, what a row's delete button and a row dropped
    // elsewhere do. Function properties, not signals: a section built on this one (the conditions)
    // replaces them instead of running its own beside them.
    property var create: function(index) {
        if (index === 0) EventsTimeline.createEmptyIOPEffect(section.event)
        else if (index === 1) EventsTimeline.createEmptyServiceEffect(section.event)
        else if (index === 2) EventsTimeline.createEmptyMappingEffect(section.event)
    }
    property var remove: function(item) { EventsTimeline.deleteEffect(section.event, item) }
    // Orders count from 1.
    property var move: function(from, to) { EventsTimeline.moveEffectInList(section.event, from + 1, to + 1) }

    // Leaves every edit mode of the section.
    function closeEditors() {
        if (!model)
            return
        for (let i = 0; i < model.count; ++i) {
            const item = model.get(i)
            if (item)
                item.inEditionMode = false
        }
    }
    // Index of the row under a y of the section's coordinates (the last row below the list).
    function rowIndexAt(y) {
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row && y < row.y + row.height)
                return i
        }
        return rows.count - 1
    }
    onRunningChanged: if (running) closeEditors()

    objectName: "effects"
    spacing: 2

    Rectangle {
        width: section.width; height: 30
        color: "#1f2025"
        Text {
            objectName: section.objectName + "Header"
            x: 12; anchors.verticalCenter: parent.verticalCenter
            color: "white"; font.bold: true
            text: qsTr("%1 (%2)").arg(section.title).arg(section.model ? section.model.count : 0)
        }
        ContextMenuChoicePopup.SmallIconButton {
            objectName: section.objectName + "AddButton"
            visible: !section.running
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: "+"
            onClicked: choicePopup.open()
        }
        ContextMenuChoicePopup {
            id: choicePopup
            objectName: section.objectName + "Choices"
            x: parent.width - width - 8; y: parent.height
            choices: section.choices
            onChosen: (index) => section.create(index)
        }
    }

    Repeater {
        id: rows
        model: section.model
        delegate: Column {
            id: row
            readonly property var item: model.QtObject
            readonly property bool editing: item !== null && item.inEditionMode === true && !section.running
            property real dragOffset: 0
            objectName: section.objectName + "_" + index
            width: section.width
            z: dragOffset !== 0 ? 2 : 0
            transform: Translate { y: row.dragOffset }

            Rectangle {
                width: parent.width; height: 28
                color: rowArea.containsMouse || row.editing || row.dragOffset !== 0 ? "#34353c" : "transparent"
                MouseArea { id: rowArea; anchors.fill: parent; hoverEnabled: true }
                Text {
                    objectName: "dragHandle"
                    visible: section.reorderable && !section.running
                    x: 4; width: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2261"; color: "#9a9aa3"
                    horizontalAlignment: Text.AlignHCenter
                    MouseArea {
                        property real pressY: 0
                        anchors.fill: parent
                        anchors.margins: -4
                        preventStealing: true
                        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        onPressed: (mouse) => pressY = mapToItem(section, mouse.x, mouse.y).y
                        onPositionChanged: (mouse) => row.dragOffset = mapToItem(section, mouse.x, mouse.y).y - pressY
                        onReleased: (mouse) => {
                            const y = mapToItem(section, mouse.x, mouse.y).y
                            row.dragOffset = 0
                            const target = section.rowIndexAt(y)
                            if (target >= 0 && target !== index)
                                section.move(index, target)
                        }
                        onCanceled: row.dragOffset = 0
                    }
                }
                Text {
                    objectName: "itemLabel"
                    x: 20; width: parent.width - 100
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    // One line in its row: a value typed on several lines (data) is shown joined.
                    maximumLineCount: 1
                    text: row.item && row.item.shortLabel ? row.item.shortLabel.replace(/\s*\n\s*/g, " ").trim()
                                                          : section.unknownLabel
                    color: row.item && row.item.isValid ? "white" : "#9a9aa3"
                    font.italic: !(row.item && row.item.isValid)
                }
                Row {
                    anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    visible: !section.running
                    // Its place is kept while hidden: the other buttons do not move under the pointer.
                    Item {
                        width: 22; height: 22
                        visible: row.editing
                        ContextMenuChoicePopup.SmallIconButton {
                            objectName: "validateButton"
                            visible: editor.item !== null && editor.item.valid
                            text: "\u2713"
                            onClicked: {
                                editor.item.validate()
                                if (row.item)
                                    row.item.inEditionMode = false
                            }
                        }
                    }
                    ContextMenuChoicePopup.SmallIconButton {
                        objectName: "editButton"
                        visible: section.editorFor(row.item) !== ""
                        text: "\u270E"
                        onClicked: row.item.inEditionMode = !row.item.inEditionMode
                    }
                    ContextMenuChoicePopup.SmallIconButton {
                        objectName: "deleteButton"
                        text: "\u00D7"
                        onClicked: section.remove(row.item)
                    }
                }
            }
            Loader {
                id: editor
                objectName: "editor"
                width: parent.width
                // Nothing left of a closed editor.
                height: active && item ? item.implicitHeight : 0
                active: row.editing
                source: active ? section.editorFor(row.item) : ""
                onLoaded: {
                    item.width = Qt.binding(() => editor.width)
                    item.event = section.event
                    item.item = row.item
                }
            }
        }
    }
}
