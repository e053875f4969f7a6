import QtQuick

// Actions of a hovered argument: reveal its description, duplicate it, delete it.
ActionsPanel {
    id: root

    signal revealDescription()
    signal duplicate()
    signal remove()

    ActionButton {
        objectName: "argumentRevealDescription"
        text: qsTr("Description")
        onClicked: root.revealDescription()
    }
    ActionButton {
        objectName: "argumentDuplicate"
        text: qsTr("Duplicate")
        onClicked: root.duplicate()
    }
    ActionButton {
        objectName: "argumentDelete"
        text: qsTr("Delete")
        onClicked: root.remove()
    }
}
