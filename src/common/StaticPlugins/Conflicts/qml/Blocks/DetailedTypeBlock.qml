import QtQuick
import "../Misc"
import "../../js/htmldiff.min.js" as HtmlDiff

// The class's and the agent's detailed types, the diff of their specifications, and the tick.
Column {
    id: root
    property var conflictsModule: null
    property var conflict: null
    readonly property bool ticked: conflict ? conflict.toBeApplied : false
    readonly property var classType: conflict && conflict.originalIO ? conflict.originalIO.detailedType : null
    readonly property var agentType: conflict && conflict.divergentIO ? conflict.divergentIO.detailedType : null
    width: parent ? parent.width : 400
    spacing: 4
    ConflictText { label: qsTr("Class"); value: root.conflict ? root.conflict.textFromClass : "" }
    ConflictText { label: qsTr("Agent"); value: root.conflict ? root.conflict.textFromAgent : ""; agentSide: true
                   ticked: root.ticked }
    Text {
        objectName: "detailedTypeDiff"
        width: root.width
        wrapMode: Text.Wrap
        textFormat: Text.RichText
        font.pixelSize: 12
        text: HtmlDiff.diff(root.classType ? root.classType.specification : "",
                            root.agentType ? root.agentType.specification : "", root.ticked)
    }
    Toggle { conflict: root.conflict }
}
