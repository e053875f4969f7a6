import QtQuick
import Arbelo.Conflicts 1.0

// An IO, service, reply or argument: its header and, when it exists on both sides, the inner
// block that the conflict names. Status: "add"/"unexpected" when only in the agent,
// "remove"/"missing" when only in the class.
Column {
    id: root
    property var conflictsModule: null
    property var conflict: null
    property var original: null
    property var divergent: null
    property string name: original ? original.name : (divergent ? divergent.name : "")
    property int valueType: original && original.valueType !== undefined ? original.valueType
                            : (divergent && divergent.valueType !== undefined ? divergent.valueType : -1)
    property bool showBullet: true
    readonly property bool onlyInAgent: !original && divergent
    readonly property bool onlyInClass: original && !divergent
    readonly property bool ticked: conflict ? conflict.toBeApplied : false
    width: parent ? parent.width : 400
    spacing: 4
    ElementHeader {
        name: root.name
        valueType: root.valueType
        showBullet: root.showBullet
        status: root.onlyInAgent ? (root.ticked ? qsTr("add") : qsTr("unexpected"))
                : root.onlyInClass ? (root.ticked ? qsTr("remove") : qsTr("missing")) : ""
    }
    Text { text: root.conflict ? root.conflict.explanation.split("\n")[0] : ""; font.pixelSize: 12; color: "#4e5156" }
    Toggle { conflict: root.conflict; visible: root.onlyInAgent || root.onlyInClass }
    BaseConflictContainer {
        width: root.width
        visible: !(root.onlyInAgent || root.onlyInClass)
        conflictsModule: root.conflictsModule
        conflict: root.conflict
        source: root.conflict && !(root.onlyInAgent || root.onlyInClass) ? root.conflict.getBlockUrl() : ""
    }
}
