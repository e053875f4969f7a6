import QtQuick
import RuvideviArbelo 1.0
import Snippets 1.0

// One snippet row: its name; on hover a drag handle and the duplicate and delete buttons. A
// pointer drag of the row carries the snippet to a system view, which makes a snippet tool
// instance running it.
Rectangle {
    id: row

    property var snippet: null
    property var controller: null
    readonly property bool selected: controller && controller.currentSnippet === snippet

    objectName: "snippetRow_" + (snippet ? snippet.name : "")
    height: 32
    color: selected ? "#3b3c45" : hover.containsMouse ? "#2f3036" : "transparent"

    SnippetMimeDataItem { id: payload; snippet: row.snippet }

    DragNDropItem {
        objectName: "dragItem"
        active: rowDrag.active
        mimeData: payload.mimeData
        imageFromItem: dragImage
    }
    // The drag image: the snippet's name in a frame, far outside the view until it is grabbed.
    Rectangle {
        id: dragImage
        x: -10000; y: -10000
        width: dragLabel.implicitWidth + 20; height: 28
        radius: 3
        color: "#26272b"
        border { color: "#f27c21"; width: 1 }
        Text {
            id: dragLabel
            anchors.centerIn: parent
            text: row.snippet ? row.snippet.name : ""
            textFormat: Text.PlainText
            color: "white"
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (row.controller) row.controller.currentSnippet = row.snippet
        // (On the area, so that it sees the presses the area takes.)
        DragHandler { id: rowDrag; target: null; enabled: row.snippet !== null }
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
        textFormat: Text.PlainText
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
