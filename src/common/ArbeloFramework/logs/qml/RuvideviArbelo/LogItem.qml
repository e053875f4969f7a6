// One row of a log list: date, level and text.
import QtQuick
import QtQuick.Controls

Item {
    id: root
    height: 30

    property var log: null
    property color typeColor: "#ffffff"
    property bool clickable: false
    property real listHeight: 0
    property real listY: 0
    signal clicked()

    Text {
        x: 10; width: 150
        anchors.verticalCenter: parent.verticalCenter
        text: root.log ? root.log.dateTime.toLocaleString(Qt.locale(), "dd/MM HH:mm:ss.zzz") : ""
        color: "#e4e4e4"
        font.pixelSize: 12
    }
    Text {
        x: 160; width: 70
        anchors.verticalCenter: parent.verticalCenter
        text: root.log ? root.log.typeAsString : ""
        color: root.typeColor
        font.family: "monospace"
        font.pixelSize: 12
    }
    Text {
        id: content
        x: 230
        width: root.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        // An agent's text, shown as it is: never rendered as markup.
        text: root.log ? root.log.content : ""
        textFormat: Text.PlainText
        color: "#ffffff"
        font.pixelSize: 12
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap

        HoverHandler { id: hover }
        ToolTip {
            id: tip
            visible: hover.hovered && content.truncated
            text: root.log ? root.log.content : ""
            y: root.listY + root.height * 2 > root.listHeight ? -height : root.height
            contentItem: Text {
                text: tip.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: tip.font
                color: tip.palette.toolTipText
            }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#373940" }
    MouseArea {
        anchors.fill: parent
        enabled: root.clickable
        onClicked: root.clicked()
    }
}
