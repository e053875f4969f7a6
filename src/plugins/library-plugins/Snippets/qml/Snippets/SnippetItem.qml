import QtQuick
import RuvideviArbelo 1.0
import Snippets 1.0

// One snippet row: its name; on hover a drag handle and the duplicate and delete buttons.
Rectangle {
    id: row

    property var snippet: null
    property var controller: null
    readonly property bool selected: controller && controller.currentSnippet === snippet

    objectName: "snippetRow_" + (snippet ? snippet.name : "")
    height: 32
    color: selected ? "#3b3c45" : hover.containsMouse ? "#2f3036" : "transparent"

    SnippetMimeDataItem { id: payload; snippet: row.snippet }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (row.controller) row.controller.currentSnippet = row.snippet
    }
    Image {
        visible: hover.containsMouse
        x: 4; anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/resources/Snippets/images/draghandler.png"
    }
    Text {
        x: 20; width: parent.width - 80; height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: row.snippet ? row.snippet.name : ""
        elide: Text.ElideRight
        color: "white"
    }
    Row {
        visible: hover.containsMouse
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 6
        Text {
            objectName: "duplicateButton"
            text: "\u29C9"; color: "#c8c8c8"
            MouseArea { anchors.fill: parent; onClicked: row.controller.duplicateSnippet(row.snippet) }
        }
        Text {
            objectName: "deleteButton"
            visible: row.snippet && !row.snippet.isPredefined
            text: "\u2715"; color: "#c8c8c8"
            MouseArea { anchors.fill: parent; onClicked: row.controller.deleteSnippet(row.snippet) }
        }
    }
}
