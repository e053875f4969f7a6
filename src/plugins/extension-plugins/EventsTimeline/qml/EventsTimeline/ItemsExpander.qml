import QtQuick

// A section of the inspector listing the effects or the conditions of the event: a header with
// the number of items and a "+" that offers the kinds to create, one row per item with its short
// label and a delete button.
Column {
    id: section

    property string title: ""
    property var model: null
    property string unknownLabel: ""
    property var choices: []
    property bool running: false
    signal choiceMade(int index)
    signal deleteRequested(var item)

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
        SmallIconButton {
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
            onChosen: (index) => section.choiceMade(index)
        }
    }

    Repeater {
        model: section.model
        delegate: Rectangle {
            id: row
            readonly property var item: model.QtObject
            objectName: section.objectName + "_" + index
            width: section.width; height: 28
            color: rowArea.containsMouse ? "#34353c" : "transparent"
            MouseArea { id: rowArea; anchors.fill: parent; hoverEnabled: true }
            Text {
                x: 20; width: parent.width - 60
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: row.item && row.item.shortLabel ? row.item.shortLabel : section.unknownLabel
                color: row.item && row.item.isValid ? "white" : "#9a9aa3"
                font.italic: !(row.item && row.item.isValid)
            }
            SmallIconButton {
                objectName: "deleteButton"
                visible: !section.running
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: "\u00D7"
                onClicked: section.deleteRequested(row.item)
            }
        }
    }
}
