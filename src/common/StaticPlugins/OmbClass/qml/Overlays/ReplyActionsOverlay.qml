import QtQuick

// Actions of a hovered reply or service: add an argument, reveal the description, duplicate, delete.
ActionsPanel {
    id: root

    property string prefix: "reply"
    signal addArgument()
    signal revealDescription()
    signal duplicate()
    signal remove()

    ActionButton {
        objectName: root.prefix + "AddArgument"
        text: qsTr("+ Argument")
        onClicked: root.addArgument()
    }
    ActionButton {
        objectName: root.prefix + "RevealDescription"
        text: qsTr("Description")
        onClicked: root.revealDescription()
    }
    ActionButton {
        objectName: root.prefix + "Duplicate"
        text: qsTr("Duplicate")
        onClicked: root.duplicate()
    }
    ActionButton {
        objectName: root.prefix + "Delete"
        text: qsTr("Delete")
        onClicked: root.remove()
    }
}
