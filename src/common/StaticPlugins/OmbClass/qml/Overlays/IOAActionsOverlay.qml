import QtQuick
import Arbelo.Class.OmbClass 1.0

// Actions over the hovered or focused block of an IO: reveal its description, constraint or
// detailed type, duplicate it, delete it (with its detailed type, as one step).
ActionsPanel {
    id: root

    property var io: null
    property var classObject: null
    property var controller: null

    ActionButton {
        objectName: "ioRevealDescription"
        text: qsTr("Description")
        onClicked: OmbClassManager.forceIODescriptionVisible(root.io)
    }
    ActionButton {
        objectName: "ioRevealConstraint"
        visible: root.io !== null && root.io.possibleConstraints.count > 0
        text: qsTr("Constraint")
        onClicked: OmbClassManager.forceIOConstraintVisible(root.io)
    }
    ActionButton {
        objectName: "ioRevealDetailedType"
        text: qsTr("Detailed type")
        onClicked: OmbClassManager.forceIODetailedTypeVisible(root.io)
    }
    ActionButton {
        objectName: "ioDuplicate"
        text: qsTr("Duplicate")
        onClicked: if (root.controller) root.controller.duplicateIO(root.classObject, root.io)
    }
    ActionButton {
        objectName: "ioDelete"
        text: qsTr("Delete")
        onClicked: OmbClassManager.deleteIO(root.classObject, root.io)
    }
}
