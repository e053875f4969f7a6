import QtQuick
import "../Misc"

// One parameter (a value type, a name...): the class's and the agent's values, and the tick.
Column {
    id: root
    property var conflictsModule: null
    property var conflict: null
    width: parent ? parent.width : 400
    spacing: 4
    Text { text: root.conflict ? root.conflict.parameter : ""; font.pixelSize: 12; font.bold: true }
    ConflictText { label: qsTr("Class"); value: root.conflict ? root.conflict.textFromClass : "" }
    ConflictText { label: qsTr("Agent"); value: root.conflict ? root.conflict.textFromAgent : ""; agentSide: true
                   ticked: root.conflict ? root.conflict.toBeApplied : false }
    Toggle { conflict: root.conflict }
}
