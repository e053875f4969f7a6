import QtQuick
import "../Misc"
import "../../js/htmldiff.min.js" as HtmlDiff

// The class's description against the agent's, word by word, and the tick.
Column {
    id: root
    property var conflictsModule: null
    property var conflict: null
    readonly property bool ticked: conflict ? conflict.toBeApplied : false
    width: parent ? parent.width : 400
    spacing: 4
    Text {
        objectName: "descriptionDiff"
        width: root.width
        wrapMode: Text.Wrap
        textFormat: Text.RichText
        font.pixelSize: 13
        text: root.conflict ? HtmlDiff.diff(root.conflict.textFromClass, root.conflict.textFromAgent, root.ticked) : ""
    }
    Toggle { conflict: root.conflict }
}
