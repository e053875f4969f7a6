import QtQuick
import "../Misc"

// The class's and the agent's texts, and the tick.
Column {
    id: root
    property var conflictsModule: null
    property var conflict: null
    width: parent ? parent.width : 400
    spacing: 4
    ConflictText { label: qsTr("Class"); value: root.conflict ? root.conflict.textFromClass : "" }
    ConflictText { label: qsTr("Agent"); value: root.conflict ? root.conflict.textFromAgent : ""; agentSide: true
                   ticked: root.conflict ? root.conflict.toBeApplied : false }
    Toggle { conflict: root.conflict }
}
