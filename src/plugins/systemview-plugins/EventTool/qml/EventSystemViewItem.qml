import QtQuick
import Arbelo.SystemView

// An event of the timeline on the diagram: a hexagon with its name, "trigger" on the left and
// "finished" on the right.
BaseToolInstanceViewRootItem {
    id: root
    readonly property var controller: instance ? instance.controller : null
    allowsHorizontalResizing: true
    allowsVerticalResizing: false
    implicitWidth: 200
    implicitHeight: 52

    Canvas {
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d"); var m = Math.min(width, height) / 2
            ctx.reset(); ctx.fillStyle = "#3A3D42"; ctx.beginPath()
            ctx.moveTo(m, 0); ctx.lineTo(width - m, 0); ctx.lineTo(width, height / 2)
            ctx.lineTo(width - m, height); ctx.lineTo(m, height); ctx.lineTo(0, height / 2)
            ctx.closePath(); ctx.fill()
        }
    }
    Text {
        objectName: "label"
        anchors.fill: parent; anchors.leftMargin: 30; anchors.rightMargin: 30
        visible: width > 0
        verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        color: "white"; font.family: "Asap Condensed"; font.bold: true; font.pixelSize: 20
        text: !root.controller ? qsTr("...")
              : root.controller.baseEvent ? root.controller.baseEvent.name
              : root.controller.pattern ? root.controller.pattern.name : qsTr("...")
    }
}
