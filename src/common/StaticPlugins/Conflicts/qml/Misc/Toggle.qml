import QtQuick
import RuvideviArbelo.UI 1.0

// The tick of a conflict: shows conflict.toBeApplied and writes a change back.
CheckBox {
    id: root
    property var conflict: null
    objectName: "conflictToggle"
    text: qsTr("Apply")
    checked: conflict ? conflict.toBeApplied : false
    onToggled: {
        if (conflict && conflict.toBeApplied !== checked)
            conflict.toBeApplied = checked
    }
}
