import QtQuick
import Arbelo.SystemView
import Arbelo.UI.Sketch 1.0 as S

// A radio button that expands a two-line entry: the first line beside the button, the second (and
// the items placed inside) shown while the button is checked. A click checks it; the owner unchecks
// the others of its group.
Column {
    id: root
    property bool checked: false
    property string text: ""
    property string secondLine: ""
    default property alias expandedContent: expanded.data
    signal toggled()
    width: parent ? parent.width : 280
    spacing: 4

    Item {
        width: root.width
        height: 20
        Rectangle {
            objectName: "radio"
            width: 14; height: 14; radius: 7
            anchors.verticalCenter: parent.verticalCenter
            color: "transparent"
            border.width: 1
            border.color: SystemViewTheme.palette.textColor
            Rectangle {
                anchors.centerIn: parent
                width: 8; height: 8; radius: 4
                visible: root.checked
                color: S.ArbeloUISketchTheme.ombColorOrangeOmb
            }
        }
        Text {
            x: 22; width: root.width - 22
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            elide: Text.ElideRight
            color: SystemViewTheme.palette.textColor
            font.pixelSize: 12
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                root.checked = true
                root.toggled()
            }
        }
    }
    Text {
        visible: root.checked && root.secondLine.length > 0
        x: 22; width: root.width - 22
        text: root.secondLine
        wrapMode: Text.WrapAnywhere
        color: SystemViewTheme.palette.ioTextColor
        font.pixelSize: 11
    }
    Column {
        id: expanded
        visible: root.checked
        x: 22; width: root.width - 22
        spacing: 4
    }
}
