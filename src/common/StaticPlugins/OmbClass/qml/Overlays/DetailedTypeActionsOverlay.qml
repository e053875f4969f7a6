import QtQuick
import Arbelo.Class.OmbClass 1.0

// Actions of the detailed-type editor of an IO: reveal its specification, hide the editor, clear
// the IO's detailed type.
ActionsPanel {
    id: root

    property var io: null
    property var classObject: null

    ActionButton {
        objectName: "detailedTypeRevealSpecification"
        text: qsTr("Specification")
        onClicked: OmbClassManager.forceIODetailedTypeSpecificationVisible(root.io)
    }
    ActionButton {
        objectName: "detailedTypeHide"
        text: qsTr("Hide")
        onClicked: OmbClassManager.hideIODetailedType(root.io)
    }
    ActionButton {
        objectName: "detailedTypeClear"
        visible: root.io !== null && root.io.detailedType !== null
        text: qsTr("Clear")
        onClicked: OmbClassManager.clearIODetailedType(root.classObject, root.io)
    }
}
