import QtQuick

// One side of a conflict: a label and its text, the agent's side tinted by the tick.
Row {
    id: root
    property string label
    property string value
    property bool agentSide: false
    property bool ticked: false
    spacing: 8
    Text { width: 90; text: root.label; color: "#787d86"; font.pixelSize: 12 }
    Rectangle {
        width: Math.max(valueText.implicitWidth + 8, 40); height: valueText.implicitHeight + 4
        color: !root.agentSide ? "transparent" : (root.ticked ? Qt.rgba(0x24 / 255, 0xAC / 255, 0x04 / 255, 0.15) : Qt.rgba(1, 0, 0, 0.15))
        Text { id: valueText; x: 4; y: 2; text: root.value.length > 0 ? root.value : qsTr("(none)"); font.pixelSize: 12
               font.family: "monospace"; textFormat: Text.PlainText }
    }
}
