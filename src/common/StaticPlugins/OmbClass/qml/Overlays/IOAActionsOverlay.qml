import QtQuick
import Arbelo.Class.OmbClass 1.0
import RuvideviArbelo.UI 1.0

// Actions over the hovered or focused block of an IO: reveal its description, constraint or
// detailed type, duplicate it, delete it (with its detailed type, as one step). Icons with tool
// tips, small enough for the block to keep their place free at the end of its first row.
ActionsPanel {
    id: root

    property var io: null
    property var classObject: null
    property var controller: null

    ActionButton {
        objectName: "ioRevealDescription"
        text: qsTr("Description")
        icon: OmbarbeloFont.iconEdit
        onClicked: OmbClassManager.forceIODescriptionVisible(root.io)
    }
    ActionButton {
        objectName: "ioRevealConstraint"
        visible: root.io !== null && root.io.possibleConstraints.count > 0
        text: qsTr("Constraint")
        icon: OmbarbeloFont.iconLocked
        onClicked: OmbClassManager.forceIOConstraintVisible(root.io)
    }
    ActionButton {
        objectName: "ioRevealDetailedType"
        text: qsTr("Detailed type")
        icon: OmbarbeloFont.iconCondegen
        onClicked: OmbClassManager.forceIODetailedTypeVisible(root.io)
    }
    ActionButton {
        objectName: "ioDuplicate"
        text: qsTr("Duplicate")
        icon: OmbarbeloFont.iconDuplicate
        onClicked: if (root.controller) root.controller.duplicateIO(root.classObject, root.io)
    }
    ActionButton {
        objectName: "ioDelete"
        text: qsTr("Delete")
        icon: OmbarbeloFont.iconDelete
        onClicked: OmbClassManager.deleteIO(root.classObject, root.io)
    }
}
