import QtQuick

// Takes one dropped local file: a veil with a message shows while a file is dragged over it, and
// the drop hands the file's address on.
DropArea {
    id: root
    property string message: qsTr("Drop a record file")
    signal fileDropped(url fileUrl)

    keys: ["text/uri-list"]
    onEntered: (drag) => { drag.accepted = drag.hasUrls && drag.urls.length === 1 }
    onDropped: (drop) => {
        if (drop.hasUrls && drop.urls.length === 1) {
            drop.acceptProposedAction()
            root.fileDropped(drop.urls[0])
        }
    }

    Rectangle {
        objectName: "dropOverlay"
        anchors.fill: parent
        visible: root.containsDrag
        color: "#cc1b1c1f"
        border.color: "#ff9800"
        border.width: 2
        radius: 6
        Text {
            anchors.centerIn: parent
            text: root.message
            color: "white"
            font.pixelSize: 16
        }
    }
}
