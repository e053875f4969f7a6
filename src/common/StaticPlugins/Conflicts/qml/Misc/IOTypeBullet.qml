import QtQuick
import RuvideviArbelo.UI 1.0

// The value-type dot of an IO or argument; "Unknown type" on hover for an unknown one.
Rectangle {
    id: root
    property int valueType: -1
    width: 10; height: 10; radius: 5
    color: ArbeloTheme.ioValueTypeColor(valueType)
    border.color: "#787d86"
    MouseArea { id: hover; anchors.fill: parent; hoverEnabled: true }
    ToolTipText { visible: hover.containsMouse && (root.valueType < 0 || root.valueType === 6) }
    component ToolTipText: Text { text: qsTr("Unknown type"); y: -16; font.pixelSize: 10 }
}
