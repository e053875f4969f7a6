import QtQuick
import QtQuick.Controls
import RuvideviArbelo.UI 1.0 as Kit
import EventsTimelineModule 1.0

// The timeline selector: the current timeline's name; its list offers each timeline (a click
// makes it current) with rename, duplicate and delete on hover, and "CREATE NEW" under the list.
// The fields are view state: what they hold goes to the model only on Enter.
Rectangle {
    id: selector

    property var currentTimeline: null
    signal timelineChosen(var timeline)

    width: 350; height: 24; radius: 3
    color: "#f0f0f0"

    Text {
        x: 8; width: parent.width - 30
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: selector.currentTimeline ? selector.currentTimeline.name
              : EventsTimeline.timelines.count === 0 ? "No timelines" : "Select a timeline"
        color: selector.currentTimeline ? "#17181c" : "#7a7a80"
    }
    Text { anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter } text: "\u25BE"; color: "#17181c" }
    MouseArea { anchors.fill: parent; onClicked: list.open() }

    Popup {
        id: list
        objectName: "timelineList"
        y: selector.height + 2
        width: selector.width
        padding: 2
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        property var renamed: null
        property bool creating: false
        onClosed: { renamed = null; creating = false; newField.text = "" }
        background: Rectangle { color: "#3b3c45"; border.color: "#17181c"; radius: 3 }

        contentItem: Column {
            spacing: 0
            Text {
                visible: EventsTimeline.timelines.count === 0
                x: 8; height: 26; verticalAlignment: Text.AlignVCenter
                text: "No timelines"; color: "#9a9aa3"
            }
            Repeater {
                model: EventsTimeline.timelines
                delegate: Rectangle {
                    id: entry
                    readonly property var timeline: model.QtObject
                    readonly property bool renaming: list.renamed === timeline
                    objectName: "timelineEntry_" + (timeline ? timeline.name : "")
                    width: list.availableWidth; height: 26
                    color: entryHover.hovered ? "#4a4b55" : "transparent"
                    HoverHandler { id: entryHover }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !entry.renaming
                        onClicked: { selector.timelineChosen(entry.timeline); list.close() }
                    }
                    Text {
                        visible: !entry.renaming
                        x: 8; width: parent.width - 90
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: entry.timeline ? entry.timeline.name : ""
                        color: "white"
                        font.bold: entry.timeline === selector.currentTimeline
                    }
                    Kit.DarkTextField {
                        id: renameField
                        objectName: "renameField"
                        visible: entry.renaming
                        x: 4; width: parent.width - 64; height: 22
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: "New timeline"
                        onVisibleChanged: if (visible) {
                            text = entry.timeline && entry.timeline.name ? entry.timeline.name : "No name"
                            forceActiveFocus()
                            selectAll()
                        }
                        onAccepted: {
                            if (text !== entry.timeline.name)
                                EventsTimeline.renameTimeline(entry.timeline, text)
                            list.renamed = null
                        }
                    }
                    Row {
                        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                        spacing: 3
                        visible: entryHover.hovered || entry.renaming
                        ContextMenuChoicePopup.SmallIconButton {
                            objectName: "renameButton"
                            visible: !entry.renaming
                            text: "\u270E"
                            onClicked: list.renamed = entry.timeline
                        }
                        ContextMenuChoicePopup.SmallIconButton {
                            objectName: "duplicateButton"
                            visible: !entry.renaming
                            copyMark: true
                            onClicked: EventsTimeline.duplicateTimeline(entry.timeline)
                        }
                        // While renaming it cancels the rename.
                        ContextMenuChoicePopup.SmallIconButton {
                            objectName: "deleteButton"
                            text: "\u00D7"
                            onClicked: {
                                if (entry.renaming)
                                    list.renamed = null
                                else
                                    EventsTimeline.deleteTimelineAction(entry.timeline)
                            }
                        }
                    }
                }
            }
            Rectangle { width: list.availableWidth; height: 1; color: "#2F3036" }
            Item {
                width: list.availableWidth; height: 28
                Text {
                    objectName: "createNewButton"
                    visible: !list.creating
                    x: 8; anchors.verticalCenter: parent.verticalCenter
                    text: "CREATE NEW"; color: "#f27c21"; font.bold: true
                    MouseArea { anchors.fill: parent; onClicked: { list.creating = true; newField.forceActiveFocus() } }
                }
                Kit.DarkTextField {
                    id: newField
                    objectName: "newTimelineField"
                    visible: list.creating
                    x: 4; width: parent.width - 36; height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "New timeline"
                    onAccepted: {
                        EventsTimeline.createEmptyTimeline(text)
                        text = ""
                        list.creating = false
                    }
                }
                ContextMenuChoicePopup.SmallIconButton {
                    objectName: "cancelCreateButton"
                    visible: list.creating
                    anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    text: "\u00D7"
                    onClicked: { newField.text = ""; list.creating = false }
                }
            }
        }
    }
}
