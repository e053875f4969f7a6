import QtQuick
import QtQuick.Controls as Controls
import RuvideviArbelo 1.0
import RuvideviArbelo.UI 1.0

// The value-type dot of an IO or argument; "Unknown type" on hover for a type that is none of the
// six an IO or an argument can have (a type the editor did not recognise is UNKNOWN).
Rectangle {
    id: root
    objectName: "valueTypeBullet"
    property int valueType: -1
    readonly property bool knownType: valueType === IOValueType.INTEGER || valueType === IOValueType.DOUBLE
                                      || valueType === IOValueType.STRING || valueType === IOValueType.BOOL
                                      || valueType === IOValueType.IMPULSION || valueType === IOValueType.DATA
    width: 10; height: 10; radius: 5
    color: ArbeloTheme.ioValueTypeColor(valueType)
    border.color: "#787d86"
    MouseArea { id: hover; anchors.fill: parent; anchors.margins: -4; hoverEnabled: true }
    Controls.ToolTip.visible: hover.containsMouse && !root.knownType
    Controls.ToolTip.text: qsTr("Unknown type")
}
